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

namespace volmira {

namespace {

const std::string kAcceptRow = "<ACCEPT" + Spaces(kCduWidth - 14) + "CANCEL>";

// The paging of the waypoint setup page after a load: page 1 of wptCount div 5 + 1.
void ShowFirstLegPage(CduContext& core) {
    core.page.listAPage = 1;
    core.page.listAPageCount = core.modified.wptCount / kWaypointsPerPage + 1;
}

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

void RebuildOption(CduContext& core) {
    const CduPageState& s = core.page;
    BuildOptionPage(core, s.optionInterval, s.optionHotKey, s.optionTransitionAltitude);
}

// The save name of a plan name: with ".VRT" appended unless it ends so.
std::string SaveNameOf(const std::string& name) {
    return Right(name, 4) == ".VRT" ? name : name + ".VRT";
}

void SaveAndReport(CduContext& core) {
    const CduPageState& s = core.page;
    const bool saved =
        IsPlanFileName(s.saveName) && SavePlan(core.PlanDir(), s.saveName, core.modified);
    ShowMessage(core, saved ? "SAVED" : "SAVE ERROR");
}

void MainMenuKey(CduContext& core, int key) {
    CduPageState& s = core.page;
    CduScreen& screen = core.screen;
    switch (key) {
        case kL1:
            if (core.modified.wptCount >= 1) BuildNewPage(core);
            break;
        case kL2:
            BuildLoadPage(core);
            break;
        case kL3: {
            if (TrimRight(screen.scratchpad).empty()) {
                if (TrimRight(core.modified.navData).empty()) {
                    ShowMessage(core, "CANNOT SAVE");
                    return;
                }
                s.saveName = core.modified.navData;
            } else {
                // A typed name that can never be a file name ("..", "A/B", "CON") does not fit
                // the field: the plan keeps its name.
                if (!IsPlanFileName(SaveNameOf(screen.scratchpad))) {
                    RejectEntry(core);
                    return;
                }
                s.saveName = screen.scratchpad;
                core.modified.navData = screen.scratchpad;
                screen.scratchpad.clear();
            }
            s.saveName = SaveNameOf(s.saveName);
            if (IsPlanFileName(s.saveName) && FileExists(JoinPath(core.PlanDir(), s.saveName)))
                BuildSavePage(core);
            else
                SaveAndReport(core);
            break;
        }
        case kL4: {
            const Settings& ini = core.settings;
            s.optionInterval = ini.ReadInteger("COMMON", "INTERVAL1", 1000);
            s.optionHotKey = ini.ReadInteger("COMMON", "KEYCODE", 1);
            if (s.optionHotKey < 1 || s.optionHotKey > 4) s.optionHotKey = 1;
            s.optionTransitionAltitude = ini.ReadInteger("FMS", "TRANSALT", 14000);
            RebuildOption(core);
            break;
        }
        case kL6:
            BuildInfoPage(core);
            break;
        case kR6:
            BuildQuitPage(core);
            break;
        default:
            break;
    }
}

void LoadChoiceKey(CduContext& core, int key) {
    CduPageState& s = core.page;
    if (key == kL1 || key == kL2) {
        s.loadListKind = key == kL1 ? kLoadOwnPlans : kLoadGps11;
        if (ListPlanFiles(core.PlanDir(), key == kL1 ? "VRT" : "TXT", s.files)) {
            s.listAPage = s.files.page;
            s.listAPageCount = s.files.pageCount;
        }
        BuildFileListPage(core, s.loadListKind);
    } else if (key == kL6) {
        s.loadListKind = kLoadFormats;
        BuildMainMenuPage(core);
    }
}

void FileListKey(CduContext& core, int key) {
    CduPageState& s = core.page;
    CduScreen& screen = core.screen;
    if (key >= kL1 && key <= kL5) {
        const std::string name = TrimRight(screen.rows[DataRow(key + 1)]);
        if (name.empty()) return;
        screen.scratchpad = name;
        screen.rows[kScratchpadRow] = name;
        ShowMessage(core, "", false);
    } else if (key == kL6) {
        const std::string f = TrimRight(screen.rows[kScratchpadRow]);
        if (!f.empty()) {
            PagedList legPages{{}, s.listAPage, s.listAPageCount};
            const int result =
                s.loadListKind == kLoadOwnPlans
                    ? LoadPlan(core.PlanDir(), f, core.modified, ReadAircraftProfile(core.settings),
                               s.legCounts, core.aircraft, legPages)
                    : ImportGps11Plan(core.PlanDir(), f, core.modified, s.legCounts, core.aircraft,
                                      legPages);
            if (result == kLoadOk) {
                ResetPlan(core.active, ReadAircraftProfile(core.settings));
                ExecLampOn(core);
                s.planFromGps11 = s.loadListKind == kLoadGps11;
                Disengage(core.guidance, DisengageFor::EmptiedPlan);
                BuildMainMenuPage(core);
                s.loadListKind = kLoadFormats;
            } else {
                ExecLampOff(core);
                if (result == kLoadNotFound)
                    ShowMessage(core, "FILE NOT FOUND");
                else if (result == kLoadCannotOpen)
                    ShowMessage(core, "FILE OPEN ERROR");
                else
                    ShowMessage(core, "LOAD ERROR:LINE=" + Format("%04d", result - kLoadBadLine));
            }
        }
        ShowFirstLegPage(core);
    } else if (key == kR6) {
        s.loadListKind = kLoadFormats;
        BuildLoadPage(core);
        ShowFirstLegPage(core);
    }
}

void OptionKey(CduContext& core, int key) {
    CduPageState& s = core.page;
    const std::string& pad = core.screen.scratchpad;
    int32_t value = 0;
    switch (key) {
        case kL1:
            if (pad.empty()) return;
            if (!DigitsValue(pad, value)) return RejectEntry(core);
            s.optionInterval = value;
            RebuildOption(core);
            break;
        case kL2:
            if (s.optionHotKey == 1 || s.optionHotKey == 2)
                ++s.optionHotKey;
            else if (s.optionHotKey != 4)
                s.optionHotKey = 1;
            RebuildOption(core);
            break;
        case kL3:
            if (!DigitsValue(pad, value) || value < 10000 || value > 99900)
                return RejectEntry(core);
            s.optionTransitionAltitude = value;
            RebuildOption(core);
            break;
        case kL6:
            core.host.SetRefreshInterval(s.optionInterval);
            core.settings.WriteInteger("COMMON", "INTERVAL1", s.optionInterval);
            core.settings.WriteInteger("COMMON", "KEYCODE", s.optionHotKey);
            core.host.ReloadHotKeys();
            core.settings.WriteInteger("FMS", "TRANSALT", s.optionTransitionAltitude);
            s.transitionAltitude = s.optionTransitionAltitude;
            BuildMainMenuPage(core);
            break;
        case kR6:
            BuildMainMenuPage(core);
            break;
        default:
            break;
    }
}

}  // namespace

void BuildMainMenuPage(CduContext& core) {
    core.page.menuSubPage = kMenuMain;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = "        VOLMIRA-FMS MENU";
    r[DataRow(1)] = "<NEW";
    r[DataRow(2)] = "<LOAD";
    r[DataRow(3)] = "<SAVE";
    r[DataRow(4)] = "<OPTION";
    r[DataRow(6)] = "<INFO" + Spaces(23) + "EXIT>";
    EndPage(core);
}

void BuildNewPage(CduContext& core) {
    core.page.menuSubPage = kMenuNew;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = "         NEW FLIGHT PLAN";
    r[LabelRow(3)] = "      DO YOU REALLY WANT TO";
    r[DataRow(3)] = "        CLEAR FLIGHT PLAN?";
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(core);
}

void BuildLoadPage(CduContext& core) {
    core.page.menuSubPage = kMenuLoad;
    core.page.loadListKind = kLoadFormats;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = "        LOAD FLIGHT PLAN";
    r[DataRow(1)] = "<VOLMIRA";
    r[DataRow(2)] = "<GPS1.1";
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = "<BACK";
    EndPage(core);
}

void BuildFileListPage(CduContext& core, LoadListKind kind) {
    if (kind != kLoadOwnPlans && kind != kLoadGps11) return;
    CduPageState& s = core.page;
    s.menuSubPage = kMenuLoad;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = Spread(kind == kLoadOwnPlans ? "LOAD FLPN FOR VOLMIRA" : "LOAD FLPN FOR GPS1.1",
                          ListPosition(s.listAPage, s.listAPageCount));
    const auto& names = s.files.items;
    for (int k = 0; k < kFilesPerPage; ++k) {
        const size_t i = static_cast<size_t>(kFilesPerPage * (s.listAPage - 1) + k);
        if (s.listAPage >= 1 && i < names.size()) r[DataRow(k + 1)] = names[i];
    }
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(core);
}

void BuildSavePage(CduContext& core) {
    core.page.menuSubPage = kMenuSave;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = "        SAVE FLIGHT PLAN";
    const std::string t = "[ " + core.modified.navData + ".VRT ]";
    r[LabelRow(3)] = Spaces((kCduWidth - Length(t)) / 2) + t;
    r[LabelRow(4)] = "   DO YOU  WANT TO OVER WRITE?";
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(core);
}

void BuildOptionPage(CduContext& core, int intervalMs, int hotKey, int transitionAltitudeFt) {
    core.page.menuSubPage = kMenuOption;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = "         VOLMIRA OPTION";
    r[LabelRow(1)] = "1)ND REFRESH INTERVAL";
    r[DataRow(1)] = Format("%d", intervalMs) + "ms";
    r[LabelRow(2)] = "2)HOT KEY";
    r[DataRow(2)] = HotKeyText(hotKey);
    r[LabelRow(3)] = "3)TRANSITION ALTITUDE";
    r[DataRow(3)] = Format("%05d", transitionAltitudeFt) + "FT";
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(core);  // the scratchpad is empty: row 13 is cleared
}

void BuildInfoPage(CduContext& core) {
    core.page.menuSubPage = kMenuInfo;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = "       VERSION INFORMATION       ";
    r[LabelRow(2)] = "         VOLMIRA V2.5.4";
    r[LabelRow(4)] = "   FLIGHT MANAGEMENT SYSTEM FOR";
    r[DataRow(4)] = "       FS6 FS98 AND FS2000";  // no commas: the font has no glyph for them
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = "<BACK";
    EndPage(core);
}

void BuildQuitPage(CduContext& core) {
    core.page.menuSubPage = kMenuQuit;
    BeginPage(core);
    auto& r = core.screen.rows;
    r[kTitleRow] = "          QUIT VOLMIRA";
    r[LabelRow(3)] = "      DO YOU REALLY WANT TO";
    r[DataRow(3)] = "          QUIT VOLMIRA?";
    r[LabelRow(6)] = core.screen.divider;
    r[DataRow(6)] = kAcceptRow;
    EndPage(core);
}

void MenuLineSelect(CduContext& core, int key) {
    CduPageState& s = core.page;
    switch (s.menuSubPage) {
        case kMenuMain:
            MainMenuKey(core, key);
            break;
        case kMenuNew:
            if (key == kL6) {
                ExecLampOff(core);
                s.planFromGps11 = false;
                Disengage(core.guidance, DisengageFor::EmptiedPlan);
                ResetPlan(core.modified, ReadAircraftProfile(core.settings));
                ResetPlan(core.active, ReadAircraftProfile(core.settings));
                BuildMainMenuPage(core);
            } else if (key == kR6) {
                BuildMainMenuPage(core);
            }
            break;
        case kMenuLoad:
            if (s.loadListKind == kLoadFormats)
                LoadChoiceKey(core, key);
            else
                FileListKey(core, key);
            break;
        case kMenuSave:
            if (key == kL6) {
                BuildMainMenuPage(core);
                SaveAndReport(core);
            } else if (key == kR6) {
                BuildMainMenuPage(core);
            }
            break;
        case kMenuOption:
            OptionKey(core, key);
            break;
        case kMenuInfo:
            if (key == kL6) BuildMainMenuPage(core);
            break;
        case kMenuQuit:
            if (key == kL6)
                core.host.Quit();
            else if (key == kR6)
                BuildMainMenuPage(core);
            break;
        default:
            break;
    }
}

}  // namespace volmira
