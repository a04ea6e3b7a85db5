// The CDU: its keys, the PC keyboard, the pop-up menus, the screens, the plans and pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "app/glue.h"
#include "app/instrument_windows.h"
#include "app/pc_keys.h"
#include "cdu/input.h"
#include "console.h"
#include "display/cdu_render.h"
#include "display/nd_projection.h"
#include "display/png.h"
#include "flightplan/elements.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {
namespace {

// Resolves a key name in four steps: the table of fixed names, the line select keys L1 to R6, the
// digits 1 to 9, then the letters. Matching is exact and case-sensitive. `key` is written only
// when true is returned, so a caller must not read it after a failure.
bool KeyByName(const std::string& name, CduKey& key) {
    static const std::pair<const char*, CduKey> kNames[] = {{"MENU", kKeyMenu},
                                                            {"AIRCRAFT", kKeyAircraft},
                                                            {"DEPARR", kKeyDepArr},
                                                            {"WPT", kKeyWpt},
                                                            {"PROG", kKeyProg},
                                                            {"EXEC", kKeyExec},
                                                            {"PREV", kKeyPrevPage},
                                                            {"NEXT", kKeyNextPage},
                                                            {"MAP", kKeyMap},
                                                            {"PLN", kKeyPln},
                                                            {"HDG", kKeyHdg},
                                                            {"TRK", kKeyTrk},
                                                            {"SCALE", kKeyScale},
                                                            {"DOT", kKeyDot},
                                                            {"PLUSMINUS", kKeyPlusMinus},
                                                            {"SP", kKeySp},
                                                            {"DEL", kKeyDel},
                                                            {"SLASH", kKeySlash},
                                                            {"CLR", kKeyClr},
                                                            {"DUMMY1", kKeyDummy1},
                                                            {"DUMMY2", kKeyDummy2},
                                                            {"0", kKey0}};
    for (const auto& [n, k] : kNames)
        if (name == n) {
            key = k;
            return true;
        }
    // The size test comes first, so name[1] exists when it is read. It also leaves a lone "L" or
    // "R" to the letter case below.
    if (name.size() == 2 && (name[0] == 'L' || name[0] == 'R') && name[1] >= '1' &&
        name[1] <= '6') {
        // Counts on the six keys of a side having consecutive values: "R3" gives kKeyR1 + 2.
        key = static_cast<CduKey>((name[0] == 'L' ? kKeyL1 : kKeyR1) + (name[1] - '1'));
        return true;
    }
    // Zero is in the table above because this sum starts at kKey1; "7" gives kKey1 + 6, so the
    // nine values must be consecutive.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') {
        key = static_cast<CduKey>(kKey1 + (name[0] - '1'));
        return true;
    }
    // The letters must be consecutive from kKeyA as well: "C" gives kKeyA + 2.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        key = static_cast<CduKey>(kKeyA + (name[0] - 'A'));
        return true;
    }
    return false;
}

// Presses and releases the named keys in the order given. It works in two passes, so that an
// unknown name anywhere in the list fails the command before the first key is pressed.
bool CmdKey(Console& console, const ConsoleLine& line) {
    if (line.args.empty()) return console.Fail("key needs key names");
    std::vector<CduKey> keys;
    for (const std::string& name : line.args) {
        CduKey key;
        if (!KeyByName(name, key)) return console.Fail("unknown key: " + name);
        keys.push_back(key);
    }
    for (CduKey key : keys) {
        // An earlier key may have ended the session; the keys left over are then dropped and the
        // command still counts as done.
        if (console.Ended()) break;
        const CduKeyInfo& info = KeyInfo(key);
        // Half the picture's width and height put the click in the middle of the key, whatever the
        // size of its family.
        const int x = KeyWidth(info.family) / 2, y = KeyHeight(info.family) / 2;
        Core& core = console.core;
        // Press and release are two events, each passed through Handle on its own, as in
        // CmdKeyClick.
        console.Handle([&] { CduKeyMouseDown(core, key, MouseButton::Left, x, y); });
        console.Handle([&] { CduKeyMouseUp(core, key, MouseButton::Left, x, y); });
    }
    return true;
}

