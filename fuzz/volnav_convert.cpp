// Telling the plan formats apart and building the plan object from what was read, on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "navdata/settings.h"
#include "volnav/plan_builder.h"

using namespace volmira;
using namespace volmira::volnav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ImportedPlan imported = ReadPlan(std::string(reinterpret_cast<const char*>(data), size));
        clsWaypoint plan;
        std::vector<std::string> notes, warnings;
        BuildPlan(imported, nullptr, "FUZZ", plan, notes, warnings);
        PlanFileLines(plan);
    } catch (const PlanFormatError&) {
    }
    return 0;
}
