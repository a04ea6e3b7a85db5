// The columns of a .VRT plan file, shared by its reader and its writer. Each record is its
// three-character key followed by the fields in table order; the writer puts them one after the
// other, and refuses a plan with a value wider than its field (it would shift the rest of the
// line, which the reader then cannot take).
#pragma once

#include "navdata/columns.h"

namespace volmira::vrt {

inline constexpr Column kKey{1, 3};

constexpr bool Follows(Column before, Column after) {
    return before.end() == after.first;
}

// AIR: the aircraft profile (91 characters).
namespace air {
inline constexpr Column kNavData{4, 24};
inline constexpr Column kModel{28, 24};
inline constexpr Column kClimbVs{52, 4};
inline constexpr Column kClimbSpeed{56, 6};
inline constexpr Column kCruiseAltitude{62, 5};
inline constexpr Column kCruiseSpeed{67, 6};
inline constexpr Column kDescentVs{73, 5};
inline constexpr Column kDescentSpeed{78, 6};
inline constexpr Column kRestrictionSpeed{84, 3};
inline constexpr Column kRestrictionAltitude{87, 5};
// Older files end before the restriction: it is read only from a line longer than this.
inline constexpr int kWithoutRestriction = 84;
static_assert(Follows(kKey, kNavData) && Follows(kNavData, kModel) && Follows(kModel, kClimbVs) &&
              Follows(kClimbVs, kClimbSpeed) && Follows(kClimbSpeed, kCruiseAltitude) &&
              Follows(kCruiseAltitude, kCruiseSpeed) && Follows(kCruiseSpeed, kDescentVs) &&
              Follows(kDescentVs, kDescentSpeed) && Follows(kDescentSpeed, kRestrictionSpeed) &&
              Follows(kRestrictionSpeed, kRestrictionAltitude));
}  // namespace air

// DEP and ARR: one end of the flight (84 characters).
namespace airport {
inline constexpr Column kIdent{4, 4};
inline constexpr Column kName{8, 24};
inline constexpr Column kRunway{32, 3};
inline constexpr Column kLat{35, 10};
inline constexpr Column kLon{45, 11};
inline constexpr Column kRunwayHeading{56, 3};
inline constexpr Column kRunwayLength{59, 5};
inline constexpr Column kIlsFreq{64, 6};
inline constexpr Column kIlsCourse{70, 3};
inline constexpr Column kProcedure{73, 12};  // sidName or starName
static_assert(Follows(kKey, kIdent) && Follows(kIdent, kName) && Follows(kName, kRunway) &&
              Follows(kRunway, kLat) && Follows(kLat, kLon) && Follows(kLon, kRunwayHeading) &&
              Follows(kRunwayHeading, kRunwayLength) && Follows(kRunwayLength, kIlsFreq) &&
              Follows(kIlsFreq, kIlsCourse) && Follows(kIlsCourse, kProcedure));
}  // namespace airport

// WPT, SID and STA: one waypoint (73 characters).
namespace wpt {
inline constexpr Column kIdent{4, 5};
inline constexpr Column kName{9, 24};
inline constexpr Column kLat{33, 10};
inline constexpr Column kLon{43, 11};
inline constexpr Column kFreq{54, 6};
inline constexpr Column kKind{60, 3};
inline constexpr Column kSpeed{63, 6};
inline constexpr Column kAltitude{69, 5};
static_assert(Follows(kKey, kIdent) && Follows(kIdent, kName) && Follows(kName, kLat) &&
              Follows(kLat, kLon) && Follows(kLon, kFreq) && Follows(kFreq, kKind) &&
              Follows(kKind, kSpeed) && Follows(kSpeed, kAltitude));
}  // namespace wpt

}  // namespace volmira::vrt
