#include "volnav/plan_builder.h"

#include <limits>
#include <set>

#include "flightplan/database_entries.h"
#include "flightplan/route.h"
#include "navdata/aircraft_state.h"
#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/lists.h"
#include "navdata/text.h"

namespace volmira::volnav {

namespace {

const std::vector<std::string> kNone;
const char kNeedsDb[] = ": give --db DATA to take it from the database";

// Adds prefix + line for every line of the file whose identifier is one of the keys.
void Collect(const std::string& path, const std::set<std::string>& keys, const std::string& prefix,
             std::map<std::string, std::vector<std::string>>& out) {
    TextLineReader reader;
    if (!reader.Open(path)) return;
    const int width = nav::kIdent.width;
    std::string_view line;
    while (reader.ReadLine(line)) {
        if (line.size() < static_cast<size_t>(width)) continue;
        std::string key(line.substr(0, static_cast<size_t>(width)));
        if (keys.count(key)) out[key].push_back(prefix + std::string(line));
    }
}

std::string KindOfType(PointType t) {
    switch (t) {
        case PointType::Vor:
            return "VOR";
        case PointType::Ndb:
            return "NDB";
        default:
            return "FIX";  // fixes, positions, and airports passed on the way
    }
}

// Whether a database entry is of the sort the plan says (a VOR for V, a fix for I ...).
bool SameSort(const WaypointArgs& w, PointType t) {
    switch (t) {
        case PointType::Vor:
            return w.kind == "VOR" || w.kind == "DMV";
        case PointType::Ndb:
            return w.kind == "NDB" || w.kind == "DMN";
        case PointType::Fix:
            return w.kind == "FIX";
        default:
            return false;
    }
}

// The database's waypoint for the plan's point: of its identifier the nearest to `near` within
// `limitNm`, one of the sort the plan says (a VOR for a VOR) before any other.
bool FromDatabase(const PlanDatabase& db, const PlanPoint& p, LatLon near, double limitNm,
                  WaypointArgs& found) {
    if (p.type == PointType::Airport || p.type == PointType::User) return false;
    bool any = false, bestSameSort = false;
    double best = 0;
    for (const std::string& entry : db.Entries(p.ident)) {
        WaypointArgs w;
        try {
            w = WaypointFromEntry(entry);
        } catch (const ConversionError&) {
            continue;  // a broken line of the database is passed over
        }
        double d = GreatCircleDistance(near.lat, near.lon, w.lat, w.lon);
        if (!(d <= limitNm)) continue;
        bool same = SameSort(w, p.type);
        if (!any || (same && !bestSameSort) || (same == bestSameSort && d < best)) {
            found = w;
            best = d;
            bestSameSort = same;
            any = true;
        }
    }
    return any;
}

// The members of one end of the flight.
struct End {
    std::string& ident;
    std::string& name;
    std::string& runway;
    double& lat;
    double& lon;
    void (*fromEntry)(clsWaypoint&, const std::string&);
    const char* what;  // "departure" or "arrival"
};

void SetEnd(const PlanAirport& a, const PlanDatabase* db, clsWaypoint& plan, const End& end,
            std::vector<std::string>& notes) {
    if (Length(a.ident) > apt::kIdent.width)
        notes.push_back(
            Format("%s airport %s cut to %d characters", end.what, a.ident, apt::kIdent.width));
    const std::vector<std::string>& runways = db ? db->Runways(a.ident) : kNone;
    if (!a.runway.empty()) {
        for (const std::string& entry : runways) {
            if (Field(entry, apt::kRunway) != FitToWidth(a.runway, apt::kRunway.width)) continue;
            try {
                end.fromEntry(plan, entry);  // name, runway, threshold, heading, length, ILS
                return;
            } catch (const ConversionError&) {
                notes.push_back(
                    Format("the database's line of %s %s is broken", a.ident, a.runway));
            }
        }
        notes.push_back(Format("%s runway %s of %s: ", end.what, a.runway, a.ident) +
                        (db ? "not in the database, left blank" : "needs --db, left blank"));
    }
    end.ident = a.ident;
    end.name = a.name;
    end.runway.clear();
    if (db && !runways.empty()) {
        // The airport's place in the database: the middle of its runway ends.
        double lat = 0, lon = 0;
        int n = 0;
        for (const std::string& entry : runways) {
            try {
                double la = ToDecimal(TrimLeft(Field(entry, apt::kLat)));
                double lo = ToDecimal(TrimLeft(Field(entry, apt::kLon)));
                lat += la, lon += lo, ++n;
            } catch (const ConversionError&) {
            }
        }
        if (n > 0) {
            end.lat = lat / n;
            end.lon = lon / n;
            end.name = TrimRight(Field(runways.front(), apt::kName));
            return;
        }
    }
    // A place the file does not give is never written as 0/0.
    if (!a.position)
        throw PlanFormatError(a.line, Format("%s airport %s has no position", end.what, a.ident) +
                                          (db ? " and is not in the database" : kNeedsDb));
    if (db) notes.push_back(Format("%s airport %s is not in the database", end.what, a.ident));
    end.lat = a.position->lat;
    end.lon = a.position->lon;
}

// Identifiers that become the same when cut to the field's width: each pair said once.
class CutNames {
  public:
    void Add(const std::string& ident, int64_t line, std::vector<std::string>& notes) {
        const int width = nav::kIdent.width;
        std::string key = ident.substr(0, static_cast<size_t>(width));
        auto [it, fresh] = first_.emplace(key, std::make_pair(ident, line));
        const std::string& other = it->second.first;
        if (fresh || other == ident) return;
        if (told_.insert(other < ident ? other + ' ' + ident : ident + ' ' + other).second)
            notes.push_back(
                Format("waypoints %s (line %d) and %s (line %d) both become %s when cut "
                       "to %d characters",
                       other, it->second.second, ident, line, key, width));
    }

