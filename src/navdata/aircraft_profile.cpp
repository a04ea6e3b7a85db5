/*
 * Fills an AircraftProfile from the settings in one pass, giving each read a fallback equal to the
 * struct's own default, so no key needs a separate presence check; the speeds pass through as
 * unparsed text.
 */
#include "navdata/aircraft_profile.h"

namespace volmira {

AircraftProfile ReadAircraftProfile(const Settings& s) {
    const std::string section = "AIRCRAFT";
    AircraftProfile p;
    p.model = s.ReadString(section, "MODEL", "");
    p.navData = s.ReadString(section, "NAVDATA", "");
    p.climbSpeed = s.ReadString(section, "CLBSPD", "0");
    p.climbVs = s.ReadInteger(section, "CLBVS", 0);
    p.cruiseSpeed = s.ReadString(section, "CRZSPD", "0");
    p.cruiseAltitude = s.ReadInteger(section, "CRZALT", 0);
    p.descentSpeed = s.ReadString(section, "DESSPD", "0");
    p.descentVs = s.ReadInteger(section, "DESVS", 0);
    p.restrictionSpeed = s.ReadInteger(section, "RESTSPD", 0);
    p.restrictionAltitude = s.ReadInteger(section, "RESTALT", 0);
    return p;
}

}  // namespace volmira
