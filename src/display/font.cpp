#include "display/font.h"

#include <algorithm>

namespace volmira {

int CellWidth(int size) {
    return size == 3 ? 6 : size == 2 ? 5 : 4;
}
int CellHeight(int size) {
    return size == 3 ? 10 : size == 2 ? 9 : 7;
}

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
};

StripPair StripsOf(const Font& f, int style) {
    switch (style) {
        case kSmallDarkGray:
            return {&f.MASK1, &f.DGRAY1, 1};
        case kSmallGreen:
            return {&f.MASK1, &f.GREEN1, 1};
        case kMediumGray:
            return {&f.MASK2, &f.GRAY2, 2};
        case kMediumDarkGray:
            return {&f.MASK2, &f.DGRAY2, 2};
        case kMediumGreen:
            return {&f.MASK2, &f.GREEN2, 2};
        case kMediumWhite:
            return {&f.MASK2, &f.WHITE2, 2};
        case kMediumRed:
            return {&f.MASK2, &f.RED2, 2};
        case kLargeWhite:
            return {&f.MASK3, &f.WHITE3, 3};
        default:
            return {&f.MASK1, &f.GRAY1, 1};
    }
}

}  // namespace

void GTextOut(const Font& font, Picture& canvas, int x, int y, std::string_view text, int style) {
    StripPair s = StripsOf(font, style);
    const int w = CellWidth(s.size), h = CellHeight(s.size);
    if (y >= canvas.Height() || y + h - 1 <= 0) return;
    const size_t n = std::min<size_t>(text.size(), 255);
    for (size_t i = 0; i < n; ++i) {
        const int cx = x + static_cast<int>(i) * w;
        if (cx >= canvas.Width()) break;
        if (cx + w <= 0) continue;
        const int c = CellIndex(text[i]);
        if (c == 49) continue;  // the empty cell changes nothing
        const Rect from{c * w, 0, (c + 1) * w, h - 1};
        Blit(canvas, cx, y, *s.mask, from, RasterOp::And);
        Blit(canvas, cx, y, *s.colour, from, RasterOp::Xor);
    }
}

}  // namespace volmira
