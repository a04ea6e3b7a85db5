// The aircraft's state as the last refresh read it from the simulator (the link writes it, every
// layer reads it; route editing takes its magnetic correction). All angles in degrees.
#pragma once

#include <cstdint>

#include "navdata/geo.h"

namespace volmira {

struct AircraftState {
    double trueHeading = 0;    // (0, 360], true
    double magHeading = 0;     // (0, 360]
    double trueTrack = 0;      // (0, 360], over the ground
    double magTrack = 0;       // (0, 360]
    double driftAngle = 0;     // heading minus track, signed
    double trueAirspeed = 0;   // kt
    double groundSpeed = 0;    // kt, >= 0
    double windSpeed = 0;      // kt, at the aircraft's altitude
    double windDirection = 0;  // (0, 360], where the wind comes from, true
    double altitude = 0;       // ft above sea level
    double latitude = 0;       // north positive
    double longitude = 0;      // east positive
    double verticalSpeed = 0;  // ft/min (stays 0 on FS6)
    double apHeading = 0;      // heading selected in the autopilot
    bool apAltitudeHold = false;
    double apAltitude = 0;  // ft, selected in the autopilot
    int32_t clockHour = 0, clockMinute = 0, clockSecond = 0;
    bool onGround = false;  // stays false on FS6
};

// True and magnetic values differ by magHeading - trueHeading [degrees].
inline double MagneticVariation(const AircraftState& s) {
    return s.magHeading - s.trueHeading;
}
// A true direction [degrees] made magnetic, not yet brought into (0, 360].
inline double MagneticUnwrapped(const AircraftState& s, double trueDeg) {
    return trueDeg + s.magHeading - s.trueHeading;
}
// A true direction [degrees] made magnetic, in (0, 360].
inline double MagneticFromTrue(const AircraftState& s, double trueDeg) {
    return NormaliseAngle(MagneticUnwrapped(s, trueDeg));
}

}  // namespace volmira
