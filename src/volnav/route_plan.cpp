#include "volnav/route_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "flightplan/airway_entries.h"
#include "navdata/airways.h"
#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/navdb.h"
#include "navdata/text.h"
#include "volnav/plan_builder.h"
#include "volnav/route_string.h"

namespace volmira::volnav {

namespace {

constexpr double kAnywhere = std::numeric_limits<double>::infinity();
// A waypoint is written by its identifier when the database takes the identifier back to a
// point this close to it; a pair of waypoints follows an airway whose segment ends this close.
constexpr double kSamePointNm = 0.1;
constexpr double kSameSegmentEndNm = 1.0;

PointType TypeOfKind(const std::string& kind) {
    if (kind == "VOR" || kind == "DMV") return PointType::Vor;
    if (kind == "NDB" || kind == "DMN") return PointType::Ndb;
    if (kind == "FIX") return PointType::Fix;
    return PointType::Navaid;
}

// The place of an airport of apt.txt (the middle of its runway ends); nothing when it is not
// there.
std::optional<LatLon> AirportPlace(const NavDatabase& db, const std::string& ident) {
    PagedList runways;
    if (Length(ident) != apt::kIdent.width || !db.FindAirport(ident, runways)) return std::nullopt;
    return AirportMiddle(runways.items);
}

// "A", "A and B", "A, B and C".
std::string AndListed(const std::vector<std::string>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i)
        s += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return s;
}

bool IsRouteWord(const std::string& ident) {
    if (ident.empty() || Length(ident) > nav::kIdent.width) return false;
    for (char c : ident)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return ident != "DCT" && !ParseRoutePosition(ident) && !ParseSpeedLevel(ident);
}

// What stops a route from becoming a plan, gathered so that one message names all of it.
struct Problems {
    std::vector<std::string> missing;  // points of the database that it does not have
    std::vector<std::string> other;
    int64_t line = 0;  // of the first

    void Missing(const RouteToken& t) {
        Note(t);
        if (std::find(missing.begin(), missing.end(), t.text) == missing.end())
            missing.push_back(t.text);
    }
    void Add(const RouteToken& t, const std::string& what) {
        Note(t);
        other.push_back(what);
    }
    void Note(const RouteToken& t) {
        if (line == 0) line = t.line;
    }
    void ThrowIfAny() const {
        std::vector<std::string> parts;
        if (!missing.empty())
            parts.push_back(AndListed(missing) + (missing.size() == 1 ? " is" : " are") +
                            " not in the database");
        parts.insert(parts.end(), other.begin(), other.end());
        if (parts.empty()) return;
        std::string what;
        for (const std::string& p : parts)
            what += (what.empty() ? "" : "; ") + p;
        throw PlanFormatError(line, what);
    }
};

// The route between its airports, with what the database says of its words.
class RouteReader {
  public:
    RouteReader(const NavDatabase& db, ImportedPlan& plan) : db_(db), plan_(plan) {}

    void Read(const std::vector<RouteToken>& words, LatLon departure) {
        Lookup(words);
        size_t first = 0, last = words.size();
        std::string sidTransition, starTransition;
        if (last > first && Procedure(words[first], plan_.sid, sidTransition)) ++first;
        if (last > first && Procedure(words[last - 1], plan_.star, starTransition)) --last;
        near_ = departure;
        first_ = first;
        if (!sidTransition.empty()) Transition(sidTransition, words, first, last, true);
        for (size_t i = first; i < last; ++i)
            i = Word(words, i, last);
        if (!starTransition.empty()) Transition(starTransition, words, first, last, false);
        problems_.ThrowIfAny();
    }

  private:
    // The entries of every word that may be a point, and the segments of every one that may be
    // an airway, each file read once.
    void Lookup(const std::vector<RouteToken>& words) {
        std::set<std::string> idents, airways;
        for (const RouteToken& w : words) {
            std::string name, transition;
            if (SplitProcedure(w.text, name, transition)) idents.insert(transition);
            if (IsRouteWord(w.text)) idents.insert(w.text);
            if (Length(w.text) <= awy::kName.width) airways.insert(w.text);
        }
        for (AirwaySegment& s : ReadAirwaySegments(
                 db_.DataDir(), [&](std::string_view airway, std::string_view, std::string_view) {
                     return airways.count(std::string(airway)) > 0;
                 })) {
            idents.insert(s.from.ident);  // the airway's points become the database's waypoints
            idents.insert(s.to.ident);
            segments_[s.airway].push_back(std::move(s));
        }
        entries_ = db_.WaypointEntriesOf(idents);
    }

