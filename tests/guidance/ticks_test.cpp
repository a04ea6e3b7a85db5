#include <gtest/gtest.h>

#include "app/glue.h"
#include "app/ticks.h"
#include "fixture.h"
#include "guidance/guidance.h"

using namespace volmira;
using namespace volmira::test;
using stub::StubVersion;

namespace {

// LNAV direct to OLM (the plan by OLM alone), the stand-in at 47.3 N 122.4 W with more of its
// state, and one refresh tick.
::testing::AssertionResult DirectToOlmTick(GuidanceCore& g, const std::string& more = "") {
    PlanByOlm(g.core.active);
    g.core.guidance.lnav = LnavMode::Direct;
    std::string reply;
    if (!g.Simulator().Command("set lat=47.3 lon=-122.4" + more, reply))
        return ::testing::AssertionFailure() << reply;
    FireTimer(g.core, TimerId::Nd);
    return ::testing::AssertionSuccess();
}

// Four presses from off: direct (orange), route (yellow), direct (orange), off (gray); each
// engagement writes the master switch and heading hold, the last press nothing.
TEST(LnavSwitch, CyclesOffDirectRouteDirectOff) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    PlanByOlm(c.active);
    const Picture* expected[] = {&c.assets.lnavOn1, &c.assets.lnavOn2, &c.assets.lnavOn1,
                                 &c.assets.lnavOff};
    const LnavMode states[] = {LnavMode::Direct, LnavMode::Route, LnavMode::Direct, LnavMode::Off};
    const Writes engage = {{"apMaster", 1}, {"apHeadingHold", 1}};
    for (int press = 0; press < 4; ++press) {
        c.guidance.waypointChanged = 0;
        c.guidance.vnav = VnavMode::On;
        LnavSwitch(c);
        EXPECT_EQ(c.guidance.lnav, states[press]) << press;
        EXPECT_EQ(g.TakeWrites(), press < 3 ? engage : Writes{}) << press;
        EXPECT_EQ(c.guidance.waypointChanged, press < 3 ? 1 : 0) << press;
        // The annunciator is redrawn at once.
        const NdLayout& l = c.nd.layout;
        const Picture& pic = *expected[press];
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                ASSERT_EQ(c.assets.nd.Pixel(l.lnav.x + x, l.lnav.y + y), pic.Pixel(x, y)) << press;
    }
    EXPECT_EQ(c.guidance.vnav, VnavMode::Off);  // off with LNAV
    // Without an active waypoint nothing happens but the redraw.
    c.active.activeIndex = -1;
    LnavSwitch(c);
    EXPECT_EQ(c.guidance.lnav, LnavMode::Off);
    EXPECT_TRUE(g.TakeWrites().empty());
}

TEST(VerticalSpeedTick, AltitudeArcDistance) {
    struct Row {
        const char* name;
        double selectedFt, altitudeFt, vsFpm, tasKt;
        bool hold;
        double expected;
    } rows[] = {
        {"climbing 1500 ft/min 3000 ft below at 300 kt", 13000, 10000, 1500, 300, true, 10},
        {"descending", 5000, 8000, -1500, 300, true, 10},
        {"vertical speed away from the selected altitude", 13000, 10000, -1500, 300, true, -10},
        {"99 ft below", 10099, 10000, 1500, 300, true, -1},
        {"100 ft below", 10100, 10000, 3000, 300, true, 0},
        {"level", 13000, 10000, 100, 300, true, -1},
        {"101 ft/min", 13000, 10000, 101, 300, true, 148},
        {"altitude hold off keeps the last value", 13000, 10000, 1500, 300, false, 42},
    };
    for (const Row& r : rows) {
        GuidanceCore g(StubVersion::FS98);
        Core& c = g.core;
        c.altitudeArcDistance = 42;
        c.aircraft.apAltitude = r.selectedFt;
        c.aircraft.altitude = r.altitudeFt;
        c.aircraft.verticalSpeed = r.vsFpm;
        c.aircraft.trueAirspeed = r.tasKt;
        c.aircraft.apAltitudeHold = r.hold;
        tmrVSTimer(c);
        EXPECT_EQ(c.altitudeArcDistance, r.expected) << r.name;
    }
}

