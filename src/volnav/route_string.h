// ICAO route strings (item 15 of the flight plan, as SimBrief and ATC write them), as text:
//   KSEA N0450F230 SUMMA1 SUMMA J54 ... DCT BTG HHOOD4 KPDX
// the tokens with their lines, and the forms of the tokens that tell themselves apart without a
// database: speed/level groups, positions, DCT, procedure names. What the words are (airports,
// points, airways) the database tells (route_plan.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "volnav/source_data.h"

namespace volmira::volnav {

struct RouteToken {
    std::string text;  // upper case, without a "/speed-level" suffix
    int64_t line = 1;
    std::string suffix;  // what followed a "/" ("N0400F250"), empty when none
};

// A file is a route when it holds only the characters of one: capital letters, digits, "/", ".",
// "-", blanks and line ends, and at least one letter or digit (at most kMaxRouteBytes). (A route
// given on the command line may be in small letters too.)
inline constexpr size_t kMaxRouteBytes = 64 * 1024;
bool LooksLikeRoute(std::string_view text);

// The blank-separated tokens, in capitals; a leading "-" (of an ICAO message's field) is dropped.
std::vector<RouteToken> RouteTokens(std::string_view text);

// A speed/level group: speed N (knots, 4 digits), K (km/h, 4 digits) or M (Mach, hundredths, 3
// digits), then the level F (flight level, 3 digits), A (hundreds of feet, 3 digits), S or M
// (tens of metres, 4 digits) or VFR.
struct SpeedLevel {
    std::string speed;               // "N0450", "M082", "K0830"
    std::optional<int32_t> levelFt;  // none for VFR
};
std::optional<SpeedLevel> ParseSpeedLevel(std::string_view token);

// A position in the ICAO forms: degrees (46N123W), degrees and minutes (4620N12305W), or with
// seconds (462015N1230530W); latitude and longitude may be written to different precision.
std::optional<LatLon> ParseRoutePosition(std::string_view token);
// The position in the shortest of those forms that holds it to the second (rounded to it).
std::string RoutePositionText(LatLon p);

// A SID or STAR name: two to five letters, a digit and maybe a letter (SUMMA1, LEXUV3, BIMBO1A).
bool IsProcedureName(std::string_view token);
// A procedure with a transition, "HHOOD4.BTG" or "BTG.HHOOD4": the name and the transition.
// False when the token is not of that form.
bool SplitProcedure(std::string_view token, std::string& name, std::string& transition);

// The speed/level group of a cruise: "N0450F230" (knots, or "M078" for a Mach number below 1)
// with the level as a flight level, or as A and hundreds of feet below 10,000 ft. Empty when the
// speed or the level is missing or does not fit the group.
std::string SpeedLevelText(double cruiseSpeed, int32_t cruiseAltitudeFt);

}  // namespace volmira::volnav
