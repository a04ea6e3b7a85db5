// The SIDs and STARs that a plan names, found by their names among the procedure files of the
// program folder (DATA/SID/<airport>/ and DATA/STAR/<airport>/, the files that the DEP/ARR page
// lists), so that the plan gets their legs as the DEP/ARR page would give them.
#pragma once

#include <string>
#include <vector>

#include "navdata/procedures.h"
#include "navdata/waypoint_args.h"

namespace volmira::volnav {

struct NamedProcedure {
    std::string fileName;            // as the folder has it: "SUMMA1.txt"
    std::string path;                // the file, for the summary
    std::vector<WaypointArgs> legs;  // in file order, segment "SID" or "STA"
};

// The procedure `name` of the airport: the file of the airport's SID (STAR) folder whose name
// without ".txt" is `name` (letter case ignored), else the part of `name` before a "." (a
// transition written after it: HHOOD4.BTG is HHOOD4). False with the reason in `problem` when
// the folder has none of that name, or when a leg of the file is not a number where it must be
// one (the DEP/ARR page would stop in the middle of it).
bool FindNamedProcedure(const std::string& dataDir, const std::string& airport, ProcedureKind kind,
                        const std::string& name, NamedProcedure& found, std::string& problem);

}  // namespace volmira::volnav
