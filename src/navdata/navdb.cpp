/*
 * Looks up airports, navaids and fixes by scanning fixed-column text files line by line, keeping
 * no index between calls. Matching lines become text entries, those for waypoints tagged with the
 * file they came from. WaypointFromEntry later relies on that tag to decode an entry, and
 * NearestEntry decodes a whole set of them to choose one by kind and distance.
 */
#include "navdata/navdb.h"

#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/geo.h"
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
    // A file that cannot be opened adds nothing, just like a missing one, so callers see both as
    // no match.
    if (!reader.Open(path)) return;
    std::string_view line;
    while (reader.ReadLine(line))
        if (MatchesIdent(line, ident, width)) {
            // The view does not own its characters, so the line is copied into the entry before
            // the next read.
            std::string entry = prefix;
            entry.append(line.data(), line.size());
            out.push_back(std::move(entry));
        }
}

}  // namespace

bool MatchesIdent(std::string_view line, const std::string& ident, int width) {
    // Lines are not padded: with width 5 the line "ABC" fails even for the ident "ABC". The test
    // also keeps line[i] in range.
    if (line.size() < static_cast<size_t>(width)) return false;
    for (int i = 0; i < width; ++i) {
        // With width 4, "AB" matches only lines starting "AB" and two blanks, while "ABCDE" is
        // compared as "ABCD".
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
    // A single entry needs no sorting, so page and pageCount keep the values they had before the
    // call.
    if (selection.items.size() == 1) return WaypointMatches::One;
    SortAndPage(selection, kSelectionPerPage);
    return WaypointMatches::Several;
}

std::map<std::string, std::vector<std::string>> NavDatabase::WaypointEntriesOf(
    const std::set<std::string>& idents) const {
    std::map<std::string, std::vector<std::string>> found;
    const size_t width = static_cast<size_t>(kWaypointIdentWidth);
    auto collect = [&](const std::string& path, const char* prefix) {
        if (!FileExists(path)) return;
        TextLineReader reader;
        if (!reader.Open(path)) return;
        std::string_view line;
        while (reader.ReadLine(line)) {
            // The key is cut from the line and trimmed, so a requested ident with trailing blanks
            // or more than the column's width finds nothing here. MatchesIdent then turns away
            // lines too short to hold the column.
            std::string ident = TrimRight(std::string(line.substr(0, width)));
            if (idents.count(ident) == 0 || !MatchesIdent(line, ident, kWaypointIdentWidth))
                continue;
            found[ident].push_back(prefix + std::string(line));
        }
    };
    collect(NavaidFile(), "NAV");
    collect(FixFile(), "FIX");
    return found;
}

namespace {
bool OfSort(const WaypointArgs& w, const std::string& sort) {
    if (sort == "VOR") return w.kind == "VOR" || w.kind == "DMV";
    if (sort == "NDB") return w.kind == "NDB" || w.kind == "DMN";
    if (sort == "FIX") return w.kind == "FIX";
    return false;
}
}  // namespace

std::optional<WaypointArgs> NearestEntry(const std::vector<std::string>& entries, double lat,
                                         double lon, const std::string& sort, double limitNm) {
    std::optional<WaypointArgs> found;
    bool foundOfSort = false;
    double best = 0;
    for (const std::string& entry : entries) {
        WaypointArgs w;
        try {
            w = WaypointFromEntry(entry);
        } catch (const ConversionError&) {
            continue;
        }
        const double d = GreatCircleDistance(lat, lon, w.lat, w.lon);
        // Written as a negation so that a NaN distance is rejected too; a distance equal to the
        // limit is accepted.
        if (!(d <= limitNm)) continue;
        const bool ofSort = OfSort(w, sort);
        // Sort outranks distance. With sort "VOR" and limit 50, a VOR at 30 NM replaces a fix at 2
        // NM, and a fix read after it cannot win back. Within the same rank only a strictly
        // smaller distance replaces, so the earlier of two equals stays.
        if (!found || (ofSort && !foundOfSort) || (ofSort == foundOfSort && d < best)) {
            found = w;
            best = d;
            foundOfSort = ofSort;
        }
    }
    return found;
}

WaypointArgs WaypointFromEntry(const std::string& entry) {
    WaypointArgs w;
    w.ident = TrimRight(EntryField(entry, nav::kIdent));
    w.name = TrimRight(EntryField(entry, nav::kName));
    w.lat = ToDecimal(TrimLeft(EntryField(entry, nav::kLat)));
    w.lon = ToDecimal(TrimLeft(EntryField(entry, nav::kLon)));
    // The prefix alone decides the kind; a fix leaves freq at its default.
    if (Left(entry, kEntryPrefixLength) == "FIX") {
        w.kind = "FIX";
    } else {
        w.kind = EntryField(entry, nav::kKind);
        w.freq = EntryField(entry, nav::kFreq);
    }
    w.speed = -1;
    w.altitude = -1;
    w.segment = "WPT";
    return w;
}

}  // namespace volmira
