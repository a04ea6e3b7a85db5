/*
 * Cuts lines of source text into fields, reads numbers from them and moves names between UTF-8 and
 * the 8-bit Windows-1252 set. SplitFields and RestFrom hand out views into the caller's line,
 * while the number functions copy a field and pass it to the program's own conversions. Names take
 * one path: Utf8Sequence decodes a character, AppendCodePoint finds its 8-bit form, and InCodePage
 * passes whatever has none to a callback, which is where ToAnsi and PlanText differ. No state is
 * kept between calls.
 */
#include "volnav/fields.h"

#include <cmath>

#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira::volnav {

// The fields are views, so they hold only as long as the text behind `line` does. A blank line
// leaves the vector empty.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < n && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of the line bring the loop here with nothing collected; without the
        // test they would add an empty field.
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
}

std::string_view RestFrom(std::string_view line, const std::vector<std::string_view>& fields,
                          size_t first) {
    if (first >= fields.size()) return {};
    // The offset is a difference of pointers, so `fields` must have been split from this same
    // `line`, not from a copy of it.
    size_t offset = static_cast<size_t>(fields[first].data() - line.data());
    std::string_view rest = line.substr(offset);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t'))
        rest.remove_suffix(1);
    return rest;
}

namespace {

// Whether a text that ToDecimal refuses is a well-formed number whose value is too small for a
// double (1e-999): a mantissa, then an exponent far below the smallest double's.
bool Underflows(const std::string& s) {
    size_t e = s.find_first_of("eE");
    if (e == std::string::npos) return false;
    std::string exponent = Trim(s.substr(e + 1));
    // Only a negative exponent can make a number too small; 1e999 stops here and stays refused.
    if (exponent.size() < 2 || exponent[0] != '-' || !IsDigits(exponent.substr(1))) return false;
    double mantissa = 0;
    try {
        mantissa = ToDecimal(s.substr(0, e));
    } catch (const ConversionError&) {
        return false;
    }
    // Zero with any negative exponent is still zero, and log10 could not take it.
    if (mantissa == 0 || !std::isfinite(mantissa)) return mantissa == 0;
    // More than six digits: beyond any double, whatever the mantissa.
    double magnitude = exponent.size() > 7 ? 1e7 : ToDecimal(exponent.substr(1));
    // Compares the decimal order of the whole number, mantissa included: 1e-999 gives 0 - 999 =
    // -999, which is below -300.
    return std::log10(std::fabs(mantissa)) - magnitude < -300;
}

}  // namespace

double Decimal(std::string_view field) {
    std::string text(field);
    try {
        return ToDecimal(text);
    } catch (const ConversionError&) {
        if (Underflows(text)) return 0.0;
        // Passes on the conversion's own exception, so the caller sees its message.
        throw;
    }
}
int32_t Integer(std::string_view field) {
    return ToInteger(std::string(field));
}

int32_t WholeNumber(std::string_view field) {
    double v = Decimal(field);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // bounds also keep the cast below within 32 bits; -3.9 becomes -3.
    if (!(v > -1e9 && v < 1e9))
        throw ConversionError("'" + std::string(field) + "' is out of range");
    return static_cast<int32_t>(v);
}

std::optional<double> Declination(std::string_view field, Tally& skipped) {
    try {
        const double v = Decimal(field);
        if (std::isfinite(v)) return v;
    } catch (const ConversionError&) {
    }
    // Reached both by a field that does not convert and by one that converts to an infinity or
    // NaN. A declination of 0 is a value, so callers have to test the optional and not the number.
    skipped.Add("VOR declinations that are not numbers");
    return std::nullopt;
}

