/*
 * Runs StartUp and the handlers around it against an in-process simulator and a shell that records
 * message boxes, panels, timers and errors. StartUp looks for the simulator, notes its directory
 * in the settings, checks for the module, opens the link, and docks the panels and starts the
 * timers; the tests stop it at different points and check what has and has not happened by then.
 * Once it has succeeded, firing a timer reads the aircraft state through the link.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/core.h"
#include "app/run_handler.h"
#include "app/startup.h"
#include "app/ticks.h"
#include "navdata/text.h"
#include "simstub/headless/in_process_simulator.h"
#include "test_support.h"

using namespace volmira;
using volmira::stub::InProcessSimulator;
using volmira::stub::StubVersion;
using volmira::testing::RecordingShell;
using volmira::testing::TempDir;

namespace {

class StartUpTest : public ::testing::Test {
  protected:
    TempDir dir;
    RecordingShell shell;
    HeadlessSystem system;  // outlives the core's link
    Core core{shell};

    // The settings go to a fresh temporary directory, so keys written by one test are not seen by
    // another.
    void SetUp() override {
        core.SetExeDir(dir.Path());
        core.sim.Attach(system, system);
    }
};

TEST_F(StartUpTest, WithoutASimulatorTheUserIsAskedToStartIt) {
    EXPECT_FALSE(StartUp(core, false, false));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(shell.boxes[0].caption, "Volmira");
    EXPECT_EQ(shell.boxes[0].text, "Please Execute Flight Simulator First!!");
    EXPECT_EQ(shell.TimerInterval(TimerId::Nd), 0);
    // Pressed again after the simulator was started, it succeeds.
    InProcessSimulator sim(system, StubVersion::FS98);
    // The failed first attempt must leave the core in a state from which StartUp can simply be
    // called again.
    EXPECT_TRUE(StartUp(core, false, true));
    EXPECT_EQ(core.simVersion, "FS98");
    EXPECT_EQ(core.simWindow, sim.Window());
}

// The directory is stored before the module is looked for, so it is in the settings even though
// the link stays closed and no panel is docked.
TEST_F(StartUpTest, WithoutTheModuleStartUpStopsAfterTheDirectories) {
    InProcessSimulator::Options options;
    options.module = false;
    InProcessSimulator sim(system, StubVersion::FS6, options);
    EXPECT_FALSE(StartUp(core, false, false));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0].text, "C:\\FS6\\MODULES\\FS6IPC.DLL\nNot Found.");
    EXPECT_EQ(core.settings.ReadString("COMMON", "FS6DIR", "?"), "C:\\FS6");
    EXPECT_FALSE(core.sim.client.IsOpen());
    EXPECT_FALSE(shell.Panel(PanelId::Fms).docked);
}

TEST_F(StartUpTest, DocksThePanelsPlacesThemAndStartsTheTimers) {
    core.settings.WriteString("MINI", "X", "-40");
    core.settings.WriteString("MINI", "Y", "25");
    core.settings.WriteString("NORMAL", "X", "300");
    core.settings.WriteString("FMS", "CDUX", "7");
    core.settings.WriteString("FMS", "CDUY", "8");
    // Only the leading digits count, so this gives 250. The Vs timer has no key here and runs at
    // 2000.
    core.settings.WriteString("COMMON", "INTERVAL1", "250ms");
    InProcessSimulator sim(system, StubVersion::FS2000);
    ASSERT_TRUE(StartUp(core, true, false));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(core.simVersion, "FS2000");
    EXPECT_TRUE(core.sim.client.IsOpen());
    for (PanelId p : {PanelId::Fms, PanelId::Nd, PanelId::Cdu})
        EXPECT_TRUE(shell.Panel(p).docked);
    EXPECT_TRUE(shell.PanelVisible(PanelId::Fms));
    EXPECT_TRUE(shell.PanelVisible(PanelId::Nd));
    // Docking and showing are separate: the Cdu panel is docked and placed but stays hidden.
    EXPECT_FALSE(shell.PanelVisible(PanelId::Cdu));
    EXPECT_EQ(shell.GetPanelPosition(PanelId::Nd).left, -40);
    EXPECT_EQ(shell.GetPanelPosition(PanelId::Nd).top, 25);
    EXPECT_EQ(shell.GetPanelPosition(PanelId::Cdu).left, 7);
    EXPECT_EQ(shell.GetPanelPosition(PanelId::Cdu).top, 8);
    EXPECT_EQ(shell.TimerInterval(TimerId::Nd), 250);
    EXPECT_EQ(shell.TimerInterval(TimerId::Vs), 2000);
    EXPECT_EQ(core.settings.ReadString("COMMON", "FS2000DIR", "?"), "C:\\FS2000");
    EXPECT_EQ(core.settings.ReadString("COMMON", "STARTUP", "unset"), "unset");
}

TEST_F(StartUpTest, TheRefreshTickReadsTheSimulator) {
    InProcessSimulator sim(system, StubVersion::FS98);
    ASSERT_TRUE(StartUp(core, false, false));
    std::string reply;
    ASSERT_TRUE(sim.Command("set lat=10.5 lon=-20.25 alt=12000 hdg=45 tas=300 magvar=0", reply));
    // The tolerances follow the raw units. One whole unit of altitude is 3.28084, hence 3.5, and
    // one unit of airspeed is 1/128, about 0.008, hence 1e-2.
    FireTimer(core, TimerId::Nd);
    EXPECT_NEAR(core.aircraft.latitude, 10.5, 1e-4);
    EXPECT_NEAR(core.aircraft.longitude, -20.25, 1e-6);
    EXPECT_NEAR(core.aircraft.altitude, 12000, 3.5);
    EXPECT_NEAR(core.aircraft.trueHeading, 45, 1e-6);
    EXPECT_NEAR(core.aircraft.trueAirspeed, 300, 1e-2);
    EXPECT_TRUE(shell.errors.empty());
}

// RunHandler catches what the handler throws, passes the text to the shell and returns false. The
// statement after the failing ToDecimal is not reached, so a handler can stop halfway with its
// earlier changes in place.
TEST_F(StartUpTest, AnErrorEndsTheHandlerAndIsShown) {
    bool after = false;
    EXPECT_FALSE(RunHandler(core, [&] {
        ToDecimal("12,5");
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_FALSE(RunHandler(core, [] { throw std::runtime_error("boom"); }));
    EXPECT_EQ(shell.errors.back(), "boom");
    EXPECT_TRUE(RunHandler(core, [] {}));
}

}  // namespace
