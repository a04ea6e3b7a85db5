// volbridge.dll in a real host process: fsstub.exe with the module in its MODULES folder,
// read through FS6IPC as the program reads the simulator, and by volmira-console --connect.
#include <gtest/gtest.h>
#include <windows.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "app/simulator.h"
#include "app/startup.h"
#include "display/font.h"
#include "display/nd_draw.h"
#include "display/png.h"
#include "navdata/text.h"
#include "simlink/detection.h"
#include "simlink/fs6ipc_client.h"
#include "simlink/win32/win32_platform.h"
#include "support/stand_in_fixture.h"

using namespace volmira;
using volmira::testing::Boxes;
using volmira::testing::NameValues;
using volmira::testing::RunProgram;
using volmira::testing::StandInFixture;
using volmira::testing::StandInProcess;
using volmira::testing::WindowsPath;

namespace {

// Waits up to timeoutMs for the condition, checking it every 50 ms.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 15000) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
}

struct WindWords {
    uint16_t speed = 0, direction = 0;
    bool operator==(const WindWords&) const = default;
};

std::ostream& operator<<(std::ostream& o, const WindWords& w) {
    return o << w.speed << "/" << w.direction;
}

// The two words at 0x0E80 and 0x0E82 of the simulator's block, through a client of its own.
class BlockReader {
  public:
    explicit BlockReader(HWND simulator) {
        EXPECT_TRUE(client_.Open(reinterpret_cast<WindowHandle>(simulator), 4096, 2000));
        client_.MarkLockCreated();
    }
    WindWords Read() {
        WindWords w;
        client_.BeginRequests();
        client_.QueueRead(0x0E80, 2, &w.speed);
        client_.QueueRead(0x0E82, 2, &w.direction);
        EXPECT_TRUE(client_.Process());
        return w;
    }
    bool WaitForWords(const WindWords& expected) {
        return WaitFor([&] { return Read() == expected; });
    }

  private:
    Win32IpcPrimitives ipc_;
    FS6IPC_Client client_{&ipc_};
};

// The counts of the calls into the stand-in's module function table ("modules" command).
struct TableCalls {
    int initialise = -1, lookUp = -1;
};

TableCalls CallsOf(const std::string& modulesText) {
    TableCalls c;
    const auto v = NameValues(modulesText);
    auto first = [&](const char* name) {
        auto it = v.find(name);
        return it == v.end() ? -1 : ToInteger(it->second.substr(0, it->second.find(' ')));
    };
    c.initialise = first("initialise");
    c.lookUp = first("lookup");
    return c;
}

class VolbridgeHost : public StandInFixture {
  protected:
    VolbridgeHost() : StandInFixture("volmira-volbridge") {}

    // A simulator directory whose MODULES folder holds volbridge.dll and a DLL that is no
    // module.
    std::string Install(const std::string& name) {
        const std::filesystem::path modules = dir / name / "MODULES";
        std::filesystem::create_directories(modules);
        EXPECT_TRUE(CopyFileA(WindowsPath(VOLBRIDGE_DLL).c_str(),
                              (modules / "volbridge.dll").string().c_str(), FALSE));
        EXPECT_TRUE(CopyFileA(WindowsPath(NO_LINKAGE_DLL).c_str(),
                              (modules / "no_linkage.dll").string().c_str(), FALSE));
        return Dir(name);
    }
};

