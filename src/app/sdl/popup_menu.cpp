/*
 * Puts menus and question boxes on the screen as SDL windows, leaving their layout and state to a
 * view object that draws itself into a Picture. The owner passes events to Handle, which
 * translates them for the view and repaints when something changed. The owner then reads Chosen
 * and destroys the object, and the SDL window lives until that moment. A menu must also be polled
 * through WatchPointer, because a press in another program's window sends no event here. Text
 * comes from a font file that passed a drawing test, or from the bitmap font.
 */
#include "popup_menu.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "window_focus.h"

namespace volmira {
namespace {

// Tried in this order; the first file that opens and passes DrawsText is kept for the life of the
// MenuFont.
const std::vector<std::string> kFontFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr int kFontPoints = 12;
// What a font must draw to be taken: a caption of the menus, with ink in it.
constexpr const char* kProbeText = "Exit Volmira";

TTF_Font* Ttf(void* font) {
    return static_cast<TTF_Font*>(font);
}

// Blends the pixel of the colour with the coverage alpha (0 ... 255) into the picture.
void BlendPixel(Picture& p, int x, int y, Colour c, int alpha) {
    // Pixels outside the picture are skipped, so text may run over an edge and is simply cut
    // there.
    if (!p.Contains(x, y) || alpha <= 0) return;
    const Colour under = p.Pixel(x, y);
    // Adding 127 rounds the division to the nearest value: 255 over 0 at alpha 128 gives (32640 +
    // 127) / 255 = 128. At alpha 255 the result is exactly a.
    auto mix = [&](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
    p.SetPixel(x, y,
               Rgb(mix(RedOf(c), RedOf(under)), mix(GreenOf(c), GreenOf(under)),
                   mix(BlueOf(c), BlueOf(under))));
}

// The text drawn by the font as coverage: an ARGB surface (nullptr when it draws nothing).
SDL_Surface* Coverage(TTF_Font* font, const std::string& text) {
    // The white is never used: callers read only the alpha of each pixel and bring their own
    // colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    // The fixed format puts alpha in the top 8 bits, which the callers' shift by 24 relies on. The
    // caller frees the surface; a failed conversion also gives nullptr.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

// True when the font opened draws the probe text with some ink, in a sane height: a file that
// opens with its glyphs damaged draws an empty box.
bool DrawsText(TTF_Font* font) {
    const int height = TTF_FontHeight(font);
    // With 12 points the limit is 96 pixels; a font reporting more would make the menu rows
    // absurdly tall.
    if (height <= 0 || height > 8 * kFontPoints) return false;
    SDL_Surface* s = Coverage(font, kProbeText);
    if (!s) return false;
    int ink = 0;
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast to 32-bit pixels.
        const auto* px =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < s->w; ++col)
            if ((px[col] >> 24) > 128) ++ink;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return ink > 0;
}

// The bounds of the display holding the point, or of the first display when none holds it. The
// width stays 0 if no bounds can be read, and callers must test for that.
SDL_Rect ScreenOf(int x, int y) {
    SDL_Rect screen{0, 0, 0, 0};
    const SDL_Point at{x, y};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(d, &r) == 0 && SDL_PointInRect(&at, &r)) screen = r;
    }
    if (screen.w <= 0) SDL_GetDisplayBounds(0, &screen);
    return screen;
}

}  // namespace

MenuFont::MenuFont(const Font& bitmapFont) : MenuFont(bitmapFont, kFontFiles) {}

MenuFont::MenuFont(const Font& bitmapFont, const std::vector<std::string>& files)
    : bitmap_(bitmapFont) {
    // Without SDL_ttf, ttf_ stays null and each text method uses the bitmap font instead.
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    for (const std::string& file : files) {
        TTF_Font* f = TTF_OpenFont(file.c_str(), kFontPoints);
        if (!f) continue;
        if (DrawsText(f)) {
            ttf_ = f;
            return;
        }
        TTF_CloseFont(f);
    }
}

MenuFont::~MenuFont() {
    // The font must be closed before TTF_Quit, since SDL_ttf cannot close a font after its library
    // has shut down.
    if (ttf_) TTF_CloseFont(Ttf(ttf_));
    if (TTF_WasInit()) TTF_Quit();
}

int MenuFont::Height() const {
    return ttf_ ? TTF_FontHeight(Ttf(ttf_)) : bitmap_.Height();
}

