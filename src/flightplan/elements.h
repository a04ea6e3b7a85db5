// The waypoint arrays of a plan taken together: element i is index i of every array.
#pragma once

#include "flightplan/waypoint.h"

namespace volmira {

// Calls f(name, array) on every per-waypoint array of the plan, in the order of the members:
// the one list of them, so that moving, exchanging, clearing or printing an element cannot
// forget a member.
template <typename Plan, typename F>
void ForEachNamedWaypointArray(Plan& p, F&& f) {
    f("wptIdent", p.wptIdent);
    f("wptName", p.wptName);
    f("wptKind", p.wptKind);
    f("wptLat", p.wptLat);
    f("wptLon", p.wptLon);
    f("wptSpeed", p.wptSpeed);
    f("wptAltitude", p.wptAltitude);
    f("wptFreq", p.wptFreq);
    f("wptSegment", p.wptSegment);
    f("legMagCourse", p.legMagCourse);
    f("legDistance", p.legDistance);
    f("wptPredicted", p.wptPredicted);
    f("legTrueCourse", p.legTrueCourse);
    f("wptSourceKind", p.wptSourceKind);
    f("wptStationDeclination", p.wptStationDeclination);
    f("wptStationDeclinationKnown", p.wptStationDeclinationKnown);
}

// The same with f(array).
template <typename Plan, typename F>
void ForEachWaypointArray(Plan& p, F&& f) {
    ForEachNamedWaypointArray(p, [&f](const char*, auto& a) { f(a); });
}

// Texts empty, numbers 0, speed and altitude -1 (none), not predicted.
inline void ClearElement(clsWaypoint& p, int i) {
    ForEachWaypointArray(p, [i](auto& a) { a[i] = {}; });
    p.wptSpeed[i] = -1;
    p.wptAltitude[i] = -1;
}

}  // namespace volmira
