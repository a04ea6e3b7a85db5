// The PC keys by their names, for every shell that gets keys by name (the console's pckey
// command; a browser, whose key events name them so): the names of the web's keyboard events
// ("Backspace", "PageUp", "F7", "CapsLock", "a", "7"), matched without regard to case, and the
// keys' virtual-key codes. The console's names (BACKSPACE, CLEAR, PAGEUP) are these.
#pragma once

#include <string>

#include "app/keyboard.h"

namespace volmira {

// The key of the name; kNoKey when no key has it.
KeyCode PcKeyOfName(const std::string& name);

}  // namespace volmira
