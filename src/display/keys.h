// The keys of the CDU keyboard: where each sits on the CDU body, the pictures it can show, and
// which of them it shows now (the key-picture model that the CDU pages, the display controls
// and the window shell share).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "display/picture.h"

namespace volmira {

// The four families of key pictures; they differ in size and in their colour sample points.
enum class KeyFamily { LineSelect, Function, Number, Letter };

// One delivered key picture, e.g. "imgMapOnUp".
struct KeyPicture {
    std::string name;
    KeyFamily family;
    bool down;  // a pressed picture: lit and shaded edges swapped
    Picture picture;
};

// The keys in the order of the keyboard.
enum CduKey : int {
    kKeyL1,
    kKeyL2,
    kKeyL3,
    kKeyL4,
    kKeyL5,
    kKeyL6,
    kKeyR1,
    kKeyR2,
    kKeyR3,
    kKeyR4,
    kKeyR5,
    kKeyR6,
    kKeyMap,
    kKeyPln,
    kKeyHdg,
    kKeyTrk,
    kKeyScale,
    kKeyMenu,
    kKeyAircraft,
    kKeyDepArr,
    kKeyWpt,
    kKeyProg,
    kKeyExec,
    kKeyDummy1,
    kKeyDummy2,
    kKeyPrevPage,
    kKeyNextPage,
    kKey1,
    kKey2,
    kKey3,
    kKey4,
    kKey5,
    kKey6,
    kKey7,
    kKey8,
    kKey9,
    kKeyDot,
    kKey0,
    kKeyPlusMinus,
    kKeyA,
    kKeyB,
    kKeyC,
    kKeyD,
    kKeyE,
    kKeyF,
    kKeyG,
    kKeyH,
    kKeyI,
    kKeyJ,
    kKeyK,
    kKeyL,
    kKeyM,
    kKeyN,
    kKeyO,
    kKeyP,
    kKeyQ,
    kKeyR,
    kKeyS,
    kKeyT,
    kKeyU,
    kKeyV,
    kKeyW,
    kKeyX,
    kKeyY,
    kKeyZ,
    kKeySp,
    kKeyDel,
    kKeySlash,
    kKeyClr,
    kCduKeyCount
};

// How a key's pictures vary.
enum class KeyVariants {
    UpDown,       // a released and a pressed picture
    OnOffUpDown,  // "On" and "Off", each released and pressed
    Single,       // the blank keys: one picture, no action
};

struct CduKeyInfo {
    const char* name;  // the key picture's control name, e.g. "imgMAP"
    int x, y;          // top-left within the CDU body
    KeyFamily family;
    KeyVariants variants;
    const char* pictures;  // stem of its pictures: "imgBtn" -> imgBtnUp, "imgMap" -> imgMapOnUp
    const char* keyText;   // what the key enters (EnterKey), empty for others
};

const CduKeyInfo& KeyInfo(CduKey key);
int KeyWidth(KeyFamily family);
int KeyHeight(KeyFamily family);

// True when (x, y), pixels inside a 14 x 14 number key picture from its top-left, lies on the
// key's circular face.
bool KeyFaceHit(int x, int y);

// Which picture every key shows: its "On"/"Off" state (for the keys that have one) and whether
// it is held down.
struct KeyState {
    bool on = false;
    bool down = false;
};

class KeyPictures {
  public:
    // The pictures in their recolouring order; indices stay fixed.
    std::vector<KeyPicture> pictures;

    int Find(const std::string& name) const;  // -1 when there is none
    // The picture that the key shows in its present state.
    int ShownIndex(CduKey key) const;
    const Picture& Shown(CduKey key) const { return pictures[ShownIndex(key)].picture; }
    const std::string& ShownName(CduKey key) const { return pictures[ShownIndex(key)].name; }

    // The key shows its "On" (or "Off") released picture.
    void SetOn(CduKey key, bool on) {
        state_[key].on = on;
        state_[key].down = false;
    }
    bool IsOn(CduKey key) const { return state_[key].on; }
    // Pressed or released picture of the present state.
    void SetDown(CduKey key, bool down) { state_[key].down = down; }
    bool IsDown(CduKey key) const { return state_[key].down; }

    // Builds the name index after the pictures are made.
    void Index();

  private:
    std::array<KeyState, kCduKeyCount> state_{};
    // Per key: [on][down] picture indices (on is ignored for keys without On/Off).
    std::array<std::array<std::array<int, 2>, 2>, kCduKeyCount> index_{};
};

}  // namespace volmira
