/*
 * Turns the text of a route into tokens and tells by form alone which tokens are speed/level
 * groups, positions or procedure names; it also writes positions and cruise groups back as text.
 * RouteTokens does the splitting and upper-casing, and the parsers expect its capitals, since they
 * compare with capital letters only. A token that does not fit gives nullopt or false rather than
 * an exception, so a caller can try one form after another. No state is kept between calls.
 */
#include "volnav/route_string.h"

#include <cmath>

#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira::volnav {

namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;

// Empty input is refused here but accepted by AllLetters, so a missing digit group never passes as
// zero.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool AllLetters(std::string_view s) {
    for (char c : s)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Checks nothing itself: callers pass text that AllDigits has accepted, at most four digits long,
// so the int cannot overflow.
int Number(std::string_view digits) {
    int v = 0;
    for (char c : digits)
        v = v * 10 + (c - '0');
    return v;
}

// Degrees, then minutes and seconds as the digits after the degrees give them (none, MM or
// MMSS); nothing when a minute or second is 60 or more.
std::optional<double> Angle(std::string_view digits, size_t degreeDigits) {
    if (!AllDigits(digits)) return std::nullopt;
    // Were digits shorter than degreeDigits, this unsigned subtraction would wrap to a huge value,
    // which the next test rejects.
    const size_t rest = digits.size() - degreeDigits;
    if (rest != 0 && rest != 2 && rest != 4) return std::nullopt;
    double v = Number(digits.substr(0, degreeDigits));
    if (rest >= 2) {
        const int minutes = Number(digits.substr(degreeDigits, 2));
        if (minutes >= 60) return std::nullopt;
        v += minutes / 60.0;
    }
    if (rest == 4) {
        const int seconds = Number(digits.substr(degreeDigits + 2, 2));
        if (seconds >= 60) return std::nullopt;
        v += seconds / 3600.0;
    }
    return v;
}

}  // namespace

bool LooksLikeRoute(std::string_view text) {
    if (text.size() > kMaxRouteBytes) return false;
    bool any = false;
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            any = true;
            continue;
        }
        if (c != '/' && c != '.' && c != '-' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return any;
}

std::vector<RouteToken> RouteTokens(std::string_view text) {
    std::vector<RouteToken> tokens;
    int64_t line = 1;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // The word scan below stops in front of a line end, so each one is counted here, once, and
        // a token gets the line it starts on.
        if (c == '\n') ++line;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
               text[end] != '\n')
            ++end;
        std::string word = Upper(std::string(text.substr(i, end - i)));
        i = end;
        while (!word.empty() && word[0] == '-')
            word.erase(0, 1);
        // A word of dashes alone is empty by now and gives no token.
        if (word.empty()) continue;
        RouteToken t;
        t.line = line;
        const size_t slash = word.find('/');
        t.text = word.substr(0, slash);
        if (slash != std::string::npos) t.suffix = word.substr(slash + 1);
        tokens.push_back(std::move(t));
    }
    return tokens;
}

std::optional<SpeedLevel> ParseSpeedLevel(std::string_view t) {
    // The shortest group is a Mach number with VFR, "M082VFR". The check also keeps the substr
    // calls below within the text.
    if (t.size() < 7) return std::nullopt;
    size_t speedDigits = t[0] == 'N' || t[0] == 'K' ? 4 : t[0] == 'M' ? 3 : 0;
    if (speedDigits == 0 || !AllDigits(t.substr(1, speedDigits))) return std::nullopt;
    SpeedLevel s;
    s.speed = std::string(t.substr(0, 1 + speedDigits));
    const std::string_view level = t.substr(1 + speedDigits);
    if (level == "VFR") return s;
    if (level.size() == 4 && (level[0] == 'F' || level[0] == 'A') && AllDigits(level.substr(1))) {
        s.levelFt = Number(level.substr(1)) * 100;
        return s;
    }
    if (level.size() == 5 && (level[0] == 'S' || level[0] == 'M') && AllDigits(level.substr(1))) {
        // Metres to feet, fraction dropped: "S1130" is 11300 m, 37073.49 ft, stored as 37073.
        s.levelFt = static_cast<int32_t>(Number(level.substr(1)) * 10 * kFeetPerMetre);
        return s;
    }
    return std::nullopt;
}

