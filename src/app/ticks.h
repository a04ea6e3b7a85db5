// The timer handlers of the ND window.
#pragma once

#include "app/shell.h"

namespace volmira {

struct Core;

// The refresh tick (tmrND, COMMON/INTERVAL1 ms): read the simulator, update the times, draw
// the ND, run the guidance, in this order. When the read had no answer the guidance does not
// run (one time-out per tick at most); when the simulator's window is gone the program ends as
// the Exit item does, without its question.
void tmrNDTimer(Core& core);

// The vertical-speed tick (tmrVS, COMMON/INTERVAL2 ms): AltitudeArcDistance, where the
// altitude selected in the autopilot will be reached, and the progress page kept current.
void tmrVSTimer(Core& core);

// AltitudeArcDistance [NM, whole miles; -1 none] from the altitude still to go [ft], the
// vertical speed [ft/min] and the true airspeed [kt]: trunc(dh * tas / (v * 60)), -1 when
// |v| <= 100 or |dh| < 100.
double ComputeAltitudeArcDistance(int32_t altitudeToGoFt, int32_t verticalSpeedFpm,
                                  double trueAirspeedKt);

// Runs the handler of the timer, catching an error that ends it (shown by the shell).
void FireTimer(Core& core, TimerId timer);

}  // namespace volmira