// FS6 has no vertical speed: it comes from the altitude change over the timer's interval, and
// the first tick has none.
TEST(VerticalSpeedTick, Fs6FromTheAltitudeChange) {
    GuidanceCore g(StubVersion::FS6);
    Core& c = g.core;
    g.shell.SetTimerInterval(TimerId::Vs, 2000);
    c.aircraft.apAltitudeHold = true;
    c.aircraft.apAltitude = 13000;
    c.aircraft.altitude = 10000.9;
    c.aircraft.trueAirspeed = 300;
    c.aircraft.verticalSpeed = 1500;  // never set on FS6; not used
    tmrVSTimer(c);
    EXPECT_EQ(c.altitudeArcDistance, -1.0);
    EXPECT_EQ(c.previousAltitude, 10000);
    c.aircraft.altitude = 10050;  // 50 ft in 2 s: 1500 ft/min
    tmrVSTimer(c);
    EXPECT_EQ(c.altitudeArcDistance, 9);  // 2950 ft at 1500 ft/min: 1.97 min at 300 kt, 9.8 NM
    g.shell.SetTimerInterval(TimerId::Vs, 1000);  // the interval of now counts
    c.aircraft.altitude = 10100;
    tmrVSTimer(c);
    EXPECT_EQ(c.altitudeArcDistance, 4);  // 2900 ft at 3000 ft/min: 0.97 min, 4.8 NM
}

// One refresh tick: the simulator is read, the times updated from the new position, the ND
// drawn (which leaves the bearings from the aircraft) and then the guidance steers by them.
TEST(RefreshTick, ReadTimesDrawGuidanceInThisOrder) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    PlanByOlm(c.active, {"OLM", 46.9716, -122.9018, "DMV", "113.40"});
    c.active.activeIndex = 0;
    c.guidance.lnav = LnavMode::Direct;
    c.guidance.waypointChanged = 1;
    std::string reply;
    ASSERT_TRUE(g.Simulator().Command("set lat=47.3 lon=-122.4 hdg=200 magvar=16 tas=280", reply));
    g.shell.SetTimerInterval(TimerId::Nd, 500);
    FireTimer(c, TimerId::Nd);
    EXPECT_NEAR(c.aircraft.latitude, 47.3, 1e-4);
    // OLM lies 28.421 NM away, 226.292 degrees true, 227.292 with the degree every course
    // carries: 211.292 magnetic with 16 degrees east.
    EXPECT_NEAR(c.times.activeRange, 28.421, 0.01);
    EXPECT_EQ(c.projection.active.range[0], c.times.activeRange);
    EXPECT_NEAR(c.projection.active.bearing[0], 227.292, 0.01);
    const Writes w = g.TakeWrites();
    EXPECT_TRUE(OneHeadingWrite(w, 211.292));
    EXPECT_EQ(ValuesOf(w, "nav1Freq"), std::vector<int64_t>{0x1340});
    EXPECT_FALSE(c.times.toEtaText.empty());
}

// In PLN mode the ND projects the plans about the PLN centre (here OLM itself); guidance works
// out the bearing from the aircraft on its own and steers as in MAP mode.
TEST(RefreshTick, PlanModeSteersFromTheAircraft) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    PlanByOlm(c.active, {"OLM", 46.9716, -122.9018, "DMV", "113.40"});
    PlanByOlm(c.modified);
    c.page.pageIndex = 0;
    c.page.execLamp = true;
    c.nd.mode = kNdPln;
    c.active.activeIndex = 0;
    c.guidance.lnav = LnavMode::Direct;
    c.guidance.waypointChanged = 1;
    std::string reply;
    ASSERT_TRUE(g.Simulator().Command("set lat=47.3 lon=-122.4 hdg=200 magvar=16 tas=280", reply));
    FireTimer(c, TimerId::Nd);
    EXPECT_EQ(c.projection.active.range[0], 0) << "projected about OLM";
    EXPECT_TRUE(OneHeadingWrite(g.TakeWrites(), 211.292));  // as in MAP mode above
}

