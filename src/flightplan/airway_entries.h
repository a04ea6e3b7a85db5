// An airway into the plan: the points of an airway from the waypoint before a place of the route
// to a fix further on the airway, inserted at that place as waypoints of the database.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "flightplan/waypoint.h"
#include "navdata/aircraft_state.h"
#include "navdata/airways.h"
#include "navdata/navdb.h"

namespace volmira {

// What InsertAirway did; only Added changes the plan.
enum class AirwayInsertion {
    Added,
    AirwayNotInDatabase,  // DATA/awy.txt has no airway of the name (or there is no such file)
    NoWaypointBefore,     // the place is the first of the route
    StartNotOn,           // the waypoint before the place is not on the airway
    EndNotOn,             // the fix is not on the airway from that waypoint
    WrongWay,             // the fix lies only against the airway's one-way direction
    SameFix,              // the fix is the waypoint before the place
    RouteFull,            // the points do not fit into the plan's 512 waypoints
};

// The database's waypoint for each point of an airway: of the point's identifier the nav.txt or
// fix.txt entry nearest to the airway's position within kOnAirwayNm, one of the point's kind
// first (as a plan's navaid or fix is taken from the database); a point the database lacks
// stays a fix at the airway's position. All are waypoints without constraints, segment "WPT".
std::vector<WaypointArgs> AirwayWaypoints(const NavDatabase& db,
                                          const std::vector<AirwayPoint>& points);
// The same from the entries of the points' identifiers read already (NavDatabase's
// WaypointEntriesOf), for a reader that looks up many at once.
std::vector<WaypointArgs> AirwayWaypoints(
    const std::map<std::string, std::vector<std::string>>& entries,
    const std::vector<AirwayPoint>& points);

// The points of the airway after the waypoint before `position` up to the fix, inserted at
// `position` (appended when it is wptCount), in order, when all fit. The plan is unchanged
// otherwise.
AirwayInsertion InsertAirway(const NavDatabase& db, const std::string& airway,
                             const std::string& fix, int32_t position, clsWaypoint& plan,
                             const AircraftState& aircraft);

}  // namespace volmira
