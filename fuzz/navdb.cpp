// The database lookups on any apt.txt, nav.txt and fix.txt, and the VORs' declinations of any
// navdecl.txt; the first bytes are the identifier.
#include <cstdint>
#include <string>

#include "flightplan/database_entries.h"
#include "flightplan/route.h"
#include "flightplan/waypoint.h"
#include "fuzz_files.h"
#include "navdata/text.h"

using namespace volmira;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The identifier is also the start of all four files, so a lookup has a chance to match; an
    // input of 3 bytes gives 3 characters.
    std::string ident(reinterpret_cast<const char*>(data), size < 5 ? size : 5);
    fuzzing::WriteInput("DATA/apt.txt", data, size);
    fuzzing::WriteInput("DATA/nav.txt", data, size);
    fuzzing::WriteInput("DATA/fix.txt", data, size);
    fuzzing::WriteInput("DATA/navdecl.txt", data, size);
    NavDatabase db(fuzzing::RunDir() + "/DATA");
    static clsWaypoint plan;
    AircraftState aircraft;
    PagedList list;
    if (db.FindAirport(ident, list)) {
        for (const std::string& entry : list.items) {
            // Each entry has its own try, so one that fails to convert does not keep the later
            // ones from being used.
            try {
                SetDepartureFromEntry(plan, entry);
                SetArrivalFromEntry(plan, entry);
            } catch (const ConversionError&) {
            }
        }
    }
    try {
        // The sixth byte picks position 0 to 3, so 7 gives 3; inputs of five bytes or fewer use 0.
        int position = size > 5 ? data[5] % 4 : 0;
        WaypointLookup r = FindWaypoint(db, ident, position, plan, aircraft, list);
        if (r == WaypointLookup::Several)
            for (const std::string& entry : list.items) {
                try {
                    AppendWaypoint(plan, WaypointFromEntry(entry), aircraft);
                } catch (const ConversionError&) {
                }
            }
    } catch (const ConversionError&) {
    }
    SetStationDeclinations(plan, db.DataDir());
    // The static plan grows from input to input; emptying it above 400 leaves at least 112 of the
    // 512 places free.
    if (plan.wptCount > 400) plan.wptCount = 0;  // keep room for the next inputs
    return 0;
}