    bool IsPoint(const std::string& word) const { return entries_.count(word) > 0; }

    // A SID or STAR name (with its transition) where the route has one, not a point's name.
    bool Procedure(const RouteToken& w, std::string& name, std::string& transition) {
        if (IsPoint(w.text)) return false;
        if (IsProcedureName(w.text)) {
            name = w.text;
            return true;
        }
        return SplitProcedure(w.text, name, transition);
    }

    // The transition of the SID (after it) or the STAR (before it) is a point of the route,
    // unless the route names it there already.
    void Transition(const std::string& ident, const std::vector<RouteToken>& words, size_t first,
                    size_t last, bool sid) {
        const RouteToken& at = words[sid ? first - 1 : last];
        if (sid ? (first < last && words[first].text == ident)
                : (!plan_.route.empty() && plan_.route.back().ident == ident))
            return;
        if (std::optional<PlanPoint> p = Named(RouteToken{ident, at.line, {}})) Add(*p);
    }

    // Of the identifier's entries the one nearest to the point before; none (and the word
    // counted as missing) when the database has none.
    std::optional<PlanPoint> Named(const RouteToken& w) {
        auto it = entries_.find(w.text);
        std::optional<WaypointArgs> e;
        if (it != entries_.end()) e = NearestEntry(it->second, near_.lat, near_.lon, "", kAnywhere);
        if (!e) {
            problems_.Missing(w);
            return std::nullopt;
        }
        PlanPoint p;
        p.ident = w.text;
        p.type = TypeOfKind(e->kind);
        p.position = {e->lat, e->lon};
        p.line = w.line;
        return p;
    }

    void Add(const PlanPoint& p) {
        plan_.route.push_back(p);
        near_ = p.position;
        lastKnown_ = true;
    }

    // Word i (and, for an airway, the point it leads to); returns the last index used.
    size_t Word(const std::vector<RouteToken>& words, size_t i, size_t last) {
        const RouteToken& w = words[i];
        if (std::optional<LatLon> at = ParseRoutePosition(w.text)) {
            PlanPoint p;
            p.ident = w.text;
            p.type = PointType::User;
            p.position = *at;
            p.line = w.line;
            Add(p);
            return i;
        }
        auto airway = segments_.find(w.text);
        // A word that names an airway and a point is the point where the airway cannot be
        // walked from the point before.
        const bool alsoPoint = IsPoint(w.text);
        if (airway != segments_.end()) {
            std::string problem;
            if (i + 1 >= last) {
                problem = "airway " + w.text + " is not followed by the point it leads to";
            } else if (i == first_ && plan_.route.empty()) {  // a SID's transition is one
                problem = "airway " + w.text + " follows no point";
            } else if (lastKnown_) {
                const RouteToken& end = words[i + 1];
                const PlanPoint& from = plan_.route.back();
                const AirwayPath path = WalkAirway(airway->second, from.ident, from.position.lat,
                                                   from.position.lon, end.text);
                if (path.result == AirwayWalk::Found) {
                    // As AIRWAY/FIX on the CDU inserts them.
                    for (const WaypointArgs& a : AirwayWaypoints(entries_, path.points)) {
                        PlanPoint p;
                        p.ident = a.ident;
                        p.type = TypeOfKind(a.kind);
                        p.position = {a.lat, a.lon};
                        p.line = end.line;
                        Add(p);
                    }
                    return i + 1;
                }
                problem = path.result == AirwayWalk::StartNotOn
                              ? from.ident + " is not on airway " + w.text
                          : path.result == AirwayWalk::EndNotOn
                              ? end.text + " is not on airway " + w.text + " from " + from.ident
                              : "airway " + w.text + " is one-way: " + end.text +
                                    " lies against it from " + from.ident;
            }
            if (!alsoPoint) {
                if (!problem.empty()) problems_.Add(w, problem);
                lastKnown_ = false;
                return i;  // the point after it is read as a word of its own
            }
        }
        if (std::optional<PlanPoint> p = Named(w)) {
            Add(*p);
        } else {
            lastKnown_ = false;
        }
        return i;
    }

    const NavDatabase& db_;
    ImportedPlan& plan_;
    std::map<std::string, std::vector<std::string>> entries_;
    std::map<std::string, std::vector<AirwaySegment>> segments_;
    LatLon near_;
    size_t first_ = 0;        // the first word after the SID
    bool lastKnown_ = false;  // the last point is where the route is (an airway may start there)
    Problems problems_;
};

}  // namespace

