/*
 * Connects the lower layers, which take just the parts they need, to the whole Core. Most
 * functions here unpack the Core, call the guidance, display or CDU function of the same or a
 * similar name, and store or show what comes back. Guidance results go through Apply, which keeps
 * the new state before sending the writes to the simulator; user actions then usually redraw the
 * display. CoreCduHost is the way back, through which the CDU reaches the shell and these
 * functions.
 */
#include "app/glue.h"

#include "app/hotkeys.h"
#include "app/instrument_windows.h"
#include "cdu/prog_page.h"
#include "cdu/wpt_pages.h"
#include "display/cdu_render.h"
#include "display/nd_controls.h"
#include "display/nd_draw.h"
#include "guidance/times.h"
#include "simlink/detection.h"

namespace volmira {

namespace {

// An item missing from the menu is passed over silently.
void Check(Core& c, const char* item, bool checked) {
    if (MenuItem* m = c.fmsMenu.Find(item)) m->checked = checked;
}

void RebuildWaypointPage(Core& c) {
    if (c.page.page == kPageWpt) BuildWaypointSetupPage(c, 0);
}

// The mode decides what a step moves. In MAP it changes the leg being flown, through DirectTo, and
// does nothing while no waypoint is active; in PLN it moves just the page index over the modified
// plan and leaves the guidance alone. The display is redrawn in either case.
void Step(Core& c, int delta) {
    clsWaypoint& act = c.active;
    clsWaypoint& mod = c.modified;
    if (act.wptCount > 0 && c.nd.mode == kNdMap) {
        if (act.activeIndex >= 0) {
            act.activeIndex = StepWaypointIndex(act.activeIndex, delta, act.wptCount);
            c.guidance = DirectTo(c.aircraft, c.guidance, act.activeIndex);
        }
    } else if (c.nd.mode == kNdPln && mod.wptCount > 0) {
        c.page.pageIndex = StepWaypointIndex(c.page.pageIndex, delta, mod.wptCount);
        RebuildWaypointPage(c);
    }
    DrawNavDisplay(c);
}

void SetScale(Core& c, double scale) {
    c.nd.view.scale = scale;
    DrawNavDisplay(c);
}

// The result's state and what it changes in the active plan kept, its writes sent.
void Apply(Core& c, const GuidanceResult& r) {
    c.guidance = r.state;
    KeepProgress(r, c.active, c.lastPassage);
    SendWrites(c.sim, r.writes.List());
}

void ShowPassage(Core& c, bool passage) {
    // The page is rebuilt only when a waypoint was passed and the PROG page is the one showing.
    if (passage && c.page.page == kPageProg) BuildProgressPage(c);
}

// Holds a plain reference to the Core that owns it, so it cannot outlive what it refers to.
class CoreCduHost : public CduHost {
  public:
    explicit CoreCduHost(Core& core) : c_(core) {}
    void ShowProgressPanel(bool prog) override {
        // The two panels take turns: exactly one of them is made visible.
        c_.shell.SetPanelVisible(PanelId::Fms, !prog);
        c_.shell.SetPanelVisible(PanelId::Cdu, prog);
    }
    void UpdateScreen() override { c_.shell.UpdateScreen(); }
    void SetRefreshInterval(int intervalMs) override {
        c_.shell.SetTimerInterval(TimerId::Nd, intervalMs);
    }
    void ReloadHotKeys() override { LoadHotKeys(c_); }
    void Quit() override { QuitProgram(c_, false); }
    // The member hides the free function of the same name, so the volmira:: qualifier is needed to
    // reach it.
    void SetNdMode(int mode) override { volmira::SetNdMode(c_, mode); }
    void SetOrientation(bool trackUp) override { volmira::SetOrientation(c_, trackUp); }
    void SetRangeArcs(bool on) override { volmira::SetRangeArcs(c_, on); }
    void StepForward() override { volmira::StepForward(c_); }

