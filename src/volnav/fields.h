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

// ToDecimal and ToInteger of a field; they throw ConversionError.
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

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace volmira::volnav
