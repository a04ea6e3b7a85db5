/*
 * Maps a key name to its virtual-key code, trying single letters and digits, then function keys,
 * then the table.
 */
#include "app/pc_keys.h"

#include "navdata/text.h"

namespace volmira {
namespace {

struct NamedKey {
    const char* name;  // upper case
    KeyCode key;
};

constexpr KeyCode kVkF1 = 0x70;

constexpr NamedKey kNamedKeys[] = {
    {"BACKSPACE", 0x08},  {"TAB", kVkTab},     {"CLEAR", 0x0C},
    {"ENTER", 0x0D},      {"SHIFT", 0x10},     {"CONTROL", 0x11},
    {"ALT", 0x12},        {"PAUSE", 0x13},     {"CAPSLOCK", kVkCapsLock},
    {"ESCAPE", 0x1B},     {" ", 0x20},         {"SPACE", 0x20},
    {"PAGEUP", 0x21},     {"PAGEDOWN", 0x22},  {"END", 0x23},
    {"HOME", 0x24},       {"ARROWLEFT", 0x25}, {"ARROWUP", 0x26},
    {"ARROWRIGHT", 0x27}, {"ARROWDOWN", 0x28}, {"INSERT", 0x2D},
    {"DELETE", 0x2E},     {"NUMLOCK", 0x90},   {"SCROLLLOCK", kVkScrollLock},
};

}  // namespace

KeyCode PcKeyOfName(const std::string& name) {
    const std::string n = Upper(name);
    // For these keys the virtual-key code equals the upper-case ASCII code: "a" gives 0x41.
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9')))
        return n[0];
    // F7 gives 0x70 + 7 - 1 = 0x76. The length limit keeps the number to two digits for stoi; F13
    // falls through to the table and ends as kNoKey.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F' && IsDigits(n.substr(1))) {
        const int f = std::stoi(n.substr(1));
        if (f >= 1 && f <= 12) return kVkF1 + f - 1;
    }
    for (const NamedKey& k : kNamedKeys)
        if (n == k.name) return k.key;
    return kNoKey;
}

}  // namespace volmira
