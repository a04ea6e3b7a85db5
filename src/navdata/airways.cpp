/*
 * Turns fixed-column airway lines into segments and finds a route along them. Reading goes line by
 * line through a filter that sees just the three identifiers, and a line it keeps is then parsed
 * in full, so coordinates are converted for wanted lines alone. WalkAirway builds a graph from the
 * segments it is given, picks the start point by identifier and distance, and searches
 * breadth-first. It does not look at airway names, so the caller passes the segments of one
 * airway, as ReadAirway returns them.
 */
#include "navdata/airways.h"

#include <deque>
#include <limits>
#include <unordered_map>

#include "navdata/columns.h"
#include "navdata/files.h"
#include "navdata/geo.h"
#include "navdata/text.h"

namespace volmira {

namespace {

// A line that ends before the field gives an empty view, since substr throws when its start lies
// past the end; a line that ends inside the field gives the part that is there.
std::string_view FieldOf(std::string_view line, Column c) {
    const size_t first = static_cast<size_t>(c.first - 1);
    if (first >= line.size()) return {};
    return line.substr(first, static_cast<size_t>(c.width));
}

std::string_view Blankless(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// The point of the line whose identifier, latitude, longitude and kind are these columns.
AirwayPoint PointOf(std::string_view line, Column ident, Column lat, Column lon, Column kind) {
    AirwayPoint p;
    p.ident = std::string(Blankless(FieldOf(line, ident)));
    p.lat = ToDecimal(std::string(FieldOf(line, lat)));
    p.lon = ToDecimal(std::string(FieldOf(line, lon)));
    p.kind = std::string(Blankless(FieldOf(line, kind)));
    return p;
}

// The columns up to the second point's longitude must be there, 61 characters; what follows may be
// missing, and then the kind is empty and the segment counts as two-way.
bool IsSegmentLine(std::string_view line) {
    return line.size() >= static_cast<size_t>(awy::kToKind.first - 1) &&
           (line.empty() || line[0] != ';');
}

}  // namespace

std::string AirwayFile(const std::string& dataDir) {
    return JoinPath(dataDir, kAirwayFileName);
}

// On false the segment may already be partly overwritten, so its content counts only after true.
bool AirwaySegmentFromLine(std::string_view line, AirwaySegment& s) {
    if (!IsSegmentLine(line)) return false;
    try {
        s.airway = std::string(Blankless(FieldOf(line, awy::kName)));
        s.from = PointOf(line, awy::kFromIdent, awy::kFromLat, awy::kFromLon, awy::kFromKind);
        s.to = PointOf(line, awy::kToIdent, awy::kToLat, awy::kToLon, awy::kToKind);
    } catch (const ConversionError&) {
        return false;
    }
    s.oneWay = FieldOf(line, awy::kDirection) == "F";
    return !s.airway.empty() && !s.from.ident.empty() && !s.to.ident.empty();
}

std::vector<AirwaySegment> ReadAirwaySegments(const std::string& dataDir,
                                              const AirwayFilter& wanted) {
    std::vector<AirwaySegment> found;
    const std::string path = AirwayFile(dataDir);
    if (!FileExists(path)) return found;
    TextLineReader reader;
    if (!reader.Open(path)) return found;
    std::string_view line;
    // One object serves all lines: a successful parse sets every field, so nothing of an earlier
    // line remains in what is stored.
    AirwaySegment s;
    while (reader.ReadLine(line)) {
        // The views given to the filter point into the reader's current line and last only until
        // the next ReadLine.
        if (!IsSegmentLine(line) ||
            !wanted(Blankless(FieldOf(line, awy::kName)), Blankless(FieldOf(line, awy::kFromIdent)),
                    Blankless(FieldOf(line, awy::kToIdent))))
            continue;
        if (AirwaySegmentFromLine(line, s)) found.push_back(s);
    }
    return found;
}

std::vector<AirwaySegment> ReadAirway(const std::string& dataDir, const std::string& name) {
    const std::string wanted = Trim(name);
    return ReadAirwaySegments(dataDir, [&](std::string_view airway, std::string_view,
                                           std::string_view) { return airway == wanted; });
}

namespace {

// The airway as a graph: its points, each with the points one segment away and whether the
// segment may be flown that way.
struct AirwayGraph {
    struct Link {
        size_t to;
        bool allowed;
    };
    std::vector<AirwayPoint> points;
    // Runs parallel to points: links[i] belongs to points[i], so both must grow together.
    std::vector<std::vector<Link>> links;
    std::unordered_map<std::string, std::vector<size_t>> byIdent;

