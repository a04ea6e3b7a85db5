#include "flightplan/waypoint.h"

#include "flightplan/plan.h"
#include "navdata/settings.h"

namespace volmira {

// Built before the settings file is known: the reset reads the defaults of the profile (a
// settings object without a path finds no file). Start-up resets again with the real file.
clsWaypoint::clsWaypoint() {
    ResetPlan(*this, Settings());
    ndScale = 4.0;
    ndCentreX = 119;
    ndCentreY = 185;
}

clsWaypoint::~clsWaypoint() = default;

}  // namespace volmira
