// The guidance state and the global keys.
#include <cmath>
#include <string>

#include "app/headless/headless_keyboard.h"
#include "console.h"
#include "guidance/guidance.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {
namespace {

// Flags and modes come out as plain integers, one "name value" line each: a bool as 0 or 1, an
// enum as its underlying number, so reordering an enum changes what scripts read here. Nothing in
// the core is changed.
bool CmdGuidance(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("guidance takes no arguments");
    const GuidanceState& g = console.core.guidance;
    const std::pair<const char*, int> fields[] = {
        {"lnav", static_cast<int>(g.lnav)},
        {"lnavCycle", g.lnavCycle},
        {"vnav", static_cast<int>(g.vnav)},
        {"waypointChanged", g.waypointChanged},
        {"runwayLeg", g.runwayLeg},
        {"machMode", g.machMode},
        {"aboveRestriction", g.aboveRestriction},
        {"belowRestriction", g.belowRestriction},
        {"climbToCruise", g.climbToCruise},
        {"descentArmed", g.descentArmed},
        {"ilsTuned", g.ilsTuned},
    };
    for (const auto& [name, value] : fields)
        console.Print(std::string(name) + " " + std::to_string(value));
    // What LNAV flies: the cross-track from it [NM, L or R] and its course abeam, magnetic.
    const Core& c = console.core;
    const LnavDeviation x = CrossTrackOf(c.aircraft, c.active, g);
    // With no deviation to show, both lines are still printed with "-", so a reader of the output
    // finds the same names in the same order either way.
    if (!x.shown) {
        console.Print("crossTrack -");
        console.Print("desiredTrack -");
        return true;
    }
    // The sign becomes a letter and the number loses it: -0.25 prints as 0.25L and 1.5 as 1.50R.
    // Exactly on the track counts as right, 0.00R.
    console.Print("crossTrack " + Format("%.2f", std::fabs(x.crossTrackNm)) +
                  (x.crossTrackNm >= 0 ? "R" : "L"));
    // Padded to three digits, so a course of 7 prints as 007.
    console.Print("desiredTrack " +
                  Format("%03d", Truncate(MagneticFromTrue(c.aircraft, x.desiredTrueDeg))));
    return true;
}

bool CmdHotkey(Console& console, const ConsoleLine& line) {
    // The cast gives null both for a keyboard of another class and for no keyboard at all, so one
    // test covers the two.
    auto* keyboard = dynamic_cast<HeadlessKeyboard*>(console.core.keyboard);
    if (!keyboard) return console.Fail("the session has no headless keyboard");
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"F9", kVkF9},   {"F11", kVkF11},           {"F12", kVkF12},
        {"TAB", kVkTab}, {"CAPSLOCK", kVkCapsLock}, {"SCROLLLOCK", kVkScrollLock},
    };
    const char* usage = "hotkey needs F9, F11, F12, TAB, CAPSLOCK, SCROLLLOCK or scan N";
    // "scan" has to be in lower case, while key names go through Upper below, so "f9" and "F9"
    // press the same key. A lone "scan" falls through to the name search, matches nothing and ends
    // in the usage text.
    if (line.args.size() == 2 && line.args[0] == "scan") {
        int32_t scan = 0;
        if (!WholeNumberArg(line.args[1], scan))
            return console.Fail("hotkey scan needs a whole number: " + line.args[1]);
        const KeyCode key = keyboard->KeyOfScanCode(scan);
        // Tested before Press, so a scan code without a key is reported and no key goes down.
        if (key == kNoKey) return console.Fail("no key has the scan code " + line.args[1]);
        keyboard->Press(key);
        return true;
    }
    if (line.args.size() != 1) return console.Fail(usage);
    for (const auto& [name, key] : kNames) {
        if (Upper(line.args[0]) == name) {
            keyboard->Press(key);
            return true;
        }
    }
    return console.Fail(usage);
}

const ConsoleCommandRegistrar kGuidance("guidance", "guidance", CmdGuidance);
const ConsoleCommandRegistrar kHotkey("hotkey",
                                      "hotkey F9|F11|F12|TAB|CAPSLOCK|SCROLLLOCK | hotkey scan N",
                                      CmdHotkey);

}  // namespace
}  // namespace volmira
