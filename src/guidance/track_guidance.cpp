#include "guidance/track_guidance.h"

#include <algorithm>
#include <cmath>

namespace volmira {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNmPerRad = 10800.0 / kPi;  // 60 NM a degree of arc
constexpr double kNmPerDeg = 60.0;

double Rad(double deg) {
    return deg * kPi / 180.0;
}
double Deg(double rad) {
    return rad * 180.0 / kPi;
}
// Into (0, 360].
double Wrap360(double deg) {
    double x = std::fmod(deg, 360.0);
    if (x <= 0) x += 360.0;
    return x;
}
// Into (-180, 180].
double Wrap180(double deg) {
    double x = std::fmod(deg + 180.0, 360.0);
    if (x < 0) x += 360.0;
    return x == 0 ? 180.0 : x - 180.0;
}

// Unit vectors of the earth's centre frame.
struct V3 {
    double x, y, z;
};
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(double k, V3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
double Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Unit(V3 a) {
    const double n = std::sqrt(Dot(a, a));
    return n > 0 ? (1.0 / n) * a : a;
}
V3 VectorOf(GeoPoint p) {
    const double la = Rad(p.lat), lo = Rad(p.lon);
    return {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
}
GeoPoint PointOf(V3 v) {
    return {Deg(std::atan2(v.z, std::hypot(v.x, v.y))), Deg(std::atan2(v.y, v.x))};
}
// True course of the direction t at the point q.
double CourseAt(V3 q, V3 t) {
    const V3 east = Unit(Cross({0, 0, 1}, q));
    const V3 north = Cross(q, east);
    return Wrap360(Deg(std::atan2(Dot(t, east), Dot(t, north))));
}
double InitialCourse(GeoPoint a, GeoPoint b) {
    const V3 va = VectorOf(a), vb = VectorOf(b);
    return CourseAt(va, Unit(vb - Dot(va, vb) * va));
}

// A plane tangent at a point: x east, y north, NM. Within the few NM of a turn its distortion
// is far below a hundredth of a mile.
struct V2 {
    double x, y;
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
V2 Direction(double courseDeg) {
    return {std::sin(Rad(courseDeg)), std::cos(Rad(courseDeg))};
}
V2 RightOf(V2 u) {
    return {u.y, -u.x};
}
double CourseOf(V2 u) {
    return Wrap360(Deg(std::atan2(u.x, u.y)));
}
struct Plane {
    GeoPoint origin;
    V2 Local(GeoPoint p) const {
        return {Wrap180(p.lon - origin.lon) * kNmPerDeg * std::cos(Rad(origin.lat)),
                (p.lat - origin.lat) * kNmPerDeg};
    }
    GeoPoint Geo(V2 v) const {
        return {origin.lat + v.y / kNmPerDeg,
                origin.lon + v.x / (kNmPerDeg * std::cos(Rad(origin.lat)))};
    }
};

// The turn at a waypoint, in the plane tangent there.
struct Turn {
    Plane plane;
    double inCourse = 0, outCourse = 0;  // true, at the waypoint
    int side = 1;                        // +1 right, -1 left
    bool flyOver = false;
    double radius = 0;
    V2 uIn{}, uOut{}, centre{};
    double lead = 0;      // fly-by: from the waypoint to the tangent points
    double span = 0;      // fly-over: degrees of the arc from the waypoint
    V2 arcEnd{}, join{};  // fly-over: end of the arc; where its line meets the next leg
};

Turn TurnAt(GeoPoint before, GeoPoint at, GeoPoint after, double radiusNm) {
    Turn t;
    t.plane.origin = at;
    t.radius = radiusNm;
    t.inCourse = Wrap360(InitialCourse(at, before) + 180.0);
    t.outCourse = InitialCourse(at, after);
    const double delta = Wrap180(t.outCourse - t.inCourse);
    t.side = delta >= 0 ? 1 : -1;
    t.flyOver = std::fabs(delta) > kFlyOverTurnDeg;
    t.uIn = Direction(t.inCourse);
    t.uOut = Direction(t.outCourse);
    if (!t.flyOver) {
        t.lead = radiusNm * std::tan(Rad(std::fabs(delta) / 2));
        t.centre = -t.lead * t.uIn + (t.side * radiusNm) * RightOf(t.uIn);
    } else {
        t.centre = (t.side * radiusNm) * RightOf(t.uIn);
        t.span = std::fabs(delta) + kInterceptDeg;
        const V2 uEnd = Direction(t.inCourse + t.side * t.span);
        t.arcEnd = t.centre - (t.side * radiusNm) * RightOf(uEnd);
        const double across = Cross(uEnd, t.uOut);
        const double run = across != 0 ? -Cross(t.arcEnd, t.uOut) / across : 0;
        t.join = run > 0 ? t.arcEnd + run * uEnd : Dot(t.arcEnd, t.uOut) * t.uOut;
    }
    return t;
}

// A point of the path abeam the aircraft: the path's course there and the cross-track error.
struct Abeam {
    double course = 0;
    double crossTrackNm = 0;   // positive right of the path
    double curvatureSide = 0;  // +1 turning right, -1 left, 0 straight
};

Abeam OnArc(const Turn& t, V2 p) {
    const V2 rel = p - t.centre;
    const double dist = std::hypot(rel.x, rel.y);
    Abeam a;
    a.crossTrackNm = t.side * (t.radius - dist);
    a.course = CourseOf(t.side > 0 ? V2{rel.y, -rel.x} : V2{-rel.y, rel.x});
    a.curvatureSide = t.side;
    return a;
}

Abeam OnLine(V2 from, V2 u, V2 p) {
    Abeam a;
    a.crossTrackNm = Cross(p - from, u);
    a.course = CourseOf(u);
    return a;
}

// Degrees of a fly-over arc flown at the point, [0, 360).
double SweptDeg(const Turn& t, V2 p) {
    return std::fmod(t.side * (OnArc(t, p).course - t.inCourse) + 720.0, 360.0);
}

}  // namespace

double StandardRateRadiusNm(double groundSpeedKt) {
    return groundSpeedKt / 3600.0 / Rad(kStandardRateDegPerSec);
}

TrackDecision TrackStep(const TrackInputs& in) {
    const TrackLeg& leg = in.leg;
    const double r = std::max(in.turnRadiusNm, 0.01);

    // The great circle of the leg.
    const V3 a = VectorOf(leg.from), b = VectorOf(leg.to), p = VectorOf(in.position);
    const V3 n = Unit(Cross(a, b));
    Abeam abeam;
    double toGoNm = 0;
    if (Dot(n, n) > 0) {
        const V3 q = Unit(p - Dot(p, n) * n);
        abeam.crossTrackNm = -std::asin(std::clamp(Dot(p, n), -1.0, 1.0)) * kNmPerRad;
        abeam.course = CourseAt(q, Cross(n, q));
        toGoNm = std::atan2(Dot(Cross(q, b), n), Dot(q, b)) * kNmPerRad;
    } else {
        // No leg (both ends at one place): straight for the waypoint.
        abeam.course = InitialCourse(in.position, leg.to);
        toGoNm = std::acos(std::clamp(Dot(p, b), -1.0, 1.0)) * kNmPerRad;
    }

    TrackDecision d;
    bool chosen = false;
    if (leg.hasBefore) {
        const Turn t = TurnAt(leg.before, leg.from, leg.to, r);
        const V2 local = t.plane.Local(in.position);
        const double along = Dot(local, t.uOut);
        if (!t.flyOver && along < t.lead) {
            abeam = OnArc(t, local);
            chosen = d.inTurn = true;
        } else if (t.flyOver && along < Dot(t.join, t.uOut)) {
            abeam = SweptDeg(t, local) < t.span
                        ? OnArc(t, local)
                        : OnLine(t.arcEnd, Direction(t.inCourse + t.side * t.span), local);
            chosen = d.inTurn = true;
        }
    }
    if (leg.hasAfter) {
        const Turn t = TurnAt(leg.from, leg.to, leg.after, r);
        if (t.flyOver) {
            d.sequence = toGoNm <= 0;
        } else if (toGoNm <= t.lead) {
            const V2 local = t.plane.Local(in.position);
            d.sequence = Dot(local, t.uIn + t.uOut) >= 0;
            if (!chosen) {
                abeam = OnArc(t, local);
                d.inTurn = true;
            }
        }
    }

    // The law: the path's course, led into the turn, less an intercept angle that grows with
    // the cross-track error looked ahead by its rate and never exceeds kInterceptDeg.
    const double gsNmPerS = in.groundSpeedKt / 3600.0;
    const double rate = gsNmPerS * std::sin(Rad(in.trueTrackDeg - abeam.course));
    const double lead = abeam.curvatureSide * Deg(gsNmPerS * kTurnLookAheadS / r);
    const double error = abeam.crossTrackNm + kTrackRateLookS * rate;
    const double intercept = kInterceptDeg * (2.0 / kPi) * std::atan(kTrackGainPerNm * error);
    d.crossTrackNm = abeam.crossTrackNm;
    d.trackTrue = Wrap360(abeam.course + lead - intercept);
    d.headingMag = Wrap360(d.trackTrue + in.magneticMinusTrueDeg + in.driftAngleDeg);
    return d;
}

std::vector<GeoPoint> TrackPathPoints(const std::vector<GeoPoint>& route, double turnRadiusNm,
                                      double stepNm) {
    std::vector<GeoPoint> out;
    if (route.empty()) return out;
    const double step = std::max(stepNm, 0.01);
    const double r = std::max(turnRadiusNm, 0.01);
    auto arc = [&](const Turn& t, V2 from, double sweptDeg) {
        const V2 rel = from - t.centre;
        const int pieces = std::max(1, static_cast<int>(Rad(sweptDeg) * r / step) + 1);
        for (int k = 1; k <= pieces; ++k) {
            const double w = -t.side * Rad(sweptDeg) * k / pieces;  // clockwise for right
            const V2 v{rel.x * std::cos(w) - rel.y * std::sin(w),
                       rel.x * std::sin(w) + rel.y * std::cos(w)};
            out.push_back(t.plane.Geo(t.centre + v));
        }
    };
    auto greatCircle = [&](GeoPoint from, GeoPoint to) {
        const V3 a = VectorOf(from), b = VectorOf(to);
        const double angle = std::acos(std::clamp(Dot(a, b), -1.0, 1.0));
        const int pieces = std::max(1, static_cast<int>(angle * kNmPerRad / step) + 1);
        for (int k = 1; k <= pieces; ++k) {
            const double f = static_cast<double>(k) / pieces;
            if (angle < 1e-12) {
                out.push_back(to);
                continue;
            }
            const double s = std::sin(angle);
            out.push_back(
                PointOf(Unit((std::sin((1 - f) * angle) / s) * a + (std::sin(f * angle) / s) * b)));
        }
    };
    out.push_back(route[0]);
    GeoPoint legStart = route[0];
    for (size_t i = 1; i < route.size(); ++i) {
        if (i + 1 == route.size()) {
            greatCircle(legStart, route[i]);
            break;
        }
        const Turn t = TurnAt(route[i - 1], route[i], route[i + 1], r);
        if (!t.flyOver) {
            const V2 entry = -t.lead * t.uIn;
            greatCircle(legStart, t.plane.Geo(entry));
            const double delta = std::fabs(Wrap180(t.outCourse - t.inCourse));
            arc(t, entry, delta);
            legStart = t.plane.Geo(t.lead * t.uOut);
        } else {
            greatCircle(legStart, route[i]);
            arc(t, V2{0, 0}, t.span);
            greatCircle(t.plane.Geo(t.arcEnd), t.plane.Geo(t.join));
            legStart = t.plane.Geo(t.join);
        }
    }
    return out;
}

}  // namespace volmira
