// X-Plane apt.dat, versions 850 to 1100: airports (row codes 1, 16, 17) with their land (100)
// and water (101) runways; helipads (102) are counted, every other row is passed over.
#pragma once

#include "volnav/source_data.h"
#include "volnav/xplane_common.h"

namespace volmira::volnav {

// Appends the airports to out.airports. Lines that cannot be read are counted in bad and
// skipped. Returns the file's version; throws InputError for a file of another version.
int ReadXPlaneApt(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick = {});

}  // namespace volmira::volnav
