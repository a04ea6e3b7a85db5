/*
 * Measures and draws text in one fixed-width size of the bitmap font, so a width is the character
 * count times the cell width.
 */
#include "display/ui_font.h"

#include "navdata/text.h"

namespace volmira {
namespace {

constexpr int kMedium = 2;  // the font's size of the menus and boxes

}  // namespace

int BitmapUiFont::Height() const {
    return CellHeight(kMedium);
}

int BitmapUiFont::TextWidth(const std::string& text) const {
    return static_cast<int>(text.size()) * CellWidth(kMedium);
}

void BitmapUiFont::Draw(Picture& picture, int x, int y, const std::string& text,
                        Colour colour) const {
    if (text.empty()) return;
    // The channels must average more than 128: a sum of 384 still draws dark gray, 385 white.
    const bool light = RedOf(colour) + GreenOf(colour) + BlueOf(colour) > 3 * 128;
    GTextOut(font_, picture, x, y, Upper(text), light ? kMediumWhite : kMediumDarkGray);
}

}  // namespace volmira
