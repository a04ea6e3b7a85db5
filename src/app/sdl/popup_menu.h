// The windows the native program draws itself because SDL has none that leave its loop
// running: the pop-up menus (display/menu_view.h) and the message boxes and questions
// (display/question_box.h), each a borderless window (a box with the window manager's frame)
// on top, with the keyboard while it is open; and the text face they are drawn with.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "display/instrument_layout.h"
#include "display/menu_view.h"
#include "display/picture.h"
#include "display/question_box.h"
#include "display/ui_font.h"

namespace volmira {

// The captions' text: the first of the font files that opens and draws (DejaVu Sans through
// SDL_ttf), otherwise the instruments' own bitmap font. A file that opens but draws nothing (a
// damaged font) counts as missing.
class MenuFont : public UiFont {
  public:
    explicit MenuFont(const Font& bitmapFont);
    MenuFont(const Font& bitmapFont, const std::vector<std::string>& files);
    ~MenuFont() override;
    MenuFont(const MenuFont&) = delete;
    MenuFont& operator=(const MenuFont&) = delete;

    bool Scalable() const { return ttf_ != nullptr; }
    int Height() const override;
    int TextWidth(const std::string& text) const override;
    void Draw(Picture& picture, int x, int y, const std::string& text,
              Colour colour) const override;

  private:
    BitmapUiFont bitmap_;
    void* ttf_ = nullptr;  // TTF_Font
};

// The key of a pop-up window for an SDL key (false: none of them).
bool PopupKeyOf(SDL_Keycode key, PopupKey& popupKey, char& letter);

class PopupMenu {
  public:
    // Opens at the screen point, kept on the screen it opens on; nothing shows when the model
    // has no visible item.
    PopupMenu(const Menu& model, const UiFont& font, int screenX, int screenY);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    bool Open() const { return window_ != nullptr && !view_.Closed(); }
    Uint32 WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // The control name of the item chosen; empty while none was.
    const std::string& Chosen() const { return view_.Chosen(); }

    // The events of its window.
    void Handle(const SDL_Event& event);
    // A look at the pointer: a press outside the menu closes it (true then).
    bool WatchPointer();
    void Close() { view_.Close(); }

  private:
    void Paint();

    MenuView view_;
    SDL_Window* window_ = nullptr;
    bool pressedInside_ = false;
};

// A question or message in a window of its own, in the middle of the screen, on top, with the
// keyboard; its caption is the window's title. Closing the window chooses the Escape button.
class QuestionWindow {
  public:
    QuestionWindow(const Question& question, const UiFont& font);
    ~QuestionWindow();
    QuestionWindow(const QuestionWindow&) = delete;
    QuestionWindow& operator=(const QuestionWindow&) = delete;

    bool Shown() const { return window_ != nullptr; }
    Uint32 WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // The events of its window; the button chosen, or -1 while none is.
    void Handle(const SDL_Event& event);
    int Chosen() const { return view_.Chosen(); }
    void Raise();

  private:
    void Paint();

    Question question_;
    QuestionView view_;
    SDL_Window* window_ = nullptr;
};

// Shows the picture in the window as the view says (black around it): pixel for pixel at a whole
// factor, smoothed between two.
void PaintWindow(SDL_Window* window, const Picture& picture, const PanelView& view);
void PaintWindow(SDL_Window* window, const Picture& picture);

}  // namespace volmira
