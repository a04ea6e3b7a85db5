// LNAV and VNAV states and the guidance flags, owned by the ND window.
#pragma once

#include <cstdint>

namespace volmira {

// LNAV: off, direct to the active waypoint, or along the route (sequencing with turn lead).
enum class LnavMode : int { Off = 0, Direct = 1, Route = 2 };
// VNAV: off or on (it follows the altitudes and speeds of the plan).
enum class VnavMode : int { Off = 0, On = 1 };

struct GuidanceState {
    LnavMode lnav = LnavMode::Off;
    uint8_t lnavCycle = 0;  // passed through route: the next press from direct turns LNAV off
    VnavMode vnav = VnavMode::Off;
    uint8_t waypointChanged = 0;
    uint8_t runwayLeg = 0;  // last waypoint passed, flying on to the arrival runway
    uint8_t machMode = 0;
    uint8_t aboveRestriction = 0, belowRestriction = 0;
    uint8_t climbToCruise = 0;
    uint8_t descentArmed = 0;
    uint8_t ilsTuned = 0;
    // Route mode holds the leg ([FMS] LNAVMODE=TRACK, read when route mode is engaged).
    uint8_t track = 0;
    // Where route mode was engaged: the leg to waypoint trackOriginIndex starts there, the
    // path on the aircraft's true track then.
    int trackOriginIndex = -1;
    double trackOriginLat = 0, trackOriginLon = 0;
    double trackOriginCourse = 0;
    // A DIRECT TO (the WPT arrows in MAP mode): the leg to waypoint directIndex starts where
    // the aircraft was when it was made, in every LNAV mode, until the next one or a new
    // active plan.
    int directIndex = -1;
    double directLat = 0, directLon = 0;
};

// Why the CDU disengages guidance: EXEC made a new active plan (LNAV and VNAV off, the runway
// leg over), or NEW, a plan loaded or one imported emptied the active plan (the arrival ILS
// that was tuned is forgotten).
enum class DisengageFor { NewActivePlan, EmptiedPlan };
inline void Disengage(GuidanceState& g, DisengageFor why) {
    if (why == DisengageFor::NewActivePlan) {
        g.lnav = LnavMode::Off;
        g.vnav = VnavMode::Off;
        g.runwayLeg = 0;
    } else {
        g.ilsTuned = 0;
    }
    g.directIndex = -1;  // its waypoint belongs to the plan that was active
}

}  // namespace volmira
