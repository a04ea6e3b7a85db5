// Tuning the simulator's radios to the navaid of the active waypoint: a VOR into NAV 1 (or
// NAV 2 once the arrival ILS holds NAV 1) with the leg's course on its OBS, an NDB into the
// ADF; the arrival ILS into NAV 1 once within 20 NM of the destination.
#pragma once

namespace volmira {

struct Core;
class SimWriter;

void TuneNavaids(Core& core);
void TuneNavaids(Core& core, SimWriter& out);

}  // namespace volmira
