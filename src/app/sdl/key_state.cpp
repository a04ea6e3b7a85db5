/*
 * Tells whether a key is down or was pressed since it was last asked for, using one of two sources
 * chosen at construction: a separate X11 connection, or SDL's events and keyboard state. Presses
 * from either source are kept in pressed_ by virtual-key code, so a short tap between two polls is
 * not lost. KeyPressed joins that record with the keys held now and then clears its entry. The
 * tables and range functions translate SDL keys and X11 symbols to the same codes.
 */
#include "key_state.h"

#include <array>
#include <chrono>
#include <cstring>

#include "app/headless/headless_keyboard.h"

#if VOLMIRA_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#endif

namespace volmira {
namespace {

// A key by its virtual-key code, its SDL key and its X11 key symbol (0: none).
struct KeyNames {
    KeyCode vk;
    SDL_Keycode sdl;
    unsigned long keysym;
};

#if VOLMIRA_X11
#define VOLMIRA_XK(name) XK_##name
#else
// Without the X11 headers no XK_ names exist, so the argument is dropped and the column holds 0.
#define VOLMIRA_XK(name) 0
#endif

// Searched from the top by SDL key, by symbol or by code. Codes 0x11 and 0x12 stand here twice:
// both sides of the keyboard give the same code, but SdlKeyOf returns the left key.
constexpr KeyNames kKeys[] = {
    {0x08, SDLK_BACKSPACE, VOLMIRA_XK(BackSpace)},
    {0x09, SDLK_TAB, VOLMIRA_XK(Tab)},
    {0x0C, SDLK_CLEAR, VOLMIRA_XK(Clear)},
    {0x0D, SDLK_RETURN, VOLMIRA_XK(Return)},
    {0x11, SDLK_LCTRL, VOLMIRA_XK(Control_L)},
    {0x11, SDLK_RCTRL, VOLMIRA_XK(Control_R)},
    {0x12, SDLK_LALT, VOLMIRA_XK(Alt_L)},
    {0x12, SDLK_RALT, VOLMIRA_XK(Alt_R)},
    {0x13, SDLK_PAUSE, VOLMIRA_XK(Pause)},
    {0x14, SDLK_CAPSLOCK, VOLMIRA_XK(Caps_Lock)},
    {0x1B, SDLK_ESCAPE, VOLMIRA_XK(Escape)},
    {0x20, SDLK_SPACE, VOLMIRA_XK(space)},
    {0x21, SDLK_PAGEUP, VOLMIRA_XK(Prior)},
    {0x22, SDLK_PAGEDOWN, VOLMIRA_XK(Next)},
    {0x23, SDLK_END, VOLMIRA_XK(End)},
    {0x24, SDLK_HOME, VOLMIRA_XK(Home)},
    {0x25, SDLK_LEFT, VOLMIRA_XK(Left)},
    {0x26, SDLK_UP, VOLMIRA_XK(Up)},
    {0x27, SDLK_RIGHT, VOLMIRA_XK(Right)},
    {0x28, SDLK_DOWN, VOLMIRA_XK(Down)},
    {0x2D, SDLK_INSERT, VOLMIRA_XK(Insert)},
    {0x2E, SDLK_DELETE, VOLMIRA_XK(Delete)},
    {0x6A, SDLK_KP_MULTIPLY, VOLMIRA_XK(KP_Multiply)},
    {0x6B, SDLK_KP_PLUS, VOLMIRA_XK(KP_Add)},
    {0x6D, SDLK_KP_MINUS, VOLMIRA_XK(KP_Subtract)},
    {0x6F, SDLK_KP_DIVIDE, VOLMIRA_XK(KP_Divide)},
    {0x90, SDLK_NUMLOCKCLEAR, VOLMIRA_XK(Num_Lock)},
    {0x91, SDLK_SCROLLLOCK, VOLMIRA_XK(Scroll_Lock)},
    {0xA0, SDLK_LSHIFT, VOLMIRA_XK(Shift_L)},
    {0xA1, SDLK_RSHIFT, VOLMIRA_XK(Shift_R)},
    {0xBA, SDLK_SEMICOLON, VOLMIRA_XK(semicolon)},
    {0xBB, SDLK_EQUALS, VOLMIRA_XK(equal)},
    {0xBC, SDLK_COMMA, VOLMIRA_XK(comma)},
    {0xBD, SDLK_MINUS, VOLMIRA_XK(minus)},
    {0xBE, SDLK_PERIOD, VOLMIRA_XK(period)},
    {0xBF, SDLK_SLASH, VOLMIRA_XK(slash)},
    {0xC0, SDLK_BACKQUOTE, VOLMIRA_XK(grave)},
    {0xDB, SDLK_LEFTBRACKET, VOLMIRA_XK(bracketleft)},
    {0xDC, SDLK_BACKSLASH, VOLMIRA_XK(backslash)},
    {0xDD, SDLK_RIGHTBRACKET, VOLMIRA_XK(bracketright)},
    {0xDE, SDLK_QUOTE, VOLMIRA_XK(apostrophe)},
    {0xE2, SDLK_LESS, VOLMIRA_XK(less)},
};

// The keypad without Num Lock: the keys printed on it.
constexpr std::pair<SDL_Keycode, KeyCode> kKeypadKeys[] = {
    {SDLK_KP_0, 0x2D}, {SDLK_KP_1, 0x23}, {SDLK_KP_2, 0x28},      {SDLK_KP_3, 0x22},
    {SDLK_KP_4, 0x25}, {SDLK_KP_5, 0x0C}, {SDLK_KP_6, 0x27},      {SDLK_KP_7, 0x24},
    {SDLK_KP_8, 0x26}, {SDLK_KP_9, 0x21}, {SDLK_KP_PERIOD, 0x2E},
};

constexpr KeyCode kVkF1 = 0x70, kVkNumpad0 = 0x60, kVkDecimal = 0x6E;

// The keys of letters, digits and function keys follow from their order.
KeyCode KeyOfRange(SDL_Keycode key) {
    // Each range runs without gaps on both sides, so an offset is enough: SDLK_F5 gives 0x70 + 4 =
    // 0x74.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + (key - SDLK_F1);
    return kNoKey;
}

// Keypad digits and the keypad point have no entry and give SDLK_UNKNOWN. Without X11, KeyPressed
// therefore knows them only from presses recorded by OwnKeyDown.
SDL_Keycode SdlKeyOf(KeyCode vk) {
    if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
    if (vk >= kVkF1 && vk < kVkF1 + 12) return SDLK_F1 + (vk - kVkF1);
    for (const KeyNames& k : kKeys)
        if (k.vk == vk) return k.sdl;
    return SDLK_UNKNOWN;
}

}  // namespace

KeyCode KeyOfSdlKey(SDL_Keycode key, Uint16 modifiers) {
    if (const KeyCode k = KeyOfRange(key); k != kNoKey) return k;
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    // SDL orders the keypad 1 to 9 and then 0, so 0 is handled apart: SDLK_KP_7 gives 0x60 + 1 + 6
    // = 0x67.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_0 && numLock)
        return key == SDLK_KP_0 ? kVkNumpad0 : kVkNumpad0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_PERIOD && numLock) return kVkDecimal;
    // Keypad digits get this far only with Num Lock off; with it on they have returned above.
    for (const auto& [sdl, vk] : kKeypadKeys)
        if (sdl == key) return vk;
    for (const KeyNames& k : kKeys)
        if (k.sdl == key) return k.vk;
    return kNoKey;
}

