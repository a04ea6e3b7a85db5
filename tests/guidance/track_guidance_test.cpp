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

constexpr double kPi = 3.14159265358979323846;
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
