// OurAirports' CSV files: airports.csv (identifiers, names, types), runways.csv (the two ends
// of each runway) and navaids.csv (VOR, VOR-DME, VORTAC, NDB, NDB-DME; DME and TACAN are
// counted and passed over). The source has no ILS and no fixes.
#pragma once

#include <string>
#include <unordered_map>

#include "volnav/line_reader.h"
#include "volnav/source_data.h"

namespace volmira::volnav {

// Reads the three files into one SourceData; each reader throws InputError when a column it
// needs is missing, and counts the records it cannot read in `bad`.
class OurAirportsReader {
  public:
    explicit OurAirportsReader(SourceData& out) : out_(out) {}
    // airports.csv: the airports that can have runways (not heliports, balloon ports or closed
    // ones) go to out.airports.
    void Airports(LineReader& lines, BadLines& bad);
    // runways.csv: the open runways of the airports read before; the records passed over are
    // counted in `skipped`.
    void Runways(LineReader& lines, BadLines& bad, Tally& skipped);
    // navaids.csv: VORs and NDBs go to out.stations, with the DME their type states.
    void Navaids(LineReader& lines, BadLines& bad);

  private:
    SourceData& out_;
    // Where each airport of airports.csv went: its index in out.airports, -1 when passed over.
    std::unordered_map<std::string, long> index_;
};

}  // namespace volmira::volnav
