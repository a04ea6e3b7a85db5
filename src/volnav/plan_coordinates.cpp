// Coordinates and runways as the planners' files write them.
#include <cmath>

#include "navdata/format.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/imported_plan.h"

namespace volmira::volnav {

namespace {

// Skips a degree mark: "*", the Latin-1 degree sign, or its UTF-8 form.
bool SkipDegreeSign(const std::string& s, size_t& i) {
    // A Latin-1 sign is one byte, while the UTF-8 form below takes two and is skipped only when
    // both are there. When nothing matches, i stays where it was.
    if (i < s.size() && (s[i] == '*' || s[i] == '\xB0')) {
        ++i;
        return true;
    }
    if (i + 1 < s.size() && s[i] == '\xC2' && s[i + 1] == '\xB0') {
        i += 2;
        return true;
    }
    return false;
}

void SkipBlanks(const std::string& s, size_t& i) {
    while (i < s.size() && s[i] == ' ')
        ++i;
}

// A decimal number at i (digits with an optional point); empty when there is none.
std::string NumberAt(const std::string& s, size_t& i) {
    // Takes no sign, since in this notation the letter in front gives it; i ends behind the
    // number.
    size_t start = i;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.'))
        ++i;
    return s.substr(start, i - start);
}

}  // namespace

double PlanCoordinate(const std::string& raw, bool latitude) {
    std::string s = Trim(raw);
    const std::string bad = "'" + s + "' is not a " + (latitude ? "latitude" : "longitude");
    if (s.empty()) throw ConversionError(bad);
    if ((s[0] >= '0' && s[0] <= '9') || s[0] == '-' || s[0] == '+' || s[0] == '.') {
        // Decimal degrees, north and east positive: 54.285833, -130.444678.
        std::string number = s;
        if (s[0] == '+') {
            number = s.substr(1);
            // Without this test "+-5" would lose its plus and be read as -5.
            if (number.empty() || number[0] == '+' || number[0] == '-') throw ConversionError(bad);
        }
        double value = 0;
        try {
            value = ToDecimal(number);
        } catch (const ConversionError&) {
            throw ConversionError(bad);
        }
        if (!(std::fabs(value) <= (latitude ? 90 : 180))) throw ConversionError(bad);
        return value;
    }
    // Clearing this bit turns an ASCII small letter into its capital. Other characters may change
    // too, but only the four compass letters pass the tests below.
    char h = static_cast<char>(s[0] & ~0x20);  // upper case
    double sign;
    if (latitude && (h == 'N' || h == 'S'))
        sign = h == 'N' ? 1 : -1;
    else if (!latitude && (h == 'E' || h == 'W'))
        sign = h == 'E' ? 1 : -1;
    else
        throw ConversionError(bad);
    size_t i = 1;
    SkipBlanks(s, i);
    std::string degrees = NumberAt(s, i);
    if (degrees.empty()) throw ConversionError(bad);
    double value = ToDecimal(degrees);
    SkipBlanks(s, i);
    // Minutes are read only after a degree mark, and seconds only after a minute mark. "N54" is
    // therefore valid, while "N54 17" leaves text over and is refused at the end.
    if (SkipDegreeSign(s, i)) {
        SkipBlanks(s, i);
        std::string minutes = NumberAt(s, i);
        if (!minutes.empty()) {
            double m = ToDecimal(minutes);
            SkipBlanks(s, i);
            if (i < s.size() && s[i] == '\'') {
                ++i;
                SkipBlanks(s, i);
                std::string seconds = NumberAt(s, i);
                if (!seconds.empty()) {
                    m += ToDecimal(seconds) / 60.0;
                    SkipBlanks(s, i);
                    if (i < s.size() && s[i] == '"') ++i;
                }
            }
            // Tested with the seconds already added, so 59' 60" is refused as a full degree.
            if (!(m < 60)) throw ConversionError(bad);
            value += m / 60.0;
        }
    }
    SkipBlanks(s, i);
    if (i != s.size()) throw ConversionError(bad);
    // The value has no sign yet, so one upper bound is enough; N90* 0.5' fails here.
    if (!(value <= (latitude ? 90 : 180))) throw ConversionError(bad);
    // The sign comes last, so that minutes lead away from zero in the south and west too.
    return sign * value;
}

// Gives two digits and an optional side letter, or an empty string for anything else: "rw9 left"
// becomes "09L".
std::string PlanRunway(const std::string& raw) {
    std::string s = Upper(Trim(raw));
    if (s.rfind("RW", 0) == 0) s = s.substr(2);
    size_t i = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    // No digits, or three and more as in "160", are not a runway number.
    if (i == 0 || i > 2) return {};
    int number = ToInteger(s.substr(0, i));
    if (number < 1 || number > 36) return {};
    std::string rest = Trim(s.substr(i));
    std::string side;
    if (rest.empty())
        side = "";
    else if (rest == "L" || rest == "LEFT")
        side = "L";
    else if (rest == "R" || rest == "RIGHT")
        side = "R";
    else if (rest == "C" || rest == "CENTER" || rest == "CENTRE")
        side = "C";
    else
        return {};
    // The leading zero matters: RenumberedRunway splits only designators that begin with two
    // digits.
    return Format("%02d", number) + side;
}

}  // namespace volmira::volnav
