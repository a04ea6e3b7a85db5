#include "window_focus.h"

#include <SDL_syswm.h>

#include <cstring>

#if VOLMIRA_X11
#include <X11/Xlib.h>
#endif

namespace volmira {

void GiveKeyboardFocus(SDL_Window* window) {
    if (!window) return;
    // Through the window manager where there is one.
    SDL_RaiseWindow(window);
#if VOLMIRA_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) &&
            attributes.map_state == IsViewable) {
            XSetInputFocus(info.info.x11.display, info.info.x11.window, RevertToPointerRoot,
                           CurrentTime);
            XFlush(info.info.x11.display);
        }
        return;
    }
#endif
    SDL_SetWindowInputFocus(window);
}

}  // namespace volmira