// keyclick NAME X Y [left|right] [down|up]: a press and release (or only one of them) at a
// point of the key picture; prints the key's picture and the cursor there.
bool CmdKeyClick(Console& console, const ConsoleLine& line) {
    const auto& a = line.args;
    CduKey key;
    int x = 0, y = 0;
    // The count is tested first, because the tests after it read a[0] to a[2]. They also fill key,
    // x and y, which hold usable values only once the whole condition has come out false.
    if (a.size() < 3 || a.size() > 5 || !KeyByName(a[0], key) || !WholeNumberArg(a[1], x) ||
        !WholeNumberArg(a[2], y))
        return console.Fail("keyclick needs NAME X Y [left|right] [down|up]");
    // With no further words the click is a full one with the left button.
    MouseButton button = MouseButton::Left;
    bool down = true, up = true;
    // The optional words may come in either order. "down" works by cancelling the release and "up"
    // by cancelling the press, while "left" names the default and changes nothing. An unknown word
    // fails here, before an event is sent.
    for (size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "right")
            button = MouseButton::Right;
        else if (a[i] == "down")
            up = false;
        else if (a[i] == "up")
            down = false;
        else if (a[i] != "left")
            return console.Fail("keyclick: unknown word " + a[i]);
    }
    Core& core = console.core;
    if (down) console.Handle([&] { CduKeyMouseDown(core, key, button, x, y); });
    if (up) console.Handle([&] { CduKeyMouseUp(core, key, button, x, y); });
    // Printed after the events are handled, so the picture name shows their effect: with "down"
    // alone it is the picture the key has while still held. The cursor word depends on just the
    // key and the point.
    console.Print(std::string(KeyInfo(key).name) + " " + core.assets.keys.ShownName(key) + " " +
                  (CduKeyCursor(key, x, y) == CduCursor::Finger ? "finger" : "arrow"));
    return true;
}

// Sends the text from line.rest character by character to FormKeyPress, each as an event of its
// own, and stops early if one of them ends the session. Empty text sends nothing and succeeds.
bool CmdType(Console& console, const ConsoleLine& line) {
    for (char c : line.rest) {
        if (console.Ended()) break;
        console.Handle([&] { FormKeyPress(console.core, c); });
    }
    return true;
}

// Sends a PC key with its modifiers. Only FormKeyUp is called, so the command stands for the
// release of the key; characters for FormKeyPress go through CmdType.
bool CmdPcKey(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 1) return console.Fail("pckey needs [shift+][ctrl+][alt+]NAME");
    std::string name = line.args[0];
    bool shift = false, ctrl = false, alt = false;
    // Strips one modifier per round until none is left in front, so their order does not matter:
    // "ctrl+shift+X" loses 5 characters, then 6, and leaves "X" with both flags set. rfind with
    // position 0 matches at the start of the name and nowhere else.
    for (;;) {
        if (name.rfind("shift+", 0) == 0)
            shift = true, name = name.substr(6);
        else if (name.rfind("ctrl+", 0) == 0)
            ctrl = true, name = name.substr(5);
        else if (name.rfind("alt+", 0) == 0)
            alt = true, name = name.substr(4);
        else
            break;
    }
    // Looked up after the modifiers are gone, so the error message quotes the bare key name.
    const KeyCode key = PcKeyOfName(name);
    if (key == kNoKey) return console.Fail("unknown PC key: " + name);
    console.Handle([&] { FormKeyUp(console.core, key, shift, ctrl, alt); });
    return true;
}

// Clicks a pop-up menu item by its name, not its caption; CmdMenus lists both.
bool CmdMenu(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 1) return console.Fail("menu needs an item name");
    // The lambda carries the result of MenuItemClick out through this variable, which is therefore
    // read after Handle has returned.
    bool known = false;
    console.Handle([&] { known = MenuItemClick(console.core, line.args[0]); });
    if (!known) return console.Fail("no visible menu item " + line.args[0]);
    return true;
}

// Prints the CDU screen row by row, then one line for its colour.
bool CmdScreen(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("screen takes no arguments");
    const CduScreen& s = console.core.screen;
    // Rows are numbered from 00, and the bars at both ends make leading and trailing blanks
    // visible.
    for (int r = 0; r < kCduRows; ++r)
        console.Print(Format("%02d", r) + "|" + s.rows[r] + "|");
    // One flag decides the colour word, printed once below the rows.
    console.Print(s.rowIsError ? "color red" : "color green");
    return true;
}

