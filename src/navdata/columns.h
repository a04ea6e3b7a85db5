// Fixed-column records: a field is (first column, width), 1-based. Readers take Mid(line, first,
// width); writers put the fields one after another in table order, so a value wider than its
// field shifts the rest of the line, as the formats allow.
#pragma once

#include <string>

#include "navdata/text.h"

namespace volmira {

struct Column {
    int first;  // 1-based
    int width;
    constexpr int end() const { return first + width; }  // the column after the field
};

inline std::string Field(const std::string& line, Column c) {
    return Mid(line, c.first, c.width);
}

// DATA\apt.txt: one line per runway of an airport.
namespace apt {
inline constexpr Column kIdent{1, 4};
inline constexpr Column kName{5, 24};
inline constexpr Column kRunway{29, 3};
inline constexpr Column kLat{32, 10};
inline constexpr Column kLon{42, 11};
inline constexpr Column kHeading{53, 3};
inline constexpr Column kLength{56, 5};
inline constexpr Column kIlsFreq{61, 6};
inline constexpr Column kIlsCourse{67, 3};
inline constexpr int kLineLength = 69;
}  // namespace apt

// DATA\nav.txt (radio navaids) and DATA\fix.txt (fixes: the first four fields).
namespace nav {
inline constexpr Column kIdent{1, 5};
inline constexpr Column kName{6, 24};
inline constexpr Column kLat{30, 10};
inline constexpr Column kLon{40, 11};
inline constexpr Column kFreq{51, 6};
inline constexpr Column kKind{57, 3};
inline constexpr int kLineLength = 59;
inline constexpr int kFixLineLength = 50;
}  // namespace nav

// DATA\navdecl.txt: the VORs of nav.txt whose declination the source states, each as its nav.txt
// line followed by the declination: the direction of the station's 0 radial, degrees east of
// true north (west negative), one decimal, right-aligned ("  22.0", " -14.5").
namespace navdecl {
inline constexpr Column kDeclination{60, 6};
inline constexpr int kLineLength = 65;
}  // namespace navdecl

// DATA\awy.txt: one line per segment of an airway (a segment that carries several airways has a
// line for each), sorted by the airway's name. A point's kind is its sort in nav.txt and fix.txt:
// "VOR" (a VOR or DMV), "NDB" (an NDB or DMN), "FIX", or blank when the source does not tell.
namespace awy {
inline constexpr Column kName{1, 6};
inline constexpr Column kFromIdent{7, 5};
inline constexpr Column kFromLat{12, 10};
inline constexpr Column kFromLon{22, 11};
inline constexpr Column kFromKind{33, 3};
inline constexpr Column kToIdent{36, 5};
inline constexpr Column kToLat{41, 10};
inline constexpr Column kToLon{51, 11};
inline constexpr Column kToKind{62, 3};
inline constexpr Column kDirection{65, 1};  // "N" both ways, "F" from the first point only
inline constexpr Column kLevel{66, 1};      // "L" low, "H" high
inline constexpr Column kBase{67, 3};       // hundreds of feet
inline constexpr Column kTop{70, 3};        // hundreds of feet
inline constexpr int kLineLength = 72;
}  // namespace awy

// A leg line of a SID or STAR file: the navaid columns, then the constraints.
namespace leg {
inline constexpr Column kSpeed{60, 6};
inline constexpr Column kAltitude{66, 5};
inline constexpr int kMinLength = 70;
}  // namespace leg

}  // namespace volmira
