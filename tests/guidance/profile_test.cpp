#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "guidance/vertical_profile.h"
#include "navdata/geo.h"
#include "navdata/settings.h"

using namespace volmira;
using namespace volmira::test;

namespace {

// Points on the equator, lon degrees east: one degree is 60 NM.
RoutePoint At(const char* ident, double lonDeg, int32_t altitude = -1) {
    return RoutePoint{ident, 0.0, lonDeg, "FIX", "", altitude};
}

// A route along the equator from 0 to arrLonDeg through the points.
clsWaypoint Equator(std::vector<RoutePoint> points, double arrLonDeg) {
    clsWaypoint p;
    MakePlan(p, 0, 0, std::move(points), 0, arrLonDeg);
    return p;
}

void Profile(clsWaypoint& p, int32_t cruiseFt, double climbKt, int32_t climbVs, double cruise,
             double descentKt, int32_t descentVs) {
    p.cruiseAltitude = cruiseFt;
    p.climbSpeed = climbKt;
    p.climbVs = climbVs;
    p.cruiseSpeed = cruise;
    p.descentSpeed = descentKt;
    p.descentVs = descentVs;
}

TEST(ProfileTas, MachBelowOneIndicatedOtherwise) {
    struct Row {
        const char* name;
        double speed, altitudeFt, tas;
    } rows[] = {
        // The speed of sound 38.9793 sqrt(T) kt, T in kelvin; 1.5 % a whole thousand feet.
        {"Mach 0.78 at 31000 ft, -21.6 C", 0.78, 31000, 482.2151},
        {"Mach 0.5 at sea level, 15.6 C", 0.5, 0, 331.1807},
        {"1 is a speed in knots", 1.0, 5000, 1.0773},
        {"250 kt at 10000 ft", 250, 10000, 290.1352},
        {"250 kt at 9999 ft counts 9 thousands", 250, 9999, 285.8475},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(ProfileTas(r.speed, r.altitudeFt), r.tas, 1e-3) << r.name;
    EXPECT_NEAR(ProfileTemperature(13000), 0.0, 1e-12);
    EXPECT_NEAR(ProfileTemperature(22200), -11.04, 1e-9);
}

// 100 NM, cruise 10000 ft at 250 kt, 2000 ft/min both ways: 5 minutes, average TAS 270 kt,
// 25.9 NM to the T/C and from the T/D.
TEST(VerticalProfile, ShortRouteClimbAndDescentDistances) {
    clsWaypoint p = Equator({At("A", 0.5), At("B", 1.0)}, 100.0 / 60);
    Profile(p, 10000, 250, 2000, 250, 250, -2000);
    ComputeVerticalProfile(p, 500);
    // 5 min x (250 + 290.135) / 2 kt x 1.15 = 25.8815 NM.
    EXPECT_EQ(p.tcLegIndex, -1);  // within the 30 NM from the departure to A
    EXPECT_NEAR(p.tcDistance, 25.8815, 1e-4);
    EXPECT_EQ(p.tdLegIndex, 2);  // within the 40 NM from B to the arrival
    EXPECT_NEAR(p.tdDistance, 25.8815, 1e-4);
    // Both waypoints lie between the marks: cruise altitude and speed, predicted.
    for (int i : {0, 1}) {
        EXPECT_EQ(p.wptAltitude[i], 10000) << i;
        EXPECT_EQ(p.wptSpeed[i], 250) << i;
        EXPECT_EQ(p.wptPredicted[i], 1) << i;
    }
}

TEST(VerticalProfile, ClimbTimeFromSeaLevelIsInWholeMinutes) {
    clsWaypoint p = Equator({At("A", 2.0), At("B", 4.0)}, 6.0);
    Profile(p, 9999, 250, 2000, 250, 250, -2000);
    ComputeVerticalProfile(p, 500);
    // 9999 ft at 2000 ft/min: 4 whole minutes at (250 + 285.847) / 2 kt, x 1.15: 20.5408 NM.
    EXPECT_EQ(p.tcLegIndex, -1);
    EXPECT_NEAR(p.tcDistance, 20.5408, 1e-4);
    EXPECT_NEAR(p.tdDistance, 20.5408, 1e-4);
}

// A 5000 ft constraint at waypoint 2 with cruise at 30000 ft: the waypoints before it climb
// to 5000 ft, and the climb to cruise is counted from it, in fractional minutes.
TEST(VerticalProfile, ClimbConstraintStartsTheClimbToCruise) {
    clsWaypoint p = Equator({At("A", 1.0 / 3), At("B", 2.0 / 3), At("C", 1.0, 5000),
                             At("D", 4.0 / 3), At("E", 5.0 / 3), At("F", 2.0), At("G", 7.0 / 3)},
                            8.0 / 3);
    Profile(p, 30000, 250, 2000, 0.78, 250, -2000);
    ComputeVerticalProfile(p, 500);
    for (int i : {0, 1}) {
        EXPECT_EQ(p.wptAltitude[i], 5000) << i;
        EXPECT_EQ(p.wptPredicted[i], 1) << i;
        EXPECT_EQ(p.wptSpeed[i], 250) << i;
    }
    EXPECT_EQ(p.wptAltitude[2], 5000);
    EXPECT_EQ(p.wptPredicted[2], 0);
    // 25000 ft at 2000 ft/min: 12.5 min at (250 x 1.015^5 + 0.78 x 38.9793 sqrt 252.75) / 2
    // = (269.32 + 483.36) / 2 kt, x 1.15: 90.165 NM from C, 20 NM a leg: 10.165 NM after G.
    EXPECT_EQ(p.tcLegIndex, 6);
    EXPECT_NEAR(p.tcDistance, 10.1654, 1e-4);
}

// The climb must end by the half-way point: from there back to the last waypoint with an
// altitude the waypoints get the cruise altitude.
TEST(VerticalProfile, HalfWayCutGivesCruiseAltitudeBackToTheLastConstraint) {
    clsWaypoint p = Equator(
        {At("A", 0.5, 3000), At("B", 1.0), At("C", 1.5), At("D", 2.5), At("E", 3.5), At("F", 4.0)},
        4.5);
    Profile(p, 35000, 250, 500, 250, 250, -500);  // a climb far longer than the route
    ComputeVerticalProfile(p, 500);
    EXPECT_EQ(p.wptAltitude[0], 3000);
    EXPECT_EQ(p.wptPredicted[0], 0);
    // Half way (135 NM) is passed at D (150 NM): B and C get 35000 ft predicted, D the climb
    // speed only.
    EXPECT_EQ(p.wptAltitude[1], 35000);
    EXPECT_EQ(p.wptAltitude[2], 35000);
    EXPECT_EQ(p.wptPredicted[1], 1);
    // Neither the climb nor the descent fits: no T/C and no T/D mark.
    EXPECT_EQ(p.tcLegIndex, p.wptCount);
    EXPECT_EQ(p.tdLegIndex, -1);
    // The descent walk stops at once at the T/C leg index (n): the last waypoint gets EDALT
    // there, and D and E, after the half-way point, take the descent's altitude afterwards.
    for (int i : {3, 4, 5}) {
        EXPECT_EQ(p.wptAltitude[i], 500) << i;
        EXPECT_EQ(p.wptPredicted[i], 1) << i;
        EXPECT_EQ(p.wptSpeed[i], 250) << i;
    }
}

// After EXEC every waypoint has an altitude and a speed, whether or not the climb and the
// descent fit into the route.
TEST(VerticalProfile, EveryWaypointGetsAnAltitudeAndASpeed) {
    struct Row {
        const char* name;
        clsWaypoint plan;
        int32_t cruiseFt, climbVs, descentVs;
    } rows[] = {
        {"80 NM at FL350, five fixes: the climb does not fit",
         Equator({At("A", 0.2), At("B", 0.4), At("C", 0.6), At("D", 0.8), At("E", 1.1)}, 80.0 / 60),
         35000, 2500, -1800},
        {"the T/C past the half-way point, the T/D early",
         Equator({At("A", 0.5), At("B", 1.0), At("C", 1.5), At("D", 2.0), At("E", 2.5)}, 3.0),
         35000, 1500, -3000},
        {"a lower constraint past half way",
         Equator({At("A", 0.5), At("B", 1.0), At("C", 2.0, 6000), At("D", 2.5)}, 3.0), 35000, 1000,
         -1000},
        {"a plan that fits", Equator({At("A", 1.0), At("B", 3.0), At("C", 5.0)}, 6.0), 20000, 2000,
         -2000},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        clsWaypoint& p = r.plan;
        Profile(p, r.cruiseFt, 250, r.climbVs, 0.78, 280, r.descentVs);
        ComputeVerticalProfile(p, 500);
        for (int i = 0; i < p.wptCount; ++i) {
            EXPECT_GT(p.wptAltitude[i], 0) << p.wptIdent[i];
            EXPECT_GT(p.wptSpeed[i], 0) << p.wptIdent[i];
        }
    }
}

// A cruise altitude below a climb constraint: the climb is over at the constraint, so the T/C
// stands there (distance 0 along the leg after it), never behind it.
TEST(VerticalProfile, CruiseBelowAClimbConstraintPutsTheTopOfClimbAtTheConstraint) {
    clsWaypoint p = Equator({At("A", 0.25), At("B", 0.5, 5000), At("C", 1.0), At("D", 1.5)}, 2.0);
    Profile(p, 3000, 250, 2000, 250, 250, -1500);
    ComputeVerticalProfile(p, 500);
    EXPECT_EQ(p.tcLegIndex, 1);
    EXPECT_EQ(p.tcDistance, 0.0);
    EXPECT_GE(p.tdDistance, 0.0);
    EXPECT_EQ(p.wptAltitude[1], 5000);  // the constraint stays
}

// Descent waypoints take the altitude of the nearest lower constraint after them, or EDALT of
// the settings after the last one, read at every run.
TEST(VerticalProfile, DescentAltitudesFromConstraintsAndEdalt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "volmira-edalt";
    std::filesystem::create_directories(dir);
    Settings settings((dir / "Volmira.ini").string());
    settings.WriteString("FMS", "EDALT", "1500");
    auto plan = [] {
        return Equator({At("A", 1.0), At("B", 2.0), At("C", 3.0), At("D", 4.0), At("E", 5.0),
                        At("F", 5.5, 8000), At("G", 6.0), At("H", 6.5)},
                       7.0);
    };
    clsWaypoint p = plan();
    Profile(p, 20000, 250, 2000, 300, 250, -2000);
    ComputeVerticalProfile(p, settings);
    EXPECT_EQ(p.wptAltitude[6], 1500);  // G and H: after the last constraint
    EXPECT_EQ(p.wptAltitude[7], 1500);
    EXPECT_EQ(p.wptSpeed[7], 250);  // the descent speed
    // The T/D is counted from F (the first descent constraint): 6 minutes from 20000 ft.
    // (250 x 1.015^8 + 300 x 1.015^20) / 2 = (281.62 + 404.06) / 2 kt for 6 min, x 1.15:
    // 39.4266 NM before F.
    EXPECT_EQ(p.tdLegIndex, 4);  // F is 30 NM after E, E 60 NM after D
    EXPECT_NEAR(p.tdDistance, 39.4266 - 30, 1e-4);
    EXPECT_EQ(p.wptAltitude[4], 8000);  // E: before F, after the T/D

    settings.WriteString("FMS", "EDALT", "2500");
    clsWaypoint q = plan();
    Profile(q, 20000, 250, 2000, 300, 250, -2000);
    ComputeVerticalProfile(q, settings);
    EXPECT_EQ(q.wptAltitude[7], 2500);
    std::filesystem::remove_all(dir);
    Settings none((dir / "Volmira.ini").string());
    clsWaypoint r = plan();
    Profile(r, 20000, 250, 2000, 300, 250, -2000);
    ComputeVerticalProfile(r, none);
    EXPECT_EQ(r.wptAltitude[7], 500);
}

// Waypoints without a navaid take that of the next one that has one; after the last one the
// arrival ILS (as a VOR).
TEST(VerticalProfile, NavaidsAreInheritedFromTheNextNavaidOrTheIls) {
    clsWaypoint p =
        Equator({At("A", 0.5), {"V", 0.0, 1.0, "DMV", "113.90"}, At("B", 1.5), At("C", 2.0)}, 2.5);
    p.arrIlsFreq = "110.30";
    p.arrIlsCourse = 245;
    p.wptStationDeclination[1] = -4.5;  // V's, as EXEC gives it with OBSREF=STATION
    p.wptStationDeclinationKnown[1] = 1;
    Profile(p, 10000, 250, 2000, 250, 250, -2000);
    ComputeVerticalProfile(p, 500);
    EXPECT_EQ(p.wptFreq[0], "113.90");
    EXPECT_EQ(p.wptSourceKind[0], "DMV");
    EXPECT_EQ(p.wptStationDeclination[0], -4.5);  // V's declination goes with its frequency
    EXPECT_EQ(p.wptStationDeclinationKnown[0], 1);
    EXPECT_EQ(p.legTrueCourse[0], p.legTrueCourse[1]);  // the course to the navaid
    EXPECT_EQ(p.legTrueCourse[1], 91);                  // east, with the added degree
    EXPECT_EQ(p.wptKind[0], "FIX");                     // the shown kind stays
    for (int i : {2, 3}) {
        EXPECT_EQ(p.wptFreq[i], "110.30") << i;
        EXPECT_EQ(p.wptSourceKind[i], "VOR") << i;
        EXPECT_EQ(p.legTrueCourse[i], 245) << i;
        EXPECT_EQ(p.wptStationDeclinationKnown[i], 0) << i;  // the ILS: the aircraft's variation
    }

    clsWaypoint q = Equator({At("A", 0.5), At("B", 1.5)}, 2.5);
    Profile(q, 10000, 250, 2000, 250, 250, -2000);
    ComputeVerticalProfile(q, 500);
    EXPECT_EQ(q.wptFreq[0], "");
    EXPECT_EQ(q.wptFreq[1], "");
    EXPECT_EQ(q.wptSourceKind[1], "FIX");
}

TEST(VerticalProfile, ConstraintsAreNeverChangedAndPredictionsAreReplaced) {
    clsWaypoint p = Equator({At("A", 1.0), At("B", 2.0, 9000), At("C", 3.0), At("D", 4.0)}, 5.0);
    p.wptSpeed[2] = 240;
    Profile(p, 12000, 250, 2000, 300, 250, -2000);
    ComputeVerticalProfile(p, 500);
    ASSERT_GT(p.tdLegIndex, 3);  // C lies between the T/C and the T/D
    EXPECT_EQ(p.wptAltitude[2], 12000);
    EXPECT_EQ(p.wptPredicted[2], 1);
    EXPECT_EQ(p.wptAltitude[1], 9000);
    EXPECT_EQ(p.wptPredicted[1], 0);
    EXPECT_EQ(p.wptSpeed[2], 240);
    // A second run (the next EXEC rebuilds the plan first) gives the same result.
    clsWaypoint q = p;
    ComputeVerticalProfile(q, 500);
    EXPECT_EQ(q.tcLegIndex, p.tcLegIndex);
    EXPECT_EQ(q.tdLegIndex, p.tdLegIndex);
}

}  // namespace
