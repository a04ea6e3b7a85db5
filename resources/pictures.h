// The generators of the delivered pictures: the font strips, the CDU body and keys, the CDU
// screen backgrounds, the ND pictures and the finger cursor. Everything is drawn from the
// shapes and text art in these sources when the program starts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "display/picture.h"

namespace volmira {

struct Font;
struct DisplayAssets;

// The twelve strips in their sizes and colours.
void MakeFontStrips(Font& font);
// Draws text art glyphs of a size (1: 5 rows tall, 2: 7, 3: 8) in one colour with the first
// glyph's top-left pixel at (x, y), `advance` pixels per character (0: the cell width). The
// small size draws M and W five pixels wide (two more than the advance); a glyph that fills
// its cell (N of the small size, M and W of the medium) takes one more column.
void DrawGlyphs(Picture& pic, int x, int y, std::string_view text, int size, Colour colour,
                int advance = 0);
// Pixel width of a text in DrawGlyphs with the cell advance (the last gap not counted).
int GlyphTextWidth(std::string_view text, int size);

// imgFMS, every key picture, imgCDUBack and imgCDUminiBack.
void MakeCduPictures(DisplayAssets& assets);
// The ND pictures of both sizes and the shared annunciators, symbols and profile marks.
void MakeNdPictures(DisplayAssets& assets);

// The hand cursor "IDC_FINGER": 32 x 32, one bit per pixel, rows from the top, the most
// significant bit of each byte the leftmost pixel. Where the AND plane has 0 the XOR plane
// chooses black (0) or white (1); where the AND plane has 1 the screen shows through.
struct CursorImage {
    static constexpr int kSize = 32;
    int hotX = 0, hotY = 0;
    std::array<uint8_t, kSize * kSize / 8> andPlane{};
    std::array<uint8_t, kSize * kSize / 8> xorPlane{};
};
const CursorImage& FingerCursor();
// The cursor drawn over a background colour, for looking at it.
Picture CursorPicture(const CursorImage& cursor, Colour background);

}  // namespace volmira
