// Distances and estimated times of arrival along the active plan, every refresh tick before
// the ND is drawn and guidance steps, and the record of the waypoint last passed. Both are
// guidance's values beside the plan: the tick keeps them, the ND, the progress page and the
// guidance step read them.
#pragma once

#include <optional>
#include <string>

#include "flightplan/waypoint.h"
#include "guidance/guidance_state.h"
#include "navdata/aircraft_state.h"

namespace volmira {

// "HHMM" of the simulator clock plus the flight time over distanceNm at the true airspeed (as
// if 1 kt when it is 0), wrapping at midnight.
std::string EtaText(const AircraftState& aircraft, double distanceNm);

// What the times hold along the active plan [NM; ETAs "HHMM" of the simulator clock].
struct RouteTimes {
    double toRange = 0;  // to the active waypoint (to the arrival airport on the runway leg)
    std::string toEtaText;
    // The same distance, for the ND's waypoint block and the heading write; unlike the others it
    // keeps its value when the active plan is replaced, until the next refresh.
    double activeRange = 0;
    double nextRange = 0;  // on to the waypoint after the active one; -1 none
    std::string nextEtaText;
    double routeDistance = 0;  // to go to the arrival airport
    std::string destEtaText;
};

// The times of the active plan from the aircraft's position; nothing without an active
// waypoint (the times keep their values).
void UpdateTimes(const AircraftState& aircraft, const GuidanceState& guidance,
                 const clsWaypoint& active, RouteTimes& times);
// The times of an active plan nothing of which has been flown (EXEC, NEW, a plan loaded): every
// range and ETA empty but activeRange, and the route to go routeLengthNm (the length of the
// new plan's legs; 0 for an empty plan).
void RestartTimes(RouteTimes& times, double routeLengthNm);
// The record of the waypoint last passed along the active plan (the LAST line of the progress
// page): its ident, the simulator clock "HHMM" and the altitude in 5 characters when it was
// passed; all empty when the record is emptied (guidance starting again at the first waypoint,
// the active plan replaced).
struct Passage {
    std::string ident, timeText, altitudeText;
};
// The record of the waypoint just passed when waypoint activeIndex of the plan is the active
// one: the one before it, or the last on the runway leg. None while the first waypoint is
// active.
std::optional<Passage> PassageAt(const AircraftState& aircraft, const GuidanceState& guidance,
                                 const clsWaypoint& active, int activeIndex);
// PassageAt the plan's active waypoint, kept in lastPassage. False, with nothing recorded,
// while the first waypoint is the active one.
bool RecordPassage(const AircraftState& aircraft, const GuidanceState& guidance,
                   const clsWaypoint& active, Passage& lastPassage);

}  // namespace volmira
