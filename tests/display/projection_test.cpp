// The projections and the profile marks as numbers.
#include <gtest/gtest.h>

#include "display/nd_projection.h"
#include "fixture.h"
#include "navdata/geo.h"

using namespace volmira;
using namespace volmira::test;

namespace {

struct Expected {
    int x, y;
};

void ExpectPoint(ScreenPoint got, Expected want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
}

// The normal size's projection centre.
NdView NormalView(double scale = 4.0) {
    return NdView{scale, 102, 181};
}

}  // namespace

TEST(Projection, MapMannerFormula) {
    // (distance NM, bearing, scale, up angle) -> screen point about (102, 181). The factor
    // 0.017453292 is a little below pi / 180: a point due east at 40 pixels truncates to 39.
    struct Row {
        double d, b, s;
        int m;
        Expected want;
    } rows[] = {
        {10, 0, 4, 0, {102, 141}},       {10, 90, 4, 0, {141, 181}},
        {10, 100, 4, 90, {108, 142}},    {20, 45, 2, 0, {130, 153}},
        {5, 200, 16, 190, {115, 103}},   {80, 300, 1, 350, {41, 130}},
        {160, 135, 0.5, 45, {181, 181}}, {0.3, 10, 16, 360, {102, 177}},
    };
    for (const Row& r : rows)
        ExpectPoint(MapPoint(r.d, r.b, r.s, r.m, 102, 181), r.want,
                    std::to_string(r.b) + " up " + std::to_string(r.m));
}

TEST(Projection, WaypointsFromTheAircraftInBothManners) {
    clsWaypoint p;
    for (const Place& w : kSeaToPdx)
        AddWaypoint(p, w);  // SEA, D160, TCM, OLM ...
    NdProjection pr;
    MapProjectWaypoints(p, NormalView(), 47.30, -122.38, 188, pr);
    EXPECT_DOUBLE_EQ(pr.range[2], GreatCircleDistance(47.30, -122.38, 47.14766667, -122.47502778));
    EXPECT_DOUBLE_EQ(pr.bearing[2], GreatCircleCourse(47.30, -122.38, 47.14766667, -122.47502778));
    EXPECT_NEAR(pr.range[2], 9.926406, 1e-5);
    EXPECT_NEAR(pr.bearing[2], 203.995079, 1e-5);
    ExpectPoint(pr.screenPos[0], {95, 214}, "SEA map");
    ExpectPoint(pr.screenPos[2], {112, 143}, "TCM map");
    ExpectPoint(pr.screenPos[3], {177, 93}, "OLM map");
    PlanProjectWaypoints(p, NormalView(), 47.30, -122.38, pr);
    EXPECT_EQ(pr.bearing[2], 203.0);  // truncated
    EXPECT_EQ(pr.bearing[3], 228.0);
    ExpectPoint(pr.screenPos[0], {113, 119}, "SEA plan");
    ExpectPoint(pr.screenPos[2], {87, 187}, "TCM plan");
    ExpectPoint(pr.screenPos[3], {16, 228}, "OLM plan");
}

TEST(Projection, RunwayPointsAtBothEnds) {
    clsWaypoint p;
    p.depLat = 47.0;
    p.depLon = -122.0;
    p.depRunwayHeading = 90;
    p.depRunwayLength = 6086;  // one mile
    p.depRunway = "09";
    NdProjection pr;
    MapProjectRunways(p, NormalView(16), 47.0, -122.0, 0, pr);
    const Expected dep[4] = {{-57, 181}, {102, 181}, {118, 181}, {277, 181}};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(pr.depRunway[i], dep[i], "dep " + std::to_string(i));
    // The arrival runway is at 0, 0: none, not projected, its points at 0, 0 (not those of an
    // earlier projection).
    pr.arrRunway[1] = {5, 6};
    p.arrRunwayLength = 9000;
    MapProjectRunways(p, NormalView(16), 47.0, -122.0, 0, pr);
    ExpectPoint(pr.arrRunway[1], {0, 0}, "arr none");

    p.arrLat = 47.0;
    p.arrLon = -122.0;
    p.arrRunwayHeading = 180;
    p.arrRunwayLength = 11901;
    MapProjectRunways(p, NormalView(8), 47.0, -122.0, 170, pr);
    const Expected arr[4] = {{89, 259}, {102, 181}, {104, 166}, {117, 88}};
    for (int i = 0; i < 4; ++i)
        ExpectPoint(pr.arrRunway[i], arr[i], "arr " + std::to_string(i));
    // Plan manner: no rotation, every point 30 pixels higher.
    PlanProjectRunways(p, NormalView(8), 47.0, -122.0, pr);
    ExpectPoint(pr.arrRunway[1], {102, 151}, "plan threshold");
    EXPECT_EQ(pr.arrRunway[2].x, 102);
    EXPECT_EQ(pr.arrRunway[3].y - pr.arrRunway[2].y, 79);  // 10 NM at 8 px/NM
    EXPECT_EQ(pr.depRunway[3].y, 151);
}

TEST(ProfileMarks, AlongTheLegs) {
    clsWaypoint p;
    NdProjection pr;
    // Points 20 NM apart along the equator, 82 pixels apart on the screen (so that a quarter or
    // a half of a leg falls in the middle of a pixel).
    p.depLat = 0.0;
    p.depLon = 0.0001;  // departure threshold at 0, 0 would mean "none": keep it real
    pr.depRunway[1] = {0, 100};
    const double mile = 1.0 / 60.0;
    for (int i = 0; i < 3; ++i) {
        AddWaypoint(p, {"P", 0.0, 0.0001 + 20 * (i + 1) * mile});
        pr.screenPos[i] = {82 * (i + 1), 100};
    }
    p.arrLat = 0.0;
    p.arrLon = 0.0001 + 80 * mile;
    pr.arrRunway[1] = {328, 100};
    const double leg = GreatCircleDistance(0, 0.0001, 0, 0.0001 + 20 * mile);
    ASSERT_NEAR(leg, 20.0, 0.01);
    struct Case {
        int tcLeg;
        double tcNm;
        int tdLeg;
        double tdNm;
        Expected tc, td;
    } cases[] = {
        {0, 5, 1, 5, {102, 100}, {143, 100}},          // a quarter along; back from the end
        {-1, 10, 0, 10, {41, 100}, {41, 100}},         // the departure leg
        {1, 25, 3, 0, {246, 100}, {328, 100}},         // longer than the leg: its end
        {2, 40, 4, 10, {328, 100}, {10000, 10000}},    // last waypoint to the arrival runway
        {3, 1, 5, 1, {10000, 10000}, {10000, 10000}},  // no such legs
        {-5, 0, -1, 0, {0, 100}, {10000, 10000}},
    };
    for (const Case& c : cases) {
        p.tcLegIndex = c.tcLeg;
        p.tcDistance = c.tcNm / 20.0 * leg;
        p.tdLegIndex = c.tdLeg;
        p.tdDistance = c.tdNm / 20.0 * leg;
        PlaceProfileMarks(p, pr);
        const std::string what = "tc " + std::to_string(c.tcLeg) + " td " + std::to_string(c.tdLeg);
        ExpectPoint(pr.tcMark, c.tc, what);
        ExpectPoint(pr.tdMark, c.td, what);
    }
    // A leg of no length puts the mark on its end.
    p.wptLat[1] = p.wptLat[0];
    p.wptLon[1] = p.wptLon[0];
    p.tcLegIndex = 0;
    p.tcDistance = 3;
    PlaceProfileMarks(p, pr);
    ExpectPoint(pr.tcMark, {164, 100}, "zero leg");
}
