// The display controls: the operations that change the ND state, what they show on the CDU
// keys and in the CDU pop-up menu, the ND click areas, and the size set-up of start-up.
#pragma once

namespace volmira {

struct Core;

// MAP (0) or PLN (1). The ND changes at the next refresh.
void SetNdMode(Core& core, int mode);
// Range rings as arcs (on) or as ticks on the track line; redraws the ND.
void SetRangeArcs(Core& core, bool on);
// Heading up (false) or track up (true); redraws the ND.
void SetOrientation(Core& core, bool trackUp);
// MAP mode: the active waypoint; PLN mode: the PLN centre in the modified plan. Wrap around;
// redraw the ND.
void StepForward(Core& core);
void StepBack(Core& core);
// The range doubles (RangeUp) or halves (RangeDown), wrapping between 320 and 5 NM, in both
// plans; redraws the ND.
void RangeUp(Core& core);
void RangeDown(Core& core);
// Once at start-up: the size's pictures, layout and projection centre, and the display colour
// of setting DISPLAY; pnlND and pnlCDU take the sizes of their pictures.
void SetupNdSize(Core& core, bool mini);

// The click areas of the ND picture, in the order they are tested.
enum class NdArea { None, Lnav, Vnav, WptLeft, WptRight, RngLeft, RngRight };
// The first area that contains (x, y), bounds included.
NdArea NdHitTest(bool mini, int x, int y);
// A left press on the ND picture: runs the area's operation and returns true, or returns
// false outside the six areas (the shell then drags the ND panel).
bool NdClick(Core& core, int x, int y);

// The range in NM at the 80-pixel ring now.
double NdRangeNm(const Core& core);

}  // namespace volmira
