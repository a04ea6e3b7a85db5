#include "flightplan/waypoint.h"

#include "flightplan/plan.h"
#include "navdata/aircraft_profile.h"

namespace volmira {

// Built before the settings file is known: the reset takes the defaults of the profile.
// Start-up resets again with the profile of the real file.
clsWaypoint::clsWaypoint() {
    ResetPlan(*this, AircraftProfile{});
}

clsWaypoint::~clsWaypoint() = default;

}  // namespace volmira
