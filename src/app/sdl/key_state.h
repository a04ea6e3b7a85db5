// The keys of the native program: SDL's keys as the virtual-key codes the core works with, and
// the global key state of the hot keys.
//
// On an X11 display the hot keys are watched on the whole display, as GetAsyncKeyState does on
// Windows: the key presses of every window (FlightGear's included) come as XInput2 raw events
// on the root window, and the keys held now from the keymap. A scan code is the X key code less
// 8 (the set-1 scan codes of the main block, in the evdev and the older key code tables alike),
// turned into a key by the display's keyboard layout. Without X11 (or without XInput2) only the
// keys typed into Volmira's own windows count, and scan codes follow the US layout.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

#include "app/keyboard.h"

namespace volmira {

// The virtual-key code of an SDL key (kNoKey when it has none). The keypad without Num Lock
// gives the keys printed on it (keypad 5: Clear), as on Windows.
KeyCode KeyOfSdlKey(SDL_Keycode key, Uint16 modifiers);

class SdlKeyboardState : public KeyboardState {
  public:
    // Opens the watch of the X11 display when SDL runs on one.
    SdlKeyboardState();
    ~SdlKeyboardState() override;
    SdlKeyboardState(const SdlKeyboardState&) = delete;
    SdlKeyboardState& operator=(const SdlKeyboardState&) = delete;

    // True when the keys of the whole display are watched.
    bool WatchesDisplay() const { return x11_ != nullptr; }
    // A key pressed in one of Volmira's own windows (what counts without the display's watch).
    void OwnKeyDown(const SDL_KeyboardEvent& event);
    // Takes in the key presses the display reported since the last look (also while no poll
    // runs, so that they do not pile up).
    void TakePresses();

    bool KeyPressed(KeyCode key) override;
    KeyCode KeyOfScanCode(int scanCode) override;

  private:
    struct X11Watch;
    std::unique_ptr<X11Watch> x11_;
    std::map<KeyCode, bool> pressed_;
};

}  // namespace volmira
