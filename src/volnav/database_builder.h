// Turns what the readers found into the lines of apt.txt, nav.txt and fix.txt: runway ends with
// heading, length and ILS; navaids with their kind (a VOR or NDB with a DME beside it becomes a
// DMV or DMN); fixes. Whatever cannot be written is counted by its reason.
#pragma once

#include <string>
#include <vector>

#include "volnav/data_lines.h"
#include "volnav/source_data.h"
#include "volnav/tally.h"

namespace volmira::volnav {

struct DataFileLines {
    std::vector<std::string> lines;
    Tally written;  // what the lines are, by sort ("VOR", "runway ends with an ILS")
    Tally leftOut;  // what was not written, by reason
    Tally notes;    // changes to what was written ("names cut to 24 characters")
};

struct Database {
    DataFileLines apt, nav, fix;
    DataFileLines navDecl;  // navdecl.txt: the declinations of the VORs of nav.txt
};

// A DME this close to a VOR or NDB of the same identifier (and, for a VOR, frequency) is taken
// to stand beside it.
inline constexpr double kCollocatedNm = 3.0;

// One line per runway end; the ILS frequency and course come from the localiser of the same
// airport and runway.
void AddRunwayEnds(const std::vector<SourceAirport>& airports,
                   const std::vector<SourceLocaliser>& localisers, DataFileLines& apt);
// With navDecl, each VOR written whose declination the source states also gets its line there.
void AddNavaids(const std::vector<SourceStation>& stations, DataFileLines& nav,
                DataFileLines* navDecl = nullptr);
void AddFixes(const std::vector<SourceFix>& fixes, DataFileLines& fix);

// The designator as the runway key of an ILS: "1L" and "01L" are the same runway.
std::string RunwayKey(const std::string& designator);

}  // namespace volmira::volnav
