// Text operations on 1-based character positions, number conversions, coordinate and
// frequency texts. Every file format of the system is described in these terms.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace volmira {

// The one error raised when a text is not the number it should be. It abandons the rest of
// the handler or timer tick that is running; the shell catches it there and shows its message.
class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string Spaces(int n);                            // n blanks; empty for n <= 0
std::string Left(const std::string& s, int n);        // first n characters
std::string Right(const std::string& s, int n);       // last n characters
std::string Mid(const std::string& s, int p, int n);  // n characters from position p (1-based)
int Length(const std::string& s);
std::string Trim(const std::string& s);  // drops characters with code <= 32
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
bool IsDigits(const std::string& s);      // true for the empty text
std::string Upper(const std::string& s);  // ASCII letters only

// Decimal number with "." as the point: optional sign, digits, optional exponent, blanks
// around allowed. Throws ConversionError otherwise.
double ToDecimal(const std::string& s);
// Integer: leading blanks, optional sign, decimal digits, within 32 bits. Throws ConversionError.
int32_t ToInteger(const std::string& s);

// Left(s + Spaces(w), w): s cut or blank-padded on the right to exactly w characters.
std::string FitToWidth(const std::string& s, int w);
// Right(fill + Trim(s), w): s zero-filled on the left (fill is "0", "00" or "000").
std::string ZeroFill(const std::string& s, const std::string& fill, int w);

// A real number truncated toward zero to a whole number; NaN gives 0 and values beyond the
// 64-bit range give its limits (a position read from a file can make a course NaN).
int64_t Truncate(double v);
// The same into 32 bits: NaN gives 0, values beyond the 32-bit range its limits. Every real
// value that comes from the simulator or a file becomes a 32-bit whole number through it.
int32_t TruncateToInt32(double v);

// The integer reduced to a signed 16-bit value, as the fixed-width members keep it.
inline int32_t Keep16(int64_t v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

std::string FormatLatitude(double lat);   // "N45^30.5", 8 characters, or empty beyond +-90
std::string FormatLongitude(double lon);  // "E008^30.5", 9 characters, or empty at or beyond +-180
// "113.90" -> 0x1390, "350" -> 0x0350; -1 for any other form.
int32_t FrequencyToBcd(const std::string& text);

}  // namespace volmira
