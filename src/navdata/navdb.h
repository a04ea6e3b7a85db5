// The navigation database: DATA/apt.txt (one line per runway), DATA/nav.txt (radio navaids) and
// DATA/fix.txt (fixes), fixed-column files that every lookup scans afresh, so a changed file takes
// effect at the next lookup. A lookup fills the CDU's selection list; the CDU then shows it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "navdata/columns.h"
#include "navdata/lists.h"
#include "navdata/waypoint_args.h"

namespace volmira {

// What FindWaypointEntries found.
enum class WaypointMatches {
    None,     // no entry
    One,      // exactly one, the only item of the selection list
    Several,  // the selection list holds them, sorted, on page 1
};

class NavDatabase {
  public:
    explicit NavDatabase(std::string dataDir) : dataDir_(std::move(dataDir)) {}

    const std::string& DataDir() const { return dataDir_; }
    std::string AirportFile() const;
    std::string NavaidFile() const;
    std::string FixFile() const;

    // Clears the selection list, then puts in every apt.txt line whose identifier (columns 1-4)
    // is the ident (blank-padded, or cut, to 4 characters; case counts), sorted without regard to
    // case on page 1 of (n - 1) div 6 + 1. False when there is none: the CDU reports it; on true
    // it opens the runway selection page.
    bool FindAirport(const std::string& ident, PagedList& selection) const;

    // Clears the selection list, then puts in "NAV" + every matching nav.txt line and "FIX" +
    // every matching fix.txt line (identifier columns 1-5). Several are sorted without regard to
    // case (the fixes before the navaids) on page 1.
    WaypointMatches FindWaypointEntries(const std::string& ident, PagedList& selection) const;

    // The entries of several identifiers in one reading of each file: for each identifier
    // (without its blanks) that has any, "NAV" + its nav.txt lines, then "FIX" + its fix.txt
    // lines, in the files' order.
    std::map<std::string, std::vector<std::string>> WaypointEntriesOf(
        const std::set<std::string>& idents) const;

  private:
    std::string dataDir_;
};

// A waypoint entry of the selection list is "NAV" or "FIX" followed by the file line: the
// field of the line's column c, three columns further right.
inline constexpr int kEntryPrefixLength = 3;
inline std::string EntryField(const std::string& entry, Column c) {
    return Field(entry, Column{c.first + kEntryPrefixLength, c.width});
}

// The waypoint of a selection-list entry ("NAV" or "FIX" + the file line): identifier, name,
// position, and for a navaid its kind and frequency (a fix gets kind "FIX", no frequency); no
// constraints, segment "WPT". Throws ConversionError when the position is not a number.
WaypointArgs WaypointFromEntry(const std::string& entry);

// Of the waypoint entries, the one nearest to (lat, lon) within limitNm, one of the sort named
// ("VOR" takes the VORs and DMVs, "NDB" the NDBs and DMNs, "FIX" the fixes; any other text none)
// before any other. Nothing when none lies within the limit; an entry whose position is not a
// number is passed over.
std::optional<WaypointArgs> NearestEntry(const std::vector<std::string>& entries, double lat,
                                         double lon, const std::string& sort, double limitNm);

// True when the file line is a record of the ident: the first width characters of the ident
// blank-padded to width are the first width characters of the line.
bool MatchesIdent(std::string_view line, const std::string& ident, int width);

}  // namespace volmira
