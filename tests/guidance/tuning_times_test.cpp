#include <gtest/gtest.h>

#include "app/glue.h"
#include "fixture.h"
#include "guidance/guidance.h"
#include "guidance/navaid_tuning.h"
#include "guidance/times.h"
#include "navdata/geo.h"
#include "support/core_operations.h"

using namespace volmira;
using namespace volmira::test;
using stub::StubVersion;

namespace {

// From Seattle to Portland by a VOR/DME, an NDB and a fix; magnetic is 3 degrees below true.
void Plan(Core& c) {
    SetProfile(c.active);
    MakePlan(c.active, 47.4638, -122.3078,
             {{"OLM", 46.9716, -122.9018, "DMV", "113.90"},
              {"PND", 45.6303, -123.0458, "NDB", "350.5"},
              {"BTG", 45.7478, -122.5915, "VOR", "116.60"},
              {"FIX1", 45.70, -122.60, "FIX", ""}},
             45.5952, -122.6215);
    c.aircraft.trueHeading = 180;
    c.aircraft.magHeading = 177;
    c.times.routeDistance = 100;
}

TEST(TuneNavaids, VorIntoNav1WithTheMagneticCourse) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    Plan(c);
    c.active.activeIndex = 2;
    TuneNavaids(c);
    // The leg PND - BTG runs 69.52 degrees true, 70.52 with the degree every course carries:
    // 70, then 67 magnetic.
    EXPECT_EQ(
        g.TakeWrites(),
        (Writes{{"navSelect", 256}, {"nav1Freq", 0x1660}, {"nav1Obs", 67}, {"radioSelect", 2}}));
    // Waypoint 0: the course from the departure runway (219.56 degrees true, 220.56 with the
    // added degree), truncated, then magnetic.
    c.active.activeIndex = 0;
    TuneNavaids(c);
    EXPECT_EQ(
        g.TakeWrites(),
        (Writes{{"navSelect", 256}, {"nav1Freq", 0x1390}, {"nav1Obs", 217}, {"radioSelect", 2}}));
}

TEST(TuneNavaids, NdbIntoTheAdfByItsFirstThreeCharacters) {
    GuidanceCore g(StubVersion::FS2000);
    Core& c = g.core;
    Plan(c);
    c.active.activeIndex = 1;
    TuneNavaids(c);
    EXPECT_EQ(g.TakeWrites(), (Writes{{"adfFreq", 0x0350}, {"radioSelect", 512}}));
    c.active.activeIndex = 3;  // a fix: nothing
    TuneNavaids(c);
    EXPECT_TRUE(g.TakeWrites().empty());
}

// Within 20 NM the arrival ILS goes into NAV 1 once; later VORs go to NAV 2.
TEST(TuneNavaids, TheIlsIsTunedOnceAndKeptInNav1) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    Plan(c);
    c.active.arrIlsFreq = "110.30";
    c.active.arrIlsCourse = 245;
    c.active.activeIndex = 2;
    c.times.routeDistance = 20;
    TuneNavaids(c);
    EXPECT_EQ(c.guidance.ilsTuned, 0);
    EXPECT_EQ(ValuesOf(g.TakeWrites(), "nav1Freq"), std::vector<int64_t>{0x1660});
    c.times.routeDistance = 19;
    TuneNavaids(c);
    EXPECT_EQ(c.guidance.ilsTuned, 1);
    EXPECT_EQ(
        g.TakeWrites(),
        (Writes{{"navSelect", 256}, {"nav1Obs", 242}, {"nav1Freq", 0x1030}, {"radioSelect", 2}}));
    TuneNavaids(c);
    EXPECT_EQ(
        g.TakeWrites(),
        (Writes{{"navSelect", 512}, {"nav2Freq", 0x1660}, {"nav2Obs", 67}, {"radioSelect", 2}}));
}

TEST(TuneNavaids, Fs6WritesOnlyTheFrequencies) {
    GuidanceCore g(StubVersion::FS6);
    Core& c = g.core;
    Plan(c);
    c.active.arrIlsFreq = "110.30";
    for (int i : {0, 1}) {
        c.active.activeIndex = i;
        TuneNavaids(c);
    }
    c.times.routeDistance = 10;
    TuneNavaids(c);
    c.active.activeIndex = 0;
    TuneNavaids(c);
    EXPECT_EQ(g.TakeWrites(), (Writes{{"nav1Freq", 0x1390},
                                      {"adfFreq", 0x0350},
                                      {"nav1Freq", 0x1030},
                                      {"nav2Freq", 0x1390}}));
}

