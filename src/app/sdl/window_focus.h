// The X11 display of the native program: the keyboard focus of its windows, the simulator's
// window found by its title, and the end of the connection to the display.
//
// Where no window manager runs (an Xvfb of its own), SDL gives every window it shows the
// keyboard, to revert to none when the window goes: FlightGear would lose the keyboard to each
// instrument shown, and once that instrument was hidden no window would have it. There the
// keyboard stays where it was when a window is shown, a window that is given it reverts to the
// pointer's window. With a window manager the window manager decides, as everywhere.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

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

// The top-left corner on the screen of the shown top-level window of that title (FlightGear's
// "FlightGear"), on the display of the SDL window; false when there is none (or no X11).
bool FindTitledWindow(SDL_Window* onDisplay, const std::string& title, int& x, int& y);

// After SDL_Init: what runs when the connection to the X display breaks (the X server ended);
// then the process ends with status 1. It must not ask the display anything.
void OnDisplayLost(std::function<void()> lost);

}  // namespace volmira
