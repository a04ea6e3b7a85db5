// A SID and a STAR file of any content loaded into a plan with an en-route waypoint.
#include <cstdint>
#include <string>

#include "flightplan/plan.h"
#include "flightplan/procedure_legs.h"
#include "flightplan/route.h"
#include "fuzz_files.h"
#include "navdata/text.h"

using namespace volmira;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::WriteInput("DATA/SID/KSEA/P1.txt", data, size);
    fuzzing::WriteInput("DATA/STAR/KPDX/P1.txt", data, size);
    const std::string dataDir = fuzzing::RunDir() + "/DATA";
    static clsWaypoint plan;
    // The plan is static, so the route of the previous input has to go first; the identifiers then
    // match the KSEA and KPDX directories written above.
    ClearRoute(plan);
    plan.depIdent = "KSEA";
    plan.arrIdent = "KPDX";
    AircraftState aircraft;
    ProcedureLegCounts counts;
    PagedList pages;
    AppendWaypoint(plan, WaypointArgs{"OLM", "", "FIX", 46.9, -122.9, -1, -1, "", "WPT"}, aircraft);
    // The second SID load meets a plan that already holds whatever the first SID and the STAR
    // added, with the same leg counts.
    for (ProcedureKind kind : {ProcedureKind::Sid, ProcedureKind::Star, ProcedureKind::Sid}) {
        try {
            LoadProcedure(dataDir, plan, kind, "P1.txt", counts, aircraft, pages);
        } catch (const ConversionError&) {
        }
    }
    RemoveProcedureLegs(plan, ProcedureKind::Sid, counts, aircraft);
    RemoveProcedureLegs(plan, ProcedureKind::Star, counts, aircraft);
    // The en-route waypoint belongs to neither procedure, so it must survive both removals, even
    // when a load stopped with a ConversionError.
    if (plan.wptCount < 1 || plan.wptCount > kMaxWaypoints) __builtin_trap();
    PagedList files;
    ListProcedures(dataDir, plan, ProcedureKind::Sid, files);
    return 0;
}
