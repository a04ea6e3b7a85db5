// FS9 (FS2002, FS2004) .PLN: an INI-style [flightplan] section with departure_id,
// destination_id, cruising_altitude and waypoint.N entries.
#include <map>

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/line_reader.h"

namespace volmira::volnav {

namespace {

// Cuts at each comma and trims the parts. Empty parts are kept, so positions stay fixed: "LF,,GVA"
// gives "LF", "" and "GVA". An empty value gives one empty part, so p[0] exists for the callers.
std::vector<std::string> SplitCommas(const std::string& value) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = value.find(',', start);
        parts.push_back(Trim(value.substr(start, comma - start)));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

PointType TypeOfLetter(const std::string& t) {
    if (t == "A") return PointType::Airport;
    if (t == "V") return PointType::Vor;
    if (t == "N") return PointType::Ndb;
    if (t == "I") return PointType::Fix;
    return PointType::User;
}

// Tells a real type letter from other text, which TypeOfLetter cannot do, as it turns whatever it
// does not know into a user point.
bool IsTypeLetter(const std::string& t) {
    return t == "A" || t == "V" || t == "N" || t == "I" || t == "U";
}

// "LSGG, N46* 13.91', E6* 6.49', +001410.99": the identifier and the position.
PlanAirport AirportValue(const std::string& value) {
    std::vector<std::string> p = SplitCommas(value);
    PlanAirport a;
    a.ident = p[0];
    if (a.ident.empty()) throw ConversionError("no airport identifier");
    if (p.size() >= 3) a.position = LatLon{PlanCoordinate(p[1], true), PlanCoordinate(p[2], false)};
    return a;
}

// Long form: region, ident, (blank), ident, type, lat, lon, altitude, airway.
// Short form: ident, type, lat, lon, altitude, airway.
PlanPoint WaypointValue(const std::string& value) {
    std::vector<std::string> p = SplitCommas(value);
    size_t ident, type;
    // The long form is tried first, and the sizes keep the coordinates in range: its type at 4
    // puts them at 5 and 6, the short form's type at 1 puts them at 2 and 3. "LS, GVA, , GVA, V,
    // N46* 15', E6* 8', +0" has 8 parts and "V" at 4, so the identifier is p[3].
    if (p.size() >= 8 && IsTypeLetter(p[4]))
        ident = 3, type = 4;
    else if (p.size() >= 4 && IsTypeLetter(p[1]))
        ident = 0, type = 1;
    else
        throw ConversionError("not a waypoint of either form");
    PlanPoint w;
    // Only the long form gives the identifier twice, so an empty p[3] falls back to p[1].
    w.ident = p[ident].empty() && ident == 3 ? p[1] : p[ident];
    if (w.ident.empty()) throw ConversionError("waypoint without identifier");
    w.type = TypeOfLetter(p[type]);
    w.position = {PlanCoordinate(p[type + 1], true), PlanCoordinate(p[type + 2], false)};
    // The altitude is not taken over, but a comma inside a coordinate would shift it.
    if (p.size() > type + 3 && !p[type + 3].empty()) Decimal(p[type + 3]);
    return w;
}

}  // namespace

ImportedPlan ReadFs9Plan(LineReader& lines) {
    ImportedPlan plan;
    plan.format = "FS9 PLN";
    // Keyed by number, so waypoint.2 may stand before waypoint.1, and gaps in the numbering simply
    // close up.
    std::map<int, PlanPoint> points;
    bool inPlan = false, sawSection = false;
    // Kept apart until the end, because AirportValue replaces the whole airport: a departure_name
    // above departure_id would otherwise be lost.
    std::string departureRunway, departureName, arrivalName;
    std::string_view view;
    while (lines.Next(view)) {
        int64_t n = lines.LineNumber();
        std::string line = Trim(std::string(view));
        // A byte order mark would hide the "[" of a section on the first line.
        if (n == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line = Trim(line.substr(3));
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.back() != ']') throw PlanFormatError(n, "a section name without \"]\"");
            inPlan = EqualsIgnoringCase(Trim(line.substr(1, line.size() - 2)), "flightplan");
            sawSection = sawSection || inPlan;
            continue;
        }
        // Comes before the test for "=", so other sections may hold lines of another form.
        if (!inPlan) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) throw PlanFormatError(n, "a line without \"=\"");
        std::string key = Upper(Trim(line.substr(0, eq)));
        std::string value = Trim(line.substr(eq + 1));
        // The value helpers do not know the line, so their ConversionError is caught below and
        // thrown again with its number.
        try {
            if (key == "DEPARTURE_ID") {
                plan.departure = AirportValue(value);
            } else if (key == "DESTINATION_ID") {
                plan.arrival = AirportValue(value);
            } else if (key == "DEPARTURE_POSITION") {
                // A bare number of one digit, or beyond the runways' 36, is a parking place or
                // gate; a runway has its two-digit form ("01", "16L").
                if (IsDigits(value) && (value.size() < 2 || PlanRunway(value).empty())) {
                    plan.notes.push_back("departure_position=" + value +
                                         " is a parking place, not a runway");
                    // The last departure_position counts, so a runway from an earlier one is
                    // dropped.
                    departureRunway.clear();
                } else {
                    departureRunway = PlanRunway(value);  // a parking place gives none
                }
            } else if (key == "DEPARTURE_NAME") {
                departureName = value;
            } else if (key == "DESTINATION_NAME") {
                arrivalName = value;
            } else if (key == "CRUISING_ALTITUDE") {
                plan.cruiseAltitudeFt = value.empty() ? 0 : WholeNumber(value);
            } else if (key.rfind("WAYPOINT.", 0) == 0) {
                std::string index = key.substr(9);
                // Four digits at most keep the index within 9999.
                if (index.empty() || !IsDigits(index) || index.size() > 4)
                    throw ConversionError("waypoint number '" + index + "'");
                int i = ToInteger(index);
                // Compared as numbers: waypoint.1 and waypoint.01 are the same point.
                if (points.count(i)) throw ConversionError("waypoint." + index + " twice");
                PlanPoint w = WaypointValue(value);
                w.line = n;
                points[i] = w;
            }
        } catch (const ConversionError& e) {
            throw PlanFormatError(n, e.what());
        }
    }
    // An empty file ends here too; no single line is to blame, so the line is 0.
    if (!sawSection) throw PlanFormatError(0, "no [flightplan] section");
    std::vector<PlanPoint> route;
    for (auto& [i, w] : points)
        route.push_back(w);
    SetRouteAndAirports(plan, std::move(route));
    plan.departure.runway = departureRunway;
    plan.departure.name = departureName;
    plan.arrival.name = arrivalName;
    return plan;
}

}  // namespace volmira::volnav
