// Database entries into the plan: a waypoint found by its identifier inserted into the route,
// and an apt.txt runway entry as the departure or the arrival.
#pragma once

#include <cstdint>
#include <string>

#include "flightplan/waypoint.h"
#include "navdata/aircraft_state.h"
#include "navdata/navdb.h"
#include "navdata/station_declinations.h"

namespace volmira {

// What FindWaypoint did.
enum class WaypointLookup {
    NotFound,  // no entry: the CDU shows "NOT IN DATA BASE"
    Added,     // exactly one: inserted at the position or appended (also when a full plan refused
               // it); the CDU lights EXEC and rebuilds the waypoint page
    Several,   // the selection list holds them, sorted, on page 1: the CDU keeps the position and
               // shows the waypoint selection page
};

// The entries of the identifier (NavDatabase::FindWaypointEntries); one entry becomes a
// waypoint of the plan at position (inserted when position < wptCount, else appended).
// Throws ConversionError when the one entry's position is not a number (plan unchanged).
WaypointLookup FindWaypoint(const NavDatabase& db, const std::string& ident, int32_t position,
                            clsWaypoint& plan, const AircraftState& aircraft, PagedList& selection);

// The departure (arrival) members of the plan from an apt.txt runway entry, field by field in
// the order of the record: a field that is not a number throws ConversionError and leaves the
// fields before it replaced. A blank ILS course leaves the plan's course as it was.
void SetDepartureFromEntry(clsWaypoint& plan, const std::string& entry);
void SetArrivalFromEntry(clsWaypoint& plan, const std::string& entry);

// The declination of every VOR of the plan (kinds "VOR" and "DMV") from DATA/navdecl.txt of the
// data directory (FindStationDeclinations); every other waypoint, and a VOR the file does not
// know, is left with none.
void SetStationDeclinations(clsWaypoint& plan, const std::string& dataDir);

}  // namespace volmira
