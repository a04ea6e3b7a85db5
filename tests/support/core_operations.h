// The guidance operations that the tests run on a whole core, one at a time: each works out its
// part on the core's aircraft, plan and guidance state, and sends its writes in one exchange as
// the refresh tick does (app/glue.h runs them only inside the tick's step).
#pragma once

#include "app/core.h"
#include "app/glue.h"
#include "cdu/prog_page.h"
#include "guidance/guidance.h"
#include "guidance/navaid_tuning.h"
#include "guidance/sim_writes.h"
#include "guidance/times.h"
#include "simlink/sim_link.h"

namespace volmira {

inline void VnavCommand(Core& c, VnavTarget target) {
    SimWrites out(SimTargetOf(c));
    VnavCommand(c.aircraft, c.active, c.guidance, target, out);
    SendWrites(c.sim, out.List());
}

inline void TuneNavaids(Core& c) {
    SimWrites out(SimTargetOf(c));
    TuneNavaids(c.aircraft, c.active, c.times.routeDistance, c.guidance, out);
    SendWrites(c.sim, out.List());
}

// A passage rebuilds the progress page when it is shown.
inline void RecordPassage(Core& c) {
    if (RecordPassage(c.aircraft, c.guidance, c.active, c.lastPassage) && c.page.page == kPageProg)
        BuildProgressPage(c);
}

}  // namespace volmira
