// The switches, the VNAV targets and the guidance step called as they are, on a plan, an
// aircraft and a guidance state: what they hand back is looked at, the plan itself never
// changes.
#include <gtest/gtest.h>

#include <cmath>

#include "flying.h"
#include "guidance/guidance.h"
#include "guidance/vertical_profile.h"
#include "navdata/geo.h"

using namespace volmira;
using namespace volmira::test;

namespace {

constexpr SimVersionId kVersions[] = {SimVersionId::FS6, SimVersionId::FS98, SimVersionId::FS2000};

// South from Seattle, the VORs of the sample data: SEA, OLM (a turn of about 35 degrees to
// the right), BTG, and the arrival at Portland; the times as EXEC leaves them (the route to go
// is the length of the legs).
void SeattlePortland(Flying& f, int32_t cruiseFt = 16000, double cruiseSpeed = 300) {
    clsWaypoint& p = f.plan;
    SetProfile(p, cruiseFt, cruiseSpeed);
    MakePlan(p, 47.4638, -122.3078,
             {{"SEA", 47.4353, -122.3096, "DMV", "116.80", -1, -1, "SID"},
              {"OLM", 46.9716, -122.9018, "DMV", "113.40"},
              {"BTG", 45.7478, -122.5915, "DMV", "116.60"}},
             45.5952, -122.6215);
    p.arrIlsFreq = "111.30";
    p.arrIlsCourse = 104;
    ComputeVerticalProfile(p, 500);
    RestartTimes(f.times, p.routeDistance);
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
void Targets(clsWaypoint& p, int i, double altitudeFt, double speed) {
    p.activeIndex = i;
    p.wptAltitude[i] = altitudeFt;
    p.wptSpeed[i] = speed;
    p.tdLegIndex = -1;
}

// The distances that the times of the refresh tick leave: to the active waypoint from the
// aircraft, and 100 NM to the destination.
void Times(Flying& f) {
    const clsWaypoint& a = f.plan;
    f.times.activeRange = GreatCircleDistance(f.aircraft.latitude, f.aircraft.longitude,
                                              a.wptLat[a.activeIndex], a.wptLon[a.activeIndex]);
    f.times.routeDistance = 100;
}

// The aircraft that many NM due north of waypoint i.
void NorthOf(Flying& f, int i, double nm) {
    f.aircraft.latitude = f.plan.wptLat[i] + nm / 60;
    f.aircraft.longitude = f.plan.wptLon[i];
    Times(f);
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

TEST(LnavSwitch, TurningOffClearsTheIlsFlag) {
    Flying f;
    SeattlePortland(f);
    f.guidance.ilsTuned = 1;
    for (int i = 0; i < 3; ++i)
        f.Keep(LnavSwitch(f.aircraft, f.plan, f.guidance, false, f.Target()));
    EXPECT_EQ(f.guidance.ilsTuned, 1);
    f.Keep(LnavSwitch(f.aircraft, f.plan, f.guidance, false, f.Target()));
    EXPECT_EQ(f.guidance.lnav, LnavMode::Off);
    EXPECT_EQ(f.guidance.ilsTuned, 0);
}

// VNAV on: the switches, then the targets of the active waypoint, in each version's entries
// and encodings. FS6 has no speed or vertical speed entries: only the altitude is written.
TEST(VnavSwitch, EngagesWithLnavOnlyAndSendsTheTargets) {
    for (SimVersionId v : kVersions) {
        SCOPED_TRACE(SimVersionName(v));
        Flying f(v);
        SeattlePortland(f);
        Cruising(f.aircraft, 12000);
        Targets(f.plan, 2, 16000, 300);
        Times(f);
        EXPECT_TRUE(f.Keep(VnavSwitch(f.aircraft, f.plan, f.guidance, f.Target())).empty());
        EXPECT_EQ(f.guidance.vnav, VnavMode::Off) << "refused without LNAV";

        f.guidance.lnav = LnavMode::Direct;
        f.guidance.aboveRestriction = f.guidance.belowRestriction = 1;
        const Writes w = f.Keep(VnavSwitch(f.aircraft, f.plan, f.guidance, f.Target()));
        EXPECT_EQ(f.guidance.vnav, VnavMode::On);
        EXPECT_EQ(f.guidance.waypointChanged, 1);
        EXPECT_EQ(f.guidance.aboveRestriction + f.guidance.belowRestriction, 0);
        const int64_t altitude = 319605964;  // 16000 ft = 4876.8 m, in 65536ths of a metre
        Writes expected;
        if (v == SimVersionId::FS6) {
            expected = {{"apMaster", 1}, {"apAltitudeHold", 1}, {"apAltitudeValue", altitude}};
        } else {
            const bool fs98 = v == SimVersionId::FS98;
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
        EXPECT_EQ(w, expected);

        EXPECT_TRUE(f.Keep(VnavSwitch(f.aircraft, f.plan, f.guidance, f.Target())).empty());
        EXPECT_EQ(f.guidance.vnav, VnavMode::Off);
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
    for (SimVersionId v : {SimVersionId::FS98, SimVersionId::FS2000})
        for (const Row& r : rows) {
            Flying f(v);
            SeattlePortland(f);
            Cruising(f.aircraft, r.altitudeFt);
            Targets(f.plan, 2, 16000, 300);
            f.guidance.vnav = VnavMode::On;
            const int64_t vs = v == SimVersionId::FS98 ? r.vs : r.vs * 65536;
            EXPECT_EQ(ValuesOf(f.Command(VnavTarget::ActiveWaypoint), "apVsValue"),
                      std::vector<int64_t>{vs})
                << r.name << " " << SimVersionName(v);
        }
}

// A waypoint left without an altitude (-1 in the plan) is never sent as a target below 0 ft.
TEST(VnavCommand, NoAltitudeTargetBelowZero) {
    for (SimVersionId v : kVersions) {
        Flying f(v);
        SeattlePortland(f);
        Cruising(f.aircraft, 3000);
        Targets(f.plan, 2, -1, 250);
        f.guidance.vnav = VnavMode::On;
        EXPECT_EQ(ValuesOf(f.Command(VnavTarget::ActiveWaypoint), "apAltitudeValue"),
                  std::vector<int64_t>{0})
            << SimVersionName(v);
    }
}

// Mach mode from 22200 ft: a speed in knots is sent as a Mach number, a Mach number as itself.
TEST(VnavCommand, MachModeAt22200Feet) {
    // 280 kt at 31000 ft and -21.6 C is 280 x 1.015^31 / (38.9793 sqrt 251.55) = Mach 0.71855;
    // Mach 0.78 at 22200 ft and -13 C is 0.78 x 38.9793 sqrt 260.15 / 1.015^22 = 353.417 kt.
    struct Row {
        SimVersionId version;
        double cruise;
        int64_t mach;  // x 65535
        int64_t back;  // the speed sent below 22200 ft
    } rows[] = {
        {SimVersionId::FS2000, 280.0, 47090, 280 * 65536},
        {SimVersionId::FS2000, 0.78, 51117, 23161546},
        {SimVersionId::FS98, 0.78, 51117, 353},
    };
    for (const auto& [version, cruise, mach, back] : rows) {
        Flying f(version);
        SeattlePortland(f, 31000, cruise);
        Cruising(f.aircraft, 22199);
        Targets(f.plan, 2, 31000, cruise);
        Times(f);
        f.guidance.lnav = LnavMode::Route;
        f.guidance.vnav = VnavMode::On;
        f.guidance.aboveRestriction = f.guidance.belowRestriction = 1;
        f.aircraft.apHeading = 1000;  // no heading in the dead band
        f.Step();
        EXPECT_EQ(f.guidance.machMode, 0);
        f.aircraft.altitude = 22200;
        const Writes w = f.Step();
        EXPECT_EQ(f.guidance.machMode, 1);
        EXPECT_EQ(ValuesOf(w, "apMachValue"), std::vector<int64_t>{mach}) << cruise;
        EXPECT_EQ(ValuesOf(w, "apMachHold"), std::vector<int64_t>{1});
        EXPECT_EQ(ValuesOf(w, "apSpeedHold"), std::vector<int64_t>{0});
        EXPECT_TRUE(ValuesOf(w, "apAltitudeValue").empty()) << "mode 3 sends only the speed";
        EXPECT_TRUE(ValuesOf(w, "apVsValue").empty());
        // Back below: knots again, once.
        f.aircraft.altitude = 22000;
        Writes below = f.Step();
        const Writes again = f.Step();
        below.insert(below.end(), again.begin(), again.end());
        EXPECT_EQ(f.guidance.machMode, 0);
        // Climbing to above 22200 ft: a Mach number is converted at 22200 ft and -13 C.
        EXPECT_EQ(ValuesOf(below, "apSpeedValue"), std::vector<int64_t>{back}) << cruise;
    }
    // On FS6 there is no Mach mode.
    Flying f(SimVersionId::FS6);
    SeattlePortland(f, 31000, 0.78);
    Cruising(f.aircraft, 25000);
    f.plan.activeIndex = 2;
    Times(f);
    f.guidance.lnav = LnavMode::Route;
    f.guidance.vnav = VnavMode::On;
    f.Step();
    EXPECT_EQ(f.guidance.machMode, 0);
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
        Flying f;
        SeattlePortland(f);
        Cruising(f.aircraft, r.altitudeFt);
        Targets(f.plan, 1, 16000, r.speed);
        f.guidance.vnav = VnavMode::On;
        EXPECT_EQ(ValuesOf(f.Command(VnavTarget::ActiveWaypoint), "apSpeedValue"),
                  std::vector<int64_t>{r.sent})
            << r.name;
    }
    Flying f;
    SeattlePortland(f);
    Cruising(f.aircraft, 9000);
    Targets(f.plan, 2, 16000, 300);
    Times(f);
    f.guidance.lnav = LnavMode::Route;
    f.guidance.vnav = VnavMode::On;
    EXPECT_EQ(ValuesOf(f.Step(), "apSpeedValue"), std::vector<int64_t>{250});
    EXPECT_EQ(f.guidance.belowRestriction, 1);
    EXPECT_EQ(f.guidance.aboveRestriction, 0);
    f.aircraft.altitude = 10001;
    Writes w = f.Step();
    const Writes again = f.Step();
    w.insert(w.end(), again.begin(), again.end());
    EXPECT_EQ(ValuesOf(w, "apSpeedValue"), std::vector<int64_t>{300});
}

// The heading to the active waypoint, magnetic, with the drift; not written again within one
// degree of the selected heading, nor in route mode in the last 2 NM before an en-route
// waypoint.
TEST(GuidanceStep, HeadingDeadBandAndTheLastTwoMiles) {
    Flying f;
    SeattlePortland(f);
    Cruising(f.aircraft);
    f.aircraft.driftAngle = -4;
    f.plan.activeIndex = 2;
    Times(f);
    f.guidance.lnav = LnavMode::Direct;
    // BTG lies 169.050 degrees true from the aircraft, 170.050 with the degree every course
    // carries; 3 degrees less magnetic, 4 less for the drift.
    const double h = 163.050;
    EXPECT_TRUE(OneHeadingWrite(f.Step(), h));
    for (double selected : {h + 1.9, h - 1.9, h + 0.5}) {
        f.aircraft.apHeading = selected;
        EXPECT_TRUE(f.Step().empty()) << selected - h;
    }
    f.aircraft.apHeading = h + 2.1;
    EXPECT_EQ(ValuesOf(f.Step(), "apHeadingValue").size(), 1u);
    // A changed waypoint is written whatever the selected heading.
    f.aircraft.apHeading = h;
    f.guidance.waypointChanged = 1;
    EXPECT_EQ(ValuesOf(f.Step(), "apHeadingValue").size(), 1u);

    f.aircraft.apHeading = 0;
    f.guidance.lnav = LnavMode::Route;
    f.times.activeRange = 1.9;
    EXPECT_TRUE(f.Step().empty()) << "en-route waypoint within 2 NM";
    f.plan.wptSegment[2] = "STA";
    EXPECT_EQ(ValuesOf(f.Step(), "apHeadingValue").size(), 1u) << "procedure waypoint";
    f.guidance.lnav = LnavMode::Off;
    f.aircraft.apHeading = 0;
    EXPECT_TRUE(f.Step().empty()) << "LNAV off";
}

// Route mode turns onto the next leg at the lead distance: the next waypoint becomes active,
// the heading to it is written at once, its navaid tuned, and the passage recorded; the step
// hands the new active waypoint and the passage back and leaves the plan as it was.
TEST(GuidanceStep, RouteModeSequencesAtTheLeadDistance) {
    Flying f;
    SeattlePortland(f);
    // On the leg from SEA (221.165 degrees true) before OLM, at 250 kt: OLM lies 218.188
    // magnetic ahead, the leg to BTG 166.962 magnetic (the degree every course carries left
    // out of both); the turn of 51.23 degrees needs a lead of R tan(25.61) = 1.730 NM.
    Cruising(f.aircraft);
    const double inbound = 221.165;
    auto before = [&](double nm) {
        f.aircraft.latitude = 46.9716 - nm / 60 * std::cos(inbound * kDegToRad);
        f.aircraft.longitude =
            -122.9018 - nm / 60 * std::sin(inbound * kDegToRad) / std::cos(47 * kDegToRad);
        Times(f);
    };
    f.aircraft.clockHour = 14;
    f.aircraft.clockMinute = 7;
    f.aircraft.altitude = 15999.6;
    f.plan.activeIndex = 1;
    f.guidance.lnav = LnavMode::Route;
    for (double nm : {3.0, 1.730 + 0.01}) {
        before(nm);
        f.Step();
        EXPECT_EQ(f.plan.activeIndex, 1) << nm;
    }
    before(1.730 - 0.01);
    const GuidanceResult r = GuidanceStep(f.aircraft, f.plan, f.times, f.guidance, f.Target());
    EXPECT_EQ(r.activeIndex, 2);
    EXPECT_EQ(f.plan.activeIndex, 1) << "the plan is not changed";
    EXPECT_EQ(f.lastPassage.ident, "");
    EXPECT_EQ(r.state.waypointChanged, 0);  // consumed by the heading write
    ASSERT_TRUE(r.passage.has_value());
    EXPECT_TRUE(r.passed);
    EXPECT_EQ(r.passage->ident, "OLM");
    EXPECT_EQ(r.passage->timeText, "1407");
    EXPECT_EQ(r.passage->altitudeText, "15999");
    const Writes w = f.Keep(r);
    EXPECT_EQ(f.plan.activeIndex, 2);
    EXPECT_EQ(f.lastPassage.ident, "OLM");
    EXPECT_EQ(ValuesOf(w, "nav1Freq"), std::vector<int64_t>{0x1660});  // BTG 116.60
    // BTG, 170.998 degrees true from the aircraft 1.72 NM before OLM: 168.998 magnetic with the
    // added degree.
    EXPECT_TRUE(OneHeadingWrite(w, 168.998));
    // Direct mode does not sequence.
    f.plan.activeIndex = 1;
    f.guidance.lnav = LnavMode::Direct;
    f.Step();
    EXPECT_EQ(f.plan.activeIndex, 1);
}

// The arrival ILS goes into NAV 1 at the first step under 20 NM to go with LNAV engaged, and
// once: the steps after it write no radio, and the next waypoint's VOR goes into NAV 2.
TEST(GuidanceStep, TheArrivalIlsIsTunedOnce) {
    Flying f;
    SeattlePortland(f);
    Cruising(f.aircraft);
    f.plan.activeIndex = 2;  // BTG 116.60
    Times(f);
    auto radios = [](const Writes& w) {
        std::vector<int64_t> v = ValuesOf(w, "nav1Freq");
        for (int64_t x : ValuesOf(w, "nav2Freq"))
            v.push_back(x + 0x10000);  // NAV 2 told apart
        return v;
    };
    f.times.routeDistance = 19.9;
    EXPECT_TRUE(radios(f.Step()).empty()) << "LNAV off";
    f.guidance.lnav = LnavMode::Direct;
    f.times.routeDistance = 20;
    EXPECT_TRUE(radios(f.Step()).empty()) << "20 NM to go";
    f.times.routeDistance = 19.9;
    EXPECT_EQ(radios(f.Step()), std::vector<int64_t>{0x1130}) << "ILS 111.30 into NAV 1";
    EXPECT_EQ(f.guidance.ilsTuned, 1);
    for (double togo : {19.8, 10.0, 0.5}) {
        f.times.routeDistance = togo;
        EXPECT_TRUE(radios(f.Step()).empty()) << togo << " NM to go";
    }
    f.guidance.waypointChanged = 1;
    EXPECT_EQ(radios(f.Step()), std::vector<int64_t>{0x11660}) << "BTG into NAV 2";
}

// Within 1 NM of the last waypoint LNAV and VNAV switch off and the runway leg begins.
TEST(GuidanceStep, TheLastWaypointEndsTheRoute) {
    Flying f;
    SeattlePortland(f);
    Cruising(f.aircraft, 3000);
    f.plan.activeIndex = 2;
    f.guidance.lnav = LnavMode::Route;
    f.guidance.vnav = VnavMode::On;
    f.guidance.ilsTuned = 1;
    NorthOf(f, 2, 1.01);
    f.aircraft.apHeading = 178;  // BTG due south, 3 degrees less magnetic, plus the degree
    f.Step();
    EXPECT_EQ(f.guidance.lnav, LnavMode::Route);
    NorthOf(f, 2, 0.99);
    const Writes w = f.Step();
    EXPECT_EQ(f.guidance.lnav, LnavMode::Off);
    EXPECT_EQ(f.guidance.vnav, VnavMode::Off);
    EXPECT_EQ(f.guidance.runwayLeg, 1);
    EXPECT_EQ(f.lastPassage.ident, "BTG");
    for (const Written& x : w)
        EXPECT_EQ(x.entry.rfind("ap", 0), std::string::npos) << x;  // no autopilot write
    // The next waypoint change (a step, EXEC) ends the runway leg.
    f.guidance.waypointChanged = 1;
    f.Step();
    EXPECT_EQ(f.guidance.runwayLeg, 0);
}

// At the T/D waypoint the descent waits at cruise altitude until 1 NM before the T/D point.
TEST(GuidanceStep, DescentWaitsForTheTopOfDescent) {
    Flying f;
    SeattlePortland(f, 16000, 300);
    ASSERT_EQ(f.plan.tdLegIndex, 2);  // on the leg OLM - BTG
    Cruising(f.aircraft, 16000);
    f.guidance.lnav = LnavMode::Route;
    f.guidance.vnav = VnavMode::On;
    f.guidance.aboveRestriction = f.guidance.belowRestriction = 1;
    f.plan.activeIndex = 2;
    f.guidance.waypointChanged = 1;
    NorthOf(f, 2, f.plan.tdDistance + 5);
    EXPECT_TRUE(ValuesOf(f.Step(), "apAltitudeValue").empty());
    EXPECT_EQ(f.guidance.descentArmed, 1);
    // The switch writes its switches but holds the altitude, speed and vertical speed.
    EXPECT_EQ(f.Command(VnavTarget::ActiveWaypoint),
              (Writes{{"apMachHold", 0}, {"apSpeedHold", 1}, {"autothrottleArm", 1}}));
    NorthOf(f, 2, f.plan.tdDistance + 1.01);
    EXPECT_TRUE(ValuesOf(f.Step(), "apAltitudeValue").empty());
    NorthOf(f, 2, f.plan.tdDistance + 0.99);
    const Writes w = f.Step();
    EXPECT_EQ(f.guidance.descentArmed, 0);
    // BTG, the last waypoint, after the T/D: the end-of-descent altitude, 500 ft.
    EXPECT_EQ(ValuesOf(w, "apAltitudeValue"), std::vector<int64_t>{9987686});
    EXPECT_EQ(ValuesOf(w, "apVsValue"), std::vector<int64_t>{-2000});
}

// VNAV engaged again at the T/D waypoint (an EXEC in flight turns it off): before the T/D the
// profile is at cruise, so VNAV holds or goes back to cruise altitude and speed, never towards
// the waypoint's altitude below; from 1 NM before the T/D it descends. Once the T/D comes, the
// descent follows the climb back.
TEST(VnavSwitch, AtTheTopOfDescentWaypoint) {
    const int64_t cruiseFt = 319605964, btgFt = 9987686;  // 16000 and 500 ft, FS98's encoding
    struct Row {
        const char* name;
        double altitudeFt, beforeTdNm;
        std::vector<int64_t> altitude, speed, vs;
    } rows[] = {
        {"500 ft below cruise, 15 NM before: climbs", 15500, 15, {cruiseFt}, {300}, {2500}},
        {"within 100 ft of cruise: holds", 15950, 15, {}, {}, {}},
        {"500 ft above cruise: to cruise", 16500, 15, {cruiseFt}, {300}, {-2000}},
        {"below cruise, 0.99 NM before: descends", 15500, 0.99, {btgFt}, {280}, {-2000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Flying f;
        SeattlePortland(f, 16000, 300);
        ASSERT_EQ(f.plan.tdLegIndex, 2);  // BTG
        Cruising(f.aircraft, r.altitudeFt);
        f.guidance.lnav = LnavMode::Route;
        f.plan.activeIndex = 2;
        NorthOf(f, 2, f.plan.tdDistance + r.beforeTdNm);
        const Writes w = f.Keep(VnavSwitch(f.aircraft, f.plan, f.guidance, f.Target()));
        EXPECT_EQ(ValuesOf(w, "apAltitudeValue"), r.altitude);
        EXPECT_EQ(ValuesOf(w, "apSpeedValue"), r.speed);
        EXPECT_EQ(ValuesOf(w, "apVsValue"), r.vs);
    }
    Flying f;
    SeattlePortland(f, 16000, 300);
    Cruising(f.aircraft, 15500);
    f.guidance.lnav = LnavMode::Route;
    f.plan.activeIndex = 2;
    NorthOf(f, 2, f.plan.tdDistance + 15);
    f.Keep(VnavSwitch(f.aircraft, f.plan, f.guidance, f.Target()));
    f.guidance.aboveRestriction = f.guidance.belowRestriction = 1;
    EXPECT_TRUE(ValuesOf(f.Step(), "apAltitudeValue").empty());
    EXPECT_EQ(f.guidance.descentArmed, 1);
    f.aircraft.altitude = 16000;
    NorthOf(f, 2, f.plan.tdDistance + 0.99);
    EXPECT_EQ(ValuesOf(f.Step(), "apAltitudeValue"), std::vector<int64_t>{btgFt});
}

// The waypoint after the T/C, below cruise altitude: VNAV climbs to cruise at cruise speed.
TEST(GuidanceStep, ClimbToCruiseAfterTheTopOfClimb) {
    Flying f;
    SeattlePortland(f);
    f.plan.tcLegIndex = 0;
    f.plan.wptAltitude[1] = 9000;
    Cruising(f.aircraft, 8000);
    f.aircraft.latitude = 47.2;  // before OLM
    f.aircraft.longitude = -122.6;
    f.plan.activeIndex = 1;
    Times(f);
    f.guidance.lnav = LnavMode::Route;
    f.guidance.vnav = VnavMode::On;
    f.guidance.aboveRestriction = f.guidance.belowRestriction = 1;
    f.guidance.waypointChanged = 1;
    const Writes w = f.Step();
    EXPECT_EQ(f.guidance.climbToCruise, 1);
    EXPECT_EQ(ValuesOf(w, "apAltitudeValue"), std::vector<int64_t>{319605964});  // 16000 ft
    EXPECT_EQ(ValuesOf(w, "apSpeedValue"), std::vector<int64_t>{250});           // below 10000 ft
}

// What the pilot is shown: from the leg before the active waypoint in direct guidance, from
// the planned path (legs and turns) in route mode holding the leg, none without an active
// waypoint or on the runway leg.
TEST(CrossTrackOf, FromTheLegOrFromThePath) {
    Flying f;
    SeattlePortland(f);
    Cruising(f.aircraft);
    f.plan.activeIndex = 1;
    // 1 NM right of the middle of the leg SEA - OLM, whose course there is 220.95 true.
    f.aircraft.latitude = 47.214752;
    f.aircraft.longitude = -122.625527;
    LnavDeviation x = CrossTrackOf(f.aircraft, f.plan, f.guidance);
    ASSERT_TRUE(x.shown);
    EXPECT_NEAR(x.crossTrackNm, 1.0, 0.002);
    EXPECT_NEAR(x.desiredTrueDeg, 220.95, 0.01);
    // At OLM itself: on the leg, but outside the turn of 50.77 degrees to the left that the
    // path flies there, at 250 kt R = 1.3263 NM: R (1 / cos 25.38 - 1) = 0.1417 NM right of it.
    f.aircraft.latitude = 46.9716;
    f.aircraft.longitude = -122.9018;
    EXPECT_NEAR(CrossTrackOf(f.aircraft, f.plan, f.guidance).crossTrackNm, 0, 0.002);
    f.guidance.lnav = LnavMode::Route;
    f.guidance.track = 1;
    x = CrossTrackOf(f.aircraft, f.plan, f.guidance);
    EXPECT_NEAR(x.crossTrackNm, 0.1417, 0.002);
    EXPECT_NEAR(x.desiredTrueDeg, 195.35, 0.05);  // the arc's course at its middle
    f.guidance.runwayLeg = 1;
    EXPECT_FALSE(CrossTrackOf(f.aircraft, f.plan, f.guidance).shown);
    f.guidance.runwayLeg = 0;
    f.plan.activeIndex = -1;
    EXPECT_FALSE(CrossTrackOf(f.aircraft, f.plan, f.guidance).shown);
}

// A DIRECT TO BTG made abeam the middle of SEA - OLM: in every LNAV mode the cross-track is
// measured from the new leg, from where the aircraft was (holding the leg, the path begins
// there), not from OLM - BTG; a new active plan forgets it.
TEST(CrossTrackOf, FromWhereADirectToWasMade) {
    const GeoPoint made{47.214752, -122.625527}, olm{46.9716, -122.9018}, btg{45.7478, -122.5915};
    const struct Row {
        const char* name;
        LnavMode lnav;
        uint8_t track;
    } rows[] = {{"LNAV off", LnavMode::Off, 0},
                {"direct", LnavMode::Direct, 0},
                {"route", LnavMode::Route, 0},
                {"route holding the leg", LnavMode::Route, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Flying f;
        SeattlePortland(f);
        Cruising(f.aircraft);
        f.guidance.lnav = r.lnav;
        f.guidance.track = r.track;
        f.aircraft.latitude = made.lat;
        f.aircraft.longitude = made.lon;
        f.aircraft.trueTrack = TrueCourse(made, btg);
        f.plan.activeIndex = 2;
        f.guidance = DirectTo(f.aircraft, f.guidance, 2);
        EXPECT_EQ(f.guidance.waypointChanged, 1);
        for (double along : {0.0, 0.5}) {
            const GeoPoint p = PointBetween(made, btg, along);
            f.aircraft.latitude = p.lat;
            f.aircraft.longitude = p.lon;
            const LnavDeviation x = CrossTrackOf(f.aircraft, f.plan, f.guidance);
            ASSERT_TRUE(x.shown);
            EXPECT_NEAR(x.crossTrackNm, 0, 0.01) << along;
            EXPECT_NEAR(x.desiredTrueDeg, TrueCourse(p, btg), 0.1) << along;
        }
        if (r.track) continue;
        Disengage(f.guidance, DisengageFor::NewActivePlan);
        const GeoPoint p{f.aircraft.latitude, f.aircraft.longitude};
        EXPECT_NEAR(CrossTrackOf(f.aircraft, f.plan, f.guidance).crossTrackNm,
                    AbeamOfGreatCircle(olm, btg, p).crossTrackNm, 1e-9);
    }
}

// Holding the leg, a VOR entered twice: past the middle of the turn there the first entry is
// sequenced, at the next step the second; each passage recorded in order, the turn the one
// from the leg before onto the leg after.
TEST(GuidanceStep, AWaypointEnteredTwiceIsSequencedTwiceInOrder) {
    Flying f;
    SetProfile(f.plan, 16000, 300);
    MakePlan(f.plan, 47.4638, -122.3078,
             {{"SEA", 47.4353, -122.3096, "DMV", "116.80"},
              {"OLM", 46.9716, -122.9018, "DMV", "113.40"},
              {"OLM", 46.9716, -122.9018, "DMV", "113.40"},
              {"BTG", 45.7478, -122.5915, "DMV", "116.60"}},
             45.5952, -122.6215);
    Cruising(f.aircraft);
    // 0.1 NM past the middle of the turn at OLM, on its arc (heading 195.35 true).
    f.aircraft.latitude = 46.969368;
    f.aircraft.longitude = -122.899109;
    f.aircraft.trueTrack = f.aircraft.trueHeading = 195.35;
    f.aircraft.magTrack = f.aircraft.magHeading = 192.35;
    f.aircraft.groundSpeed = 250;
    f.plan.activeIndex = 1;
    Times(f);
    f.guidance.lnav = LnavMode::Route;
    f.guidance.track = 1;
    EXPECT_EQ(ValuesOf(f.Step(), "apHeadingValue").size(), 1u);
    EXPECT_EQ(f.plan.activeIndex, 2);
    EXPECT_EQ(f.lastPassage.ident, "OLM");
    const GuidanceResult r = GuidanceStep(f.aircraft, f.plan, f.times, f.guidance, f.Target());
    EXPECT_EQ(r.activeIndex, 3);
    ASSERT_TRUE(r.passed);
    EXPECT_EQ(r.passage->ident, "OLM");
    // On the arc, not back to the second entry: its course 4.3 degrees on from the middle
    // (0.1 NM of R = 1.3263), 191.0; 2 s of the turn led in, 6.0 degrees left; the track
    // 4.35 degrees right of it closes 0.032 NM in 6 s: 0.9 degrees more; 3 degrees less
    // magnetic: 181.1.
    const std::vector<int64_t> h = ValuesOf(f.Of(r), "apHeadingValue");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_NEAR(h[0] * 360.0 / 65536, 181.1, 0.5);
}

}  // namespace
