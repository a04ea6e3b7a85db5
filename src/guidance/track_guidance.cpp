#include "guidance/track_guidance.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <optional>

namespace volmira {
namespace {

// A leg shorter than this is none: the waypoint at its end was entered twice.
constexpr double kSamePlaceNm = 0.01;
// At most this many turns become one where their legs are too short for them.
constexpr int kMaxJoinedTurns = 4;
// The first arc of a turn goes round no further than this [degrees] (a fly-over of 180 degrees
// turns 225).
constexpr double kMaxFirstArcDeg = 230.0;
// A course up to this far behind the start of a turn [degrees] is behind it, not ahead.
constexpr double kBehindDeg = 30.0;
// Turns joined into one turn the way the second goes when it outweighs the first, by a total
// between these [degrees]; otherwise the way the first goes.
constexpr double kJoinedTurnFromDeg = 20.0, kJoinedTurnToDeg = 160.0;
// Lateral offsets below this [NM] are taken as none.
constexpr double kOnLineNm = 1e-6;

// Points and directions of a plane: x east, y north, NM.
struct V2 {
    double x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) {
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b) {
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(double k, V2 a) {
    return {k * a.x, k * a.y};
}
double Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when b lies clockwise of a (to the right).
double Cross(V2 a, V2 b) {
    return a.x * b.y - a.y * b.x;
}
double Length(V2 a) {
    return std::hypot(a.x, a.y);
}
V2 Direction(double courseDeg) {
    return {std::sin(ToRadians(courseDeg)), std::cos(ToRadians(courseDeg))};
}
// The unit vector to the right of a course.
V2 RightOf(double courseDeg) {
    return Direction(courseDeg + 90.0);
}
double CourseOf(V2 u) {
    return Wrap360(ToDegrees(std::atan2(u.x, u.y)));
}
// The plane tangent to the earth at a point, x east and y north in NM, onto which the earth
// is projected from its centre: great circles are its straight lines, and within the few NM of
// a turn its lengths are true to far below a metre.
struct Plane {
    EarthVector origin, east, north;
    explicit Plane(EarthVector o = {1, 0, 0})
        : origin(o), east(Unit(Cross({0, 0, 1}, origin))), north(Cross(origin, east)) {}
    V2 Local(GeoPoint p) const { return Local(VectorOf(p)); }
    V2 Local(EarthVector v) const {
        const double k = kNmPerRad / std::max(Dot(v, origin), 1e-6);
        return {Dot(v, east) * k, Dot(v, north) * k};
    }
    GeoPoint Geo(V2 q) const {
        return PointOf(Unit(origin + (q.x / kNmPerRad) * east + (q.y / kNmPerRad) * north));
    }
};

// A piece of the path: the straight part of a leg (its great circle, from alongFrom to alongTo
// NM after its start), or a straight line or an arc of a turn in the plane of the turn.
struct Piece {
    enum Kind { kLeg, kLine, kArc } kind = kLeg;
    GeoPoint legStart, legEnd;
    EarthVector legStartVector, legEndVector;
    double alongFrom = 0, alongTo = 0;
    int plane = 0;
    V2 start, dir;  // kLine; dir of length 1
    double length = 0;
    V2 centre;     // kArc, of the path's radius
    int side = 1;  // +1 right (clockwise), -1 left
    double startDeg = 0, sweepDeg = 0;
};

// A place on the path: a piece and how far along it (NM on a leg or a line, degrees of an arc).
struct Location {
    int piece = 0;
    double along = 0;
};
bool Before(const Location& a, const Location& b) {
    return a.piece < b.piece || (a.piece == b.piece && a.along < b.along);
}

// The path's lists live in the memory of the resource (a buffer on the stack of the tick's
// step, so that a step allocates nothing).
struct Path {
    explicit Path(std::pmr::memory_resource* memory)
        : planes(memory), pieces(memory), sequence(memory) {}
    double radius = 0;
    std::pmr::vector<Plane> planes;
    std::pmr::vector<Piece> pieces;
    std::pmr::vector<Location> sequence;  // per route point
};
// Enough for the path of a stretch of kTrackRoutePoints points without the heap.
constexpr size_t kPathMemoryBytes = 24 * 1024;

// A turn flown from a place and course on the plane onto a straight line: an arc of the
// path's radius the given way round, then (when the arc alone does not end on the line) a
// straight line at up to the intercept angle and an arc onto the line.
struct Join {
    bool valid = false;
    Piece first, straight, second;
    double exitAlong = 0;  // where it ends on the line, from the line's point
};

Piece ArcPiece(int plane, V2 centre, int side, double startDeg, double sweepDeg) {
    Piece p;
    p.kind = Piece::kArc;
    p.plane = plane;
    p.centre = centre;
    p.side = side;
    p.startDeg = startDeg;
    p.sweepDeg = sweepDeg;
    return p;
}

// The unit vector to the right of a direction of unit length.
V2 RightOf(V2 u) {
    return {u.y, -u.x};
}

Join JoinLine(int plane, V2 from, double fromDeg, int side, double r, V2 linePoint, double lineDeg,
              double interceptDeg) {
    Join j;
    const double s = side;
    const V2 lineDir = Direction(lineDeg), lineRight = RightOf(lineDir);
    const V2 centre = from + (s * r) * RightOf(fromDeg);
    double ahead = WrapBelow360(s * (lineDeg - fromDeg));  // the turn to the line's course
    if (ahead > 360.0 - kBehindDeg) ahead -= 360.0;
    // Where the first arc runs parallel to the line, and how far the line lies from there
    // towards the turn.
    const V2 parallel = centre - (s * r) * lineRight;
    const double offset = Dot(linePoint - parallel, s * lineRight);
    double theta = 0, run = 0, firstSweep = ahead, outDeg = lineDeg;
    int secondSide = side;
    if (std::fabs(offset) < kOnLineNm) {
        // The arc ends on the line.
    } else if (offset > 0) {
        // The line lies further round: turn past its course, across, and back onto it.
        const double most = 2 * r * (1 - std::cos(ToRadians(interceptDeg)));
        if (offset < most) {
            theta = ToDegrees(std::acos(1 - offset / (2 * r)));
        } else {
            theta = interceptDeg;
            run = (offset - most) / std::sin(ToRadians(theta));
        }
        firstSweep = ahead + theta;
        outDeg = lineDeg + s * theta;
        secondSide = -side;
    } else {
        // The line lies short of the turn: leave the arc early and close on it.
        theta = std::min(interceptDeg, ahead);
        if (theta < 1e-6) return j;
        run = -offset / std::sin(ToRadians(theta));
        firstSweep = ahead - theta;
        outDeg = lineDeg - s * theta;
    }
    if (firstSweep < -1e-9 || firstSweep > kMaxFirstArcDeg) return j;
    j.valid = true;
    j.first = ArcPiece(plane, centre, side, fromDeg, std::max(0.0, firstSweep));
    const V2 outDir = theta == 0 ? lineDir : Direction(outDeg), outRight = RightOf(outDir);
    const V2 leave = centre - (s * r) * outRight;
    j.straight.kind = Piece::kLine;
    j.straight.plane = plane;
    j.straight.start = leave;
    j.straight.dir = outDir;
    j.straight.length = run;
    const V2 turnIn = leave + run * outDir;
    const V2 secondCentre = turnIn + (secondSide * r) * outRight;
    j.second = ArcPiece(plane, secondCentre, secondSide, Wrap360(outDeg), theta);
    const V2 end = secondCentre - (secondSide * r) * lineRight;
    j.exitAlong = Dot(end - linePoint, lineDir);
    return j;
}

// The turn at a waypoint between the legs in and out.
struct TurnAt {
    double inDeg = 0, outDeg = 0;  // true courses at the waypoint
    double delta = 0;              // (-180, 180], positive right
    int side = 1;
    bool flyOver = false;
    double entry = 0;  // where it begins, before the waypoint [NM]
};

// The path through pts[0 .. count - 1] at the radius r, beginning on the course startDeg when
// there is one, as far as the turns that sequence point `needed`.
Path BuildPath(const GeoPoint* pts, int count, double r, const TrackParams& prm,
               std::optional<double> startDeg, int needed, std::pmr::memory_resource* memory) {
    Path path(memory);
    path.radius = r;
    path.sequence.resize(count);
    path.planes.reserve(count);
    path.pieces.reserve(4 * count);
    if (count < 2) return path;

    // The places of the route, each once: a waypoint at the place of the one before it is that
    // place again.
    std::pmr::vector<GeoPoint> places(count, memory);
    std::pmr::vector<EarthVector> vectors(count, memory);
    std::pmr::vector<int> placeOf(count, memory);
    std::pmr::vector<double> legLength(count, memory), legStartDeg(count, memory),
        legEndDeg(count, memory);
    int d = 0;
    places[0] = pts[0];
    vectors[0] = VectorOf(pts[0]);
    for (int k = 1; k < count; ++k) {
        const EarthVector v = VectorOf(pts[k]);
        const double length = DistanceNm(vectors[d], v);
        if (length >= kSamePlaceNm) {
            ++d;
            places[d] = pts[k];
            vectors[d] = v;
            legLength[d] = length;
            legStartDeg[d] = TrueCourse(vectors[d - 1], v);
            legEndDeg[d] = Wrap360(TrueCourse(v, vectors[d - 1]) + 180.0);
        }
        placeOf[k] = d;
    }
    if (d == 0) return path;
    auto turnAt = [&](int j) {
        TurnAt t;
        t.inDeg = legEndDeg[j];
        t.outDeg = legStartDeg[j + 1];
        t.delta = Wrap180(t.outDeg - t.inDeg);
        t.side = t.delta >= 0 ? 1 : -1;
        t.flyOver = std::fabs(t.delta) > prm.flyOverTurnDeg;
        t.entry = t.flyOver ? 0.0 : r * std::tan(ToRadians(std::fabs(t.delta) / 2));
        return t;
    };

    std::pmr::vector<Location> placeSequence(d + 1, memory);
    double exitAlong = 0;  // where the path is on the next leg again, from its start

    // The turn that begins at `from` on the course fromDeg, turning `side`, in the plane of
    // place `at`, onto the leg after it, made one with the turns after it that do not fit on
    // their legs. Returns the last place it turns at.
    auto turnFrom = [&](int at, V2 from, double fromDeg, int side, bool nominal) {
        const int plane = static_cast<int>(path.planes.size());
        path.planes.emplace_back(vectors[at]);
        const Plane& pl = path.planes.back();
        // The line of the leg after place m, in this plane.
        auto lineAfter = [&](int m, V2& point, double& deg) {
            point = pl.Local(vectors[m]);
            deg = CourseOf(pl.Local(vectors[m + 1]) - point);
        };
        V2 point;
        double deg;
        lineAfter(at, point, deg);
        Join join = JoinLine(plane, from, fromDeg, side, r, point, deg, prm.interceptDeg);
        int last = at;
        while (join.valid && last + 1 <= d - 1 && last - at + 1 < kMaxJoinedTurns) {
            const TurnAt next = turnAt(last + 1);
            if (join.exitAlong + next.entry <= legLength[last + 1] + 1e-6) break;
            // The next turn does not fit after this one: one turn onto the leg after it.
            lineAfter(last + 1, point, deg);
            const double total = Wrap180(deg - fromDeg);
            int joinedSide = side;
            if (std::fabs(total) >= kJoinedTurnFromDeg && std::fabs(total) <= kJoinedTurnToDeg &&
                (total >= 0 ? 1 : -1) != side)
                joinedSide = -side;
            Join joined =
                JoinLine(plane, from, fromDeg, joinedSide, r, point, deg, prm.interceptDeg);
            if (!joined.valid)
                joined =
                    JoinLine(plane, from, fromDeg, -joinedSide, r, point, deg, prm.interceptDeg);
            if (!joined.valid) break;
            join = joined;
            ++last;
        }
        if (!join.valid) {
            // No turn from here onto the leg (cannot be for a turn of its own): straight on.
            lineAfter(at, point, deg);
            join.first = ArcPiece(plane, from + (side * r) * RightOf(fromDeg), side, fromDeg, 0);
            join.straight.kind = Piece::kLine;
            join.straight.plane = plane;
            join.second = ArcPiece(plane, {}, side, deg, 0);
            join.exitAlong = Dot(from - point, Direction(deg));
        }
        const int firstPiece = static_cast<int>(path.pieces.size());
        path.pieces.push_back(join.first);
        if (join.straight.length > 0) path.pieces.push_back(join.straight);
        if (join.second.sweepDeg > 0) path.pieces.push_back(join.second);
        const int endPiece = static_cast<int>(path.pieces.size());

        // Each place of the turn is sequenced where the turn comes closest to it, in order: a
        // turn of its own begun where it should be, at the middle of its arc (a fly-by) or at
        // its start (a fly-over, at the waypoint).
        if (last == at && nominal) {
            const Piece& arc = path.pieces[firstPiece];
            placeSequence[at] = {firstPiece, endPiece - firstPiece == 1 ? arc.sweepDeg / 2 : 0.0};
            exitAlong = join.exitAlong;
            return last;
        }
        for (int m = at; m <= last; ++m) {
            const V2 w = pl.Local(vectors[m]);
            double best = 1e300;
            Location closest{firstPiece, 0};
            for (int k = firstPiece; k < endPiece; ++k) {
                const Piece& p = path.pieces[k];
                double along = 0, dist = 0;
                if (p.kind == Piece::kLine) {
                    along = std::clamp(Dot(w - p.start, p.dir), 0.0, p.length);
                    dist = Length(w - (p.start + along * p.dir));
                } else {
                    const V2 rel = w - p.centre;
                    const double course =
                        CourseOf(p.side > 0 ? V2{rel.y, -rel.x} : V2{-rel.y, rel.x});
                    double swept = WrapBelow360(p.side * (course - p.startDeg));
                    if (swept > p.sweepDeg + (360.0 - p.sweepDeg) / 2) swept = 0;
                    along = std::min(swept, p.sweepDeg);
                    const V2 onArc = p.centre - (p.side * r) * RightOf(p.startDeg + p.side * along);
                    dist = Length(w - onArc);
                }
                if (dist < best - 1e-9) {
                    best = dist;
                    closest = {k, along};
                }
            }
            if (m > at && Before(closest, placeSequence[m - 1])) closest = placeSequence[m - 1];
            placeSequence[m] = closest;
        }
        exitAlong = join.exitAlong;
        return last;
    };

    int j = 1;
    if (startDeg) {
        // The aircraft's own course where the path begins: a turn from it onto the first leg.
        const double turn = Wrap180(legStartDeg[1] - *startDeg);
        j = turnFrom(0, {0, 0}, *startDeg, turn >= 0 ? 1 : -1, false) + 1;
    }
    const int neededPlace = placeOf[std::clamp(needed, 0, count - 1)];
    while (j <= d - 1 && j <= neededPlace) {
        const TurnAt first = turnAt(j);
        const double startAlong = std::max(legLength[j] - first.entry, exitAlong);
        Piece leg;
        leg.legStart = places[j - 1];
        leg.legEnd = places[j];
        leg.legStartVector = vectors[j - 1];
        leg.legEndVector = vectors[j];
        leg.alongFrom = exitAlong;
        leg.alongTo = startAlong;
        path.pieces.push_back(leg);
        const V2 from = (startAlong - legLength[j]) * Direction(first.inDeg);
        j = turnFrom(j, from, first.inDeg, first.side, startAlong == legLength[j] - first.entry) +
            1;
    }
    // The leg after the last turn: to the end of the route, or (the turns after the place
    // needed left out) as far as it goes.
    const int lastLeg = std::min(j, d);
    Piece leg;
    leg.legStart = places[lastLeg - 1];
    leg.legEnd = places[lastLeg];
    leg.legStartVector = vectors[lastLeg - 1];
    leg.legEndVector = vectors[lastLeg];
    leg.alongFrom = exitAlong;
    leg.alongTo = std::max(exitAlong, legLength[lastLeg]);
    path.pieces.push_back(leg);
    placeSequence[0] = {0, path.pieces[0].kind == Piece::kLeg ? path.pieces[0].alongFrom : 0};
    for (int m = lastLeg; m <= d; ++m)
        placeSequence[m] = {static_cast<int>(path.pieces.size()) - 1, leg.alongTo};
    for (int k = 0; k < count; ++k)
        path.sequence[k] = placeSequence[placeOf[k]];
    return path;
}

// The path abeam a position: the cross-track error, the path's course there and how far
// along the piece it is.
struct PathAbeam {
    double crossTrackNm = 0;   // positive right of the path
    double course = 0;         // true
    double curvatureSide = 0;  // +1 turning right, -1 left, 0 straight
    double along = 0;
    bool pastEnd = false;
};

PathAbeam AbeamOf(const Path& path, const Piece& p, EarthVector position) {
    PathAbeam a;
    if (p.kind == Piece::kLeg) {
        const GreatCircleAbeam g = AbeamOfGreatCircle(p.legStartVector, p.legEndVector, position);
        a.crossTrackNm = g.crossTrackNm;
        a.course = g.courseDeg;
        a.along = g.alongNm;
        a.pastEnd = a.along >= p.alongTo;
        return a;
    }
    const V2 local = path.planes[p.plane].Local(position);
    if (p.kind == Piece::kLine) {
        const V2 rel = local - p.start;
        a.crossTrackNm = Cross(rel, p.dir);
        a.course = CourseOf(p.dir);
        a.along = Dot(rel, p.dir);
        a.pastEnd = a.along >= p.length;
        return a;
    }
    const V2 rel = local - p.centre;
    a.crossTrackNm = p.side * (path.radius - Length(rel));
    a.course = CourseOf(p.side > 0 ? V2{rel.y, -rel.x} : V2{-rel.y, rel.x});
    a.curvatureSide = p.side;
    double swept = WrapBelow360(p.side * (a.course - p.startDeg));
    if (swept > p.sweepDeg + (360.0 - p.sweepDeg) / 2) swept -= 360.0;
    a.along = swept;
    a.pastEnd = swept >= p.sweepDeg;
    return a;
}

}  // namespace

double StandardRateRadiusNm(double groundSpeedKt) {
    return groundSpeedKt / 3600.0 / ToRadians(kTrackParams.turnRateDegPerSec);
}

TrackDecision TrackStep(const TrackInputs& in) {
    const double r = std::max(in.turnRadiusNm, 0.01);
    const int count = std::min(in.route.count, kTrackRoutePoints);
    const int active = std::clamp(in.active, 1, std::max(1, count - 1));
    std::array<std::byte, kPathMemoryBytes> buffer;
    std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size());
    const Path path =
        BuildPath(in.route.points.data(), count, r, in.params, in.route.startDeg, active, &memory);
    const EarthVector position = VectorOf(in.position);
    TrackDecision d;
    PathAbeam abeam;
    if (path.pieces.empty()) {
        // Nowhere to go but the waypoint itself: straight for it, and on.
        abeam.course = count > 0 ? TrueCourse(in.position, in.route.points[count - 1]) : 0;
        d.sequence = true;
    } else {
        const Location from = path.sequence[active - 1], to = path.sequence[active];
        int chosen = to.piece;
        for (int k = from.piece; k <= to.piece; ++k) {
            abeam = AbeamOf(path, path.pieces[k], position);
            chosen = k;
            if (!abeam.pastEnd) break;
        }
        d.sequence = chosen == to.piece && abeam.along >= to.along;
        d.inTurn = path.pieces[chosen].kind != Piece::kLeg;
    }

