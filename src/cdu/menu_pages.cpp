/*
 * Draws the menu family of pages and acts on their line select keys. A builder records its
 * sub-page in the page state before it draws, and MenuLineSelect reads that value on the next key
 * press to pick the handler, so screen and keys stay in step. The LOAD sub-page covers two
 * screens, the format choice and the file list, told apart by loadListKind. Saving and loading
 * work on cdu.modified; a successful load, like an accepted NEW, also empties the active plan.
 * Option edits are held as pending values in the page state until ACCEPT applies them.
 */
#include "cdu/menu_pages.h"

#include "cdu/cdu_context.h"
#include "cdu/pages.h"
#include "cdu/screen.h"
#include "flightplan/gps11.h"
#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/text.h"
#include "navdata/version.h"

namespace volmira {

namespace {

// Both labels are 7 characters long, so kCduWidth - 14 blanks put CANCEL> flush with the right
// edge.
const std::string kAcceptRow = "<ACCEPT" + Spaces(kCduWidth - 14) + "CANCEL>";

// The paging of the waypoint setup page after a load: page 1 of wptCount div 5 + 1.
void ShowFirstLegPage(const clsWaypoint& plan, CduPageState& page) {
    page.listAPage = 1;
    // The extra page leaves room for the line after the last waypoint: 4 waypoints give 4 / 5 + 1
    // = 1 page, but 5 give 2, the second holding just the line for a new one.
    page.listAPageCount = plan.wptCount / kWaypointsPerPage + 1;
}

// Value 1 shows as DEFAULT, and so does a number outside 2 to 4.
std::string HotKeyText(int hotKey) {
    switch (hotKey) {
        case 2:
            return "NOT USE";
        case 3:
            return "F9 ONLY";
        case 4:
            return "USER DEFINE";
        default:
            return "DEFAULT";
    }
}

// Redraws the page from the pending values, not from the settings, so unsaved edits stay visible.
// The page build also empties the scratchpad that held the entry.
void RebuildOption(CduContext& cdu) {
    const CduPageState& s = cdu.page;
    BuildOptionPage(cdu, s.optionInterval, s.optionHotKey, s.optionTransitionAltitude);
}

// The save name of a plan name: with ".VRT" appended unless it ends so.
std::string SaveNameOf(const std::string& name) {
    // The comparison is case-sensitive: "A.VRT" stays as it is, while "A.vrt" becomes "A.vrt.VRT".
    return Right(name, 4) == ".VRT" ? name : name + ".VRT";
}

// Expects s.saveName to be set, suffix included. A name that fails the check is not passed to
// SavePlan and ends in the same SAVE ERROR as a failed write. The message goes onto whichever page
// is showing, so a caller that changes the page must do it first.
void SaveAndReport(CduContext& cdu) {
    const CduPageState& s = cdu.page;
    const bool saved =
        IsPlanFileName(s.saveName) && SavePlan(cdu.PlanDir(), s.saveName, cdu.modified);
    ShowMessage(cdu, saved ? "SAVED" : "SAVE ERROR");
}

void MainMenuKey(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    CduScreen& screen = cdu.screen;
    switch (key) {
        case kL1:
            // With no waypoint in the plan there is nothing to clear, so the key does nothing.
            if (cdu.modified.wptCount >= 1) BuildNewPage(cdu);
            break;
        case kL2:
            BuildLoadPage(cdu);
            break;
        case kL3: {
            // Without a typed name the plan is saved under the name it already has, and a plan
            // with no name cannot be saved this way. A scratchpad of blanks counts as empty.
            if (TrimRight(screen.scratchpad).empty()) {
                if (TrimRight(cdu.modified.navData).empty()) {
                    ShowMessage(cdu, "CANNOT SAVE");
                    return;
                }
                s.saveName = cdu.modified.navData;
            } else {
                // A typed name that can never be a file name ("..", "A/B", "CON") does not fit
                // the field: the plan keeps its name.
                if (!IsPlanFileName(SaveNameOf(screen.scratchpad))) {
                    RejectEntry(cdu);
                    return;
                }
                s.saveName = screen.scratchpad;
                // The plan takes the typed name here, before anything is written. ExecutePlan
                // compares the names of the modified and active plans, so after a change of name
                // the next EXEC starts again at waypoint 0.
                cdu.modified.navData = screen.scratchpad;
                // ShowMessage leaves the scratchpad alone and the direct save builds no page, so
                // without this the typed name would still be there for the next key.
                screen.scratchpad.clear();
            }
            s.saveName = SaveNameOf(s.saveName);
            // Tested with the suffix in place, so that the name looked up is the one that will be
            // written. An existing file leads to the overwrite question; otherwise the plan is
            // saved at once.
            if (IsPlanFileName(s.saveName) && FileExists(JoinPath(cdu.PlanDir(), s.saveName)))
                BuildSavePage(cdu);
            else
                SaveAndReport(cdu);
            break;
        }
        case kL4: {
            const Settings& ini = cdu.settings;
            // The pending values are read afresh each time the page is opened, which drops edits
            // left behind by an earlier CANCEL.
            s.optionInterval = ini.ReadInteger("COMMON", "INTERVAL1", 1000);
            s.optionHotKey = ini.ReadInteger("COMMON", "KEYCODE", 1);
            // The key L2 of the option page steps through 1 to 3 and leaves 4 alone, so a stored
            // number outside 1 to 4 starts from the default.
            if (s.optionHotKey < 1 || s.optionHotKey > 4) s.optionHotKey = 1;
            s.optionTransitionAltitude = ini.ReadInteger("FMS", "TRANSALT", 14000);
            RebuildOption(cdu);
            break;
        }
        case kL6:
            BuildInfoPage(cdu);
            break;
        case kR6:
            BuildQuitPage(cdu);
            break;
        default:
            break;
    }
}

// Chooses the kind of file to list. Setting loadListKind to something other than kLoadFormats is
// what sends the next line select key to FileListKey.
void LoadChoiceKey(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    if (key == kL1 || key == kL2) {
        s.loadListKind = key == kL1 ? kLoadOwnPlans : kLoadGps11;
        if (ListPlanFiles(cdu.PlanDir(), key == kL1 ? "VRT" : "TXT", s.files)) {
            // The list's position is copied into list A of the page state, because that is what
            // PREV PAGE and NEXT PAGE move and what BuildFileListPage picks the names by.
            s.listAPage = s.files.page;
            s.listAPageCount = s.files.pageCount;
        }
        BuildFileListPage(cdu, s.loadListKind);
    } else if (key == kL6) {
        s.loadListKind = kLoadFormats;
        BuildMainMenuPage(cdu);
    }
}

// Loading takes two steps: L1 to L5 put the name on that line into the scratchpad, then L6 loads
// it. R6 returns to the format choice.
void FileListKey(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    CduScreen& screen = cdu.screen;
    if (key >= kL1 && key <= kL5) {
        // Keys count from 0 and data rows from 1, so L1 reads DataRow(1). A line without a file is
        // ignored.
        const std::string name = TrimRight(screen.rows[DataRow(key + 1)]);
        if (name.empty()) return;
        screen.scratchpad = name;
        // The name is written to the row as well as the scratchpad because L6 takes it from the
        // row.
        screen.rows[kScratchpadRow] = name;
        ShowMessage(cdu, "", false);
    } else if (key == kL6) {
        const std::string f = TrimRight(screen.rows[kScratchpadRow]);
        if (!f.empty()) {
            // A local list handed to the loaders. Its paging is not copied back; ShowFirstLegPage
            // sets the page state after the load.
            PagedList legPages{{}, s.listAPage, s.listAPageCount};
            int result = kLoadNotFound;
            try {
                result = s.loadListKind == kLoadOwnPlans
                             ? LoadPlan(cdu.PlanDir(), f, cdu.modified,
                                        ReadAircraftProfile(cdu.settings), s.legCounts,
                                        cdu.aircraft, legPages)
                             : ImportGps11Plan(cdu.PlanDir(), f, cdu.modified, s.legCounts,
                                               cdu.aircraft, legPages);
            } catch (const ConversionError&) {
                s.pageIndex = 0;  // the plan was emptied, then its profile could not be read
                throw;
            }
            // pageIndex counts waypoints of the modified plan, so an index into the old plan means
            // nothing in its replacement. This is asked before the test for success and does not
            // depend on kLoadOk.
            if (LoadReplacedPlan(result)) s.pageIndex = 0;
            if (result == kLoadOk) {
                // The loaded plan is in cdu.modified; the active plan stays empty until EXEC
                // copies it over, and the lit lamp is what lets EXEC run.
                ResetActivePlan(cdu);
                ExecLampOn(cdu);
                // Lets the right-hand keys of the waypoint page accept VOR and NDB entries for
                // this plan. It must be read before loadListKind is set back below.
                s.planFromGps11 = s.loadListKind == kLoadGps11;
                Disengage(cdu.guidance, DisengageFor::EmptiedPlan);
                BuildMainMenuPage(cdu);
                s.loadListKind = kLoadFormats;
            } else {
                // With the lamp off ExecutePlan returns at once, so after a failed load EXEC does
                // nothing until a further change lights it.
                ExecLampOff(cdu);
                if (result == kLoadNotFound)
                    ShowMessage(cdu, "FILE NOT FOUND");
                else if (result == kLoadCannotOpen)
                    ShowMessage(cdu, "FILE OPEN ERROR");
                else
                    ShowMessage(cdu, "LOAD ERROR:LINE=" + Format("%04d", result - kLoadBadLine));
            }
        }
        ShowFirstLegPage(cdu.modified, cdu.page);
    } else if (key == kR6) {
        s.loadListKind = kLoadFormats;
        BuildLoadPage(cdu);
        // The file list used list A for its own position, so the paging is given back to the
        // waypoint page.
        ShowFirstLegPage(cdu.modified, cdu.page);
    }
}

// L1 to L3 change the pending values and redraw. L6 applies and stores all three; R6 leaves them
// unapplied.
void OptionKey(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    const std::string& pad = cdu.screen.scratchpad;
    int32_t value = 0;
    switch (key) {
        case kL1:
            // An empty scratchpad is ignored here, whereas L3 rejects it, since DigitsValue fails
            // on an empty text.
            if (pad.empty()) return;
            if (!DigitsValue(pad, value)) return RejectEntry(cdu);
            s.optionInterval = value;
            RebuildOption(cdu);
            break;
        case kL2:
            // Steps 1, 2, 3 and back to 1. USER DEFINE (4) matches neither branch and stays, so
            // this key can neither reach nor leave it.
            if (s.optionHotKey == 1 || s.optionHotKey == 2)
                ++s.optionHotKey;
            else if (s.optionHotKey != 4)
                s.optionHotKey = 1;
            RebuildOption(cdu);
            break;
        case kL3:
            // The limits are inclusive: 10000 and 99900 are taken, 9999 is rejected.
            if (!DigitsValue(pad, value) || value < 10000 || value > 99900) return RejectEntry(cdu);
            s.optionTransitionAltitude = value;
            RebuildOption(cdu);
            break;
        case kL6:
            cdu.host.SetRefreshInterval(s.optionInterval);
            cdu.settings.WriteInteger("COMMON", "INTERVAL1", s.optionInterval);
            cdu.settings.WriteInteger("COMMON", "KEYCODE", s.optionHotKey);
            // Comes after KEYCODE is written, so that the new choice is already in the settings
            // when the keys are reloaded.
            cdu.host.ReloadHotKeys();
            cdu.settings.WriteInteger("FMS", "TRANSALT", s.optionTransitionAltitude);
            // The waypoint and progress pages read this value, so they follow the change without a
            // restart.
            s.transitionAltitude = s.optionTransitionAltitude;
            BuildMainMenuPage(cdu);
            break;
        case kR6:
            BuildMainMenuPage(cdu);
            break;
        default:
            break;
    }
}

}  // namespace

void BuildMainMenuPage(CduContext& cdu) {
    cdu.page.menuSubPage = kMenuMain;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "        VOLMIRA-FMS MENU";
    r[DataRow(1)] = "<NEW";
    r[DataRow(2)] = "<LOAD";
    r[DataRow(3)] = "<SAVE";
    r[DataRow(4)] = "<OPTION";
    // 5 + 23 + 5 characters make the full row of 33.
    r[DataRow(6)] = "<INFO" + Spaces(23) + "EXIT>";
    EndPage(cdu);
}

void BuildNewPage(CduContext& cdu) {
    cdu.page.menuSubPage = kMenuNew;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "         NEW FLIGHT PLAN";
    r[LabelRow(3)] = "      DO YOU REALLY WANT TO";
    r[DataRow(3)] = "        CLEAR FLIGHT PLAN?";
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(cdu);
}

void BuildLoadPage(CduContext& cdu) {
    cdu.page.menuSubPage = kMenuLoad;
    cdu.page.loadListKind = kLoadFormats;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "        LOAD FLIGHT PLAN";
    r[DataRow(1)] = "<VOLMIRA";
    r[DataRow(2)] = "<GPS1.1";
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = "<BACK";
    EndPage(cdu);
}

void BuildFileListPage(CduContext& cdu, LoadListKind kind) {
    // PREV PAGE and NEXT PAGE also reach this function from the format choice, where there is no
    // list; returning here leaves that screen as it is.
    if (kind != kLoadOwnPlans && kind != kLoadGps11) return;
    CduPageState& s = cdu.page;
    s.menuSubPage = kMenuLoad;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = Spread(kind == kLoadOwnPlans ? "LOAD FLPN FOR VOLMIRA" : "LOAD FLPN FOR GPS1.1",
                          ListPosition(s.listAPage, s.listAPageCount));
    const auto& names = s.files.items;
    for (int k = 0; k < kFilesPerPage; ++k) {
        // The first line of page 2 shows item kFilesPerPage, the one after the last of page 1. For
        // a page below 1 the cast would turn a negative number into a huge index, which the page
        // test on the next line keeps from being used.
        const size_t i = static_cast<size_t>(kFilesPerPage * (s.listAPage - 1) + k);
        if (s.listAPage >= 1 && i < names.size()) r[DataRow(k + 1)] = names[i];
    }
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(cdu);
}

void BuildSavePage(CduContext& cdu) {
    cdu.page.menuSubPage = kMenuSave;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "        SAVE FLIGHT PLAN";
    const std::string t = "[ " + cdu.modified.navData + ".VRT ]";
    // Centres the name: for plan ABC the text "[ ABC.VRT ]" has 11 characters, so (33 - 11) / 2 =
    // 11 blanks go in front.
    r[LabelRow(3)] = Spaces((kCduWidth - Length(t)) / 2) + t;
    r[LabelRow(4)] = "   DO YOU  WANT TO OVER WRITE?";
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(cdu);
}

// Shows the values passed in, which may be pending ones, and stores none of them.
void BuildOptionPage(CduContext& cdu, int intervalMs, int hotKey, int transitionAltitudeFt) {
    cdu.page.menuSubPage = kMenuOption;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "         VOLMIRA OPTION";
    r[LabelRow(1)] = "1)ND REFRESH INTERVAL";
    r[DataRow(1)] = Format("%d", intervalMs) + "ms";
    r[LabelRow(2)] = "2)HOT KEY";
    r[DataRow(2)] = HotKeyText(hotKey);
    r[LabelRow(3)] = "3)TRANSITION ALTITUDE";
    r[DataRow(3)] = Format("%05d", transitionAltitudeFt) + "FT";
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(cdu);  // the scratchpad is empty: row 13 is cleared
}

void BuildInfoPage(CduContext& cdu) {
    cdu.page.menuSubPage = kMenuInfo;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "       VERSION INFORMATION       ";
    r[LabelRow(2)] = std::string("         VOLMIRA V") + kVersion;
    r[LabelRow(4)] = "   FLIGHT MANAGEMENT SYSTEM FOR";
    r[DataRow(4)] = "       FS6 FS98 AND FS2000";  // no commas: the font has no glyph for them
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = "<BACK";
    EndPage(cdu);
}

void BuildQuitPage(CduContext& cdu) {
    cdu.page.menuSubPage = kMenuQuit;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "          QUIT VOLMIRA";
    r[LabelRow(3)] = "      DO YOU REALLY WANT TO";
    r[DataRow(3)] = "          QUIT VOLMIRA?";
    r[LabelRow(6)] = cdu.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(cdu);
}

// Keys without a meaning on the current sub-page are ignored.
void MenuLineSelect(CduContext& cdu, int key) {
    CduPageState& s = cdu.page;
    switch (s.menuSubPage) {
        case kMenuMain:
            MainMenuKey(cdu, key);
            break;
        case kMenuNew:
            if (key == kL6) {
                // The lamp, the guidance and pageIndex are made fit for an empty plan first,
                // because reading the aircraft profile can throw and abandon the steps after it.
                ExecLampOff(cdu);
                s.planFromGps11 = false;
                Disengage(cdu.guidance, DisengageFor::EmptiedPlan);
                s.pageIndex = 0;
                ResetPlan(cdu.modified, ReadAircraftProfile(cdu.settings));
                ResetActivePlan(cdu);
                BuildMainMenuPage(cdu);
            } else if (key == kR6) {
                BuildMainMenuPage(cdu);
            }
            break;
        case kMenuLoad:
            // One sub-page stands for two screens; kLoadFormats means the format choice is
            // showing, other kinds mean a file list.
            if (s.loadListKind == kLoadFormats)
                LoadChoiceKey(cdu, key);
            else
                FileListKey(cdu, key);
            break;
        case kMenuSave:
            if (key == kL6) {
                // The page is built before saving because EndPage draws the screen without a
                // message and would wipe out SAVED or SAVE ERROR.
                BuildMainMenuPage(cdu);
                SaveAndReport(cdu);
            } else if (key == kR6) {
                BuildMainMenuPage(cdu);
            }
            break;
        case kMenuOption:
            OptionKey(cdu, key);
            break;
        case kMenuInfo:
            if (key == kL6) BuildMainMenuPage(cdu);
            break;
        case kMenuQuit:
            if (key == kL6)
                cdu.host.Quit();
            else if (key == kR6)
                BuildMainMenuPage(cdu);
            break;
        default:
            break;
    }
}

}  // namespace volmira
