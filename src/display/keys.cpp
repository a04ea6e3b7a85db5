/*
 * Holds the fixed layout of the CDU keyboard and turns a key's state into a picture. A table built
 * once gives each key its place, family and picture stem; KeyPictures::Index joins stem and state
 * into names and stores where Find meets them, so that ShownIndex is a plain lookup. Fill pictures
 * first, then call Index, and call it again if they change places. Shown uses the stored number as
 * a subscript without a test, so each name built by Index needs a picture.
 */
#include "display/keys.h"

namespace volmira {

namespace {

using F = KeyFamily;
using V = KeyVariants;

constexpr int kLsY[6] = {40, 63, 86, 109, 132, 155};
constexpr int kNumX[3] = {27, 48, 69};
constexpr int kLetX[5] = {96, 118, 140, 162, 184};

const std::array<CduKeyInfo, kCduKeyCount>& Table() {
    // The first call fills the static table and it then stays, so references from KeyInfo hold
    // until the program ends.
    static const std::array<CduKeyInfo, kCduKeyCount> t = [] {
        std::array<CduKeyInfo, kCduKeyCount> k{};
        const char* l[6] = {"imgL1", "imgL2", "imgL3", "imgL4", "imgL5", "imgL6"};
        const char* r[6] = {"imgR1", "imgR2", "imgR3", "imgR4", "imgR5", "imgR6"};
        // Relies on L1 to L6 and R1 to R6 being consecutive in CduKey. All twelve keys share the
        // stem imgBtn and so the same two pictures.
        for (int i = 0; i < 6; ++i) {
            k[kKeyL1 + i] = {l[i], 2, kLsY[i], F::LineSelect, V::UpDown, "imgBtn", ""};
            k[kKeyR1 + i] = {r[i], 205, kLsY[i], F::LineSelect, V::UpDown, "imgBtn", ""};
        }
        // The stem is not the control name: imgMAP takes its pictures from imgMap, and Find
        // compares case exactly.
        k[kKeyMap] = {"imgMAP", 27, 194, F::Function, V::OnOffUpDown, "imgMap", ""};
        k[kKeyPln] = {"imgPLN", 55, 194, F::Function, V::OnOffUpDown, "imgPLN", ""};
        k[kKeyHdg] = {"imgHDG", 83, 194, F::Function, V::OnOffUpDown, "imgHDG", ""};
        k[kKeyTrk] = {"imgTRK", 111, 194, F::Function, V::OnOffUpDown, "imgTRK", ""};
        k[kKeyScale] = {"imgScale", 139, 194, F::Function, V::OnOffUpDown, "imgScale", ""};
        k[kKeyMenu] = {"imgMenu", 27, 216, F::Function, V::OnOffUpDown, "imgMenu", ""};
        k[kKeyAircraft] = {"imgAircraft", 55, 216, F::Function, V::OnOffUpDown, "imgAircraft", ""};
        k[kKeyDepArr] = {"imgDepArr", 83, 216, F::Function, V::OnOffUpDown, "imgDepArr", ""};
        k[kKeyWpt] = {"imgWpt", 111, 216, F::Function, V::OnOffUpDown, "imgWpt", ""};
        k[kKeyProg] = {"imgProg", 139, 216, F::Function, V::OnOffUpDown, "imgProg", ""};
        k[kKeyExec] = {"imgExec", 172, 216, F::Function, V::OnOffUpDown, "imgExec", ""};
        k[kKeyDummy1] = {"imgDummy1", 27, 238, F::Function, V::Single, "imgDummy1", ""};
        k[kKeyDummy2] = {"imgDummy2", 55, 238, F::Function, V::Single, "imgDummy2", ""};
        k[kKeyPrevPage] = {"imgPrevPage", 27, 260, F::Function, V::UpDown, "imgPrev", ""};
        k[kKeyNextPage] = {"imgNextPage", 55, 260, F::Function, V::UpDown, "imgNext", ""};
        const char* num[12] = {"1", "2", "3", "4",   "5", "6",
                               "7", "8", "9", "Dot", "0", "PlusMinus"};
        const char* numText[12] = {"1", "2", "3", "4", "5", "6",
                                   "7", "8", "9", ".", "0", "PLUS-MINUS"};
        // The table keeps bare pointers, so the strings must be static, and each is complete
        // before its c_str() is taken, since a later change could move the text.
        static std::string numNames[12], numStems[12];
        for (int i = 0; i < 12; ++i) {
            numNames[i] = std::string("img") + num[i];
            numStems[i] = numNames[i];
            k[kKey1 + i] = {numNames[i].c_str(), kNumX[i % 3],        285 + 20 * (i / 3), F::Number,
                            V::UpDown,           numStems[i].c_str(), numText[i]};
        }
        static std::string letNames[30];
        const char* extra[4] = {"SP", "Del", "Slash", "CLR"};
        const char* extraText[4] = {" ", "DEL", "/", "CLR"};
        static std::string letText[26];
        for (int i = 0; i < 30; ++i) {
            letNames[i] =
                i < 26 ? std::string("img") + char('A' + i) : std::string("img") + extra[i - 26];
            if (i < 26) letText[i] = std::string(1, char('A' + i));
            // Five keys to a row, 20 pixels apart: the slash is i = 28, so column 3 gives x 162,
            // row 5 gives y 345, and extra[2] names it.
            k[kKeyA + i] = {letNames[i].c_str(),
                            kLetX[i % 5],
                            245 + 20 * (i / 5),
                            F::Letter,
                            V::UpDown,
                            letNames[i].c_str(),
                            i < 26 ? letText[i].c_str() : extraText[i - 26]};
        }
        return k;
    }();
    return t;
}

}  // namespace

const CduKeyInfo& KeyInfo(CduKey key) {
    return Table()[key];
}

int KeyWidth(KeyFamily f) {
    switch (f) {
        case KeyFamily::LineSelect:
            return 17;
        case KeyFamily::Function:
            return 22;
        default:
            return 14;
    }
}

int KeyHeight(KeyFamily f) {
    switch (f) {
        case KeyFamily::LineSelect:
            return 11;
        case KeyFamily::Function:
            return 16;
        default:
            return 14;
    }
}

bool KeyFaceHit(int x, int y) {
    // Each test pairs a row with its mirror 13 - y, and the columns widen by one on both sides:
    // (3, 0) misses, (3, 1) hits. Rows 4 to 9 take any x, so the caller must keep x within 0 to
    // 13.
    if (y == 0 || y == 13) return x >= 4 && x <= 9;
    if (y == 1 || y == 12) return x >= 3 && x <= 10;
    if (y == 2 || y == 11) return x >= 2 && x <= 11;
    if (y == 3 || y == 10) return x >= 1 && x <= 12;
    if (y >= 4 && y <= 9) return true;
    return false;
}

int KeyPictures::Find(const std::string& name) const {
    for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].name == name) return static_cast<int>(i);
    return -1;
}

void KeyPictures::Index() {
    for (int k = 0; k < kCduKeyCount; ++k) {
        const CduKeyInfo& info = KeyInfo(static_cast<CduKey>(k));
        const std::string stem = info.pictures;
        // All four states are filled for every key, so the on flag of an up/down key, or either
        // flag of a blank one, has no effect on the picture. Map switched on and released gives
        // imgMapOnUp.
        for (int on = 0; on < 2; ++on)
            for (int down = 0; down < 2; ++down) {
                std::string name;
                switch (info.variants) {
                    case KeyVariants::Single:
                        name = stem;
                        break;
                    case KeyVariants::UpDown:
                        name = stem + (down ? "Down" : "Up");
                        break;
                    case KeyVariants::OnOffUpDown:
                        name = stem + (on ? "On" : "Off") + (down ? "Down" : "Up");
                        break;
                }
                index_[k][on][down] = Find(name);
            }
    }
}

int KeyPictures::ShownIndex(CduKey key) const {
    return index_[key][state_[key].on ? 1 : 0][state_[key].down ? 1 : 0];
}

}  // namespace volmira
