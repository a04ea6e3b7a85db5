// Tuning the simulator's radios to the navaid of the active waypoint: a VOR into NAV 1 (or
// NAV 2 once the arrival ILS holds NAV 1) with the leg's course on its OBS, an NDB into the
// ADF; the arrival ILS into NAV 1 once within 20 NM of the destination.
#pragma once

#include "flightplan/waypoint.h"
#include "guidance/guidance_state.h"
#include "guidance/sim_writes.h"
#include "navdata/aircraft_state.h"
#include "navdata/settings.h"

namespace volmira {

// What the VOR courses on the OBS are made magnetic by.
enum class ObsReference {
    Aircraft,  // the variation at the aircraft (magHeading - trueHeading)
    Station,   // the VOR's own declination, where the plan knows it; else as Aircraft
};
// [FMS] OBSREF: STATION (in any case) or AIRCRAFT, the default and any other value. Read on
// EXEC: with STATION the executed plan takes its VORs' declinations (SetStationDeclinations).
ObsReference ReadObsReference(const Settings& settings);

// The arrival ILS is due: the plan has its frequency, it is not tuned yet, and the route to go
// (routeDistanceNm, of the times) is under 20 NM. The one rule of "tuned once": ilsTuned stays
// set until guidance forgets it (LNAV switched off, NEW, a plan loaded).
bool ArrivalIlsDue(const clsWaypoint& active, double routeDistanceNm,
                   const GuidanceState& guidance);
// The arrival ILS into NAV 1, the runway's course on its OBS; ilsTuned set.
void TuneArrivalIls(const AircraftState& aircraft, const clsWaypoint& active,
                    GuidanceState& guidance, SimWrites& out);

// The writes of the tuning: the arrival ILS when it is due, else the navaid of the active
// waypoint. The course of a VOR whose declination the plan holds is made magnetic by that
// declination.
void TuneNavaids(const AircraftState& aircraft, const clsWaypoint& active, double routeDistanceNm,
                 GuidanceState& guidance, SimWrites& out);
// The same for the waypoint activeIndex of the plan as the active one.
void TuneNavaids(const AircraftState& aircraft, const clsWaypoint& active, int activeIndex,
                 double routeDistanceNm, GuidanceState& guidance, SimWrites& out);

}  // namespace volmira
