// The simulator link against real stand-in processes, as volmira.exe meets a simulator.
#include <gtest/gtest.h>
#include <windows.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "app/simulator.h"
#include "app/startup.h"
#include "app/ticks.h"
#include "display/nd_controls.h"
#include "flightplan/route.h"
#include "navdata/format.h"
#include "navdata/text.h"
#include "simlink/detection.h"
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

// Looks a printed value up by name. A missing name is a non-fatal failure, so the comparisons
// after it still run, and it is reported even where the 0 returned would lie within a tolerance.
double Number(const std::map<std::string, std::string>& values, const std::string& name) {
    auto it = values.find(name);
    if (it == values.end()) {
        ADD_FAILURE() << "no " << name;
        return 0;
    }
    return ToDecimal(it->second);
}

class StandInTest : public StandInFixture {
  protected:
    StandInTest() : StandInFixture("volmira-fsstub") {}
};

TEST_F(StandInTest, DetectionTakesFs2000OverFs98OverFs6) {
    StandInProcess fs6("--version FS6 --no-registry --no-module");
    ASSERT_TRUE(fs6.Running());
    WindowHandle w = 0;
    std::string version;
    ASSERT_TRUE(FindSimulator(detection, w, version));
    EXPECT_EQ(version, "FS6");
    EXPECT_EQ(w, reinterpret_cast<WindowHandle>(fs6.mainWindow));

    // The unusual caption shows that an FS98 is recognised without its usual title.
    StandInProcess fs98("--version FS98 --no-registry --no-module --caption \"Another caption\"");
    ASSERT_TRUE(fs98.Running());
    ASSERT_TRUE(FindSimulator(detection, w, version));
    EXPECT_EQ(version, "FS98");
    EXPECT_EQ(w, reinterpret_cast<WindowHandle>(fs98.mainWindow));

    StandInProcess fs2000("--version FS2000 --no-registry --no-module");
    ASSERT_TRUE(fs2000.Running());
    ASSERT_TRUE(FindSimulator(detection, w, version));
    EXPECT_EQ(version, "FS2000");
    EXPECT_EQ(w, reinterpret_cast<WindowHandle>(fs2000.mainWindow));
    char cls[64] = {};
    GetClassNameA(fs2000.mainWindow, cls, sizeof cls);
    EXPECT_STREQ(cls, "FS98MAIN") << "FS2000 is told by its caption, not its class";
}

TEST_F(StandInTest, RegistrySettingsAndModuleCheck) {
    const SimulatorKind* fs2000 = FindSimulatorKind("FS2000");
    // A key left on the machine would make the FS2000 checks below find a directory. The result is
    // ignored because a key that is already absent is just as good.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, fs2000->registryKey);
    const std::string fs98Dir = Dir("FS98");
    {
        StandInProcess fs98("--version FS98 --dir \"" + fs98Dir + "\"");
        ASSERT_TRUE(fs98.Running());
        EXPECT_TRUE(std::filesystem::exists(fs98Dir + "\\MODULES\\FS6IPC.DLL"));
        const SimulatorKind* k = FindSimulatorKind("FS98");
        EXPECT_EQ(detection.ReadRegistryText(RegistryRoot::LocalMachine, k->registryKey,
                                             k->registryValue),
                  fs98Dir);
        // A value missing under an existing key and, in the next check, a missing key both read as
        // an empty text.
        EXPECT_EQ(detection.ReadRegistryText(RegistryRoot::LocalMachine, k->registryKey, "nothing"),
                  "");
        EXPECT_EQ(
            detection.ReadRegistryText(RegistryRoot::LocalMachine, fs2000->registryKey, "path"),
            "");

        Boxes shell;
        Core core(shell);
        core.SetExeDir(Dir(""));
        // A directory set beforehand survives StartUp, but comes back without its trailing
        // backslash, as checked below.
        core.settings.WriteString("COMMON", "FS6DIR", "X:\\FS6\\");
        core.sim.Attach(ipc, detection);
        ASSERT_TRUE(StartUp(core, false, false));
        EXPECT_TRUE(shell.texts.empty());
        EXPECT_EQ(core.simVersion, "FS98");
        EXPECT_EQ(core.settings.ReadString("COMMON", "FS98DIR", "?"), fs98Dir);
        EXPECT_EQ(core.settings.ReadString("COMMON", "FS6DIR", "?"), "X:\\FS6");
        // The default asked for is "?", so an empty result means that the entry exists and is
        // empty, not that it is missing.
        EXPECT_EQ(core.settings.ReadString("COMMON", "FS2000DIR", "?"), "");
        EXPECT_TRUE(core.sim.client.IsOpen());
    }
    // An FS6 without its module: the warning names the path.
    const std::string fs6Dir = Dir("FS6");
    StandInProcess fs6("--version FS6 --no-module --dir \"" + fs6Dir + "\"");
    ASSERT_TRUE(fs6.Running());
    Boxes shell;
    Core core(shell);
    core.SetExeDir(Dir(""));
    core.settings.WriteString("COMMON", "FS6DIR", "");
    core.sim.Attach(ipc, detection);
    EXPECT_FALSE(StartUp(core, false, false));
    // Fatal on purpose: the next line indexes the first box.
    ASSERT_EQ(shell.texts.size(), 1u);
    EXPECT_EQ(shell.texts[0], fs6Dir + "\\MODULES\\FS6IPC.DLL\nNot Found.");
}

