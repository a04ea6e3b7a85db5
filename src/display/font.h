// The bitmap font of both displays: twelve glyph strips in three sizes, and the one operation
// that draws a text with them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/picture.h"

namespace volmira {

inline constexpr int kFontCells = 50;  // cells per strip; the last is empty

// The strips of the font form TGText. A mask strip is black on white where the glyphs are,
// a colour strip holds the same glyphs in one colour on black.
struct Font {
    Picture MASK1, GRAY1, DGRAY1, GREEN1;                // 4 x 7 cells
    Picture MASK2, GRAY2, DGRAY2, GREEN2, WHITE2, RED2;  // 5 x 9 cells
    Picture MASK3, WHITE3;                               // 6 x 10 cells

    // The pixels of each cell of each style that the two raster operations change, worked
    // out from the strips by Prepare() (call it again after changing a strip). With them a
    // text costs a few pixel writes per character instead of two rectangle passes.
    struct CellPixel {
        int8_t dx, dy;
        Colour mask, colour;
    };
    struct StyleCells {
        std::vector<CellPixel> pixels;
        std::array<uint16_t, kFontCells + 1> start{};  // cell c: pixels[start[c] .. start[c+1])
    };
    std::array<StyleCells, 9> cells;
    bool prepared = false;
    void Prepare();
};

// Cell width and height of a size (1 small, 2 medium, 3 large).
int CellWidth(int size);
int CellHeight(int size);
// The cell of a character in every strip: digits, letters (either case), / + - . : ^ ' " ( )
// < > ?; every other character is the empty cell 49.
int CellIndex(char c);

// The style code of a text: tens digit the size, units digit the colour (1 gray, 2 dark gray,
// 3 green, 4 white, 5 red). Only the nine codes below exist; any other draws as kSmallGray.
enum TextStyle : int {
    kSmallGray = 11,
    kSmallDarkGray = 12,
    kSmallGreen = 13,
    kMediumGray = 21,
    kMediumDarkGray = 22,
    kMediumGreen = 23,
    kMediumWhite = 24,
    kMediumRed = 25,
    kLargeWhite = 34,
};

// Draws the text (at most 255 characters) with its top-left corner at (x, y): per character
// the mask cell is ANDed in, then the colour cell XORed, so that glyph pixels take the strip's
// colour and everything else keeps what was there. The cell's empty bottom row is not copied.
void GTextOut(const Font& font, Picture& canvas, int x, int y, std::string_view text, int style);

}  // namespace volmira