  private:
    Core& c_;
};

}  // namespace

void SetNdMode(Core& c, int mode) {
    // Any value other than kNdPln counts as MAP, which keeps the two menu marks and the two key
    // lights opposite. Drawing the display is left to others, unlike in SetRangeArcs and
    // SetOrientation.
    c.nd.mode = mode == kNdPln ? kNdPln : kNdMap;
    const bool map = c.nd.mode == kNdMap;
    Check(c, "mnuFMSMap", map);
    Check(c, "mnuFMSPln", !map);
    c.assets.keys.SetOn(kKeyMap, map);
    c.assets.keys.SetOn(kKeyPln, !map);
    RebuildWaypointPage(c);
}

void SetRangeArcs(Core& c, bool on) {
    c.nd.rangeArcs = on ? 1 : 0;
    Check(c, "mnuFMSScale", on);
    c.assets.keys.SetOn(kKeyScale, on);
    DrawNavDisplay(c);
}

void SetOrientation(Core& c, bool trackUp) {
    c.nd.orientation = trackUp ? kTrackUp : kHeadingUp;
    Check(c, "mnuFMSHDG", !trackUp);
    Check(c, "mnuFMSTRK", trackUp);
    c.assets.keys.SetOn(kKeyHdg, !trackUp);
    c.assets.keys.SetOn(kKeyTrk, trackUp);
    DrawNavDisplay(c);
}

void StepForward(Core& c) {
    Step(c, 1);
}
void StepBack(Core& c) {
    Step(c, -1);
}

void RangeUp(Core& c) {
    SetScale(c, RangeUpScale(c.nd.view.scale));
}
void RangeDown(Core& c) {
    SetScale(c, RangeDownScale(c.nd.view.scale));
}

void SetupNdSize(Core& c, bool mini) {
    const Picture& background = c.assets.NdPictures(mini).background;
    c.shell.SetPanelSize(PanelId::Nd, background.Width(), background.Height());
    // The CDU panel takes the size of its mini background whatever the ND's size is.
    c.shell.SetPanelSize(PanelId::Cdu, c.assets.cduMiniBack.Width(), c.assets.cduMiniBack.Height());
    SetupNdPictures(c.assets, c.nd, mini, c.settings);
    // Read after SetupNdPictures has worked on c.nd, so that the view uses the centre of the
    // layout now in force.
    c.nd.view.centreX = c.nd.layout.centre.x;
    c.nd.view.centreY = c.nd.layout.centre.y;
}

// Returns true when the click hit a control and was acted on. The hit test depends on nd.mini, so
// x and y must belong to the size now shown.
bool NdClick(Core& c, int x, int y) {
    switch (NdHitTest(c.nd.mini, x, y)) {
        case NdArea::Lnav:
            LnavSwitch(c);
            return true;
        case NdArea::Vnav:
            VnavSwitch(c);
            return true;
        case NdArea::WptLeft:
            StepBack(c);
            return true;
        case NdArea::WptRight:
            StepForward(c);
            return true;
        case NdArea::RngLeft:
            RangeDown(c);
            return true;
        case NdArea::RngRight:
            RangeUp(c);
            return true;
        case NdArea::None:
            break;
    }
    return false;
}

double NdRangeNm(const Core& c) {
    return RangeAtRing(c.nd.view.scale);
}

void DrawNavDisplay(Core& c) {
    // The NdScene argument selects the display layer's overload; this is not a recursive call.
    DrawNavDisplay(NdScene{c.assets, c.nd, c.active, c.modified, c.projection, c.page.pageIndex,
                           c.times, c.aircraft, c.guidance, c.page.execLamp, c.altitudeArcDistance,
                           c.simVersion});
}

void ApplyCduColours(Core& c) {
    ApplyCduColours(c.assets, c.settings);
}

SimTarget SimTargetOf(const Core& c) {
    return SimTarget{c.sim.version, c.sim.map};
}

void LnavSwitch(Core& c) {
    // The inner LnavSwitch is the guidance overload, which returns its result; nothing reaches the
    // simulator until Apply sends it.
    Apply(c,
          LnavSwitch(c.aircraft, c.active, c.guidance, LnavTrackMode(c.settings), SimTargetOf(c)));
    DrawNavDisplay(c);
}

void VnavSwitch(Core& c) {
    Apply(c, VnavSwitch(c.aircraft, c.active, c.guidance, SimTargetOf(c)));
    DrawNavDisplay(c);
}

void GuidanceStep(Core& c) {
    // The result is held because passed is needed after Apply, when the progress page can be built
    // from the updated plan.
    const GuidanceResult r =
        GuidanceStep(c.aircraft, c.active, c.times, c.guidance, SimTargetOf(c));
    Apply(c, r);
    ShowPassage(c, r.passed);
}

void UpdateTimes(Core& c) {
    UpdateTimes(c.aircraft, c.guidance, c.active, c.times);
}

bool LocateSimulator(DetectionPlatform& platform, const std::string& simVersion, Settings& settings,
                     Shell& shell) {
    const ModuleLocation module = LocateSimulatorModule(platform, simVersion, settings);
    // A missing module is reported to the user with its path and returned as false; nothing is
    // thrown for it here.
    if (!module.found)
        Tell(shell, MessageKind::Warning, "Volmira", module.path + "\n" + "Not Found.");
    return module.found;
}

std::unique_ptr<CduHost> MakeCduHost(Core& c) {
    // Runs while the Core is still being constructed, so the host may store the reference but must
    // not use the Core yet.
    return std::make_unique<CoreCduHost>(c);
}

}  // namespace volmira
