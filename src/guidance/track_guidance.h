// LNAV that holds the leg (LNAVMODE=TRACK): the path from waypoint to waypoint is the great
// circle of each leg, joined at each waypoint by a turn of the autopilot's standard rate: a
// fly-by arc tangent to both legs, or, for a turn of more than flyOverTurnDeg, an arc that
// begins at the waypoint and turns on until the track closes on the next leg at the intercept
// angle, then a straight line and an arc the other way onto it. Where the turns at the two ends
// of a leg do not fit on it, they become one: the first turn joins the leg after the next one
// directly (the short leg is not flown), in the same manner. A waypoint at the place of the one
// before it adds no leg and no turn.
//
// The heading target follows that path with a nonlinear law on the cross-track error and its
// rate, bounded by the intercept angle, and corrected for the drift. Everything here is a pure
// function of its inputs: no clock, no I/O, no state.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "navdata/geo.h"

namespace volmira {

// The constants of the law and of its path, with what each does to the overshoot (the track
// crossing the path and coming back) and to the settling (how soon the cross-track dies away).
struct TrackParams {
    // The largest angle at which the track closes on the path (and at which a fly-over turn
    // meets the next leg). Larger: a far-off aircraft settles sooner, but the turn onto the path
    // at the end is larger and overshoots more.
    double interceptDeg = 45.0;
    // The slope of the intercept angle per NM of cross-track (in an arc tangent). Higher: small
    // errors settle sooner, with less damping left, so more overshoot.
    double gainPerNm = 1.0;
    // Seconds of the cross-track rate added to the cross-track (the damping). Longer: no
    // overshoot but a slower, creeping settling; shorter or none: the track swings across the
    // path before it settles.
    double rateLookS = 6.0;
    // Seconds of the turn rate led on an arc (the autopilot's heading lag made up). Without it
    // the aircraft falls outside each arc and settles back only after the turn; longer turns it
    // inside the arc.
    double turnLookAheadS = 2.0;
    // Turns larger than this fly over their waypoint [degrees].
    double flyOverTurnDeg = 135.0;
    // The rate of the turns [degrees a second], and so their radius at a ground speed.
    double turnRateDegPerSec = 3.0;
};
inline constexpr TrackParams kTrackParams{};

// Radius [NM] of a turn at the rate of kTrackParams at that ground speed [kt].
double StandardRateRadiusNm(double groundSpeedKt);

// A stretch of the route: points[0] is where the first leg begins, points[1 .. count - 1] are
// waypoints in order. The path is worked out from the stretch's start, so that it should begin
// after a leg on which no turn reaches back (a long one) or at the start of the route. Where
// route mode was engaged the path begins on the aircraft's track then (startDeg, true), with a
// turn onto the first leg.
inline constexpr int kTrackRoutePoints = 20;
struct TrackRoute {
    std::array<GeoPoint, kTrackRoutePoints> points{};
    int count = 0;
    std::optional<double> startDeg;
    void Add(GeoPoint p) {
        if (count < kTrackRoutePoints) points[count++] = p;
    }
};

struct TrackInputs {
    TrackRoute route;
    int active = 1;  // the index in route.points of the waypoint flown to
    GeoPoint position;
    double trueTrackDeg = 0;  // over the ground
    double groundSpeedKt = 0;
    double turnRadiusNm = 0;
    double magneticMinusTrueDeg = 0;
    double driftAngleDeg = 0;  // heading minus track
    TrackParams params = kTrackParams;
};

struct TrackDecision {
    double headingMag = 0;    // (0, 360]
    double trackTrue = 0;     // the track the heading makes good, (0, 360]
    double crossTrackNm = 0;  // from the path, positive right of it
    double desiredTrue = 0;   // the path's course abeam the aircraft, (0, 360]
    bool inTurn = false;      // on a turn (not on the straight part of a leg)
    bool sequence = false;    // the active waypoint's part of the path is flown
};

// The heading target towards the active waypoint, and whether it is to be sequenced now.
TrackDecision TrackStep(const TrackInputs& in);

// The path through the whole route (route[0] the start of the first leg, on the course startDeg
// when there is one), as points no more than about stepNm apart, and, for each route point, the
// index of the path point at which it is sequenced (0 for the start; for the last, the last
// path point).
struct TrackPath {
    std::vector<GeoPoint> points;
    std::vector<size_t> sequencedAt;
};
TrackPath TrackPathOf(const std::vector<GeoPoint>& route, double turnRadiusNm, double stepNm,
                      std::optional<double> startDeg = std::nullopt,
                      const TrackParams& params = kTrackParams);
std::vector<GeoPoint> TrackPathPoints(const std::vector<GeoPoint>& route, double turnRadiusNm,
                                      double stepNm, std::optional<double> startDeg = std::nullopt);

}  // namespace volmira
