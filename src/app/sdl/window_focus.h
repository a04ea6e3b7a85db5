// The keyboard focus of Volmira's windows on an X11 display.
//
// Where no window manager runs (an Xvfb of its own), SDL gives every window it shows the
// keyboard, to revert to none when the window goes: FlightGear would lose the keyboard to each
// instrument shown, and once that instrument was hidden no window would have it. There the
// keyboard stays where it was when a window is shown, a window that is given it reverts to the
// pointer's window, and a message box (which no window manager focuses) is answered with the
// keys under the pointer. With a window manager the window manager decides, as everywhere.
#pragma once

#include <SDL.h>

namespace volmira {

// An X11 request about a window that has just gone (a menu or message box closed between a
// look at it and the request) is an error Xlib's default handler ends the program for. After
// SDL_Init: such errors are said once on stderr and the program goes on; others go to the
// handler that was there before.
void KeepGoingWhenAWindowHasGone();

// The window gets the keyboard (imgActive, the open menu).
void GiveKeyboardFocus(SDL_Window* window);
// Shows the window; the keyboard stays with the window that has it.
void ShowWindowKeepingKeyboard(SDL_Window* window);

// Around one of SDL's message boxes: the keyboard follows the pointer while the box is open,
// and goes back to Volmira's window that had it.
class MessageBoxKeyboard {
  public:
    MessageBoxKeyboard();
    ~MessageBoxKeyboard();
    MessageBoxKeyboard(const MessageBoxKeyboard&) = delete;
    MessageBoxKeyboard& operator=(const MessageBoxKeyboard&) = delete;

  private:
    SDL_Window* had_ = nullptr;
};

}  // namespace volmira
