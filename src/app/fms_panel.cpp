/*
 * Picks the FMS panel from the page open now, so the answer changes with the page.
 */
#include "app/fms_panel.h"

#include "app/core.h"

namespace volmira {

PanelId FmsPanel(const Core& c) {
    return c.page.page == kPageProg ? PanelId::Cdu : PanelId::Fms;
}

}  // namespace volmira
