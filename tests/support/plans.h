// Plans for the tests, benchmarks and fuzz targets: an aircraft profile (by default that of the
// sample settings), the departure and arrival runways, and a plan from a departure position
// through route points to an arrival position, built with the route operations.
#pragma once

#include <cstdint>
#include <vector>

#include "flightplan/route.h"
#include "flightplan/waypoint.h"
#include "navdata/aircraft_state.h"

namespace volmira::test {

// An aircraft profile as a plan holds it; by default that of the sample settings.
struct ProfileValues {
    const char* model = "B737-800";
    const char* navData = "TEST";
    double climbSpeed = 280;
    int32_t climbVs = 2500;
    double cruiseSpeed = 0.78;
    int32_t cruiseAltitude = 31000;
    double descentSpeed = 280;
    int32_t descentVs = -2000;
    double restrictionSpeed = 250;
    int32_t restrictionAltitude = 10000;
};

inline void SetProfile(clsWaypoint& p, const ProfileValues& v) {
    p.model = v.model;
    p.navData = v.navData;
    p.climbSpeed = v.climbSpeed;
    p.climbVs = v.climbVs;
    p.cruiseSpeed = v.cruiseSpeed;
    p.cruiseAltitude = v.cruiseAltitude;
    p.descentSpeed = v.descentSpeed;
    p.descentVs = v.descentVs;
    p.restrictionSpeed = v.restrictionSpeed;
    p.restrictionAltitude = v.restrictionAltitude;
}

// The aircraft profile of the sample settings, with another cruise.
inline void SetProfile(clsWaypoint& p, int32_t cruiseFt = 31000, double cruiseSpeed = 0.78) {
    SetProfile(p, ProfileValues{.cruiseSpeed = cruiseSpeed, .cruiseAltitude = cruiseFt});
}

// A plan's departure or arrival: the airport and the runway end.
struct RunwayEnd {
    const char* ident;
    double lat, lon;
    const char* runway;
    int32_t heading;
    int32_t lengthFt;
    const char* ilsFreq = "";
    int32_t ilsCourse = 0;
    const char* name = "";
};

inline void SetDeparture(clsWaypoint& p, const RunwayEnd& r) {
    p.depIdent = r.ident;
    p.depName = r.name;
    p.depLat = r.lat;
    p.depLon = r.lon;
    p.depRunway = r.runway;
    p.depRunwayHeading = r.heading;
    p.depRunwayLength = r.lengthFt;
    p.depIlsFreq = r.ilsFreq;
    p.depIlsCourse = r.ilsCourse;
}

inline void SetArrival(clsWaypoint& p, const RunwayEnd& r) {
    p.arrIdent = r.ident;
    p.arrName = r.name;
    p.arrLat = r.lat;
    p.arrLon = r.lon;
    p.arrRunway = r.runway;
    p.arrRunwayHeading = r.heading;
    p.arrRunwayLength = r.lengthFt;
    p.arrIlsFreq = r.ilsFreq;
    p.arrIlsCourse = static_cast<int16_t>(r.ilsCourse);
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
