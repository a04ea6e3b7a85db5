// The global key state of the console host and the tests: presses and held keys given by
// the host, and the scan codes of the US keyboard layout.
#pragma once

#include <map>

#include "app/keyboard.h"

namespace volmira {

class HeadlessKeyboard : public KeyboardState {
  public:
    // A press and release, seen by the next read of the key.
    void Press(KeyCode key) { pressed_[key] = true; }
    // The key held down (true) or released (false).
    void SetDown(KeyCode key, bool down);

    bool KeyPressed(KeyCode key) override;
    KeyCode KeyOfScanCode(int scanCode) override;

    // How often the key's state was read.
    int Reads(KeyCode key) const;

  private:
    std::map<KeyCode, bool> down_, pressed_;
    std::map<KeyCode, int> reads_;
};

}  // namespace volmira
