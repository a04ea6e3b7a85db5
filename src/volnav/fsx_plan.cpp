// FSX, Prepar3D and MSFS .PLN: XML with a FlightPlan.FlightPlan element holding DepartureID,
// DestinationID, their positions (DepartureLLA, DestinationLLA), CruisingAlt and one
// ATCWaypoint per point of the route, the two airports included.
#include <algorithm>

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/xml.h"

namespace volmira::volnav {

namespace {

// "N47° 26' 59.40",W122° 18' 42.60",+000433.00": latitude and longitude.
LatLon Position(const XmlElement& e) {
    std::string t = Trim(e.text);
    size_t comma = t.find(',');
    if (comma == std::string::npos) throw PlanFormatError(e.line, "'" + t + "' is not a position");
    // The altitude after the second comma is left unread: in the example above the latitude ends
    // at the first comma, and the longitude is the second - comma - 1 characters after it. Without
    // a second comma the longitude runs to the end of the text.
    size_t second = t.find(',', comma + 1);
    try {
        return {
            PlanCoordinate(t.substr(0, comma), true),
            PlanCoordinate(t.substr(comma + 1, second == std::string::npos ? std::string::npos
                                                                           : second - comma - 1),
                           false)};
    } catch (const ConversionError& x) {
        throw PlanFormatError(e.line, x.what());
    }
}

// Letter case does not matter; a missing or unknown type becomes a user point.
PointType TypeOfName(const std::string& t) {
    if (EqualsIgnoringCase(t, "Airport")) return PointType::Airport;
    if (EqualsIgnoringCase(t, "VOR")) return PointType::Vor;
    if (EqualsIgnoringCase(t, "NDB")) return PointType::Ndb;
    if (EqualsIgnoringCase(t, "Intersection")) return PointType::Fix;
    return PointType::User;
}

// MSFS names the runway at the airport's waypoint, and MSFS 2024 in DepartureDetails:
// RunwayNumberFP 16, RunwayDesignatorFP LEFT.
std::string WaypointRunway(const XmlElement& w) {
    // 16 and LEFT go to PlanRunway as "16 LEFT", 16 and NONE as "16 ". A side without a number is
    // ignored.
    std::string number = w.ChildText("RunwayNumberFP");
    if (number.empty()) return {};
    std::string side = w.ChildText("RunwayDesignatorFP");
    if (EqualsIgnoringCase(side, "NONE")) side.clear();
    return PlanRunway(number + " " + side);
}

// The procedures MSFS names: the SID (DepartureFP) and STAR (ArrivalFP), the first of each
// that the file names; an approach (ApproachTypeFP) is noted once. A waypoint that names one
// is a point of it.
void ReadProcedures(const XmlElement& e, ImportedPlan& plan, PlanPoint* point = nullptr) {
    // `name` points into the plan, so the first name found stays there while each point keeps its
    // own. A point that names both ends up with the arrival, which is read second.
    for (auto [key, name] : {std::pair{"DepartureFP", &plan.sid}, {"ArrivalFP", &plan.star}}) {
        std::string given = e.ChildText(key);
        if (given.empty()) continue;
        if (name->empty()) *name = given;
        if (point) point->procedure = given;
    }
    std::string approach = e.ChildText("ApproachTypeFP");
    if (approach.empty()) return;
    std::string note = "approach " + ToAnsi(approach) +
                       " not converted (the CDU has SIDs and STARs, no approaches)";
    // The whole text is compared, so the same approach at several waypoints gives one note and a
    // different approach gets its own.
    if (std::find(plan.notes.begin(), plan.notes.end(), note) == plan.notes.end())
        plan.notes.push_back(note);
}

}  // namespace

// The parsed tree is a temporary that lives until the call it is passed to returns.
ImportedPlan ReadFsxPlan(const std::string& bytes) {
    return ReadFsxPlan(ParseXml(ToUtf8(bytes)));
}

ImportedPlan ReadFsxPlan(const XmlElement& root) {
    // The element is either the root itself or a direct child of it.
    const XmlElement* fp =
        root.name == "FlightPlan.FlightPlan" ? &root : root.Child("FlightPlan.FlightPlan");
    if (!fp)
        throw PlanFormatError(0, "an FSX or MSFS .PLN without its FlightPlan.FlightPlan element");
    ImportedPlan plan;
    plan.format = "FSX PLN";
    plan.departure.ident = fp->ChildText("DepartureID");
    plan.arrival.ident = fp->ChildText("DestinationID");
    if (const XmlElement* e = fp->Child("DepartureID")) plan.departure.line = e->line;
    if (const XmlElement* e = fp->Child("DestinationID")) plan.arrival.line = e->line;
    plan.departure.name = fp->ChildText("DepartureName");
    plan.arrival.name = fp->ChildText("DestinationName");
    if (const XmlElement* p = fp->Child("DepartureLLA")) plan.departure.position = Position(*p);
    if (const XmlElement* p = fp->Child("DestinationLLA")) plan.arrival.position = Position(*p);
    // First of three sources for the departure runway: DepartureDetails is asked when this gives
    // none, and the first waypoint after the loop.
    plan.departure.runway = PlanRunway(fp->ChildText("DeparturePosition"));
    // MSFS 2024: the runways in DepartureDetails, and in ApproachDetails or ArrivalDetails.
    if (const XmlElement* d = fp->Child("DepartureDetails"); d && plan.departure.runway.empty())
        plan.departure.runway = WaypointRunway(*d);
    // ApproachDetails comes first, and ArrivalDetails counts only if that gave no runway.
    std::string arrivalRunway;
    for (const char* details : {"ApproachDetails", "ArrivalDetails"})
        if (const XmlElement* d = fp->Child(details); d && arrivalRunway.empty())
            arrivalRunway = WaypointRunway(*d);
    // Read before the waypoints, so a SID or STAR named here wins over theirs in the plan. No
    // point is passed, as these elements are not waypoints of the route.
    for (const char* details : {"DepartureDetails", "ArrivalDetails", "ApproachDetails"})
        if (const XmlElement* d = fp->Child(details)) ReadProcedures(*d, plan);
    if (const XmlElement* alt = fp->Child("CruisingAlt")) {
        try {
            std::string t = Trim(alt->text);
            plan.cruiseAltitudeFt = t.empty() ? 0 : WholeNumber(t);
        } catch (const ConversionError& x) {
            throw PlanFormatError(alt->line, x.what());
        }
    }
    std::vector<PlanPoint> points;
    std::string firstRunway, lastRunway;
    for (const XmlElement& w : fp->children) {
        if (w.name != "ATCWaypoint") continue;
        PlanPoint p;
        p.line = w.line;
        p.ident = w.Attribute("id");
        // ICAOIdent goes before the id attribute, which stays as the fallback.
        if (const XmlElement* icao = w.Child("ICAO")) {
            std::string ident = icao->ChildText("ICAOIdent");
            if (!ident.empty()) p.ident = ident;
        }
        p.ident = Trim(p.ident);
        if (p.ident.empty()) throw PlanFormatError(w.line, "waypoint without identifier");
        p.type = TypeOfName(w.ChildText("ATCWaypointType"));
        // MSFS 2024 names a point by its identifier and region only.
        if (const XmlElement* pos = w.Child("WorldPosition"))
            p.position = Position(*pos);
        else
            p.positioned = false;
        // `points` is empty only at the first waypoint, so this must come before the push_back.
        // lastRunway is overwritten each time: if the last waypoint names no runway, it ends empty
        // even when an earlier one did.
        if (points.empty()) firstRunway = WaypointRunway(w);
        lastRunway = WaypointRunway(w);
        // Also before the push_back, which stores a copy of `p`.
        ReadProcedures(w, plan, &p);
        points.push_back(p);
    }
    SetRouteAndAirports(plan, std::move(points));
    if (plan.departure.runway.empty()) plan.departure.runway = firstRunway;
    // The details elements rank above the last waypoint: a runway 34 from ApproachDetails is kept
    // over a 16 at the last waypoint, which counts only when both elements gave none.
    if (plan.arrival.runway.empty()) plan.arrival.runway = arrivalRunway;
    if (plan.arrival.runway.empty()) plan.arrival.runway = lastRunway;
    return plan;
}

}  // namespace volmira::volnav
