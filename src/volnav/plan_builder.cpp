#include "volnav/plan_builder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <set>

#include "flightplan/database_entries.h"
#include "flightplan/procedure_legs.h"
#include "flightplan/route.h"
#include "navdata/aircraft_state.h"
#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/lists.h"
#include "navdata/text.h"
#include "volnav/fields.h"
#include "volnav/plan_procedures.h"

namespace volmira::volnav {

namespace {

// Runways and Entries return it by reference when they find nothing, so it has to outlive every
// call; a local vector would leave the reference dangling.
const std::vector<std::string> kNone;
const char kNeedsDb[] = ": give --db DATA to take it from the database";

// Adds prefix + line for every line of the file whose identifier is one of the keys.
void Collect(const std::string& path, const std::set<std::string>& keys, const std::string& prefix,
             std::map<std::string, std::vector<std::string>>& out) {
    TextLineReader reader;
    // A file that cannot be opened adds nothing, which is how nav.txt and fix.txt may be missing.
    if (!reader.Open(path)) return;
    const int width = nav::kIdent.width;
    std::string_view line;
    while (reader.ReadLine(line)) {
        if (line.size() < static_cast<size_t>(width)) continue;
        // The key keeps the column's padding blanks, so the wanted keys and later lookups must be
        // brought to the same width with FitToWidth.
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
    // The database kinds DMV and DMN count as VOR and NDB here. A user point has no sort of its
    // own, so for it distance alone decides.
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
    // The entries come from the navaid and fix files only, so an airport on the way is not looked
    // up and keeps the plan's position.
    if (p.type == PointType::Airport) return false;
    // A point the planner placed is the database's only where the two agree closely.
    if (p.type == PointType::User && p.positioned) limitNm = std::min(limitNm, kSameUserPointNm);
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
        // Negated so that a distance that is NaN is dropped as well. An infinite limit lets every
        // finite distance through.
        if (!(d <= limitNm)) continue;
        bool same = SameSort(w, p.type);
        // Sort goes before distance. For a VOR in the plan, an NDB 2 nm away gives way to a VOR at
        // 8 nm; after that an NDB at 1 nm changes nothing, but a VOR at 5 nm does. On equal terms
        // the earlier entry stays.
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
    // References into the plan being filled, so that SetEnd can write either end with the same
    // code.
    std::string& ident;
    std::string& name;
    std::string& runway;
    double& lat;
    double& lon;
    void (*fromEntry)(clsWaypoint&, const std::string&);
    const char* what;  // "departure" or "arrival"
};

// An airport whose position neither the file nor the database gives is never written at 0/0:
// `missing` then says so.
void SetEnd(const PlanAirport& a, const PlanDatabase* db, clsWaypoint& plan, const End& end,
            std::vector<std::string>& notes, std::string& missing) {
    if (Length(a.ident) > apt::kIdent.width)
        notes.push_back(
            Format("%s airport %s cut to %d characters", end.what, a.ident, apt::kIdent.width));
    const std::vector<std::string>& runways = db ? db->Runways(a.ident) : kNone;
    if (!a.runway.empty()) {
        std::string runway = a.runway;
        if (db) {
            std::string renumbered = RenumberedRunway(runways, a.runway);
            if (!renumbered.empty()) {
                notes.push_back(Format(
                    "%s runway %s of %s is %s in the database (its heading "
                    "within %d degrees): %s taken",
                    end.what, a.runway, a.ident, renumbered, kRenumberedRunwayDegrees, renumbered));
                runway = renumbered;
            }
        }
        for (const std::string& entry : runways) {
            if (Field(entry, apt::kRunway) != FitToWidth(runway, apt::kRunway.width)) continue;
            try {
                end.fromEntry(plan, entry);  // name, runway, its end, heading, length, ILS
                return;
            } catch (const ConversionError&) {
                notes.push_back(Format("the database's line of %s %s is broken", a.ident, runway));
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
    if (!a.position) {
        missing = Format("%s airport %s has no position", end.what, a.ident) +
                  (db ? " and is not in the database" : kNeedsDb);
        return;
    }
    if (db) notes.push_back(Format("%s airport %s is not in the database", end.what, a.ident));
    end.lat = a.position->lat;
    end.lon = a.position->lon;
}

// The designator's number and side ("16L": 16 and "L"); false when it is not a runway's.
bool SplitDesignator(const std::string& designator, int& number, std::string& side) {
    std::string d = Trim(designator);
    // Two digits are required: "09L" gives 9 and "L", but "9L" is refused.
    if (d.size() < 2 || !IsDigits(d.substr(0, 2))) return false;
    number = ToInteger(d.substr(0, 2));
    side = d.substr(2);
    return number >= 1 && number <= 36;
}

}  // namespace

std::string Count(int64_t n, const std::string& thing) {
    return Format("%d %s%s", n, thing, n == 1 ? "" : "s");
}

// Keeps the nearest designator of the same side seen so far, and whether another one is just as
// near. For "11R" with 10R and 28L in the list, 10R is 10 degrees away and 28L is 170, so the
// result is "10R".
std::string RenumberedRunway(const std::vector<std::string>& runways, const std::string& named) {
    int number = 0;
    std::string side;
    if (!SplitDesignator(named, number, side)) return {};
    std::string best;
    int bestDifference = 0;
    bool tie = false;
    for (const std::string& entry : runways) {
        std::string designator = Trim(Field(entry, apt::kRunway));
        int n = 0;
        std::string s;
        if (!SplitDesignator(designator, n, s) || s != side) continue;
        int difference = std::abs(n - number) * 10;
        // Headings wrap at 360: runways 36 and 01 differ by 350 by their numbers but by only 10 on
        // the compass.
        difference = std::min(difference, 360 - difference);
        if (difference == 0) return {};  // the runway is there as named
        // An airport may have several lines with one designator; without the second test, a repeat
        // of the best one would count as a tie with itself.
        if (difference > kRenumberedRunwayDegrees || designator == best) continue;
        if (best.empty() || difference < bestDifference) {
            best = designator;
            bestDifference = difference;
            // A nearer runway settles an earlier tie: for 11, the pair 09 and 13 is tied at 20
            // degrees until 10 turns up.
            tie = false;
        } else if (difference == bestDifference) {
            tie = true;  // 11 between 10 and 12: neither
        }
    }
    return tie ? std::string() : best;
}

// Works in two passes. The first reserves all the short identifiers and counts the heads of the
// long ones; the second gives each long one the first free candidate. A long identifier thus
// cannot take a short one that comes later in the route.
std::vector<std::string> ShortIdents(const std::vector<std::string>& idents) {
    const size_t width = static_cast<size_t>(nav::kIdent.width);
    auto squeezed = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (c != ' ' && c != '\t') out += c;
        return out;
    };
    std::set<std::string> used, longOnes;
    std::map<std::string, int> heads;  // of the long ones, after the blanks are dropped
    for (const std::string& ident : idents) {
        if (ident.size() <= width) {
            used.insert(ident);
        } else if (longOnes.insert(ident).second) {
            ++heads[squeezed(ident).substr(0, width)];
        }
    }
    std::map<std::string, std::string> given;
    std::vector<std::string> out;
    for (const std::string& ident : idents) {
        if (ident.size() <= width) {
            out.push_back(ident);
            continue;
        }
        // A repeated identifier gets the short form it was given the first time, although that
        // form is in used by now.
        auto it = given.find(ident);
        if (it != given.end()) {
            out.push_back(it->second);
            continue;
        }
        std::string s = squeezed(ident);
        std::vector<std::string> candidates;
        if (s.size() <= width) {
            candidates.push_back(s);
        } else {
            std::string head = s.substr(0, width), tail = s.substr(s.size() - width);
            // The head is tried first only when no other long identifier has it. "L1POI1" and
            // "L1POI2" both begin with "L1POI", so they go on to their tails "1POI1" and "1POI2".
            if (heads[head] == 1 && !used.count(head)) candidates.push_back(head);
            candidates.push_back(tail);  // the head is shared: the tail tells them apart
            // Mixes k characters of the start with the rest from the end, longest start first:
            // "L1POI1" gives "L1PO1", and finally "LPOI1".
            for (size_t k = width - 1; k >= 1; --k)
                candidates.push_back(s.substr(0, k) + s.substr(s.size() - (width - k)));
            candidates.push_back(head);
        }
        std::string chosen;
        for (const std::string& c : candidates)
            if (!used.count(c)) {
                chosen = c;
                break;
            }
        // Runs only when no candidate was free or the identifier was nothing but blanks. The
        // number replaces the end of the name, so "L1POI1" is tried as "L1PO1", then "L1PO2", and
        // with two digits as "L1P10".
        for (int n = 1; chosen.empty(); ++n) {
            std::string number = Format("%d", n);
            std::string c = s.substr(0, width - number.size()) + number;
            if (!used.count(c)) chosen = c;
        }
        used.insert(chosen);
        given[ident] = chosen;
        out.push_back(chosen);
    }
    return out;
}

// Loads only what the given plan names, so BuildPlan has to be called with that same plan. Only
// the airport file is required.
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
    // Padded to the column width, because Collect compares these keys with the first characters of
    // each line.
    for (const PlanPoint& p : plan.route)
        keys.insert(FitToWidth(p.ident, nav::kIdent.width));
    // Navaids are collected before fixes, so at the same distance and of equally fitting sort
    // FromDatabase keeps the navaid.
    Collect(db.NavaidFile(), keys, "NAV", entries_);
    Collect(db.FixFile(), keys, "FIX", entries_);
    return true;
}

const std::vector<std::string>& PlanDatabase::Runways(const std::string& airport) const {
    auto it = runways_.find(airport);
    return it == runways_.end() ? kNone : it->second;
}

// Pads the identifier as Open did; an unpadded short one would miss its key.
const std::vector<std::string>& PlanDatabase::Entries(const std::string& ident) const {
    auto it = entries_.find(FitToWidth(ident, nav::kIdent.width));
    return it == entries_.end() ? kNone : it->second;
}

namespace {

// A SID or STAR that the plan names, and what became of it.
struct Procedure {
    ProcedureKind kind;
    const char* what;     // "SID", "STAR"
    const char* segment;  // "SID", "STA"
    std::string name;     // as the plan names it; empty: none
    bool found = false;
    NamedProcedure file;
    bool marked = false;  // the plan marks points of it (they stay as its legs when not found)
};

// Whether the point is one of the plan's own points of a procedure found in the program folder:
// marked as the procedure's, or, at the start of the route (SID) or its end (STAR), one of its
// fixes (a file that names the procedure and lists its points without marking them).
std::vector<bool> ReplacedPoints(const std::vector<PlanPoint>& route, const Procedure& sid,
                                 const Procedure& star) {
    std::vector<bool> replaced(route.size(), false);
    for (const Procedure* p : {&sid, &star}) {
        if (!p->found) continue;
        std::set<std::string> legs;
        for (const WaypointArgs& w : p->file.legs)
            legs.insert(w.ident);
        for (size_t i = 0; i < route.size(); ++i)
            if (route[i].procedure == p->name) replaced[i] = true;
        bool atStart = p->kind == ProcedureKind::Sid;
        for (size_t k = 0; k < route.size(); ++k) {
            size_t i = atStart ? k : route.size() - 1 - k;
            if (replaced[i] && route[i].procedure == p->name) continue;
            if (!route[i].procedure.empty() || !legs.count(route[i].ident)) break;
            replaced[i] = true;
        }
    }
    return replaced;
}

}  // namespace

std::string Listed(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size() && i < kListedAtMost; ++i)
        out += (i ? ", " : "") + items[i];
    if (items.size() > kListedAtMost)
        out += Format(" and %d more", static_cast<int64_t>(items.size() - kListedAtMost));
    return out;
}

void BuildPlan(const ImportedPlan& imported, const PlanDatabase* db, const std::string& name,
               clsWaypoint& plan, std::vector<std::string>& notes,
               std::vector<std::string>& warnings, const std::string& procedureDataDir) {
    plan.navData = name;
    if (imported.cruiseAltitudeFt != 0) {
        if (imported.cruiseAltitudeFt >= 1 && imported.cruiseAltitudeFt <= kHighestCruiseFt)
            plan.cruiseAltitude = imported.cruiseAltitudeFt;
        else
            notes.push_back(Format("cruising altitude %d ft is beyond what the CDU takes (1 to "
                                   "%d ft): ",
                                   imported.cruiseAltitudeFt, kHighestCruiseFt) +
                            (plan.cruiseAltitude > 0
                                 ? Format("the profile's %d ft is kept", plan.cruiseAltitude)
                                 : std::string("not taken (the profile gives none)")));
    }
    // What has no position: all of it named at once, so that one round of mending is enough.
    std::vector<std::string> missing;
    int64_t missingLine = 0;
    auto addMissing = [&](int64_t line, const std::string& what) {
        if (missing.empty()) missingLine = line;
        missing.push_back(what);
    };
    std::string endMissing;
    SetEnd(imported.departure, db, plan,
           {plan.depIdent, plan.depName, plan.depRunway, plan.depLat, plan.depLon,
            SetDepartureFromEntry, "departure"},
           notes, endMissing);
    if (!endMissing.empty()) addMissing(imported.departure.line, endMissing);
    endMissing.clear();
    SetEnd(imported.arrival, db, plan,
           {plan.arrIdent, plan.arrName, plan.arrRunway, plan.arrLat, plan.arrLon,
            SetArrivalFromEntry, "arrival"},
           notes, endMissing);
    if (!endMissing.empty()) addMissing(imported.arrival.line, endMissing);

    // The CDU's plan holds 512 waypoints: the rest of a longer file is not looked at.
    std::vector<PlanPoint> points(
        imported.route.begin(),
        imported.route.begin() +
            static_cast<std::ptrdiff_t>(std::min<size_t>(imported.route.size(), kMaxWaypoints)));
    if (imported.route.size() > points.size())
        warnings.push_back(
            Format("the plan has %d waypoints: only the first %d are kept (a "
                   "plan holds %d)",
                   static_cast<int64_t>(imported.route.size()), kMaxWaypoints, kMaxWaypoints));

    // The procedures by name, from the program folder's files.
    Procedure sid{ProcedureKind::Sid, "SID", "SID", imported.sid, false, {}, false};
    Procedure star{ProcedureKind::Star, "STAR", "STA", imported.star, false, {}, false};
    for (Procedure* p : {&sid, &star}) {
        if (p->name.empty()) continue;
        const std::string airport =
            TrimRight(p->kind == ProcedureKind::Sid ? plan.depIdent : plan.arrIdent);
        std::string problem = "no program folder to look in";
        p->found =
            !procedureDataDir.empty() &&
            FindNamedProcedure(procedureDataDir, airport, p->kind, p->name, p->file, problem);
        for (const PlanPoint& pt : points)
            p->marked = p->marked || pt.procedure == p->name;
        if (!p->found)
            notes.push_back(Format("%s %s of %s not found: %s; the plan's own points are kept%s",
                                   p->what, p->name, airport, problem,
                                   p->marked ? Format(" as its %s legs", p->segment) : ""));
    }
    const std::vector<bool> replaced = ReplacedPoints(points, sid, star);

    int fromDb = 0, userPoints = 0, looked = 0;
    std::vector<std::string> moved, notInDb, droppedAltitudes;
    std::vector<WaypointArgs> route;
    LatLon previous{plan.depLat, plan.depLon};
    for (size_t i = 0; i < points.size(); ++i) {
        const PlanPoint& p = points[i];
        if (replaced[i]) continue;
        ++looked;
        WaypointArgs w;
        if (!p.positioned) {
            // Named only: of its identifier the one nearest to the point before it.
            if (!db ||
                !FromDatabase(*db, p, previous, std::numeric_limits<double>::infinity(), w)) {
                addMissing(p.line, Format("%s (line %d)", p.ident, p.line));
                continue;
            }
            ++fromDb;
        } else if (db && FromDatabase(*db, p, p.position, kSameWaypointNm, w)) {
            ++fromDb;
            double d = GreatCircleDistance(p.position.lat, p.position.lon, w.lat, w.lon);
            if (d > kMovedNm) moved.push_back(Format("%s %.2f NM", p.ident, d));
        } else {
            w.ident = p.ident;
            w.kind = KindOfType(p.type);
            w.lat = p.position.lat;
            w.lon = p.position.lon;
            if (p.type == PointType::User)
                ++userPoints;  // a place of the planner's own: not looked for further
            else if (db)
                notInDb.push_back(Format("%s (line %d)", p.ident, p.line));
        }
        if (p.altitudeFt) {
            if (*p.altitudeFt >= 0 && *p.altitudeFt <= kHighestConstraintFt)
                w.altitude = *p.altitudeFt;
            else
                droppedAltitudes.push_back(Format("%s %d ft", p.ident, *p.altitudeFt));
        }
        if (!p.procedure.empty() && p.procedure == sid.name)
            w.segment = "SID";
        else if (!p.procedure.empty() && p.procedure == star.name)
            w.segment = "STA";
        previous = {w.lat, w.lon};
        route.push_back(w);
    }
    if (!missing.empty()) {
        // The airports' sentences, then the waypoints' in one.
        std::string message;
        size_t airports = 0;
        while (airports < missing.size() &&
               missing[airports].find(" airport ") != std::string::npos)
            message += (airports ? "; " : "") + missing[airports], ++airports;
        std::vector<std::string> waypoints(missing.begin() + static_cast<std::ptrdiff_t>(airports),
                                           missing.end());
        if (!waypoints.empty()) {
            std::string sentence =
                waypoints.size() == 1
                    ? "waypoint " + waypoints[0].substr(0, waypoints[0].find(" (line")) +
                          " has no position" + (db ? " and is not in the database" : "")
                    : Format("%d waypoints have no position%s: %s",
                             static_cast<int64_t>(waypoints.size()),
                             db ? " and are not in the database" : "", Listed(waypoints));
            if (!db)
                sentence += waypoints.size() == 1
                                ? kNeedsDb
                                : ": give --db DATA to take them from the database";
            message += (message.empty() ? "" : "; ") + sentence;
        }
        throw PlanFormatError(missingLine, message);
    }

    // Identifiers that do not fit the five characters of the CDU, shortened so that they stay
    // apart; the whole name stays in the name field.
    std::vector<std::string> idents;
    for (const WaypointArgs& w : route)
        idents.push_back(w.ident);
    std::vector<std::string> shortIdents = ShortIdents(idents);
    std::vector<std::string> shortened;
    std::set<std::string> told;
    for (size_t i = 0; i < route.size(); ++i) {
        WaypointArgs& w = route[i];
        if (shortIdents[i] == w.ident) continue;
        if (told.insert(w.ident).second) shortened.push_back(w.ident + " as " + shortIdents[i]);
        if (w.name.empty()) w.name = w.ident;
        w.ident = shortIdents[i];
    }

    const AircraftState level;  // legs are recomputed with the aircraft's variation on EXEC
    for (const WaypointArgs& w : route)
        AppendWaypoint(plan, w, level);  // within the 512 that points holds at most
    for (Procedure* p : {&sid, &star}) {
        std::string& planName = p->kind == ProcedureKind::Sid ? plan.sidName : plan.starName;
        if (p->found) {
            ProcedureLegCounts counts;
            PagedList pages;
            LoadProcedure(procedureDataDir, plan, p->kind, p->file.fileName, counts, level, pages);
            notes.push_back(Format("%s %s: its %s from %s, as the DEP/ARR page gives them", p->what,
                                   p->name, Count(static_cast<int64_t>(p->file.legs.size()), "leg"),
                                   p->file.path));
        } else if (p->marked) {
            planName = Left(p->name, vrt::airport::kProcedure.width);
        }
    }

    // A plan of its airports alone: the arrival is its one waypoint, a direct flight that EXEC
    // takes (the CDU executes no plan without a waypoint).
    if (plan.wptCount == 0) {
        WaypointArgs w;
        w.ident = plan.arrIdent;
        w.name = plan.arrName;
        w.kind = "FIX";
        w.lat = plan.arrLat;
        w.lon = plan.arrLon;
        AppendWaypoint(plan, w, level);
        warnings.push_back(
            Format("the plan has only its airports, no route between them: the arrival %s is "
                   "written as its one waypoint (a direct flight); enter the route on the CDU's "
                   "WPT page",
                   plan.arrIdent));
    }

    if (db && looked > 0)
        notes.push_back(Format("%d of %s from the database", fromDb, Count(looked, "waypoint")));
    if (!moved.empty())
        notes.push_back(Count(static_cast<int64_t>(moved.size()), "waypoint") +
                        Format(" moved to the database's position, more than %.1f NM from the "
                               "plan's: ",
                               kMovedNm) +
                        Listed(moved));
    if (!notInDb.empty())
        notes.push_back(
            Count(static_cast<int64_t>(notInDb.size()), "waypoint") +
            " not in the database, kept where the plan places them: " + Listed(notInDb));
    if (db && userPoints > 0)
        notes.push_back(Count(userPoints, "user point") + " kept where the plan places them");
    if (!droppedAltitudes.empty())
        notes.push_back(Format("altitude constraints beyond what the CDU takes (0 to %d ft), not "
                               "taken: ",
                               kHighestConstraintFt) +
                        Listed(droppedAltitudes));
    if (!shortened.empty())
        notes.push_back(Count(static_cast<int64_t>(shortened.size()), "identifier") +
                        Format(" shortened to %d characters: ", nav::kIdent.width) +
                        Listed(shortened));
}

}  // namespace volmira::volnav
