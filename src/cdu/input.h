// The CDU's input handlers, the same for every platform: the Windows shell calls them from
// the mouse and key messages of the FMS window, the console host from its commands.
//
// Mouse: every key picture of the CDU body (CduKey, see display/keys.h) reports presses,
// releases and moves with the button and the point inside the key picture, pixels from its
// top-left corner. Only the left button acts. The twelve round keys (digits, "." and +/-) act
// only on their face (KeyFaceHit); a release beside the face leaves the key pressed. The key
// pictures change through CduContext::assets.keys (the window shell shows KeyPictures::Shown), so
// the shell repaints the key after each call.
//
// Keyboard, while the FMS window has the focus: FormKeyPress with each typed character,
// FormKeyUp with each released key and the modifiers held at that moment.
//
// Like every handler these may throw ConversionError (a bad number in a data or plan file);
// run them through RunHandler.
#pragma once

#include "display/keys.h"

namespace volmira {

struct CduContext;

enum class MouseButton { Left, Right, Middle };
enum class CduCursor { Finger, Arrow };  // the finger is cursor 99 (IDC_FINGER)

// A press on the key picture: shows its pressed picture (function keys in their On or Off
// state now), for a round key only on its face.
void CduKeyMouseDown(CduContext& cdu, CduKey key, MouseButton button, int x, int y);
// A release on it: the released picture, then what the key does (LineSelect, SelectPage,
// ExecutePlan, PrevPage, NextPage, SetNdMode, SetOrientation, SetRangeArcs, EnterKey).
void CduKeyMouseUp(CduContext& cdu, CduKey key, MouseButton button, int x, int y);
// The cursor over the point of the key picture, for every pointer movement over it: the arrow
// over the blank keys and beside the face of a round key, the finger elsewhere.
CduCursor CduKeyCursor(CduKey key, int x, int y);

// A typed character: 0-9, A-Z, a-z (as capitals), "+", "-", "/", "." and blank reach EnterKey;
// every other character is ignored.
void FormKeyPress(CduContext& cdu, char c);

// Keys of FormKeyUp, by their Windows virtual-key codes (the shell passes wParam as it is).
enum PcKey : int {
    kPcBackspace = 0x08,
    kPcClear = 0x0C,  // keypad 5 without Num Lock
    kPcPageUp = 0x21,
    kPcPageDown = 0x22,
    kPcHome = 0x24,
    kPcDelete = 0x2E,
    kPcF1 = 0x70,
    kPcF2,
    kPcF3,
    kPcF4,
    kPcF5,
    kPcF6,
    kPcF7,
    kPcF8,
};

// A released PC key. Backspace, Delete (DEL), Clear, Home (CLR), Page Up, Page Down act whatever
// the modifiers. F1..F8 without modifier: MAP, PLN, MENU, AIRCRAFT, DEP/ARR, WPT, PROG, EXEC;
// with Shift alone F1..F6 are L1..L6, with Ctrl alone R1..R6; any other combination (Alt,
// Shift with Ctrl, F7 or F8 with a modifier) does nothing. Other keys do nothing.
void FormKeyUp(CduContext& cdu, int key, bool shift, bool ctrl, bool alt);

}  // namespace volmira
