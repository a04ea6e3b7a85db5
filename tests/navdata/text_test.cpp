/*
 * Compares the text and number helpers with tables of inputs and expected results, from
 * printf-like formatting and cutting by position to strict conversion, truncation and coordinate
 * texts. In the tables of got and want, the calls run while the table is being built, so an
 * exception in one row ends the test before any row is compared. The conversion tests hold their
 * inputs as text instead and call the helper in the loop.
 */
#include <gtest/gtest.h>

#include "navdata/format.h"
#include "navdata/text.h"

#include <cmath>

using namespace volmira;

TEST(Format, NumbersUseThePointWhateverTheLocale) {
    // The width covers the whole text, sign and point included, and is only a minimum: "%02.6f"
    // leaves 5.5 at "5.500000" without a leading zero. A small negative number keeps its sign when
    // it rounds to zero.
    struct Row {
        std::string got, want;
    } rows[] = {
        {Format("%05d", -1800), "-1800"},       {Format("%03.2f", 250.0), "250.00"},
        {Format("%03.2f", 0.78), "0.78"},       {Format("%02.6f", 5.5), "5.500000"},
        {Format("%4.1f", 12.34), "12.3"},       {Format("%3d", 7), "  7"},
        {Format("%X:%X", 0x1A2C, 0), "1A2C:0"}, {Format("%5.1f", -0.04), " -0.0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want);
}

TEST(Text, FrequencyToBcd) {
    EXPECT_EQ(FrequencyToBcd("113.90"), 0x1390);
    EXPECT_EQ(FrequencyToBcd("108.10  "), 0x0810);
    EXPECT_EQ(FrequencyToBcd("350"), 0x0350);
    EXPECT_EQ(FrequencyToBcd("1350"), -1);
    EXPECT_EQ(FrequencyToBcd("11A.90"), -1);
}

TEST(Text, PositionsAreOneBasedAndNeverRunOutsideTheText) {
    // A start below 1 counts as 1, so Mid("KLAX", -5, 1) still gives one character. Trimming also
    // removes control characters, even a zero byte. ZeroFill trims, puts the zeros in front and
    // keeps the rightmost characters: "1234" becomes "001234" and then "234", losing its first
    // digit.
    struct Row {
        std::string got, want;
    } rows[] = {
        {Spaces(3), "   "},
        {Spaces(0), ""},
        {Spaces(-2), ""},
        {Left("KLAX", 2), "KL"},
        {Left("KL", 5), "KL"},
        {Left("KLAX", -1), ""},
        {Right("A", 3), "A"},
        {Right("KLAX", 2), "AX"},
        {Right("KLAX", 0), ""},
        {Mid("KLAX", 2, 2), "LA"},
        {Mid("KLAX", 0, 2), "KL"},
        {Mid("KLAX", -5, 1), "K"},
        {Mid("KLAX", 4, 9), "X"},
        {Mid("KLAX", 5, 1), ""},
        {Mid("KLAX", 2, 0), ""},
        {Trim("\t a b \r\n"), "a b"},
        {TrimLeft("  a "), "a "},
        {TrimRight("  a \x01"), "  a"},
        {Trim(std::string("\0x\0", 3)), "x"},
        {FitToWidth("VOR", 5), "VOR  "},
        {FitToWidth("VORTAC", 5), "VORTA"},
        {ZeroFill("5.500000", "0", 9), "05.500000"},
        {ZeroFill(" 7", "00", 3), "007"},
        {ZeroFill("1234", "00", 3), "234"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want);
    // An empty text contains nothing that is not a digit, so a caller that needs a number has to
    // check the length itself.
    EXPECT_TRUE(IsDigits(""));
    EXPECT_TRUE(IsDigits("0123456789"));
    EXPECT_FALSE(IsDigits("1.5"));
    EXPECT_FALSE(IsDigits(" 1"));
    // The length includes an embedded zero byte instead of ending there.
    EXPECT_EQ(Length(std::string("a\0b", 3)), 3);
}

TEST(Text, ToDecimalReadsOnlyNumbersWithAPoint) {
    // Blanks are allowed on both sides, and a digit may be missing on one side of the point but
    // not on both.
    struct Ok {
        const char* text;
        double value;
    } ok[] = {
        {"1.5", 1.5},     {"  -33.942500 ", -33.9425},
        {"+8.5", 8.5},    {"250", 250},
        {".5", 0.5},      {"5.", 5.0},
        {"1e3", 1000},    {"-2.5E-2", -0.025},
        {"000.78", 0.78}, {"-0", 0},
    };
    for (const Ok& r : ok)
        EXPECT_DOUBLE_EQ(ToDecimal(r.text), r.value) << r.text;
    // Several of these would pass strtod: 0x10, inf, nan and the tab before 1.5. A value beyond
    // the range of double, 1e999, is refused rather than turned into infinity.
    for (const char* bad : {"", " ", "1,5", "1.5.", "abc", "1e", "e5", "--1", "+", ".", "1 5",
                            "0x10", "inf", "nan", "1e999", "\t1.5", "12A"})
        EXPECT_THROW(ToDecimal(bad), ConversionError) << "'" << bad << "'";
}

// Stricter than ToDecimal: "42 " is refused here, so a left-aligned field has to be trimmed first.
TEST(Text, ToIntegerAllowsBlanksOnlyBefore) {
    struct Ok {
        const char* text;
        int32_t value;
    } ok[] = {
        {"0", 0},
        {"  42", 42},
        {"-1800", -1800},
        {"+7", 7},
        {"00150", 150},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
    };
    for (const Ok& r : ok)
        EXPECT_EQ(ToInteger(r.text), r.value) << r.text;
    // 2147483648 and -2147483649 lie just one beyond the limits and must throw, not wrap.
    for (const char* bad : {"", "  ", "42 ", "4 2", "1.0", "-", "+", "12A", "2147483648",
                            "-2147483649", "99999999999999999999", "0x10"})
        EXPECT_THROW(ToInteger(bad), ConversionError) << "'" << bad << "'";
}

TEST(Text, WholeNumbersTruncateTowardZeroAndKeep16Wraps) {
    EXPECT_EQ(Truncate(3.9), 3);
    EXPECT_EQ(Truncate(-1.6), -1);
    EXPECT_EQ(Truncate(std::nan("")), 0);
    EXPECT_EQ(Truncate(1e300), INT64_MAX);
    EXPECT_EQ(Truncate(-1e300), INT64_MIN);
    // Values out of range stop at the limits and NaN gives 0. -8.9e11 fits into 64 bits but not
    // into 32, so merely cutting a 64-bit result would give a wrong number.
    const std::pair<double, int32_t> to32[] = {{3.9, 3},
                                               {-1.6, -1},
                                               {std::nan(""), 0},
                                               {2147483647.5, INT32_MAX},
                                               {1e300, INT32_MAX},
                                               {-1e300, INT32_MIN},
                                               {-8.9e11, INT32_MIN},
                                               {-2147483648.9, INT32_MIN},
                                               {1.0 / 0.0, INT32_MAX},
                                               {-1.0 / 0.0, INT32_MIN},
                                               {-2147483647.9, -2147483647}};
    for (const auto& [v, want] : to32)
        EXPECT_EQ(TruncateToInt32(v), want) << v;
    // Only the low 16 bits stay, read as a signed number: 70000 - 65536 = 4464, and 32768 becomes
    // -32768.
    EXPECT_EQ(Keep16(70000), 4464);
    EXPECT_EQ(Keep16(-1800), -1800);
    EXPECT_EQ(Keep16(32768), -32768);
    EXPECT_EQ(Keep16(-32769), 32767);
}

TEST(Text, CoordinatesOnTheCdu) {
    // The letter must come from the sign of the value, since -0.5 has zero whole degrees and still
    // needs S. The range is checked before rounding: a longitude of 180 gives an empty text, yet
    // 179.99999 rounds up to E180^00.0. 8.999 has 59.94 minutes and does not carry.
    struct Row {
        std::string got, want;
    } rows[] = {
        {FormatLatitude(0), "N00^00.0"},
        {FormatLatitude(-0.5), "S00^30.0"},
        {FormatLatitude(-33.5), "S33^30.0"},
        {FormatLatitude(45.5083), "N45^30.5"},
        {FormatLatitude(90), "N90^00.0"},
        {FormatLatitude(-90), "S90^00.0"},
        {FormatLatitude(90.0001), ""},
        {FormatLatitude(-90.0001), ""},
        {FormatLatitude(std::nan("")), ""},
        {FormatLatitude(5.0 + 5.5 / 60), "N05^05.5"},
        {FormatLongitude(-122.25), "W122^15.0"},
        {FormatLongitude(8.5), "E008^30.0"},
        {FormatLongitude(-179.5), "W179^30.0"},
        {FormatLongitude(180), ""},
        {FormatLongitude(-180), ""},
        {FormatLongitude(0), "E000^00.0"},
        {FormatLongitude(179.99), "E179^59.4"},
        {FormatLongitude(std::nan("")), ""},
        // minutes that round to 60 carry into the degrees
        {FormatLatitude(45.999999), "N46^00.0"},
        {FormatLatitude(-45.999999), "S46^00.0"},
        {FormatLatitude(89.999999), "N90^00.0"},
        {FormatLatitude(9.99999), "N10^00.0"},
        {FormatLongitude(179.99999), "E180^00.0"},
        {FormatLongitude(-99.99999), "W100^00.0"},
        {FormatLongitude(8.999), "E008^59.9"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.want);
}

TEST(Text, FrequencyTextsThatAreNotFrequencies) {
    EXPECT_EQ(FrequencyToBcd("110.30"), 0x1030);
    EXPECT_EQ(FrequencyToBcd("X13.90"), 0x1390);  // positions 1 and 4 are not examined
    EXPECT_EQ(FrequencyToBcd(""), -1);
    EXPECT_EQ(FrequencyToBcd("35"), -1);
    EXPECT_EQ(FrequencyToBcd("  350"), -1);  // leading blanks count toward the length
    // The length of three is right, but a blank in the middle is not a digit.
    EXPECT_EQ(FrequencyToBcd("3 0"), -1);
    EXPECT_EQ(FrequencyToBcd("113.9 "), -1);
}