// The same listing for the small CDU, from miniRows and with its own row count; it has no colour
// line.
bool CmdMini(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("mini takes no arguments");
    const CduScreen& s = console.core.screen;
    for (int r = 0; r < kCduMiniRows; ++r)
        console.Print(Format("%02d", r) + "|" + s.miniRows[r] + "|");
    return true;
}

// Puts quotes around a text so that an empty one still shows, as "". Quotes inside the text are
// not escaped.
std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// The "name value" lines of a plan, its waypoint arrays as far as its count of waypoints.
struct PlanLines {
    Console& console;
    // The bound for Each, used there without a further check, so it must not exceed the length of
    // the arrays printed. PrintPlan clamps it.
    int count;

    void Text(const char* name, const std::string& v) const {
        console.Print(std::string(name) + " " + Quoted(v));
    }
    void Number(const char* name, double v) const {
        console.Print(std::string(name) + " " + ConsoleNumber(v));
    }
    // Prints all four corners whatever the count of waypoints is, with the index before the
    // coordinate: "name[0].x", then "name[0].y".
    void Points(const char* name, const std::array<ScreenPoint, 4>& pts) const {
        for (size_t i = 0; i < pts.size(); ++i) {
            const std::string n = std::string(name) + "[" + std::to_string(i) + "]";
            console.Print(n + ".x " + ConsoleNumber(pts[i].x));
            console.Print(n + ".y " + ConsoleNumber(pts[i].y));
        }
    }
    // Calls `value` with each index below count and prints the text it returns; a count of 0
    // prints no line at all.
    template <typename Value>
    void Each(const std::string& name, Value&& value) const {
        for (int i = 0; i < count; ++i)
            console.Print(name + "[" + std::to_string(i) + "] " + value(i));
    }
};

// What the console prints beside a plan, from the parts that hold it, in the places the plan
// record once held them: the ND's projection of the plan and its view; the PLN centre of the
// page state (for the modified plan; the active plan has none and prints 0, as it always did);
// the times and the record of the last passage (of the active plan; for the modified one, which
// nothing is flown along, empty, and the route to go is the length of its legs).
struct BesideThePlan {
    // The members are references and the struct owns nothing but the page index, so what they
    // refer to must live until PrintPlan returns.
    const NdProjection& projection;
    const NdView& view;
    int pageIndex;
    const RouteTimes& times;
    const Passage& last;
};

// Takes every value from the plan record itself, unlike the printers below, which mix in values
// held elsewhere.
void PrintPerformance(const PlanLines& out, const clsWaypoint& p) {
    out.Text("model", p.model);
    out.Text("navData", p.navData);
    out.Number("climbSpeed", p.climbSpeed);
    out.Number("climbVs", p.climbVs);
    out.Number("cruiseSpeed", p.cruiseSpeed);
    out.Number("cruiseAltitude", p.cruiseAltitude);
    out.Number("descentSpeed", p.descentSpeed);
    out.Number("descentVs", p.descentVs);
    out.Number("restrictionSpeed", p.restrictionSpeed);
    out.Number("restrictionAltitude", p.restrictionAltitude);
}

// Departure first, then arrival, from the plan; the two sets of runway corners at the end are
// screen positions and come from the projection.
void PrintAirports(const PlanLines& out, const clsWaypoint& p, const BesideThePlan& b) {
    out.Text("depIdent", p.depIdent);
    out.Text("depName", p.depName);
    out.Text("depRunway", p.depRunway);
    out.Number("depLat", p.depLat);
    out.Number("depLon", p.depLon);
    out.Number("depRunwayHeading", p.depRunwayHeading);
    out.Number("depRunwayLength", p.depRunwayLength);
    out.Text("depIlsFreq", p.depIlsFreq);
    out.Number("depIlsCourse", p.depIlsCourse);
    out.Text("sidName", p.sidName);
    out.Text("arrIdent", p.arrIdent);
    out.Text("arrName", p.arrName);
    out.Number("arrLat", p.arrLat);
    out.Number("arrLon", p.arrLon);
    out.Text("arrRunway", p.arrRunway);
    out.Number("arrRunwayHeading", p.arrRunwayHeading);
    out.Number("arrRunwayLength", p.arrRunwayLength);
    out.Text("arrIlsFreq", p.arrIlsFreq);
    out.Number("arrIlsCourse", p.arrIlsCourse);
    out.Text("starName", p.starName);
    out.Points("depRunwayScreenPts", b.projection.depRunway);
    out.Points("arrRunwayScreenPts", b.projection.arrRunway);
}

