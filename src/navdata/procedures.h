// SID and STAR procedures: one text file per procedure under DATA/SID/<airport>/ or
// DATA/STAR/<airport>/ (any *.txt, letter case ignored). A leg line is at least 70 characters long
// and does not begin with ";": the navaid columns, then speed and altitude.
#pragma once

#include <string>
#include <vector>

#include "navdata/lists.h"
#include "navdata/waypoint_args.h"

namespace volmira {

enum class ProcedureKind { Sid, Star };

// The procedure directory of the airport (an identifier without trailing blanks) for that kind,
// or empty when the identifier is empty or not a plain name (it comes from data and plan files,
// so it must not lead elsewhere).
std::string ProcedureDirectory(const std::string& dataDir, const std::string& airport,
                               ProcedureKind kind);

// Clears the file list, then lists the procedure file names of the airport, sorted without
// regard to case, on page 1 of (n - 1) div 5 + 1. False when there is none.
bool ListProcedures(const std::string& dataDir, const std::string& airport, ProcedureKind kind,
                    PagedList& files);

// The leg lines of the airport's procedure file, in file order. False when the file name is not
// a plain name or the file cannot be read.
bool ReadProcedureLegLines(const std::string& dataDir, const std::string& airport,
                           ProcedureKind kind, const std::string& fileName,
                           std::vector<std::string>& legLines);

// The waypoint of a leg line, segment "SID" or "STA". Throws ConversionError when its position,
// speed or altitude is not a number.
WaypointArgs ProcedureLegFromLine(const std::string& line, ProcedureKind kind);

}  // namespace volmira
