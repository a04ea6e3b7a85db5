/*
 * Carries out what the menus and the mouse do to the FMS and ND panels. The check marks in the FMS
 * menu are the state itself, not a copy: hiding, undocking and saving positions all read them to
 * decide what to do. Positions travel through the settings, with separate keys for the docked and
 * the undocked FMS, so each place is written before the panel leaves it and read when it returns.
 */
#include "app/instrument_windows.h"

#include <clocale>

#include "app/core.h"
#include "app/glue.h"
#include "cdu/pages.h"
#include "cdu/screen.h"
#include "display/nd_controls.h"

namespace volmira {

namespace {

// An item the menu does not have counts as unchecked.
bool Checked(const Core& core, const char* item) {
    const MenuItem* m = core.fmsMenu.Find(item);
    return m && m->checked;
}

void SetChecked(Core& core, const char* item, bool checked) {
    if (MenuItem* m = core.fmsMenu.Find(item)) m->checked = checked;
}

PanelId FmsPanel(const Core& core) {
    return core.page.page == kPageProg ? PanelId::Cdu : PanelId::Fms;
}

void WritePosition(Core& core, PanelId panel, const char* section, const char* keyX,
                   const char* keyY) {
    const PanelPosition at = core.shell.GetPanelPosition(panel);
    core.settings.WriteInteger(section, keyY, at.top);
    core.settings.WriteInteger(section, keyX, at.left);
}

// The panel, the caption in the ND menu and the check mark change together; the caption names what
// the next click will do.
void HideFms(Core& core) {
    core.shell.SetPanelVisible(FmsPanel(core), false);
    if (MenuItem* m = core.ndMenu.Find("mnuNDHide")) m->caption = "Show FMS";
    SetChecked(core, "mnuFMSHide", true);
}

void ShowFms(Core& core) {
    core.shell.SetPanelVisible(FmsPanel(core), true);
    if (MenuItem* m = core.ndMenu.Find("mnuNDHide")) m->caption = "Hide FMS";
    SetChecked(core, "mnuFMSHide", false);
}

}  // namespace

void CreateFmsWindow(Core& core) {
    core.screen = CduScreen{};
    core.page = CduPageState{};
    // Read after the page state is reset, since the fresh CduPageState would overwrite it.
    core.page.transitionAltitude = core.settings.ReadInteger("FMS", "TRANSALT", 14000);
    core.shell.SetPanelSize(PanelId::Fms, kFmsBodyArea.Width(), kFmsBodyArea.Height());
    core.shell.MovePanel(PanelId::Fms, core.settings.ReadInteger("FMS", "FMSX", 0),
                         core.settings.ReadInteger("FMS", "FMSY", 0));
}

bool FmsHidden(const Core& core) {
    return Checked(core, "mnuFMSHide");
}

bool FmsUndocked(const Core& core) {
    return Checked(core, "mnuUndock");
}

void ShowHideFms(Core& core) {
    if (FmsHidden(core))
        ShowFms(core);
    else
        HideFms(core);
}

void mnuNDHideClick(Core& core) {
    ShowHideFms(core);
}

void mnuFMSHideClick(Core& core) {
    if (!FmsHidden(core)) HideFms(core);
}

void mnuUndockClick(Core& core) {
    Shell& shell = core.shell;
    Settings& ini = core.settings;
    if (!FmsUndocked(core)) {
        SetChecked(core, "mnuUndock", true);
        // The place is written before the panel is undocked and moved, because afterwards
        // GetPanelPosition would no longer give the docked one. Docked at 40, 60, the panel leaves
        // 40 in FMSX and 60 in FMSY, and the next docking moves it back there.
        WritePosition(core, PanelId::Fms, "FMS", "FMSX", "FMSY");
        shell.UndockPanel(PanelId::Fms);
        shell.SetPanelVisible(PanelId::Fms, true);
        shell.MovePanel(PanelId::Fms, ini.ReadInteger("FMS", "FMSX2", 0),
                        ini.ReadInteger("FMS", "FMSY2", 0));
    } else {
        SetChecked(core, "mnuUndock", false);
        WritePosition(core, PanelId::Fms, "FMS", "FMSX2", "FMSY2");
        shell.DockPanel(PanelId::Fms);
        shell.SetPanelVisible(PanelId::Fms, true);
        shell.MovePanel(PanelId::Fms, ini.ReadInteger("FMS", "FMSX", 0),
                        ini.ReadInteger("FMS", "FMSY", 0));
    }
}

void QuitProgram(Core& core, bool ask) {
    if (ask) {
        // Yes calls this function again with ask false, which takes the path below. The lambda
        // holds the core by reference, so the core must outlive the open question.
        AskYesNo(core.shell, "Quit Volmira", "Do you really want to quit Volmira?",
                 [&core] { QuitProgram(core, false); });
        return;
    }
    // The positions are read from the shell, so they are saved before it is told to terminate.
    SavePanelPositions(core);
    std::setlocale(LC_ALL, "C");
    core.shell.Terminate();
}

void SavePanelPositions(Core& core) {
    // The check mark picks the keys, so the place of the other state keeps its last written value.
    if (FmsUndocked(core))
        WritePosition(core, PanelId::Fms, "FMS", "FMSX2", "FMSY2");
    else
        WritePosition(core, PanelId::Fms, "FMS", "FMSX", "FMSY");
    WritePosition(core, PanelId::Nd, core.nd.mini ? "MINI" : "NORMAL", "X", "Y");
    WritePosition(core, PanelId::Cdu, "FMS", "CDUX", "CDUY");
}

bool MenuItemClick(Core& core, const std::string& name) {
    const MenuItem* nd = core.ndMenu.Find(name);
    const MenuItem* fms = core.fmsMenu.Find(name);
    // The name is looked up in both menus, and one visible match is enough. An item that is
    // present but invisible does nothing, even though its name is handled below.
    if (name.empty() || (!(nd && nd->visible) && !(fms && fms->visible))) return false;
    static const char* const kPageItems[5] = {"mnuFMSMenu", "mnuFMSAircraft", "mnuFMSDepArr",
                                              "mnuFMSWpt", "mnuFMSProg"};
    // The index in kPageItems is the page number given to SelectPage, so the order of the names
    // must follow the page numbers: mnuFMSWpt selects page 3.
    for (int p = 0; p < 5; ++p)
        if (name == kPageItems[p]) {
            SelectPage(core, p);
            return true;
        }
    // Most names map to one fixed action; mnuFMSScale toggles instead, turning the arcs on when
    // rangeArcs is 0 and off otherwise.
    if (name == "mnuNDHide")
        mnuNDHideClick(core);
    else if (name == "mnuNDExit" || name == "mnuFMSExit")
        QuitProgram(core, true);
    else if (name == "mnuFMSHide")
        mnuFMSHideClick(core);
    else if (name == "mnuUndock")
        mnuUndockClick(core);
    else if (name == "mnuFMSMap" || name == "mnuFMSPln")
        SetNdMode(core, name == "mnuFMSMap" ? kNdMap : kNdPln);
    else if (name == "mnuFMSHDG" || name == "mnuFMSTRK")
        SetOrientation(core, name == "mnuFMSTRK");
    else if (name == "mnuFMSScale")
        SetRangeArcs(core, core.nd.rangeArcs == 0);
    else
        return false;  // a separator
    return true;
}

void imgNDMouseDown(Core& core, MouseButton button, int x, int y) {
    if (button != MouseButton::Left) return;
    // NdClick runs the operation of the area it hits, so it is called exactly once per press, and
    // a drag starts only when it reports no area.
    if (!NdClick(core, x, y)) core.shell.StartPanelDrag(PanelId::Nd);
}

CduCursor imgNDMouseMove(const Core& core, int x, int y) {
    // The hit test takes the ND size, as the click areas depend on it.
    return NdHitTest(core.nd.mini, x, y) == NdArea::None ? CduCursor::Arrow : CduCursor::Finger;
}

void imgFMSMouseDown(Core& core, MouseButton button) {
    if (button == MouseButton::Left) core.shell.StartPanelDrag(PanelId::Fms);
}

void imgCDUMouseDown(Core& core, MouseButton button, bool ndWindow) {
    if (button == MouseButton::Left)
        core.shell.StartPanelDrag(ndWindow ? PanelId::Cdu : PanelId::Fms);
}

void imgActiveMouseUp(Core& core) {
    core.shell.ActivateFmsWindow();
}

}  // namespace volmira