// Prints one array of any element type, choosing the form at compile time from the type of its
// elements.
void PrintWaypointArray(const PlanLines& out, const std::string& n, const auto& a) {
    using Element = std::decay_t<decltype(a[0])>;
    // The branches need `if constexpr`: each is compiled just for the types it fits, where a plain
    // `if` would ask for Quoted of a number or .x of a string. Element has reference and const
    // removed, as is_same would otherwise not match.
    if constexpr (std::is_same_v<Element, std::string>) {
        out.Each(n, [&](int i) { return Quoted(a[i]); });
    } else if constexpr (std::is_same_v<Element, ScreenPoint>) {
        // A point array becomes two runs, first every x and then every y, with the index last:
        // "wptScreenPos.x[0]". Points above writes its names the other way round.
        out.Each(n + ".x", [&](int i) { return ConsoleNumber(a[i].x); });
        out.Each(n + ".y", [&](int i) { return ConsoleNumber(a[i].y); });
    } else {
        // Any remaining element type has to convert to double, flags and whole numbers included.
        out.Each(n, [&](int i) { return ConsoleNumber(static_cast<double>(a[i])); });
    }
}

// ForEachNamedWaypointArray sets the names and the order of the plan's own arrays; the three
// arrays of the projection are slipped in while it runs.
void PrintWaypointArrays(const PlanLines& out, const clsWaypoint& p, const BesideThePlan& b) {
    ForEachNamedWaypointArray(p, [&](const char* name, const auto& a) {
        PrintWaypointArray(out, name, a);
        // The string_view compares the characters; `==` on two plain char pointers would compare
        // addresses. If the array were renamed, the three projection arrays would silently vanish
        // from the output.
        if (std::string_view(name) == "wptLon") {  // the projection followed the positions
            PrintWaypointArray(out, "wptScreenPos", b.projection.screenPos);
            PrintWaypointArray(out, "wptBearing", b.projection.bearing);
            PrintWaypointArray(out, "wptRange", b.projection.range);
        }
    });
}

// The active waypoint, the progress figures and the ND's view of the plan.
void PrintProgress(const PlanLines& out, const clsWaypoint& p, const BesideThePlan& b) {
    // The count as stored, not the clamped one in `out`, so a value out of range can be seen here
    // even though the arrays above stop at the limit.
    out.Number("wptCount", p.wptCount);
    out.Number("activeIndex", p.activeIndex);
    // The ranges, arrival times and route distance come from here and not from the plan, so for
    // the modified plan they are what CmdPlan put in.
    const RouteTimes& t = b.times;
    out.Number("activeRange", t.activeRange);
    out.Number("pageIndex", b.pageIndex);
    out.Text("lastIdent", b.last.ident);
    out.Text("lastAltitudeText", b.last.altitudeText);
    out.Text("lastTimeText", b.last.timeText);
    out.Number("toRange", t.toRange);
    out.Text("toEtaText", t.toEtaText);
    out.Number("nextRange", t.nextRange);
    out.Text("nextEtaText", t.nextEtaText);
    out.Number("routeDistance", t.routeDistance);
    out.Text("destEtaText", t.destEtaText);
    // Distance and leg of the T/C and T/D belong to the plan, their screen positions to the
    // projection, so each mark is put together from two sources.
    out.Number("tcDistance", p.tcDistance);
    out.Number("tcLegIndex", p.tcLegIndex);
    out.Number("tcScreenX", b.projection.tcMark.x);
    out.Number("tcScreenY", b.projection.tcMark.y);
    out.Number("tdDistance", p.tdDistance);
    out.Number("tdLegIndex", p.tdLegIndex);
    out.Number("tdScreenX", b.projection.tdMark.x);
    out.Number("tdScreenY", b.projection.tdMark.y);
    // CmdPlan passes the same view for both plans, so these three lines do not depend on which one
    // was asked for.
    out.Number("ndScale", b.view.scale);
    out.Number("ndCentreX", b.view.centreX);
    out.Number("ndCentreY", b.view.centreY);
}

