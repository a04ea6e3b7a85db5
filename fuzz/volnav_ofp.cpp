// A plan of any bytes (SimBrief's OFP among the formats) read, built with the SIDs and STARs of a
// program folder (the procedures it names replacing its own points), written as a plan file and a
// FlightGear route, and that route read back: a plan or PlanFormatError, nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "fuzz_files.h"
#include "volnav/export_plan.h"
#include "volnav/plan_builder.h"

using namespace volmira;
using namespace volmira::volnav;

namespace {

// A program folder's procedures, SUMMA1 of KSEA and HHOOD4 of KPDX and a broken one, written once.
const std::string& ProcedureData() {
    static const std::string dir = [] {
        const std::string legs[][2] = {
            {"DATA/SID/KSEA/SUMMA1.txt",
             "FOURTFOURT                    47.297764-122.484147      FIX250   5000 \n"
             "SUMMASUMMA                    46.617858-121.988322      FIX           \n"},
            {"DATA/STAR/KPDX/HHOOD4.txt",
             "LAVAALAVAA                    45.746667-121.855556      FIX      13000\n"},
            {"DATA/STAR/KPDX/BROKEN.txt",
             "LAVAALAVAA                    45.7x6667-121.855556      FIX      13000\n"}};
        for (const auto& [path, text] : legs)
            fuzzing::WriteInput(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        return fuzzing::RunDir() + "/DATA";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ImportedPlan imported = ReadPlan(std::string(reinterpret_cast<const char*>(data), size));
        clsWaypoint plan;
        std::vector<std::string> notes, warnings;
        BuildPlan(imported, nullptr, "FUZZ", plan, notes, warnings, ProcedureData());
        if (plan.wptCount < 1 || plan.wptCount > kMaxWaypoints) __builtin_trap();
        PlanFileMisfit(plan);
        PlanFileLines(plan);
        std::string route;
        for (const std::string& line : FlightGearRouteLines(plan))
            route += line + "\r\n";
        ReadPlan(route);
    } catch (const PlanFormatError&) {
    }
    return 0;
}
