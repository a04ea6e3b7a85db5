/*
 * Reads a GPS1.1 text file line by line and rebuilds the plan's route from it. Each line is
 * checked against the fixed column layout before its fields are cut out, converted to signed
 * decimal degrees and appended as a waypoint. The name and open checks come before the old route
 * is cleared, so a file that cannot be used costs the plan nothing. The plan's navData and the
 * waypoint page are set only once the whole file has been read.
 */
#include "flightplan/gps11.h"

#include <algorithm>

#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "flightplan/route.h"
#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/text.h"

namespace volmira {

namespace {

namespace gps {
// Start column, counted from 1, and width: the name takes columns 6 to 25, and the last field ends
// at column 47, the full line length.
inline constexpr Column kIdent{1, 5};
inline constexpr Column kName{6, 20};
inline constexpr Column kLatHemisphere{26, 1};
inline constexpr Column kLatDegrees{28, 2};
inline constexpr Column kLatMinutes{31, 2};
inline constexpr Column kLatSeconds{34, 2};
inline constexpr Column kLonHemisphere{37, 1};
inline constexpr Column kLonDegrees{39, 3};
inline constexpr Column kLonMinutes{43, 2};
inline constexpr Column kLonSeconds{46, 2};
inline constexpr int kColons[] = {27, 30, 33, 36, 38, 42, 45};
}  // namespace gps

bool IsPointLine(const std::string& line) {
    // Tested first, so that the columns indexed below exist.
    if (Length(line) != kGps11LineLength) return false;
    for (int column : gps::kColons)
        if (line[column - 1] != ':') return false;
    return true;
}

// Degrees, minutes and seconds as integers, each limited from above; "0" is north (east), any
// other hemisphere character south (west).
double Angle(const std::string& line, Column hemisphere, Column degrees, Column minutes,
             Column seconds, int maxDegrees) {
    int32_t d = std::min(ToInteger(Field(line, degrees)), maxDegrees);
    int32_t m = std::min(ToInteger(Field(line, minutes)), 59);
    int32_t s = std::min(ToInteger(Field(line, seconds)), 59);
    double sign = Field(line, hemisphere) == "0" ? 1.0 : -1.0;
    // For example 48, 30 and 36 give 48 + 1836 / 3600 = 48.51, and -48.51 when the hemisphere is
    // not "0".
    return (d + (m * 60.0 + s) / 3600.0) * sign;
}

}  // namespace

int ImportGps11Plan(const std::string& flpnDir, const std::string& fileName, clsWaypoint& plan,
                    ProcedureLegCounts& counts, const AircraftState& aircraft,
                    PagedList& waypointPages) {
    if (Trim(fileName).empty() || !IsPlainFileName(fileName)) return kLoadNotFound;
    std::string path = JoinPath(flpnDir, fileName);
    if (!FileExists(path)) return kLoadNotFound;
    TextLineReader reader;
    if (!reader.Open(path)) return kLoadCannotOpen;

    ClearRoute(plan);
    counts = ProcedureLegCounts{};
    std::string line;
    int number = 0;
    while (reader.ReadLine(line)) {
        // Comment lines count too, so the number reported is the line's place in the file: a bad
        // third line gives 1003.
        ++number;
        if (Left(line, 1) == ";") continue;
        // An empty line is no comment and fails the length test, so it ends the import as well.
        if (!IsPointLine(line)) {
            // Drops the points already appended from earlier lines, so no partial route remains.
            ClearRoute(plan);
            return kLoadBadLine + number;
        }
        WaypointArgs w;
        w.ident = TrimRight(Field(line, gps::kIdent));
        w.name = TrimRight(Field(line, gps::kName));
        w.kind = "FIX";
        w.lat = Angle(line, gps::kLatHemisphere, gps::kLatDegrees, gps::kLatMinutes,
                      gps::kLatSeconds, 90);
        w.lon = Angle(line, gps::kLonHemisphere, gps::kLonDegrees, gps::kLonMinutes,
                      gps::kLonSeconds, 179);
        AppendWaypoint(plan, w, aircraft);  // a full plan refuses the point silently
    }
    // "ROUTE.TXT" becomes "ROUTE".
    plan.navData = Left(fileName, Length(fileName) - 4);
    ShowFirstWaypointPage(waypointPages, plan.wptCount);
    return kLoadOk;
}

}  // namespace volmira