#if VOLMIRA_X11

// The display's own connection (SDL keeps its own): raw key presses of the root window, and
// the key codes of every key of the layout.
struct SdlKeyboardState::X11Watch {
    Display* display = nullptr;
    int xiOpcode = 0;
    std::array<KeyCode, 256> keyOfCode{};  // by X key code
    // One bit for each of the 256 X key codes, in the form XQueryKeymap fills.
    std::array<char, 32> keymap{};
    std::chrono::steady_clock::time_point keymapRead{};

    // Also closes the connection when Open fails halfway and the constructor drops the object.
    ~X11Watch() {
        if (display) XCloseDisplay(display);
    }

    static KeyCode KeyOfKeysym(unsigned long sym) {
        if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<KeyCode>(sym - XK_a);
        if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<KeyCode>(sym - XK_A);
        if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<KeyCode>(sym - XK_0);
        if (sym >= XK_F1 && sym <= XK_F12) return kVkF1 + static_cast<KeyCode>(sym - XK_F1);
        if (sym >= XK_KP_0 && sym <= XK_KP_9)
            return kVkNumpad0 + static_cast<KeyCode>(sym - XK_KP_0);
        for (const KeyNames& k : kKeys)
            if (k.keysym == sym) return k.vk;
        return kNoKey;
    }

    // The range check serves both callers, the raw events and KeyOfScanCode, which pass codes they
    // have not checked.
    KeyCode KeyOfCode(int code) const {
        return code >= 0 && code < 256 ? keyOfCode[static_cast<size_t>(code)] : kNoKey;
    }

