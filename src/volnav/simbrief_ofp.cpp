// SimBrief's OFP (operational flight plan) in its XML form: the root <OFP>, or the same children
// inside another program's root (<VMSAcars>). origin and destination name the airports
// (icao_code, name, plan_rwy, pos_lat, pos_long); general/initial_altitude is the cruise level;
// navlog holds one fix per point of the route in order (ident, type wpt, vor, ndb, apt or ltlg,
// pos_lat, pos_long, via_airway, is_sid_star), the arrival airport last. TOC and TOD are pseudo
// fixes of type ltlg (where the climb ends and the descent begins), not points to fly over. A
// fix's altitude_feet is SimBrief's prediction, not a constraint: it is not read. The alternate
// is another route, not this plan's.
#include <map>

#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/plan_builder.h"
#include "volnav/xml.h"

namespace volmira::volnav {

namespace {

const char kFormat[] = "SimBrief OFP";

PointType TypeOfName(const std::string& t) {
    if (t == "apt") return PointType::Airport;
    if (t == "vor") return PointType::Vor;
    if (t == "ndb") return PointType::Ndb;
    if (t == "ltlg") return PointType::User;  // a place by its latitude and longitude
    return PointType::Fix;                    // wpt, and what SimBrief may add
}

void ReadAirport(const XmlElement& e, PlanAirport& airport, const char* what) {
    airport.ident = Upper(e.ChildText("icao_code"));
    if (airport.ident.empty())
        throw PlanFormatError(e.line, Format("the OFP's %s has no icao_code", what));
    airport.line = e.line;
    airport.name = e.ChildText("name");
    airport.runway = PlanRunway(e.ChildText("plan_rwy"));
    const XmlElement* lat = e.Child("pos_lat");
    const XmlElement* lon = e.Child("pos_long");
    if (lat || lon) airport.position = XmlPosition(e, lat, lon);
}

bool IsPseudoFix(const std::string& ident, const std::string& type) {
    return type == "ltlg" && (ident == "TOC" || ident == "TOD");
}

}  // namespace

ImportedPlan ReadSimBriefOfp(const XmlElement& ofp) {
    const XmlElement* origin = ofp.Child("origin");
    const XmlElement* destination = ofp.Child("destination");
    const XmlElement* navlog = ofp.Child("navlog");
    if (!origin || !destination || !navlog)
        throw PlanFormatError(ofp.line, Format("a %s without its origin, destination or navlog "
                                               "element",
                                               kFormat));
    ImportedPlan plan;
    plan.format = kFormat;
    ReadAirport(*origin, plan.departure, "origin");
    ReadAirport(*destination, plan.arrival, "destination");
    if (const XmlElement* general = ofp.Child("general"))
        if (const XmlElement* level = general->Child("initial_altitude"))
            plan.cruiseAltitudeFt = XmlWholeNumber(*level, "initial altitude");
    if (const XmlElement* alternate = ofp.Child("alternate")) {
        std::string ident = alternate->ChildText("icao_code");
        if (!ident.empty())
            plan.notes.push_back("alternate " + ToAnsi(ident) +
                                 " not converted (its route is not this plan's)");
    }

    std::vector<PlanPoint> points;
    std::map<int64_t, std::string> stages;  // of each point, by its line
    int pseudo = 0;
    for (const XmlElement& fix : navlog->children) {
        if (fix.name != "fix") continue;
        PlanPoint p;
        p.line = fix.line;
        p.ident = fix.ChildText("ident");
        std::string type = fix.ChildText("type");
        for (char& c : type)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (p.ident.empty()) throw PlanFormatError(fix.line, "fix without ident");
        if (IsPseudoFix(p.ident, type)) {
            ++pseudo;
            continue;
        }
        p.type = TypeOfName(type);
        p.position = XmlPosition(fix, fix.Child("pos_lat"), fix.Child("pos_long"));
        if (fix.ChildText("is_sid_star") == "1") p.procedure = fix.ChildText("via_airway");
        stages[p.line] = Upper(fix.ChildText("stage"));
        points.push_back(p);
    }
    if (pseudo > 0)
        plan.notes.push_back(
            Format("%d pseudo fix%s (TOC, TOD: the top of climb and of "
                   "descent) left out",
                   pseudo, pseudo == 1 ? "" : "es"));
    SetRouteAndAirports(plan, std::move(points));

    // The SID is the procedure of the route's first points, the STAR that of its last ones; a
    // route that is one procedure throughout is told by its stage (DSC: the descent).
    std::vector<PlanPoint>& route = plan.route;
    if (!route.empty()) {
        const std::string& first = route.front().procedure;
        const std::string& last = route.back().procedure;
        bool throughout = true;
        for (const PlanPoint& p : route)
            throughout = throughout && p.procedure == first;
        if (throughout && !first.empty()) {
            (stages[route.front().line] == "DSC" ? plan.star : plan.sid) = first;
        } else {
            plan.sid = first;
            plan.star = last;
        }
        for (PlanPoint& p : route)
            if (p.procedure != plan.sid && p.procedure != plan.star) p.procedure.clear();
    }
    return plan;
}

}  // namespace volmira::volnav
