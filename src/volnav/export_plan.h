// volnav export-plan: a Volmira plan file (FLPN/NAME.VRT) as a FlightGear route manager file, so
// that the plan flown with Volmira shows in FlightGear's own route manager and map.
#pragma once

#include <string>

#include "flightplan/waypoint.h"
#include "volnav/build_db.h"

namespace volmira::volnav {

struct ExportPlanOptions {
    std::string planFile;        // .../FLPN/NAME.VRT
    std::string flightGearFile;  // the route file to write
};

// The route file of the plan: a PropertyList of version 2 with the departure and destination
// airports and runways (and the names of the SID and STAR whose legs the plan holds, as
// volmira-sid and volmira-star), the cruise altitude, and as wp elements: the departure (its
// runway, or the airport as a navaid, with its position), one per waypoint ("navaid" for the
// radio navaids VOR, DMV, NDB and DMN, "basic" for the others, with the whole identifier where
// the name holds the one it was cut from, lat and lon, the altitude of a waypoint that has one
// ("at"), SID and STAR legs marked departure and arrival), and the arrival likewise. Lines
// without their ends.
std::vector<std::string> FlightGearRouteLines(const clsWaypoint& plan);

// 0 written; 2 the plan file cannot be read as LOAD reads it (its line named), nothing written;
// 3 the route file cannot be written (with the reason).
int ExportPlan(const ExportPlanOptions& options, const Console& console);

}  // namespace volmira::volnav
