// The vertical profile of the active plan, computed once when a plan is executed: the top of
// climb and top of descent, predicted altitudes and speeds for the waypoints without
// constraints, and for every waypoint without a navaid the navaid that tuning uses on its leg.
//
// Points of the route: -1 is the departure runway, 0 ... n-1 the waypoints, n the arrival
// runway. T/C leg L runs from point L to point L + 1 and tcDistance is measured forward from
// its start; T/D leg D runs from point D - 1 to point D and tdDistance is measured backward
// from its end.
#pragma once

#include <cstdint>

#include "flightplan/waypoint.h"

namespace volmira {

class Settings;

inline constexpr int32_t kDefaultEdaltFt = 500;

// Outside air temperature of the profile's model [deg C] at altitudeFt [ft].
double ProfileTemperature(double altitudeFt);
// True airspeed [kt] of a speed value (Mach when 0 < v < 1, else indicated knots) at an
// altitude [ft].
double ProfileTas(double speed, double altitudeFt);

// The profile with edaltFt [ft] as the altitude of descent waypoints that no lower constraint
// follows. Needs at least one waypoint and non-zero climbVs, descentVs and cruiseAltitude (the
// plan check guarantees them); does nothing on an empty plan.
void ComputeVerticalProfile(clsWaypoint& plan, int32_t edaltFt);
// The same with FMS/EDALT of the settings file (default 500), read at every run.
void ComputeVerticalProfile(clsWaypoint& plan, const Settings& settings);

}  // namespace volmira
