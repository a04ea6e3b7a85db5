// The WPT pages: the waypoint setup page (the route of the modified plan, five legs a page,
// with constraints) and the selection among several database entries of one identifier.
#pragma once

#include <string>

namespace volmira {

struct CduContext;
class clsWaypoint;

// Argument 0 follows the ND (in PLN mode the page of its centre waypoint), 1 keeps the page.
void BuildWaypointSetupPage(CduContext& cdu, int follow);
void BuildWaypointSelectionPage(CduContext& cdu);

void WaypointSetupLineSelect(CduContext& cdu, int key);
void WaypointSelectionLineSelect(CduContext& cdu, int key);

// The label row of leg i: its magnetic course (brought into (0, 360]) and its distance,
// " 123^   45.6NM".
std::string LegLabel(const clsWaypoint& plan, int i);
// The 9-character constraint text of waypoint i: "250/FL350", ".78/FL310", "---/-----".
std::string ConstraintText(const clsWaypoint& plan, int i, int transitionAltitudeFt);

}  // namespace volmira
