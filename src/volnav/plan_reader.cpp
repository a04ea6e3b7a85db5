// Telling the plan formats apart, and what their readers share.
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/line_reader.h"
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
    if (!points.empty() && takeEnd(plan.departure, points.front())) points.erase(points.begin());
    if (!points.empty() && takeEnd(plan.arrival, points.back())) points.pop_back();
    if (plan.departure.ident.empty())
        throw PlanFormatError(0, "the plan names no departure airport");
    if (plan.arrival.ident.empty()) throw PlanFormatError(0, "the plan names no arrival airport");
    plan.route = std::move(points);
}

ImportedPlan ReadPlan(const std::string& bytes) {
    std::string text = ToUtf8(bytes);
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '<') return ReadFsxPlan(bytes);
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
    throw PlanFormatError(0, "not a flight plan volnav knows (FS9 or FSX .PLN, X-Plane .fms)");
}

}  // namespace volmira::volnav