TEST_F(StandInTest, EveryVersionExchangesItsBlock) {
    for (const char* version : {"FS6", "FS98", "FS2000"}) {
        SCOPED_TRACE(version);
        StandInProcess stand(std::string("--version ") + version +
                             " --no-registry --no-module lat=51.4706 lon=-0.4619 alt=2500 "
                             "hdg=270 tas=180 magvar=-3 wind=230/15 clock=08:15:30 timefactor=0");
        ASSERT_TRUE(stand.Running());
        SimLink link;
        link.Attach(ipc, detection);
        OpenSimulatorLink(link, version, reinterpret_cast<WindowHandle>(stand.mainWindow),
                          Settings());
        ASSERT_TRUE(link.client.IsOpen());
        AircraftState a;
        ReadSimulatorState(link, a);
        // The tolerances allow for the units of the data block. For the altitude, 3.5 ft is a
        // little more than one metre (3.28 ft).
        EXPECT_NEAR(a.latitude, 51.4706, 2e-5);
        EXPECT_NEAR(a.longitude, -0.4619, 1e-6);
        EXPECT_NEAR(a.altitude, 2500, 3.5);
        EXPECT_NEAR(a.trueHeading, 270, 1e-6);
        // Magnetic is true minus variation, with west negative: 270 - (-3) = 273.
        EXPECT_NEAR(a.magHeading, 273, 0.01);
        EXPECT_NEAR(a.trueAirspeed, 180, 1e-9);
        EXPECT_EQ(a.clockHour, 8);
        EXPECT_EQ(a.clockMinute, 15);
        EXPECT_EQ(a.clockSecond, 30);
        // For FS2000 the wind given on the command line does not arrive through this read, and the
        // speed stays 0.
        EXPECT_EQ(a.windSpeed, std::string(version) == "FS2000" ? 0 : 15);

        // A write reaches the block and the stand-in's record of writes.
        const uint32_t heading = 0x4000;
        link.client.BeginRequests();
        QueueWriteValue(link.client, link.map.apHeadingValue, heading);
        ASSERT_TRUE(link.client.Process());
        const auto printed = NameValues(stand.Command("print"));
        // The heading is in units of 1/65536 of a circle, so 0x4000, printed as 16384, is 90
        // degrees.
        EXPECT_EQ(printed.at("apHeadingValue"), "16384");
        std::string writes = stand.Command("writes");
        // The record shows offset, size and the bytes in memory order: 0x4000 in 4 bytes, low byte
        // first, is 00 40 00 00. Comparing the whole text also shows that opening the link and
        // reading the state recorded no write.
        EXPECT_EQ(writes, Format("%04X 4 00400000\n", link.map.apHeadingValue.offset));
    }
}

