/*
 * Fills the hot key table from the settings and runs the actions of the keys found pressed.
 * LoadHotKeys picks the keys for the mode and starts the timer; each tmrKeyHookTimer call then
 * asks the keyboard about the slots one after the other. The host must set c.keyboard before
 * loading, as USER DEFINE mode needs it to translate scan codes, and without it no slot acts.
 */
#include "app/hotkeys.h"

#include "app/core.h"
#include "app/glue.h"
#include "app/instrument_windows.h"
#include "guidance/guidance.h"

namespace volmira {
namespace {

struct UserKey {
    const char* setting;
    int defaultScanCode;  // 0: none
};

// The settings of the USER DEFINE mode, by slot.
constexpr UserKey kUserKeys[kHotKeySlots] = {
    {"KEYSTAYONTOP", 67}, {"KEYLNAVONOFF", 58}, {"KEYVNAVONOFF", 70}, {"KEYWPTINC", 87},
    {"KEYWPTDEC", 0},     {"KEYRNGINC", 88},    {"KEYRNGDEC", 0},     {"KEYHIDEFMS", 0},
};

bool Pressed(Core& c, int slot) {
    const KeyCode key = c.hotKeys.keys[slot];
    return key != kNoKey && c.keyboard && c.keyboard->KeyPressed(key);
}

void ShowHideAll(Core& c) {
    Shell& shell = c.shell;
    if (shell.PanelVisible(PanelId::Nd)) {
        shell.SetPanelVisible(PanelId::Nd, false);
        if (shell.PanelVisible(PanelId::Fms)) shell.SetPanelVisible(PanelId::Fms, false);
        if (shell.PanelVisible(PanelId::Cdu)) shell.SetPanelVisible(PanelId::Cdu, false);
    } else {
        shell.SetPanelVisible(PanelId::Nd, true);
        // Only the panel of the page open now comes back, and not while FmsHidden holds.
        if (!FmsHidden(c))
            shell.SetPanelVisible(c.page.page == kPageProg ? PanelId::Cdu : PanelId::Fms, true);
    }
}

}  // namespace

void LoadHotKeys(Core& c) {
    HotKeyTable& t = c.hotKeys;
    t.mode = c.settings.ReadInteger("COMMON", "KEYCODE", kHotKeysDefault);
    // A value outside 1 to 4, such as 0 or 7, counts as the default mode.
    if (t.mode < kHotKeysDefault || t.mode > kHotKeysUser) t.mode = kHotKeysDefault;
    // Clears the keys of the previous mode: going from USER DEFINE to F9 ONLY must leave just the
    // first slot set.
    t.keys.fill(kNoKey);
    switch (t.mode) {
        case kHotKeysDefault:
            t.keys[kSlotShowHideAll] = kVkF9;
            t.keys[kSlotLnav] = kVkCapsLock;
            t.keys[kSlotVnav] = kVkScrollLock;
            t.keys[kSlotWptInc] = kVkF11;
            t.keys[kSlotRngInc] = kVkF12;
            // simVersion is empty until the simulator is found, so a table built earlier has no
            // key in this slot.
            if (c.simVersion == "FS98") t.keys[kSlotHideFms] = kVkTab;
            break;
        case kHotKeysF9Only:
            t.keys[kSlotShowHideAll] = kVkF9;
            break;
        case kHotKeysUser:
            for (int slot = 0; slot < kHotKeySlots; ++slot) {
                const int scan = c.settings.ReadInteger("COMMON", kUserKeys[slot].setting,
                                                        kUserKeys[slot].defaultScanCode);
                if (scan != 0 && c.keyboard) t.keys[slot] = c.keyboard->KeyOfScanCode(scan);
            }
            break;
        default:
            break;
    }
    // A press made before the table was loaded does not act at the first poll.
    for (KeyCode key : t.keys)
        if (key != kNoKey && c.keyboard) c.keyboard->KeyPressed(key);
    // The not-used mode starts no poll; one already running finds only empty slots.
    if (t.mode != kHotKeysNotUsed) c.shell.SetTimerInterval(TimerId::KeyHook, kKeyPollMs);
}

void tmrKeyHookTimer(Core& c) {
    const bool always = c.hotKeys.mode == kHotKeysUser;
    const bool flying = c.aircraft.trueAirspeed >= kHotKeyMinimumTasKt;
    if (Pressed(c, kSlotShowHideAll)) ShowHideAll(c);
    if (Pressed(c, kSlotHideFms) && c.shell.PanelVisible(PanelId::Nd)) ShowHideFms(c);
    // The key is read before the speed is tested. With a keyboard that drops a press once read, as
    // HeadlessKeyboard does, F11 pressed at 30 kt in the default mode is used up and does not act
    // later on reaching 50 kt.
    if (Pressed(c, kSlotWptInc) && (always || flying)) StepForward(c);
    if (Pressed(c, kSlotWptDec)) StepBack(c);
    if (Pressed(c, kSlotRngInc) && (always || flying)) RangeUp(c);
    if (Pressed(c, kSlotRngDec)) RangeDown(c);
    if (Pressed(c, kSlotLnav)) LnavSwitch(c);
    if (Pressed(c, kSlotVnav)) VnavSwitch(c);
}

}  // namespace volmira
