// FlightGear's route manager files (.xml, .fgfp): a PropertyList of version 2 with departure and
// destination (airport, runway, procedures) and a route of wp elements: type navaid or basic
// with ident, lat and lon; type runway for the runways of the two airports (ident is the
// designator, icao the airport).
#include <algorithm>
#include <cstdint>

#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/plan_builder.h"
#include "volnav/xml.h"

namespace volmira::volnav {

namespace {

const char kFormat[] = "FlightGear route";

// Anything else, an empty text included, counts as false.
bool IsTrue(const std::string& t) {
    return EqualsIgnoringCase(t, "true") || t == "1";
}

// Fills one end of the plan from its header element. Without that element the airport stays
// untouched, so that the runway waypoints of the route can still supply its identifier and runway.
void ReadEnd(const XmlElement* e, PlanAirport& airport, ImportedPlan& plan,
             std::initializer_list<const char*> procedures) {
    if (!e) return;
    // Upper case here and for the icao of a runway waypoint makes the later comparison of the two
    // independent of case.
    airport.ident = Upper(e->ChildText("airport"));
    airport.line = e->line;
    airport.runway = PlanRunway(e->ChildText("runway"));
    for (const char* key : procedures) {
        std::string name = e->ChildText(key);
        // DEFAULT is treated like an empty name: it gets no note. Other names are not used for the
        // route, only reported to the user.
        if (!name.empty() && !EqualsIgnoringCase(name, "DEFAULT"))
            plan.notes.push_back(Format("%s %s not converted (procedures are chosen on the CDU)",
                                        Upper(key), ToAnsi(name)));
    }
}

}  // namespace

// Checks the route element and the version first, then reads the two ends, the cruise altitude and
// the waypoints in that order. The ends must come before the waypoints, because a runway waypoint
// only fills what the header left empty.
ImportedPlan ReadFlightGearRoute(const XmlElement& root) {
    const XmlElement* version = root.Child("version");
    const XmlElement* route = root.Child("route");
    if (!route)
        throw PlanFormatError(root.line,
                              Format("a PropertyList that is no %s (no route element)", kFormat));
    // A missing or empty version is refused as well, and the message then calls it version 1.
    std::string v = version ? Trim(version->text) : std::string();
    if (v != "2")
        throw PlanFormatError(version ? version->line : root.line,
                              Format("%s of version %s: volnav reads version 2", kFormat,
                                     v.empty() ? std::string("1") : v));
    ImportedPlan plan;
    plan.format = kFormat;
    ReadEnd(root.Child("departure"), plan.departure, plan, {"sid", "transition"});
    ReadEnd(root.Child("destination"), plan.arrival, plan, {"star", "transition", "approach"});
    // Feet win over a flight level when both are given. The level is multiplied in 64 bits and
    // then clamped: 350 gives 35000, while 30000000 would give 3000000000, too large for int32_t,
    // and becomes 1000000000.
    if (const XmlElement* cruise = root.Child("cruise")) {
        if (const XmlElement* ft = cruise->Child("altitude-ft"))
            plan.cruiseAltitudeFt = XmlWholeNumber(*ft, "cruise altitude");
        else if (const XmlElement* fl = cruise->Child("flight-level"))
            plan.cruiseAltitudeFt = static_cast<int32_t>(std::clamp<int64_t>(
                int64_t{XmlWholeNumber(*fl, "flight level")} * 100, -1000000000, 1000000000));
    }

    std::vector<PlanPoint> points;
    int generated = 0;
    for (const XmlElement& wp : route->children) {
        if (wp.name != "wp") continue;
        std::string type = wp.ChildText("type");
        // Runway waypoints never become points of the route; they only complete the departure or
        // arrival airport.
        if (type == "runway") {
            // The runway of an airport, departure or arrival by its flag.
            bool departure = IsTrue(wp.ChildText("departure"));
            PlanAirport& airport = departure ? plan.departure : plan.arrival;
            std::string icao = Upper(wp.ChildText("icao"));
            // Adopting the icao first lets the next test succeed for an airport the header did not
            // name. That test keeps a runway of some other airport from being attached to this
            // one.
            if (airport.ident.empty()) airport.ident = icao, airport.line = wp.line;
            if (airport.runway.empty() && icao == airport.ident)
                airport.runway = PlanRunway(wp.ChildText("ident"));
            continue;
        }
        // Tested before the identifier and type, so a generated point of a type not read below is
        // left out and does not stop the import.
        if (IsTrue(wp.ChildText("generated"))) {
            ++generated;  // made by the route manager itself from a procedure or runway
            continue;
        }
        PlanPoint p;
        p.line = wp.line;
        p.ident = ToAnsi(wp.ChildText("ident"));
        if (p.ident.empty()) throw PlanFormatError(wp.line, "waypoint without ident");
        // The type is compared exactly, case included, and an unknown one stops the import, since
        // dropping the point would silently change the route.
        if (type == "navaid")
            p.type = PointType::Navaid;
        else if (type == "basic")
            p.type = PointType::User;
        else if (type == "airport")
            p.type = PointType::Airport;
        else
            throw PlanFormatError(wp.line, "waypoint of the type '" + type +
                                               "' (volnav reads navaid, basic and runway)");
        const XmlElement* lat = wp.Child("lat");
        const XmlElement* lon = wp.Child("lon");
        // One coordinate alone still goes to XmlPosition and is not taken as a point without a
        // position. A navaid or airport may come by identifier only and is marked as not
        // positioned, but a basic point has to bring its coordinates.
        if (lat || lon)
            p.position = XmlPosition(wp, lat, lon);
        else if (p.type == PointType::User)
            throw PlanFormatError(wp.line, "waypoint " + p.ident + " without lat and lon");
        else
            p.positioned = false;
        points.push_back(p);
    }
    if (generated > 0)
        plan.notes.push_back(Count(generated, "point") +
                             " that FlightGear made itself (generated) left out");
    // The points are moved away here, so nothing after this call may use them.
    SetRouteAndAirports(plan, std::move(points));
    return plan;
}

}  // namespace volmira::volnav