    bool Open() {
        display = XOpenDisplay(nullptr);
        if (!display) return false;
        int event = 0, error = 0;
        if (!XQueryExtension(display, "XInputExtension", &xiOpcode, &event, &error)) return false;
        // 2.1 or later: the raw events come whatever grabs other clients hold.
        int major = 2, minor = 2;
        if (XIQueryVersion(display, &major, &minor) != Success) return false;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        // Only presses are selected; whether a key is still held comes from the keymap in Down, so
        // releases are not needed.
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
        if (XISelectEvents(display, DefaultRootWindow(display), &mask, 1) != Success) return false;
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(display, &minCode, &maxCode);
        // The limits keep the index inside the 256 entries. Group 0, level 0 gives the symbol of
        // the key without Shift.
        for (int code = std::max(minCode, 0); code <= std::min(maxCode, 255); ++code)
            keyOfCode[static_cast<size_t>(code)] =
                KeyOfKeysym(XkbKeycodeToKeysym(display, static_cast<::KeyCode>(code), 0, 0));
        XFlush(display);
        return true;
    }

    // The presses that came since the last look.
    void TakePresses(std::map<KeyCode, bool>& pressed) {
        // XNextEvent blocks on an empty queue, so XPending is asked before each event.
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            XGenericEventCookie* cookie = &e.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != xiOpcode) continue;
            // Data fetched here has to be given back with XFreeEventData; when the fetch fails
            // there is nothing to free.
            if (!XGetEventData(display, cookie)) continue;
            if (cookie->evtype == XI_RawKeyPress) {
                const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
                // A mark and not a count: several presses between two polls are reported as one.
                if (const KeyCode k = KeyOfCode(raw->detail); k != kNoKey) pressed[k] = true;
            }
            XFreeEventData(display, cookie);
        }
    }

    // Held down now: the keymap, read once for the keys of one poll.
    bool Down(KeyCode key) {
        const auto now = std::chrono::steady_clock::now();
        // Polling several keys in a row shares one reading, which saves a round trip to the X
        // server for each key.
        if (now - keymapRead > std::chrono::milliseconds(20)) {
            XQueryKeymap(display, keymap.data());
            keymapRead = now;
        }
        // Several codes may stand for one key, as both Ctrl keys do, so the search goes on until
        // one is down. Code 37 is bit 5 of byte 4.
        for (size_t code = 0; code < keyOfCode.size(); ++code)
            if (keyOfCode[code] == key && (keymap[code / 8] >> (code % 8)) & 1) return true;
        return false;
    }
};

SdlKeyboardState::SdlKeyboardState() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver is null until SDL's video part is initialised, so SDL_Init must come before this
    // object is made.
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    auto watch = std::make_unique<X11Watch>();
    // Set only when every step of Open succeeded; otherwise x11_ stays empty and the other methods
    // use SDL.
    if (watch->Open()) x11_ = std::move(watch);
}

#else

struct SdlKeyboardState::X11Watch {};

SdlKeyboardState::SdlKeyboardState() = default;

#endif

// Defined here because unique_ptr needs the complete X11Watch to delete it.
SdlKeyboardState::~SdlKeyboardState() = default;

void SdlKeyboardState::OwnKeyDown(const SDL_KeyboardEvent& event) {
    // The display's watch reports this press too; recording it here as well could make one press
    // count in two polls.
    if (x11_) return;
    const KeyCode k = KeyOfSdlKey(event.keysym.sym, event.keysym.mod);
    if (k != kNoKey) pressed_[k] = true;
}

void SdlKeyboardState::TakePresses() {
#if VOLMIRA_X11
    if (x11_) x11_->TakePresses(pressed_);
#endif
}

bool SdlKeyboardState::KeyPressed(KeyCode key) {
    bool down = false;
    // Done first, so that presses still waiting in the X11 queue count in this poll.
    TakePresses();
#if VOLMIRA_X11
    if (x11_) down = x11_->Down(key);
#endif
    if (!x11_) {
        const SDL_Keycode sdl = SdlKeyOf(key);
        // SDL's state array is indexed by physical key, so the key is first turned into a scan
        // code by the current layout.
        const SDL_Scancode scan =
            sdl == SDLK_UNKNOWN ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromKey(sdl);
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        down = scan != SDL_SCANCODE_UNKNOWN && state[scan] != 0;
    }
    // A tap gives true once, a held key at every poll. A key not seen before gets a false entry
    // from the map.
    const bool pressed = pressed_[key] || down;
    pressed_[key] = false;
    return pressed;
}

KeyCode SdlKeyboardState::KeyOfScanCode(int scanCode) {
#if VOLMIRA_X11
    // Scan code 30 looks up X key code 38. Zero and negative values are refused before the 8 is
    // added, since they could otherwise land on a table entry.
    if (x11_) return scanCode > 0 ? x11_->KeyOfCode(scanCode + 8) : kNoKey;
#endif
    HeadlessKeyboard usLayout;
    return usLayout.KeyOfScanCode(scanCode);
}

}  // namespace volmira
