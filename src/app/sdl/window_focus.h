// Giving a window the keyboard. On X11 the focus is set to revert to the pointer's window when
// the window goes (SDL's own lets it revert to none, which leaves a display without a window
// manager with no keyboard at all once a menu closed or the FMS was hidden).
#pragma once

#include <SDL.h>

namespace volmira {

void GiveKeyboardFocus(SDL_Window* window);

}  // namespace volmira
