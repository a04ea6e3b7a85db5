#include "navdata/format.h"

#include "navdata/text.h"

#include <charconv>
#include <cmath>

namespace volmira {
namespace {

struct ConversionSpec {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    int width = 0;
    int precision = -1;
    char conv = 0;
};

// Pads a converted number (sign already in front) to the requested width.
std::string Pad(const ConversionSpec& spec, std::string sign, std::string body, bool numeric) {
    size_t len = sign.size() + body.size();
    if (spec.width <= 0 || len >= static_cast<size_t>(spec.width)) return sign + body;
    size_t fill = spec.width - len;
    if (spec.left) return sign + body + std::string(fill, ' ');
    if (spec.zero && numeric) return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

std::string SignOf(bool negative, const ConversionSpec& spec) {
    if (negative) return "-";
    if (spec.plus) return "+";
    if (spec.space) return " ";
    return "";
}

std::string FormatInteger(const ConversionSpec& spec, int64_t v) {
    char buf[32];
    bool negative = false;
    uint64_t magnitude;
    int base = 10;
    bool upper = false;
    if (spec.conv == 'x' || spec.conv == 'X' || spec.conv == 'u') {
        // Unsigned conversions print the 32-bit pattern of an int value, as printf does.
        magnitude = (v < 0 && v >= INT32_MIN) ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
        if (spec.conv != 'u') base = 16;
        upper = spec.conv == 'X';
    } else {
        negative = v < 0;
        magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, r.ptr);
    if (upper)
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (spec.precision >= 0) {
        if (spec.precision == 0 && magnitude == 0) digits.clear();
        if (digits.size() < static_cast<size_t>(spec.precision))
            digits.insert(0, spec.precision - digits.size(), '0');
    }
    ConversionSpec s = spec;
    if (spec.precision >= 0) s.zero = false;
    return Pad(s, base == 10 ? SignOf(negative, spec) : "", digits, true);
}

std::string FormatReal(const ConversionSpec& spec, double v) {
    if (std::isnan(v))
        return Pad(ConversionSpec{spec.left, false, false, false, false, spec.width}, "", "nan",
                   false);
    bool negative = std::signbit(v);
    double magnitude = std::fabs(v);
    if (std::isinf(v))
        return Pad(ConversionSpec{spec.left, false, false, false, false, spec.width},
                   SignOf(negative, spec), "inf", false);
    int precision = spec.precision < 0 ? 6 : spec.precision;
    std::chars_format fmt = std::chars_format::fixed;
    switch (spec.conv) {
        case 'e':
        case 'E':
            fmt = std::chars_format::scientific;
            break;
        case 'g':
        case 'G':
            fmt = std::chars_format::general;
            if (precision == 0) precision = 1;
            break;
        default:
            break;
    }
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, fmt, precision);
    std::string body = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
    if (spec.conv == 'e' || spec.conv == 'E' || spec.conv == 'g' || spec.conv == 'G') {
        // printf writes at least two exponent digits.
        auto e = body.find('e');
        if (e != std::string::npos) {
            size_t digitsAt = e + 2;
            if (body.size() - digitsAt < 2) body.insert(digitsAt, 1, '0');
        }
        if (spec.conv == 'E' || spec.conv == 'G')
            for (char& c : body)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (spec.alt && precision == 0 && body.find('.') == std::string::npos) body += '.';
    return Pad(spec, SignOf(negative, spec), body, true);
}

}  // namespace

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        ConversionSpec spec;
        size_t j = i + 1;
        for (; j < format.size(); ++j) {
            char f = format[j];
            if (f == '-')
                spec.left = true;
            else if (f == '0')
                spec.zero = true;
            else if (f == '+')
                spec.plus = true;
            else if (f == ' ')
                spec.space = true;
            else if (f == '#')
                spec.alt = true;
            else
                break;
        }
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            spec.width = spec.width * 10 + (format[j++] - '0');
        if (j < format.size() && format[j] == '.') {
            ++j;
            spec.precision = 0;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                spec.precision = spec.precision * 10 + (format[j++] - '0');
        }
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'L' ||
                                     format[j] == 'z' || format[j] == 'j' || format[j] == 't'))
            ++j;
        if (j >= format.size()) break;
        spec.conv = format[j];
        i = j;
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        ++next;
        if (!arg) continue;
        switch (spec.conv) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X': {
                int64_t v = arg->kind == FormatArg::Kind::Real ? Truncate(arg->real) : arg->integer;
                out += FormatInteger(spec, v);
                break;
            }
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G': {
                double v = arg->kind == FormatArg::Kind::Integer ? static_cast<double>(arg->integer)
                                                                 : arg->real;
                out += FormatReal(spec, v);
                break;
            }
            case 'c': {
                std::string ch(1, static_cast<char>(arg->integer));
                out += Pad(spec, "", ch, false);
                break;
            }
            case 's': {
                std::string s(arg->text);
                if (spec.precision >= 0 && s.size() > static_cast<size_t>(spec.precision))
                    s.resize(spec.precision);
                out += Pad(spec, "", s, false);
                break;
            }
            default:
                break;
        }
    }
    return out;
}

std::string FormatFixedNoNegativeZero(std::string_view format, double v) {
    std::string s = Format(format, v);
    auto minus = s.find('-');
    if (minus != std::string::npos && s.find_first_of("123456789") == std::string::npos)
        s.erase(minus, 1);
    return s;
}

}  // namespace volmira
