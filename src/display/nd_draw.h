// Drawing the navigation display: the whole picture, from its background, at every refresh.
#pragma once

namespace volmira {

struct Core;

// Redraws Core::assets.nd from the ND state, both plans, the aircraft state, the times and
// the LNAV/VNAV states. Projects both plans: afterwards the active plan holds the distances
// and bearings from the aircraft.
void DrawNavDisplay(Core& core);

// The range in NM at the 80-pixel ring for a scale in pixels per NM.
double RangeAtRing(double scale);

}  // namespace volmira
