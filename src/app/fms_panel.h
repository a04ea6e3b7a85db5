// Which panel is the FMS, and showing or hiding it.
#pragma once

#include "app/shell.h"

namespace volmira {

struct Core;

// The FMS hidden state: the check mark of mnuFMSHide.
bool FmsHidden(const Core& core);
// The FMS panel of the current page: pnlCDU on the PROG page, pnlFMS on the others.
PanelId FmsPanel(const Core& core);
// Hides the FMS panel (caption of mnuNDHide "Show FMS", mnuFMSHide checked) or shows it again
// (caption "Hide FMS", unchecked).
void ShowHideFms(Core& core);

}  // namespace volmira
