/*
 * Routes function keys, line select keys and paging keys to the page that is showing, and turns
 * the modified plan into the active one on EXEC. The page number and sub-page in cdu.page decide
 * where a key goes, and two shared list positions, A and B, serve the pages that have lists.
 * SelectPage starts a page from its beginning, while PrevPage and NextPage move a position and
 * rebuild the page in place. Edits light the EXEC lamp, and ExecutePlan does nothing unless it is
 * lit. A plan that passes the check is rebuilt waypoint by waypoint in cdu.active.
 */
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
#include "guidance/times.h"
#include "guidance/vertical_profile.h"
#include "navdata/text.h"

namespace volmira {

namespace {

// Ties a function key to the menu item that is checked together with it.
struct FunctionPage {
    CduKey key;
    const char* menuItem;
};

// Indexed by page number, so the order must stay that of the pages: 0 MENU, 1 AIRCRAFT, 2 DEP/ARR,
// 3 WPT, 4 PROG.
constexpr FunctionPage kFunctionPages[5] = {{kKeyMenu, "mnuFMSMenu"},
                                            {kKeyAircraft, "mnuFMSAircraft"},
                                            {kKeyDepArr, "mnuFMSDepArr"},
                                            {kKeyWpt, "mnuFMSWpt"},
                                            {kKeyProg, "mnuFMSProg"}};

// A menu without the item is tolerated; the key's picture is set either way.
void ShowFunctionPage(CduContext& cdu, int p, bool current) {
    if (MenuItem* item = cdu.fmsMenu.Find(kFunctionPages[p].menuItem)) item->checked = current;
    cdu.assets.keys.SetOn(kFunctionPages[p].key, current);
}

void SetMenuItemVisible(CduContext& cdu, const char* name, bool visible) {
    if (MenuItem* item = cdu.fmsMenu.Find(name)) item->visible = visible;
}

bool FmsHiddenByMenu(const CduContext& cdu) {
    const MenuItem* hide = cdu.fmsMenu.Find("mnuFMSHide");
    // A menu that lacks the hide item counts as not hidden.
    return hide && hide->checked;
}

// The list that PREV PAGE and NEXT PAGE page in the present page state, or none.
struct PagedRef {
    // Both pointers are set together and point into the page state, so moving the page through
    // them changes the state itself. A null page means there is nothing to page.
    int* page = nullptr;
    int* count = nullptr;
};

// List A holds the position of the file lists and of the waypoint setup page, list B that of the
// selection lists. As A is shared, code that leaves a file list has to set it again for the
// waypoints.
PagedRef PagedListOf(CduPageState& s) {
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

// Draws the page again after its list position has moved. It must cover the same sub-pages as
// PagedListOf, or a paging key would change the position without changing the screen.
void RebuildPagedPage(CduContext& cdu) {
    CduPageState& s = cdu.page;
    switch (s.page) {
        case kPageMenu:
            BuildFileListPage(cdu, s.loadListKind);
            break;
        case kPageWpt:
            if (s.wptSubPage == kWptSetup)
                BuildWaypointSetupPage(cdu, 1);
            else
                BuildWaypointSelectionPage(cdu);
            break;
        case kPageDepArr:
            if (s.depArrSubPage == kDepArrRunways)
                BuildRunwaySelectionPage(cdu, "");
            else
                BuildProcedureSelectionPage(cdu, s.selectionKind);
            break;
        default:
            break;
    }
}

// The aircraft profile and the departure and arrival, but not the procedure names.
void CopyProfileAndEnds(const clsWaypoint& from, clsWaypoint& to) {
    to.model = from.model;
    // With the names equal after an EXEC, the next EXEC of the same plan can keep the active
    // waypoint.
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

void SelectPage(CduContext& cdu, int p) {
    CduPageState& s = cdu.page;
    s.page = p;
    // Both positions are reset before the builder runs, since the builders take the page to show
    // from them.
    s.listAPage = 1;
    s.listBPage = 1;
    // Clears the marks of the other pages while it builds the chosen one. PROG is left out because
    // it also depends on whether the FMS is hidden.
    for (int f = kPageMenu; f <= kPageWpt; ++f) {
        ShowFunctionPage(cdu, f, f == p);
        if (f != p) continue;
        switch (f) {
            case kPageMenu:
                BuildMainMenuPage(cdu);
                break;
            case kPageAircraft:
                BuildAircraftPage(cdu);
                break;
            case kPageDepArr:
                BuildAirportSetupPage(cdu);
                break;
            case kPageWpt:
                BuildWaypointSetupPage(cdu, 0);
                break;
        }
    }
    const bool hidden = FmsHiddenByMenu(cdu);
    const bool prog = p == kPageProg;
    // While the FMS is hidden the progress panel is neither shown nor removed and its page is not
    // built, though the key and the menu marks below still change.
    if (!hidden) {
        cdu.host.ShowProgressPanel(prog);
        if (prog) BuildProgressPage(cdu);
    }
    ShowFunctionPage(cdu, kPageProg, prog);
    SetMenuItemVisible(cdu, "mnuUndock", !prog);
    SetMenuItemVisible(cdu, "mnuFMSSep1", !prog);
}

void LineSelect(CduContext& cdu, int key) {
    const CduPageState& s = cdu.page;
    switch (s.page) {
        case kPageMenu:
            MenuLineSelect(cdu, key);
            break;
        case kPageAircraft:
            AircraftLineSelect(cdu, key);
            break;
        case kPageDepArr:
            if (s.depArrSubPage == kDepArrAirport)
                AirportSetupLineSelect(cdu, key);
            else if (s.depArrSubPage == kDepArrRunways)
                RunwaySelectionLineSelect(cdu, key);
            else
                ProcedureSelectionLineSelect(cdu, key);
            break;
        case kPageWpt:
            if (s.wptSubPage == kWptSetup)
                WaypointSetupLineSelect(cdu, key);
            else
                WaypointSelectionLineSelect(cdu, key);
            break;
        default:
            break;  // PROG: the line select keys do nothing
    }
}

void PrevPage(CduContext& cdu) {
    PagedRef list = PagedListOf(cdu.page);
    // The null test must come first, as the other tests read through the pointers. A list of one
    // page, or one already at its first page, is left without a redraw.
    if (!list.page || *list.count <= 1 || *list.page <= 1) return;
    --*list.page;
    RebuildPagedPage(cdu);
}

void NextPage(CduContext& cdu) {
    PagedRef list = PagedListOf(cdu.page);
    if (!list.page || *list.count <= 1 || *list.page >= *list.count) return;
    ++*list.page;
    RebuildPagedPage(cdu);
}

void ExecLampOn(CduContext& cdu) {
    // When the lamp is already lit the key's picture is left alone, so callers may call this after
    // every edit.
    if (cdu.page.execLamp) return;
    cdu.page.execLamp = true;
    cdu.assets.keys.SetOn(kKeyExec, true);
}

void LimitLegPages(const clsWaypoint& plan, CduPageState& page) {
    page.listAPageCount = plan.wptCount / kWaypointsPerPage + 1;
    // Deleting one of 5 waypoints while page 2 shows leaves 4 / 5 + 1 = 1 page, so the view moves
    // back to page 1.
    if (page.listAPage > page.listAPageCount) page.listAPage = page.listAPageCount;
}

void ExecLampOff(CduContext& cdu) {
    if (!cdu.page.execLamp) return;
    cdu.page.execLamp = false;
    cdu.assets.keys.SetOn(kKeyExec, false);
}

// The times restart with a route distance of 0; ExecutePlan restarts them again once the new route
// has its length.
void ResetActivePlan(CduContext& cdu) {
    RestartTimes(cdu.times, 0);
    cdu.lastPassage = {};
    ResetPlan(cdu.active, ReadAircraftProfile(cdu.settings));
}

void ExecutePlan(CduContext& cdu) {
    if (!cdu.page.execLamp) return;
    clsWaypoint& mod = cdu.modified;
    clsWaypoint& act = cdu.active;
    const std::string missing = CheckPlan(mod);
    if (!missing.empty()) {
        // The first character of the result is the page number as a digit and the rest is the
        // message: a leading '2' opens DEP/ARR. The page is selected first because building it
        // would wipe the message.
        SelectPage(cdu, missing[0] - '0');
        ShowMessage(cdu, missing.substr(1));
        return;
    }

    int32_t keep = 0;
    // Executing an edited plan of the same name keeps the waypoint being flown to, held within the
    // new route: index 7 becomes 4 when 5 waypoints remain, and -1 from an empty plan becomes 0.
    // It has to be read before ResetActivePlan empties the active plan.
    if (act.navData == mod.navData) {
        keep = act.activeIndex;
        if (keep > mod.wptCount - 1) keep = mod.wptCount - 1;
        if (keep < 0) keep = 0;
    }
    ResetActivePlan(cdu);
    ++cdu.planExecutions;
    CopyProfileAndEnds(mod, act);
    for (int i = 0; i < mod.wptCount; ++i) {
        // The defaults are written into the modified plan itself, so both plans hold the same
        // segment and kind afterwards.
        if (mod.wptSegment[i].empty()) mod.wptSegment[i] = "WPT";
        if (mod.wptSegment[i] == "WPT" && mod.wptKind[i].empty()) mod.wptKind[i] = "FIX";
        // The altitude loses its fraction on the way, and the -1 that stands for no altitude
        // passes through unchanged.
        AppendWaypoint(act, mod.wptIdent[i], mod.wptName[i], mod.wptKind[i], mod.wptLat[i],
                       mod.wptLon[i], mod.wptSpeed[i], TruncateToInt32(mod.wptAltitude[i]),
                       mod.wptFreq[i], mod.wptSegment[i], cdu.aircraft);
    }
    if (ReadObsReference(cdu.settings) == ObsReference::Station)
        SetStationDeclinations(act, cdu.DataDir());
    // Needs the complete route, so it follows the loop; likewise routeDistance has its final value
    // only when the times are restarted from it below.
    ComputeVerticalProfile(act, cdu.settings);
    RestartTimes(cdu.times, act.routeDistance);
    ExecLampOff(cdu);
    // Restored after the route has been rebuilt, when the waypoint it points to exists again.
    act.activeIndex = keep;
    Disengage(cdu.guidance, DisengageFor::NewActivePlan);
    if (cdu.page.page == kPageWpt) BuildWaypointSetupPage(cdu, 0);
}

}  // namespace volmira
