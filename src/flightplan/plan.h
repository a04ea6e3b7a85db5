// Whole-plan operations: reset, clearing the route, the aircraft profile of the settings file
// and the completeness check that EXEC and SAVE apply.
#pragma once

#include <string>

#include "flightplan/waypoint.h"
#include "navdata/aircraft_profile.h"

namespace volmira {

// Empties every text and zeroes every number of the plan (speeds and altitudes of the waypoints
// -1, activeIndex -1, tcLegIndex and tdLegIndex -1), then loads the aircraft profile.
// Throws ConversionError when a speed of the profile is not a number.
void ResetPlan(clsWaypoint& plan, const AircraftProfile& profile);

// As ResetPlan for sidName, starName, the waypoints and the route
// state; keeps the aircraft profile and the other departure and arrival members; reads nothing.
void ClearRoute(clsWaypoint& plan);

// Puts the profile into the plan in the order of the file's keys: MODEL, NAVDATA, CLBSPD,
// CLBVS, CRZSPD, CRZALT, DESSPD, DESVS (negated), RESTSPD and RESTALT; the vertical speeds and
// the restriction speed are kept in 16 bits. A speed that is not a decimal number throws
// ConversionError; the members put in before it keep their new values.
void LoadAircraftProfile(clsWaypoint& plan, const AircraftProfile& profile);

// The first thing missing for EXEC and SAVE, or the empty text: "1UNABLE MODEL" ...
// "3NOTHING WPT". The first character is the CDU page to open (1 AIRCRAFT, 2 DEP/ARR, 3 WPT).
std::string CheckPlan(const clsWaypoint& plan);

}  // namespace volmira
