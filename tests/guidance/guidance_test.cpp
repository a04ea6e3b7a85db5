#include <gtest/gtest.h>

#include <cmath>

#include "app/glue.h"
#include "fixture.h"
#include "guidance/guidance.h"
#include "guidance/vertical_profile.h"
#include "navdata/geo.h"

using namespace volmira;
using namespace volmira::test;
using stub::StubVersion;

namespace {

constexpr StubVersion kVersions[] = {StubVersion::FS6, StubVersion::FS98, StubVersion::FS2000};

// South from Seattle, the VORs of the sample data: SEA, OLM (a turn of about 35 degrees to
// the right), BTG, and the arrival at Portland.
void SeattlePortland(Core& c, int32_t cruiseFt = 16000, double cruiseSpeed = 300) {
    SetProfile(c.active, cruiseFt, cruiseSpeed);
    MakePlan(c.active, 47.4638, -122.3078,
             {{"SEA", 47.4353, -122.3096, "DMV", "116.80", -1, -1, "SID"},
              {"OLM", 46.9716, -122.9018, "DMV", "113.40"},
              {"BTG", 45.7478, -122.5915, "DMV", "116.60"}},
             45.5952, -122.6215);
    c.active.arrIlsFreq = "111.30";
    c.active.arrIlsCourse = 104;
    ComputeVerticalProfile(c.active, 500);
}

// In cruise between OLM and BTG, with 3 degrees between true and magnetic.
void Cruising(AircraftState& s, double altitudeFt = 16000) {
    s.latitude = 46.5;
    s.longitude = -122.8;
    s.trueHeading = 170;
    s.magHeading = 167;
    s.trueTrack = 170;
    s.magTrack = 167;
    s.trueAirspeed = 250;
    s.altitude = altitudeFt;
    s.apHeading = 0;
}

// The active waypoint's targets, whatever the profile gave it; no T/D hold.
void Targets(Core& c, int i, double altitudeFt, double speed) {
    c.active.activeIndex = i;
    c.active.wptAltitude[i] = altitudeFt;
    c.active.wptSpeed[i] = speed;
    c.active.tdLegIndex = -1;
}

// The bearings and distances from the aircraft, as the ND projection leaves them.
void Project(Core& c) {
    clsWaypoint& a = c.active;
    for (int i = 0; i < a.wptCount; ++i) {
        a.wptRange[i] = GreatCircleDistance(c.aircraft.latitude, c.aircraft.longitude, a.wptLat[i],
                                            a.wptLon[i]);
        a.wptBearing[i] =
            GreatCircleCourse(c.aircraft.latitude, c.aircraft.longitude, a.wptLat[i], a.wptLon[i]);
    }
    a.activeRange = a.wptRange[a.activeIndex];
    a.routeDistance = 100;
}

TEST(Turn, RadiusAndLeadDistance) {
    // (250 / 100)^2 x 0.3375 + 1.5 NM; the lead of a turn by d degrees is R tan(d / 2).
    const double r = TurnRadiusNm(250);
    EXPECT_NEAR(r, 3.609375, 1e-12);
    struct Row {
        const char* name;
        double course, next, lead;
    } rows[] = {
        {"90 degrees right", 100, 190, 3.609375},
        {"90 degrees left across north", 40, 310, 3.609375},
        {"30 degrees", 200, 230, 0.967129},             // R tan 15
        {"10 degrees across north", 355, 5, 0.315779},  // R tan 5
        {"straight on", 120, 120, 0.0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(TurnLeadNm(r, row.course, row.next), row.lead, 1e-5) << row.name;
    EXPECT_GT(TurnLeadNm(r, 90, 270), 1e40);  // a reversal is sequenced at once
    EXPECT_TRUE(std::isfinite(TurnLeadNm(r, 90, 270)));
}

// Four presses from off: direct (orange), route (yellow), direct (orange), off (gray); each
// engagement writes the master switch and heading hold, the last press nothing.
TEST(LnavSwitch, CyclesOffDirectRouteDirectOff) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    SeattlePortland(c);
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

TEST(LnavSwitch, TurningOffClearsTheIlsFlag) {
    GuidanceCore g(StubVersion::FS98);
    SeattlePortland(g.core);
    g.core.guidance.ilsTuned = 1;
    for (int i = 0; i < 3; ++i)
        LnavSwitch(g.core);
    EXPECT_EQ(g.core.guidance.ilsTuned, 1);
    LnavSwitch(g.core);
    EXPECT_EQ(g.core.guidance.ilsTuned, 0);
}

// VNAV on: the switches, then the targets of the active waypoint, in each version's entries
// and encodings. FS6 has no speed or vertical speed entries: only the altitude is written.
TEST(VnavSwitch, EngagesWithLnavOnlyAndSendsTheTargets) {
    for (StubVersion v : kVersions) {
        SCOPED_TRACE(stub::VersionName(v));
        GuidanceCore g(v);
        Core& c = g.core;
        SeattlePortland(c);
        Cruising(c.aircraft, 12000);
        Targets(c, 2, 16000, 300);
        Project(c);
        VnavSwitch(c);
        EXPECT_EQ(c.guidance.vnav, VnavMode::Off) << "refused without LNAV";
        EXPECT_TRUE(g.TakeWrites().empty());

        c.guidance.lnav = LnavMode::Direct;
        c.guidance.aboveRestriction = c.guidance.belowRestriction = 1;
        VnavSwitch(c);
        EXPECT_EQ(c.guidance.vnav, VnavMode::On);
        EXPECT_EQ(c.guidance.waypointChanged, 1);
        EXPECT_EQ(c.guidance.aboveRestriction + c.guidance.belowRestriction, 0);
        const int64_t altitude = 319605964;  // 16000 ft = 4876.8 m, in 65536ths of a metre
        Writes expected;
        if (v == StubVersion::FS6) {
            expected = {{"apMaster", 1}, {"apAltitudeHold", 1}, {"apAltitudeValue", altitude}};
        } else {
            const bool fs98 = v == StubVersion::FS98;
            expected = {{"apMaster", 1},
                        {"apAltitudeHold", 1},
                        {"apMachHold", 0},
                        {"apSpeedHold", 1},
                        {"autothrottleArm", 1},
                        {"apMachHold", 0},
                        {"apSpeedHold", 1},
                        {"autothrottleArm", 1},
                        {"apAltitudeValue", altitude},
                        {"apSpeedValue", fs98 ? 300 : 300 * 65536}};
            if (!fs98) expected.push_back({"apVsHold2000", 1});
            expected.push_back({"apVsValue", fs98 ? 2500 : 2500 * 65536});
        }
        EXPECT_EQ(g.TakeWrites(), expected);

        VnavSwitch(c);
        EXPECT_EQ(c.guidance.vnav, VnavMode::Off);
        EXPECT_TRUE(g.TakeWrites().empty());
    }
}

TEST(VnavCommand, VerticalSpeedByTheAltitudeToGo) {
    struct Row {
        const char* name;
        double altitudeFt;
        int64_t vs;
    } rows[] = {
        {"3000 ft below: climb", 13000, 2500},
        {"100 ft below: climb", 15900, 2500},
        {"99 ft below: level", 15901, 0},
        {"99 ft above: level", 16099, 0},
        {"descent", 20000, -2000},
    };
    // FS98: whole ft/min in 16 bits; FS2000: ft/min x 65536 in 32 bits.
    for (StubVersion v : {StubVersion::FS98, StubVersion::FS2000})
        for (const Row& r : rows) {
            GuidanceCore g(v);
            Core& c = g.core;
            SeattlePortland(c);
            Cruising(c.aircraft, r.altitudeFt);
            Targets(c, 2, 16000, 300);
            Project(c);
            c.guidance.vnav = VnavMode::On;
            VnavCommand(c, VnavTarget::ActiveWaypoint);
            const int64_t vs = v == StubVersion::FS98 ? r.vs : r.vs * 65536;
            EXPECT_EQ(ValuesOf(g.TakeWrites(), "apVsValue"), std::vector<int64_t>{vs})
                << r.name << " " << stub::VersionName(v);
        }
}

// A waypoint left without an altitude (-1 in the plan) is never sent as a target below 0 ft.
TEST(VnavCommand, NoAltitudeTargetBelowZero) {
    for (StubVersion v : kVersions) {
        GuidanceCore g(v);
        Core& c = g.core;
        SeattlePortland(c);
        Cruising(c.aircraft, 3000);
        Targets(c, 2, -1, 250);
        Project(c);
        c.guidance.vnav = VnavMode::On;
        VnavCommand(c, VnavTarget::ActiveWaypoint);
        EXPECT_EQ(ValuesOf(g.TakeWrites(), "apAltitudeValue"), std::vector<int64_t>{0})
            << stub::VersionName(v);
    }
}

// Mach mode from 22200 ft: a speed in knots is sent as a Mach number, a Mach number as itself.
TEST(VnavCommand, MachModeAt22200Feet) {
    // 280 kt at 31000 ft and -21.6 C is 280 x 1.015^31 / (38.9793 sqrt 251.55) = Mach 0.71855;
    // Mach 0.78 at 22200 ft and -13 C is 0.78 x 38.9793 sqrt 260.15 / 1.015^22 = 353.417 kt.
    struct Row {
        StubVersion version;
        double cruise;
        int64_t mach;  // x 65535
        int64_t back;  // the speed sent below 22200 ft
    } rows[] = {
        {StubVersion::FS2000, 280.0, 47090, 280 * 65536},
        {StubVersion::FS2000, 0.78, 51117, 23161546},
        {StubVersion::FS98, 0.78, 51117, 353},
    };
    for (const auto& [version, cruise, mach, back] : rows) {
        GuidanceCore g(version);
        Core& c = g.core;
        SeattlePortland(c, 31000, cruise);
        Cruising(c.aircraft, 22199);
        Targets(c, 2, 31000, cruise);
        Project(c);
        c.guidance.lnav = LnavMode::Route;
        c.guidance.vnav = VnavMode::On;
        c.guidance.aboveRestriction = c.guidance.belowRestriction = 1;
        c.aircraft.apHeading = 1000;  // no heading in the dead band
        GuidanceStep(c);
        EXPECT_EQ(c.guidance.machMode, 0);
        g.TakeWrites();
        c.aircraft.altitude = 22200;
        GuidanceStep(c);
        EXPECT_EQ(c.guidance.machMode, 1);
        const Writes w = g.TakeWrites();
        EXPECT_EQ(ValuesOf(w, "apMachValue"), std::vector<int64_t>{mach}) << cruise;
        EXPECT_EQ(ValuesOf(w, "apMachHold"), std::vector<int64_t>{1});
        EXPECT_EQ(ValuesOf(w, "apSpeedHold"), std::vector<int64_t>{0});
        EXPECT_TRUE(ValuesOf(w, "apAltitudeValue").empty()) << "mode 3 sends only the speed";
        EXPECT_TRUE(ValuesOf(w, "apVsValue").empty());
        // Back below: knots again, once.
        c.aircraft.altitude = 22000;
        GuidanceStep(c);
        GuidanceStep(c);
        EXPECT_EQ(c.guidance.machMode, 0);
        // Climbing to above 22200 ft: a Mach number is converted at 22200 ft and -13 C.
        EXPECT_EQ(ValuesOf(g.TakeWrites(), "apSpeedValue"), std::vector<int64_t>{back}) << cruise;
    }
    // On FS6 there is no Mach mode.
    GuidanceCore g(StubVersion::FS6);
    SeattlePortland(g.core, 31000, 0.78);
    Cruising(g.core.aircraft, 25000);
    g.core.active.activeIndex = 2;
    Project(g.core);
    g.core.guidance.lnav = LnavMode::Route;
    g.core.guidance.vnav = VnavMode::On;
    GuidanceStep(g.core);
    EXPECT_EQ(g.core.guidance.machMode, 0);
}

// Below the restriction altitude the speed is limited to the restriction speed, a Mach number
// compared in knots at the restriction altitude; crossing the altitude re-sends the speed once.
TEST(VnavCommand, SpeedRestrictionBelowTheRestrictionAltitude) {
    struct Row {
        const char* name;
        double speed, altitudeFt;
        int64_t sent;
    } rows[] = {
        {"300 kt below", 300, 8000, 250},
        {"240 kt below stays", 240, 8000, 240},
        {"300 kt above", 300, 12000, 300},
        {"Mach 0.78 below", 0.78, 8000, 250},
    };
    for (const Row& r : rows) {
        GuidanceCore g(StubVersion::FS98);
        Core& c = g.core;
        SeattlePortland(c);
        Cruising(c.aircraft, r.altitudeFt);
        Targets(c, 1, 16000, r.speed);
        Project(c);
        c.guidance.vnav = VnavMode::On;
        VnavCommand(c, VnavTarget::ActiveWaypoint);
        EXPECT_EQ(ValuesOf(g.TakeWrites(), "apSpeedValue"), std::vector<int64_t>{r.sent}) << r.name;
    }
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    SeattlePortland(c);
    Cruising(c.aircraft, 9000);
    Targets(c, 2, 16000, 300);
    Project(c);
    c.guidance.lnav = LnavMode::Route;
    c.guidance.vnav = VnavMode::On;
    GuidanceStep(c);
    EXPECT_EQ(c.guidance.belowRestriction, 1);
    EXPECT_EQ(c.guidance.aboveRestriction, 0);
    EXPECT_EQ(ValuesOf(g.TakeWrites(), "apSpeedValue"), std::vector<int64_t>{250});
    c.aircraft.altitude = 10001;
    GuidanceStep(c);
    GuidanceStep(c);
    EXPECT_EQ(ValuesOf(g.TakeWrites(), "apSpeedValue"), std::vector<int64_t>{300});
}

// The heading to the active waypoint, magnetic, with the drift; not written again within one
// degree of the selected heading, nor in route mode in the last 2 NM before an en-route
// waypoint.
TEST(GuidanceStep, HeadingDeadBandAndTheLastTwoMiles) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    SeattlePortland(c);
    Cruising(c.aircraft);
    c.aircraft.driftAngle = -4;
    c.active.activeIndex = 2;
    Project(c);
    c.guidance.lnav = LnavMode::Direct;
    GuidanceStep(c);
    // BTG lies 169.050 degrees true from the aircraft, 170.050 with the degree every course
    // carries; 3 degrees less magnetic, 4 less for the drift.
    const double h = 163.050;
    EXPECT_TRUE(OneHeadingWrite(g.TakeWrites(), h));
    for (double selected : {h + 1.9, h - 1.9, h + 0.5}) {
        c.aircraft.apHeading = selected;
        GuidanceStep(c);
        EXPECT_TRUE(g.TakeWrites().empty()) << selected - h;
    }
    c.aircraft.apHeading = h + 2.1;
    GuidanceStep(c);
    EXPECT_EQ(ValuesOf(g.TakeWrites(), "apHeadingValue").size(), 1u);
    // A changed waypoint is written whatever the selected heading.
    c.aircraft.apHeading = h;
    c.guidance.waypointChanged = 1;
    GuidanceStep(c);
    EXPECT_EQ(ValuesOf(g.TakeWrites(), "apHeadingValue").size(), 1u);

    c.aircraft.apHeading = 0;
    c.guidance.lnav = LnavMode::Route;
    c.active.activeRange = 1.9;
    GuidanceStep(c);
    EXPECT_TRUE(g.TakeWrites().empty()) << "en-route waypoint within 2 NM";
    c.active.wptSegment[2] = "STA";
    GuidanceStep(c);
    EXPECT_EQ(ValuesOf(g.TakeWrites(), "apHeadingValue").size(), 1u) << "procedure waypoint";
    c.guidance.lnav = LnavMode::Off;
    c.aircraft.apHeading = 0;
    GuidanceStep(c);
    EXPECT_TRUE(g.TakeWrites().empty()) << "LNAV off";
}

// Route mode turns onto the next leg at the lead distance: the next waypoint becomes active,
// the heading to it is written at once, its navaid tuned, and the passage recorded.
TEST(GuidanceStep, RouteModeSequencesAtTheLeadDistance) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    SeattlePortland(c);
    // 3 NM before OLM on the leg from SEA (221.165 degrees true), at 250 kt: OLM lies 218.188
    // magnetic ahead, the leg to BTG 166.962 magnetic (the degree every course carries left out
    // of both); the turn of 51.23 degrees needs a lead of R tan(25.61) = 1.730 NM.
    c.aircraft = {};
    Cruising(c.aircraft);
    const double inbound = 221.165;
    c.aircraft.latitude = 46.9716 - 3.0 / 60 * std::cos(inbound * kDegToRad);
    c.aircraft.longitude =
        -122.9018 - 3.0 / 60 * std::sin(inbound * kDegToRad) / std::cos(47 * kDegToRad);
    c.aircraft.clockHour = 14;
    c.aircraft.clockMinute = 7;
    c.aircraft.altitude = 15999.6;
    c.active.activeIndex = 1;
    Project(c);
    c.guidance.lnav = LnavMode::Route;
    GuidanceStep(c);
    EXPECT_EQ(c.active.activeIndex, 1);
    g.TakeWrites();
    c.active.wptRange[1] = 1.730 + 0.01;
    GuidanceStep(c);
    EXPECT_EQ(c.active.activeIndex, 1);
    g.TakeWrites();
    c.active.wptRange[1] = 1.730 - 0.01;
    GuidanceStep(c);
    EXPECT_EQ(c.active.activeIndex, 2);
    EXPECT_EQ(c.guidance.waypointChanged, 0);  // consumed by the heading write
    EXPECT_EQ(c.active.lastIdent, "OLM");
    EXPECT_EQ(c.active.lastTimeText, "1407");
    EXPECT_EQ(c.active.lastAltitudeText, "15999");
    const Writes w = g.TakeWrites();
    EXPECT_EQ(ValuesOf(w, "nav1Freq"), std::vector<int64_t>{0x1660});  // BTG 116.60
    // BTG, 171.749 degrees true from the aircraft: 169.749 magnetic with the added degree.
    EXPECT_TRUE(OneHeadingWrite(w, 169.749));
    // Direct mode does not sequence.
    c.active.activeIndex = 1;
    c.guidance.lnav = LnavMode::Direct;
    GuidanceStep(c);
    EXPECT_EQ(c.active.activeIndex, 1);
}

// Within 1 NM of the last waypoint LNAV and VNAV switch off and the runway leg begins; the
// ND then names the arrival airport in its waypoint block.
TEST(GuidanceStep, TheLastWaypointEndsTheRoute) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    SeattlePortland(c);
    Cruising(c.aircraft, 3000);
    c.active.activeIndex = 2;
    Project(c);
    c.guidance.lnav = LnavMode::Route;
    c.guidance.vnav = VnavMode::On;
    c.guidance.ilsTuned = 1;
    c.active.wptRange[2] = 1.01;
    c.aircraft.apHeading = NormaliseAngle(c.active.wptBearing[2] - 3);
    GuidanceStep(c);
    EXPECT_EQ(c.guidance.lnav, LnavMode::Route);
    g.TakeWrites();
    c.active.wptRange[2] = 0.99;
    GuidanceStep(c);
    EXPECT_EQ(c.guidance.lnav, LnavMode::Off);
    EXPECT_EQ(c.guidance.vnav, VnavMode::Off);
    EXPECT_EQ(c.guidance.runwayLeg, 1);
    EXPECT_EQ(c.active.lastIdent, "BTG");
    const Writes w = g.TakeWrites();
    for (const Written& x : w)
        EXPECT_EQ(x.entry.rfind("ap", 0), std::string::npos) << x;  // no autopilot write
    // The next waypoint change (a step, EXEC) ends the runway leg.
    c.guidance.waypointChanged = 1;
    GuidanceStep(c);
    EXPECT_EQ(c.guidance.runwayLeg, 0);
}

