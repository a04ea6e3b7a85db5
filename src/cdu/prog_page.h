// The PROGRESS page on the nine mini rows of the small screen in the ND window: the last
// waypoint passed, the TO and NEXT waypoints and the arrival, from the active plan.
#pragma once

namespace volmira {

struct CduContext;

// Empties the scratchpad, writes the nine mini rows and draws the mini screen.
void BuildProgressPage(CduContext& cdu);

}  // namespace volmira