TEST_F(VolbridgeHost, Fs2000GetsTheWindAtTheAircraftEvery60Ms) {
    StandInProcess stand("--version FS2000 --no-registry --dir \"" + Install("FS2000") +
                         "\" timefactor=0 alt=5000 tas=250 magvar=0 wind=270.5/12.9");
    ASSERT_TRUE(stand.Running());
    BlockReader block(stand.mainWindow);
    EXPECT_TRUE(block.WaitForWords({12, 49243})) << block.Read();

    const std::string modules = stand.Command("modules");
    EXPECT_NE(modules.find("module volbridge.dll identifier 0xFF000254 imports 2 started 1\n"),
              std::string::npos)
        << modules;
    EXPECT_NE(modules.find("skipped FS6IPC.DLL: not a loadable library"), std::string::npos)
        << modules;
    EXPECT_NE(modules.find("skipped no_linkage.dll: no Linkage\n"), std::string::npos) << modules;
    EXPECT_NE(modules.find("initialise 2 known 2\n"), std::string::npos) << modules;

    // The wind of the layer the aircraft is in, its direction magnetic.
    ASSERT_EQ(stand.Command("set magvar=-10 surface=0/0/1000 layer1=35.25/33.6/2000/8000 "
                            "layer2=0/0/9000/10000 layer3=0/0/11000/12000"),
              "");
    EXPECT_TRUE(block.WaitForWords({33, 8237})) << block.Read();  // trunc(45.25 x 65536/360)
    const TableCalls calls = CallsOf(stand.Command("modules"));
    EXPECT_EQ(calls.initialise, 2) << "initialised once";
    EXPECT_GT(calls.lookUp, 2);
}

TEST_F(VolbridgeHost, LoadedInFs98NothingIsEverCopied) {
    StandInProcess stand("--version FS98 --load-modules --no-registry --dir \"" + Install("FS98") +
                         "\" timefactor=0 alt=5000 magvar=0 wind=270.5/12.9");
    ASSERT_TRUE(stand.Running());
    ASSERT_EQ(stand.Command("raw 0E80 4 0x13579BDF"), "");
    BlockReader block(stand.mainWindow);
    ASSERT_EQ(block.Read(), (WindWords{0x9BDF, 0x1357}));
    Sleep(3500);  // three search ticks find the FS98 window
    EXPECT_EQ(block.Read(), (WindWords{0x9BDF, 0x1357}));
    const std::string modules = stand.Command("modules");
    EXPECT_NE(modules.find("module volbridge.dll identifier 0xFF000254 imports 2 started 1\n"),
              std::string::npos)
        << modules;
    const TableCalls calls = CallsOf(modules);
    EXPECT_EQ(calls.initialise, 0) << modules;
    EXPECT_EQ(calls.lookUp, 0) << modules;

    // Without --load-modules an FS98 has no module interface at all.
    StandInProcess plain("--version FS98 --no-registry --dir \"" + Install("FS98B") + "\"");
    ASSERT_TRUE(plain.Running());
    EXPECT_EQ(plain.Command("modules"),
              "modules not loaded (only FS2000 has the module interface)\n");
}

TEST_F(VolbridgeHost, StoppedAndStartedAgainWithoutReloadNothingIsCopied) {
    StandInProcess stand("--version FS2000 --no-registry --dir \"" + Install("FS2000") +
                         "\" timefactor=0 alt=5000 magvar=0 wind=270.5/12.9");
    ASSERT_TRUE(stand.Running());
    BlockReader block(stand.mainWindow);
    ASSERT_TRUE(block.WaitForWords({12, 49243})) << block.Read();

    ASSERT_EQ(stand.Command("modules stop"), "");
    const TableCalls stopped = CallsOf(stand.Command("modules"));
    ASSERT_EQ(stand.Command("modules start"), "");
    const std::string restarted = stand.Command("modules");
    EXPECT_NE(restarted.find("started 1"), std::string::npos) << restarted;
    Sleep(1500);  // the first search tick
    ASSERT_EQ(stand.Command("set wind=90/30"), "");
    Sleep(2500);
    EXPECT_EQ(block.Read(), (WindWords{12, 49243}));
    const TableCalls later = CallsOf(stand.Command("modules"));
    EXPECT_EQ(later.lookUp, stopped.lookUp) << "no look-up after the stop";
    EXPECT_EQ(later.initialise, 2);

    EXPECT_EQ(stand.Command("modules bogus"), "FAILED: modules needs nothing, start or stop");
}