  private:
    std::map<std::string, std::pair<std::string, int64_t>> first_;
    std::set<std::string> told_;
};

}  // namespace

bool PlanDatabase::Open(const std::string& dataDir, const ImportedPlan& plan,
                        std::string& problem) {
    NavDatabase db(dataDir);
    if (!FileExists(db.AirportFile())) {
        problem = "no apt.txt in " + dataDir;
        return false;
    }
    PagedList list;
    for (const PlanAirport* a : {&plan.departure, &plan.arrival})
        if (db.FindAirport(a->ident, list)) runways_[a->ident] = list.items;
    std::set<std::string> keys;
    for (const PlanPoint& p : plan.route)
        keys.insert(FitToWidth(p.ident, nav::kIdent.width));
    Collect(db.NavaidFile(), keys, "NAV", entries_);
    Collect(db.FixFile(), keys, "FIX", entries_);
    return true;
}

const std::vector<std::string>& PlanDatabase::Runways(const std::string& airport) const {
    auto it = runways_.find(airport);
    return it == runways_.end() ? kNone : it->second;
}

const std::vector<std::string>& PlanDatabase::Entries(const std::string& ident) const {
    auto it = entries_.find(FitToWidth(ident, nav::kIdent.width));
    return it == entries_.end() ? kNone : it->second;
}

void BuildPlan(const ImportedPlan& imported, const PlanDatabase* db, const std::string& name,
               clsWaypoint& plan, std::vector<std::string>& notes) {
    plan.navData = name;
    if (imported.cruiseAltitudeFt > 0) plan.cruiseAltitude = imported.cruiseAltitudeFt;
    SetEnd(imported.departure, db, plan,
           {plan.depIdent, plan.depName, plan.depRunway, plan.depLat, plan.depLon,
            SetDepartureFromEntry, "departure"},
           notes);
    SetEnd(imported.arrival, db, plan,
           {plan.arrIdent, plan.arrName, plan.arrRunway, plan.arrLat, plan.arrLon,
            SetArrivalFromEntry, "arrival"},
           notes);

    const AircraftState level;  // legs are recomputed with the aircraft's variation on EXEC
    int fromDb = 0, cut = 0;
    CutNames cutNames;
    LatLon previous{plan.depLat, plan.depLon};
    for (const PlanPoint& p : imported.route) {
        WaypointArgs w;
        if (!p.positioned) {
            // Named only: of its identifier the one nearest to the point before it.
            if (!db)
                throw PlanFormatError(p.line,
                                      "waypoint " + p.ident + " has no position" + kNeedsDb);
            if (!FromDatabase(*db, p, previous, std::numeric_limits<double>::infinity(), w))
                throw PlanFormatError(
                    p.line, "waypoint " + p.ident + " has no position and is not in the database");
            ++fromDb;
        } else if (db && FromDatabase(*db, p, p.position, kSameWaypointNm, w)) {
            ++fromDb;
        } else {
            w.ident = p.ident;
            w.kind = KindOfType(p.type);
            w.lat = p.position.lat;
            w.lon = p.position.lon;
            if (db)
                notes.push_back(
                    Format("waypoint %s (line %d) is not in the database", p.ident, p.line));
        }
        if (Length(w.ident) > nav::kIdent.width) ++cut;
        cutNames.Add(w.ident, p.line, notes);
        previous = {w.lat, w.lon};
        if (!AppendWaypoint(plan, w, level)) {
            notes.push_back(Format("only the first %d waypoints are kept", kMaxWaypoints));
            break;
        }
    }
    if (db)
        notes.push_back(Format("%d of %d waypoints from the database", fromDb,
                               static_cast<int64_t>(imported.route.size())));
    if (cut > 0)
        notes.push_back(
            Format("%d waypoint identifiers cut to %d characters", cut, nav::kIdent.width));
}

}  // namespace volmira::volnav
