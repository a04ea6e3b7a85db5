// The text of the CDU screen, owned by the FMS window: the CDU pages write it, the display draws
// it.
#pragma once

#include <array>
#include <string>

namespace volmira {

inline constexpr int kCduRows = 14;
inline constexpr int kCduMiniRows = 9;
inline constexpr int kCduWidth = 33;
inline constexpr int kScratchpadMax = kCduWidth - 1;  // characters typed by ordinary keys

// The rows of the screen: the title, a label row above a data row for each line (1 to 6, at the
// line select keys L1/R1 ... L6/R6), and the scratchpad row.
inline constexpr int kTitleRow = 0;
inline constexpr int kScratchpadRow = 13;
constexpr int LabelRow(int line) {
    return 2 * line - 1;
}
constexpr int DataRow(int line) {
    return 2 * line;
}

struct CduScreen {
    std::array<std::string, kCduRows> rows;  // 0 title, 1..12 label/data pairs, 13 scratchpad
    std::array<std::string, kCduMiniRows> miniRows;  // the progress screen in the ND window
    std::string scratchpad;
    std::string divider = std::string(kCduWidth, '-');
    bool rowIsError = false;  // row 13 drawn in red at the last draw
};

}  // namespace volmira
