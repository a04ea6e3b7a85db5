/*
 * Moves the X11 input focus by hand where no window manager does it, and falls back to plain SDL
 * calls elsewhere. Two tests steer the paths: X11Of says whether a window has X11 handles, and
 * WindowManagerRuns whether focus is managed by someone else. The error handler works for the
 * whole process, because a window can still go between a test and the request that follows it.
 */
#include "window_focus.h"

#include <SDL_syswm.h>

#include <cstdio>

#if VOLMIRA_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace volmira {

#if VOLMIRA_X11
namespace {

struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool X11Of(SDL_Window* w, X11Window& x) {
    if (!w) return false;
    SDL_SysWMinfo info;
    // SDL checks this version before it fills info, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    x.display = info.info.x11.display;
    x.window = info.info.x11.window;
    return true;
}

// A window manager that follows the standard says so on the root window.
bool WindowManagerRuns(Display* display) {
    // True looks the name up without creating it: if no client has ever interned it, no window
    // manager can have set the property.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &data);
    if (data) XFree(data);
    // A missing property also returns Success, with type None and no items, so the status alone
    // proves nothing.
    return status == Success && type == XA_WINDOW && items == 1;
}

// XSetInputFocus on a window that is not viewable raises BadMatch, hence this test before it.
bool Viewable(const X11Window& x) {
    XWindowAttributes a;
    return XGetWindowAttributes(x.display, x.window, &a) && a.map_state == IsViewable;
}

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler g_previousHandler = nullptr;  // process-wide, as Xlib's handler is
bool g_saidGone = false;

int OnXError(Display* display, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadMatch) {
        if (!g_saidGone) {
            g_saidGone = true;
            std::fprintf(stderr,
                         "volmira: an X request (%d) named a window that had gone (0x%lx); "
                         "taken as done\n",
                         e->request_code, e->resourceid);
        }
        return 0;
    }
    return g_previousHandler ? g_previousHandler(display, e) : 0;
}

}  // namespace
#endif

void KeepGoingWhenAWindowHasGone() {
#if VOLMIRA_X11
    ErrorHandler before = XSetErrorHandler(OnXError);
    // A second call gets OnXError back as the previous handler; storing that would make OnXError
    // call itself without end.
    if (before != OnXError) g_previousHandler = before;
#endif
}

void GiveKeyboardFocus(SDL_Window* window) {
    if (!window) return;
    SDL_RaiseWindow(window);
#if VOLMIRA_X11
    X11Window x;
    if (X11Of(window, x)) {
        if (Viewable(x)) {
            XSetInputFocus(x.display, x.window, RevertToPointerRoot, CurrentTime);
            XFlush(x.display);
        }
        return;
    }
#endif
    SDL_SetWindowInputFocus(window);
}

void ShowWindowKeepingKeyboard(SDL_Window* window) {
#if VOLMIRA_X11
    X11Window x;
    if (X11Of(window, x) && !WindowManagerRuns(x.display)) {
        Window before = None;
        int revert = RevertToPointerRoot;
        XGetInputFocus(x.display, &before, &revert);
        SDL_ShowWindow(window);
        Window after = None;
        int afterRevert = 0;
        XGetInputFocus(x.display, &after, &afterRevert);
        // Focus is handed back only if this very window took it; a change to some other window is
        // left alone.
        if (after == x.window && before != x.window) {
            if (before == None) {
                XSetInputFocus(x.display, PointerRoot, RevertToPointerRoot, CurrentTime);
            } else {
                XSetInputFocus(x.display, before,
                               before == PointerRoot ? RevertToPointerRoot : revert, CurrentTime);
            }
            XFlush(x.display);
        }
        return;
    }
#endif
    SDL_ShowWindow(window);
}

MessageBoxKeyboard::MessageBoxKeyboard() {
#if VOLMIRA_X11
    SDL_Window* focused = SDL_GetKeyboardFocus();
    X11Window x;
    if (!X11Of(focused, x) || WindowManagerRuns(x.display)) return;
    Window now = None;
    int revert = 0;
    XGetInputFocus(x.display, &now, &revert);
    // SDL's record of the focus can lag behind the server's. If they differ, had_ stays null and
    // the destructor gives nothing back.
    if (now != x.window) return;
    had_ = focused;
    XSetInputFocus(x.display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(x.display);
#endif
}

MessageBoxKeyboard::~MessageBoxKeyboard() {
    // A window hidden while the box was open does not get the keyboard back.
    if (had_ && (SDL_GetWindowFlags(had_) & SDL_WINDOW_SHOWN)) GiveKeyboardFocus(had_);
}

}  // namespace volmira
