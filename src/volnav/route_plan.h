// ICAO route strings and the database: a route becomes an imported plan (its airports, SID and
// STAR, and its points with the fixes of its airways in order), and a plan becomes a route
// string again (its airways written as airways where its fixes follow one).
#pragma once

#include <string>

#include "flightplan/waypoint.h"
#include "volnav/imported_plan.h"

namespace volmira::volnav {

// The route's points with their positions: the named ones from nav.txt and fix.txt of dataDir
// (of its identifier the one nearest to the point before it, the first one nearest to the
// departure airport), the airways' from awy.txt, the positions as written. The first token (after
// a speed/level group) is the departure airport and the last the arrival airport, both in
// apt.txt; a procedure name after the departure is the SID, one before the arrival the STAR,
// named in plan.sid and plan.star (BuildPlan takes their legs from the program folder; the
// transition, a point, stands beside it in the route). The first speed/level group gives the
// cruise level. Throws PlanFormatError naming every point and airway of the route that cannot
// be taken (all of them in one message), and when dataDir is empty or has no apt.txt.
ImportedPlan ReadRoutePlan(const std::string& text, const std::string& dataDir);

// The plan as a route string: departure airport, the speed/level group of the cruise (when the
// profile gives speed and altitude), SID name, the waypoints of segment "WPT" (a run of them
// along an airway of dataDir's awy.txt as its first point, the airway and its last point), STAR
// name, arrival airport. A waypoint is written by its identifier when dataDir's database takes
// that identifier back to it (of the identifier the entry nearest to the point before, within
// 0.1 NM of the waypoint), else by its position. Without dataDir (empty) every waypoint is
// written by its identifier, and no airway.
std::string RouteString(const clsWaypoint& plan, const std::string& dataDir);

}  // namespace volmira::volnav
