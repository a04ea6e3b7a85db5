// Telling the plan formats apart, and what their readers share.
#include <algorithm>
#include <cmath>

#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/line_reader.h"
#include "volnav/route_plan.h"
#include "volnav/route_string.h"
#include "volnav/xml.h"

namespace volmira::volnav {

void SetRouteAndAirports(ImportedPlan& plan, std::vector<PlanPoint> points) {
    auto takeEnd = [&](PlanAirport& airport, const PlanPoint& p) {
        if (p.type != PointType::Airport) return false;
        if (!airport.ident.empty() && airport.ident != p.ident) return false;
        airport.ident = p.ident;
        if (!airport.position && p.positioned) airport.position = p.position;
        if (airport.line == 0) airport.line = p.line;
        return true;
    };
    // Places without a name before the departure airport or after the arrival airport (the
    // gate or parking position that X-Plane writes first) are not part of the route.
    auto dropPlaces = [&](auto first, auto last, const std::string& known, const char* where) {
        auto airport =
            std::find_if(first, last, [](const PlanPoint& p) { return p.type != PointType::User; });
        // The airport must be the plan's own, and not the only one (the other end's).
        if (airport == first || airport == last || airport + 1 == last ||
            airport->type != PointType::Airport || (!known.empty() && airport->ident != known))
            return 0;
        for (auto p = first; p != airport; ++p)
            plan.notes.push_back(Format("line %d: %s %s %s dropped (a parking position)", p->line,
                                        p->ident, where, airport->ident));
        return static_cast<int>(airport - first);
    };
    int before = dropPlaces(points.begin(), points.end(), plan.departure.ident,
                            "before the departure airport");
    points.erase(points.begin(), points.begin() + before);
    int after =
        dropPlaces(points.rbegin(), points.rend(), plan.arrival.ident, "after the arrival airport");
    points.erase(points.end() - after, points.end());

    if (!points.empty() && takeEnd(plan.departure, points.front())) points.erase(points.begin());
    if (!points.empty() && takeEnd(plan.arrival, points.back())) points.pop_back();
    auto unnamed = [&](const char* which, const PlanPoint* p) {
        std::string what = Format("the plan names no %s airport", which);
        if (!p) return PlanFormatError(0, what);
        return PlanFormatError(
            p->line, what + Format(" (its %s waypoint %s is not an airport)",
                                   which == std::string("departure") ? "first" : "last", p->ident));
    };
    if (plan.departure.ident.empty())
        throw unnamed("departure", points.empty() ? nullptr : &points.front());
    if (plan.arrival.ident.empty())
        throw unnamed("arrival", points.empty() ? nullptr : &points.back());
    plan.route = std::move(points);
}

double XmlNumber(const XmlElement& e, const std::string& what, const std::string& attribute) {
    std::string t = Trim(attribute.empty() ? e.text : e.Attribute(attribute));
    try {
        return ToDecimal(t);
    } catch (const ConversionError&) {
        throw PlanFormatError(e.line, Format("%s '%s' is not a number", what, t));
    }
}

int32_t XmlWholeNumber(const XmlElement& e, const std::string& what) {
    double v = XmlNumber(e, what);
    if (!(v > -1e9 && v < 1e9))
        throw PlanFormatError(e.line, Format("%s '%s' is out of range", what, Trim(e.text)));
    return static_cast<int32_t>(v);
}

LatLon XmlPosition(const XmlElement& e, const XmlElement* lat, const XmlElement* lon,
                   const std::string& latAttribute, const std::string& lonAttribute) {
    if (!lat || !lon) throw PlanFormatError(e.line, "a position without its latitude or longitude");
    LatLon p{XmlNumber(*lat, "latitude", latAttribute), XmlNumber(*lon, "longitude", lonAttribute)};
    if (!(std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180))
        throw PlanFormatError(e.line, "position out of range");
    return p;
}

namespace {

const char kUnknown[] =
    "not a flight plan volnav knows (FS9 or FSX/MSFS .PLN, X-Plane .fms, FlightGear route, "
    "Little Navmap .lnmpln, Garmin .fpl, ICAO route string)";

ImportedPlan ReadXmlPlan(const std::string& utf8) {
    XmlElement root = ParseXml(utf8);
    // Element names may carry a namespace prefix (fpl:flight-plan).
    std::string name = root.name.substr(root.name.find(':') + 1);
    if (name == "SimBase.Document" || name == "FlightPlan.FlightPlan") return ReadFsxPlan(root);
    if (name == "PropertyList") return ReadFlightGearRoute(root);
    if (name == "LittleNavmap") return ReadLittleNavmapPlan(root);
    if (name == "flight-plan") return ReadGarminFpl(root);
    throw PlanFormatError(root.line,
                          Format("%s: XML with the root element <%s>", kUnknown, root.name));
}

}  // namespace

ImportedPlan ReadPlan(const std::string& bytes, const std::string& dataDir) {
    std::string text = ToUtf8(bytes);
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '<') return ReadXmlPlan(text);
    // FS9: a [flightplan] section (other sections may come first); X-Plane: "I" or "A", then
    // the version.
    std::string firstLine;
    bool fs9 = false;
    {
        MemorySource source(text);
        LineReader lines(source);
        std::string_view line;
        while (lines.Next(line)) {
            std::string t = Trim(std::string(line));
            if (firstLine.empty()) firstLine = t;
            if (EqualsIgnoringCase(t, "[flightplan]")) fs9 = true;
        }
    }
    MemorySource source(text);
    LineReader lines(source);
    if (fs9) return ReadFs9Plan(lines);
    if (firstLine == "I" || firstLine == "A") return ReadXPlaneFms(lines);
    if (LooksLikeRoute(text)) {
        try {
            return ReadRoutePlan(text, dataDir);
        } catch (const PlanFormatError& e) {
            throw PlanFormatError(e.Line(),
                                  std::string("read as an ICAO route string: ") + e.what());
        }
    }
    throw PlanFormatError(0, kUnknown);
}

}  // namespace volmira::volnav