int MenuFont::TextWidth(const std::string& text) const {
    if (!ttf_) return bitmap_.TextWidth(text);
    int w = 0, h = 0;
    // A text that cannot be measured counts as 0 wide, like an empty one.
    if (text.empty() || TTF_SizeUTF8(Ttf(ttf_), text.c_str(), &w, &h) != 0) return 0;
    return w;
}

void MenuFont::Draw(Picture& picture, int x, int y, const std::string& text, Colour colour) const {
    if (text.empty()) return;
    if (!ttf_) {
        bitmap_.Draw(picture, x, y, text, colour);
        return;
    }
    SDL_Surface* argb = Coverage(Ttf(ttf_), text);
    if (!argb) return;
    SDL_LockSurface(argb);
    // Each pixel's alpha is used as coverage, so the smoothed edges of the letters mix with
    // whatever the picture already shows there.
    for (int row = 0; row < argb->h; ++row) {
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                         row * argb->pitch);
        for (int col = 0; col < argb->w; ++col)
            BlendPixel(picture, x + col, y + row, colour, static_cast<int>(px[col] >> 24));
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

// On false, k is left unset and must not be read. Space and the keypad's Enter count as Return.
bool PopupKeyOf(SDL_Keycode key, PopupKey& k, char& letter) {
    letter = 0;
    switch (key) {
        case SDLK_UP:
            k = PopupKey::Up;
            return true;
        case SDLK_DOWN:
            k = PopupKey::Down;
            return true;
        case SDLK_LEFT:
            k = PopupKey::Left;
            return true;
        case SDLK_RIGHT:
            k = PopupKey::Right;
            return true;
        case SDLK_TAB:
            k = PopupKey::Tab;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            k = PopupKey::Return;
            return true;
        case SDLK_ESCAPE:
            k = PopupKey::Escape;
            return true;
        default:
            break;
    }
    // SDL names letter keys by their lower-case code, with or without Shift, and the codes are
    // consecutive: SDLK_c gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) {
        k = PopupKey::Letter;
        letter = static_cast<char>('A' + (key - SDLK_a));
        return true;
    }
    return false;
}

// --- The pop-up menu -----------------------------------------------------------------------

PopupMenu::PopupMenu(const Menu& model, const UiFont& font, int screenX, int screenY)
    : view_(model, font) {
    // With no window, Open() is false from the start, and SdlShell::OpenMenu drops the object at
    // once.
    if (view_.Empty()) return;
    const int w = view_.Width(), h = view_.Height();
    // Kept on the screen it opens on.
    const SDL_Rect screen = ScreenOf(screenX, screenY);
    // A menu 200 wide opened at x 1850 on a 1920-wide screen moves to 1720. The inner max keeps
    // clamp's upper bound from falling below its lower one when the menu is larger than the
    // screen; it then starts at the left or top edge.
    if (screen.w > 0) {
        screenX = std::clamp(screenX, screen.x, std::max(screen.x, screen.x + screen.w - w));
        screenY = std::clamp(screenY, screen.y, std::max(screen.y, screen.y + screen.h - h));
    }
    window_ = SDL_CreateWindow("Volmira menu", screenX, screenY, w, h,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                   SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU);
    if (!window_) return;
    Paint();
    // Asked for explicitly, because main.cpp sets the SDL hint that windows are not activated when
    // shown.
    GiveKeyboardFocus(window_);
}

PopupMenu::~PopupMenu() {
    if (window_) SDL_DestroyWindow(window_);
}

void PopupMenu::Handle(const SDL_Event& e) {
    if (!Open()) return;
    const Uint32 id = SDL_GetWindowID(window_);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.windowID == id && view_.PointerAt(e.motion.x, e.motion.y)) Paint();
            return;
        case SDL_MOUSEBUTTONDOWN:
            // Remembered so that dragging out of the menu with the button held does not look like
            // a press outside to WatchPointer.
            if (e.button.windowID == id) pressedInside_ = true;
            return;
        case SDL_MOUSEBUTTONUP:
            // The release over an item chooses it (either button, as on Windows).
            if (e.button.windowID == id) view_.Released(e.button.x, e.button.y);
            return;
        case SDL_KEYDOWN: {
            PopupKey key;
            char letter = 0;
            // The window is not compared, unlike for the mouse: SdlShell::Dispatch gives an open
            // menu the keys typed into any window.
            if (PopupKeyOf(e.key.keysym.sym, key, letter) && view_.Key(key, letter)) Paint();
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_EXPOSED) Paint();
            return;
        default:
            return;
    }
}

