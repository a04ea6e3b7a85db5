// The hand cursor "IDC_FINGER" shown over clickable keys and ND areas.
#include <string_view>

#include "resources/pictures.h"

namespace volmira {

namespace {

// '#' black, 'o' white, '.' transparent. The tip of the index finger is the hot spot.
constexpr std::string_view kHand[CursorImage::kSize] = {
    ".....##.........................", "....#oo#........................",
    "....#oo#........................", "....#oo#........................",
    "....#oo#........................", "....#oo###......................",
    "....#oo#oo###...................", "....#oo#oo#oo##.................",
    "....#oo#oo#oo#o#................", "###.#oo#oo#oo#oo#...............",
    "#oo##oooooooooooo#..............", "#ooo#ooooooooooooo#.............",
    ".#oo#ooooooooooooo#.............", "..#ooooooooooooooo#.............",
    "..#ooooooooooooooo#.............", "...#oooooooooooooo#.............",
    "...#ooooooooooooo#..............", "....#oooooooooooo#..............",
    "....#ooooooooooo#...............", ".....#oooooooooo#...............",
    ".....#oooooooooo#...............", ".....############...............",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
    "................................", "................................",
};

// Turns the art into two one-bit planes: '.' sets the AND bit, 'o' the XOR bit, and '#' neither,
// which shows as black. Bits are only set here, never cleared, so both planes have to start at
// zero.
CursorImage MakeCursor() {
    CursorImage c;
    // Column 5 of row 0 is the left one of the two black pixels at the fingertip; if the art
    // moves, this has to move with it.
    c.hotX = 5;
    c.hotY = 0;
    for (int y = 0; y < CursorImage::kSize; ++y)
        for (int x = 0; x < CursorImage::kSize; ++x) {
            // Eight pixels share a byte, the leftmost in the highest bit: with rows of 32, x = 10,
            // y = 2 gives byte 8 + 1 = 9 and bit 0x20. CursorPicture must use the same layout.
            const int byte = y * CursorImage::kSize / 8 + x / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            const char p = kHand[y][x];
            if (p == '.') c.andPlane[byte] |= bit;
            if (p == 'o') c.xorPlane[byte] |= bit;
        }
    return c;
}

}  // namespace

// The image is made on the first call and kept, so the reference stays valid for later callers.
const CursorImage& FingerCursor() {
    static const CursorImage cursor = MakeCursor();
    return cursor;
}

Picture CursorPicture(const CursorImage& c, Colour background) {
    Picture p(CursorImage::kSize, CursorImage::kSize, background);
    for (int y = 0; y < CursorImage::kSize; ++y)
        for (int x = 0; x < CursorImage::kSize; ++x) {
            const int byte = y * CursorImage::kSize / 8 + x / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // A set AND bit leaves the background showing, whatever the XOR plane holds;
            // MakeCursor never sets both for one pixel.
            if (c.andPlane[byte] & bit) continue;
            p.SetPixel(x, y, (c.xorPlane[byte] & bit) ? kWhite : kBlack);
        }
    return p;
}

}  // namespace volmira
