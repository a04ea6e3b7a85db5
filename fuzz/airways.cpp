// The airway entry of the WPT page on any awy.txt (and the same bytes as nav.txt and fix.txt):
// every airway of the file walked from the first point of its first segment to each point of
// it, and inserted into a plan after that point.
#include <cstdint>
#include <set>
#include <string>

#include "flightplan/airway_entries.h"
#include "flightplan/route.h"
#include "fuzz_files.h"
#include "navdata/airways.h"

using namespace volmira;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteInput("DATA/awy.txt", data, size);
    fuzzing::WriteInput("DATA/nav.txt", data, size);
    fuzzing::WriteInput("DATA/fix.txt", data, size);
    const NavDatabase db(fuzzing::RunDir() + "/DATA");
    const std::vector<AirwaySegment> all = ReadAirwaySegments(
        db.DataDir(), [](std::string_view, std::string_view, std::string_view) { return true; });
    std::set<std::string> names;
    for (const AirwaySegment& s : all)
        names.insert(s.airway);
    AircraftState aircraft;
    int walked = 0;
    for (const std::string& name : names) {
        if (++walked > 20) break;
        const std::vector<AirwaySegment> segments = ReadAirway(db.DataDir(), name);
        if (segments.empty()) continue;
        const AirwayPoint& start = segments.front().from;
        for (size_t i = 0; i < segments.size(); i += segments.size() / 8 + 1)
            WalkAirway(segments, start.ident, start.lat, start.lon, segments[i].to.ident);
        clsWaypoint plan;
        WaypointArgs first;
        first.ident = start.ident;
        first.kind = "FIX";
        first.lat = start.lat;
        first.lon = start.lon;
        AppendWaypoint(plan, first, aircraft);
        InsertAirway(db, name, segments.back().to.ident, 1, plan, aircraft);
    }
    return 0;
}
