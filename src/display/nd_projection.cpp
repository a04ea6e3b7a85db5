#include "display/nd_projection.h"

#include <algorithm>
#include <cmath>

#include "display/picture.h"
#include "navdata/geo.h"

namespace volmira {

namespace {

constexpr double kNmPerFoot = 0.000164312663;
constexpr int kPlanShift = 30;  // PLN mode draws the reference point this far above the centre
constexpr int kOffPicture = 10000;

// Rotation of the map manner for one up angle, worked out once per pass.
struct Rotation {
    double c, s;
    explicit Rotation(int upAngle)
        : c(std::cos(upAngle * kDegToRad)), s(std::sin(upAngle * kDegToRad)) {}
};

// (rx, ry) of the map manner for a displacement of d pixels-per-scale in true direction b.
inline void Rotated(double pixels, double bearingDeg, const Rotation& r, double& rx, double& ry) {
    const double b = bearingDeg * kDegToRad;
    const double fx = -pixels * std::sin(b), fy = -pixels * std::cos(b);
    rx = fx * r.c - fy * r.s;
    ry = fy * r.c + fx * r.s;
}

// GreatCircleDistance and GreatCircleCourse from one reference to many points, with the
// reference's sine and cosine worked out once (GreatCircleLegOf gives exactly the values of the
// two functions). The projection runs this for up to three times 512 points at every refresh.
struct FromReference {
    double lat, lon;
    LatitudeTerms terms;
    FromReference(double refLat, double refLon)
        : lat(refLat), lon(refLon), terms(LatitudeTermsOf(refLat)) {}

