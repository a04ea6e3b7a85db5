// Distances and estimated times of arrival along the active plan, every refresh tick before
// the ND is drawn, and the record of the waypoint last passed.
#pragma once

#include <string>

namespace volmira {

struct Core;
struct AircraftState;

// "HHMM" of the simulator clock plus the flight time over distanceNm at the true airspeed (as
// if 1 kt when it is 0), wrapping at midnight.
std::string EtaText(const AircraftState& aircraft, double distanceNm);

// toRange, activeRange, nextRange, routeDistance and their ETAs; nothing without an active
// waypoint.
void UpdateTimes(Core& core);
// lastIdent, lastTimeText and lastAltitudeText of the waypoint just passed (the one before the
// active one, or the last on the runway leg); rebuilds the progress page when it is shown.
void RecordPassage(Core& core);

}  // namespace volmira
