/*
 * Edits the waypoint list of a plan, held as parallel arrays in which one index is one waypoint
 * together with the leg that ends at it. An edit checks its bounds first, then shifts, swaps or
 * fills the same elements in all the arrays, adjusts wptCount, and last of all has the legs
 * recomputed, since that pass reads the new order and count.
 */
#include "flightplan/route.h"

#include <algorithm>
#include <utility>

#include "flightplan/elements.h"
#include "navdata/geo.h"
#include "navdata/text.h"

namespace volmira {

namespace {

// Overwrites the whole element, derived values included, so nothing of the waypoint that held the
// slot before survives. The zeroed leg values are placeholders until RecomputeLegs runs; on
// element 0 the true course stays 0.
void Fill(clsWaypoint& p, int i, const WaypointArgs& w) {
    p.wptIdent[i] = w.ident;
    p.wptName[i] = w.name;
    p.wptKind[i] = w.kind;
    p.wptLat[i] = w.lat;
    p.wptLon[i] = w.lon;
    p.wptSpeed[i] = w.speed;
    p.wptAltitude[i] = static_cast<double>(w.altitude);
    p.wptFreq[i] = w.freq;
    p.wptSegment[i] = w.segment;
    p.wptSourceKind[i] = w.kind;
    p.legMagCourse[i] = 0;
    p.legDistance[i] = 0;
    p.legTrueCourse[i] = 0;
    p.wptPredicted[i] = 0;
    p.wptStationDeclination[i] = 0;
    p.wptStationDeclinationKnown[i] = 0;
}

// A course in whole degrees as the plan stores it: truncated toward zero, kept in 16 bits.
double WholeDegrees(double course) {
    return Keep16(Truncate(course));
}

}  // namespace

bool AppendWaypoint(clsWaypoint& p, const WaypointArgs& w, const AircraftState& aircraft) {
    if (p.wptCount >= kMaxWaypoints) return false;
    Fill(p, p.wptCount, w);
    ++p.wptCount;
    RecomputeLegs(p, aircraft);
    return true;
}

bool AppendWaypoint(clsWaypoint& p, const std::string& ident, const std::string& name,
                    const std::string& kind, double lat, double lon, double speed, int32_t altitude,
                    const std::string& freq, const std::string& segment,
                    const AircraftState& aircraft) {
    return AppendWaypoint(
        p, WaypointArgs{ident, name, kind, lat, lon, speed, altitude, freq, segment}, aircraft);
}

bool InsertWaypoint(clsWaypoint& p, const WaypointArgs& w, int32_t position,
                    const AircraftState& aircraft) {
    // Checking for a full plan here also keeps the shift below in bounds: with at most 511
    // waypoints, the last one moves to index 511 at most.
    if (p.wptCount >= kMaxWaypoints || position < 0 || position > p.wptCount) return false;
    const int count = p.wptCount;
    ForEachWaypointArray(p, [&](auto& a) {
        // Runs from the back because source and target overlap: with 3 waypoints and position 1,
        // element 2 goes to 3, then 1 to 2, which frees slot 1. When position equals the count,
        // nothing moves.
        std::move_backward(a.begin() + position, a.begin() + count, a.begin() + count + 1);
    });
    Fill(p, position, w);
    ++p.wptCount;
    RecomputeLegs(p, aircraft);
    return true;
}

bool InsertWaypoint(clsWaypoint& p, const std::string& ident, const std::string& name,
                    const std::string& kind, double lat, double lon, double speed, int32_t altitude,
                    const std::string& freq, const std::string& segment, int32_t position,
                    const AircraftState& aircraft) {
    return InsertWaypoint(p,
                          WaypointArgs{ident, name, kind, lat, lon, speed, altitude, freq, segment},
                          position, aircraft);
}

bool DeleteWaypoint(clsWaypoint& p, int32_t index, const AircraftState& aircraft,
                    int32_t* keptIndex) {
    if (index < 0 || index >= kMaxWaypoints || index >= p.wptCount) return false;
    const int count = p.wptCount;
    ForEachWaypointArray(p, [&](auto& a) {
        // Closes the gap from the front: deleting index 1 of 4 moves 2 to 1 and 3 to 2. Slot 3 is
        // then left over and is cleared below.
        std::move(a.begin() + index + 1, a.begin() + count, a.begin() + index);
    });
    ClearElement(p, count - 1);
    --p.wptCount;
    // Uses the reduced count: with 4 waypoints cut to 3, an active index of 3 becomes 2, and
    // smaller ones stay.
    if (p.wptCount <= p.activeIndex) p.activeIndex = p.wptCount - 1;
    if (keptIndex && p.wptCount <= *keptIndex) *keptIndex = p.wptCount - 1;
    RecomputeLegs(p, aircraft);
    return true;
}

namespace {
void Exchange(clsWaypoint& p, int a, int b) {
    ForEachWaypointArray(p, [&](auto& arr) { std::swap(arr[a], arr[b]); });
}
}  // namespace

bool MoveWaypointUp(clsWaypoint& p, int32_t index, const AircraftState& aircraft) {
    // Index 0 has no predecessor to swap with.
    if (index < 1 || index >= kMaxWaypoints || index >= p.wptCount) return false;
    Exchange(p, index - 1, index);
    RecomputeLegs(p, aircraft);
    return true;
}

bool MoveWaypointDown(clsWaypoint& p, int32_t index, const AircraftState& aircraft) {
    if (index < 0 || index >= kMaxWaypoints || index >= p.wptCount - 1) return false;
    Exchange(p, index, index + 1);
    RecomputeLegs(p, aircraft);
    return true;
}

void RecomputeLegs(clsWaypoint& p, const AircraftState& aircraft) {
    if (p.wptCount <= 0) return;
    const double variation = MagneticVariation(aircraft);
    double fromLat = p.depLat, fromLon = p.depLon;
    // The terms of each leg's end are handed on as the start of the next, so they are worked out
    // once per waypoint.
    LatitudeTerms from = LatitudeTermsOf(fromLat);
    double total = 0;
    for (int i = 0; i < p.wptCount; ++i) {
        LatitudeTerms to = LatitudeTermsOf(p.wptLat[i]);
        GreatCircleLeg leg = GreatCircleLegOf(fromLat, fromLon, from, p.wptLat[i], p.wptLon[i], to);
        // The first leg's true course is left as it is: its users compute it from the departure.
        if (i > 0) p.legTrueCourse[i] = WholeDegrees(leg.course);
        // The variation is added before truncating: 350.6 with 12.7 gives 363, where adding whole
        // degrees would give 362.
        p.legMagCourse[i] = WholeDegrees(leg.course + variation);
        p.legDistance[i] = leg.distanceNm;
        total += leg.distanceNm;
        fromLat = p.wptLat[i];
        fromLon = p.wptLon[i];
        from = to;
    }
    p.routeDistance = total;
}

}  // namespace volmira
