// The X-Plane reader of nav.dat (navaids and localisers) and the database builder on any bytes.
#include "volnav/xplane_nav.h"
#include "volnav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace volmira::volnav;
    return FuzzXPlaneReader(
        data, size, [](LineReader& l, SourceData& d, BadLines& b) { ReadXPlaneNav(l, d, b); });
}