// A course that comes out at 0 after the conversion is 360, one above 360 is brought down;
// a frequency that is not a frequency leaves the radio alone.
TEST(TuneNavaids, CoursesInRangeAndUnreadableFrequencies) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    Plan(c);
    c.active.activeIndex = 2;
    struct Row {
        double legCourse, magMinusTrue;
        int64_t obs;
    } rows[] = {{3, -3, 360}, {359, 4, 3}, {10.9, 0, 10}};
    for (const Row& r : rows) {
        c.active.legTrueCourse[2] = r.legCourse;
        c.aircraft.magHeading = NormaliseAngle(180 + r.magMinusTrue);
        TuneNavaids(c);
        EXPECT_EQ(ValuesOf(g.TakeWrites(), "nav1Obs"), std::vector<int64_t>{r.obs}) << r.legCourse;
    }
    c.active.wptFreq[2] = "11X.00";
    TuneNavaids(c);
    const Writes w = g.TakeWrites();
    EXPECT_TRUE(ValuesOf(w, "nav1Freq").empty());
    EXPECT_EQ(ValuesOf(w, "radioSelect"), std::vector<int64_t>{2});
}

// A VOR whose declination the plan holds gets its course made magnetic by that declination
// (east positive), not by the aircraft's variation (-3 here); without one, by the aircraft's.
TEST(TuneNavaids, CourseAgainstTheStationsDeclinationWhereThePlanHoldsIt) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    Plan(c);
    struct Row {
        int index;
        bool known;
        double declination;
        int64_t obs;
    } rows[] = {
        {2, false, 21.0, 67},   // BTG, the leg's 70 degrees: 70 - 3
        {2, true, 21.0, 49},    // 70 - 21
        {2, true, -7.9, 77},    // 70 + 7.9, truncated
        {2, true, 0.0, 70},     // the true course
        {0, true, 19.0, 201},   // OLM, from the departure runway: 220 - 19
        {0, false, 19.0, 217},  // 220 - 3
    };
    for (const Row& r : rows) {
        c.active.activeIndex = r.index;
        c.active.wptStationDeclinationKnown[r.index] = r.known ? 1 : 0;
        c.active.wptStationDeclination[r.index] = r.declination;
        TuneNavaids(c);
        EXPECT_EQ(ValuesOf(g.TakeWrites(), "nav1Obs"), std::vector<int64_t>{r.obs})
            << r.index << " " << r.known << " " << r.declination;
    }
    // Into NAV 2 once the ILS holds NAV 1, the same way.
    c.guidance.ilsTuned = 1;
    c.active.activeIndex = 2;
    c.active.wptStationDeclinationKnown[2] = 1;
    c.active.wptStationDeclination[2] = 21.0;
    TuneNavaids(c);
    EXPECT_EQ(ValuesOf(g.TakeWrites(), "nav2Obs"), std::vector<int64_t>{49});
}

// [FMS] OBSREF: STATION in any case, else (also missing, empty or misspelt) AIRCRAFT.
TEST(ObsReference, StationOnlyWhenTheSettingSaysSo) {
    GuidanceCore g(StubVersion::FS98);
    Settings& settings = g.core.settings;
    EXPECT_EQ(ReadObsReference(settings), ObsReference::Aircraft);
    struct Row {
        const char* value;
        ObsReference want;
    } rows[] = {{"STATION", ObsReference::Station},   {"station", ObsReference::Station},
                {" Station ", ObsReference::Station}, {"AIRCRAFT", ObsReference::Aircraft},
                {"", ObsReference::Aircraft},         {"STATIONS", ObsReference::Aircraft},
                {"1", ObsReference::Aircraft}};
    for (const Row& r : rows) {
        ASSERT_TRUE(settings.WriteString("FMS", "OBSREF", r.value));
        EXPECT_EQ(ReadObsReference(settings), r.want) << '"' << r.value << '"';
    }
}

