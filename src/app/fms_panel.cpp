#include "app/fms_panel.h"

#include "app/core.h"

namespace volmira {

bool FmsHidden(const Core& c) {
    const MenuItem* item = c.fmsMenu.Find("mnuFMSHide");
    return item && item->checked;
}

PanelId FmsPanel(const Core& c) {
    return c.page.page == kPageProg ? PanelId::Cdu : PanelId::Fms;
}

void ShowHideFms(Core& c) {
    const bool hide = !FmsHidden(c);
    c.shell.SetPanelVisible(FmsPanel(c), !hide);
    if (MenuItem* item = c.ndMenu.Find("mnuNDHide")) item->caption = hide ? "Show FMS" : "Hide FMS";
    if (MenuItem* item = c.fmsMenu.Find("mnuFMSHide")) item->checked = hide;
}

}  // namespace volmira