void PrintPlan(Console& console, const clsWaypoint& p, const BesideThePlan& b) {
    // Keeps the array printers within bounds whatever the plan holds: -1 becomes 0 and prints no
    // elements, and anything above kMaxWaypoints becomes kMaxWaypoints.
    const PlanLines out{console, std::clamp<int>(p.wptCount, 0, kMaxWaypoints)};
    PrintPerformance(out, p);
    PrintAirports(out, p, b);
    PrintWaypointArrays(out, p, b);
    PrintProgress(out, p, b);
}

// Prints either plan in the same layout; the two branches differ in where the values beside the
// plan come from. It reads the core through a const reference and changes nothing.
bool CmdPlan(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 1 || (line.args[0] != "active" && line.args[0] != "modified"))
        return console.Fail("plan needs active or modified");
    const Core& c = console.core;
    if (line.args[0] == "active") {
        PrintPlan(console, c.active, {c.projection.active, c.nd.view, 0, c.times, c.lastPassage});
    } else {
        // Starts from default times and fills in just the route distance, which the modified plan
        // carries itself.
        RouteTimes none;
        none.routeDistance = c.modified.routeDistance;
        // `none` and the unnamed Passage are bound by reference; both last until this call is
        // over, which is as long as PrintPlan needs them.
        PrintPlan(console, c.modified,
                  {c.projection.modified, c.nd.view, c.page.pageIndex, none, Passage{}});
    }
    return true;
}

// Writes one picture as a PNG file. cdu, mini and nd are stored pictures and are written as they
// stand, while fms and track are drawn for this call.
bool CmdPicture(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 2) return console.Fail("picture needs cdu|mini|fms|nd|track FILE");
    const DisplayAssets& a = console.core.assets;
    const std::string& what = line.args[0];
    // Holds a picture drawn on request, track as well as fms. It is declared out here because
    // `picture` points into it until the file is written.
    Picture fms;
    const Picture* picture = nullptr;
    if (what == "cdu")
        picture = &a.cdu;
    else if (what == "mini")
        picture = &a.miniCdu;
    else if (what == "nd")
        picture = &a.nd;
    else if (what == "fms")
        picture = &(fms = ComposeFmsPicture(a));
    else if (what == "track")
        picture = &(fms = DrawTrackPicture(console.core, console.flightTrack));
    else
        return console.Fail("picture needs cdu, mini, fms, nd or track, not " + what);
    // Reached with a valid pointer in every case, since an unknown name has already returned; such
    // a name therefore creates no file.
    if (!WritePng(*picture, line.args[1])) return console.Fail("cannot write " + line.args[1]);
    return true;
}

// The panels of both windows as the shell holds them.
bool CmdPanels(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("panels takes no arguments");
    const std::pair<const char*, PanelId> kPanels[] = {
        {"pnlFMS", PanelId::Fms}, {"pnlND", PanelId::Nd}, {"pnlCDU", PanelId::Cdu}};
    for (const auto& [name, id] : kPanels) {
        // Read from the shell, not from the core, and printed as one line per panel with flags as
        // 1 or 0.
        const HeadlessShell::PanelState& p = console.shell.Panel(id);
        console.Print(std::string(name) + " visible " + (p.visible ? "1" : "0") + " docked " +
                      (p.docked ? "1" : "0") + " at " + Format("%d", p.position.left) + " " +
                      Format("%d", p.position.top) + " size " + Format("%d", p.width) + " " +
                      Format("%d", p.height));
    }
    return true;
}

// Both pop-up menus as they would show: "name caption", a check mark as [x], hidden items
// marked (hidden).
bool CmdMenus(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("menus takes no arguments");
    // The menus are walked by address, which lets the next line tell them apart by comparing
    // pointers.
    for (const Menu* menu : {&console.core.ndMenu, &console.core.fmsMenu}) {
        console.Print(menu == &console.core.ndMenu ? "mnuND" : "mnuFMS");
        // An item without a name is shown as "-", so the columns stay in place. Hidden items are
        // listed too, with their mark at the end.
        for (const MenuItem& i : menu->items)
            console.Print(std::string("  ") + (i.checked ? "[x] " : "[ ] ") +
                          (i.name.empty() ? "-" : i.name) + " \"" + i.caption + "\"" +
                          (i.visible ? "" : " (hidden)"));
    }
    return true;
}

