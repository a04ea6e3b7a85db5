// Plans for the tests and benchmarks: the aircraft profile of the sample settings, and a plan
// from a departure position through route points to an arrival position, built with the route
// operations.
#pragma once

#include <cstdint>
#include <vector>

#include "flightplan/route.h"
#include "flightplan/waypoint.h"
#include "navdata/aircraft_state.h"

namespace volmira::test {

// The aircraft profile of the sample settings.
inline void SetProfile(clsWaypoint& p, int32_t cruiseFt = 31000, double cruiseSpeed = 0.78) {
    p.model = "B737-800";
    p.navData = "TEST";
    p.climbSpeed = 280;
    p.climbVs = 2500;
    p.cruiseSpeed = cruiseSpeed;
    p.cruiseAltitude = cruiseFt;
    p.descentSpeed = 280;
    p.descentVs = -2000;
    p.restrictionSpeed = 250;
    p.restrictionAltitude = 10000;
}

struct RoutePoint {
    const char* ident;
    double lat, lon;
    const char* kind = "FIX";
    const char* freq = "";
    int32_t altitude = -1;
    double speed = -1;
    const char* segment = "WPT";
};

// A plan from a departure runway position through the points to an arrival runway position.
inline void MakePlan(clsWaypoint& p, double depLat, double depLon, std::vector<RoutePoint> points,
                     double arrLat, double arrLon, const AircraftState& aircraft = {}) {
    p.depIdent = "DEP";
    p.depLat = depLat;
    p.depLon = depLon;
    p.arrIdent = "ARR";
    p.arrLat = arrLat;
    p.arrLon = arrLon;
    p.wptCount = 0;
    for (const RoutePoint& w : points)
        AppendWaypoint(p,
                       WaypointArgs{w.ident, w.ident, w.kind, w.lat, w.lon, w.speed, w.altitude,
                                    w.freq, w.segment},
                       aircraft);
    p.activeIndex = p.wptCount > 0 ? 0 : -1;
}

}  // namespace volmira::test
