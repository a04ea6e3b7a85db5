// Projection of the flight plans onto the navigation display. Screen points are pixels of the
// ND picture (x right, y down); the projection's centre and scale are those of an NdView (the
// ND state's). Up angles are whole degrees, clockwise from true north: the true course that
// points straight up on the screen. The plan is only read: where it lies on the picture is an
// NdProjection of the display's own.
#pragma once

#include <array>
#include <cstdint>

#include "flightplan/waypoint.h"

namespace volmira {

struct ScreenPoint {
    int32_t x = 0;  // pixels, to the right
    int32_t y = 0;  // pixels, downwards
};

// The scale and centre of the projection: the range the ND shows and the aircraft's place on it.
struct NdView {
    double scale = 4.0;                    // pixels per NM (20 NM at the range ring)
    int32_t centreX = 119, centreY = 185;  // the layout's centre once the ND's size is set up
};

// Where one plan lies on the ND picture, as its last projection put it.
struct NdProjection {
    WaypointArray<ScreenPoint> screenPos{};  // of each waypoint
    WaypointArray<double> bearing{};         // true course from the projection's reference, degrees
    WaypointArray<double> range{};           // distance from the reference, NM
    // Runway display points: 10 NM before the threshold, threshold, far end, 10 NM beyond; all
    // at 0, 0 for a runway the plan does not have.
    std::array<ScreenPoint, 4> depRunway{}, arrRunway{};
    ScreenPoint tcMark{}, tdMark{};  // the T/C and T/D marks; (10000, 10000) for none
};
// Both plans' projections, kept by the ND window for its redraws (and the console's dump).
struct NdProjections {
    NdProjection active, modified;
};

// The screen point at distance d (NM) and true bearing b (degrees) from the reference point,
// rotated so that upAngle points up.
ScreenPoint MapPoint(double distanceNm, double bearingDeg, double scale, int upAngle, int centreX,
                     int centreY);
// The point p displaced by distanceNm towards the true direction dirDeg, with the same rotation.
ScreenPoint Displace(ScreenPoint p, double distanceNm, double dirDeg, double scale, int upAngle);

// For every waypoint of the plan: its range and bearing from the reference and its screen point.
void MapProjectWaypoints(const clsWaypoint& plan, const NdView& view, double refLat, double refLon,
                         int upAngle, NdProjection& out);
// North up and 30 pixels higher; the bearing is kept truncated to whole degrees.
void PlanProjectWaypoints(const clsWaypoint& plan, const NdView& view, double refLat, double refLon,
                          NdProjection& out);
// The departure and arrival runways' display points. A runway whose threshold is at 0, 0 (none)
// gets points at 0, 0.
void MapProjectRunways(const clsWaypoint& plan, const NdView& view, double refLat, double refLon,
                       int upAngle, NdProjection& out);
void PlanProjectRunways(const clsWaypoint& plan, const NdView& view, double refLat, double refLon,
                        NdProjection& out);
inline bool HasDepartureRunway(const clsWaypoint& p) {
    return !(p.depLat == 0 && p.depLon == 0);
}
inline bool HasArrivalRunway(const clsWaypoint& p) {
    return !(p.arrLat == 0 && p.arrLon == 0);
}

// The T/C and T/D marks from the profile's leg indices and distances in the plan and its screen
// points in the projection (waypoints and runway thresholds); (10000, 10000) for a leg that
// does not exist.
void PlaceProfileMarks(const clsWaypoint& plan, NdProjection& projection);

}  // namespace volmira
