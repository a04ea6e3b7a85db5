// LNAV that holds the leg (LNAVMODE=TRACK): the path from waypoint to waypoint is the great
// circle of each leg, joined by fly-by arcs of the autopilot's standard-rate turn; a turn of
// more than kFlyOverTurnDeg flies over its waypoint, turns on until it meets the next leg at
// the intercept angle and joins it. The heading target follows that path with a nonlinear
// law on the cross-track error and its rate, bounded by the intercept angle, and corrected
// for the drift.
//
// Everything here is a pure function of its inputs: no clock, no I/O, no state.
#pragma once

#include <vector>

namespace volmira {

inline constexpr double kStandardRateDegPerSec = 3.0;
inline constexpr double kFlyOverTurnDeg = 135.0;  // larger turns fly over their waypoint
inline constexpr double kInterceptDeg = 45.0;     // largest angle of the track to the path
inline constexpr double kTrackGainPerNm = 1.0;    // cross-track gain of the law
inline constexpr double kTrackRateLookS = 6.0;    // cross-track rate looked ahead
inline constexpr double kTurnLookAheadS = 2.0;    // turn rate led on an arc

struct GeoPoint {
    double lat = 0, lon = 0;  // degrees, north and east positive
};

// Radius [NM] of a standard-rate turn at that ground speed [kt].
double StandardRateRadiusNm(double groundSpeedKt);

// What the law needs to know of the route around the aircraft: the leg from `from` to `to`,
// the point before `from` (when the leg begins with a turn at `from`) and the point after `to`
// (when the leg ends with a turn at `to`).
struct TrackLeg {
    GeoPoint from, to;
    bool hasBefore = false, hasAfter = false;
    GeoPoint before, after;
};

struct TrackInputs {
    TrackLeg leg;
    GeoPoint position;
    double trueTrackDeg = 0;  // over the ground
    double groundSpeedKt = 0;
    double turnRadiusNm = 0;  // of the turns at both ends
    double magneticMinusTrueDeg = 0;
    double driftAngleDeg = 0;  // heading minus track
};

struct TrackDecision {
    double headingMag = 0;    // (0, 360]
    double trackTrue = 0;     // the track the heading makes good, (0, 360]
    double crossTrackNm = 0;  // from the path, positive right of it
    bool inTurn = false;      // on an arc or a fly-over transition
    bool sequence = false;    // the turn at `to` is half flown (or `to` flown over)
};

// The heading target for the leg, and whether the waypoint `to` is to be sequenced now.
TrackDecision TrackStep(const TrackInputs& in);

// The planned path through the points (legs and turns), as points no more than about stepNm
// apart, for drawing.
std::vector<GeoPoint> TrackPathPoints(const std::vector<GeoPoint>& route, double turnRadiusNm,
                                      double stepNm);

}  // namespace volmira