// A failed exchange does not stop the tick: the rest runs on the last values.
TEST(RefreshTick, AFailedExchangeRunsOnTheLastValues) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    ASSERT_TRUE(DirectToOlmTick(g));
    std::string reply;
    ASSERT_TRUE(g.Simulator().Command("fault silent", reply));
    c.times.activeRange = 0;
    FireTimer(c, TimerId::Nd);
    EXPECT_NEAR(c.aircraft.latitude, 47.3, 1e-4);
    EXPECT_NEAR(c.times.activeRange, 28.421, 0.01);  // from the last position, as above
}

// A simulator that answers badly costs a tick one exchange, never two: the guidance, whose
// heading write is due, waits for a tick with an answer.
TEST(RefreshTick, AFaultyExchangeIsTheOnlyOneOfItsTick) {
    for (const char* fault : {"late", "zero", "silent"}) {
        SCOPED_TRACE(fault);
        GuidanceCore g(StubVersion::FS98);
        Core& c = g.core;
        ASSERT_TRUE(DirectToOlmTick(g, " hdg=10"));
        ASSERT_EQ(ValuesOf(g.TakeWrites(), "apHeadingValue").size(), 1u);

        c.guidance.waypointChanged = 1;  // a heading write is due in the next tick
        std::string reply;
        ASSERT_TRUE(g.Simulator().Command(std::string("fault ") + fault, reply));
        const int sent = g.System().MessagesSent();
        FireTimer(c, TimerId::Nd);
        FireTimer(c, TimerId::Nd);
        EXPECT_EQ(g.System().MessagesSent(), sent + 2);
        EXPECT_TRUE(g.TakeWrites().empty());
        EXPECT_EQ(c.guidance.lnav, LnavMode::Direct);

        ASSERT_TRUE(g.Simulator().Command("fault none", reply));
        FireTimer(c, TimerId::Nd);
        EXPECT_EQ(g.System().MessagesSent(), sent + 4);  // the read and the guidance's writes
        EXPECT_EQ(ValuesOf(g.TakeWrites(), "apHeadingValue").size(), 1u);
    }
}

// The simulator ended while the panels were docked in its window: the next tick ends the
// program as the Exit item does, without the question, the places written as on exit.
TEST(RefreshTick, TheSimulatorsWindowGoneEndsTheProgramAsExitDoes) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    g.shell.questionAnswer = false;  // a question would keep it running
    g.shell.MovePanel(PanelId::Fms, 12, -34);
    g.shell.MovePanel(PanelId::Nd, 56, 78);
    g.shell.MovePanel(PanelId::Cdu, 9, 10);
    FireTimer(c, TimerId::Nd);
    ASSERT_FALSE(g.shell.Terminated());
    EXPECT_EQ(c.settings.ReadInteger("NORMAL", "X", -1), -1);

    std::string reply;
    ASSERT_TRUE(g.Simulator().Command("fault close", reply));
    const int sent = g.System().MessagesSent();
    FireTimer(c, TimerId::Nd);
    EXPECT_TRUE(g.shell.Terminated());
    EXPECT_EQ(g.System().MessagesSent(), sent);  // nothing sent to a window that is gone
    const std::pair<const char*, int> keys[] = {
        {"FMSX", 12}, {"FMSY", -34}, {"CDUX", 9}, {"CDUY", 10}};
    for (const auto& [key, value] : keys)
        EXPECT_EQ(c.settings.ReadInteger("FMS", key, -1), value) << key;
    EXPECT_EQ(c.settings.ReadInteger("NORMAL", "X", -1), 56);
    EXPECT_EQ(c.settings.ReadInteger("NORMAL", "Y", -1), 78);
}

}  // namespace
