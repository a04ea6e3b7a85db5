/*
 * Stands in for the system-wide key state: the host records presses and holds, and KeyPressed
 * reads them back, using up a press as it does. Reads are counted per key, so a test can tell
 * whether a key was polled.
 */
#include "app/headless/headless_keyboard.h"

namespace volmira {
namespace {

// Set 1 scan codes of the US layout and their virtual keys, as MapVirtualKey gives them.
struct ScanKey {
    int scan;
    KeyCode key;
};
// Letters and digits are written as characters because their virtual key codes equal the ASCII
// codes of the capitals and digits. Codes 84 and 85 have no entry, so KeyOfScanCode gives kNoKey
// for them.
constexpr ScanKey kUsLayout[] = {
    {1, 0x1B},  {2, '1'},   {3, '2'},   {4, '3'},   {5, '4'},   {6, '5'},   {7, '6'},   {8, '7'},
    {9, '8'},   {10, '9'},  {11, '0'},  {12, 0xBD}, {13, 0xBB}, {14, 0x08}, {15, 0x09}, {16, 'Q'},
    {17, 'W'},  {18, 'E'},  {19, 'R'},  {20, 'T'},  {21, 'Y'},  {22, 'U'},  {23, 'I'},  {24, 'O'},
    {25, 'P'},  {26, 0xDB}, {27, 0xDD}, {28, 0x0D}, {29, 0x11}, {30, 'A'},  {31, 'S'},  {32, 'D'},
    {33, 'F'},  {34, 'G'},  {35, 'H'},  {36, 'J'},  {37, 'K'},  {38, 'L'},  {39, 0xBA}, {40, 0xDE},
    {41, 0xC0}, {42, 0xA0}, {43, 0xDC}, {44, 'Z'},  {45, 'X'},  {46, 'C'},  {47, 'V'},  {48, 'B'},
    {49, 'N'},  {50, 'M'},  {51, 0xBC}, {52, 0xBE}, {53, 0xBF}, {54, 0xA1}, {55, 0x6A}, {56, 0x12},
    {57, 0x20}, {58, 0x14}, {59, 0x70}, {60, 0x71}, {61, 0x72}, {62, 0x73}, {63, 0x74}, {64, 0x75},
    {65, 0x76}, {66, 0x77}, {67, 0x78}, {68, 0x79}, {69, 0x90}, {70, 0x91}, {71, 0x24}, {72, 0x26},
    {73, 0x21}, {74, 0x6D}, {75, 0x25}, {76, 0x0C}, {77, 0x27}, {78, 0x6B}, {79, 0x23}, {80, 0x28},
    {81, 0x22}, {82, 0x2D}, {83, 0x2E}, {86, 0xE2}, {87, 0x7A}, {88, 0x7B},
};

}  // namespace

void HeadlessKeyboard::SetDown(KeyCode key, bool down) {
    down_[key] = down;
    // Kept apart from down_, so a key pushed and released between two reads still counts once.
    if (down) pressed_[key] = true;
}

bool HeadlessKeyboard::KeyPressed(KeyCode key) {
    ++reads_[key];
    // A held key reads as pressed each time, a tap only once: after Press(k) the first read gives
    // true, the next false.
    const bool pressed = pressed_[key] || down_[key];
    pressed_[key] = false;
    return pressed;
}

KeyCode HeadlessKeyboard::KeyOfScanCode(int scanCode) {
    for (const ScanKey& k : kUsLayout)
        if (k.scan == scanCode) return k.key;
    return kNoKey;
}

int HeadlessKeyboard::Reads(KeyCode key) const {
    auto it = reads_.find(key);
    return it == reads_.end() ? 0 : it->second;
}

}  // namespace volmira
