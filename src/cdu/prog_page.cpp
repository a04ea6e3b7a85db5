/*
 * Writes the progress rows from the active plan, the computed route times and the last passage,
 * then draws them on the mini screen. The fields are padded to fixed widths so that the values
 * stand under the headings. With no waypoints in the active plan, just the headings appear.
 */
#include "cdu/prog_page.h"

#include <algorithm>

#include "cdu/cdu_context.h"
#include "cdu/screen.h"
#include "display/cdu_render.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {

namespace {

// The usual result is 6 characters wide, blank included, to keep the ETA column in line. With a
// transition altitude of 14000, 35000 gives "FL350 " and 9000 gives " 9000 ". Below 10000 feet it
// shows feet even when the transition altitude is lower. Predicted altitudes show as dashes.
std::string AltitudeField(const clsWaypoint& p, int w, int transitionAltitude) {
    if (p.wptPredicted[w]) return "----- ";
    const double altitude = p.wptAltitude[w];
    const int64_t feet = Truncate(altitude);
    if (altitude < transitionAltitude || altitude < 10000)
        return PadLeft(Format("%5d", feet), 5) + " ";
    return "FL" + Format("%03d", feet / 100) + " ";
}

// Trimmed and padded again to 6 characters with one decimal: 12.34 becomes "  12.3". A longer
// number is not cut.
std::string DistanceText(double range) {
    return PadLeft(Trim(Format("%4.1f", range)), 6);
}

std::string DistanceField(double range) {
    // A negative range means there is no distance to show, and blanks keep the width.
    return range >= 0 ? DistanceText(range) : Spaces(6);
}

}  // namespace

void BuildProgressPage(CduContext& cdu) {
    const clsWaypoint& p = cdu.active;
    const RouteTimes& t = cdu.times;
    const int transition = cdu.page.transitionAltitude;
    cdu.screen.scratchpad.clear();
    auto& m = cdu.screen.miniRows;
    // Rows that are not written below, such as NEXT at the last waypoint, would otherwise keep
    // their old text.
    for (std::string& row : m)
        row.clear();
    m[0] = "         PROGRESS";
    m[1] = "LAST     ALT   ATA";
    m[3] = "TO       ALT   ETA  DIST";
    m[5] = "NEXT     ALT   ETA  DIST";
    m[7] = "ARR-APT  ILS   ETA  DIST";
    if (p.wptCount > 0) {
        const Passage& last = cdu.lastPassage;
        m[2] = FitToWidth(last.ident, 5) + Spaces(4) + FitToWidth(last.altitudeText, 5) + " " +
               FitToWidth(last.timeText, 4);
        // activeIndex lies within the route whenever it has waypoints; held there all the same.
        const int to = std::clamp(p.activeIndex, 0, p.wptCount - 1);
        // On the runway leg the target is the arrival airport, not a waypoint, so its identifier
        // and altitude 0 stand in the TO row.
        if (cdu.guidance.runwayLeg)
            m[4] = FitToWidth(p.arrIdent, 5) + Spaces(4) + "    0 ";
        else
            m[4] = FitToWidth(p.wptIdent[to], 5) + Spaces(4) + AltitudeField(p, to, transition);
        m[4] += FitToWidth(t.toEtaText, 4) + " " + DistanceField(t.toRange);
        // At the last waypoint nothing follows, and reading to + 1 would go past the route; the
        // NEXT row stays empty.
        if (to < p.wptCount - 1)
            m[6] = FitToWidth(p.wptIdent[to + 1], 5) + Spaces(4) +
                   AltitudeField(p, to + 1, transition) + FitToWidth(t.nextEtaText, 4) + " " +
                   DistanceField(t.nextRange);
        // The frequency is shown without its point: 110.30 appears as 11030.
        const std::string ils = Trim(p.arrIlsFreq);
        m[8] = FitToWidth(p.arrIdent, 4) + " " + FitToWidth(p.arrRunway, 3) + " " +
               (ils.empty() ? Spaces(7) : Left(ils, 3) + Right(ils, 2) + " ") +
               FitToWidth(t.destEtaText, 4) + " " + DistanceText(t.routeDistance);
    }
    DrawMiniCduScreen(cdu.assets, cdu.screen);
}

}  // namespace volmira