ImportedPlan ReadRoutePlan(const std::string& text, const std::string& dataDir) {
    if (dataDir.empty())
        throw PlanFormatError(0,
                              "a route string names its points without their positions: give "
                              "--db DATA to take them from the database");
    const NavDatabase db(dataDir);
    if (!FileExists(db.AirportFile())) throw PlanFormatError(0, "no apt.txt in " + dataDir);
    ImportedPlan plan;
    plan.format = "ICAO route";
    std::vector<RouteToken> words;
    bool cruiseTaken = false;
    for (const RouteToken& t : RouteTokens(text)) {
        if (std::optional<SpeedLevel> s = ParseSpeedLevel(t.text)) {
            if (!cruiseTaken && s->levelFt) {
                plan.cruiseAltitudeFt = *s->levelFt;
                cruiseTaken = true;
            } else if (cruiseTaken) {
                plan.notes.push_back(Format("line %d: %s not taken (the plan has one cruise level)",
                                            t.line, t.text));
            }
            continue;
        }
        if (t.text == "DCT") continue;
        if (t.text == "IFR" || t.text == "VFR") {
            plan.notes.push_back(Format("line %d: %s not taken", t.line, t.text));
            continue;
        }
        if (!t.suffix.empty()) {
            if (!ParseSpeedLevel(t.suffix))
                throw PlanFormatError(t.line, Format("%s/%s: '%s' is not a speed and level", t.text,
                                                     t.suffix, t.suffix));
            plan.notes.push_back(
                Format("line %d: %s/%s: the change of speed and level there is not taken (the "
                       "plan has one cruise level)",
                       t.line, t.text, t.suffix));
        }
        words.push_back(t);
    }
    if (words.size() < 2)
        throw PlanFormatError(words.empty() ? 0 : words[0].line,
                              "a route begins with its departure airport and ends with its "
                              "arrival airport (KSEA ... KPDX)");
    const RouteToken &from = words.front(), &to = words.back();
    const std::optional<LatLon> departure = AirportPlace(db, from.text);
    const std::optional<LatLon> arrival = AirportPlace(db, to.text);
    if (!departure || !arrival) {
        std::vector<std::string> parts;
        if (!departure)
            parts.push_back("the departure airport " + from.text + " (the route's first word)");
        if (!arrival) parts.push_back("the arrival airport " + to.text + " (its last word)");
        throw PlanFormatError(!departure ? from.line : to.line,
                              AndListed(parts) + (parts.size() == 1 ? " is" : " are") +
                                  " not in the database's apt.txt");
    }
    plan.departure.ident = from.text;
    plan.departure.line = from.line;
    plan.arrival.ident = to.text;
    plan.arrival.line = to.line;
    RouteReader reader(db, plan);
    reader.Read(std::vector<RouteToken>(words.begin() + 1, words.end() - 1), *departure);
    return plan;
}

namespace {

struct Written {
    std::string ident, name;
    LatLon position;
    std::string token;  // the identifier, or the position's text
};

// The pairs of waypoints that follow an airway, and the airways' segments.
class AirwayRuns {
  public:
    AirwayRuns(const std::string& dataDir, const std::vector<Written>& points) : points_(points) {
        std::set<std::pair<std::string, std::string>> pairs;
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (points[i].token == points[i].ident && points[i + 1].token == points[i + 1].ident)
                pairs.insert({points[i].ident, points[i + 1].ident});
        if (pairs.empty() || dataDir.empty()) return;
        std::set<std::string> names;
        for (const AirwaySegment& s : ReadAirwaySegments(
                 dataDir, [&](std::string_view airway, std::string_view a, std::string_view b) {
                     if (airway.find(' ') != std::string_view::npos) return false;
                     return pairs.count({std::string(a), std::string(b)}) > 0 ||
                            pairs.count({std::string(b), std::string(a)}) > 0;
                 }))
            names.insert(s.airway);
        for (AirwaySegment& s : ReadAirwaySegments(
                 dataDir, [&](std::string_view airway, std::string_view, std::string_view) {
                     return names.count(std::string(airway)) > 0;
                 }))
            segments_[s.airway].push_back(std::move(s));
    }

    // The last index of the longest run from i along one airway that the airway's walk gives
    // back as it stands, and the airway; i itself when there is none.
    size_t Run(size_t i, std::string& airway) const {
        size_t best = i;
        for (const auto& [name, segments] : segments_) {
            size_t j = i;
            while (j + 1 < points_.size() && Follows(segments, j))
                ++j;
            while (j > best && !WalksTo(segments, i, j))
                --j;
            if (j > best) {
                best = j;
                airway = name;
            }
        }
        return best;
    }

