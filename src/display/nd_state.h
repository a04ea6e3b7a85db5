// The navigation display's own state, owned by the ND window: the size, mode, range and
// orientation, and the projection's scale and centre. The PLN centre is the CDU page state's
// pageIndex; where the plans lie on the picture is the ND window's NdProjections.
#pragma once

#include "display/nd_layout.h"
#include "display/nd_projection.h"
#include "display/picture.h"

namespace volmira {

enum NdMode { kNdMap = 0, kNdPln = 1 };
enum NdOrientation { kHeadingUp = 0, kTrackUp = 1 };

struct NdState {
    bool mini = false;  // size, fixed by SetupNdSize for the run
    int mode = kNdMap;
    int rangeArcs = 1;  // 1 arcs, 0 ticks on the track line
    int orientation = kHeadingUp;
    Colour displayColour = Rgb(0, 40, 84);
    NdLayout layout = NormalLayout();  // of the size
    NdView view;  // the range (the RNG arrows, the range label) and the projection's centre
};

}  // namespace volmira