TEST(EtaText, WrapsAtMidnightAndTreatsAParkedAircraftAsOneKnot) {
    struct Row {
        const char* name;
        int h, m, s;
        double tas, distanceNm;
        const char* eta;
    } rows[] = {
        {"23:50:30, 60 NM at 240 kt", 23, 50, 30, 240, 60, "0005"},
        {"parked, 10 NM", 12, 0, 0, 0, 10, "2200"},
        {"seconds count", 9, 59, 59, 600, 0.2, "1000"},
        {"truncated", 9, 59, 58, 600, 0.2, "0959"},
        {"two days ahead", 10, 0, 0, 0, 48, "1000"},
    };
    for (const Row& r : rows) {
        AircraftState s;
        s.clockHour = r.h;
        s.clockMinute = r.m;
        s.clockSecond = r.s;
        s.trueAirspeed = r.tas;
        EXPECT_EQ(EtaText(s, r.distanceNm), r.eta) << r.name;
    }
}

TEST(UpdateTimes, RangesAlongTheRouteAndOnTheRunwayLeg) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    Plan(c);
    c.aircraft.latitude = 46.0;
    c.aircraft.longitude = -122.9;
    c.aircraft.trueAirspeed = 300;
    c.aircraft.clockHour = 15;
    clsWaypoint& a = c.active;
    const RouteTimes& t = c.times;
    // From the aircraft: PND 23.005 NM; the legs PND - BTG 20.304, BTG - FIX1 2.890 and FIX1 to
    // the runway 6.352 NM. At 300 kt from 15:00:00, 23.0 NM take 4.6 min and 52.6 NM 10.5 min.
    a.activeIndex = 1;
    UpdateTimes(c);
    EXPECT_NEAR(t.toRange, 23.005, 1e-3);
    EXPECT_EQ(t.activeRange, t.toRange);
    EXPECT_NEAR(t.nextRange, 23.005 + 20.304, 1e-3);
    EXPECT_NEAR(t.routeDistance, 23.005 + 20.304 + 2.890 + 6.352, 1e-3);
    EXPECT_EQ(t.toEtaText, "1504");
    EXPECT_EQ(t.destEtaText, "1510");

    a.activeIndex = 3;  // the last waypoint, 21.936 NM away
    UpdateTimes(c);
    EXPECT_EQ(t.nextRange, -1);
    EXPECT_EQ(t.nextEtaText, "");
    EXPECT_NEAR(t.routeDistance, 21.936 + 6.352, 1e-3);

    c.guidance.runwayLeg = 1;  // straight to the runway, 26.938 NM: 5.4 min
    UpdateTimes(c);
    EXPECT_NEAR(t.toRange, 26.938, 1e-3);
    EXPECT_NEAR(t.routeDistance, 26.938, 1e-3);
    EXPECT_EQ(t.toEtaText, "1505");
    EXPECT_EQ(t.destEtaText, "1505");

    a.activeIndex = -1;  // no active waypoint: the values stay
    c.aircraft.latitude = 10;
    UpdateTimes(c);
    EXPECT_NEAR(t.routeDistance, 26.938, 1e-3);
}

TEST(RecordPassage, TheWaypointBeforeTheActiveOne) {
    GuidanceCore g(StubVersion::FS98);
    Core& c = g.core;
    Plan(c);
    c.aircraft.clockHour = 7;
    c.aircraft.clockMinute = 5;
    c.aircraft.altitude = 1234.7;
    c.active.activeIndex = 0;
    RecordPassage(c);
    EXPECT_EQ(c.lastPassage.ident, "");
    c.active.activeIndex = 1;
    RecordPassage(c);
    EXPECT_EQ(c.lastPassage.ident, "OLM");
    EXPECT_EQ(c.lastPassage.timeText, "0705");
    EXPECT_EQ(c.lastPassage.altitudeText, " 1234");
    c.aircraft.altitude = 123456;
    c.guidance.runwayLeg = 1;
    RecordPassage(c);
    EXPECT_EQ(c.lastPassage.ident, "FIX1");  // the last waypoint on the runway leg
    EXPECT_EQ(c.lastPassage.altitudeText, "23456");
    // Guidance restarting at waypoint 0 empties the three texts.
    c.active.activeIndex = 0;
    c.guidance.waypointChanged = 1;
    GuidanceStep(c);
    EXPECT_EQ(c.lastPassage.ident, "");
    EXPECT_EQ(c.lastPassage.timeText, "");
    EXPECT_EQ(c.lastPassage.altitudeText, "");
}

}  // namespace
