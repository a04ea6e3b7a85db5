// A .VRT plan file of any content: loaded, written again, and the written file loaded back.
#include <cstdint>
#include <string>

#include "flightplan/plan_file.h"
#include "fuzz_files.h"

using namespace volmira;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteInput("FLPN/F.VRT", data, size);
    const std::string flpn = fuzzing::RunDir() + "/FLPN";
    static clsWaypoint plan;
    Settings settings;  // no file: the profile's defaults
    AircraftState aircraft;
    ProcedureLegCounts counts;
    PagedList pages;
    int result =
        LoadPlan(flpn, "F.VRT", plan, ReadAircraftProfile(settings), counts, aircraft, pages);
    if (result != kLoadOk && result < kLoadBadLine) __builtin_trap();
    if (plan.wptCount < 0 || plan.wptCount > kMaxWaypoints) __builtin_trap();
    if (result == kLoadOk) {
        WritePlanFile(plan, flpn + "/G.VRT");
        LoadPlan(flpn, "G.VRT", plan, ReadAircraftProfile(settings), counts, aircraft, pages);
    }
    return 0;
}
