/*
 * Brings the plan to a known empty state and tests whether it is complete. ResetPlan empties the
 * members and the route, then loads the profile over them; ClearRoute shares the route part and
 * leaves the profile alone. CheckPlan takes those same empty texts and zeros as missing, so a plan
 * just reset cannot pass before its airports and waypoints are entered.
 */
#include "flightplan/plan.h"

#include "flightplan/elements.h"
#include "navdata/text.h"

namespace volmira {

namespace {

void ClearRouteState(clsWaypoint& p) {
    p.sidName.clear();
    p.starName.clear();
    // Clears all elements, not only those below wptCount, so no old values remain beyond the end
    // of the route.
    for (int i = 0; i < kMaxWaypoints; ++i)
        ClearElement(p, i);
    p.wptCount = 0;
    // 0 is the first waypoint's index, so "none" has to be -1.
    p.activeIndex = -1;
    p.routeDistance = 0;
    p.tcDistance = 0;
    p.tcLegIndex = -1;
    p.tdDistance = 0;
    p.tdLegIndex = -1;
}

}  // namespace

void ResetPlan(clsWaypoint& p, const AircraftProfile& profile) {
    p.model.clear();
    p.navData.clear();
    p.climbSpeed = 0;
    p.climbVs = 0;
    p.cruiseSpeed = 0;
    p.cruiseAltitude = 0;
    p.descentSpeed = 0;
    p.descentVs = 0;
    p.restrictionSpeed = 0;
    p.restrictionAltitude = 0;

    p.depIdent.clear();
    p.depName.clear();
    p.depRunway.clear();
    p.depLat = p.depLon = 0;
    p.depRunwayHeading = 0;
    p.depRunwayLength = 0;
    p.depIlsFreq.clear();
    p.depIlsCourse = 0;

    p.arrIdent.clear();
    p.arrName.clear();
    p.arrLat = p.arrLon = 0;
    p.arrRunway.clear();
    p.arrRunwayHeading = 0;
    p.arrRunwayLength = 0;
    p.arrIlsFreq.clear();
    p.arrIlsCourse = 0;

    ClearRouteState(p);
    // Has to come after the clearing, which would wipe the profile's values; if it throws, the old
    // plan is already gone.
    LoadAircraftProfile(p, profile);
}

void ClearRoute(clsWaypoint& p) {
    ClearRouteState(p);
}

void LoadAircraftProfile(clsWaypoint& p, const AircraftProfile& profile) {
    p.model = profile.model;
    p.navData = profile.navData;
    p.climbSpeed = ToDecimal(profile.climbSpeed);
    p.climbVs = Keep16(profile.climbVs);
    // If this conversion throws, the model, navData and climb values are already the new ones,
    // while the cruise, descent and restriction members keep what they held.
    p.cruiseSpeed = ToDecimal(profile.cruiseSpeed);
    p.cruiseAltitude = profile.cruiseAltitude;
    p.descentSpeed = ToDecimal(profile.descentSpeed);
    // Written positive in the file, held negative in the plan.
    p.descentVs = Keep16(-static_cast<int64_t>(profile.descentVs));
    p.restrictionSpeed = Keep16(profile.restrictionSpeed);
    p.restrictionAltitude = profile.restrictionAltitude;
}

std::string CheckPlan(const clsWaypoint& p) {
    if (p.model.empty()) return "1UNABLE MODEL";
    if (p.navData.empty()) return "1UNABLE NAV DATA";
    if (p.climbSpeed == 0) return "1UNABLE CLB SPD";
    if (p.climbVs == 0) return "1UNABLE CLB FPM";
    if (p.cruiseSpeed == 0) return "1UNABLE CRZ SPD";
    if (p.cruiseAltitude == 0) return "1UNABLE CRZ ALT";
    if (p.descentSpeed == 0) return "1UNABLE DES SPD";
    // Compared with 0 and not tested for being positive, because a loaded descent rate is
    // negative.
    if (p.descentVs == 0) return "1UNABLE DES FPM";
    if (p.depIdent.empty()) return "2UNABLE DEP APT";
    if (p.arrIdent.empty()) return "2UNABLE ARR APT";
    if (p.wptCount == 0) return "3NOTHING WPT";
    return {};
}

}  // namespace volmira
