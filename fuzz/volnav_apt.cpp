// The X-Plane reader of apt.dat (airports and runways) and the database builder on any bytes.
#include "volnav/xplane_apt.h"
#include "volnav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace volmira::volnav;
    return FuzzXPlaneReader(
        data, size, [](LineReader& l, SourceData& d, BadLines& b) { ReadXPlaneApt(l, d, b); });
}
