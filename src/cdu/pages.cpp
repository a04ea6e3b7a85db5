#include "cdu/pages.h"

#include "cdu/aircraft_page.h"
#include "cdu/cdu_context.h"
#include "cdu/deparr_pages.h"
#include "cdu/menu_pages.h"
#include "cdu/prog_page.h"
#include "cdu/screen.h"
#include "cdu/wpt_pages.h"
#include "display/cdu_render.h"
#include "flightplan/database_entries.h"
#include "flightplan/plan.h"
#include "flightplan/route.h"
#include "guidance/navaid_tuning.h"
#include "guidance/vertical_profile.h"
#include "navdata/text.h"

namespace volmira {

namespace {

struct FunctionPage {
    CduKey key;
    const char* menuItem;
};

constexpr FunctionPage kFunctionPages[5] = {{kKeyMenu, "mnuFMSMenu"},
                                            {kKeyAircraft, "mnuFMSAircraft"},
                                            {kKeyDepArr, "mnuFMSDepArr"},
                                            {kKeyWpt, "mnuFMSWpt"},
                                            {kKeyProg, "mnuFMSProg"}};

void ShowFunctionPage(CduContext& core, int p, bool current) {
    if (MenuItem* item = core.fmsMenu.Find(kFunctionPages[p].menuItem)) item->checked = current;
    core.assets.keys.SetOn(kFunctionPages[p].key, current);
}

void SetMenuItemVisible(CduContext& core, const char* name, bool visible) {
    if (MenuItem* item = core.fmsMenu.Find(name)) item->visible = visible;
}

bool FmsHiddenByMenu(const CduContext& core) {
    const MenuItem* hide = core.fmsMenu.Find("mnuFMSHide");
    return hide && hide->checked;
}

// The list that PREV PAGE and NEXT PAGE page in the present page state, or none.
struct PagedRef {
    int* page = nullptr;
    int* count = nullptr;
};

PagedRef PagedListOf(CduContext& core) {
    CduPageState& s = core.page;
    const PagedRef a{&s.listAPage, &s.listAPageCount};
    const PagedRef b{&s.listBPage, &s.listBPageCount};
    switch (s.page) {
        case kPageMenu:
            return s.menuSubPage == kMenuLoad ? a : PagedRef{};
        case kPageWpt:
            return s.wptSubPage == kWptSetup ? a : b;
        case kPageDepArr:
            return s.depArrSubPage == kDepArrRunways || s.depArrSubPage == kDepArrProcedures
                       ? b
                       : PagedRef{};
        default:
            return {};
    }
}

void RebuildPagedPage(CduContext& core) {
    CduPageState& s = core.page;
    switch (s.page) {
        case kPageMenu:
            BuildFileListPage(core, s.loadListKind);
            break;
        case kPageWpt:
            if (s.wptSubPage == kWptSetup)
                BuildWaypointSetupPage(core, 1);
            else
                BuildWaypointSelectionPage(core);
            break;
        case kPageDepArr:
            if (s.depArrSubPage == kDepArrRunways)
                BuildRunwaySelectionPage(core, "");
            else
                BuildProcedureSelectionPage(core, s.selectionKind);
            break;
        default:
            break;
    }
}

// The aircraft profile and the departure and arrival, but not the procedure names.
void CopyProfileAndEnds(const clsWaypoint& from, clsWaypoint& to) {
    to.model = from.model;
    to.navData = from.navData;
    to.climbSpeed = from.climbSpeed;
    to.climbVs = from.climbVs;
    to.cruiseSpeed = from.cruiseSpeed;
    to.cruiseAltitude = from.cruiseAltitude;
    to.descentSpeed = from.descentSpeed;
    to.descentVs = from.descentVs;
    to.restrictionSpeed = from.restrictionSpeed;
    to.restrictionAltitude = from.restrictionAltitude;
    to.depIdent = from.depIdent;
    to.depName = from.depName;
    to.depRunway = from.depRunway;
    to.depLat = from.depLat;
    to.depLon = from.depLon;
    to.depRunwayHeading = from.depRunwayHeading;
    to.depRunwayLength = from.depRunwayLength;
    to.depIlsFreq = from.depIlsFreq;
    to.depIlsCourse = from.depIlsCourse;
    to.arrIdent = from.arrIdent;
    to.arrName = from.arrName;
    to.arrLat = from.arrLat;
    to.arrLon = from.arrLon;
    to.arrRunway = from.arrRunway;
    to.arrRunwayHeading = from.arrRunwayHeading;
    to.arrRunwayLength = from.arrRunwayLength;
    to.arrIlsFreq = from.arrIlsFreq;
    to.arrIlsCourse = from.arrIlsCourse;
}

}  // namespace

void SelectPage(CduContext& core, int p) {
    CduPageState& s = core.page;
    s.page = p;
    s.listAPage = 1;
    s.listBPage = 1;
    for (int f = kPageMenu; f <= kPageWpt; ++f) {
        ShowFunctionPage(core, f, f == p);
        if (f != p) continue;
        switch (f) {
            case kPageMenu:
                BuildMainMenuPage(core);
                break;
            case kPageAircraft:
                BuildAircraftPage(core);
                break;
            case kPageDepArr:
                BuildAirportSetupPage(core);
                break;
            case kPageWpt:
                BuildWaypointSetupPage(core, 0);
                break;
        }
    }
    const bool hidden = FmsHiddenByMenu(core);
    const bool prog = p == kPageProg;
    if (!hidden) {
        core.host.ShowProgressPanel(prog);
        if (prog) BuildProgressPage(core);
    }
    ShowFunctionPage(core, kPageProg, prog);
    SetMenuItemVisible(core, "mnuUndock", !prog);
    SetMenuItemVisible(core, "mnuFMSSep1", !prog);
}

void LineSelect(CduContext& core, int key) {
    const CduPageState& s = core.page;
    switch (s.page) {
        case kPageMenu:
            MenuLineSelect(core, key);
            break;
        case kPageAircraft:
            AircraftLineSelect(core, key);
            break;
        case kPageDepArr:
            if (s.depArrSubPage == kDepArrAirport)
                AirportSetupLineSelect(core, key);
            else if (s.depArrSubPage == kDepArrRunways)
                RunwaySelectionLineSelect(core, key);
            else
                ProcedureSelectionLineSelect(core, key);
            break;
        case kPageWpt:
            if (s.wptSubPage == kWptSetup)
                WaypointSetupLineSelect(core, key);
            else
                WaypointSelectionLineSelect(core, key);
            break;
        default:
            break;  // PROG: the line select keys do nothing
    }
}

void PrevPage(CduContext& core) {
    PagedRef list = PagedListOf(core);
    if (!list.page || *list.count <= 1 || *list.page <= 1) return;
    --*list.page;
    RebuildPagedPage(core);
}

void NextPage(CduContext& core) {
    PagedRef list = PagedListOf(core);
    if (!list.page || *list.count <= 1 || *list.page >= *list.count) return;
    ++*list.page;
    RebuildPagedPage(core);
}

void ExecLampOn(CduContext& core) {
    if (core.page.execLamp) return;
    core.page.execLamp = true;
    core.assets.keys.SetOn(kKeyExec, true);
}

void ExecLampOff(CduContext& core) {
    if (!core.page.execLamp) return;
    core.page.execLamp = false;
    core.assets.keys.SetOn(kKeyExec, false);
}

void ExecutePlan(CduContext& core) {
    if (!core.page.execLamp) return;
    clsWaypoint& mod = core.modified;
    clsWaypoint& act = core.active;
    const std::string missing = CheckPlan(mod);
    if (!missing.empty()) {
        SelectPage(core, missing[0] - '0');
        ShowMessage(core, missing.substr(1));
        return;
    }

    int32_t keep = 0;
    if (act.navData == mod.navData) {
        keep = act.activeIndex;
        if (keep > mod.wptCount - 1) keep = mod.wptCount - 1;
        if (keep < 0) keep = 0;
    }
    ResetPlan(act, ReadAircraftProfile(core.settings));
    ++core.planExecutions;
    CopyProfileAndEnds(mod, act);
    for (int i = 0; i < mod.wptCount; ++i) {
        if (mod.wptSegment[i].empty()) mod.wptSegment[i] = "WPT";
        if (mod.wptSegment[i] == "WPT" && mod.wptKind[i].empty()) mod.wptKind[i] = "FIX";
        AppendWaypoint(act, mod.wptIdent[i], mod.wptName[i], mod.wptKind[i], mod.wptLat[i],
                       mod.wptLon[i], mod.wptSpeed[i], TruncateToInt32(mod.wptAltitude[i]),
                       mod.wptFreq[i], mod.wptSegment[i], core.aircraft);
    }
    if (ReadObsReference(core.settings) == ObsReference::Station)
        SetStationDeclinations(act, core.DataDir());
    ComputeVerticalProfile(act, core.settings);
    ExecLampOff(core);
    act.activeIndex = keep;
    Disengage(core.guidance, DisengageFor::NewActivePlan);
    if (core.page.page == kPageWpt) BuildWaypointSetupPage(core, 0);
}

}  // namespace volmira