    GreatCircleLeg To(double lat2, double lon2) const {
        return GreatCircleLegOf(lat, lon, terms, lat2, lon2, LatitudeTermsOf(lat2));
    }
};

ScreenPoint Shift(ScreenPoint p, double distanceNm, double dirDeg, double scale,
                  const Rotation& r) {
    double rx, ry;
    Rotated(distanceNm * scale, dirDeg, r, rx, ry);
    return {p.x - ToPixel(rx), p.y + ToPixel(ry)};
}

void ProjectRunway(std::array<ScreenPoint, 4>& pts, double lat, double lon, int headingDeg,
                   int lengthFt, double refLat, double refLon, const NdView& view, int upAngle,
                   int shiftUp) {
    const Rotation r(upAngle);
    const double d = GreatCircleDistance(refLat, refLon, lat, lon);
    const double b = GreatCircleCourse(refLat, refLon, lat, lon);
    double rx, ry;
    Rotated(d * view.scale, b, r, rx, ry);
    const ScreenPoint t{view.centreX - ToPixel(rx), view.centreY + ToPixel(ry)};
    const ScreenPoint e = Shift(t, lengthFt * kNmPerFoot, headingDeg, view.scale, r);
    pts[2] = e;
    pts[1] = t;
    pts[3] = Shift(e, 10.0, headingDeg, view.scale, r);
    pts[0] = Shift(t, 10.0, headingDeg + 180, view.scale, r);
    for (ScreenPoint& p : pts)
        p.y -= shiftUp;
}

void ProjectRunways(const clsWaypoint& p, const NdView& view, double refLat, double refLon,
                    int upAngle, int shiftUp, NdProjection& out) {
    out.depRunway = {};
    out.arrRunway = {};
    if (HasDepartureRunway(p))
        ProjectRunway(out.depRunway, p.depLat, p.depLon, p.depRunwayHeading, p.depRunwayLength,
                      refLat, refLon, view, upAngle, shiftUp);
    if (HasArrivalRunway(p))
        ProjectRunway(out.arrRunway, p.arrLat, p.arrLon, p.arrRunwayHeading, p.arrRunwayLength,
                      refLat, refLon, view, upAngle, shiftUp);
}

}  // namespace

ScreenPoint MapPoint(double distanceNm, double bearingDeg, double scale, int upAngle, int centreX,
                     int centreY) {
    double rx, ry;
    Rotated(distanceNm * scale, bearingDeg, Rotation(upAngle), rx, ry);
    return {centreX - ToPixel(rx), centreY + ToPixel(ry)};
}

ScreenPoint Displace(ScreenPoint p, double distanceNm, double dirDeg, double scale, int upAngle) {
    return Shift(p, distanceNm, dirDeg, scale, Rotation(upAngle));
}

void MapProjectWaypoints(const clsWaypoint& p, const NdView& view, double refLat, double refLon,
                         int upAngle, NdProjection& out) {
    const Rotation r(upAngle);
    const FromReference ref(refLat, refLon);
    const int n = std::min(p.wptCount, kMaxWaypoints);
    for (int i = 0; i < n; ++i) {
        const GreatCircleLeg leg = ref.To(p.wptLat[i], p.wptLon[i]);
        const double d = leg.distanceNm, b = leg.course;
        out.range[i] = d;
        out.bearing[i] = b;
        double rx, ry;
        Rotated(d * view.scale, b, r, rx, ry);
        out.screenPos[i] = {view.centreX - ToPixel(rx), view.centreY + ToPixel(ry)};
    }
}

void PlanProjectWaypoints(const clsWaypoint& p, const NdView& view, double refLat, double refLon,
                          NdProjection& out) {
    const FromReference ref(refLat, refLon);
    const int n = std::min(p.wptCount, kMaxWaypoints);
    for (int i = 0; i < n; ++i) {
        const GreatCircleLeg leg = ref.To(p.wptLat[i], p.wptLon[i]);
        const double d = leg.distanceNm;
        // The screen point is worked out from the stored, truncated bearing.
        const double b = std::trunc(leg.course);
        out.range[i] = d;
        out.bearing[i] = b;
        const double pixels = d * view.scale, rad = b * kDegToRad;
        out.screenPos[i] = {view.centreX + ToPixel(pixels * std::sin(rad)),
                            view.centreY - ToPixel(pixels * std::cos(rad)) - kPlanShift};
    }
}

void MapProjectRunways(const clsWaypoint& p, const NdView& view, double refLat, double refLon,
                       int upAngle, NdProjection& out) {
    ProjectRunways(p, view, refLat, refLon, upAngle, 0, out);
}

void PlanProjectRunways(const clsWaypoint& p, const NdView& view, double refLat, double refLon,
                        NdProjection& out) {
    ProjectRunways(p, view, refLat, refLon, 0, kPlanShift, out);
}

namespace {

struct LegEnds {
    bool exists = false;
    ScreenPoint a, b;  // screen points of the leg's start and end
    double lengthNm = 0;
};

// Leg from "point k" to "point k + 1", where point -1 is the departure threshold, points 0 to
// n - 1 the waypoints and point n the arrival threshold.
LegEnds Leg(const clsWaypoint& p, const NdProjection& pr, int from) {
    const int n = std::min(p.wptCount, kMaxWaypoints);
    LegEnds leg;
    if (from < -1 || from > n - 1 || n == 0) return leg;
    auto point = [&](int k, ScreenPoint& s, double& lat, double& lon) {
        if (k < 0) {
            s = pr.depRunway[1];
            lat = p.depLat, lon = p.depLon;
        } else if (k >= n) {
            s = pr.arrRunway[1];
            lat = p.arrLat, lon = p.arrLon;
        } else {
            s = pr.screenPos[k];
            lat = p.wptLat[k], lon = p.wptLon[k];
        }
    };
    double lat1, lon1, lat2, lon2;
    point(from, leg.a, lat1, lon1);
    point(from + 1, leg.b, lat2, lon2);
    leg.lengthNm = GreatCircleDistance(lat1, lon1, lat2, lon2);
    leg.exists = true;
    return leg;
}

double Ratio(double distanceNm, double legNm) {
    if (legNm <= 0) return 1.0;
    const double r = distanceNm / legNm;
    return r >= 1.0 ? 1.0 : r;
}

}  // namespace

void PlaceProfileMarks(const clsWaypoint& p, NdProjection& pr) {
    const int n = std::min(p.wptCount, kMaxWaypoints);
    // T/C: leg L starts at point L (any negative L: the departure threshold).
    const int l = p.tcLegIndex < 0 ? -1 : p.tcLegIndex;
    LegEnds tc = l <= n - 1 ? Leg(p, pr, l) : LegEnds{};
    if (tc.exists) {
        const double r = Ratio(p.tcDistance, tc.lengthNm);
        pr.tcMark = {ToPixel(tc.a.x + (tc.b.x - tc.a.x) * r),
                     ToPixel(tc.a.y + (tc.b.y - tc.a.y) * r)};
    } else {
        pr.tcMark = {kOffPicture, kOffPicture};
    }
    // T/D: leg D ends at point D, measured back from that end.
    LegEnds td = p.tdLegIndex >= 0 && p.tdLegIndex <= n ? Leg(p, pr, p.tdLegIndex - 1) : LegEnds{};
    if (td.exists) {
        const double r = Ratio(p.tdDistance, td.lengthNm);
        pr.tdMark = {ToPixel(td.b.x + (td.a.x - td.b.x) * r),
                     ToPixel(td.b.y + (td.a.y - td.b.y) * r)};
    } else {
        pr.tdMark = {kOffPicture, kOffPicture};
    }
}

}  // namespace volmira