// True only from the call that closes the menu. SdlShell::Turn then notes the time, so that the
// same press, arriving later as an event, does not also act on an instrument.
bool PopupMenu::WatchPointer() {
    if (!Open()) return false;
    int x = 0, y = 0, wx = 0, wy = 0;
    const Uint32 buttons = SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window_, &wx, &wy);
    const bool inside = x >= wx && x < wx + view_.Width() && y >= wy && y < wy + view_.Height();
    // The mark lasts until all buttons are up; after that a new press outside closes the menu.
    if (buttons == 0) pressedInside_ = false;
    if (buttons == 0 || inside || pressedInside_) return false;
    Close();
    return true;
}

void PopupMenu::Paint() {
    PaintWindow(window_, view_.Draw());
}

// --- The question window -------------------------------------------------------------------

QuestionWindow::QuestionWindow(const Question& question, const UiFont& font)
    : question_(question), view_(question_, font) {
    // In the middle of the screen, as volmira.exe's boxes are (not over an instrument at the
    // screen's edge).
    const SDL_Rect screen = ScreenOf(0, 0);
    const int w = view_.Width(), h = view_.Height();
    // A box 400 wide on a 1920-wide screen starts at 760. Without known bounds SDL does the
    // centring.
    const int x = screen.w > 0 ? screen.x + (screen.w - w) / 2 : SDL_WINDOWPOS_CENTERED;
    const int y = screen.h > 0 ? screen.y + (screen.h - h) / 2 : SDL_WINDOWPOS_CENTERED;
    window_ = SDL_CreateWindow(question_.caption.c_str(), x, y, w, h,
                               SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    // Shown() is then false, and SdlShell::ShowQuestion prints the text and answers with the
    // question's return button.
    if (!window_) return;
    Paint();
    GiveKeyboardFocus(window_);
}

QuestionWindow::~QuestionWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

void QuestionWindow::Raise() {
    if (window_) GiveKeyboardFocus(window_);
}

void QuestionWindow::Handle(const SDL_Event& e) {
    if (!window_) return;
    const Uint32 id = SDL_GetWindowID(window_);
    // Collected over the whole switch, so that an event causes at most one repaint.
    bool changed = false;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                changed = view_.Pressed(e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                changed = view_.Released(e.button.x, e.button.y);
            break;
        case SDL_KEYDOWN: {
            PopupKey key;
            char letter = 0;
            if (e.key.windowID == id && PopupKeyOf(e.key.keysym.sym, key, letter))
                changed = view_.Key(key, letter);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id) break;
            // Goes through the view like the key, so the window stays until the owner has read
            // Chosen.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) changed = view_.Key(PopupKey::Escape);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) changed = true;
            break;
        default:
            break;
    }
    if (changed) Paint();
}

void QuestionWindow::Paint() {
    PaintWindow(window_, view_.Draw());
}

// --- Painting ------------------------------------------------------------------------------

void PaintWindow(SDL_Window* window, const Picture& picture, const PanelView& view) {
    // Fetched anew for each paint, since resizing a window invalidates its surface. SDL owns it,
    // so it is not freed here.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || picture.Empty()) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    // 0x00RRGGBB in a 32-bit word: SDL's RGB888.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Colour*>(picture.Pixels().data()), picture.Width(), picture.Height(), 32,
        picture.Width() * 4, SDL_PIXELFORMAT_RGB888);
    if (source) {
        SDL_Rect to{view.shown.left, view.shown.top, view.shown.Width(), view.shown.Height()};
        // A scale of 2.0 equals its floor and repeats pixels; 1.5 does not and is smoothed.
        // Smoothing needs both surfaces in the same format, so otherwise, or when it fails, the
        // plain scaling is used.
        const bool whole = view.scale == std::floor(view.scale);
        if (to.w == picture.Width() && to.h == picture.Height()) {
            SDL_BlitSurface(source, nullptr, target, &to);
        } else if (whole || target->format->format != source->format->format ||
                   SDL_SoftStretchLinear(source, nullptr, target, &to) != 0) {
            // Whole multiples repeat each pixel: crisp.
            SDL_BlitScaled(source, nullptr, target, &to);
        }
        // Frees only the surface: the pixels were borrowed from the picture, which must stay alive
        // and unchanged until the copy is done.
        SDL_FreeSurface(source);
    }
    // Nothing drawn above reaches the screen before this call.
    SDL_UpdateWindowSurface(window);
}

// For menus and boxes, whose windows are created at the size of their view, so the picture is
// fitted to its own size.
void PaintWindow(SDL_Window* window, const Picture& picture) {
    PaintWindow(window, picture,
                FitPicture(picture.Width(), picture.Height(), picture.Width(), picture.Height()));
}

}  // namespace volmira
