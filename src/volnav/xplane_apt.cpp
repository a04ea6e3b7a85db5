/*
 * Walks the rows once and picks the few it needs by their code before splitting them. Runways go
 * to the airport added last, so the order of the rows carries meaning. A row that fails conversion
 * is noted in bad and reading goes on with the next; row 99 ends it.
 */
#include "volnav/xplane_apt.h"

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/record_guard.h"

namespace volmira::volnav {

namespace {

// Row 100: width, surface, shoulder, smoothness, centre lights, edge lights, signs, then per end
// designator, latitude, longitude, displaced threshold, blast pad, markings, approach lights,
// touchdown lights, REIL.
constexpr size_t kLandFirstEnd = 8;
// The step from one end to the other: the second designator is field 17, counting the row code as
// 0.
constexpr size_t kLandEndFields = 9;
// Row 101: width, buoys, then per end designator, latitude, longitude.
constexpr size_t kWaterFirstEnd = 3;
constexpr size_t kWaterEndFields = 3;

LatLon Position(std::string_view lat, std::string_view lon) {
    LatLon p{Decimal(lat), Decimal(lon)};
    // The negated form refuses NaN as well.
    if (!(p.lat >= -90 && p.lat <= 90) || !(p.lon >= -180 && p.lon <= 180))
        throw ConversionError("position out of range");
    return p;
}

SourceRunway RunwayRow(const std::vector<std::string_view>& f, size_t firstEnd, size_t endFields) {
    // Enough for the second end's designator, latitude and longitude: 20 fields for land, 9 for
    // water. What follows them may be absent.
    if (f.size() < firstEnd + endFields + 3) throw ConversionError("runway row too short");
    SourceRunway r;
    for (int e = 0; e < 2; ++e) {
        size_t at = firstEnd + static_cast<size_t>(e) * endFields;
        // Copied, because f holds only views of the text.
        r.end[e].designator = std::string(f[at]);
        r.end[e].position = Position(f[at + 1], f[at + 2]);
    }
    return r;
}

}  // namespace

int ReadXPlaneApt(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick) {
    int version = ReadXPlaneHeader(lines, "apt.dat");
    if (version < 850 || version > 1100) UnsupportedVersion("apt.dat", version, "850 to 1100");
    std::string_view line;
    std::vector<std::string_view> f;
    // Points into out.airports, whose growth can move the elements. It is set anew after each
    // push_back there, and nothing else in the loop may add airports.
    SourceAirport* airport = nullptr;
    RecordGuard guard("airport and runway records");
    bool closed = false;
    while (lines.Next(line)) {
        if (tick && lines.LineNumber() % kTickLines == 0) tick();
        // Most rows (taxiways, signs, frequencies) are not ours: look at the row code first.
        size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] >= '0' && line[j] <= '9')
            ++j;
        std::string_view code = line.substr(i, j - i);
        // Digits that run into other characters are no code: "100x" gives an empty one and is
        // passed over below.
        if (j < line.size() && line[j] != ' ' && line[j] != '\t') code = {};  // not a row code
        if (code == "99") {
            closed = true;
            break;
        }
        if (!WholeRow(lines, out)) break;
        bool airportRow = code == "1" || code == "16" || code == "17";
        if (!airportRow && code != "100" && code != "101" && code != "102") continue;
        try {
            SplitFields(line, f);
            // Counts the rows that may be stored, even if they then prove unreadable. Helipads
            // only raise a tally, so they are left out.
            if (code != "102") guard.Add(line);
            if (airportRow) {
                // Field 4 is the ident and the name starts at field 5, so a row without a name is
                // accepted.
                if (f.size() < 5) throw ConversionError("airport row too short");
                out.airports.push_back(
                    {std::string(f[4]), ToAnsi(RestFrom(line, f, 5)), {}, std::nullopt});
                airport = &out.airports.back();
            } else if (!airport) {
                throw ConversionError("runway row before any airport");
            } else if (code == "100") {
                airport->runways.push_back(RunwayRow(f, kLandFirstEnd, kLandEndFields));
            } else if (code == "101") {
                airport->runways.push_back(RunwayRow(f, kWaterFirstEnd, kWaterEndFields));
            } else {
                out.skipped.Add("helipads");
            }
        } catch (const ConversionError& e) {
            bad.Add(lines.LineNumber(), e.what());
        }
    }
    // closed is true only if row 99 was reached.
    NoteEnd(lines, closed, out);
    return version;
}

}  // namespace volmira::volnav