namespace {

// Windows-1252 bytes 0x80 to 0x9F and the code points they stand for.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Latin letters of U+0100 to U+024F and U+1E00 to U+1EFF without their marks (the base
// letter of each one's decomposition; "?" where there is none).
constexpr char kLatinExtended[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"
    "bBBb??OCcDDDd?EEEF?G???IKkl??NnOOo??Pp?????tTtTUu?VYyZz?????????"
    "?????????????AaIiOoUuUuUuUuUu?AaAa??GgGgKkOoOo??j???Gg??NnAa??Oo"
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTtYyHhNd??ZzAaEeOoOoOoOoYylntj??ACcLTs"
    "z??BU?EeJj??RrYy";
constexpr char kLatinAdditional[] =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
    "WwWwWwWwWwXxXxYyZzZzZzhtwy??????AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy??????";

// The letters that stand for two.
struct Pair {
    char32_t cp;
    const char* text;
};
constexpr Pair kTwoLetters[] = {{0x0132, "IJ"}, {0x0133, "ij"}, {0x01C4, "DZ"}, {0x01C5, "Dz"},
                                {0x01C6, "dz"}, {0x01C7, "LJ"}, {0x01C8, "Lj"}, {0x01C9, "lj"},
                                {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01E2, "AE"},
                                {0x01E3, "ae"}, {0x01F1, "DZ"}, {0x01F2, "Dz"}, {0x01F3, "dz"},
                                {0x01FC, "AE"}, {0x01FD, "ae"}, {0x1E9E, "SS"}};

// A code point in Windows-1252: itself, else the nearest Latin letters; false, with nothing
// appended, when there is none. Combining marks (text written decomposed) give nothing.
bool AppendCodePoint(std::string& out, char32_t cp) {
    // Code points 0x80 to 0x9F are not let through, because those bytes mean other characters in
    // Windows-1252. Taking 0 here also keeps it from matching the zeros that mark undefined bytes
    // in the table below.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out += static_cast<char>(cp);
        return true;
    }
    // The index gives the byte: U+20AC stands first and becomes 0x80.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == cp) {
            out += static_cast<char>(0x80 + i);
            return true;
        }
    for (const Pair& p : kTwoLetters)
        if (p.cp == cp) {
            out += p.text;
            return true;
        }
    // True with nothing appended counts as handled; false would bring a "?" from ToAnsi. An "e"
    // followed by U+0301 thus becomes a plain "e".
    if (cp >= 0x0300 && cp <= 0x036F) return true;
    if (cp == 0x0259) cp = 'e';  // the schwa of Azerbaijani names
    if (cp == 0x02BB || cp == 0x02BC) cp = '\'';
    // The replacements just made are ASCII and the first test is already behind, so they are
    // appended here.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return true;
    }
    // The -1 leaves out the terminating zero, which would otherwise be appended for the code point
    // just past the table. U+0144 has index 68 and gives "n".
    if (cp >= 0x0100 && cp < 0x0100 + sizeof kLatinExtended - 1 &&
        kLatinExtended[cp - 0x0100] != '?') {
        out += kLatinExtended[cp - 0x0100];
        return true;
    }
    if (cp >= 0x1E00 && cp < 0x1E00 + sizeof kLatinAdditional - 1 &&
        kLatinAdditional[cp - 0x1E00] != '?') {
        out += kLatinAdditional[cp - 0x1E00];
        return true;
    }
    return false;
}

// The length of a well-formed UTF-8 sequence at p, with its code point; 0 when there is none.
size_t Utf8Sequence(std::string_view s, size_t p, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[p]);
    size_t n;
    // Lead bytes 0xC0 and 0xC1 could only begin overlong forms of ASCII, and those above 0xF4 lie
    // beyond U+10FFFF. When 0 is returned, `cp` may hold a partial value and must not be used.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    if (p + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[p + k]);
        if ((d & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses values that a shorter sequence could hold, and those past the end of Unicode.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    return n;
}

// The text in Windows-1252 (see ToAnsi); a code point without an equivalent, and a byte that is
// not UTF-8, go to `outside` (which may append something to `out` in their place).
template <typename Outside>
std::string InCodePage(std::string_view text, Outside outside) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += c < 32 || c == 127 ? ' ' : static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t n = Utf8Sequence(text, i, cp);
        if (n == 0) {
            // Only one byte is skipped, so a good sequence right after a bad byte is still
            // decoded.
            outside(out, c, false);
            ++i;
        } else {
            if (!AppendCodePoint(out, cp)) outside(out, cp, true);
            i += n;
        }
    }
    return Trim(out);
}

}  // namespace

std::string ToAnsi(std::string_view text) {
    return InCodePage(text, [](std::string& out, char32_t c, bool codePoint) {
        out += codePoint ? '?' : static_cast<char>(c);  // older files are Latin-1
    });
}

// The callback appends nothing and only notes that something was left out. `utf8` must not be a
// view of `shown`, which is cleared before the text is read again.
std::string PlanText(std::string_view utf8, std::string& shown) {
    bool outside = false;
    std::string out = InCodePage(utf8, [&](std::string&, char32_t, bool) { outside = true; });
    shown.clear();
    if (!outside) return out;
    // The text again, with what was left out named.
    for (size_t i = 0; i < utf8.size();) {
        // This pass decides with the same two functions as InCodePage, so it names exactly what
        // the first left out. `one` only receives the unused result.
        char32_t cp = 0;
        size_t n = static_cast<unsigned char>(utf8[i]) < 0x80 ? 0 : Utf8Sequence(utf8, i, cp);
        std::string one;
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            shown += utf8[i];
            ++i;
        } else if (n == 0) {
            shown += Format("<0x%02X>", static_cast<unsigned char>(utf8[i]));
            ++i;
        } else {
            // Characters that were kept appear in their original UTF-8, not in the 8-bit form:
            // "A航" returns "A" and shows "A<U+822A>".
            shown += AppendCodePoint(one, cp) ? std::string(utf8.substr(i, n))
                                              : Format("<U+%04X>", static_cast<int64_t>(cp));
            i += n;
        }
    }
    shown = Trim(shown);
    return out;
}

// Empty input counts as UTF-8.
bool IsUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t n = Utf8Sequence(bytes, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The range is not checked, so `cp` must not exceed U+10FFFF. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        char32_t cp = c;
        // An undefined byte has 0 in the table and keeps its own value as code point: 0x81 becomes
        // U+0081.
        if (c >= 0x80 && c < 0xA0 && kCp1252High[c - 0x80] != 0) cp = kCp1252High[c - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

// Folds only a to z, whatever the locale; bytes above 127 must match exactly, so accented letters
// of different case are unequal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace volmira::volnav
