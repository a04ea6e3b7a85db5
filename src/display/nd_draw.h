// Drawing the navigation display: the whole picture, from its background, at every refresh.
#pragma once

#include <string>

#include "display/assets.h"
#include "display/nd_state.h"
#include "flightplan/waypoint.h"
#include "guidance/guidance_state.h"
#include "guidance/times.h"
#include "navdata/aircraft_state.h"

namespace volmira {

// What the ND picture is drawn from, and where the plans then lie on it: each plan drawn is
// projected into its NdProjection (screen points, and distances and bearings from the
// projection's reference point: the aircraft in MAP mode, the PLN centre in PLN mode); a plan
// not drawn keeps its last projection.
struct NdScene {
    DisplayAssets& assets;  // assets.nd is drawn
    const NdState& nd;
    const clsWaypoint& active;
    const clsWaypoint& modified;  // drawn (dotted) while the EXEC lamp is lit
    NdProjections& projection;    // written
    int plnCentre;                // PLN mode: the waypoint of the modified plan at the centre
    const RouteTimes& times;      // the active waypoint's distance and ETA (or the arrival's)
    const AircraftState& aircraft;
    const GuidanceState& guidance;  // the LNAV and VNAV annunciators, the runway leg
    bool execLamp;
    double altitudeArcDistance;     // NM; -1 none
    const std::string& simVersion;  // SimVersion: FS6 draws the wind at every height
};

// Redraws assets.nd from the ND state, both plans, the aircraft state, the times and the
// LNAV/VNAV states.
void DrawNavDisplay(const NdScene& scene);

// The ring whose range the ND shows in its range label [pixels from the centre].
inline constexpr int kRangeRingPx = 80;
// The range [NM] at that ring for a scale [pixels per NM].
double RangeAtRing(double scale);

}  // namespace volmira
