#include <gtest/gtest.h>

#include "navdata/format.h"
#include "navdata/text.h"

using namespace volmira;

TEST(Format, NumbersUseThePointWhateverTheLocale) {
    struct Row { std::string got, want; } rows[] = {
        {Format("%05d", -1800), "-1800"},
        {Format("%03.2f", 250.0), "250.00"},
        {Format("%03.2f", 0.78), "0.78"},
        {Format("%02.6f", 5.5), "5.500000"},
        {Format("%4.1f", 12.34), "12.3"},
        {Format("%3d", 7), "  7"},
        {Format("%X:%X", 0x1A2C, 0), "1A2C:0"},
        {Format("%5.1f", -0.04), " -0.0"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
}

TEST(Text, FrequencyToBcd) {
    EXPECT_EQ(FrequencyToBcd("113.90"), 0x1390);
    EXPECT_EQ(FrequencyToBcd("108.10  "), 0x0810);
    EXPECT_EQ(FrequencyToBcd("350"), 0x0350);
    EXPECT_EQ(FrequencyToBcd("1350"), -1);
    EXPECT_EQ(FrequencyToBcd("11A.90"), -1);
}
