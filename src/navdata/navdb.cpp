/*
 * Looks up airports, navaids and fixes by identifier and turns a chosen waypoint entry into
 * waypoint data. Both lookups clear the caller's list and collect matching lines through one
 * scanner, which tests each line with MatchesIdent. The three-letter prefix put before waypoint
 * lines later tells WaypointFromEntry which kind of record it holds.
 */
#include "navdata/navdb.h"

#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/text.h"

namespace volmira {

namespace {

constexpr int kAirportIdentWidth = apt::kIdent.width;
constexpr int kWaypointIdentWidth = nav::kIdent.width;
// Adds prefix + line for every line of the file whose identifier matches; a missing file adds
// nothing.
void CollectMatches(const std::string& path, const std::string& ident, int width,
                    const std::string& prefix, std::vector<std::string>& out) {
    if (!FileExists(path)) return;
    TextLineReader reader;
    if (!reader.Open(path)) return;
    std::string_view line;
    while (reader.ReadLine(line))
        if (MatchesIdent(line, ident, width)) {
            std::string entry = prefix;
            entry.append(line.data(), line.size());
            out.push_back(std::move(entry));
        }
}

}  // namespace

bool MatchesIdent(std::string_view line, const std::string& ident, int width) {
    // Must come before the loop, which indexes the line up to width - 1.
    if (line.size() < static_cast<size_t>(width)) return false;
    for (int i = 0; i < width; ++i) {
        // The padding makes a short ident match whole identifiers only: at width 5, "ABC" needs
        // "ABC" and two blanks, so a line starting "ABCDE" fails.
        char want = i < static_cast<int>(ident.size()) ? ident[i] : ' ';
        if (line[i] != want) return false;
    }
    return true;
}

std::string NavDatabase::AirportFile() const {
    return JoinPath(dataDir_, "apt.txt");
}
std::string NavDatabase::NavaidFile() const {
    return JoinPath(dataDir_, "nav.txt");
}
std::string NavDatabase::FixFile() const {
    return JoinPath(dataDir_, "fix.txt");
}

bool NavDatabase::FindAirport(const std::string& ident, PagedList& selection) const {
    selection.items.clear();
    // No prefix here, so airport entries keep the file's own columns and EntryField would read
    // them three columns off.
    CollectMatches(AirportFile(), ident, kAirportIdentWidth, "", selection.items);
    if (selection.items.empty()) return false;
    SortAndPage(selection, kSelectionPerPage);
    return true;
}

WaypointMatches NavDatabase::FindWaypointEntries(const std::string& ident,
                                                 PagedList& selection) const {
    selection.items.clear();
    CollectMatches(NavaidFile(), ident, kWaypointIdentWidth, "NAV", selection.items);
    CollectMatches(FixFile(), ident, kWaypointIdentWidth, "FIX", selection.items);
    if (selection.items.empty()) return WaypointMatches::None;
    // With none or one match the page numbers keep their earlier values; only the sorted case sets
    // them.
    if (selection.items.size() == 1) return WaypointMatches::One;
    // The prefix takes part in the comparison, which is what puts "FIX" before "NAV".
    SortAndPage(selection, kSelectionPerPage);
    return WaypointMatches::Several;
}

WaypointArgs WaypointFromEntry(const std::string& entry) {
    WaypointArgs w;
    w.ident = TrimRight(EntryField(entry, nav::kIdent));
    w.name = TrimRight(EntryField(entry, nav::kName));
    w.lat = ToDecimal(TrimLeft(EntryField(entry, nav::kLat)));
    w.lon = ToDecimal(TrimLeft(EntryField(entry, nav::kLon)));
    if (Left(entry, kEntryPrefixLength) == "FIX") {
        w.kind = "FIX";
    } else {
        // Kind and frequency keep their column blanks here, whereas ProcedureLegFromLine trims
        // them.
        w.kind = EntryField(entry, nav::kKind);
        w.freq = EntryField(entry, nav::kFreq);
    }
    // -1 stands for no constraint.
    w.speed = -1;
    w.altitude = -1;
    w.segment = "WPT";
    return w;
}

}  // namespace volmira
