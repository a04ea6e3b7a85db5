/*
 * Translates mouse events on the key pictures and PC keyboard events into the CDU's actions. Both
 * routes end in the same calls, such as EnterKey, LineSelect, SelectPage and ExecutePlan, so a
 * function behaves alike however it is reached. A mouse press changes only the picture; the action
 * follows on the release. The PC key handlers leave the pictures alone.
 */
#include "cdu/input.h"

#include "cdu/cdu_context.h"
#include "cdu/pages.h"
#include "cdu/screen.h"

namespace volmira {

namespace {

// This and the next three tests rely on the order of the CduKey enumerators: each group must stay
// contiguous between the two keys named.
bool IsRoundKey(CduKey key) {
    return key >= kKey1 && key <= kKeyPlusMinus;
}

bool IsLineSelectKey(CduKey key) {
    return key >= kKeyL1 && key <= kKeyR6;
}

bool IsLetterKey(CduKey key) {
    return key >= kKeyA && key <= kKeyClr;
}

bool IsPageKey(CduKey key) {
    return key >= kKeyMenu && key <= kKeyProg;
}

// The On state that a key with On and Off pictures has now.
bool KeyIsOn(const CduContext& cdu, CduKey key) {
    switch (key) {
        case kKeyMap:
            return cdu.nd.mode == kNdMap;
        case kKeyPln:
            return cdu.nd.mode == kNdPln;
        case kKeyHdg:
            return cdu.nd.orientation == kHeadingUp;
        case kKeyTrk:
            return cdu.nd.orientation == kTrackUp;
        case kKeyScale:
            return cdu.nd.rangeArcs != 0;
        case kKeyExec:
            return cdu.page.execLamp;
        default:
            // Subtracting kKeyMenu turns a page key into its CduPage number, so the five page keys
            // must stand in the order of that enum.
            return IsPageKey(key) && cdu.page.page == key - kKeyMenu;
    }
}

bool HasOnOff(CduKey key) {
    return KeyInfo(key).variants == KeyVariants::OnOffUpDown;
}

}  // namespace

void CduKeyMouseDown(CduContext& cdu, CduKey key, MouseButton button, int x, int y) {
    if (button != MouseButton::Left || key == kKeyDummy1 || key == kKeyDummy2) return;
    if (IsRoundKey(key) && !KeyFaceHit(x, y)) return;
    KeyPictures& keys = cdu.assets.keys;
    // The On state is refreshed before the pressed picture is chosen, because the mode or page may
    // have changed by another route, for example a function key.
    if (HasOnOff(key)) keys.SetOn(key, KeyIsOn(cdu, key));
    keys.SetDown(key, true);
}

void CduKeyMouseUp(CduContext& cdu, CduKey key, MouseButton button, int x, int y) {
    if (button != MouseButton::Left || key == kKeyDummy1 || key == kKeyDummy2) return;
    if (IsRoundKey(key) && !KeyFaceHit(x, y)) return;
    KeyPictures& keys = cdu.assets.keys;
    if (IsLineSelectKey(key)) {
        keys.SetDown(key, false);
        // The difference is the LineKey number: R1 gives 6, which is kR1.
        LineSelect(cdu, key - kKeyL1);
    } else if (IsPageKey(key)) {
        SelectPage(cdu, key - kKeyMenu);  // sets the released pictures of all five
    } else if (key == kKeyExec) {
        keys.SetOn(kKeyExec, cdu.page.execLamp);
        ExecutePlan(cdu);
    } else if (key == kKeyPrevPage || key == kKeyNextPage) {
        keys.SetDown(key, false);
        if (key == kKeyPrevPage)
            PrevPage(cdu);
        else
            NextPage(cdu);
    } else if (key == kKeyMap || key == kKeyPln) {
        cdu.host.SetNdMode(key == kKeyMap ? kNdMap : kNdPln);
    } else if (key == kKeyHdg || key == kKeyTrk) {
        keys.SetDown(key, false);
        cdu.host.SetOrientation(key == kKeyTrk);
    } else if (key == kKeyScale) {
        keys.SetDown(key, false);
        // A toggle: asks for the arcs exactly when none are shown now.
        cdu.host.SetRangeArcs(cdu.nd.rangeArcs == 0);
    } else if (IsRoundKey(key) || IsLetterKey(key)) {
        keys.SetDown(key, false);
        EnterKey(cdu, KeyInfo(key).keyText);
    }
}

CduCursor CduKeyCursor(CduKey key, int x, int y) {
    if (key == kKeyDummy1 || key == kKeyDummy2) return CduCursor::Arrow;
    if (IsRoundKey(key)) return KeyFaceHit(x, y) ? CduCursor::Finger : CduCursor::Arrow;
    return CduCursor::Finger;
}

void FormKeyPress(CduContext& cdu, char c) {
    // Explicit ranges instead of the locale's character classes: accented letters and negative
    // char values fall through and are ignored.
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool sign = c == '+' || c == '-' || c == '/' || c == '.' || c == ' ';
    if (!digit && !letter && !sign) return;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    EnterKey(cdu, std::string(1, c));
}

void FormKeyUp(CduContext& cdu, int key, bool shift, bool ctrl, bool alt) {
    switch (key) {
        case kPcBackspace:
        case kPcDelete:
            return EnterKey(cdu, "DEL");
        case kPcClear:
        case kPcHome:
            return EnterKey(cdu, "CLR");
        case kPcPageUp:
            return PrevPage(cdu);
        case kPcPageDown:
            return NextPage(cdu);
        default:
            break;
    }
    if (key < kPcF1 || key > kPcF8) return;
    const int f = key - kPcF1;  // 0 for F1
    if (!shift && !ctrl && !alt) {
        // F3 has f = 2 and opens page 0, MENU; F7 has f = 6 and opens page 4, PROG. What remains
        // is F8, EXEC.
        if (f == 0 || f == 1)
            cdu.host.SetNdMode(f == 0 ? kNdMap : kNdPln);
        else if (f <= 6)
            SelectPage(cdu, f - 2);
        else
            ExecutePlan(cdu);
        return;
    }
    // At least one modifier is held from here on. Once these cases are out, exactly one of Shift
    // and Ctrl is left, so testing shift is enough below.
    if (alt || (shift && ctrl) || f > 5) return;
    // Shift+F6 gives 5, kL6; Ctrl+F1 gives 0 + 6 = 6, kR1.
    LineSelect(cdu, shift ? f : f + 6);
}

}  // namespace volmira
