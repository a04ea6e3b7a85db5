// The native program's shell on SDL's offscreen driver, its loop turned on a clock of the test's
// own (no turn waits: the loop's limits are 0): the refresh and the link go on while a question
// is open, a late tick is not made up for, the pictures scale with their windows and the input
// is mapped back through the scale, a window manager's close asks, places off every screen come
// onto one; and the fonts of the menus.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/console/world.h"
#include "app/core.h"
#include "app/instrument_windows.h"
#include "app/start_dialog.h"
#include "display/instrument_layout.h"
#include "key_state.h"
#include "popup_menu.h"
#include "sdl_shell.h"
#include "support/test_files.h"

namespace volmira {
namespace {

namespace fs = std::filesystem;

// SDL's video on the offscreen driver, once for the whole test program.
bool OffscreenVideo() {
    static const bool ok = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return SDL_Init(SDL_INIT_VIDEO) == 0;
    }();
    return ok;
}

// The native program as its main makes it, on the stand-in (FS98, airborne), started NORMAL.
struct NativeProgram {
    explicit NativeProgram(const std::string& ini = "") {
        if (!ini.empty()) std::ofstream(dir / "Volmira.ini") << ini;
        world = MakeInProcessWorld("FS98");
        core = std::make_unique<Core>(shell);
        core->SetExeDir(dir.Path());
        core->keyboard = &keyboard;
        core->sim.Attach(world->Ipc(), world->Detection());
        std::string reply;
        world->Command("set lat=47.44 lon=-122.31 alt=5000 hdg=161 tas=220 ground=0", reply);
    }
    ~NativeProgram() {
        shell.Close();
        core.reset();
    }
    bool Open() {
        std::string error;
        if (!shell.Open(*core, keyboard, error)) return false;
        shell.Host().beforeRefresh = [this] { ++refreshes; };
        return StartFromCommandLine(*core, false);
    }
    // Turns of the loop until nothing more is due now.
    void Turns(int n = 3) {
        for (int i = 0; i < n; ++i)
            shell.Turn();
    }

