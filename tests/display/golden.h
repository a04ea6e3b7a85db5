// Golden pictures: a picture is compared pixel for pixel with tests/display/golden/NAME.png.
// Regenerate them all with
//   VOLMIRA_UPDATE_GOLDEN=1 ./build/tests/display/display_tests --gtest_filter='Golden*'
// and look at every changed file before committing it. The pictures a run draws are also
// written to build/tests/display/golden-actual/.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/png.h"

namespace volmira::test {

inline std::string GoldenPath(const std::string& name) {
    const char* src = std::getenv("VOLMIRA_SOURCE_DIR");
    std::string root = src ? src : VOLMIRA_SOURCE_DIR;
    return root + "/tests/display/golden/" + name + ".png";
}

inline void ExpectGolden(const std::string& name, const Picture& actual) {
    std::error_code ec;
    std::filesystem::create_directories(VOLMIRA_GOLDEN_ACTUAL_DIR, ec);
    WritePng(actual, std::string(VOLMIRA_GOLDEN_ACTUAL_DIR) + "/" + name + ".png");
    const char* update = std::getenv("VOLMIRA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WritePng(actual, GoldenPath(name))) << GoldenPath(name);
        return;
    }
    std::optional<Picture> want = ReadPng(GoldenPath(name));
    ASSERT_TRUE(want.has_value()) << "missing golden picture " << GoldenPath(name);
    ASSERT_EQ(want->Width(), actual.Width()) << name;
    ASSERT_EQ(want->Height(), actual.Height()) << name;
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x)
            if (want->Pixel(x, y) != actual.Pixel(x, y)) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
    EXPECT_EQ(differing, 0) << name << ": " << differing << " pixels differ, the first at ("
                            << firstX << ", " << firstY << "); see " << VOLMIRA_GOLDEN_ACTUAL_DIR
                            << "/" << name << ".png";
}

}  // namespace volmira::test
