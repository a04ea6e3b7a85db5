// The X-Plane reader of awy.dat (640 and 1100) and the writer of awy.txt on any bytes, its points
// found among a few navaids and fixes; every line written is one that the program reads back.
#include <cstdlib>

#include "navdata/airways.h"
#include "volnav/airway_file.h"
#include "volnav/xplane_awy.h"

using namespace volmira;
using namespace volmira::volnav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<SourceStation> stations = [] {
        std::vector<SourceStation> s(2);
        s[0].ident = "SEA";
        s[0].position = {47.435361, -122.309611};
        s[0].region = RegionCodeOf("K1");
        s[1].type = StationType::Ndb;
        s[1].ident = "GRF";
        s[1].position = {47.0, -122.0};
        s[1].region = RegionCodeOf("K1");
        return s;
    }();
    static const std::vector<SourceFix> fixes = [] {
        std::vector<SourceFix> f(2);
        f[0].ident = "MCKEN";
        f[0].position = {46.867694, -122.562617};
        f[0].region = RegionCodeOf("K1");
        f[1].ident = "ONALS";
        f[1].position = {46.63585, -122.664247};
        f[1].region = RegionCodeOf("K1");
        return f;
    }();
    MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
    LineReader lines(source);
    AirwayFileBuilder builder(stations, fixes);
    SourceData d;
    BadLines bad;
    try {
        ReadXPlaneAwy(
            lines, [&](const SourceAirwaySegment& s) { builder.Add(s); }, d, bad);
    } catch (const InputError&) {
        return 0;
    }
    builder.Finish();
    const std::string_view content = builder.Content();
    for (size_t at = 0; at < content.size(); at += awy::kLineLength + 2) {
        AirwaySegment s;
        if (!AirwaySegmentFromLine(content.substr(at, awy::kLineLength), s)) std::abort();
    }
    return 0;
}