    // The law: the path's course, led into the turn, less an intercept angle that grows with
    // the cross-track error looked ahead by its rate and never exceeds the intercept angle.
    const TrackParams& prm = in.params;
    const double gsNmPerS = in.groundSpeedKt / 3600.0;
    const double rate = gsNmPerS * std::sin(ToRadians(in.trueTrackDeg - abeam.course));
    const double lead = abeam.curvatureSide * ToDegrees(gsNmPerS * prm.turnLookAheadS / r);
    const double error = abeam.crossTrackNm + prm.rateLookS * rate;
    const double intercept = prm.interceptDeg * (2.0 / kPi) * std::atan(prm.gainPerNm * error);
    d.crossTrackNm = abeam.crossTrackNm;
    d.desiredTrue = Wrap360(abeam.course);
    d.trackTrue = Wrap360(abeam.course + lead - intercept);
    d.headingMag = Wrap360(d.trackTrue + in.magneticMinusTrueDeg + in.driftAngleDeg);
    return d;
}

TrackPath TrackPathOf(const std::vector<GeoPoint>& route, double turnRadiusNm, double stepNm,
                      std::optional<double> startDeg, const TrackParams& params) {
    TrackPath out;
    if (route.empty()) return out;
    const double step = std::max(stepNm, 0.01);
    const double r = std::max(turnRadiusNm, 0.01);
    const int count = static_cast<int>(route.size());
    const Path path = BuildPath(route.data(), count, r, params, startDeg, count - 1,
                                std::pmr::new_delete_resource());
    out.sequencedAt.assign(count, 0);
    out.points.push_back(route[0]);
    if (path.pieces.empty()) {
        out.points.push_back(route.back());
        out.sequencedAt.assign(count, 1);
        out.sequencedAt[0] = 0;
        return out;
    }
    // The point of a piece at a place along it.
    auto pointAt = [&](const Piece& p, double along) {
        if (p.kind == Piece::kLeg) {
            const double length = DistanceNm(p.legStart, p.legEnd);
            return PointBetween(p.legStart, p.legEnd, length > 0 ? along / length : 0.0);
        }
        const Plane& pl = path.planes[p.plane];
        if (p.kind == Piece::kLine) return pl.Geo(p.start + along * p.dir);
        return pl.Geo(p.centre - (p.side * r) * RightOf(p.startDeg + p.side * along));
    };
    for (int k = 0; k < static_cast<int>(path.pieces.size()); ++k) {
        const Piece& p = path.pieces[k];
        const double from = p.kind == Piece::kLeg ? p.alongFrom : 0.0;
        const double to = p.kind == Piece::kLeg    ? p.alongTo
                          : p.kind == Piece::kLine ? p.length
                                                   : p.sweepDeg;
        const double nm = p.kind == Piece::kArc ? ToRadians(to) * r : to - from;
        const int pieces = std::max(1, static_cast<int>(nm / step) + 1);
        // The route points sequenced on this piece get a path point of their own.
        std::vector<std::pair<double, int>> marks;
        for (int q = 0; q < count; ++q)
            if (path.sequence[q].piece == k) marks.push_back({path.sequence[q].along, q});
        std::sort(marks.begin(), marks.end());
        size_t next = 0;
        for (int s = 0; s <= pieces; ++s) {
            const double along = from + (to - from) * s / pieces;
            for (; next < marks.size() && marks[next].first < along - 1e-9; ++next) {
                if (next == 0 || marks[next].first > marks[next - 1].first + 1e-9)
                    out.points.push_back(pointAt(p, marks[next].first));
                out.sequencedAt[marks[next].second] = out.points.size() - 1;
            }
            if (s > 0) out.points.push_back(pointAt(p, along));
            for (; next < marks.size() && marks[next].first <= along + 1e-9; ++next)
                out.sequencedAt[marks[next].second] = out.points.size() - 1;
        }
        for (; next < marks.size(); ++next)
            out.sequencedAt[marks[next].second] = out.points.size() - 1;
    }
    out.sequencedAt[0] = 0;
    return out;
}

std::vector<GeoPoint> TrackPathPoints(const std::vector<GeoPoint>& route, double turnRadiusNm,
                                      double stepNm, std::optional<double> startDeg) {
    return TrackPathOf(route, turnRadiusNm, stepNm, startDeg).points;
}

}  // namespace volmira
