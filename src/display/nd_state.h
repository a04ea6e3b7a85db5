// The navigation display's own state, owned by the ND window.
#pragma once

#include "display/picture.h"

namespace volmira {

enum NdMode { kNdMap = 0, kNdPln = 1 };
enum NdOrientation { kHeadingUp = 0, kTrackUp = 1 };

struct NdState {
    bool mini = false;
    int mode = kNdMap;
    int rangeArcs = 1;         // 1 arcs, 0 ticks on the track line
    int orientation = kHeadingUp;
    Colour displayColour = Rgb(0, 40, 84);
};

}  // namespace volmira
