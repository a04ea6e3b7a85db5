// Garmin .fpl (the flight-plan XML of Garmin's FlightPlan/v1 schema): a waypoint-table of
// waypoints (identifier, type, country-code, lat, lon) and a route of route-points that refer
// to them by identifier, type and country code. Types: AIRPORT, VOR, NDB, INT, INT-VRP,
// USER WAYPOINT. It names no runways; the cruise altitude, where a program writes one, is an
// altitude-ft (in flight-data, as ForeFlight writes it, or directly in flight-plan or route).
#include <map>
#include <tuple>

#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/plan_builder.h"
#include "volnav/xml.h"

namespace volmira::volnav {

namespace {

PointType TypeOfName(const std::string& t) {
    if (t == "AIRPORT") return PointType::Airport;
    if (t == "VOR") return PointType::Vor;
    if (t == "NDB") return PointType::Ndb;
    if (t == "INT" || t == "INT-VRP") return PointType::Fix;
    return PointType::User;
}

using Key = std::tuple<std::string, std::string, std::string>;  // identifier, type, country

}  // namespace

ImportedPlan ReadGarminFpl(const XmlElement& root) {
    const XmlElement* table = root.Child("waypoint-table");
    const XmlElement* route = root.Child("route");
    if (!table || !route)
        throw PlanFormatError(root.line,
                              "a Garmin flight-plan without its waypoint-table or route element");
    ImportedPlan plan;
    plan.format = "Garmin FPL";
    const XmlElement* altitude = root.Child("altitude-ft");
    for (const XmlElement& c : root.children)
        if (!altitude && &c != table) altitude = c.Child("altitude-ft");
    if (altitude) plan.cruiseAltitudeFt = XmlWholeNumber(*altitude, "cruise altitude");
    std::map<Key, PlanPoint> waypoints;
    std::vector<std::string> twice;
    for (const XmlElement& w : table->children) {
        if (w.name != "waypoint") continue;
        PlanPoint p;
        p.line = w.line;
        p.ident = w.ChildText("identifier");
        if (p.ident.empty()) throw PlanFormatError(w.line, "waypoint without identifier");
        std::string type = Upper(w.ChildText("type"));
        p.type = TypeOfName(type);
        p.position = XmlPosition(w, w.Child("lat"), w.Child("lon"));
        // The key is the table's: a second entry of it is one the schema does not allow.
        auto [it, added] =
            waypoints.emplace(Key{p.ident, type, Upper(w.ChildText("country-code"))}, p);
        if (!added)
            twice.push_back(Format("%s (%s) at lines %d and %d", ToAnsi(p.ident), type,
                                   it->second.line, p.line));
    }
    if (!twice.empty())
        plan.warnings.push_back(
            "the waypoint-table gives " + Count(static_cast<int64_t>(twice.size()), "waypoint") +
            " twice (the same identifier, type and country code); the first is taken: " +
            Listed(twice));
    std::vector<PlanPoint> points;
    for (const XmlElement& r : route->children) {
        if (r.name != "route-point") continue;
        Key key{r.ChildText("waypoint-identifier"), Upper(r.ChildText("waypoint-type")),
                Upper(r.ChildText("waypoint-country-code"))};
        auto it = waypoints.find(key);
        if (it == waypoints.end())
            throw PlanFormatError(r.line, Format("route-point %s (%s) is not in the waypoint-table",
                                                 std::get<0>(key), std::get<1>(key)));
        PlanPoint p = it->second;
        p.line = r.line;
        points.push_back(p);
    }
    SetRouteAndAirports(plan, std::move(points));
    return plan;
}

}  // namespace volmira::volnav
