// LNAV and VNAV: the switches of the ND and the hot keys, the guidance step of every refresh
// tick, and the VNAV targets. Everything is done through the simulator's own autopilot, by
// writes of its entries through the FS6IPC client of the ND window (Core::sim).
//
// Headings written are magnetic; bearings and courses of the plan are true and become magnetic
// by magHeading - trueHeading of the aircraft state.
#pragma once

#include "guidance/sim_writes.h"

namespace volmira {

struct Core;
struct AircraftState;
class Settings;
class clsWaypoint;

inline constexpr double kMachModeFt = 22200.0;        // VNAV speed as Mach at or above [ft]
inline constexpr double kMachConversionFt = 22200.0;  // fixed conversion altitude [ft]
inline constexpr double kMachConversionC = -13.0;     // and temperature [deg C]
inline constexpr double kEndOfRouteNm = 1.0;          // last waypoint: LNAV ends within
inline constexpr double kDescentStartNm = 1.0;        // descent starts this far before T/D
inline constexpr double kNoSteeringNm = 2.0;          // before an en-route waypoint
inline constexpr double kIlsRangeNm = 20.0;           // arrival ILS tuned within
inline constexpr double kAltitudeBandFt = 100.0;
inline constexpr double kHeadingDeadBandDeg = 1.0;

enum VnavMode {
    kVnavActiveWaypoint = 0,    // altitude, speed and vertical speed of the active waypoint
    kVnavCruise = 1,            // cruise altitude and cruise speed
    kVnavSpeedRestriction = 2,  // the speed only (restriction altitude crossed)
    kVnavSpeedMach = 3,         // the speed only (Mach mode changed)
};

// The active plan has an active waypoint to fly to.
bool HasActiveWaypoint(const clsWaypoint& plan);

// Turn radius [NM] at a true airspeed [kt]: (tas / 100)^2 * 0.3375 + 1.5.
double TurnRadiusNm(double trueAirspeedKt);
// Distance [NM] before the waypoint at which route mode turns onto the next leg, for the
// course to the waypoint and the next leg's course [degrees, (0, 360]]: R / tan(half the
// interior angle); a reversal gives an unbounded lead (sequenced at once).
double TurnLeadNm(double turnRadiusNm, double courseToWaypointDeg, double nextCourseDeg);

// Radius [NM] of the turns of the mode that holds the leg: a standard-rate turn at the highest
// ground speed of a turn, the true airspeed plus the wind.
double TrackTurnRadiusNm(const AircraftState& aircraft);
// [FMS] LNAVMODE is TRACK (in any case): route mode holds the leg. Any other value, or none,
// is the direct guidance.
bool LnavTrackMode(const Settings& settings);

// The LNAV area or hot key: off -> direct -> route -> direct -> off. Redraws the ND.
void LnavSwitch(Core& core);
// The VNAV area or hot key: on only with LNAV engaged and an active waypoint. Redraws the ND.
void VnavSwitch(Core& core);
// Once per refresh tick, after the ND was drawn (so that wptRange and wptBearing of the active
// plan are those from the aircraft now): sequencing, LNAV heading and VNAV events.
void GuidanceStep(Core& core);
// The VNAV targets of the mode; nothing without an active waypoint or with VNAV off.
void VnavCommand(Core& core, int mode);
void VnavCommand(Core& core, SimWriter& out, int mode);

}  // namespace volmira
