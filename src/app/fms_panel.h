// Which panel is the FMS, and showing or hiding it (FmsHidden and ShowHideFms are those of the
// windows, app/windows.h).
#pragma once

#include "app/shell.h"
#include "app/windows.h"

namespace volmira {

struct Core;

// The FMS panel of the current page: pnlCDU on the PROG page, pnlFMS on the others.
PanelId FmsPanel(const Core& core);

}  // namespace volmira
