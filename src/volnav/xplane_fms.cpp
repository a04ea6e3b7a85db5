// X-Plane .fms. Version 3: "I", "3 version", a line, the waypoint count less one, then
// "type ident altitude lat lon" per waypoint. Version 1100: "I", "1100 Version", then keyed
// lines (CYCLE, ADEP, DEPRWY, ADES, DESRWY, SID, STAR, APP ..., NUMENR) and
// "type ident via altitude lat lon" per waypoint.
#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"
#include "volnav/line_reader.h"

namespace volmira::volnav {

namespace {

// Type codes: 1 airport, 2 NDB, 3 VOR, 11 fix, 28 a position without a name.
PointType TypeOfCode(int code, int64_t line) {
    // An unknown code ends the import of the whole plan, where the readers of the navigation data
    // would pass over a single row.
    switch (code) {
        case 1:
            return PointType::Airport;
        case 2:
            return PointType::Ndb;
        case 3:
            return PointType::Vor;
        case 11:
            return PointType::Fix;
        case 28:
            return PointType::User;
        default:
            throw PlanFormatError(line, Format("unknown waypoint type %d", code));
    }
}

// latAt is the column of the latitude: 3 in version 3, 4 in version 1100, where "via" comes before
// the altitude. A line thus needs at least 5 or 6 fields. The altitude is not read.
PlanPoint Waypoint(const std::vector<std::string_view>& f, size_t latAt, int64_t line) {
    if (f.size() < latAt + 2) throw PlanFormatError(line, "waypoint line too short");
    PlanPoint p;
    p.line = line;
    try {
        p.type = TypeOfCode(Integer(f[0]), line);
        p.ident = std::string(f[1]);
        p.position = {Decimal(f[latAt]), Decimal(f[latAt + 1])};
    } catch (const ConversionError& e) {
        // A conversion error carries no line number of its own here, so it is thrown again with
        // the line of the waypoint.
        throw PlanFormatError(line, e.what());
    }
    if (!(p.position.lat >= -90 && p.position.lat <= 90 && p.position.lon >= -180 &&
          p.position.lon <= 180))
        throw PlanFormatError(line, "position out of range");
    return p;
}

// The count names every waypoint of the list, the airports included; X-Plane goes by the list.
void NoteCount(ImportedPlan& plan, int64_t stated, int64_t line, size_t listed) {
    // A wrong count is only noted; the plan is still built from the points that were listed.
    if (stated != static_cast<int64_t>(listed))
        plan.notes.push_back(Format("line %d counts %d waypoints, the file lists %d", line, stated,
                                    static_cast<int64_t>(listed)));
}

}  // namespace

ImportedPlan ReadXPlaneFms(LineReader& lines) {
    std::string_view view;
    std::vector<std::string_view> f;
    if (!lines.Next(view)) throw PlanFormatError(0, "the file is empty");
    std::string mark = Trim(std::string(view));
    if (mark != "I" && mark != "A")
        throw PlanFormatError(1, "not an X-Plane .fms file (line 1 is not \"I\")");
    if (!lines.Next(view)) throw PlanFormatError(0, "no version line");
    SplitFields(view, f);
    ImportedPlan plan;
    std::vector<PlanPoint> points;
    int64_t stated = 0, countLine = 0;
    // Only the first field decides, so the wording and case of "version" behind it do not matter.
    if (!f.empty() && f[0] == "3") {
        plan.format = "X-Plane FMS 3";
        for (int k = 0; k < 2; ++k) {  // the line before the count, then the count
            if (!lines.Next(view)) throw PlanFormatError(0, "the waypoint count is missing");
            if (k == 1) {
                countLine = lines.LineNumber();
                try {
                    // The file gives the count less one: "4" stands for 5 waypoints. The cast
                    // comes before the addition, so that adding 1 cannot overflow 32 bits.
                    stated = static_cast<int64_t>(Integer(Trim(std::string(view)))) + 1;
                } catch (const ConversionError& e) {
                    throw PlanFormatError(countLine, e.what());
                }
            }
        }
        // The list may also end with the file, without the closing "0" line.
        while (lines.Next(view)) {
            SplitFields(view, f);
            if (f.empty()) continue;
            if (f[0] == "0") break;  // "0 ---- 0 0.000000 0.000000" closes the list
            points.push_back(Waypoint(f, 3, lines.LineNumber()));
        }
        // Must come before the next call, which moves `points` away and leaves no dependable size
        // to compare.
        NoteCount(plan, stated, countLine, points.size());
        SetRouteAndAirports(plan, std::move(points));
    } else if (!f.empty() && f[0] == "1100") {
        plan.format = "X-Plane FMS 1100";
        // Switches the meaning of the lines: keyed lines up to NUMENR, then every line that is not
        // empty is a waypoint. A key after NUMENR would be read as a waypoint and fail.
        bool inList = false;
        while (lines.Next(view)) {
            SplitFields(view, f);
            if (f.empty()) continue;
            int64_t n = lines.LineNumber();
            if (inList) {
                // Waypoint has made sure of 6 fields, so f[2] below exists.
                points.push_back(Waypoint(f, 4, n));
                // A point whose "via" is the SID or STAR is one of its points.
                std::string_view via = f[2];
                // The names are known by now, because SID and STAR lines are read only before the
                // list. With "SID ABC1A", a point via "ABC1A" gets that procedure and one via
                // "DRCT" gets none. If both names are equal, the STAR's assignment comes last and
                // stands.
                if (!plan.sid.empty() && via == plan.sid) points.back().procedure = plan.sid;
                if (!plan.star.empty() && via == plan.star) points.back().procedure = plan.star;
                continue;
            }
            std::string key(f[0]);
            // Only the second field counts; a key without one gives an empty value. Keys not named
            // below, such as CYCLE, are passed over, and a repeated key replaces the earlier
            // value.
            std::string value = f.size() > 1 ? std::string(f[1]) : std::string();
            if (key == "ADEP" || key == "DEP")
                plan.departure.ident = value, plan.departure.line = n;
            else if (key == "ADES" || key == "DES")
                plan.arrival.ident = value, plan.arrival.line = n;
            else if (key == "DEPRWY")
                plan.departure.runway = PlanRunway(value);
            else if (key == "DESRWY")
                plan.arrival.runway = PlanRunway(value);
            else if (key == "SID")
                plan.sid = value;
            else if (key == "STAR")
                plan.star = value;
            else if (key == "APP")
                plan.notes.push_back("APP " + value +
                                     " not converted (the CDU has SIDs and STARs, no approaches)");
            else if (key == "NUMENR") {
                countLine = n;
                try {
                    // Unlike version 3, this count is the full number of waypoints, so nothing is
                    // added.
                    stated = Integer(value);
                } catch (const ConversionError& e) {
                    throw PlanFormatError(n, e.what());
                }
                inList = true;
            }
        }
        // Without NUMENR no line was ever taken as a waypoint, so there is no route to build.
        if (!inList) throw PlanFormatError(0, "no NUMENR line");
        NoteCount(plan, stated, countLine, points.size());
        SetRouteAndAirports(plan, std::move(points));
    } else {
        // A blank second line also ends up here, with an empty version in the message.
        throw PlanFormatError(2, "X-Plane .fms version " + std::string(f.empty() ? "" : f[0]) +
                                     " is not supported (3 and 1100)");
    }
    return plan;
}

}  // namespace volmira::volnav
