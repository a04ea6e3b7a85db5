/*
 * Computes ranges and ETAs from the aircraft's position along the active plan, and the record of
 * the waypoint last passed. UpdateTimes measures the direct distance to the current target, adds
 * the stored leg lengths beyond it and passes each sum to EtaText. The runwayLeg flag switches the
 * target to the arrival airport, and makes PassageAt name the plan's last waypoint. Results go
 * into structs the caller owns, so values persist between calls.
 */
#include "guidance/times.h"

#include <utility>

#include "guidance/guidance.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/text.h"

namespace volmira {
namespace {

constexpr int64_t kMinutesPerHour = 60;
constexpr int64_t kHoursPerDay = 24;

}  // namespace

std::string EtaText(const AircraftState& s, double distanceNm) {
    const double now = s.clockHour * 60.0 + s.clockMinute + s.clockSecond / 60.0;
    const double flightMinutes =
        s.trueAirspeed == 0 ? distanceNm * 60.0 : distanceNm / s.trueAirspeed * 60.0;
    // Whole minutes since midnight: at 23:50:00 with 60 NM to go at 120 kt, 1430 + 30 gives 1460,
    // shown as "0020".
    const int64_t m = Truncate(now + flightMinutes);
    int64_t hours = m / kMinutesPerHour;
    if (hours >= kHoursPerDay) hours %= kHoursPerDay;
    const int64_t minutes = m - kMinutesPerHour * (m / kMinutesPerHour);
    return Format("%02d%02d", hours, minutes);
}

void UpdateTimes(const AircraftState& s, const GuidanceState& g, const clsWaypoint& a,
                 RouteTimes& t) {
    if (!HasActiveWaypoint(a)) return;
    const int i = a.activeIndex;
    const int n = a.wptCount;
    const bool runwayLeg = g.runwayLeg != 0;

    const double toLat = runwayLeg ? a.arrLat : a.wptLat[i];
    const double toLon = runwayLeg ? a.arrLon : a.wptLon[i];
    const double d0 = GreatCircleDistance(s.latitude, s.longitude, toLat, toLon);
    t.toRange = d0;
    t.activeRange = d0;
    t.toEtaText = EtaText(s, d0);

    if (i == n - 1) {
        t.nextRange = -1;
        t.nextEtaText.clear();
    } else {
        // legDistance[k] is the leg that ends at waypoint k, so the leg to the active waypoint is
        // replaced by the direct distance d0.
        t.nextRange = a.legDistance[i + 1] + d0;
        t.nextEtaText = EtaText(s, t.nextRange);
    }

    if (runwayLeg) {
        t.routeDistance = d0;
    } else {
        double togoNm = d0;
        // With d0 5, later legs of 10 and 20 and 8 from the last waypoint to the airport, the
        // route to go is 43 NM.
        for (int k = i + 1; k < n; ++k)
            togoNm += a.legDistance[k];
        togoNm += GreatCircleDistance(a.wptLat[n - 1], a.wptLon[n - 1], a.arrLat, a.arrLon);
        t.routeDistance = togoNm;
    }
    t.destEtaText = EtaText(s, t.routeDistance);
}

void RestartTimes(RouteTimes& t, double routeLengthNm) {
    RouteTimes fresh;
    fresh.activeRange = t.activeRange;
    fresh.routeDistance = routeLengthNm;
    t = std::move(fresh);
}

std::optional<Passage> PassageAt(const AircraftState& s, const GuidanceState& g,
                                 const clsWaypoint& a, int i) {
    if (i <= 0) return std::nullopt;
    const int passed = g.runwayLeg ? a.wptCount - 1 : i - 1;
    // Padding on the left keeps the altitude at five characters: 850 becomes "  850".
    return Passage{a.wptIdent[passed], Format("%02d%02d", s.clockHour, s.clockMinute),
                   Right("     " + Format("%5d", Truncate(s.altitude)), 5)};
}

bool RecordPassage(const AircraftState& s, const GuidanceState& g, const clsWaypoint& a,
                   Passage& last) {
    std::optional<Passage> p = PassageAt(s, g, a, a.activeIndex);
    if (p) last = std::move(*p);
    return p.has_value();
}

}  // namespace volmira
