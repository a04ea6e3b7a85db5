/*
 * Walks a printf-style format once, appending literal text and converted arguments to one string.
 * FormatList finds each '%', ParseConversion turns what follows into a Conversion, and
 * FormatArgument picks the integer, real or text path from the conversion character; these paths
 * end in Pad, which applies sign and width. Digits come from std::to_chars, which ignores the
 * locale. No state outlives a call: each '%' starts with a fresh Conversion, and arguments are
 * taken strictly in order.
 */
#include "navdata/format.h"

#include "navdata/text.h"

#include <charconv>
#include <cmath>

namespace volmira {
namespace {

struct Conversion {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    int width = 0;
    // -1 means the format gave no precision, which differs from a stated 0: "%f" writes six
    // decimals, "%.0f" none.
    int precision = -1;
    char conv = 0;
};

// Pads a converted number (sign already in front) to the requested width.
std::string Pad(const Conversion& form, std::string sign, std::string body, bool numeric) {
    size_t len = sign.size() + body.size();
    if (form.width <= 0 || len >= static_cast<size_t>(form.width)) return sign + body;
    size_t fill = form.width - len;
    // Left alignment is tested before zero fill, so '-' wins over '0'. Zeros go between sign and
    // digits: -18 with "%05d" has length 3 and fill 2, giving "-0018".
    if (form.left) return sign + body + std::string(fill, ' ');
    if (form.zero && numeric) return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

std::string SignOf(bool negative, const Conversion& form) {
    if (negative) return "-";
    if (form.plus) return "+";
    if (form.space) return " ";
    return "";
}

std::string FormatInteger(const Conversion& form, int64_t v) {
    char buf[32];
    bool negative = false;
    uint64_t magnitude;
    int base = 10;
    bool upper = false;
    if (form.conv == 'x' || form.conv == 'X' || form.conv == 'u') {
        // Unsigned conversions print the 32-bit pattern of an int value, as printf does.
        magnitude = (v < 0 && v >= INT32_MIN) ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
        if (form.conv != 'u') base = 16;
        upper = form.conv == 'X';
    } else {
        negative = v < 0;
        // Negating as uint64_t keeps INT64_MIN defined, since its magnitude 2^63 does not fit in
        // int64_t.
        magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, r.ptr);
    if (upper)
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // An integer's precision is a minimum digit count: 7 with "%.3d" gives "007", and 0 with
    // "%.0d" gives no digits at all.
    if (form.precision >= 0) {
        if (form.precision == 0 && magnitude == 0) digits.clear();
        if (digits.size() < static_cast<size_t>(form.precision))
            digits.insert(0, form.precision - digits.size(), '0');
    }
    Conversion s = form;
    // A stated precision switches zero fill off, so 7 with "%05.3d" is padded with blanks to "
    // 007".
    if (form.precision >= 0) s.zero = false;
    return Pad(s, base == 10 ? SignOf(negative, form) : "", digits, true);
}

std::string FormatReal(const Conversion& form, double v) {
    if (std::isnan(v))
        return Pad(Conversion{form.left, false, false, false, false, form.width}, "", "nan", false);
    // signbit also sees the sign of -0.0, which a comparison with zero would miss; the digits are
    // then made from the magnitude alone.
    bool negative = std::signbit(v);
    double magnitude = std::fabs(v);
    // Only alignment and width carry over to the new Conversion, so infinity with "%05f" gives "
    // inf", without zeros in front.
    if (std::isinf(v))
        return Pad(Conversion{form.left, false, false, false, false, form.width},
                   SignOf(negative, form), "inf", false);
    int precision = form.precision < 0 ? 6 : form.precision;
    std::chars_format fmt = std::chars_format::fixed;
    switch (form.conv) {
        case 'e':
        case 'E':
            fmt = std::chars_format::scientific;
            break;
        case 'g':
        case 'G':
            fmt = std::chars_format::general;
            // In the general form the precision counts significant digits, so 0 is taken as 1.
            if (precision == 0) precision = 1;
            break;
        default:
            break;
    }
    // The largest double has 309 digits before the point, which leaves room here for the point and
    // the usual decimals.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, fmt, precision);
    std::string body = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
    if (form.conv == 'e' || form.conv == 'E' || form.conv == 'g' || form.conv == 'G') {
        // printf writes at least two exponent digits.
        auto e = body.find('e');
        if (e != std::string::npos) {
            // Skips the 'e' and the exponent's sign to reach its first digit.
            size_t digitsAt = e + 2;
            if (body.size() - digitsAt < 2) body.insert(digitsAt, 1, '0');
        }
        if (form.conv == 'E' || form.conv == 'G')
            for (char& c : body)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (form.alt && precision == 0 && body.find('.') == std::string::npos) body += '.';
    return Pad(form, SignOf(negative, form), body, true);
}

// Reads the flags, width, precision and length of a conversion from at on (just after its '%')
// into form, with its conversion character; the place of that character, or npos when the
// format ends first.
size_t ParseConversion(std::string_view format, size_t at, Conversion& form) {
    size_t j = at;
    // Flags come in any order and may repeat. A '0' counts as a flag only before the width begins:
    // "%05d" is zero fill with width 5, while in "%10d" the '1' ends this loop and the '0' belongs
    // to the width.
    for (; j < format.size(); ++j) {
        char f = format[j];
        if (f == '-')
            form.left = true;
        else if (f == '0')
            form.zero = true;
        else if (f == '+')
            form.plus = true;
        else if (f == ' ')
            form.space = true;
        else if (f == '#')
            form.alt = true;
        else
            break;
    }
    while (j < format.size() && format[j] >= '0' && format[j] <= '9')
        form.width = form.width * 10 + (format[j++] - '0');
    if (j < format.size() && format[j] == '.') {
        ++j;
        // A point without digits after it means precision 0, not the default.
        form.precision = 0;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            form.precision = form.precision * 10 + (format[j++] - '0');
    }
    // Length modifiers are skipped without effect, because each FormatArg carries its own kind and
    // a 64-bit or double value.
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'L' ||
                                 format[j] == 'z' || format[j] == 'j' || format[j] == 't'))
        ++j;
    if (j >= format.size()) return std::string_view::npos;
    form.conv = format[j];
    return j;
}

// One argument as its conversion writes it ("" for a conversion this formatter does not know).
std::string FormatArgument(const Conversion& form, const FormatArg& arg) {
    switch (form.conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            return FormatInteger(
                form, arg.kind == FormatArg::Kind::Real ? Truncate(arg.real) : arg.integer);
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            return FormatReal(form, arg.kind == FormatArg::Kind::Integer
                                        ? static_cast<double>(arg.integer)
                                        : arg.real);
        case 'c':
            return Pad(form, "", std::string(1, static_cast<char>(arg.integer)), false);
        case 's': {
            std::string text(arg.text);
            if (form.precision >= 0 && text.size() > static_cast<size_t>(form.precision))
                text.resize(form.precision);
            return Pad(form, "", text, false);
        }
        default:
            return "";
    }
}

}  // namespace

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion form;
        // i now stands on the conversion character, and the loop's ++i moves past it. When the
        // format ends inside a conversion, that unfinished part is dropped and the text so far is
        // returned.
        i = ParseConversion(format, i + 1, form);
        if (i == std::string_view::npos) break;
        // A conversion beyond the arguments writes nothing.
        if (next < args.size()) out += FormatArgument(form, args[next]);
        ++next;
    }
    return out;
}

std::string FormatFixedNoNegativeZero(std::string_view format, double v) {
    std::string s = Format(format, v);
    auto minus = s.find('-');
    // The sign goes only if no digit from 1 to 9 was printed: "-0.000000" loses it, "-0.500000"
    // keeps it. The whole output is searched, so the format should hold no digits or hyphens as
    // literal text.
    if (minus != std::string::npos && s.find_first_of("123456789") == std::string::npos)
        s.erase(minus, 1);
    return s;
}

}  // namespace volmira
