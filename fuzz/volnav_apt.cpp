// The X-Plane reader of apt.dat (airports and runways) and the database builder on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "volnav/database_builder.h"
#include "volnav/xplane_apt.h"

using namespace volmira::volnav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
    LineReader lines(source);
    SourceData d;
    BadLines bad;
    try {
        ReadXPlaneApt(lines, d, bad);
    } catch (const InputError&) {
        return 0;
    }
    Database db;
    AddRunwayEnds(d.airports, d.localisers, db.apt);
    AddNavaids(d.stations, db.nav);
    AddFixes(d.fixes, db.fix);
    return 0;
}
