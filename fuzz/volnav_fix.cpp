// The X-Plane reader of fix.dat and the database builder on any bytes.
#include "volnav/xplane_fix.h"
#include "volnav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace volmira::volnav;
    return FuzzXPlaneReader(
        data, size, [](LineReader& l, SourceData& d, BadLines& b) { ReadXPlaneFix(l, d, b); });
}