    // Gives the index of a known point of the same identifier within kSameAirwayPointNm, or adds a
    // new one. This is what joins segments into a chain, even when their coordinates differ
    // slightly.
    size_t PointOf(const AirwayPoint& p) {
        std::vector<size_t>& same = byIdent[p.ident];
        for (size_t i : same)
            if (GreatCircleDistance(points[i].lat, points[i].lon, p.lat, p.lon) <=
                kSameAirwayPointNm)
                return i;
        same.push_back(points.size());
        points.push_back(p);
        links.emplace_back();
        return points.size() - 1;
    }

    explicit AirwayGraph(const std::vector<AirwaySegment>& segments) {
        for (const AirwaySegment& s : segments) {
            const size_t a = PointOf(s.from), b = PointOf(s.to);
            if (a == b) continue;
            links[a].push_back({b, true});
            // The backward link is kept even for a one-way segment, marked as not allowed, so that
            // a search ignoring direction can still follow it.
            links[b].push_back({a, !s.oneWay});
        }
    }

    // The path from the start to the first point of the identifier that a breadth-first search
    // meets (the fewest segments), the start left out; empty when none is reached.
    std::vector<AirwayPoint> Path(size_t start, const std::string& endIdent,
                                  bool oneWayCounts) const {
        constexpr size_t kNone = std::numeric_limits<size_t>::max();
        std::vector<size_t> before(points.size(), kNone);
        std::deque<size_t> queue{start};
        // The start is its own predecessor: it counts as visited, and the walk back below ends
        // there.
        before[start] = start;
        while (!queue.empty()) {
            const size_t at = queue.front();
            queue.pop_front();
            if (at != start && points[at].ident == endIdent) {
                std::vector<AirwayPoint> path;
                // Goes from the end back to the start, so each point is put in front: with
                // predecessors 2 to 1 and 1 to 0 and start 0, the path becomes 1, 2.
                for (size_t i = at; i != start; i = before[i])
                    path.insert(path.begin(), points[i]);
                return path;
            }
            for (const Link& l : links[at])
                if ((l.allowed || !oneWayCounts) && before[l.to] == kNone) {
                    before[l.to] = at;
                    queue.push_back(l.to);
                }
        }
        return {};
    }
};

}  // namespace

AirwayPath WalkAirway(const std::vector<AirwaySegment>& segments, const std::string& startIdent,
                      double lat, double lon, const std::string& endIdent) {
    AirwayGraph graph(segments);
    AirwayPath path;
    // An index one past the last point means that no start has been found.
    size_t start = graph.points.size();
    double nearest = kOnAirwayNm;
    for (size_t i = 0; i < graph.points.size(); ++i) {
        const AirwayPoint& p = graph.points[i];
        if (p.ident != startIdent) continue;
        const double d = GreatCircleDistance(lat, lon, p.lat, p.lon);
        // The limit itself still counts, and of two equally near points the later one wins.
        if (d <= nearest) {
            nearest = d;
            start = i;
        }
    }
    if (start == graph.points.size()) return path;  // StartNotOn
    path.points = graph.Path(start, endIdent, true);
    if (!path.points.empty()) {
        path.result = AirwayWalk::Found;
        return path;
    }
    // The second search only tells the two failures apart: with a single one-way segment from A to
    // B, a walk from B to A fails at first but succeeds here, which gives WrongWay. The points
    // stay empty.
    path.result =
        graph.Path(start, endIdent, false).empty() ? AirwayWalk::EndNotOn : AirwayWalk::WrongWay;
    return path;
}

}  // namespace volmira
