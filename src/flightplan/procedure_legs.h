// SID and STAR legs in the plan: the procedure files of the plan's departure (SID) or arrival
// (STAR) airport, and the legs of one of them put into the route or taken out of it.
#pragma once

#include <cstdint>
#include <string>

#include "flightplan/waypoint.h"
#include "navdata/aircraft_state.h"
#include "navdata/lists.h"
#include "navdata/procedures.h"

namespace volmira {

// How many legs of the current SID ("SID" segment) and STAR ("STA" segment) stand in the modified
// plan. The CDU owns it; both start at 0.
struct ProcedureLegCounts {
    int sidLegs = 0;
    int starLegs = 0;
};

// The airport of the kind: the plan's departure (SID) or arrival (STAR) identifier without
// trailing blanks.
std::string ProcedureAirport(const clsWaypoint& plan, ProcedureKind kind);

// ProcedureDirectory and ListProcedures of the plan's airport.
std::string ProcedureDirectory(const std::string& dataDir, const clsWaypoint& plan,
                               ProcedureKind kind);
bool ListProcedures(const std::string& dataDir, const clsWaypoint& plan, ProcedureKind kind,
                    PagedList& files);

// Deletes the first waypoint of the kind's segment as many times as the leg count says (a round
// that finds none deletes nothing), then sets the count to 0. The procedure name is the caller's.
// keptIndex, when given, is limited at each deletion as DeleteWaypoint limits it.
void RemoveProcedureLegs(clsWaypoint& plan, ProcedureKind kind, ProcedureLegCounts& counts,
                         const AircraftState& aircraft, int32_t* keptIndex = nullptr);

// Replaces the kind's legs by those of the file: SID legs are inserted at the start of the route
// in file order, STAR legs appended at its end; each leg is counted (also one that a full plan
// refuses). Then sidName (starName) = the file name without its extension, cut to 12, and the
// waypoint page has wptCount div 5 + 1 pages.
// False, with nothing changed, when the file name is not a plain name or the file cannot be read.
// A leg whose position, speed or altitude is not a number throws ConversionError: the legs
// before it stay in the plan and are counted. keptIndex is limited as the old legs are removed
// (RemoveProcedureLegs).
bool LoadProcedure(const std::string& dataDir, clsWaypoint& plan, ProcedureKind kind,
                   const std::string& fileName, ProcedureLegCounts& counts,
                   const AircraftState& aircraft, PagedList& waypointPages,
                   int32_t* keptIndex = nullptr);

}  // namespace volmira
