// The native program's keys: SDL's keys as the virtual-key codes that the CDU's key handlers and
// the hot keys work with.
#include <gtest/gtest.h>

#include "key_state.h"
#include "window_focus.h"

#if VOLMIRA_X11
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#endif

namespace volmira {
namespace {

struct KeyRow {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    KeyCode expected;
};

TEST(SdlKeys, VirtualKeyCodes) {
    // Letters give the code of the capital with or without Shift: SDLK_a is 0x61, the code 0x41.
    // Keypad keys depend on Num Lock: SDLK_KP_5 is 0x65 with it and 0x0C without.
    const KeyRow rows[] = {
        {"letter a", SDLK_a, KMOD_NONE, 0x41},
        {"letter z with Shift", SDLK_z, KMOD_LSHIFT, 0x5A},
        {"digit 0", SDLK_0, KMOD_NONE, 0x30},
        {"F1 (MAP)", SDLK_F1, KMOD_NONE, 0x70},
        {"F8 (EXEC)", SDLK_F8, KMOD_NONE, 0x77},
        {"F9 (show/hide all)", SDLK_F9, KMOD_NONE, 0x78},
        {"F12 (range up)", SDLK_F12, KMOD_NONE, 0x7B},
        {"Caps Lock (LNAV)", SDLK_CAPSLOCK, KMOD_NONE, 0x14},
        {"Scroll Lock (VNAV)", SDLK_SCROLLLOCK, KMOD_NONE, 0x91},
        {"Tab (FS98: the FMS)", SDLK_TAB, KMOD_NONE, 0x09},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, 0x08},
        {"Delete", SDLK_DELETE, KMOD_NONE, 0x2E},
        {"Home (CLR)", SDLK_HOME, KMOD_NONE, 0x24},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, 0x21},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, 0x22},
        {"keypad 5 without Num Lock: Clear", SDLK_KP_5, KMOD_NONE, 0x0C},
        {"keypad 5 with Num Lock", SDLK_KP_5, KMOD_NUM, 0x65},
        {"keypad 0 with Num Lock", SDLK_KP_0, KMOD_NUM, 0x60},
        {"keypad 7 without Num Lock: Home", SDLK_KP_7, KMOD_NONE, 0x24},
        {"keypad 9 without Num Lock: Page Up", SDLK_KP_9, KMOD_NONE, 0x21},
        {"keypad point without Num Lock: Delete", SDLK_KP_PERIOD, KMOD_NONE, 0x2E},
        {"keypad point with Num Lock", SDLK_KP_PERIOD, KMOD_NUM, 0x6E},
        {"slash", SDLK_SLASH, KMOD_NONE, 0xBF},
        {"a key the core has no code for", SDLK_AUDIOPLAY, KMOD_NONE, kNoKey},
    };
    for (const KeyRow& r : rows)
        EXPECT_EQ(KeyOfSdlKey(r.key, r.modifiers), r.expected) << r.name;
}

}  // namespace
}  // namespace volmira

#if VOLMIRA_X11
// Xlib's default handler ends the program for an error, and a request about a window that has
// just gone (a menu closed between a look at it and the request) is one: the program must go on.
TEST(XErrors, ARequestAboutAWindowThatHasGoneDoesNotEndTheProgram) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t xvfb = fork();
    ASSERT_GE(xvfb, 0);
    if (xvfb == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string fd = std::to_string(fds[1]);
        // -displayfd lets the server choose a free display number and write it to this descriptor,
        // which stays open across the exec because pipe sets no close-on-exec flag.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        // Reached only when Xvfb can't be started; _exit skips the exit handlers and buffered
        // output that fork copied from the test program.
        _exit(127);
    }
    // The parent has to drop its own write end: if the child ends without writing, the read then
    // gets end of file instead of waiting for ever.
    close(fds[1]);
    char number[16] = {};
    // The last byte is never read into, so the text keeps a terminating zero for strcspn below;
    // "99\n" becomes ":99".
    const ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        GTEST_SKIP() << "no Xvfb to open a display on";
    }
    const std::string name = ":" + std::string(number, strcspn(number, "\n"));
    // On a loaded machine the new server may take a while to take its first client.
    Display* display = nullptr;
    for (int k = 0; k < 100 && !display; ++k) {
        display = XOpenDisplay(name.c_str());
        if (!display) usleep(100000);
    }
    if (!display) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        GTEST_SKIP() << "the display " << name
                     << " of an Xvfb of the test's own did not open in 10 s";
    }

    // Has to come before the two failing requests, whose errors would otherwise reach Xlib's
    // default handler.
    volmira::KeepGoingWhenAWindowHasGone();
    const Window root = DefaultRootWindow(display);
    const Window w = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    // From here on w is a number that names no window, so both requests about it fail in the
    // server.
    XDestroyWindow(display, w);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.format = 32;
    testing::internal::CaptureStderr();
    XSendEvent(display, w, False, NoEventMask, &e);
    XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
    // Xlib buffers requests and their errors come back later; XSync sends them and waits for the
    // server, so both errors are handled while stderr is still captured.
    XSync(display, False);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("named a window that had gone"), std::string::npos) << said;
    // Two requests fail, but one message is expected: the second search starts one character after
    // the first match. With no match, npos + 1 wraps to 0 and only the check above fails.
    EXPECT_EQ(said.find("had gone", said.find("had gone") + 1), std::string::npos)
        << "said more than once: " << said;

    XCloseDisplay(display);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
}
#endif
