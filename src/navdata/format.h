// printf-style formatting that never depends on the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace volmira {

// One argument of Format: an integer, a real number or a text.
struct FormatArg {
    enum class Kind { Integer, Real, Text } kind;
    int64_t integer = 0;
    double real = 0.0;
    std::string_view text;

    template <typename T>
    requires std::is_integral_v<T> FormatArg(T v)
        : kind(Kind::Integer), integer(static_cast<int64_t>(v)) {}
    template <typename T>
    requires std::is_floating_point_v<T> FormatArg(T v)
        : kind(Kind::Real), real(static_cast<double>(v)) {}
    FormatArg(const char* s) : kind(Kind::Text), text(s) {}
    FormatArg(const std::string& s) : kind(Kind::Text), text(s) {}
    FormatArg(std::string_view s) : kind(Kind::Text), text(s) {}
};

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args);

// Format("%05d", -1800) == "-1800", Format("%03.2f", 250.0) == "250.00", always with "." as the
// decimal point. Supports the flags "-", "0", "+", " ", a width, a precision and the conversions
// d i u x X f F e E g G s c %. A real passed to %d is truncated toward zero; an integer passed to
// %f is converted to a real. Missing arguments format as empty.
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::vector<FormatArg>{FormatArg(args)...});
}

// A real number in a fixed-point format (Format("%.6f", v) and the like), where a value that
// prints as zero is written without a sign: -0.0 and -0.0000001 both give "0.000000".
std::string FormatFixedNoNegativeZero(std::string_view format, double v);

}  // namespace volmira
