// The aircraft profile of the settings file (section AIRCRAFT) as written there: the texts of the
// speeds stay texts, because a speed may be a Mach number or a speed in knots and the plan decides
// what a text that is no number means.
#pragma once

#include <cstdint>
#include <string>

#include "navdata/settings.h"

namespace volmira {

struct AircraftProfile {
    std::string model;                // MODEL
    std::string navData;              // NAVDATA
    std::string climbSpeed = "0";     // CLBSPD, a decimal number's text
    int32_t climbVs = 0;              // CLBVS, ft/min
    std::string cruiseSpeed = "0";    // CRZSPD
    int32_t cruiseAltitude = 0;       // CRZALT, ft
    std::string descentSpeed = "0";   // DESSPD
    int32_t descentVs = 0;            // DESVS, ft/min, positive as written
    int32_t restrictionSpeed = 0;     // RESTSPD, kt
    int32_t restrictionAltitude = 0;  // RESTALT, ft
};

// The ten keys of section AIRCRAFT; a missing file, section or key gives the default above.
AircraftProfile ReadAircraftProfile(const Settings& settings);

}  // namespace volmira
