// Little Navmap .lnmpln: LittleNavmap/Flightplan with a Header (CruisingAlt in feet), the
// Departure (Start: the runway or a parking place), Procedures (SID, STAR, Approach with Name and
// Runway) and Waypoints/Waypoint with Ident, Name, Type and Pos (attributes Lat and Lon).
#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/xml.h"

namespace volmira::volnav {

namespace {

// Expects upper case, which the caller makes with Upper, and matches whole words. A type not in
// the list, an empty one included, becomes Navaid. The plan builder's SameSort prefers no kind for
// that, so the nearest database entry of the identifier wins.
PointType TypeOfName(const std::string& t) {
    if (t == "AIRPORT") return PointType::Airport;
    if (t == "VOR") return PointType::Vor;
    if (t == "NDB") return PointType::Ndb;
    if (t == "WAYPOINT") return PointType::Fix;
    if (t == "USER") return PointType::User;
    return PointType::Navaid;
}

}  // namespace

// Flightplan and Waypoints must be there; without Header, Departure or Procedures the plan keeps
// its defaults (altitude 0, no runway, no SID or STAR).
ImportedPlan ReadLittleNavmapPlan(const XmlElement& root) {
    const XmlElement* fp = root.Child("Flightplan");
    if (!fp)
        throw PlanFormatError(root.line, "a Little Navmap file without its Flightplan element");
    const XmlElement* waypoints = fp->Child("Waypoints");
    if (!waypoints)
        throw PlanFormatError(fp->line, "a Little Navmap plan without its Waypoints element");
    ImportedPlan plan;
    plan.format = "Little Navmap LNMPLN";
    if (const XmlElement* header = fp->Child("Header"))
        if (const XmlElement* alt = header->Child("CruisingAlt"))
            plan.cruiseAltitudeFt = XmlWholeNumber(*alt, "cruising altitude");
    if (const XmlElement* d = fp->Child("Departure")) {
        std::string start = d->ChildText("Start");
        plan.departure.runway = PlanRunway(start);
        // A missing start is silent; one that PlanRunway cannot read, such as a parking place,
        // leaves the runway empty and is told in a note.
        if (!start.empty() && plan.departure.runway.empty())
            plan.notes.push_back("departure start " + ToAnsi(start) + " is not a runway");
    }
    if (const XmlElement* procedures = fp->Child("Procedures")) {
        // The runway of the approach, else of the STAR, is the arrival runway.
        for (const char* key : {"STAR", "Approach"}) {
            const XmlElement* p = procedures->Child(key);
            if (!p) continue;
            std::string runway = PlanRunway(p->ChildText("Runway"));
            // The approach comes second in the list and so overwrites the STAR's runway: 34L from
            // the STAR and 34R from the approach give 34R. An approach without a readable runway
            // leaves 34L standing.
            if (!runway.empty()) plan.arrival.runway = runway;
        }
        // The first named SID and the first named STAR in file order are taken; later ones and
        // approaches end in the notes.
        for (const XmlElement& p : procedures->children) {
            std::string name = p.ChildText("Name");
            if (name.empty()) continue;
            if (p.name == "SID" && plan.sid.empty())
                plan.sid = name;
            else if (p.name == "STAR" && plan.star.empty())
                plan.star = name;
            else
                plan.notes.push_back(
                    Format("%s %s not converted (the CDU has SIDs and STARs, "
                           "no approaches)",
                           p.name, ToAnsi(name)));
        }
    }
    std::vector<PlanPoint> points;
    // Runs in step with points, because PlanPoint has no field for a name.
    std::vector<std::string> names;
    for (const XmlElement& w : waypoints->children) {
        if (w.name != "Waypoint") continue;
        PlanPoint p;
        p.line = w.line;
        p.ident = w.ChildText("Ident");
        if (p.ident.empty()) throw PlanFormatError(w.line, "waypoint without Ident");
        p.type = TypeOfName(Upper(w.ChildText("Type")));
        const XmlElement* pos = w.Child("Pos");
        if (!pos) throw PlanFormatError(w.line, "waypoint " + p.ident + " without Pos");
        p.position = XmlPosition(*pos, pos, pos, "Lat", "Lon");
        points.push_back(p);
        names.push_back(w.ChildText("Name"));
    }
    // Must come before points is moved away below. With a single waypoint the name goes to the
    // departure alone.
    if (!points.empty() && points.front().type == PointType::Airport)
        plan.departure.name = names.front();
    if (points.size() > 1 && points.back().type == PointType::Airport)
        plan.arrival.name = names.back();
    // No airport identifier has been set so far: both come from the first and last points here,
    // and a plan that does not begin and end with an airport is refused.
    SetRouteAndAirports(plan, std::move(points));
    return plan;
}

}  // namespace volmira::volnav