TEST_F(StandInTest, ConsoleConnectsAndAgreesWithTheStandIn) {
    StandInProcess stand("--version FS98 --no-registry --dir \"" + Dir("FS98") +
                         "\" lat=-37.0082 lon=174.785 alt=12000 hdg=135.5 tas=310 vs=1200 "
                         "magvar=19.5 wind=250/35 clock=22:05:10 timefactor=0");
    ASSERT_TRUE(stand.Running());
    std::filesystem::create_directories(dir / "console");
    {
        // The directory of the stand-in, since its registry entry is not written.
        Settings settings((dir / "console" / "Volmira.ini").string());
        // The enclosing block ends this Settings object before the console process starts with the
        // same directory.
        settings.WriteString("COMMON", "FS98DIR", Dir("FS98"));
    }
    DWORD exitCode = 0;
    const std::string output =
        RunProgram("\"" + WindowsPath(CONSOLE_EXE) + "\" --connect --dir \"" +
                       (dir / "console").string() + "\"",
                   "tick\nstate\n", exitCode);
    EXPECT_EQ(exitCode, 0u) << output;
    const auto state = NameValues(output);
    const auto own = NameValues(stand.Command("print"));
    EXPECT_NEAR(Number(state, "latitude"), Number(own, "lat"), 3e-5);
    EXPECT_NEAR(Number(state, "longitude"), Number(own, "lon"), 1e-6);
    EXPECT_NEAR(Number(state, "altitude"), Number(own, "alt"), 3.5);
    EXPECT_NEAR(Number(state, "trueHeading"), Number(own, "hdg"), 1e-6);
    // Here 135.5 - 19.5 = 116, an easterly variation this time.
    EXPECT_NEAR(Number(state, "magHeading"), Number(own, "hdg") - Number(own, "magvar"), 0.01);
    EXPECT_NEAR(Number(state, "trueAirspeed"), Number(own, "tas"), 1e-6);
    EXPECT_NEAR(Number(state, "verticalSpeed"), Number(own, "vs"), 3);
    EXPECT_NEAR(Number(state, "windSpeed"), 35, 1e-9);
    EXPECT_NEAR(Number(state, "windDirection"), 250, 0.01);
    EXPECT_EQ(Number(state, "clockHour"), 22);
    EXPECT_EQ(Number(state, "clockMinute"), 5);
    EXPECT_EQ(Number(state, "clockSecond"), 10);

    // The console's sim commands reach the running stand-in.
    const std::string set = RunProgram("\"" + WindowsPath(CONSOLE_EXE) + "\" --connect --dir \"" +
                                           (dir / "console").string() + "\"",
                                       "sim set hdg=10\nsim fault bogus\n", exitCode);
    // The unknown fault alone makes the exit code 2. The heading set before it stays in force, as
    // the last check shows.
    EXPECT_EQ(exitCode, 2u) << set;
    EXPECT_NE(set.find("console: unknown fault: bogus"), std::string::npos) << set;
    EXPECT_EQ(NameValues(stand.Command("print")).at("hdg"), "10.000000");
}

