// The pop-up menus of the native program, drawn by Volmira itself (SDL has none): a borderless
// window at the pointer with the visible items of the core's menu model, their check marks and
// separators. An item is chosen with either button or with Up, Down and Return (or its
// underlined letter); Escape, a press outside it and a new menu close it without a choice.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "display/menus.h"
#include "display/picture.h"

namespace volmira {

struct Font;

// The captions' text: DejaVu Sans through SDL_ttf when the font is there, otherwise the
// instruments' own bitmap font.
class MenuFont {
  public:
    explicit MenuFont(const Font& bitmapFont);
    ~MenuFont();
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;

    bool Scalable() const { return ttf_ != nullptr; }
    int Height() const;
    int TextWidth(const std::string& text) const;
    // Draws the text with its top-left corner at (x, y).
    void Draw(Picture& picture, int x, int y, const std::string& text, Colour colour) const;

  private:
    const Font& bitmap_;
    void* ttf_ = nullptr;  // TTF_Font
};

class PopupMenu {
  public:
    // Opens at the screen point; nothing shows when the model has no visible item.
    PopupMenu(const Menu& model, const MenuFont& font, int screenX, int screenY);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    bool Open() const { return window_ != nullptr && !closed_; }
    Uint32 WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // The control name of the item chosen; empty while none was.
    const std::string& Chosen() const { return chosen_; }

    // The events of its window.
    void Handle(const SDL_Event& event);
    // A look at the pointer: a press outside the menu closes it (true then).
    bool WatchPointer();
    void Close() { closed_ = true; }

  private:
    struct Row {
        std::string name;     // empty for a separator
        std::string caption;  // without the "&"
        char mnemonic = 0;    // the letter after "&", upper case
        bool checked = false;
        int top = 0, height = 0;
    };
    int RowAt(int y) const;
    void Choose(int row);
    void Paint();

    const MenuFont& font_;
    std::vector<Row> rows_;
    SDL_Window* window_ = nullptr;
    int width_ = 0, height_ = 0;
    int highlighted_ = -1;
    bool pressedInside_ = false;
    bool closed_ = false;
    std::string chosen_;
};

// Shows the picture in the window (black beyond it).
void PaintWindow(SDL_Window* window, const Picture& picture);

}  // namespace volmira
