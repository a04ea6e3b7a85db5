// GPS1.1 route files (FLPN/<name>.TXT): one named point a line with its position in degrees,
// minutes and seconds; lines beginning with ";" are comments. An import replaces only the route
// of the plan: its profile, departure and arrival stay.
#pragma once

#include <string>

#include "flightplan/procedure_legs.h"
#include "flightplan/waypoint.h"
#include "navdata/aircraft_state.h"
#include "navdata/lists.h"

namespace volmira {

// A point line: exactly 47 characters with ":" at these columns.
inline constexpr int kGps11LineLength = 47;

// Imports FLPN/fileName into the plan as fixes ("FIX", segment "WPT", no constraints): 0, 1 (no
// name, not a plain name, or no such file), 2 (cannot be opened), or 1000 + n when line n breaks
// the layout (the route is then empty). The leg counts become 0. On 0 navData is the file name
// without its last four characters and the waypoint page shows page 1 of wptCount div 5 + 1.
// A degree, minute or second field that is not a number throws ConversionError: the points
// before it stay in the route and navData is unchanged.
int ImportGps11Plan(const std::string& flpnDir, const std::string& fileName, clsWaypoint& plan,
                    ProcedureLegCounts& counts, const AircraftState& aircraft,
                    PagedList& waypointPages);

}  // namespace volmira
