// Projection of the flight plans onto the navigation display. Screen points are pixels of the
// ND picture (x right, y down); the projection centre and scale are the plan's ndCentreX,
// ndCentreY and ndScale (pixels per NM). Up angles are whole degrees, clockwise from true
// north: the true course that points straight up on the screen.
#pragma once

#include "flightplan/waypoint.h"

namespace volmira {

// The screen point at distance d (NM) and true bearing b (degrees) from the reference point,
// rotated so that upAngle points up.
ScreenPoint MapPoint(double distanceNm, double bearingDeg, double scale, int upAngle, int centreX,
                     int centreY);
// The point p displaced by distanceNm towards the true direction dirDeg, with the same rotation.
ScreenPoint Displace(ScreenPoint p, double distanceNm, double dirDeg, double scale, int upAngle);

// For every waypoint: wptRange and wptBearing from the reference and wptScreenPos.
void MapProjectWaypoints(clsWaypoint& plan, double refLat, double refLon, int upAngle);
// North up and 30 pixels higher; wptBearing holds the bearing truncated to whole degrees.
void PlanProjectWaypoints(clsWaypoint& plan, double refLat, double refLon);
// depRunwayScreenPts and arrRunwayScreenPts: 10 NM before the threshold, the threshold, the
// far end, 10 NM beyond it. A runway whose threshold is at 0, 0 is not projected.
void MapProjectRunways(clsWaypoint& plan, double refLat, double refLon, int upAngle);
void PlanProjectRunways(clsWaypoint& plan, double refLat, double refLon);
inline bool HasDepartureRunway(const clsWaypoint& p) {
    return !(p.depLat == 0 && p.depLon == 0);
}
inline bool HasArrivalRunway(const clsWaypoint& p) {
    return !(p.arrLat == 0 && p.arrLon == 0);
}

// tcScreenX/Y and tdScreenX/Y from the profile's leg indices and distances and the screen
// points of the plan (waypoints and runway thresholds); (10000, 10000) for a leg that does
// not exist.
void PlaceProfileMarks(clsWaypoint& plan);

}  // namespace volmira
