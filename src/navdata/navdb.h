// The navigation database: DATA/apt.txt (one line per runway), DATA/nav.txt (radio navaids) and
// DATA/fix.txt (fixes), fixed-column files that every lookup scans afresh, so a changed file takes
// effect at the next lookup. A lookup fills the CDU's selection list; the CDU then shows it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// True when the file line is a record of the ident: the first width characters of the ident
// blank-padded to width are the first width characters of the line.
bool MatchesIdent(std::string_view line, const std::string& ident, int width);

}  // namespace volmira
