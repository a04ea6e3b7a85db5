// SID and STAR procedures: one text file per procedure under DATA/SID/<airport>/ or
// DATA/STAR/<airport>/ (any *.txt, letter case ignored). The airport is the modified plan's
// departure (SID) or arrival (STAR) identifier without trailing blanks. A leg line is at least 70
// characters long and does not begin with ";": the navaid columns, then speed and altitude.
#pragma once

#include <string>

#include "flightplan/waypoint.h"
#include "navdata/lists.h"
#include "simlink/aircraft_state.h"

namespace volmira {

enum class ProcedureKind { Sid, Star };

// How many legs of the current SID ("SID" segment) and STAR ("STA" segment) stand in the modified
// plan. The CDU owns it; both start at 0.
struct ProcedureLegCounts {
    int sidLegs = 0;
    int starLegs = 0;
};

// The procedure directory of the plan's airport for that kind, or empty when the identifier is
// empty or not a plain name (it comes from data and plan files, so it must not lead elsewhere).
std::string ProcedureDirectory(const std::string& dataDir, const clsWaypoint& plan,
                               ProcedureKind kind);

// Clears the file list, then lists the procedure file names of the airport, sorted without
// regard to case, on page 1 of (n - 1) div 5 + 1. False when there is none.
bool ListProcedures(const std::string& dataDir, const clsWaypoint& plan, ProcedureKind kind,
                    PagedList& files);

// Deletes the first waypoint of the kind's segment as many times as the leg count says (a round
// that finds none deletes nothing), then sets the count to 0. The procedure name is the caller's.
void RemoveProcedureLegs(clsWaypoint& plan, ProcedureKind kind, ProcedureLegCounts& counts,
                         const AircraftState& aircraft);

// Replaces the kind's legs by those of the file: SID legs are inserted at the start of the route
// in file order, STAR legs appended at its end; each leg is counted (also one that a full plan
// refuses). Then sidName (starName) = the file name without its extension, cut to 12, and the
// waypoint page has wptCount div 5 + 1 pages.
// False, with nothing changed, when the file name is not a plain name or the file cannot be read.
// A leg whose position, speed or altitude is not a number throws ConversionError: the legs
// before it stay in the plan and are counted.
bool LoadProcedure(const std::string& dataDir, clsWaypoint& plan, ProcedureKind kind,
                   const std::string& fileName, ProcedureLegCounts& counts,
                   const AircraftState& aircraft, PagedList& waypointPages);

}  // namespace volmira
