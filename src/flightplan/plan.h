// Whole-plan operations: reset, clearing the route, the aircraft profile from the settings file
// and the completeness check that EXEC and SAVE apply.
#pragma once

#include <string>

#include "flightplan/waypoint.h"
#include "navdata/settings.h"

namespace volmira {

// Empties every text and zeroes every number of the plan (speeds and altitudes of the waypoints
// -1, activeIndex -1, tcLegIndex and tdLegIndex -1), then reads the aircraft profile from the
// settings. activeRange and the display members (ndScale, ndCentreX, ndCentreY) are left alone.
// Throws ConversionError when a speed in the settings file is not a number.
void ResetPlan(clsWaypoint& plan, const Settings& settings);

// As ResetPlan for sidName, starName, the runway display points, the waypoints and the route
// state; keeps the aircraft profile and the other departure and arrival members; reads nothing.
void ClearRoute(clsWaypoint& plan);

// Reads MODEL, NAVDATA, CLBSPD, CLBVS, CRZSPD, CRZALT, DESSPD, DESVS (negated), RESTSPD and
// RESTALT of section AIRCRAFT into the plan, in this order. A speed that is not a decimal number
// throws ConversionError; the members read before it keep their new values.
void LoadAircraftProfile(clsWaypoint& plan, const Settings& settings);

// The first thing missing for EXEC and SAVE, or the empty text: "1UNABLE MODEL" ...
// "3NOTHING WPT". The first character is the CDU page to open (1 AIRCRAFT, 2 DEP/ARR, 3 WPT).
std::string CheckPlan(const clsWaypoint& plan);

}  // namespace volmira
