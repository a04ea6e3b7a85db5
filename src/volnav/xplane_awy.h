// X-Plane awy.dat, version 640 (FlightGear's) and 1100: one airway segment a line, with the
// names of the airways that use it joined by "-".
//   640:  ident lat lon ident lat lon level base top names
//   1100: ident region sort ident region sort direction level base top names
// (sort 11 a fix, 2 an NDB, 3 a VOR; direction N both ways, F forward, B backward; level 1 low,
// 2 high; base and top in hundreds of feet).
#pragma once

#include <functional>

#include "volnav/source_data.h"
#include "volnav/xplane_common.h"

namespace volmira::volnav {

// Each segment read goes to `segment` at once (the file is not kept); returns the version
// (throws InputError for another). Lines that cannot be read are counted in bad and skipped.
int ReadXPlaneAwy(LineReader& lines, const std::function<void(const SourceAirwaySegment&)>& segment,
                  SourceData& out, BadLines& bad, const ProgressTick& tick = {});

}  // namespace volmira::volnav
