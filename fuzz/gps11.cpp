// A GPS1.1 route file of any content imported into a plan.
#include <cstdint>
#include <string>

#include "flightplan/gps11.h"
#include "flightplan/plan_file.h"
#include "fuzz_files.h"
#include "navdata/text.h"

using namespace volmira;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteInput("FLPN/R.TXT", data, size);
    // The plan outlives the call, so each import starts from whatever the previous input left in
    // it.
    static clsWaypoint plan;
    AircraftState aircraft;
    ProcedureLegCounts counts;
    PagedList pages;
    try {
        int result =
            ImportGps11Plan(fuzzing::RunDir() + "/FLPN", "R.TXT", plan, counts, aircraft, pages);
        if (result > kLoadBadLine && plan.wptCount != 0) __builtin_trap();
        // A successful import names the plan after the file without its extension, R for R.TXT.
        if (result == kLoadOk && plan.navData != "R") __builtin_trap();
    } catch (const ConversionError&) {
    }
    // This also runs after a ConversionError, and the negated range test catches NaN as well.
    for (int i = 0; i < plan.wptCount; ++i)
        if (!(plan.wptLat[i] >= -91 && plan.wptLat[i] <= 91)) __builtin_trap();
    return 0;
}
