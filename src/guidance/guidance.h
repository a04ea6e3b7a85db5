// LNAV and VNAV: the switches of the ND and the hot keys, the guidance step of every refresh
// tick, and the VNAV targets. Everything is done through the simulator's own autopilot, by
// writes of its entries. These are functions of their inputs: each hands back the new guidance
// state, the writes it wants and what changes in the active plan; the tick keeps them, sends
// the writes, redraws and rebuilds the pages.
//
// Headings written are magnetic; bearings and courses of the plan are true and become magnetic
// by magHeading - trueHeading of the aircraft state.
#pragma once

#include <optional>

#include "flightplan/waypoint.h"
#include "guidance/guidance_state.h"
#include "guidance/sim_writes.h"
#include "guidance/times.h"
#include "navdata/aircraft_state.h"
#include "navdata/settings.h"

namespace volmira {

inline constexpr double kMachModeFt = 22200.0;        // VNAV speed as Mach at or above [ft]
inline constexpr double kMachConversionFt = 22200.0;  // fixed conversion altitude [ft]
inline constexpr double kMachConversionC = -13.0;     // and temperature [deg C]
inline constexpr double kEndOfRouteNm = 1.0;          // last waypoint: LNAV ends within
inline constexpr double kDescentStartNm = 1.0;        // descent starts this far before T/D
inline constexpr double kNoSteeringNm = 2.0;          // before an en-route waypoint
inline constexpr double kIlsRangeNm = 20.0;           // arrival ILS tuned within
inline constexpr double kAltitudeBandFt = 100.0;
inline constexpr double kHeadingDeadBandDeg = 1.0;

// What a VNAV command sets.
enum class VnavTarget {
    ActiveWaypoint,    // altitude, speed and vertical speed of the active waypoint
    Cruise,            // cruise altitude and cruise speed
    SpeedRestriction,  // the speed only (restriction altitude crossed)
    SpeedMach,         // the speed only (Mach mode changed)
};

// What a guidance operation hands back.
struct GuidanceResult {
    GuidanceState state;   // the new guidance state
    SimWrites writes;      // for the simulator, in one exchange, in this order
    int activeIndex = -1;  // the active plan's activeIndex after it
    // The new record of the waypoint last passed, when it changes: a waypoint passed, or the
    // record emptied when guidance starts again at the first waypoint.
    std::optional<Passage> passage;
    bool passed = false;  // a waypoint was passed (the progress page changes)
};
// The result's active index kept in the active plan, its passage in the record of the last one.
void KeepProgress(const GuidanceResult& result, clsWaypoint& active, Passage& lastPassage);

// The active plan has an active waypoint to fly to.
bool HasActiveWaypoint(const clsWaypoint& plan);

// Distance [NM] and true bearing [degrees, with the degree every course carries] of waypoint i
// of the plan from the aircraft: what the ND's map projection works out for its own drawing,
// worked out for guidance on its own.
struct FromAircraft {
    double rangeNm = 0, bearingDeg = 0;
};
FromAircraft WaypointFromAircraft(const AircraftState& aircraft, const clsWaypoint& plan, int i);

// Turn radius [NM] at a true airspeed [kt]: (tas / 100)^2 * 0.3375 + 1.5.
double TurnRadiusNm(double trueAirspeedKt);
// Distance [NM] before the waypoint at which route mode turns onto the next leg, for the
// course to the waypoint and the next leg's course [degrees, (0, 360]]: R / tan(half the
// interior angle); a reversal gives an unbounded lead (sequenced at once).
double TurnLeadNm(double turnRadiusNm, double courseToWaypointDeg, double nextCourseDeg);

// Radius [NM] of the turns of the mode that holds the leg: the widest the track makes over the
// ground in a turn of the heading at the standard rate, with the wind behind: (tas + wind)^2 /
// (tas x rate).
double TrackTurnRadiusNm(const AircraftState& aircraft);
// [FMS] LNAVMODE is TRACK (in any case): route mode holds the leg. Any other value, or none,
// is the direct guidance.
bool LnavTrackMode(const Settings& settings);

// The aircraft against what LNAV flies: in route mode holding the leg, the planned path (legs
// and turns); otherwise the leg from the waypoint before the active one (or the departure) to
// it (from where a DIRECT TO to it was made). None without an active waypoint, on the runway
// leg, or on a leg of no length.
struct LnavDeviation {
    bool shown = false;
    double crossTrackNm = 0;    // positive right of the path
    double desiredTrueDeg = 0;  // the course of the path or leg abeam the aircraft, (0, 360]
};
LnavDeviation CrossTrackOf(const AircraftState& aircraft, const clsWaypoint& active,
                           const GuidanceState& guidance);

// A DIRECT TO waypoint `index` of the active plan (the WPT arrows of the ND in MAP mode): the
// state in which it is the changed active waypoint, flown from where the aircraft is now. The
// cross-track is measured from that new leg, and route mode holding the leg holds it.
GuidanceState DirectTo(const AircraftState& aircraft, const GuidanceState& guidance, int index);

// The LNAV area or hot key: off -> direct -> route -> direct -> off. Engaging route mode takes
// trackMode (LnavTrackMode of the settings, read by the caller) and starts the leg held in
// track mode at the aircraft's position.
GuidanceResult LnavSwitch(const AircraftState& aircraft, const clsWaypoint& active,
                          const GuidanceState& guidance, bool trackMode, const SimTarget& sim);
// The VNAV area or hot key: on only with LNAV engaged and an active waypoint.
GuidanceResult VnavSwitch(const AircraftState& aircraft, const clsWaypoint& active,
                          const GuidanceState& guidance, const SimTarget& sim);
// Once per refresh tick: the end of the route, the VNAV events, the arrival ILS, the LNAV
// heading with the sequencing of the active waypoint, what a changed waypoint brings (the VNAV
// targets, the passage, the tuning), and the heading write. It reads of the times (worked out
// by UpdateTimes from the same aircraft state) the route to go (the arrival ILS) and the range
// of the active waypoint (no heading written in the last 2 NM). The plan is not changed: the
// new active index and passage come back in the result.
GuidanceResult GuidanceStep(const AircraftState& aircraft, const clsWaypoint& active,
                            const RouteTimes& times, const GuidanceState& guidance,
                            const SimTarget& sim);
// The VNAV targets; nothing without an active waypoint or with VNAV off. At the T/D waypoint
// until 1 NM before the T/D point they are cruise altitude and speed, and within 100 ft of
// cruise nothing but the switches is written (the descent waits for the T/D).
void VnavCommand(const AircraftState& aircraft, const clsWaypoint& active,
                 const GuidanceState& guidance, VnavTarget target, SimWrites& out);

}  // namespace volmira
