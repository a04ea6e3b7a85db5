// The display controls' own pieces: the ND click areas, the range steps, the waypoint step, and
// the pictures of the size chosen at start-up. The operations that join them to the CDU keys,
// the menus and the guidance live with the program (app/glue.h).
#pragma once

#include "display/assets.h"
#include "display/nd_state.h"
#include "navdata/settings.h"

namespace volmira {

// The click areas of the ND picture, in the order they are tested.
enum class NdArea { None, Lnav, Vnav, WptLeft, WptRight, RngLeft, RngRight };
// The first area that contains (x, y), bounds included.
NdArea NdHitTest(bool mini, int x, int y);

// The scale [pixels per NM] one range step up (the range doubles) or down (it halves), wrapping
// between 320 and 5 NM.
double RangeUpScale(double scale);
double RangeDownScale(double scale);
// The index one step on (delta 1) or back (-1) among count waypoints, wrapping around.
int StepWaypointIndex(int index, int delta, int count);

// Once at start-up: the size's pictures, layout and the display colour of setting DISPLAY.
void SetupNdPictures(DisplayAssets& assets, NdState& nd, bool mini, const Settings& settings);

}  // namespace volmira
