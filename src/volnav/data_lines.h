// The lines of DATA\apt.txt, nav.txt and fix.txt, laid out by the column tables that the
// program's own readers use.
#pragma once

#include <optional>
#include <string>

#include "volnav/source_data.h"

namespace volmira::volnav {

struct RunwayEndRecord {
    std::string airport, name, runway;
    LatLon position;      // threshold
    int headingTrue = 0;  // whole degrees, 1 to 360
    int lengthFt = 0;
    std::string ilsFreq;    // "110.30", empty when none
    int ilsCourseTrue = 0;  // whole degrees; written only with a frequency
};

struct NavaidRecord {
    std::string ident, name;
    LatLon position;
    std::string frequency;  // "113.90" or "350"
    std::string kind;       // "VOR", "DMV", "NDB", "DMN"
};

struct FixRecord {
    std::string ident, name;
    LatLon position;
};

struct AirwayPointRecord {
    std::string ident;
    LatLon position;
    std::string kind;  // "VOR", "NDB", "FIX", or empty when not known
};

struct AirwaySegmentRecord {
    std::string airway;
    AirwayPointRecord from, to;
    bool oneWay = false;  // flown only from `from` to `to`
    bool high = false;
    int32_t baseHundredsFt = 0, topHundredsFt = 0;
};

// Each builder gives the line, or nothing with the reason in `why` when a value does not fit its
// field ("airport identifiers longer than 4 characters"). Names longer than their field are
// cut; `nameCut` tells.
std::optional<std::string> AptLine(const RunwayEndRecord& r, std::string& why, bool& nameCut);
std::optional<std::string> NavLine(const NavaidRecord& r, std::string& why, bool& nameCut);
std::optional<std::string> FixLine(const FixRecord& r, std::string& why, bool& nameCut);
// A line of navdecl.txt: the navaid's line of nav.txt, then the declination [degrees east],
// brought into (-180, 180] (352.1 is -7.9); nothing (with the reason) when it is not finite.
std::optional<std::string> NavDeclinationLine(const std::string& navLine, double declination,
                                              std::string& why);

// A line of awy.txt.
std::optional<std::string> AirwayLine(const AirwaySegmentRecord& r, std::string& why);
// Whether the name can stand in awy.txt's name field (else the reason in `why`).
bool AirwayNameFits(const std::string& name, std::string& why);

// Frequency texts as the data files hold them: 11030 (10 kHz units) gives "110.30"; 344 kHz
// gives "344".
std::string VhfFrequencyText(int32_t tenKhz);
std::string NdbFrequencyText(int32_t khz);

}  // namespace volmira::volnav
