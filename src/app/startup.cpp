/*
 * Takes the program from reset plans and pages to a running display in one pass, with positions,
 * intervals and options read from the settings. The two checks that can fail come before this
 * function shows a window, docks a panel or sets a timer, so the caller can run it again after a
 * false return.
 */
#include "app/startup.h"

#include "app/core.h"
#include "app/glue.h"
#include "app/hotkeys.h"
#include "app/simulator.h"
#include "cdu/pages.h"
#include "display/cdu_render.h"
#include "flightplan/plan.h"

namespace volmira {

bool StartUp(Core& core, bool mini, bool hideStartDialog) {
    Shell& shell = core.shell;
    Settings& settings = core.settings;

    core.page.pageIndex = 0;
    ResetPlan(core.modified, ReadAircraftProfile(settings));
    ResetActivePlan(core);
    ApplyCduColours(core);

    if (!FindSimulator(core)) {
        Tell(shell, MessageKind::Information, "Volmira", "Please Execute Flight Simulator First!!");
        return false;
    }
    if (!LocateSimulator(core)) return false;
    OpenSimulatorLink(core);

    if (hideStartDialog) shell.HideStartDialog();
    shell.ShowWindows();

    shell.DockPanel(PanelId::Fms);
    shell.SetPanelVisible(PanelId::Fms, true);
    shell.DockPanel(PanelId::Nd);
    shell.DockPanel(PanelId::Cdu);
    shell.SetPanelVisible(PanelId::Nd, true);
    shell.SetPanelVisible(PanelId::Cdu, false);

    SetupNdSize(core, mini);
    const char* size = mini ? "MINI" : "NORMAL";
    // The size name is also the settings section, so Normal and Mini each have their own ND
    // position; the CDU position is shared.
    shell.MovePanel(PanelId::Nd, settings.ReadInteger(size, "X", 0),
                    settings.ReadInteger(size, "Y", 0));
    shell.MovePanel(PanelId::Cdu, settings.ReadInteger("FMS", "CDUX", 0),
                    settings.ReadInteger("FMS", "CDUY", 0));

    // An interval stored as 0 leaves that timer stopped; the defaults apply when the setting is
    // absent.
    shell.SetTimerInterval(TimerId::Nd, settings.ReadInteger("COMMON", "INTERVAL1", 500));
    shell.SetTimerInterval(TimerId::Vs, settings.ReadInteger("COMMON", "INTERVAL2", 2000));

    LoadHotKeys(core);
    SelectPage(core, kPageMenu);

    shell.ShowWindows();
    shell.SetPanelVisible(PanelId::Nd, true);
    shell.SetPanelVisible(PanelId::Cdu, false);
    shell.BringSimulatorToFront();

    SetRangeArcs(core, settings.ReadInteger("COMMON", "NDSCALE", 1) == 1);
    SetOrientation(core, settings.ReadInteger("COMMON", "NDCOMPASS", 0) != 0);
    return true;
}

}  // namespace volmira
