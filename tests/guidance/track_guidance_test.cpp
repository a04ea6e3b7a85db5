// The law that holds the leg, on a leg due south along 122 W from 47 N to 46 N.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "guidance/guidance.h"
#include "guidance/track_guidance.h"
#include "navdata/settings.h"

using namespace volmira;

namespace {

constexpr GeoPoint kFrom{47.0, -122.0}, kTo{46.0, -122.0};

// A point that many NM south of 47 N and east (negative: west) of the meridian.
GeoPoint At(double southNm, double eastNm) {
    const double lat = 47.0 - southNm / 60;
    return {lat, -122.0 + eastNm / (60 * std::cos(lat * kPi / 180))};
}

// The leg alone, or with the point after its end (a turn there).
TrackInputs Inputs(GeoPoint position, double track = 180) {
    TrackInputs in;
    in.route.Add(kFrom);
    in.route.Add(kTo);
    in.position = position;
    in.trueTrackDeg = track;
    in.groundSpeedKt = 300;
    in.turnRadiusNm = StandardRateRadiusNm(300);
    in.magneticMinusTrueDeg = 16;
    return in;
}

TEST(TrackStep, RadiusOfAStandardRateTurn) {
    // 3 degrees a second: a whole circle in 120 s, at 300 kt 10 NM round, 10 / (2 pi) across.
    EXPECT_NEAR(StandardRateRadiusNm(300), 1.591549, 1e-6);
    EXPECT_NEAR(StandardRateRadiusNm(180), 0.955, 1e-3);
}

// The track made good is the leg's course less an intercept angle that grows with the
// cross-track error (looked ahead by its rate) and never reaches 45 degrees; the heading adds
// the variation and the drift.
TEST(TrackStep, InterceptAngleBoundedAndDriftCorrected) {
    struct Row {
        const char* what;
        double eastNm, track, drift;
        double minTrack, maxTrack;  // of the track made good
        double crossTrack;          // right of the leg (west)
    } rows[] = {
        {"on the leg", 0, 180, 0, 179.99, 180.01, 0},
        {"1 NM right", -1, 180, 0, 157.4, 157.6, 1},
        {"1 NM left", 1, 180, 0, 202.4, 202.6, -1},
        {"20 NM right: at most 45 degrees", -20, 180, 0, 135.0, 136.5, 20},
        {"60 NM left: at most 45 degrees", 60, 180, 0, 224.5, 225.0, -60},
        // 6 s of 300 kt at 10 degrees off the leg: 0.087 NM ahead, 2.5 degrees back.
        {"on the leg tracking 10 degrees right: turns left", 0, 190, 0, 177.0, 178.0, 0},
        {"on the leg with 7 degrees of drift", 0, 180, 7, 179.99, 180.01, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TrackInputs in = Inputs(At(30, r.eastNm), r.track);
        in.driftAngleDeg = r.drift;
        const TrackDecision d = TrackStep(in);
        EXPECT_GE(d.trackTrue, r.minTrack);
        EXPECT_LE(d.trackTrue, r.maxTrack);
        EXPECT_NEAR(d.crossTrackNm, r.crossTrack, 0.01);
        EXPECT_NEAR(d.headingMag, d.trackTrue + 16 + r.drift, 1e-9);
        EXPECT_FALSE(d.sequence);
        EXPECT_FALSE(d.inTurn);
    }
}

// Closed loop with an autopilot that turns at 3 degrees a second towards its selected heading,
// ticks of 500 ms and the 1-degree dead band: from 10 NM off the leg the aircraft turns in at
// no more than 45 degrees, joins the leg without overshooting it and stays on it.
TEST(TrackStep, JoinsTheLegFromFarOffWithoutOvershooting) {
    GeoPoint position = At(5, -10);
    double heading = 180, selected = 180, most = 0, overshoot = 0, last = 0;
    for (int tick = 0; tick < 600; ++tick) {
        TrackInputs in = Inputs(position, heading);
        in.magneticMinusTrueDeg = 0;
        const TrackDecision d = TrackStep(in);
        if (std::fabs(std::trunc(selected - d.headingMag)) > 1) selected = d.headingMag;
        for (int k = 0; k < 5; ++k) {
            heading += std::clamp(selected - heading, -0.3, 0.3);
            const double nm = 300 / 3600.0 * 0.1;
            position.lat += nm * std::cos(heading * kPi / 180) / 60;
            position.lon +=
                nm * std::sin(heading * kPi / 180) / (60 * std::cos(position.lat * kPi / 180));
        }
        most = std::max(most, std::fabs(heading - 180));
        overshoot = std::min(overshoot, d.crossTrackNm);
        last = d.crossTrackNm;
    }
    EXPECT_LE(most, 45.0);
    EXPECT_GT(overshoot, -0.05) << "crossed to the other side of the leg";
    EXPECT_LT(std::fabs(last), 0.05);
}

// A fly-by turn of 90 degrees to the left (onto a leg due east) begins at R tan 45 = R before
// the waypoint and sequences at its bisector; a turn of about 178 degrees to the right flies
// over the waypoint and sequences there.
TEST(TrackStep, TurnsBeginAtTheTangentAndSequenceAtTheBisector) {
    const double r = StandardRateRadiusNm(300);
    const GeoPoint east{46.0, -121.0}, back{46.9, -122.05};
    struct Row {
        const char* what;
        GeoPoint after;
        GeoPoint position;
        double track;
        int turning;  // -1 left, +1 right, 0 not in a turn
        bool sequence;
    } rows[] = {
        {"fly-by, before the tangent point", east, At(60 - r - 0.3, 0), 180, 0, false},
        {"fly-by, past the tangent point", east, At(60 - r + 0.3, 0), 180, -1, false},
        // The arc's middle lies R (sqrt 2 - 1) inside the corner, on the bisector.
        {"fly-by, just before the bisector", east, At(60 - 0.29 * r - 0.02, 0.29 * r - 0.02), 135,
         -1, false},
        {"fly-by, just past the bisector", east, At(60 - 0.29 * r + 0.02, 0.29 * r + 0.02), 135, -1,
         true},
        {"fly-over, before the waypoint", back, At(59.7, 0), 180, 0, false},
        {"fly-over, just past the waypoint", back, At(60.05, 0), 180, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TrackInputs in = Inputs(row.position, row.track);
        in.route.Add(row.after);
        const TrackDecision d = TrackStep(in);
        EXPECT_EQ(d.inTurn, row.turning != 0);
        EXPECT_EQ(d.sequence, row.sequence);
        if (row.turning != 0) {
            EXPECT_GT(Wrap180(d.trackTrue - row.track) * row.turning, 0) << d.trackTrue;
        }
    }
}

// After a fly-over the path turns on past the next leg's course and meets it at 45 degrees.
TEST(TrackStep, FlyOverTurnsOnAndJoinsAt45Degrees) {
    TrackInputs in = Inputs(kTo, 180);
    in.route.Add({47.0, -121.9});  // back north-north-east: 174 degrees
    in.active = 2;
    const TrackDecision start = TrackStep(in);
    EXPECT_TRUE(start.inTurn);
    EXPECT_NEAR(start.crossTrackNm, 0, 0.01);
    // Turning left from 180 (the turn onto about 006 is 174 degrees to the left).
    EXPECT_LT(start.trackTrue, 180);
    // Far along the next leg the path is the leg itself.
    in.position = {46.8, -121.92};
    in.trueTrackDeg = 5;
    EXPECT_FALSE(TrackStep(in).inTurn);
}

TEST(TrackPathPoints, LegsAndArcsWithoutGaps) {
    const std::vector<GeoPoint> route{kFrom, kTo, {46.0, -121.0}};
    const std::vector<GeoPoint> path = TrackPathPoints(route, StandardRateRadiusNm(300), 0.2);
    ASSERT_GT(path.size(), 10u);
    EXPECT_DOUBLE_EQ(path.front().lat, kFrom.lat);
    EXPECT_NEAR(path.back().lat, 46.0, 1e-9);
    EXPECT_NEAR(path.back().lon, -121.0, 1e-9);
    double closest = 1e9;
    for (size_t k = 1; k < path.size(); ++k) {
        const double dy = (path[k].lat - path[k - 1].lat) * 60;
        const double dx = (path[k].lon - path[k - 1].lon) * 60 * std::cos(46 * kPi / 180);
        EXPECT_LT(std::hypot(dx, dy), 0.25) << k;
        closest = std::min(closest, std::hypot((path[k].lat - 46.0) * 60,
                                               (path[k].lon + 122.0) * 60 * std::cos(0.8)));
    }
    // The corner is cut by R (sqrt 2 - 1) = 0.659 NM.
    EXPECT_NEAR(closest, 0.659, 0.05);
}

// Points of a plane about kTo (46 N 122 W): x NM east, y NM north.
struct Xy {
    double x, y;
};
Xy Local(GeoPoint p) {
    return {(p.lon - kTo.lon) * 60 * std::cos(kTo.lat * kPi / 180), (p.lat - kTo.lat) * 60};
}
GeoPoint Geo(Xy v) {
    return {kTo.lat + v.y / 60, kTo.lon + v.x / (60 * std::cos(kTo.lat * kPi / 180))};
}
double Distance(Xy a, Xy b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// What a drawn path is like: how close it comes to a place, and how fast it turns at most,
// against a turn of the radius (1: as fast as the radius allows), over pieces of at least
// 0.1 NM (where legs and turns meet their points agree to well under a metre, not exactly).
struct PathShape {
    std::vector<Xy> points;
    double Closest(Xy p) const {
        double d = 1e9;
        for (const Xy& q : points)
            d = std::min(d, Distance(p, q));
        return d;
    }
    double Turning(double radiusNm) const {
        std::vector<Xy> spaced{points.front()};
        for (const Xy& p : points)
            if (Distance(p, spaced.back()) >= 0.1) spaced.push_back(p);
        double most = 0;
        for (size_t k = 2; k < spaced.size(); ++k) {
            const Xy a = spaced[k - 2], b = spaced[k - 1], c = spaced[k];
            const double ab = Distance(a, b), bc = Distance(b, c);
            const double turn = std::fabs(Wrap180(
                (std::atan2(c.x - b.x, c.y - b.y) - std::atan2(b.x - a.x, b.y - a.y)) * 180 / kPi));
            most = std::max(most, turn / ((ab + bc) / 2 / radiusNm * 180 / kPi));
        }
        return most;
    }
};
PathShape ShapeOf(const TrackPath& path) {
    PathShape s;
    for (const GeoPoint& p : path.points)
        s.points.push_back(Local(p));
    return s;
}

// The two corners of a leg of 1 NM that is far shorter than the leads of the turns at its ends
// (R = 1.59 NM at 300 kt): south to kTo, 1 NM east, then south (a Z) or back north (a U).
const double kR = StandardRateRadiusNm(300);
const GeoPoint kEastOfTo = Geo({1, 0});

// A Z: one turn from the first leg onto the third. The 1 NM to the side are more than its two
// arcs of 45 degrees make (2 R (1 - cos 45) = 0.932 NM): left 45 degrees from R before kTo,
// 0.096 NM straight, right 45 degrees onto the third leg, which it meets 0.727 NM south of the
// corner. It passes the first corner at R (sqrt 2 - 1) = 0.659 NM and the second at 0.158 NM.
TEST(TrackPathPoints, ASpikelessZ) {
    const TrackPath path = TrackPathOf({kFrom, kTo, kEastOfTo, Geo({1, -60})}, kR, 0.02);
    const PathShape shape = ShapeOf(path);
    EXPECT_LT(shape.Turning(kR), 1.02) << "faster than the radius allows";
    EXPECT_NEAR(shape.Closest({0, 0}), 0.659, 0.01);
    EXPECT_NEAR(shape.Closest({1, 0}), 0.158, 0.01);
    double leaves = 0, joins = 0;  // where it leaves the first leg and joins the third
    for (const Xy& p : shape.points) {
        if (std::fabs(p.x) < 1e-5) leaves = p.y;
        if (std::fabs(p.x - 1) > 1e-5) joins = p.y;
    }
    EXPECT_NEAR(leaves, kR, 0.03);
    EXPECT_NEAR(joins, -0.727, 0.03);
    // Both corners are sequenced on the turn, in order.
    EXPECT_LT(path.sequencedAt[1], path.sequencedAt[2]);
    EXPECT_NEAR(Distance(shape.points[path.sequencedAt[1]], {0, 0}), 0.659, 0.01);
}

// A U: the third leg runs back north 1 NM east of the first, where a turn of the radius cannot
// reach it (2 R = 3.18 NM): the turn goes round 225 degrees, out to 3.18 NM east of the first
// leg, crosses back at 45 degrees for 1.77 NM and turns onto the third leg 5.09 NM north of the
// corner.
TEST(TrackPathPoints, AUThatOvershootsAsLittleAsItCan) {
    const TrackPath path = TrackPathOf({kFrom, kTo, kEastOfTo, Geo({1, 60})}, kR, 0.02);
    const PathShape shape = ShapeOf(path);
    EXPECT_LT(shape.Turning(kR), 1.02);
    double east = -1e9, joins = 0;
    for (const Xy& p : shape.points) {
        east = std::max(east, p.x);
        if (std::fabs(p.x - 1) > 1e-5) joins = p.y;
    }
    EXPECT_NEAR(east, 2 * kR, 0.01);
    EXPECT_NEAR(joins, 5.093, 0.03);
}

// Legs of 1.3, 2.2 and 1.8 NM between turns of 60 degrees left, 70 right, 50 left and 60
// right, at a radius of 1.7 NM: a path that can be flown, near the legs, every waypoint
// sequenced in order.
TEST(TrackPathPoints, ShortLegsOfAProcedure) {
    const std::vector<GeoPoint> route = {{47.463797, -122.307752}, {46.997130, -122.307752},
                                         {46.986294, -122.280246}, {46.950184, -122.289573},
                                         {46.927199, -122.261336}, {46.300259, -122.591365}};
    const TrackPath path = TrackPathOf(route, 1.7, 0.02);
    EXPECT_LT(ShapeOf(path).Turning(1.7), 1.02);
    for (size_t k = 1; k < route.size(); ++k)
        EXPECT_LE(path.sequencedAt[k - 1], path.sequencedAt[k]) << k;
    // Every point of the path within 0.7 NM of a leg (the legs as straight lines of a plane
    // about the first corner).
    const double k = 60 * std::cos(47 * kPi / 180);
    auto xy = [&](GeoPoint p) {
        return Xy{(p.lon - route[1].lon) * k, (p.lat - route[1].lat) * 60};
    };
    double worst = 0;
    for (const GeoPoint& p : path.points) {
        const Xy q = xy(p);
        double d = 1e9;
        for (size_t i = 1; i < route.size(); ++i) {
            const Xy a = xy(route[i - 1]), b = xy(route[i]);
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double t =
                std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            d = std::min(d, Distance(q, {a.x + t * dx, a.y + t * dy}));
        }
        worst = std::max(worst, d);
    }
    EXPECT_LT(worst, 0.7);
}

// A waypoint entered twice adds no leg and no turn: the path is that of the route without the
// second entry, and both entries are sequenced at the same point of it (the second at once).
TEST(TrackPathPoints, AWaypointEnteredTwiceIsOneTurn) {
    const GeoPoint east{46.0, -121.0};
    const TrackPath twice = TrackPathOf({kFrom, kTo, kTo, east}, kR, 0.05);
    const TrackPath once = TrackPathOf({kFrom, kTo, east}, kR, 0.05);
    ASSERT_EQ(twice.points.size(), once.points.size());
    for (size_t k = 0; k < once.points.size(); ++k) {
        EXPECT_DOUBLE_EQ(twice.points[k].lat, once.points[k].lat);
        EXPECT_DOUBLE_EQ(twice.points[k].lon, once.points[k].lon);
    }
    EXPECT_EQ(twice.sequencedAt[2], twice.sequencedAt[1]);
    EXPECT_EQ(twice.sequencedAt[2], once.sequencedAt[1]);
}

// Flying to the second entry of a waypoint entered twice, the turn there half flown: it is
// sequenced at once; before the bisector the first entry is not.
TEST(TrackStep, TheSecondEntryOfAWaypointIsPassedAtOnce) {
    const double r = StandardRateRadiusNm(300);
    TrackInputs in = Inputs(At(60 - 0.29 * r - 0.02, 0.29 * r - 0.02), 135);
    in.route.Add(kTo);
    in.route.Add({46.0, -121.0});
    EXPECT_FALSE(TrackStep(in).sequence);
    in.position = At(60 - 0.29 * r + 0.02, 0.29 * r + 0.02);
    EXPECT_TRUE(TrackStep(in).sequence);
    in.active = 2;
    const TrackDecision d = TrackStep(in);
    EXPECT_TRUE(d.sequence);
    EXPECT_TRUE(d.inTurn);
    EXPECT_LT(std::fabs(d.crossTrackNm), 0.05);
}

// Where route mode was engaged the path begins on the aircraft's track: due east with the leg
// due south, a turn of 90 degrees is R to the side at its end, so it goes 45 degrees further
// round, 0.93 NM straight and onto the leg 4.50 NM south of the start.
TEST(TrackPathPoints, BeginsOnTheTrackOfTheAircraft) {
    const TrackPath path = TrackPathOf({kFrom, kTo}, kR, 0.02, 90.0);
    std::vector<Xy> points;
    for (const GeoPoint& p : path.points)
        points.push_back(
            {(p.lon - kFrom.lon) * 60 * std::cos(kFrom.lat * kPi / 180), (p.lat - kFrom.lat) * 60});
    ASSERT_GT(points.size(), 2u);
    EXPECT_NEAR(std::atan2(points[1].x - points[0].x, points[1].y - points[0].y) * 180 / kPi, 90,
                2);
    double east = 0, joins = 0;
    for (const Xy& p : points) {
        east = std::max(east, p.x);
        if (std::fabs(p.x) > 1e-5) joins = p.y;
    }
    EXPECT_NEAR(east, kR, 0.01);
    EXPECT_NEAR(joins, -4.501, 0.03);
}

TEST(LnavTrackMode, OnlyTrackInAnyCase) {
    const std::filesystem::path ini =
        std::filesystem::temp_directory_path() / "volmira-lnavmode.ini";
    struct Row {
        const char* file;
        bool track;
    } rows[] = {
        {"[FMS]\r\nLNAVMODE=TRACK\r\n", true},   {"[fms]\r\nlnavmode= track \r\n", true},
        {"[FMS]\r\nLNAVMODE=DIRECT\r\n", false}, {"[FMS]\r\nLNAVMODE=TRACKS\r\n", false},
        {"[FMS]\r\nLNAVMODE=\r\n", false},       {"[FMS]\r\nTRANSALT=18000\r\n", false},
    };
    for (const Row& r : rows) {
        std::ofstream(ini, std::ios::binary) << r.file;
        EXPECT_EQ(LnavTrackMode(Settings(ini.string())), r.track) << r.file;
    }
    std::filesystem::remove(ini);
}

}  // namespace
