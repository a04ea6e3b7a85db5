// Telling the plan formats apart, building the plan object from what was read and writing it
// (the plan file, the FlightGear route), on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "navdata/settings.h"
#include "volnav/export_plan.h"
#include "volnav/plan_builder.h"

using namespace volmira;
using namespace volmira::volnav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ImportedPlan imported = ReadPlan(std::string(reinterpret_cast<const char*>(data), size));
        clsWaypoint plan;
        std::vector<std::string> notes, warnings;
        BuildPlan(imported, nullptr, "FUZZ", plan, notes, warnings);
        PlanFileMisfit(plan);
        PlanFileLines(plan);
        FlightGearRouteLines(plan);
    } catch (const PlanFormatError&) {
    }
    return 0;
}
