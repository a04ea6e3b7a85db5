/*
 * Lays a menu model out once, at construction, as a column of rows with fixed tops and heights,
 * and then answers pointer and key events against those rows. RowAt turns a point into a row
 * index; PointerAt and Key move highlighted_, while Released and Key hand a row to Choose, which
 * stores its name and closes the menu. Draw only reads this state. The rows copy their strings
 * from the model, but the font is kept by reference and must outlive the view.
 */
#include "display/menu_view.h"

#include <algorithm>

#include "navdata/text.h"

namespace volmira {
namespace {

// The menu's look: a light body with a dark frame, the item under the pointer in blue.
constexpr Colour kBody = Rgb(240, 240, 240), kFrame = Rgb(120, 120, 120);
constexpr Colour kText = Rgb(0, 0, 0), kHighlight = Rgb(51, 153, 255);
constexpr Colour kHighlightText = Rgb(255, 255, 255), kSeparator = Rgb(190, 190, 190);
constexpr int kTextLeft = 24, kTextRight = 20, kRowPadding = 6, kSeparatorHeight = 7;
constexpr int kMinimumWidth = 120;

void Frame(Picture& p, Colour c) {
    const Pen pen{c, 1, false};
    const int w = p.Width(), h = p.Height();
    DrawLine(p, 0, 0, w - 1, 0, pen);
    DrawLine(p, w - 1, 0, w - 1, h - 1, pen);
    DrawLine(p, w - 1, h - 1, 0, h - 1, pen);
    DrawLine(p, 0, h - 1, 0, 0, pen);
}

}  // namespace

MenuView::MenuView(const Menu& model, const UiFont& font) : font_(font) {
    const int rowHeight = font_.Height() + kRowPadding;
    int top = 2, textWidth = 0;
    for (const MenuItem& item : model.items) {
        // A hidden item gets no row, so a row index is not an index into model.items.
        if (!item.visible) continue;
        Row row;
        // A separator's row keeps an empty name, which is what RowAt, Key and Draw test for.
        if (item.caption == "-") {
            row.height = kSeparatorHeight;
        } else {
            row.name = item.name;
            row.checked = item.checked;
            for (size_t i = 0; i < item.caption.size(); ++i) {
                // "&File" gives the caption "File" and the mnemonic 'F'; "A&&B" gives "A&B" and no
                // mnemonic. Only the first marked letter counts, and an "&" at the very end stays
                // as text.
                if (item.caption[i] == '&' && i + 1 < item.caption.size()) {
                    ++i;
                    if (item.caption[i] != '&' && !row.mnemonic)
                        row.mnemonic = Upper(std::string(1, item.caption[i]))[0];
                }
                row.caption += item.caption[i];
            }
            row.height = rowHeight;
            textWidth = std::max(textWidth, font_.TextWidth(row.caption));
        }
        row.top = top;
        top += row.height;
        rows_.push_back(row);
    }
    // With no rows the width stays 0, so RowAt finds nothing at any point.
    if (rows_.empty()) return;
    // A widest caption of 100 pixels gives 24 + 100 + 20 = 144; one of 60 gives 104, raised to
    // 120.
    width_ = std::max(kMinimumWidth, kTextLeft + textWidth + kTextRight);
    height_ = top + 2;
}

int MenuView::RowAt(int x, int y) const {
    if (x < 0 || x >= width_) return -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (y >= rows_[i].top && y < rows_[i].top + rows_[i].height && !rows_[i].name.empty())
            return static_cast<int>(i);
    return -1;
}

void MenuView::Choose(int row) {
    // The sign is tested before the index is cast to size_t, and a closed menu keeps its first
    // choice.
    if (row < 0 || closed_) return;
    chosen_ = rows_[static_cast<size_t>(row)].name;
    closed_ = true;
}

bool MenuView::PointerAt(int x, int y) {
    const int row = RowAt(x, y);
    if (row == highlighted_) return false;
    highlighted_ = row;
    return true;
}

void MenuView::Released(int x, int y) {
    // The release point decides, not the lit row; a release on a separator or outside leaves the
    // menu open.
    Choose(RowAt(x, y));
}

bool MenuView::Key(PopupKey key, char letter) {
    if (closed_) return false;
    const int n = static_cast<int>(rows_.size());
    switch (key) {
        case PopupKey::Escape:
            closed_ = true;
            return false;
        case PopupKey::Up:
        case PopupKey::Down: {
            const int step = key == PopupKey::Down ? 1 : -1;
            int row = highlighted_;
            for (int tries = 0; tries < n; ++tries) {
                // With nothing lit, Down starts at the first row and Up at the last. Adding n
                // keeps the remainder from going negative: Up from row 0 of 5 gives (0 - 1 + 5) %
                // 5 = 4.
                row = row < 0 ? (step > 0 ? 0 : n - 1) : (row + step + n) % n;
                if (!rows_[static_cast<size_t>(row)].name.empty()) break;
            }
            highlighted_ = row;
            return true;
        }
        case PopupKey::Return:
            Choose(highlighted_);
            return false;
        case PopupKey::Letter:
            for (int row = 0; row < n; ++row)
                if (rows_[static_cast<size_t>(row)].mnemonic == letter) {
                    Choose(row);
                    break;
                }
            return false;
        default:
            return false;
    }
}

Picture MenuView::Draw() const {
    // An empty menu still yields a picture of 1 by 1 pixel, although Width and Height report 0.
    Picture p(std::max(width_, 1), std::max(height_, 1), kBody);
    Frame(p, kFrame);
    const int textHeight = font_.Height();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        if (r.name.empty()) {
            const int y = r.top + r.height / 2;
            DrawLine(p, 4, y, width_ - 4, y, Pen{kSeparator, 1, false});
            continue;
        }
        const bool lit = static_cast<int>(i) == highlighted_;
        if (lit) FillRect(p, Rect{2, r.top, width_ - 2, r.top + r.height}, kHighlight);
        const Colour text = lit ? kHighlightText : kText;
        const int y = r.top + (r.height - textHeight) / 2;
        font_.Draw(p, kTextLeft, y, r.caption, text);
        if (r.mnemonic) {
            const size_t at = Upper(r.caption).find(r.mnemonic);
            if (at != std::string::npos) {
                // The underline runs between the widths of the caption before the letter and
                // including it, so it also fits a proportional font.
                const int x0 = kTextLeft + font_.TextWidth(r.caption.substr(0, at));
                const int x1 = kTextLeft + font_.TextWidth(r.caption.substr(0, at + 1));
                DrawLine(p, x0, y + textHeight - 2, x1, y + textHeight - 2, Pen{text, 1, false});
            }
        }
        if (r.checked) {
            // A tick in the left margin.
            const int cx = 8, cy = r.top + r.height / 2;
            const Pen tick{text, 2, false};
            DrawLine(p, cx, cy, cx + 3, cy + 3, tick);
            DrawLine(p, cx + 3, cy + 3, cx + 9, cy - 4, tick);
        }
    }
    return p;
}

}  // namespace volmira
