// FlightGear's route manager files (.xml, .fgfp): a PropertyList of version 2 with departure and
// destination (airport, runway, procedures) and a route of wp elements: type navaid or basic
// with ident, lat and lon; type runway for the runways of the two airports (ident is the
// designator, icao the airport). The flags departure and arrival mark the legs of the SID and
// STAR; alt-restrict "at" with altitude-ft is an altitude constraint. Volmira's own export adds
// the positions of the airports (lat and lon of a runway wp, or the airport as the first or last
// wp, as Little Navmap writes it too), their names (volmira-name) and the names of its SID and
// STAR (volmira-sid, volmira-star: FlightGear would add the legs of a procedure named in sid and
// star itself).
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

// The airport's end: its identifier and runway, the SID or STAR (`procedure`: sid or star, else
// Volmira's own volmira-sid or volmira-star; DEFAULT is FlightGear's word for none), and what is
// not converted (transitions, approaches).
void ReadEnd(const XmlElement* e, PlanAirport& airport, ImportedPlan& plan, const char* procedure,
             std::string& name, std::initializer_list<const char*> others) {
    if (!e) return;
    airport.ident = Upper(e->ChildText("airport"));
    airport.line = e->line;
    airport.runway = PlanRunway(e->ChildText("runway"));
    airport.name = e->ChildText("volmira-name");
    for (const std::string& key : {std::string(procedure), "volmira-" + std::string(procedure)}) {
        std::string given = e->ChildText(key);
        if (!given.empty() && !EqualsIgnoringCase(given, "DEFAULT") && name.empty()) name = given;
    }
    for (const char* key : others) {
        std::string given = e->ChildText(key);
        if (!given.empty() && !EqualsIgnoringCase(given, "DEFAULT"))
            plan.notes.push_back(
                Format("%s %s not converted (the CDU has SIDs and STARs, no "
                       "approaches or transitions)",
                       key, ToAnsi(given)));
    }
}

// A restriction "at" an altitude is a constraint; FlightGear writes "at" 0 ft for none.
void ReadAltitude(const XmlElement& wp, PlanPoint& p, std::vector<std::string>& others) {
    std::string restriction = wp.ChildText("alt-restrict");
    const XmlElement* ft = wp.Child("altitude-ft");
    if (restriction.empty() || EqualsIgnoringCase(restriction, "none") || !ft) return;
    int32_t altitude = XmlWholeNumber(*ft, "altitude");
    if (!EqualsIgnoringCase(restriction, "at"))
        others.push_back(Format("%s %s %d ft", ToAnsi(p.ident), ToAnsi(restriction), altitude));
    else if (altitude != 0)
        p.altitudeFt = altitude;
}

}  // namespace

ImportedPlan ReadFlightGearRoute(const XmlElement& root) {
    const XmlElement* version = root.Child("version");
    const XmlElement* route = root.Child("route");
    if (!route)
        throw PlanFormatError(root.line,
                              Format("a PropertyList that is no %s (no route element)", kFormat));
    std::string v = version ? Trim(version->text) : std::string();
    if (v != "2")
        throw PlanFormatError(version ? version->line : root.line,
                              Format("%s of version %s: volnav reads version 2", kFormat,
                                     v.empty() ? std::string("1") : v));
    ImportedPlan plan;
    plan.format = kFormat;
    ReadEnd(root.Child("departure"), plan.departure, plan, "sid", plan.sid, {"transition"});
    ReadEnd(root.Child("destination"), plan.arrival, plan, "star", plan.star,
            {"transition", "approach"});
    if (const XmlElement* cruise = root.Child("cruise")) {
        if (const XmlElement* ft = cruise->Child("altitude-ft"))
            plan.cruiseAltitudeFt = XmlWholeNumber(*ft, "cruise altitude");
        else if (const XmlElement* fl = cruise->Child("flight-level"))
            plan.cruiseAltitudeFt = static_cast<int32_t>(std::clamp<int64_t>(
                int64_t{XmlWholeNumber(*fl, "flight level")} * 100, -1000000000, 1000000000));
    }

    std::vector<PlanPoint> points;
    std::vector<std::string> otherRestrictions;
    int generated = 0;
    for (const XmlElement& wp : route->children) {
        if (wp.name != "wp") continue;
        std::string type = wp.ChildText("type");
        if (type == "runway") {
            // The runway of an airport, departure or arrival by its flag; Volmira's export gives
            // its position too.
            bool departure = IsTrue(wp.ChildText("departure"));
            PlanAirport& airport = departure ? plan.departure : plan.arrival;
            std::string icao = Upper(wp.ChildText("icao"));
            if (airport.ident.empty()) airport.ident = icao, airport.line = wp.line;
            if (icao != airport.ident) continue;
            if (airport.runway.empty()) airport.runway = PlanRunway(wp.ChildText("ident"));
            if (!airport.position && (wp.Child("lat") || wp.Child("lon")))
                airport.position = XmlPosition(wp, wp.Child("lat"), wp.Child("lon"));
            continue;
        }
        if (IsTrue(wp.ChildText("generated"))) {
            ++generated;  // made by the route manager itself from a procedure or runway
            continue;
        }
        PlanPoint p;
        p.line = wp.line;
        p.ident = wp.ChildText("ident");
        if (p.ident.empty()) throw PlanFormatError(wp.line, "waypoint without ident");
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
        if (lat || lon)
            p.position = XmlPosition(wp, lat, lon);
        else if (p.type == PointType::User)
            throw PlanFormatError(wp.line, "waypoint " + p.ident + " without lat and lon");
        else
            p.positioned = false;
        ReadAltitude(wp, p, otherRestrictions);
        if (IsTrue(wp.ChildText("departure")))
            p.procedure = plan.sid;
        else if (IsTrue(wp.ChildText("arrival")))
            p.procedure = plan.star;
        points.push_back(p);
    }
    if (generated > 0)
        plan.notes.push_back(Count(generated, "point") +
                             " that FlightGear made itself (generated) left out");
    if (!otherRestrictions.empty())
        plan.notes.push_back(
            "altitude restrictions other than \"at\" not taken (the CDU's constraint is the "
            "altitude at the waypoint): " +
            Listed(otherRestrictions));
    // The airports written as the first and last points (Little Navmap's .fgfp, FlightGear's
    // own file of a plan without runways, Volmira's export): they are the airports, not
    // waypoints.
    auto isAirport = [](PlanPoint& point, const PlanAirport& airport) {
        if (airport.ident.empty() || Upper(point.ident) != airport.ident) return false;
        point.type = PointType::Airport;
        point.procedure.clear();
        return true;
    };
    bool departureFirst = !points.empty() && isAirport(points.front(), plan.departure);
    if (!points.empty() && (points.size() > 1 || !departureFirst))
        isAirport(points.back(), plan.arrival);
    SetRouteAndAirports(plan, std::move(points));
    return plan;
}

}  // namespace volmira::volnav