    testing::TempDir dir;
    ManualClock clock;
    SdlShell shell{clock, LoopLimits{0, 0, 300, 500}};
    SdlKeyboardState keyboard;
    std::unique_ptr<ConsoleWorld> world;
    std::unique_ptr<Core> core;
    int refreshes = 0;
};

#define REQUIRE_VIDEO() \
    if (!OffscreenVideo()) GTEST_SKIP() << "no SDL offscreen video: " << SDL_GetError()

void Push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

SDL_Event Button(Uint32 type, SDL_Window* window, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(SdlShell, AQuestionOpenDoesNotStopTheRefreshTheNdOrTheLink) {
    REQUIRE_VIDEO();
    NativeProgram p;
    ASSERT_TRUE(p.Open());
    p.clock.Advance(500);
    p.Turns();
    ASSERT_EQ(p.refreshes, 1);
    const Picture before = p.core->assets.nd;

    QuitProgram(*p.core, true);
    p.Turns();
    ASSERT_TRUE(p.shell.QuestionShown());
    ASSERT_NE(p.shell.Host().OpenQuestion(), nullptr);
    EXPECT_EQ(p.shell.Host().OpenQuestion()->caption, "Quit Volmira");

    // The aircraft turns and climbs while the question is open: the next refresh reads it from
    // the simulator and draws it.
    std::string reply;
    ASSERT_TRUE(p.world->Command("set hdg=250 alt=6200", reply)) << reply;
    for (int tick = 0; tick < 4; ++tick) {
        p.clock.Advance(500);
        p.Turns();
    }
    EXPECT_EQ(p.refreshes, 5);
    EXPECT_TRUE(p.shell.QuestionShown());
    EXPECT_NEAR(p.core->aircraft.altitude, 6200, 10);
    EXPECT_NE(p.core->assets.nd, before) << "the ND was not drawn anew";

    // No: the program goes on; Yes to a second question ends it.
    p.shell.Host().AnswerQuestion(1);
    p.Turns();
    EXPECT_FALSE(p.shell.QuestionShown());
    EXPECT_FALSE(p.shell.Terminated());
    QuitProgram(*p.core, true);
    p.shell.Host().AnswerQuestion(0);
    EXPECT_TRUE(p.shell.Terminated());
    EXPECT_FALSE(p.shell.Turn());
}

// A refresh that comes late (the machine stood still for 5 s) fires once, and the next one is
// an interval after it: no run of ticks to make up for the time.
TEST(SdlShell, ALateTickIsNotMadeUpFor) {
    REQUIRE_VIDEO();
    NativeProgram p;
    ASSERT_TRUE(p.Open());
    p.clock.Advance(5000);
    p.Turns(5);
    EXPECT_EQ(p.refreshes, 1);
    p.clock.Advance(499);
    p.Turns();
    EXPECT_EQ(p.refreshes, 1);
    p.clock.Advance(1);
    p.Turns();
    EXPECT_EQ(p.refreshes, 2);
}

// A window twice the picture's size shows it twice as large, each pixel four times, and a press
// at the window's point of a key (its middle times two) reaches that key.
TEST(SdlShell, TheInstrumentsScaleWithTheirWindowsAndTheInputIsMappedBack) {
    REQUIRE_VIDEO();
    NativeProgram p;
    ASSERT_TRUE(p.Open());
    SDL_Window* fms = p.shell.PanelWindow(PanelId::Fms);
    SDL_SetWindowSize(fms, kFmsBodyArea.Width() * 2, kFmsBodyArea.Height() * 2);
    p.Turns();
    int w = 0, h = 0;
    SDL_GetWindowSize(fms, &w, &h);
    ASSERT_EQ(w, kFmsBodyArea.Width() * 2) << "the offscreen driver did not resize the window";

    SDL_Surface* shown = SDL_GetWindowSurface(fms);
    ASSERT_NE(shown, nullptr);
    const Picture composed = ComposePanelPicture(p.core->assets, PanelId::Fms);
    SDL_LockSurface(shown);
    int differ = 0;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5) {
            const Uint32 px = *reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4);
            Uint8 r, g, b;
            SDL_GetRGB(px, shown->format, &r, &g, &b);
            if (Rgb(r, g, b) != composed.Pixel(x / 2, y / 2)) ++differ;
        }
    SDL_UnlockSurface(shown);
    EXPECT_EQ(differ, 0) << "pixels of the window that are not the picture's, twice as large";

    const CduKeyInfo& menu = KeyInfo(kKeyMenu);
    const int x = (menu.x + KeyWidth(menu.family) / 2) * 2;
    const int y = (menu.y + KeyHeight(menu.family) / 2) * 2;
    Push(Button(SDL_MOUSEBUTTONDOWN, fms, SDL_BUTTON_LEFT, x, y));
    p.Turns(1);
    EXPECT_TRUE(p.core->assets.keys.IsDown(kKeyMenu)) << "the press did not reach the MENU key";
    Push(Button(SDL_MOUSEBUTTONUP, fms, SDL_BUTTON_LEFT, x, y));
    p.Turns(1);
    EXPECT_FALSE(p.core->assets.keys.IsDown(kKeyMenu));
}

// The window manager's close of an instrument asks as Exit Volmira does; No goes on.
TEST(SdlShell, AWindowManagersCloseAsksAsExitDoes) {
    REQUIRE_VIDEO();
    NativeProgram p;
    ASSERT_TRUE(p.Open());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(p.shell.PanelWindow(PanelId::Nd));
    Push(e);
    p.Turns(1);
    ASSERT_NE(p.shell.Host().OpenQuestion(), nullptr);
    EXPECT_EQ(p.shell.Host().OpenQuestion()->text, "Do you really want to quit Volmira?");
    EXPECT_FALSE(p.shell.Terminated());
    p.shell.Host().AnswerQuestion(1);
    EXPECT_FALSE(p.shell.Terminated());
}

