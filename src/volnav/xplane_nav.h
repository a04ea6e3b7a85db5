// X-Plane nav.dat, version 810 and 1100 to 1200: NDBs (row code 2), VORs (3), localisers (4 with
// a glide slope, 5 alone) and DMEs (12, 13). Glide slopes, marker beacons and the landing
// system points of the later versions are counted and passed over.
#pragma once

#include "volnav/source_data.h"
#include "volnav/xplane_common.h"

namespace volmira::volnav {

// Appends to out.stations (VORs with their declination, the slaved variation) and
// out.localisers; returns the version (throws InputError for
// another). Lines that cannot be read are counted in bad and skipped.
int ReadXPlaneNav(LineReader& lines, SourceData& out, BadLines& bad, const ProgressTick& tick = {});

}  // namespace volmira::volnav
