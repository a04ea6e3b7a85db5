/*
 * Draws text from glyph strips by one rule per pixel, (d & mask) ^ colour, in two ways that must
 * give the same result. Font::Prepare lists, for each style and cell, the pixels that the rule can
 * change; GTextOut walks that list when a cell lies wholly on the canvas and otherwise hands the
 * cell to MaskedBlit. StripsOf gives both of them the strips, size and slot of a style.
 */
#include "display/font.h"

#include <algorithm>

namespace volmira {

int CellWidth(int size) {
    return size == 3 ? 6 : size == 2 ? 5 : 4;
}
int CellHeight(int size) {
    return size == 3 ? 10 : size == 2 ? 9 : 7;
}

// Z is 10 + 25 = 35 and the signs follow from 36, an order that the strips must share.
int CellIndex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    switch (c) {
        case '/':
            return 36;
        case '+':
            return 37;
        case '-':
            return 38;
        case '.':
            return 39;
        case ':':
            return 40;
        case '^':
            return 41;
        case '\'':
            return 42;
        case '"':
            return 43;
        case '(':
            return 44;
        case ')':
            return 45;
        case '<':
            return 46;
        case '>':
            return 47;
        case '?':
            return 48;
        default:
            return 49;
    }
}

namespace {

struct StripPair {
    const Picture* mask;
    const Picture* colour;
    int size;
    int slot;  // index into Font::cells
};

// A style with a slot in StripsOf but missing here would keep an empty pixel list and draw nothing
// once prepared is set.
constexpr int kStyles[9] = {kSmallGray,   kSmallDarkGray, kSmallGreen, kMediumGray, kMediumDarkGray,
                            kMediumGreen, kMediumWhite,   kMediumRed,  kLargeWhite};

StripPair StripsOf(const Font& f, int style) {
    switch (style) {
        case kSmallDarkGray:
            return {&f.MASK1, &f.DGRAY1, 1, 1};
        case kSmallGreen:
            return {&f.MASK1, &f.GREEN1, 1, 2};
        case kMediumGray:
            return {&f.MASK2, &f.GRAY2, 2, 3};
        case kMediumDarkGray:
            return {&f.MASK2, &f.DGRAY2, 2, 4};
        case kMediumGreen:
            return {&f.MASK2, &f.GREEN2, 2, 5};
        case kMediumWhite:
            return {&f.MASK2, &f.WHITE2, 2, 6};
        case kMediumRed:
            return {&f.MASK2, &f.RED2, 2, 7};
        case kLargeWhite:
            return {&f.MASK3, &f.WHITE3, 3, 8};
        default:
            return {&f.MASK1, &f.GRAY1, 1, 0};
    }
}

}  // namespace

void Font::Prepare() {
    for (int style : kStyles) {
        const StripPair s = StripsOf(*this, style);
        const int w = CellWidth(s.size), h = CellHeight(s.size);
        StyleCells& sc = cells[s.slot];
        sc.pixels.clear();
        for (int c = 0; c < kFontCells; ++c) {
            // Cells are packed one after another, so cell c ends where c + 1 starts, and the extra
            // last entry closes cell 49. The largest style has at most 50 * 6 * 9 = 2700 pixels,
            // which fits 16 bits.
            sc.start[c] = static_cast<uint16_t>(sc.pixels.size());
            for (int dy = 0; dy < h - 1; ++dy)
                for (int dx = 0; dx < w; ++dx) {
                    const Colour m = s.mask->Pixel(c * w + dx, dy);
                    const Colour k = s.colour->Pixel(c * w + dx, dy);
                    // (d & m) ^ k leaves d as it is only for a white mask and a black colour.
                    if (m != 0x00FFFFFF || k != 0)
                        sc.pixels.push_back(
                            {static_cast<int8_t>(dx), static_cast<int8_t>(dy), m, k});
                }
        }
        sc.start[kFontCells] = static_cast<uint16_t>(sc.pixels.size());
    }
    prepared = true;
}

void GTextOut(const Font& font, Picture& canvas, int x, int y, std::string_view text, int style) {
    const StripPair s = StripsOf(font, style);
    const int w = CellWidth(s.size), h = CellHeight(s.size);
    if (y >= canvas.Height() || y + h - 1 <= 0) return;
    const size_t n = std::min<size_t>(text.size(), 255);
    const bool rowsInside = y >= 0 && y + h - 1 <= canvas.Height();
    for (size_t i = 0; i < n; ++i) {
        const int cx = x + static_cast<int>(i) * w;
        // Cells run left to right, so one past the right edge ends the text, while one left of the
        // canvas may have visible ones after it. With x = -7 and width 5, the cell at -7 is
        // skipped, the one at -2 goes to MaskedBlit and the one at 3 can use the list.
        if (cx >= canvas.Width()) break;
        if (cx + w <= 0) continue;
        const int c = CellIndex(text[i]);
        if (c == 49) continue;  // the empty cell changes nothing
        if (font.prepared && rowsInside && cx >= 0 && cx + w <= canvas.Width()) {
            const Font::StyleCells& sc = font.cells[s.slot];
            for (int k = sc.start[c]; k < sc.start[c + 1]; ++k) {
                const Font::CellPixel& p = sc.pixels[k];
                Colour& d = canvas.Row(y + p.dy)[cx + p.dx];
                d = (d & p.mask) ^ p.colour;
            }
            continue;
        }
        const Rect from{c * w, 0, (c + 1) * w, h - 1};
        MaskedBlit(canvas, cx, y, *s.mask, *s.colour, from);
    }
}

}  // namespace volmira
