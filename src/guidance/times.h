// Distances and estimated times of arrival along the active plan, every refresh tick before
// the ND is drawn, and the record of the waypoint last passed.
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

// toRange, activeRange, nextRange, routeDistance and their ETAs of the active plan; nothing
// without an active waypoint.
void UpdateTimes(const AircraftState& aircraft, const GuidanceState& guidance, clsWaypoint& active);
// The record of the waypoint last passed, as the active plan keeps it (lastIdent,
// lastTimeText, lastAltitudeText); all empty when the record is emptied.
struct Passage {
    std::string ident, timeText, altitudeText;
};
// The record of the waypoint just passed when waypoint activeIndex of the plan is the active
// one: the one before it, or the last on the runway leg. None while the first waypoint is
// active.
std::optional<Passage> PassageAt(const AircraftState& aircraft, const GuidanceState& guidance,
                                 const clsWaypoint& active, int activeIndex);
void KeepPassage(clsWaypoint& active, const Passage& passage);
// PassageAt the plan's active waypoint, kept in the plan. False, with nothing recorded, while
// the first waypoint is the active one.
bool RecordPassage(const AircraftState& aircraft, const GuidanceState& guidance,
                   clsWaypoint& active);

}  // namespace volmira