// A simulator that answers late, answers 0, stops answering or closes: each exchange fails
// within the time-out and the program goes on with the last values.
TEST_F(StandInTest, FaultsFailTheExchangeWithinTheTimeout) {
    StandInProcess stand("--version FS98 --no-registry --no-module tas=222 timefactor=0");
    ASSERT_TRUE(stand.Running());
    constexpr uint32_t kTimeoutMs = 300;
    SimLink link;
    link.Attach(ipc, detection);
    Settings settings((dir / "Volmira.ini").string());
    // The time-out has to be in the settings before they are handed to OpenSimulatorLink.
    settings.WriteString("COMMON", "TIMEOUT", std::to_string(kTimeoutMs));
    OpenSimulatorLink(link, "FS98", reinterpret_cast<WindowHandle>(stand.mainWindow), settings);
    AircraftState a;
    ReadSimulatorState(link, a);
    ASSERT_EQ(a.trueAirspeed, 222);

    // Makes its own exchange with one 4-byte read, because the test needs the result of Process,
    // which ReadSimulatorState does not hand out here. The elapsed time is in milliseconds.
    auto timedRead = [&](double& elapsedMs) {
        LARGE_INTEGER f, t0, t1;
        QueryPerformanceFrequency(&f);
        QueryPerformanceCounter(&t0);
        uint32_t tas = 0;
        link.client.BeginRequests();
        link.client.QueueRead(link.map.trueAirspeed.offset, 4, &tas);
        const bool ok = link.client.Process();
        QueryPerformanceCounter(&t1);
        elapsedMs = (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart;
        return ok;
    };
    // Each row changes the airspeed away from 222 while the fault is on, so the value read
    // afterwards tells whether any data came through.
    struct Row {
        const char* fault;
        const char* changeWhileFaulty;
    } rows[] = {{"late 1000", "set tas=100"}, {"zero", "set tas=101"}, {"silent", "set tas=102"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fault);
        ASSERT_EQ(stand.Command(std::string("fault ") + r.fault), "");
        ASSERT_EQ(stand.Command(r.changeWhileFaulty), "");
        double ms = 0;
        EXPECT_FALSE(timedRead(ms));
        // The 500 ms are slack for a busy machine. The limit of 800 ms still lies below the 1000
        // ms of the late answer, so a pass means the link did not wait for it.
        EXPECT_LT(ms, kTimeoutMs + 500);
        ReadSimulatorState(link, a);
        if (std::string(r.fault) == "zero")
            EXPECT_EQ(a.trueAirspeed, 101) << "an answer of 0 still delivers the data";
        else
            EXPECT_EQ(a.trueAirspeed, 222) << "the last values stay";
        // After the zero row the state holds 101. Setting it back to 222 makes the check for a
        // changed value below mean a fresh read in every row.
        a.trueAirspeed = 222;
        ASSERT_EQ(stand.Command("fault none"), "");
        // Two exchanges were sent under the fault; even if they are answered one after the other,
        // 1000 ms each, 2500 ms covers both.
        Sleep(std::string(r.fault) == "late 1000" ? 2500 : 200);  // the late answers come in
        ReadSimulatorState(link, a);
        EXPECT_NE(a.trueAirspeed, 222) << "answers again";
        ASSERT_EQ(stand.Command("set tas=222"), "");
        ReadSimulatorState(link, a);
    }
    // Closing comes last, since no process is left to recover afterwards. The exchange with the
    // vanished window must fail within the same limit.
    ASSERT_EQ(stand.Command("fault close"), "");
    ASSERT_TRUE(stand.WaitForExit(15000));
    double ms = 0;
    EXPECT_FALSE(timedRead(ms));
    EXPECT_LT(ms, kTimeoutMs + 500);
    ReadSimulatorState(link, a);
    EXPECT_EQ(a.trueAirspeed, 222);
}

// A refresh tick against a stand-in that stopped answering, with a heading write of LNAV due:
// the tick waits for one time-out, not for two (read, then write).
TEST_F(StandInTest, ATickWithoutAnAnswerWaitsForOneTimeOut) {
    StandInProcess stand(
        "--version FS98 --no-registry --no-module timefactor=0 lat=47.3 lon=-122.4");
    ASSERT_TRUE(stand.Running());
    constexpr int kTimeoutMs = 400;
    Boxes shell;
    Core core(shell);
    core.SetExeDir(Dir("prog"));
    std::filesystem::create_directories(Dir("prog"));
    core.settings.WriteInteger("COMMON", "TIMEOUT", kTimeoutMs);
    core.sim.Attach(ipc, detection);
    // Version and window are filled in by hand, in place of StartUp, and must be there before the
    // link is opened from the core.
    core.simVersion = "FS98";
    core.simWindow = reinterpret_cast<WindowHandle>(stand.mainWindow);
    OpenSimulatorLink(core);
    SetupNdSize(core, false);
    AppendWaypoint(core.active, "OLM", "", "FIX", 46.9716, -122.9018, -1, -1, "", "WPT",
                   core.aircraft);
    core.active.activeIndex = 0;
    core.guidance.lnav = LnavMode::Direct;
    FireTimer(core, TimerId::Nd);
    const std::string headingBefore = NameValues(stand.Command("print")).at("apHeadingValue");

    core.guidance.waypointChanged = 1;  // the heading is written again in the next tick
    // From the new position the bearing to OLM is about 224 degrees instead of about 226. Without
    // a difference, a write and no write would look the same below.
    ASSERT_EQ(stand.Command("set lat=47.9 lon=-121.6"), "");  // another course to OLM
    ASSERT_EQ(stand.Command("fault silent"), "");
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    FireTimer(core, TimerId::Nd);
    QueryPerformanceCounter(&t1);
    const double ms = (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart;
    RecordProperty("tick_ms", static_cast<int>(ms));
    // With 400 ms set, the tick must take from 200 to under 600 ms; waiting for the read and then
    // for the write would take about 800.
    EXPECT_LT(ms, 1.5 * kTimeoutMs) << "the tick waited " << ms << " ms";
    EXPECT_GE(ms, 0.5 * kTimeoutMs) << "the read waited for its time-out";
    EXPECT_EQ(NameValues(stand.Command("print")).at("apHeadingValue"), headingBefore);

    // Nothing marks the waypoint as changed again: the write that was due in the silent tick has
    // to follow by itself in the next one.
    ASSERT_EQ(stand.Command("fault none"), "");
    FireTimer(core, TimerId::Nd);
    EXPECT_NE(NameValues(stand.Command("print")).at("apHeadingValue"), headingBefore)
        << "the guidance writes again once the simulator answers";
    core.sim.client.Close();
}

}  // namespace
