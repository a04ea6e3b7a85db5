/*
 * Turns a stretch of an airway into route waypoints. InsertAirway reads the airway, walks it from
 * the waypoint before the place to the fix, and has AirwayWaypoints match the points with database
 * entries. Each refusal returns before the first insertion, so a refused airway leaves the plan as
 * it was.
 */
#include "flightplan/airway_entries.h"

#include <set>

#include "flightplan/route.h"
#include "navdata/text.h"

namespace volmira {

std::vector<WaypointArgs> AirwayWaypoints(const NavDatabase& db,
                                          const std::vector<AirwayPoint>& points) {
    // A set, so that an identifier met twice among the points is looked up once.
    std::set<std::string> idents;
    for (const AirwayPoint& p : points)
        idents.insert(p.ident);
    return AirwayWaypoints(db.WaypointEntriesOf(idents), points);
}

std::vector<WaypointArgs> AirwayWaypoints(
    const std::map<std::string, std::vector<std::string>>& entries,
    const std::vector<AirwayPoint>& points) {
    std::vector<WaypointArgs> waypoints;
    for (const AirwayPoint& p : points) {
        std::optional<WaypointArgs> w;
        // An identifier alone may name several entries, so the airway's position decides; with
        // none near enough, w stays empty and the block below builds a bare fix.
        if (auto it = entries.find(p.ident); it != entries.end())
            w = NearestEntry(it->second, p.lat, p.lon, p.kind, kOnAirwayNm);
        if (!w) {
            w = WaypointArgs{};
            w->ident = p.ident;
            w->kind = "FIX";
            w->lat = p.lat;
            w->lon = p.lon;
        }
        waypoints.push_back(*w);
    }
    return waypoints;
}

AirwayInsertion InsertAirway(const NavDatabase& db, const std::string& airway,
                             const std::string& fix, int32_t position, clsWaypoint& plan,
                             const AircraftState& aircraft) {
    const std::vector<AirwaySegment> segments = ReadAirway(db.DataDir(), airway);
    if (segments.empty()) return AirwayInsertion::AirwayNotInDatabase;
    // Also keeps the index before within the waypoints in use; position equal to wptCount is
    // allowed and appends.
    if (position <= 0 || position > plan.wptCount) return AirwayInsertion::NoWaypointBefore;
    const int before = position - 1;
    const std::string start = TrimRight(plan.wptIdent[before]);
    if (start == fix) return AirwayInsertion::SameFix;
    const AirwayPath path =
        WalkAirway(segments, start, plan.wptLat[before], plan.wptLon[before], fix);
    switch (path.result) {
        case AirwayWalk::StartNotOn:
            return AirwayInsertion::StartNotOn;
        case AirwayWalk::EndNotOn:
            return AirwayInsertion::EndNotOn;
        case AirwayWalk::WrongWay:
            return AirwayInsertion::WrongWay;
        case AirwayWalk::Found:
            break;
    }
    // Tested for the whole stretch, as insertion goes point by point: with 508 waypoints, 4 points
    // just fit and 5 are refused.
    if (plan.wptCount + static_cast<int>(path.points.size()) > kMaxWaypoints)
        return AirwayInsertion::RouteFull;
    int at = position;
    // The place moves on with each point; a fixed one would put them in reverse order.
    for (const WaypointArgs& w : AirwayWaypoints(db, path.points))
        InsertWaypoint(plan, w, at++, aircraft);
    return AirwayInsertion::Added;
}

}  // namespace volmira
