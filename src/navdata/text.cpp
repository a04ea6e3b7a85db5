/*
 * Builds the fixed-width and numeric text handling from a few small helpers. The cutting functions
 * clamp their arguments instead of throwing, and padding and zero-filling are made by adding fill
 * and cutting to width. The parsers accept a text only as a whole and throw ConversionError
 * otherwise, while the truncating functions never throw and saturate. The coordinate formatters
 * combine these pieces and return an empty text when out of range. No state is kept between calls.
 */
#include "navdata/text.h"

#include <charconv>
#include <cmath>

#include "navdata/format.h"

namespace volmira {

std::string Spaces(int n) {
    return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

std::string Left(const std::string& s, int n) {
    if (n <= 0) return {};
    return s.substr(0, static_cast<size_t>(n));
}

std::string Right(const std::string& s, int n) {
    if (n <= 0) return {};
    // Without this test the subtraction below would wrap around for a text shorter than n, as
    // size_t is unsigned.
    if (static_cast<size_t>(n) >= s.size()) return s;
    return s.substr(s.size() - static_cast<size_t>(n));
}

std::string Mid(const std::string& s, int p, int n) {
    // A position before the text moves to its start without shortening n: Mid("ABC", -1, 2) gives
    // "AB".
    if (p < 1) p = 1;
    if (n <= 0 || static_cast<size_t>(p) > s.size()) return {};
    return s.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n));
}

int Length(const std::string& s) {
    return static_cast<int>(s.size());
}

static bool IsBlankChar(char c) {
    // The cast matters where char is signed: letters from code 128 up would be negative there and
    // count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsBlankChar(s[i]))
        ++i;
    return s.substr(i);
}

std::string TrimRight(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && IsBlankChar(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string Trim(const std::string& s) {
    return TrimLeft(TrimRight(s));
}

bool IsDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string Upper(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

double ToDecimal(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    size_t i = b;
    bool negative = false;
    // The sign is taken off here because from_chars refuses a leading "+"; it is applied again on
    // return.
    if (i < e && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    size_t mantissaStart = i;
    size_t digits = 0;
    while (i < e && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < e && s[i] == '.') {
        ++i;
        while (i < e && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    bool ok = digits > 0;
    if (ok && i < e && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < e && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        ok = expDigits > 0;
    }
    double value = 0.0;
    if (ok && i == e) {
        // The scan above has settled the form, so this step only converts, and does so
        // independently of the locale. A number beyond the range of double, such as 1e999, still
        // fails here and throws.
        auto r = std::from_chars(s.data() + mantissaStart, s.data() + e, value,
                                 std::chars_format::general);
        ok = r.ec == std::errc() && r.ptr == s.data() + e;
    } else {
        ok = false;
    }
    if (!ok) throw ConversionError("'" + s + "' is not a valid floating point value");
    return negative ? -value : value;
}

int32_t ToInteger(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    size_t start = i;
    int64_t value = 0;
    bool ok = i < s.size();
    for (; i < s.size() && ok; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            ok = false;
            break;
        }
        value = value * 10 + (s[i] - '0');
        // Stopping just above 2^31 keeps the 64-bit sum from ever overflowing, however long the
        // text. 2147483648 itself must pass here, since with a minus sign it is the lowest 32-bit
        // value; the range test after the loop refuses it when positive.
        if (value > 2147483648LL) ok = false;
    }
    if (ok && i == start) ok = false;
    if (ok && (negative ? -value : value) > INT32_MAX) ok = false;
    if (!ok) throw ConversionError("'" + s + "' is not a valid integer value");
    return static_cast<int32_t>(negative ? -value : value);
}

int64_t Truncate(double v) {
    if (std::isnan(v)) return 0;
    // As a double this constant is 2^63, the first value the cast could not hold, so ">=" leaves
    // only convertible values for the last line.
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
}

int32_t TruncateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

std::string FitToWidth(const std::string& s, int w) {
    return Left(s + Spaces(w), w);
}

std::string ZeroFill(const std::string& s, const std::string& fill, int w) {
    // A text longer than w loses characters on its left.
    return Right(fill + Trim(s), w);
}

// Hemisphere letter, whole degrees zero-filled to `width` and minutes with one decimal. Minutes
// that round to 60.0 carry into the degrees (45.999999 is 46^00.0, not 45^60.0).
static std::string FormatCoordinate(double v, char positive, char negative, int width) {
    std::string letter(1, v >= 0 ? positive : negative);
    double absolute = std::fabs(v);
    int d = static_cast<int>(std::trunc(absolute));
    std::string minutes = Format("%02.1f", (absolute - d) * 60.0);
    // The rounded text is read back because the unrounded minutes would not show the carry: 59.97
    // is below 60 but prints as "60.0".
    if (ToDecimal(minutes) >= 60.0) {
        ++d;
        minutes = "0.0";
    }
    std::string fill(static_cast<size_t>(width), '0');
    // For 8.0833 with width 3, the degrees become "008" and the minutes "5.0" become "05.0".
    return letter + ZeroFill(Format("%0" + Format("%d", width) + "d", d), fill, width) + "^" +
           ZeroFill(minutes, "00", 4);
}

std::string FormatLatitude(double lat) {
    // The second test is negated so that NaN also gives the empty text.
    if (lat > 90.0 || !(lat >= -90.0)) return {};
    return FormatCoordinate(lat, 'N', 'S', 2);
}

std::string FormatLongitude(double lon) {
    if (lon >= 180.0 || !(lon > -180.0)) return {};
    return FormatCoordinate(lon, 'E', 'W', 3);
}

int32_t FrequencyToBcd(const std::string& text) {
    std::string t = TrimRight(text);
    auto digit = [&](int position, int32_t& out) {
        std::string c = Mid(text, position, 1);
        if (c.empty() || !IsDigits(c)) return false;
        out = c[0] - '0';
        return true;
    };
    int32_t a, b, c, d;
    if (Length(t) == 6) {
        if (!digit(2, a) || !digit(3, b) || !digit(5, c) || !digit(6, d)) return -1;
        // The hundreds digit is left out and each remaining digit fills four bits: "113.90" gives
        // 1*4096 + 3*256 + 9*16 + 0 = 0x1390.
        return a * 4096 + b * 256 + c * 16 + d;
    }
    if (Length(t) == 3) {
        if (!digit(1, a) || !digit(2, b) || !digit(3, c)) return -1;
        return a * 256 + b * 16 + c;
    }
    return -1;
}

}  // namespace volmira
