// OurAirports' CSV readers and the database builder on any bytes, split into the three files
// at the first two form feeds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "volnav/database_builder.h"
#include "volnav/ourairports.h"

using namespace volmira::volnav;

// Cuts the input into airports, runways and navaids, has one reader gather all three into the same
// SourceData, then builds the database from whatever was gathered. Without a form feed the whole
// input is the airports file and the other two are empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view part[3];
    for (int i = 0; i < 2; ++i) {
        size_t cut = all.find('\f');
        part[i] = all.substr(0, cut);
        all = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    }
    part[2] = all;
    SourceData d;
    OurAirportsReader reader(d);
    BadLines bad;
    Tally skipped;
    for (int i = 0; i < 3; ++i) {
        MemorySource source(part[i]);
        LineReader lines(source);
        // The try block sits inside the loop so that an InputError in one file still lets the next
        // be read.
        try {
            if (i == 0) reader.Airports(lines, bad);
            if (i == 1) reader.Runways(lines, bad, skipped);
            if (i == 2) reader.Navaids(lines, bad);
        } catch (const InputError&) {
        }
    }
    Database db;
    AddRunwayEnds(d.airports, {}, db.apt);
    AddNavaids(d.stations, db.nav, &db.navDecl);
    return 0;
}
