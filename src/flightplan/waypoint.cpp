#include "flightplan/waypoint.h"

namespace volmira {

// Starts as a reset plan without aircraft profile (the settings are not known yet).
clsWaypoint::clsWaypoint() {
    wptSpeed.fill(-1.0);
    wptAltitude.fill(-1.0);
}

clsWaypoint::~clsWaypoint() = default;

}  // namespace volmira
