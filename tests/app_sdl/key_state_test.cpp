// The native program's keys: SDL's keys as the virtual-key codes that the CDU's key handlers and
// the hot keys work with.
#include <gtest/gtest.h>

#include "key_state.h"

namespace volmira {
namespace {

struct KeyRow {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    KeyCode expected;
};

TEST(SdlKeys, VirtualKeyCodes) {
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
