// A waypoint as the data describes it (a database entry, a plan file line, a procedure leg):
// what route editing needs to put it into a plan.
#pragma once

#include <cstdint>
#include <string>

namespace volmira {

// The arguments that make a new waypoint (from the database, a file or a procedure).
struct WaypointArgs {
    std::string ident;
    std::string name;
    std::string kind;             // "VOR", "DMV", "NDB", "DMN", "FIX" or another code
    double lat = 0;               // degrees, north positive
    double lon = 0;               // degrees, east positive
    double speed = -1;            // kt, or Mach below 1; -1 none
    int32_t altitude = -1;        // ft; -1 none
    std::string freq;             // navaid frequency text, empty for a fix
    std::string segment = "WPT";  // "WPT", "SID" or "STA"
};

}  // namespace volmira
