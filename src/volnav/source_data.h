// What the readers of the outside formats hand to the database builder: airports with their
// runways as pairs of ends, radio navaids, localisers and fixes, in the sources' own terms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "volnav/tally.h"

namespace volmira::volnav {

struct LatLon {
    double lat = 0;  // degrees, north positive
    double lon = 0;  // degrees, east positive
};

// One end of a runway as the source gives it.
struct SourceRunwayEnd {
    std::string designator;             // "16L", "05"; empty when the source has no such end
    std::optional<LatLon> position;     // the threshold, when known
    std::optional<double> headingTrue;  // degrees, when the source states it
};

struct SourceRunway {
    SourceRunwayEnd end[2];
    std::optional<double> lengthFt;  // when the source states it
};

struct SourceAirport {
    std::string ident;  // ICAO code or the source's local code
    std::string name;   // already in the data files' character set
    std::vector<SourceRunway> runways;
    std::optional<LatLon> position = std::nullopt;  // the reference point, when the source has it
};

// A localiser (the course of an ILS or of a localiser alone) of an airport's runway.
struct SourceLocaliser {
    std::string airport, runway;
    int32_t frequency = 0;       // 10 kHz units: 11030 is 110.30 MHz
    double courseTrue = 0;       // degrees
    bool withGlideSlope = true;  // an ILS; false for a localiser alone (LOC, LDA, SDF)
};

// An ICAO region ("K1", "ED") as X-Plane's files from version 1100 give it, its two characters
// in one number (RegionCodeOf("K1")); 0 where the file has none.
using RegionCode = uint16_t;
inline RegionCode RegionCodeOf(std::string_view text) {
    RegionCode c = 0;
    for (size_t i = 0; i < text.size() && i < 2; ++i)
        c = static_cast<RegionCode>(c << 8 | static_cast<unsigned char>(text[i]));
    return c;
}

enum class StationType { Vor, Ndb, Dme };

struct SourceStation {
    StationType type = StationType::Vor;
    std::string ident, name;
    LatLon position;
    int32_t frequency = 0;  // VOR and DME: 10 kHz units (11680); NDB: kHz (344)
    // Set when the source states whether a DME stands beside it (OurAirports' VOR-DME); else
    // the builder pairs the DMEs of the source with the VORs and NDBs.
    std::optional<bool> withDme;
    // A VOR's declination, degrees east (the direction of its 0 radial), when the source states
    // it (X-Plane's slaved variation, OurAirports' slaved_variation_deg).
    std::optional<double> declination;
    RegionCode region = 0;
};

struct SourceFix {
    std::string ident, name;
    LatLon position;
    RegionCode region = 0;
};

// A point of an airway segment: X-Plane's 640 files give its position, the 1100 files its region
// and sort instead, by which it is found among the navaids and fixes.
enum class AirwayPointSort { Unknown, Vor, Ndb, Fix };
struct SourceAirwayPoint {
    std::string ident;
    std::optional<LatLon> position;
    RegionCode region = 0;
    AirwayPointSort sort = AirwayPointSort::Unknown;
};

// One segment as the source gives it, with the names of every airway that uses it.
struct SourceAirwaySegment {
    SourceAirwayPoint from, to;
    char direction = 'N';  // 'N' both ways, 'F' only from `from` to `to`, 'B' only back
    bool high = false;     // a high airway (X-Plane's level 2), else low
    int32_t baseHundredsFt = 0, topHundredsFt = 0;
    std::vector<std::string> names;
};

// A file that ends before its closing line (X-Plane's "99"): the data after the cut are missing.
struct CutShort {
    int64_t lastLine = 0;          // the number of the file's last line
    bool lastLineLeftOut = false;  // it had no line end either, so it may be cut: not used
};

// Everything read from one source, with what was skipped on the way.
struct SourceData {
    std::vector<SourceAirport> airports;
    std::vector<SourceLocaliser> localisers;
    std::vector<SourceStation> stations;
    std::vector<SourceFix> fixes;
    Tally skipped;  // records of the source that volnav does not use, by sort
    std::optional<CutShort> cutShort;
};

}  // namespace volmira::volnav
