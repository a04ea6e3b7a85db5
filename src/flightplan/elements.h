// The waypoint arrays of a plan taken together: element i is index i of every array.
#pragma once

#include "flightplan/waypoint.h"

namespace volmira {

// Calls f on every per-waypoint array of the plan, so that moving, exchanging or clearing an
// element cannot forget a member.
template <typename Plan, typename F>
void ForEachWaypointArray(Plan& p, F&& f) {
    f(p.wptIdent);
    f(p.wptName);
    f(p.wptKind);
    f(p.wptLat);
    f(p.wptLon);
    f(p.wptScreenPos);
    f(p.wptBearing);
    f(p.wptRange);
    f(p.wptSpeed);
    f(p.wptAltitude);
    f(p.wptFreq);
    f(p.wptSegment);
    f(p.legMagCourse);
    f(p.legDistance);
    f(p.wptPredicted);
    f(p.legTrueCourse);
    f(p.wptSourceKind);
}

// Texts empty, numbers 0, speed and altitude -1 (none), not predicted.
inline void ClearElement(clsWaypoint& p, int i) {
    ForEachWaypointArray(p, [i](auto& a) { a[i] = {}; });
    p.wptSpeed[i] = -1;
    p.wptAltitude[i] = -1;
}

}  // namespace volmira
