// Telling the plan formats apart, and what their readers share.
#include <algorithm>
#include <cmath>
#include <map>

#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/line_reader.h"
#include "volnav/plan_builder.h"
#include "volnav/xml.h"

namespace volmira::volnav {

// Settles both airports, then keeps what is left as the route. The order matters: nameless places
// are cut off first so that an airport can stand at either end of the list, and only then are the
// ends taken as airports. With GATE a user point, GATE, KSEA, SUMMA, KPDX leaves SUMMA as the
// route between KSEA and KPDX. Throws PlanFormatError when an airport is still without an
// identifier.
void SetRouteAndAirports(ImportedPlan& plan, std::vector<PlanPoint> points) {
    // Values the plan already has win: the point only fills gaps, and an airport with another
    // identifier is refused and stays in the route.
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
        // Also runs on reverse iterators, where `first` is the last point of the plan and the same
        // search works inwards from the arrival.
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
    // Erased before the second search starts, because the erase invalidates iterators into the
    // list and the dropped places must not be seen again.
    points.erase(points.begin(), points.begin() + before);
    int after =
        dropPlaces(points.rbegin(), points.rend(), plan.arrival.ident, "after the arrival airport");
    points.erase(points.end() - after, points.end());

    // Departure goes first: a list of one airport gives it to a departure that has no identifier
    // yet, and the second emptiness test then keeps back() off an empty list.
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

// Reads the element's own text when no attribute is named; a failed conversion becomes a
// PlanFormatError that carries the element's line.
double XmlNumber(const XmlElement& e, const std::string& what, const std::string& attribute) {
    std::string t = Trim(attribute.empty() ? e.text : e.Attribute(attribute));
    try {
        return Decimal(t);
    } catch (const ConversionError&) {
        throw PlanFormatError(e.line, Format("%s '%s' is not a number", what, t));
    }
}

int32_t XmlWholeNumber(const XmlElement& e, const std::string& what) {
    double v = XmlNumber(e, what);
    // Negated so that NaN fails too. The limit must hold before the cast, which is undefined for a
    // double that int32_t cannot hold; the cast cuts the fraction, so 35000.9 gives 35000.
    if (!(v > -1e9 && v < 1e9))
        throw PlanFormatError(e.line, Format("%s '%s' is out of range", what, Trim(e.text)));
    return static_cast<int32_t>(v);
}

// `lat` and `lon` may be two elements with a text each or one element with two attributes; `e`
// only supplies the line for errors about the position as a whole.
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
    "Little Navmap .lnmpln, Garmin .fpl, SimBrief OFP)";

// Element names without the prefix that the root carries (fpl:flight-plan, fpl:waypoint-table):
// the readers know the elements by their local names.
void DropPrefix(XmlElement& e, const std::string& prefix) {
    if (e.name.compare(0, prefix.size(), prefix) == 0) e.name.erase(0, prefix.size());
    for (XmlElement& c : e.children)
        DropPrefix(c, prefix);
}

ImportedPlan ReadXmlPlan(const std::string& utf8) {
    XmlElement root = ParseXml(utf8);
    // A copy, because DropPrefix may shorten root.name and the message at the end shows the name
    // as the file has it.
    const std::string written = root.name;
    if (size_t colon = root.name.find(':'); colon != std::string::npos)
        DropPrefix(root, root.name.substr(0, colon + 1));
    const std::string& name = root.name;
    if (name == "SimBase.Document" || name == "FlightPlan.FlightPlan") return ReadFsxPlan(root);
    if (name == "PropertyList") return ReadFlightGearRoute(root);
    if (name == "LittleNavmap") return ReadLittleNavmapPlan(root);
    if (name == "flight-plan") return ReadGarminFpl(root);
    // SimBrief's OFP, also with its children inside another program's root (<VMSAcars>).
    if (name == "OFP") return ReadSimBriefOfp(root);
    if (const XmlElement* ofp = root.Child("OFP")) return ReadSimBriefOfp(*ofp);
    // Goes by the children alone, whatever the root is called, so the checks by name come before
    // it.
    if (root.Child("navlog") && root.Child("origin")) return ReadSimBriefOfp(root);
    throw PlanFormatError(root.line,
                          Format("%s: XML with the root element <%s>", kUnknown, written));
}

// The texts of the plan in the Windows character set (see ReadPlan).
void TextsIntoCodePage(ImportedPlan& plan) {
    // Gathers altered texts for the one note at the end. A non-empty `shown` after PlanText is
    // taken as the sign that the text was altered.
    std::vector<std::string> changed;
    std::string shown;
    auto airport = [&](PlanAirport& a, const char* which) {
        // An altered identifier could name another airport, so it ends the import, while an
        // altered airport name is only noted.
        std::string ident = PlanText(a.ident, shown);
        if (!shown.empty())
            throw PlanFormatError(a.line, Format("%s airport %s has characters outside the Windows "
                                                 "character set (or bytes that are not UTF-8)",
                                                 which, shown));
        a.ident = ident;
        std::string name = PlanText(a.name, shown);
        if (!shown.empty())
            changed.push_back(Format("%s airport name %s as %s", which, shown, name));
        a.name = name;
    };
    airport(plan.departure, "departure");
    airport(plan.arrival, "arrival");
    // One identifier that is left empty gets one replacement wherever it stands.
    std::map<std::string, std::string> replaced;
    for (size_t i = 0; i < plan.route.size(); ++i) {
        PlanPoint& p = plan.route[i];
        std::string ident = PlanText(p.ident, shown);
        if (!shown.empty()) {
            if (ident.empty()) {
                // The key is the identifier as it was, so p.ident must not be overwritten before
                // this. emplace keeps the first entry: the same identifier left empty at indexes 2
                // and 5 becomes WPT3 both times.
                auto [it, added] = replaced.emplace(p.ident, Format("WPT%d", i + 1));
                ident = it->second;
            }
            changed.push_back(Format("%s (line %d) as %s", shown, p.line, ident));
        }
        p.ident = ident;
        p.procedure = PlanText(p.procedure, shown);
    }
    for (auto [text, what] : {std::pair{&plan.sid, "SID"}, std::pair{&plan.star, "STAR"}}) {
        std::string t = PlanText(*text, shown);
        if (!shown.empty()) changed.push_back(Format("%s %s as %s", what, shown, t));
        *text = t;
    }
    if (!changed.empty())
        plan.notes.push_back(Count(static_cast<int64_t>(changed.size()), "text") +
                             " with characters outside the Windows character set or bytes "
                             "that are not UTF-8, written without them: " +
                             Listed(changed));
}

ImportedPlan ReadTextPlan(std::string text) {
    // FS9: a [flightplan] section (other sections may come first); X-Plane: "I" or "A", then
    // the version.
    std::string firstLine;
    // Set by a section line anywhere in the text, so it outranks a first line of "I" or "A".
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
    // Flight Simulator writes its .PLN in the Windows code page; a file that is not UTF-8 is
    // taken as that.
    if (fs9 && !IsUtf8(text)) text = Cp1252ToUtf8(text);
    // The scan above used up its reader; this one starts again at the first line, on the text as
    // converted.
    MemorySource source(text);
    LineReader lines(source);
    if (fs9) return ReadFs9Plan(lines);
    if (firstLine == "I" || firstLine == "A") return ReadXPlaneFms(lines);
    throw PlanFormatError(0, kUnknown);
}

}  // namespace

// The first character that is not blank decides between XML and text, and a blank file ends as an
// unknown format. The change to the Windows character set comes last, on the finished plan, so it
// covers the texts whichever reader filled them.
ImportedPlan ReadPlan(const std::string& bytes) {
    std::string text = ToUtf8(bytes);
    size_t first = text.find_first_not_of(" \t\r\n");
    ImportedPlan plan =
        first != std::string::npos && text[first] == '<' ? ReadXmlPlan(text) : ReadTextPlan(text);
    TextsIntoCodePage(plan);
    return plan;
}

}  // namespace volmira::volnav