  private:
    static bool Near(const AirwayPoint& a, const Written& w) {
        return a.ident == w.ident && GreatCircleDistance(a.lat, a.lon, w.position.lat,
                                                         w.position.lon) <= kSameSegmentEndNm;
    }

    // Whether points j and j + 1 are the two ends of a segment, flown that way.
    bool Follows(const std::vector<AirwaySegment>& segments, size_t j) const {
        const Written &a = points_[j], &b = points_[j + 1];
        if (a.token != a.ident || b.token != b.ident) return false;
        for (const AirwaySegment& s : segments)
            if ((Near(s.from, a) && Near(s.to, b)) ||
                (!s.oneWay && Near(s.from, b) && Near(s.to, a)))
                return true;
        return false;
    }

    bool WalksTo(const std::vector<AirwaySegment>& segments, size_t i, size_t j) const {
        const Written& a = points_[i];
        const AirwayPath path =
            WalkAirway(segments, a.ident, a.position.lat, a.position.lon, points_[j].ident);
        if (path.result != AirwayWalk::Found || path.points.size() != j - i) return false;
        for (size_t k = 0; k < path.points.size(); ++k)
            if (!Near(path.points[k], points_[i + 1 + k])) return false;
        return true;
    }

    const std::vector<Written>& points_;
    std::map<std::string, std::vector<AirwaySegment>> segments_;
};

}  // namespace

std::string RouteString(const clsWaypoint& plan, const std::string& dataDir) {
    const NavDatabase db(dataDir);
    const bool withDb = !dataDir.empty();
    const std::string sid = Trim(plan.sidName), star = Trim(plan.starName);
    std::vector<Written> points;
    std::set<std::string> idents;
    for (int i = 0; i < plan.wptCount; ++i) {
        const std::string& segment = plan.wptSegment[i];
        if ((segment == "SID" && !sid.empty()) || (segment == "STA" && !star.empty())) continue;
        Written w{
            Trim(plan.wptIdent[i]), Trim(plan.wptName[i]), {plan.wptLat[i], plan.wptLon[i]}, {}};
        idents.insert(w.ident);
        points.push_back(w);
    }
    const std::map<std::string, std::vector<std::string>> entries =
        withDb ? db.WaypointEntriesOf(idents) : std::map<std::string, std::vector<std::string>>{};
    LatLon near{plan.depLat, plan.depLon};
    if (withDb)
        if (std::optional<LatLon> middle = AirportPlace(db, Trim(plan.depIdent))) near = *middle;
    for (Written& w : points) {
        // A position of the route stays one (its identifier is the shortened text, the name
        // the whole of it).
        const std::optional<LatLon> named = ParseRoutePosition(w.name);
        bool byIdent = IsRouteWord(w.ident) &&
                       !(named && GreatCircleDistance(named->lat, named->lon, w.position.lat,
                                                      w.position.lon) <= kSamePointNm);
        if (byIdent && withDb) {
            auto it = entries.find(w.ident);
            std::optional<WaypointArgs> e;
            if (it != entries.end())
                e = NearestEntry(it->second, near.lat, near.lon, "", kAnywhere);
            byIdent = e && GreatCircleDistance(e->lat, e->lon, w.position.lat, w.position.lon) <=
                               kSamePointNm;
        }
        w.token = byIdent ? w.ident : RoutePositionText(w.position);
        near = w.position;
    }

    std::vector<std::string> tokens{Trim(plan.depIdent)};
    if (std::string group = SpeedLevelText(plan.cruiseSpeed, plan.cruiseAltitude); !group.empty())
        tokens.push_back(group);
    if (!sid.empty()) tokens.push_back(sid);
    const AirwayRuns runs(withDb ? dataDir : std::string(), points);
    bool written = false;  // points[i] stands in the route already, as the end of an airway
    for (size_t i = 0; i < points.size();) {
        if (!written) tokens.push_back(points[i].token);
        std::string airway;
        const size_t j = runs.Run(i, airway);
        written = j > i;
        if (written) {
            tokens.push_back(airway);
            tokens.push_back(points[j].token);
            i = j;
        } else {
            ++i;
        }
    }
    if (!star.empty()) tokens.push_back(star);
    tokens.push_back(Trim(plan.arrIdent));
    std::string route;
    for (const std::string& t : tokens)
        route += (route.empty() ? "" : " ") + t;
    return route;
}

}  // namespace volmira::volnav