// A place that no screen shows comes onto the screen (no 16-bit wrap), and Exit writes where
// the instrument stands; a place partly on the screen stays.
TEST(SdlShell, PlacesOffEveryScreenComeOntoTheNearestScreen) {
    REQUIRE_VIDEO();
    NativeProgram p(
        "[FMS]\r\nFMSX=-100000\r\nFMSY=40\r\nCDUX=-50\r\nCDUY=30\r\n"
        "[NORMAL]\r\nX=70000\r\nY=90000\r\n");
    ASSERT_TRUE(p.Open());
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const PanelPosition fms = p.shell.GetPanelPosition(PanelId::Fms);
    EXPECT_EQ(fms.left, screen.x);
    EXPECT_EQ(fms.top, 40);
    const PanelPosition nd = p.shell.GetPanelPosition(PanelId::Nd);
    const Picture& ndPicture = p.core->assets.ndNormal.background;
    EXPECT_EQ(nd.left, screen.x + screen.w - ndPicture.Width());
    EXPECT_EQ(nd.top, screen.y + screen.h - ndPicture.Height());
    const PanelPosition small = p.shell.GetPanelPosition(PanelId::Cdu);
    EXPECT_EQ(small.left, -50);
    EXPECT_EQ(small.top, 30);

    QuitProgram(*p.core, false);
    EXPECT_EQ(p.core->settings.ReadInteger("FMS", "FMSX", 0), screen.x);
    EXPECT_EQ(p.core->settings.ReadInteger("NORMAL", "X", 0), nd.left);
}

// --- The fonts of the menus -------------------------------------------------------------------

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A copy of the font with the outlines of its glyphs zeroed: it opens, and draws nothing.
std::string DamagedCopy(const fs::path& dir) {
    std::ifstream in(kDejaVu, std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(font[at]) << 8 |
                                     static_cast<unsigned char>(font[at + 1]));
    };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    const unsigned tables = u16(4);
    for (unsigned t = 0; t < tables; ++t) {
        const size_t entry = 12 + 16 * t;
        if (font.compare(entry, 4, "glyf") != 0) continue;
        const size_t offset = u32(entry + 8), length = u32(entry + 12);
        std::fill(font.begin() + static_cast<long>(offset),
                  font.begin() + static_cast<long>(offset + length), '\0');
    }
    const fs::path out = dir / "Damaged.ttf";
    std::ofstream(out, std::ios::binary) << font;
    return out.string();
}

TEST(MenuFont, AFontThatOpensButDrawsNothingFallsBackAsAMissingOne) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << kDejaVu << " is not installed (fonts-dejavu-core)";
    testing::TempDir dir;
    const std::string damaged = DamagedCopy(dir.Path());
    Font bitmap;  // the fallback is not drawn here, only chosen
    struct Row {
        const char* what;
        std::vector<std::string> files;
        bool scalable;
    } rows[] = {
        {"the font", {kDejaVu}, true},
        {"a missing font", {dir / "none.ttf"}, false},
        {"a damaged font", {damaged}, false},
        {"a damaged font, then the font", {damaged, kDejaVu}, true},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(TTF_WasInit() || TTF_Init() == 0);
        {
            // Opened as the program opens it: TTF_OpenFont takes the damaged copy.
            if (r.files[0] == damaged) {
                TTF_Font* f = TTF_OpenFont(damaged.c_str(), 12);
                ASSERT_NE(f, nullptr) << "the damaged copy does not even open";
                TTF_CloseFont(f);
            }
            MenuFont font(bitmap, r.files);
            EXPECT_EQ(font.Scalable(), r.scalable) << r.what;
        }
        while (TTF_WasInit())
            TTF_Quit();
    }
}

}  // namespace
}  // namespace volmira
