#include "navdata/navdb.h"

#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/text.h"

namespace volmira {

namespace {

constexpr int kAirportIdentWidth = apt::kIdent.width;
constexpr int kWaypointIdentWidth = nav::kIdent.width;
// A waypoint entry is the file line behind "NAV" or "FIX": its columns lie this far right.
constexpr int kEntryShift = 3;

Column Shifted(Column c) {
    return Column{c.first + kEntryShift, c.width};
}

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

// The apt.txt fields into the members of one end of the flight.
struct AirportEnd {
    std::string& ident;
    std::string& name;
    std::string& runway;
    double& lat;
    double& lon;
    int32_t& runwayHeading;
    int32_t& runwayLength;
    std::string& ilsFreq;
};

template <typename Course>
void SetAirportEnd(const AirportEnd& end, Course& ilsCourse, const std::string& entry) {
    end.ident = Field(entry, apt::kIdent);
    end.name = Field(entry, apt::kName);
    end.runway = Field(entry, apt::kRunway);
    end.lat = ToDecimal(TrimLeft(Field(entry, apt::kLat)));
    end.lon = ToDecimal(TrimLeft(Field(entry, apt::kLon)));
    end.runwayHeading = Keep16(ToInteger(Trim(Field(entry, apt::kHeading))));
    end.runwayLength = ToInteger(Trim(Field(entry, apt::kLength)));
    end.ilsFreq = Trim(Field(entry, apt::kIlsFreq));
    std::string course = Trim(Field(entry, apt::kIlsCourse));
    if (!course.empty()) ilsCourse = static_cast<Course>(Keep16(ToInteger(course)));
}

}  // namespace

bool MatchesIdent(std::string_view line, const std::string& ident, int width) {
    if (line.size() < static_cast<size_t>(width)) return false;
    for (int i = 0; i < width; ++i) {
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

WaypointLookup NavDatabase::FindWaypoint(const std::string& ident, int32_t position,
                                         clsWaypoint& modified, const AircraftState& aircraft,
                                         PagedList& selection) const {
    selection.items.clear();
    CollectMatches(NavaidFile(), ident, kWaypointIdentWidth, "NAV", selection.items);
    CollectMatches(FixFile(), ident, kWaypointIdentWidth, "FIX", selection.items);
    if (selection.items.empty()) return WaypointLookup::NotFound;
    if (selection.items.size() == 1) {
        WaypointArgs w = WaypointFromEntry(selection.items[0]);
        // A full plan refuses it; the lookup has still found it.
        if (position < modified.wptCount)
            InsertWaypoint(modified, w, position, aircraft);
        else
            AppendWaypoint(modified, w, aircraft);
        return WaypointLookup::Added;
    }
    SortAndPage(selection, kSelectionPerPage);
    return WaypointLookup::Several;
}

WaypointArgs WaypointFromEntry(const std::string& entry) {
    WaypointArgs w;
    w.ident = TrimRight(Field(entry, Shifted(nav::kIdent)));
    w.name = TrimRight(Field(entry, Shifted(nav::kName)));
    w.lat = ToDecimal(TrimLeft(Field(entry, Shifted(nav::kLat))));
    w.lon = ToDecimal(TrimLeft(Field(entry, Shifted(nav::kLon))));
    if (Left(entry, 3) == "FIX") {
        w.kind = "FIX";
    } else {
        w.kind = Field(entry, Shifted(nav::kKind));
        w.freq = Field(entry, Shifted(nav::kFreq));
    }
    w.speed = -1;
    w.altitude = -1;
    w.segment = "WPT";
    return w;
}

void SetDepartureFromEntry(clsWaypoint& p, const std::string& entry) {
    SetAirportEnd({p.depIdent, p.depName, p.depRunway, p.depLat, p.depLon, p.depRunwayHeading,
                   p.depRunwayLength, p.depIlsFreq},
                  p.depIlsCourse, entry);
}

void SetArrivalFromEntry(clsWaypoint& p, const std::string& entry) {
    SetAirportEnd({p.arrIdent, p.arrName, p.arrRunway, p.arrLat, p.arrLon, p.arrRunwayHeading,
                   p.arrRunwayLength, p.arrIlsFreq},
                  p.arrIlsCourse, entry);
}

}  // namespace volmira
