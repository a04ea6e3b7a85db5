// A pop-up menu as Volmira draws it where the platform has none of its own (the native
// program): the visible items of a menu model in rows, with their check marks, separators and
// underlined letters, the item under the pointer lit. An item is chosen with the release of
// either button over it, or with Up, Down and Return, or its underlined letter; Escape closes
// the menu without a choice. Points are pixels of the menu's picture.
#pragma once

#include <string>
#include <vector>

#include "display/menus.h"
#include "display/picture.h"
#include "display/ui_font.h"

namespace volmira {

// The keys a pop-up menu or a message box of ours answers to.
enum class PopupKey { Up, Down, Left, Right, Tab, Return, Escape, Letter };

class MenuView {
  public:
    MenuView(const Menu& model, const UiFont& font);

    bool Empty() const { return rows_.empty(); }  // no visible item: nothing to show
    int Width() const { return width_; }
    int Height() const { return height_; }
    Picture Draw() const;

    // The pointer at the point: the item there is lit. True when that changed the picture.
    bool PointerAt(int x, int y);
    // A button released at the point: the item there is chosen, and the menu closes.
    void Released(int x, int y);
    // A key (with Letter, the letter in upper case). True when the picture changed.
    bool Key(PopupKey key, char letter = 0);

    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }
    // The control name of the item chosen; empty while none was.
    const std::string& Chosen() const { return chosen_; }

  private:
    struct Row {
        std::string name;     // empty for a separator
        std::string caption;  // without the "&"
        char mnemonic = 0;    // the letter after "&", upper case
        bool checked = false;
        int top = 0, height = 0;
    };
    int RowAt(int x, int y) const;
    void Choose(int row);

    const UiFont& font_;
    std::vector<Row> rows_;
    int width_ = 0, height_ = 0;
    int highlighted_ = -1;
    bool closed_ = false;
    std::string chosen_;
};

}  // namespace volmira
