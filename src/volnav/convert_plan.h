// volnav convert-plan: an FS9 or FSX .PLN or an X-Plane .fms plan becomes a Volmira plan file
// (FLPN/NAME.VRT). With the database, the airports, runways and waypoints are taken from it
// (name, position, kind, frequency, runway heading, length and ILS), so that a plan reads the
// same as one built on the CDU.
#pragma once

#include <optional>
#include <string>

#include "volnav/build_db.h"

namespace volmira::volnav {

struct ConvertPlanOptions {
    std::string planFile;  // none with route
    std::string outFile;   // .../FLPN/NAME.VRT; NAME becomes the plan's name (NAV DATA)
    std::string dataDir;   // the DATA folder; empty when none is given
    std::optional<std::string> route = std::nullopt;  // an ICAO route string (--route "TEXT")
};

// 0 written; 1 the output name is not a plan file name; 2 the plan (a line, named by its
// number), the database or Volmira.ini cannot be read, and nothing is written; 3 the file
// cannot be written.
int ConvertPlan(const ConvertPlanOptions& options, const Console& console);

}  // namespace volmira::volnav
