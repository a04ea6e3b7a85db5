/*
 * Exchanges the SID or STAR legs of the route and keeps a count of each kind. LoadProcedure reads
 * the file, has RemoveProcedureLegs take out the old legs, then puts in the new ones, counting as
 * it goes. That count sets both where the next SID leg goes and how many rounds a later removal
 * makes, so it must stay with the plan it was counted for.
 */
#include "flightplan/procedure_legs.h"

#include <vector>

#include "flightplan/route.h"
#include "navdata/text.h"

namespace volmira {

namespace {

constexpr int kProcedureNameLength = 12;

int& LegCount(ProcedureLegCounts& counts, ProcedureKind kind) {
    return kind == ProcedureKind::Sid ? counts.sidLegs : counts.starLegs;
}

}  // namespace

std::string ProcedureAirport(const clsWaypoint& plan, ProcedureKind kind) {
    return TrimRight(kind == ProcedureKind::Sid ? plan.depIdent : plan.arrIdent);
}

std::string ProcedureDirectory(const std::string& dataDir, const clsWaypoint& plan,
                               ProcedureKind kind) {
    return ProcedureDirectory(dataDir, ProcedureAirport(plan, kind), kind);
}

bool ListProcedures(const std::string& dataDir, const clsWaypoint& plan, ProcedureKind kind,
                    PagedList& files) {
    return ListProcedures(dataDir, ProcedureAirport(plan, kind), kind, files);
}

void RemoveProcedureLegs(clsWaypoint& plan, ProcedureKind kind, ProcedureLegCounts& counts,
                         const AircraftState& aircraft, int32_t* keptIndex) {
    int& count = LegCount(counts, kind);
    const std::string segment = kind == ProcedureKind::Sid ? "SID" : "STA";
    // Each round deletes at most one leg and searches again from index 0, since a deletion moves
    // the elements behind it. The count is lowered only after the loop, because it is the loop's
    // limit.
    for (int round = 0; round < count; ++round) {
        for (int i = 0; i < plan.wptCount; ++i)
            if (plan.wptSegment[i] == segment) {
                DeleteWaypoint(plan, i, aircraft, keptIndex);
                break;
            }
    }
    count = 0;
}

bool LoadProcedure(const std::string& dataDir, clsWaypoint& plan, ProcedureKind kind,
                   const std::string& fileName, ProcedureLegCounts& counts,
                   const AircraftState& aircraft, PagedList& waypointPages, int32_t* keptIndex) {
    std::vector<std::string> lines;
    // Read before the removal, so that a file that cannot be read leaves the old legs in place.
    if (!ReadProcedureLegLines(dataDir, ProcedureAirport(plan, kind), kind, fileName, lines))
        return false;

    RemoveProcedureLegs(plan, kind, counts, aircraft, keptIndex);
    int& count = LegCount(counts, kind);
    for (const std::string& line : lines) {
        WaypointArgs w = ProcedureLegFromLine(line, kind);
        // The removal left count at 0, so SID legs go to positions 0, 1, 2 and so on, ahead of the
        // rest of the route.
        if (kind == ProcedureKind::Sid)
            InsertWaypoint(plan, w, count, aircraft);
        else
            AppendWaypoint(plan, w, aircraft);
        // Raised leg by leg, so that a throw on the third line leaves 2 and a later removal still
        // finds the first two.
        ++count;
    }
    // Takes off four characters for the extension before cutting: a file name of 20 characters
    // gives 16, then 12.
    std::string name = Left(Left(fileName, Length(fileName) - 4), kProcedureNameLength);
    (kind == ProcedureKind::Sid ? plan.sidName : plan.starName) = name;
    SetWaypointPageCount(waypointPages, plan.wptCount);
    RecomputeLegs(plan, aircraft);
    return true;
}

}  // namespace volmira