// The program's side: volmira-console --connect reads the wind the module copies, and its ND
// shows the wind text and arrow.
TEST_F(VolbridgeHost, ConsoleAndNdFollowTheStandInsWind) {
    StandInProcess stand("--version FS2000 --no-registry --dir \"" + Install("FS2000") +
                         "\" timefactor=0 alt=5000 tas=250 hdg=90 magvar=5 wind=270.5/12.9");
    ASSERT_TRUE(stand.Running());
    const std::string consoleDir = Dir("console");
    std::filesystem::create_directories(consoleDir);
    {
        Settings settings(consoleDir + "\\Volmira.ini");
        settings.WriteString("COMMON", "FS2000DIR", Dir("FS2000"));
    }
    const std::string ndFile = Dir("nd.png");
    // Two refresh ticks (the second knows the aircraft is airborne), the state, and the ND
    // redrawn (by choosing its orientation) and written out.
    auto consoleState = [&] {
        DWORD exitCode = 0;
        const std::string output = RunProgram(
            "\"" + WindowsPath(CONSOLE_EXE) + "\" --connect --dir \"" + consoleDir + "\"",
            "tick\ntick\nstate\nmenu mnuFMSHDG\npicture nd " + ndFile + "\n", exitCode);
        EXPECT_EQ(exitCode, 0u) << output;
        return NameValues(output);
    };
    BlockReader block(stand.mainWindow);
    // 265.5 degrees magnetic: trunc(265.5 x 65536 / 360) = 48332.
    ASSERT_TRUE(block.WaitForWords({12, 48332})) << block.Read();
    auto state = consoleState();
    EXPECT_EQ(ToDecimal(state["windSpeed"]), 12);
    EXPECT_NEAR(ToDecimal(state["windDirection"]), 270.5, 0.01) << "true again";

    // The stand-in's wind changes while both run.
    ASSERT_EQ(stand.Command("set wind=250.5/35"), "");
    ASSERT_TRUE(block.WaitForWords({35, 44691})) << block.Read();
    state = consoleState();
    EXPECT_EQ(ToDecimal(state["windSpeed"]), 35);
    EXPECT_NEAR(ToDecimal(state["windDirection"]), 250.5, 0.01);
    EXPECT_NEAR(ToDecimal(state["groundSpeed"]), 250 + 35 * 0.9, 15) << "the wind triangle";

    const std::optional<Picture> nd = ReadPng(ndFile);
    ASSERT_TRUE(nd) << ndFile;

    // The same core in this process, on the same simulator, draws the same ND.
    Boxes shell;
    Core core(shell);
    core.SetExeDir(consoleDir);
    core.sim.Attach(ipc, detection);
    ASSERT_TRUE(StartUp(core, false, false)) << (shell.texts.empty() ? "" : shell.texts[0]);
    ASSERT_EQ(core.simVersion, "FS2000");
    ReadSimulatorState(core);
    ReadSimulatorState(core);
    ASSERT_EQ(core.aircraft.windSpeed, 35);
    DrawNavDisplay(core);
    EXPECT_TRUE(core.assets.nd == *nd) << "the console's ND";

    const NdLayout& l = core.nd.layout;
    Picture again = *nd;
    // The wind from 245.5 magnetic, as the module's word gives it (245.49...), truncated.
    GTextOut(core.assets.font, again, l.windText.x, l.windText.y, "245^/35", l.styleValues);
    EXPECT_TRUE(again == *nd) << "the wind text";

    // Against the ND without wind, only the arrow and the text differ.
    core.aircraft.windSpeed = 0;
    DrawNavDisplay(core);
    const Picture calm = core.assets.nd;
    int arrowPixels = 0, elsewhere = 0;
    const int reach = std::max(l.windArrowHalfLength, l.windArrowHeadRadius) + 2;
    for (int y = 0; y < nd->Height(); ++y)
        for (int x = 0; x < nd->Width(); ++x) {
            if (nd->Pixel(x, y) == calm.Pixel(x, y)) continue;
            const int dx = x - l.windArrowCentre.x, dy = y - l.windArrowCentre.y;
            const bool inText = y >= l.windText.y && y < l.windText.y + 16 && x >= l.windText.x &&
                                x < l.windText.x + 80;
            if (dx * dx + dy * dy <= reach * reach)
                ++arrowPixels;
            else if (!inText)
                ++elsewhere;
        }
    EXPECT_GT(arrowPixels, l.windArrowHalfLength) << "the arrow";
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