// The key pictures that are not in their released, expected state are worth a look: this
// prints the picture every function key shows.
bool CmdKeys(Console& console, const ConsoleLine& line) {
    if (!line.args.empty()) return console.Fail("keys takes no arguments");
    std::string row;
    // Walks the enum from kKeyMap to kKeyNextPage inclusive, so every value in between must be a
    // key that ShownName accepts. The counter is an int because a plain enum has no ++.
    for (int k = kKeyMap; k <= kKeyNextPage; ++k)
        row +=
            (row.empty() ? "" : " ") + console.core.assets.keys.ShownName(static_cast<CduKey>(k));
    console.Print(row);
    return true;
}

// The end of a drag of a panel with the mouse: the panel stands at (X, Y).
bool CmdDrag(Console& console, const ConsoleLine& line) {
    const std::pair<const char*, PanelId> kPanels[] = {
        {"pnlFMS", PanelId::Fms}, {"pnlND", PanelId::Nd}, {"pnlCDU", PanelId::Cdu}};
    // Set by the checks below; the argument count is tested before the arguments are read.
    int x = 0, y = 0;
    if (line.args.size() != 3 || !WholeNumberArg(line.args[1], x) ||
        !WholeNumberArg(line.args[2], y))
        return console.Fail("drag needs pnlFMS|pnlND|pnlCDU X Y");
    for (const auto& [name, id] : kPanels)
        if (line.args[0] == name) {
            // Goes straight to the shell without console.Handle, unlike the key and menu commands.
            // X and Y are the new position, not a distance to move.
            console.shell.MovePanel(id, x, y);
            return true;
        }
    // Reached when no name in the table matched; the names are the ones CmdPanels prints.
    return console.Fail("no panel " + line.args[0]);
}

// Sets the shell's reply to a question; the command itself asks nothing, so it has to come before
// the step that raises the question.
bool CmdAnswer(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 1 || (line.args[0] != "yes" && line.args[0] != "no"))
        return console.Fail("answer needs yes or no");
    // Only "yes" and "no" get this far, so whatever is not "yes" is "no".
    console.shell.questionAnswer = line.args[0] == "yes";
    return true;
}

// Prints SECTION/KEY and the quoted value. "(none)" is the fallback handed to ReadString, so a
// setting that really holds that text looks the same as a missing one.
bool CmdSetting(Console& console, const ConsoleLine& line) {
    if (line.args.size() != 2) return console.Fail("setting needs SECTION KEY");
    console.Print(line.args[0] + "/" + line.args[1] + " " +
                  Quoted(console.core.settings.ReadString(line.args[0], line.args[1], "(none)")));
    return true;
}

// These objects are built at program start and hand over a command's name, usage line and
// function. The functions sit in an unnamed namespace, so no other source can call them by name: a
// new command needs its own line here. If this code goes into a static library, the linker may
// leave the object file out, and the commands with it, unless it is told to keep it.
const ConsoleCommandRegistrar kKey("key", "key NAME ...", CmdKey);
const ConsoleCommandRegistrar kKeyClick("keyclick", "keyclick NAME X Y [left|right] [down|up]",
                                        CmdKeyClick);
const ConsoleCommandRegistrar kType("type", "type TEXT", CmdType);
const ConsoleCommandRegistrar kPcKeyCmd("pckey", "pckey [shift+][ctrl+][alt+]NAME", CmdPcKey);
const ConsoleCommandRegistrar kMenu("menu", "menu NAME", CmdMenu);
const ConsoleCommandRegistrar kScreen("screen", "screen", CmdScreen);
const ConsoleCommandRegistrar kMini("mini", "mini", CmdMini);
const ConsoleCommandRegistrar kPlan("plan", "plan active|modified", CmdPlan);
const ConsoleCommandRegistrar kPicture("picture", "picture cdu|mini|fms|nd|track FILE", CmdPicture);
const ConsoleCommandRegistrar kPanels("panels", "panels", CmdPanels);
const ConsoleCommandRegistrar kMenus("menus", "menus", CmdMenus);
const ConsoleCommandRegistrar kKeys("keys", "keys", CmdKeys);
const ConsoleCommandRegistrar kDrag("drag", "drag pnlFMS|pnlND|pnlCDU X Y", CmdDrag);
const ConsoleCommandRegistrar kAnswer("answer", "answer yes|no", CmdAnswer);
// The usage texts here are written separately from the messages the functions pass to Fail, so a
// change to a command's arguments has to be made in both places.
const ConsoleCommandRegistrar kSetting("setting", "setting SECTION KEY", CmdSetting);

}  // namespace
}  // namespace volmira
