// The hot keys: eight actions reached by keys watched system-wide, polled every 80 ms.
#pragma once

#include <array>

#include "app/keyboard.h"

namespace volmira {

struct Core;

// The slots of the table, in the order of the settings of the USER DEFINE mode.
enum HotKeySlot {
    kSlotShowHideAll = 0,  // KEYSTAYONTOP
    kSlotLnav,             // KEYLNAVONOFF
    kSlotVnav,             // KEYVNAVONOFF
    kSlotWptInc,           // KEYWPTINC
    kSlotWptDec,           // KEYWPTDEC
    kSlotRngInc,           // KEYRNGINC
    kSlotRngDec,           // KEYRNGDEC
    kSlotHideFms,          // KEYHIDEFMS
    kHotKeySlots
};

// COMMON/KEYCODE.
enum HotKeyMode { kHotKeysDefault = 1, kHotKeysNotUsed = 2, kHotKeysF9Only = 3, kHotKeysUser = 4 };

inline constexpr int kKeyPollMs = 80;
// WPT+ and RNG+ act in the DEFAULT and F9 ONLY modes only at this true airspeed or more [kt].
inline constexpr double kHotKeyMinimumTasKt = 50.0;

struct HotKeyTable {
    int mode = 0;                              // 0 until loaded, then 1 ... 4
    std::array<KeyCode, kHotKeySlots> keys{};  // kNoKey: slot unused
};

// (Re)builds the table from COMMON/KEYCODE (and in USER DEFINE mode the KEY... scan codes),
// drops the presses made before, and starts the poll (modes 1, 3 and 4).
void LoadHotKeys(Core& core);
// One poll: every slot whose key counts as pressed acts, in the order show/hide all, show/hide
// FMS, WPT+, WPT-, RNG+, RNG-, LNAV, VNAV.
void tmrKeyHookTimer(Core& core);

}  // namespace volmira
