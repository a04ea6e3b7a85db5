// LNAV and VNAV states and the guidance flags, owned by the ND window.
#pragma once

#include <cstdint>

namespace volmira {

struct GuidanceState {
    int lnav = 0;           // 0 off, 1 direct, 2 route
    uint8_t lnavCycle = 0;  // passed through route: the next press from direct turns LNAV off
    int vnav = 0;           // 0 off, 1 on
    uint8_t waypointChanged = 0;
    uint8_t runwayLeg = 0;  // last waypoint passed, flying on to the arrival runway
    uint8_t machMode = 0;
    uint8_t aboveRestriction = 0, belowRestriction = 0;
    uint8_t climbToCruise = 0;
    uint8_t descentArmed = 0;
    uint8_t ilsTuned = 0;
    // Route mode holds the leg ([FMS] LNAVMODE=TRACK, read when route mode is engaged).
    uint8_t track = 0;
    // Where route mode was engaged: the leg to waypoint trackOriginIndex starts there.
    int trackOriginIndex = -1;
    double trackOriginLat = 0, trackOriginLon = 0;
};

}  // namespace volmira
