/*
 * Checks the edits of a route (append, insert, delete, move) and the leg distances and courses
 * computed from it. The edits take the aircraft along with the plan because they recompute the
 * legs, and magnetic courses need the difference of its two headings. The first leg starts at the
 * departure, each later one at the waypoint before. An edit that is refused returns false and
 * leaves the waypoints as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "flightplan/route.h"
#include "navdata/geo.h"

using namespace volmira;

namespace {

struct Route {
    clsWaypoint plan;
    AircraftState aircraft;
    // A failed ASSERT_TRUE leaves only this function, so the calling test goes on.
    void Add(const char* ident, double lat, double lon) {
        ASSERT_TRUE(AppendWaypoint(plan, WaypointArgs{ident, "", "FIX", lat, lon}, aircraft));
    }
    std::string Idents() const {
        std::string s;
        for (int i = 0; i < plan.wptCount; ++i)
            s += (i ? " " : "") + plan.wptIdent[i];
        return s;
    }
};

TEST(Route, AppendFillsTheElementFromItsArguments) {
    Route r;
    // Leftovers in the element about to be used: appending has to overwrite the computed members
    // too, not just those it has arguments for.
    r.plan.wptPredicted[0] = 1;
    r.plan.wptStationDeclination[0] = 5;
    ASSERT_TRUE(AppendWaypoint(r.plan, "SEA", "SEATTLE", "DMV", 47.4, -122.3, 0.78, 12000, "116.80",
                               "SID", r.aircraft));
    EXPECT_EQ(r.plan.wptCount, 1);
    EXPECT_EQ(r.plan.wptName[0], "SEATTLE");
    EXPECT_EQ(r.plan.wptKind[0], "DMV");
    EXPECT_EQ(r.plan.wptSourceKind[0], "DMV");
    EXPECT_EQ(r.plan.wptSpeed[0], 0.78);
    EXPECT_EQ(r.plan.wptAltitude[0], 12000);
    EXPECT_EQ(r.plan.wptFreq[0], "116.80");
    EXPECT_EQ(r.plan.wptSegment[0], "SID");
    EXPECT_EQ(r.plan.wptPredicted[0], 0);
    EXPECT_EQ(r.plan.wptStationDeclination[0], 0);
}

TEST(Route, AFullPlanRefusesAppendAndInsert) {
    Route r;
    for (int i = 0; i < kMaxWaypoints; ++i)
        r.Add("W", i * 0.01, 0);
    double distance = r.plan.routeDistance;
    EXPECT_FALSE(AppendWaypoint(r.plan, WaypointArgs{"X"}, r.aircraft));
    // Index 0 is valid, so only the full plan can be the reason to refuse; the first identifier
    // below shows that nothing was shifted before the refusal.
    EXPECT_FALSE(InsertWaypoint(r.plan, WaypointArgs{"X"}, 0, r.aircraft));
    EXPECT_EQ(r.plan.wptCount, kMaxWaypoints);
    EXPECT_EQ(r.plan.wptIdent[0], "W");
    EXPECT_EQ(r.plan.routeDistance, distance);
}

TEST(Route, InsertAtZeroMovesEverythingUpAndTheFirstLegStartsAtTheDeparture) {
    Route r;
    r.plan.depLat = 47.0;
    r.plan.depLon = -122.0;
    r.Add("A", 47.5, -122.0);
    r.Add("B", 48.0, -122.0);
    r.Add("C", 48.5, -122.0);
    r.plan.wptPredicted[0] = 1;  // the computed members move with their waypoint
    r.plan.wptStationDeclination[0] = 33;
    r.plan.activeIndex = 1;
    ASSERT_TRUE(InsertWaypoint(r.plan, WaypointArgs{"N", "", "FIX", 46.0, -122.0}, 0, r.aircraft));
    EXPECT_EQ(r.Idents(), "N A B C");
    EXPECT_EQ(r.plan.wptPredicted[1], 1);
    EXPECT_EQ(r.plan.wptStationDeclination[1], 33);
    EXPECT_NEAR(r.plan.legDistance[0], 60, 0.01);  // departure 47 N to 46 N
    // Due south is 180, plus the degree added to every course; equal headings add no variation.
    EXPECT_EQ(r.plan.legMagCourse[0], 181);
    EXPECT_NEAR(r.plan.legDistance[1], 90, 0.01);                           // 46 N to 47.5 N
    // Index 1 was B and is now A: a caller that wants to stay on the same waypoint must raise the
    // index itself.
    EXPECT_EQ(r.plan.activeIndex, 1);                                       // not adjusted
    ASSERT_TRUE(InsertWaypoint(r.plan, WaypointArgs{"E"}, 4, r.aircraft));  // at the end
    EXPECT_EQ(r.Idents(), "N A B C E");
    // An index equal to the count appends, as 4 did above. With five waypoints now, 6 is the first
    // index past that.
    EXPECT_FALSE(InsertWaypoint(r.plan, WaypointArgs{"X"}, 6, r.aircraft));
    EXPECT_FALSE(InsertWaypoint(r.plan, WaypointArgs{"X"}, -1, r.aircraft));
    EXPECT_EQ(r.Idents(), "N A B C E");
}

TEST(Route, DeleteLimitsTheActiveAndTheKeptIndexToTheNewLastWaypoint) {
    Route r;
    r.Add("A", 1, 0);
    r.Add("B", 2, 0);
    r.Add("C", 3, 0);
    r.plan.activeIndex = 2;
    int32_t kept = 1;
    // Both indexes are limited, not shifted. The active one goes from 2 to 1 and happens to stay
    // on C, while kept remains 1 and so passes from B to C.
    ASSERT_TRUE(DeleteWaypoint(r.plan, 0, r.aircraft, &kept));  // before the active one
    EXPECT_EQ(r.Idents(), "B C");
    EXPECT_EQ(r.plan.activeIndex, 1);  // limited to the last
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(r.plan.wptIdent[2], "");  // the former last element is cleared
    EXPECT_EQ(r.plan.wptSpeed[2], -1);
    // From the departure at 0 N to B at 2 N is 120 NM, and on to C another 60.
    EXPECT_NEAR(r.plan.routeDistance, 180, 0.01);
    EXPECT_FALSE(DeleteWaypoint(r.plan, 2, r.aircraft));
    EXPECT_FALSE(DeleteWaypoint(r.plan, -1, r.aircraft));
    EXPECT_FALSE(DeleteWaypoint(r.plan, kMaxWaypoints, r.aircraft));
    ASSERT_TRUE(DeleteWaypoint(r.plan, 1, r.aircraft));
    r.plan.activeIndex = 0;
    kept = 0;
    double distance = r.plan.routeDistance;
    ASSERT_TRUE(DeleteWaypoint(r.plan, 0, r.aircraft, &kept));  // the only one
    EXPECT_EQ(r.plan.wptCount, 0);
    EXPECT_EQ(r.plan.activeIndex, -1);
    EXPECT_EQ(kept, -1);
    // The distance stays at the 120 NM of the last route, so look at wptCount before using it.
    EXPECT_EQ(r.plan.routeDistance, distance);  // an empty plan computes nothing
}

TEST(Route, MovesExchangeNeighboursAndRefuseTheEnds) {
    Route r;
    r.Add("A", 1, 0);
    r.Add("B", 2, 0);
    r.Add("C", 3, 0);
    // Marks A, to show that the other members travel with the identifier.
    r.plan.wptAltitude[0] = 5000;
    EXPECT_FALSE(MoveWaypointUp(r.plan, 0, r.aircraft));
    EXPECT_FALSE(MoveWaypointDown(r.plan, 2, r.aircraft));
    EXPECT_FALSE(MoveWaypointUp(r.plan, 3, r.aircraft));
    EXPECT_FALSE(MoveWaypointDown(r.plan, -1, r.aircraft));
    ASSERT_TRUE(MoveWaypointDown(r.plan, 0, r.aircraft));
    EXPECT_EQ(r.Idents(), "B A C");
    EXPECT_EQ(r.plan.wptAltitude[1], 5000);
    EXPECT_NEAR(r.plan.legDistance[1], 60, 0.01);  // B (2 N) back to A (1 N)
    EXPECT_EQ(r.plan.legTrueCourse[1], 181);
    ASSERT_TRUE(MoveWaypointUp(r.plan, 2, r.aircraft));
    EXPECT_EQ(r.Idents(), "B C A");
}

TEST(Route, MagneticCoursesTakeTheAircraftsVariationUnwrapped) {
    // The variation here is the magnetic heading less the true one and is added to the course. 3.4
    // + 358 = 361.4 is stored as 361, not brought back into 0 to 360.
    struct Row {
        const char* name;
        double variation;
        double trueWant, magWant;
    } rows[] = {
        // True course 3.4 (2.4 exact plus the added degree): 3.4 - 5 = -1.6 is stored as -1.
        {"westerly variation", -5, 3, -1},
        {"easterly variation", 358, 3, 361},
        {"none", 0, 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Route r;
        r.aircraft.trueHeading = 100;
        r.aircraft.magHeading = 100 + row.variation;
        // For so short a leg from the equator, the tangent of the course is nearly the longitude
        // difference over the latitude difference, which is 1 degree.
        double dlon = std::tan(2.4 * 0.017453292);  // from (0, 0) to (1, dlon): course 2.4
        r.Add("A", 0, 0);
        r.Add("B", 1, dlon);
        // The course must lie well away from a whole number, or rounding could change the
        // truncated values below.
        ASSERT_NEAR(GreatCircleCourse(0, 0, 1, dlon), 3.4, 0.01);
        EXPECT_EQ(r.plan.legTrueCourse[1], row.trueWant);
        EXPECT_EQ(r.plan.legMagCourse[1], row.magWant);
        EXPECT_EQ(r.plan.legTrueCourse[0], 0);  // the first leg's true course is not written
    }
}

TEST(Route, LegsAreTheGreatCircleValuesOfEveryPair) {
    Route r;
    r.plan.depLat = 47.449;
    r.plan.depLon = -122.309;
    r.aircraft.trueHeading = 20;
    r.aircraft.magHeading = 3.5;
    // The fixed seed repeats the same route on each run with a given library; the expected values
    // are computed, not written down.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-179.9, 179.9);
    for (int i = 0; i < kMaxWaypoints; ++i)
        r.Add("W", lat(rng), lon(rng));
    r.plan.wptLat[100] = r.plan.wptLat[99];  // one leg of no length
    r.plan.wptLon[100] = r.plan.wptLon[99];
    // Writing the coordinates directly updates no leg, so the recomputation has to be asked for.
    RecomputeLegs(r.plan, r.aircraft);
    double total = 0, fromLat = r.plan.depLat, fromLon = r.plan.depLon;
    for (int i = 0; i < kMaxWaypoints; ++i) {
        double c = GreatCircleCourse(fromLat, fromLon, r.plan.wptLat[i], r.plan.wptLon[i]);
        double d = GreatCircleDistance(fromLat, fromLon, r.plan.wptLat[i], r.plan.wptLon[i]);
        // Exact equality holds because both sides come from the same function with the same
        // arguments.
        ASSERT_EQ(r.plan.legDistance[i], d) << i;
        // The cast comes once, after the variation of 3.5 - 20 = -16.5. A course of 200.9 gives
        // 184; truncated first, it would give 183.
        ASSERT_EQ(r.plan.legMagCourse[i], static_cast<int>(c - 16.5)) << i;
        if (i > 0) {
            ASSERT_EQ(r.plan.legTrueCourse[i], static_cast<int>(c)) << i;
        }
        total += d;
        fromLat = r.plan.wptLat[i];
        fromLon = r.plan.wptLon[i];
    }
    EXPECT_EQ(r.plan.routeDistance, total);
    EXPECT_EQ(r.plan.legDistance[100], 0);
    EXPECT_EQ(r.plan.legMagCourse[100], -16);  // course 0 of identical points, then -16.5
}

TEST(Route, PositionsBeyondTheEarthGiveNoUndefinedCourse) {
    Route r;
    // These are finite, but 1e308 less -1e308 is beyond the largest double, about 1.8e308, and
    // becomes infinite.
    r.Add("A", 1e308, -1e308);
    r.Add("B", -1e308, 1e308);
    EXPECT_EQ(r.plan.wptCount, 2);
    // glibc makes the course NaN, stored as 0; other C libraries give some finite course.
    double c = r.plan.legTrueCourse[1];
    // NaN equals nothing, itself included, so this also fails if one was stored.
    EXPECT_EQ(c, std::trunc(c));
    EXPECT_LE(std::fabs(c), 32768);
}

}  // namespace