// At the T/D waypoint the descent waits at cruise altitude until 1 NM before the T/D point.
TEST(GuidanceStep, DescentWaitsForTheTopOfDescent) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    SeattlePortland(c, 16000, 300);
    ASSERT_EQ(c.active.tdLegIndex, 2);  // on the leg OLM - BTG
    Cruising(c.aircraft, 16000);
    c.active.activeIndex = 1;
    Project(c);
    c.guidance.lnav = LnavMode::Route;
    c.guidance.vnav = VnavMode::On;
    c.guidance.aboveRestriction = c.guidance.belowRestriction = 1;
    c.active.activeIndex = 2;
    c.guidance.waypointChanged = 1;
    c.active.wptRange[2] = c.active.tdDistance + 5;
    GuidanceStep(c);
    EXPECT_EQ(c.guidance.descentArmed, 1);
    EXPECT_TRUE(ValuesOf(g.TakeWrites(), "apAltitudeValue").empty());
    // The switch writes its switches but holds the altitude, speed and vertical speed.
    VnavCommand(c, VnavTarget::ActiveWaypoint);
    EXPECT_EQ(g.TakeWrites(),
              (Writes{{"apMachHold", 0}, {"apSpeedHold", 1}, {"autothrottleArm", 1}}));
    c.active.wptRange[2] = c.active.tdDistance + 1.01;
    GuidanceStep(c);
    EXPECT_TRUE(ValuesOf(g.TakeWrites(), "apAltitudeValue").empty());
    c.active.wptRange[2] = c.active.tdDistance + 0.99;
    GuidanceStep(c);
    EXPECT_EQ(c.guidance.descentArmed, 0);
    const Writes w = g.TakeWrites();
    // BTG, the last waypoint, after the T/D: the end-of-descent altitude, 500 ft.
    EXPECT_EQ(ValuesOf(w, "apAltitudeValue"), std::vector<int64_t>{9987686});
    EXPECT_EQ(ValuesOf(w, "apVsValue"), std::vector<int64_t>{-2000});
}

// The waypoint after the T/C, below cruise altitude: VNAV climbs to cruise at cruise speed.
TEST(GuidanceStep, ClimbToCruiseAfterTheTopOfClimb) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    SeattlePortland(c);
    c.active.tcLegIndex = 0;
    c.active.wptAltitude[1] = 9000;
    Cruising(c.aircraft, 8000);
    c.aircraft.latitude = 47.2;  // before OLM
    c.aircraft.longitude = -122.6;
    c.active.activeIndex = 1;
    Project(c);
    c.guidance.lnav = LnavMode::Route;
    c.guidance.vnav = VnavMode::On;
    c.guidance.aboveRestriction = c.guidance.belowRestriction = 1;
    c.guidance.waypointChanged = 1;
    GuidanceStep(c);
    EXPECT_EQ(c.guidance.climbToCruise, 1);
    const Writes w = g.TakeWrites();
    EXPECT_EQ(ValuesOf(w, "apAltitudeValue"), std::vector<int64_t>{319605964});  // 16000 ft
    EXPECT_EQ(ValuesOf(w, "apSpeedValue"), std::vector<int64_t>{250});           // below 10000 ft
}

}  // namespace
