/*
 * Reads airway segments row by row and hands each to the caller's callback, so `out` receives no
 * segments, only the mark of a file cut short. The version fixes the column layout once, before
 * the rows are read. A row that breaks a rule throws ConversionError, which ReadXPlaneRows counts
 * in `bad` before it goes on with the next row.
 */
#include "volnav/xplane_awy.h"

#include <cmath>

#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/record_guard.h"

namespace volmira::volnav {

namespace {

LatLon Position(std::string_view lat, std::string_view lon) {
    LatLon p{Decimal(lat), Decimal(lon)};
    // Written as a negated "within range", so that a NaN, for which every comparison is false, is
    // rejected too.
    if (!(std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180))
        throw ConversionError("position out of range");
    return p;
}

AirwayPointSort SortOf(std::string_view code) {
    switch (Integer(code)) {
        case 11:
            return AirwayPointSort::Fix;
        case 2:
            return AirwayPointSort::Ndb;
        case 3:
            return AirwayPointSort::Vor;
        default:
            throw ConversionError("point type '" + std::string(code) + "' is not 11, 2 or 3");
    }
}

// Accepts 0 to 999, that is up to 99,900 feet.
int32_t Hundreds(std::string_view field) {
    const int32_t v = Integer(field);
    if (v < 0 || v > 999) throw ConversionError("level '" + std::string(field) + "' out of range");
    return v;
}

// "A511-G442-G633" (a name may hold a blank: FlightGear's "MT E").
std::vector<std::string> Names(std::string_view text) {
    std::vector<std::string> names;
    size_t from = 0;
    // With "A511-" the second pass starts at 5, the size of the text, finds an empty name and
    // drops it; `from` then becomes 6 and the loop ends.
    while (from <= text.size()) {
        size_t dash = text.find('-', from);
        if (dash == std::string_view::npos) dash = text.size();
        std::string name = Trim(std::string(text.substr(from, dash - from)));
        if (!name.empty()) names.push_back(std::move(name));
        from = dash + 1;
    }
    return names;
}

}  // namespace

int ReadXPlaneAwy(LineReader& lines, const std::function<void(const SourceAirwaySegment&)>& segment,
                  SourceData& out, BadLines& bad, const ProgressTick& tick) {
    const int version = ReadXPlaneHeader(lines, "awy.dat");
    if (version != 640 && version != 1100 && version != 1101)
        UnsupportedVersion("awy.dat", version, "640, 1100 and 1101");
    const bool referenced = version >= 1100;  // points by region and sort, not by position
    const size_t namesAt = referenced ? 10 : 9;
    RecordGuard guard("airway segments");
    SourceAirwaySegment s;
    ReadXPlaneRows(
        lines, out, bad, tick, [&](std::string_view line, const std::vector<std::string_view>& f) {
            if (f.size() <= namesAt) throw ConversionError("airway row too short");
            // Every row starts from the defaults, so nothing stays from a row rejected halfway. In
            // a 640 file the direction thus remains 'N', and region and sort remain unset.
            s = SourceAirwaySegment{};
            s.from.ident = std::string(f[0]);
            if (referenced) {
                s.from.region = RegionCodeOf(f[1]);
                s.from.sort = SortOf(f[2]);
                s.to.ident = std::string(f[3]);
                s.to.region = RegionCodeOf(f[4]);
                s.to.sort = SortOf(f[5]);
                if (f[6] != "N" && f[6] != "F" && f[6] != "B")
                    throw ConversionError("direction '" + std::string(f[6]) + "' is not N, F or B");
                s.direction = f[6][0];
            } else {
                s.from.position = Position(f[1], f[2]);
                s.to.ident = std::string(f[3]);
                s.to.position = Position(f[4], f[5]);
            }
            // Level, base and top stand right before the names in both layouts: columns 7 to 9 in
            // version 1100, 6 to 8 in 640.
            const size_t level = namesAt - 3;
            if (f[level] != "1" && f[level] != "2")
                throw ConversionError("level '" + std::string(f[level]) + "' is not 1 or 2");
            s.high = f[level] == "2";
            s.baseHundredsFt = Hundreds(f[level + 1]);
            s.topHundredsFt = Hundreds(f[level + 2]);
            s.names = Names(RestFrom(line, f, namesAt));
            if (s.names.empty()) throw ConversionError("airway row without a name");
            // Reached only after all checks, so a rejected row is neither added to the guard nor
            // passed on. The callback gets a reference to `s`, which the next row overwrites: it
            // must copy what it wants to keep.
            guard.Add(line);
            segment(s);
        });
    return version;
}

}  // namespace volmira::volnav
