// The handlers that join subsystems, in one place: the ND controls (they change the ND, the CDU
// keys and menu, the WPT page and the guidance), the guidance operations of the ticks and
// switches (the pure step, then its writes sent in one exchange, the ND redrawn, the progress
// page rebuilt), the ND drawing from the program's parts, the detection failure box, and what
// the CDU asks of the program (its host).
#pragma once

#include <memory>
#include <string>

#include "app/core.h"
#include "guidance/guidance.h"
#include "simlink/platform.h"

namespace volmira {

// MAP (0) or PLN (1). The ND changes at the next refresh; an open WPT page follows it.
void SetNdMode(Core& core, int mode);
// Range rings as arcs (on) or as ticks on the track line; redraws the ND.
void SetRangeArcs(Core& core, bool on);
// Heading up (false) or track up (true); redraws the ND.
void SetOrientation(Core& core, bool trackUp);
// MAP mode: the active waypoint; PLN mode: the PLN centre in the modified plan (an open WPT
// page follows it). Wrap around; redraw the ND.
void StepForward(Core& core);
void StepBack(Core& core);
// The range doubles (RangeUp) or halves (RangeDown), wrapping between 320 and 5 NM; redraws the
// ND.
void RangeUp(Core& core);
void RangeDown(Core& core);
// Once at start-up: the size's pictures, layout and projection centre, and the display colour
// of setting DISPLAY; pnlND and pnlCDU take the sizes of their pictures.
void SetupNdSize(Core& core, bool mini);
// A left press on the ND picture: runs the area's operation and returns true, or returns
// false outside the six areas (the shell then drags the ND panel).
bool NdClick(Core& core, int x, int y);
// The range in NM at the 80-pixel ring now.
double NdRangeNm(const Core& core);

// The ND picture from the core's parts (display/nd_draw.h).
void DrawNavDisplay(Core& core);
// The CDU colours of section COLORS.
void ApplyCduColours(Core& core);

// The simulator the guidance writes are for.
SimTarget SimTargetOf(const Core& core);
// The guidance operations on the core: the new guidance state kept, the writes sent in one
// exchange; the switches then redraw the ND, and a passage rebuilds the progress page when it
// is shown.
void LnavSwitch(Core& core);
void VnavSwitch(Core& core);
void GuidanceStep(Core& core);
void UpdateTimes(Core& core);

// LocateSimulatorModule, and without the module a warning box with the module path and
// "Not Found.": false.
bool LocateSimulator(DetectionPlatform& platform, const std::string& simVersion, Settings& settings,
                     Shell& shell);

// The host of the core's CDU.
std::unique_ptr<CduHost> MakeCduHost(Core& core);

}  // namespace volmira
