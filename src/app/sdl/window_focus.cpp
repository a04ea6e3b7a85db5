/*
 * Moves and keeps the keyboard focus for SDL windows, finds another program's window by its title,
 * and keeps X errors from ending the process needlessly. On X11 the work goes through Xlib on the
 * connection SDL already holds, which X11Of fetches; elsewhere the calls fall back to plain SDL or
 * do nothing. The two error handlers are global to the process: one lets a request to a vanished
 * window pass, the other runs a last callback before exit.
 */
#include "window_focus.h"

#include <SDL_syswm.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>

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

// SDL reads info.version to check the struct's layout, so it is set before the call. False also
// means SDL runs on another video driver, and x is then left as it was.
bool X11Of(SDL_Window* w, X11Window& x) {
    if (!w) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    x.display = info.info.x11.display;
    x.window = info.info.x11.window;
    return true;
}

// A window manager that follows the standard says so on the root window.
bool WindowManagerRuns(Display* display) {
    // With True the atom is only looked up, so None means no client has ever named it on this
    // server.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && items == 1;
}

// X answers a focus request for a window that is not viewable with BadMatch, hence this test
// before XSetInputFocus.
bool Viewable(const X11Window& x) {
    XWindowAttributes a;
    return XGetWindowAttributes(x.display, x.window, &a) && a.map_state == IsViewable;
}

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler g_previousHandler = nullptr;  // process-wide, as Xlib's handler is
bool g_saidGone = false;

std::function<void()>* g_displayLost = nullptr;

int OnXIoError(Display*) {
    std::fprintf(stderr, "volmira: the connection to the display broke\n");
    if (g_displayLost && *g_displayLost) (*g_displayLost)();
    // _exit skips the usual flushing of stdio, so it is done here. Were the handler to return,
    // Xlib would end the process itself.
    std::fflush(nullptr);
    _exit(1);
}

// The name of the window (WM_NAME), empty when it has none.
std::string NameOf(Display* display, Window w) {
    char* name = nullptr;
    if (!XFetchName(display, w, &name) || !name) return {};
    std::string s = name;
    XFree(name);
    return s;
}

// Depth first below the window, a window manager's frames being a few levels deep.
Window Titled(Display* display, Window w, const std::string& title, int depth) {
    // The root is searched at depth 0, so titles are compared down to five levels below it.
    if (depth > 4) return None;
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes a;
        // An unmapped window is passed over with all that lies below it.
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        if (NameOf(display, children[i]) == title)
            found = children[i];
        else
            found = Titled(display, children[i], title, depth + 1);
    }
    if (children) XFree(children);
    return found;
}

// X errors arrive after the request that caused them, so a window can go between a check and its
// use. Only the first such error is printed; other codes go to the handler installed before.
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
    // On a second call the handler returned is OnXError itself; storing it would make it call
    // itself without end.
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
    // Without a window manager, showing the window may take the focus along, so the focus is read
    // before and after and put back only if this window gained it.
    if (X11Of(window, x) && !WindowManagerRuns(x.display)) {
        Window before = None;
        int revert = RevertToPointerRoot;
        XGetInputFocus(x.display, &before, &revert);
        SDL_ShowWindow(window);
        Window after = None;
        int afterRevert = 0;
        XGetInputFocus(x.display, &after, &afterRevert);
        if (after == x.window && before != x.window) {
            // None as focus would discard all keys, so they go to the window under the pointer
            // instead.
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

bool FindTitledWindow(SDL_Window* onDisplay, const std::string& title, int& x, int& y) {
#if VOLMIRA_X11
    X11Window any;
    if (title.empty() || !X11Of(onDisplay, any)) return false;
    const Window root = DefaultRootWindow(any.display);
    const Window w = Titled(any.display, root, title, 0);
    if (w == None) return false;
    Window child = None;
    // Gives the top-left inside the window's border, in root coordinates: a borderless window at
    // (4, 24) in a borderless frame at (100, 50) yields (104, 74).
    return XTranslateCoordinates(any.display, w, root, 0, 0, &x, &y, &child) != 0;
#else
    (void)onDisplay, (void)title, (void)x, (void)y;
    return false;
#endif
}

void OnDisplayLost(std::function<void()> lost) {
#if VOLMIRA_X11
    // Xlib's handler takes no user data, so the callback lives here and is reached through
    // g_displayLost; a later call replaces it.
    static std::function<void()> kept;
    kept = std::move(lost);
    g_displayLost = &kept;
    XSetIOErrorHandler(OnXIoError);
#else
    (void)lost;
#endif
}

}  // namespace volmira
