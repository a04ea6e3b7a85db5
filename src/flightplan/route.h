// Route editing: every change to the waypoints of a plan goes through these operations, and each
// one that changes the plan ends by recomputing all legs. They return true when the plan changed;
// on false it is untouched. The aircraft state gives the magnetic correction of the legs
// (magHeading - trueHeading, applied alike to every leg).
#pragma once

#include <cstdint>
#include <string>

#include "flightplan/waypoint.h"
#include "navdata/aircraft_state.h"
#include "navdata/waypoint_args.h"

namespace volmira {

// Refused when the plan holds 512 waypoints.
bool AppendWaypoint(clsWaypoint& plan, const WaypointArgs& w, const AircraftState& aircraft);
bool AppendWaypoint(clsWaypoint& plan, const std::string& ident, const std::string& name,
                    const std::string& kind, double lat, double lon, double speed, int32_t altitude,
                    const std::string& freq, const std::string& segment,
                    const AircraftState& aircraft);
// Refused when the plan is full or position is outside 0 ... wptCount (wptCount appends).
// activeIndex is not adjusted.
bool InsertWaypoint(clsWaypoint& plan, const WaypointArgs& w, int32_t position,
                    const AircraftState& aircraft);
bool InsertWaypoint(clsWaypoint& plan, const std::string& ident, const std::string& name,
                    const std::string& kind, double lat, double lon, double speed, int32_t altitude,
                    const std::string& freq, const std::string& segment, int32_t position,
                    const AircraftState& aircraft);
// Refused for an index outside 0 ... wptCount - 1. activeIndex, and keptIndex when given (an
// index into the plan that another part keeps: the PLN centre of the CDU's page state), are
// limited to the new last waypoint (-1 when none is left).
bool DeleteWaypoint(clsWaypoint& plan, int32_t index, const AircraftState& aircraft,
                    int32_t* keptIndex = nullptr);
// Exchange with the waypoint before (refused for index 0) or after (refused for the last one).
bool MoveWaypointUp(clsWaypoint& plan, int32_t index, const AircraftState& aircraft);
bool MoveWaypointDown(clsWaypoint& plan, int32_t index, const AircraftState& aircraft);

// Courses (whole degrees, the magnetic ones not brought into (0, 360]) and distances (NM) of
// every leg, and routeDistance. Leg 0 starts at the departure position; its true course is not
// written. Does nothing on an empty plan.
void RecomputeLegs(clsWaypoint& plan, const AircraftState& aircraft);

}  // namespace volmira
