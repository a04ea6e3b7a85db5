// X-Plane fix.dat, version 600 and 1101 to 1200: named fixes with their position (and, from
// 1200, a name).
#pragma once

#include "volnav/source_data.h"
#include "volnav/xplane_common.h"

namespace volmira::volnav {

int ReadXPlaneFix(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick = {});

}  // namespace volmira::volnav
