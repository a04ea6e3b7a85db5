// Small text helpers of the readers: blank-separated fields, numbers through the program's
// conversions, and names brought into the 8-bit character set of the data files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "volnav/tally.h"

namespace volmira::volnav {

// The fields of a line separated by runs of blanks or tabs.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields);

// The text from the start of field `first` to the end of the line (names that hold blanks).
std::string_view RestFrom(std::string_view line, const std::vector<std::string_view>& fields,
                          size_t first);

// ToDecimal and ToInteger of a field; they throw ConversionError. A number too small for a
// double ("1e-999") is 0, as it is to every precision a file holds; one too large is refused.
double Decimal(std::string_view field);
int32_t Integer(std::string_view field);
// A decimal field truncated toward zero to a whole number; ConversionError beyond +-1e9.
int32_t WholeNumber(std::string_view field);
// A VOR's declination: the number, or none when the field is not one (the station is kept
// without it, and `skipped` counts it).
std::optional<double> Declination(std::string_view field, Tally& skipped);

// A name for the data files and the CDU: UTF-8 becomes Windows-1252 where it can, letters
// outside it their nearest Latin letters (Gdańsk Wałęsa: Gdansk Walesa; "?" for other scripts),
// bytes that are not UTF-8 are taken as they stand (older files are Latin-1), control
// characters become blanks, and the blanks around it are removed.
std::string ToAnsi(std::string_view text);

// A text of a plan for the CDU, brought into the Windows character set as ToAnsi brings it, but
// a character that has no equivalent there (航, 東) and a byte that is not UTF-8 are left out
// instead of becoming "?" or themselves. `shown` is then the text with each of them written as
// <U+822A> or <0xFF>, the way a plan name outside the character set is named; it is empty when
// nothing was left out.
std::string PlanText(std::string_view utf8, std::string& shown);

// The code point in UTF-8, appended to out.
void AppendUtf8(std::string& out, char32_t cp);

// Whether the bytes are UTF-8 throughout (ASCII is).
bool IsUtf8(std::string_view bytes);

// Windows-1252 text as UTF-8 (the five bytes that code page leaves undefined become the control
// characters of ISO-8859-1, which PlanText leaves out and names).
std::string Cp1252ToUtf8(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace volmira::volnav