std::optional<LatLon> ParseRoutePosition(std::string_view t) {
    const size_t ns = t.find_first_of("NS");
    // At least two digits must precede N or S, and three digits and the E or W follow it:
    // "46N123W" has ns = 2 and just the 7 characters needed.
    if (ns == std::string_view::npos || ns < 2 || t.size() < ns + 5) return std::nullopt;
    const char ew = t.back();
    if (ew != 'E' && ew != 'W') return std::nullopt;
    std::optional<double> lat = Angle(t.substr(0, ns), 2);
    std::optional<double> lon = Angle(t.substr(ns + 1, t.size() - ns - 2), 3);
    // Tested with the minutes and seconds added, so "9030N" (90.5) is refused although its degrees
    // alone would pass.
    if (!lat || !lon || *lat > 90 || *lon > 180) return std::nullopt;
    return LatLon{t[ns] == 'S' ? -*lat : *lat, ew == 'W' ? -*lon : *lon};
}

std::string RoutePositionText(LatLon p) {
    // Whole seconds, then the shortest form that writes them.
    auto seconds = [](double v) { return static_cast<int64_t>(std::llround(std::fabs(v) * 3600)); };
    // Rounding to whole seconds comes before the split, so no field can show 60: 46.99999 becomes
    // 169200 seconds, which is 47 degrees.
    const int64_t lat = seconds(p.lat), lon = seconds(p.lon);
    // A value that rounds to zero is written as N or E, whatever its sign.
    const char* ns = p.lat < 0 && lat > 0 ? "S" : "N";
    const char* ew = p.lon < 0 && lon > 0 ? "W" : "E";
    // Both coordinates share one form, the finer that either needs: 46 and -123.5 give
    // "4600N12330W".
    if (lat % 3600 == 0 && lon % 3600 == 0)
        return Format("%02d%s%03d%s", lat / 3600, ns, lon / 3600, ew);
    if (lat % 60 == 0 && lon % 60 == 0)
        return Format("%02d%02d%s%03d%02d%s", lat / 3600, lat / 60 % 60, ns, lon / 3600,
                      lon / 60 % 60, ew);
    return Format("%02d%02d%02d%s%03d%02d%02d%s", lat / 3600, lat / 60 % 60, lat % 60, ns,
                  lon / 3600, lon / 60 % 60, lon % 60, ew);
}

bool IsProcedureName(std::string_view t) {
    if (t.size() < 3 || t.size() > 7) return false;
    size_t letters = 0;
    while (letters < t.size() && t[letters] >= 'A' && t[letters] <= 'Z')
        ++letters;
    // Text of letters only stops here; otherwise the next line would read past its end.
    if (letters < 2 || letters > 5 || letters == t.size()) return false;
    if (t[letters] < '0' || t[letters] > '9') return false;
    const std::string_view rest = t.substr(letters + 1);
    return rest.empty() || (rest.size() == 1 && AllLetters(rest));
}

// The half before the dot is tried first and wins if both look like procedures. On false, name and
// transition stay unchanged.
bool SplitProcedure(std::string_view t, std::string& name, std::string& transition) {
    const size_t dot = t.find('.');
    if (dot == std::string_view::npos || t.find('.', dot + 1) != std::string_view::npos)
        return false;
    const std::string_view a = t.substr(0, dot), b = t.substr(dot + 1);
    if (a.empty() || b.empty()) return false;
    if (IsProcedureName(a)) {
        name = std::string(a);
        transition = std::string(b);
        return true;
    }
    if (IsProcedureName(b)) {
        name = std::string(b);
        transition = std::string(a);
        return true;
    }
    return false;
}

std::string SpeedLevelText(double speed, int32_t altitudeFt) {
    std::string s;
    if (speed > 0 && speed < 1)
        s = Format("M%03d", Truncate(speed * 100 + 1e-9));
    else if (speed >= 1 && speed <= 9999)
        s = Format("N%04d", Truncate(speed));
    else
        return {};
    if (altitudeFt < 100 || altitudeFt > 99900) return {};
    // Integer division drops the odd feet: 9950 gives "A099", 23000 gives "F230".
    return s + Format(altitudeFt >= 10000 ? "F%03d" : "A%03d", altitudeFt / 100);
}

}  // namespace volmira::volnav
