// The global key state of the platform: the hot keys are watched whatever window has the
// keyboard. Keys are the virtual-key codes of the Windows keyboard layouts (the headless
// keyboard uses the same numbers).
#pragma once

namespace volmira {

using KeyCode = int;
inline constexpr KeyCode kNoKey = 0;
inline constexpr KeyCode kVkTab = 0x09;
inline constexpr KeyCode kVkCapsLock = 0x14;
inline constexpr KeyCode kVkF9 = 0x78;
inline constexpr KeyCode kVkF11 = 0x7A;
inline constexpr KeyCode kVkF12 = 0x7B;
inline constexpr KeyCode kVkScrollLock = 0x91;

class KeyboardState {
  public:
    virtual ~KeyboardState() = default;
    // True when the key is down now or has been pressed since the previous call for that key
    // (Win32: GetAsyncKeyState(key) & 0x8001).
    virtual bool KeyPressed(KeyCode key) = 0;
    // The key that the keyboard layout gives the scan code; kNoKey when it knows none
    // (Win32: MapVirtualKeyA(scanCode, MAPVK_VSC_TO_VK)).
    virtual KeyCode KeyOfScanCode(int scanCode) = 0;
};

}  // namespace volmira
