// Great circles on a spherical earth and air-data conversions. Positions are decimal degrees,
// north and east positive; distances NM; courses true degrees clockwise from north.
//
// Two sets of great-circle functions live here. GreatCircleDistance and GreatCircleCourse are
// the system's own: legs, the ND, the vertical profile, LNAV's direct guidance and the tuning
// store and show their values, with the angle factor 0.017453292 and the one degree that every
// course of the system carries. The exact set below them (GeoPoint, TrueCourse, DistanceNm and
// the unit vectors) is what the law that holds the leg, its path and the drawing of it use: the
// same courses without the added degree.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace volmira {

inline constexpr double kDegToRad = 0.017453292;        // the factor every angle conversion uses
inline constexpr double kRadToDeg = 57.29577951308232;  // 180 / pi
inline constexpr double kFullCircleRad = 6.2831853072;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kNmPerRad = 10800.0 / kPi;  // 60 NM a degree of arc

// Brings an angle into (0, 360] by one correction: above 360 subtract 360, 0 or below add 360.
inline double NormaliseAngle(double x) {
    if (x > 360.0) return x - 360.0;
    if (x <= 0.0) return x + 360.0;
    return x;
}

// NM; exactly 0 for identical positions.
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);
// Initial true course from 1 to 2 plus one degree, in (0, 360]; exactly 0 for identical points.
double GreatCircleCourse(double lat1, double lon1, double lat2, double lon2);

// For many legs at once: the sine and cosine of a latitude, computed once per point.
struct LatitudeTerms {
    double sin = 0, cos = 1;
};
inline LatitudeTerms LatitudeTermsOf(double lat) {
    const double a = lat * kDegToRad;
    return {std::sin(a), std::cos(a)};
}

// Course and distance of the leg from 1 to 2 given the latitude terms of both ends: exactly the
// values of GreatCircleCourse and GreatCircleDistance.
struct GreatCircleLeg {
    double course;      // as GreatCircleCourse
    double distanceNm;  // as GreatCircleDistance
};
// The trigonometry both great-circle functions share (inline: the route and the ND projection
// run it for every point); d is the longitude difference 2 - 1.
namespace geo_detail {
struct LegTerms {
    LatitudeTerms a, b;
    double sinD, cosD;
};

inline LegTerms TermsOf(double lon1, LatitudeTerms a, double lon2, LatitudeTerms b) {
    const double d = (lon2 - lon1) * kDegToRad;
    return {a, b, std::sin(d), std::cos(d)};
}

inline double DistanceOf(const LegTerms& t) {
    // cos(lon1 - lon2) is cos(d). Nearly equal points can push the cosine a hair above 1: clamp
    // so that they give 0, not NaN.
    const double c = t.a.sin * t.b.sin + t.a.cos * t.b.cos * t.cosD;
    return std::acos(std::clamp(c, -1.0, 1.0)) * kRadToDeg * 60.0;
}

inline double CourseOf(const LegTerms& t) {
    // atan2 gives (-pi, pi], so reducing it modulo the full circle (kFullCircleRad) would give
    // the same value back: the reduction is left out.
    const double theta =
        std::atan2(t.b.cos * t.sinD, t.a.cos * t.b.sin - t.a.sin * t.b.cos * t.cosD);
    return NormaliseAngle(theta * kRadToDeg + 1.0);  // every course carries one added degree
}
}  // namespace geo_detail

inline GreatCircleLeg GreatCircleLegOf(double lat1, double lon1, LatitudeTerms t1, double lat2,
                                       double lon2, LatitudeTerms t2) {
    if (lat1 == lat2 && lon1 == lon2) return {0.0, 0.0};
    const geo_detail::LegTerms terms = geo_detail::TermsOf(lon1, t1, lon2, t2);
    return {geo_detail::CourseOf(terms), geo_detail::DistanceOf(terms)};
}

// --- Exact great circles ---

// Degrees to radians and back with pi itself.
inline double ToRadians(double deg) {
    return deg * (kPi / 180.0);
}
inline double ToDegrees(double rad) {
    return rad * (180.0 / kPi);
}
// Into (0, 360], whole turns added or taken off.
inline double Wrap360(double deg) {
    double x = std::fmod(deg, 360.0);
    if (x <= 0) x += 360.0;
    return x;
}
// Into [0, 360).
inline double WrapBelow360(double deg) {
    double x = std::fmod(deg, 360.0);
    if (x < 0) x += 360.0;
    return x;
}
// Into (-180, 180].
inline double Wrap180(double deg) {
    double x = std::fmod(deg + 180.0, 360.0);
    if (x < 0) x += 360.0;
    return x == 0 ? 180.0 : x - 180.0;
}

struct GeoPoint {
    double lat = 0, lon = 0;  // degrees, north and east positive
};

// A direction of the earth's centre frame: x towards 0 N 0 E, z towards the north pole.
struct EarthVector {
    double x = 0, y = 0, z = 0;
};
inline EarthVector operator-(EarthVector a, EarthVector b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline EarthVector operator+(EarthVector a, EarthVector b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline EarthVector operator*(double k, EarthVector a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline double Dot(EarthVector a, EarthVector b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline EarthVector Cross(EarthVector a, EarthVector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Of length 1; the zero vector stays as it is.
inline EarthVector Unit(EarthVector a) {
    const double n = std::sqrt(Dot(a, a));
    return n > 0 ? (1.0 / n) * a : a;
}
inline EarthVector VectorOf(GeoPoint p) {
    const double la = ToRadians(p.lat), lo = ToRadians(p.lon);
    return {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
}
inline GeoPoint PointOf(EarthVector v) {
    return {ToDegrees(std::atan2(v.z, std::hypot(v.x, v.y))), ToDegrees(std::atan2(v.y, v.x))};
}
// The true course [degrees, (0, 360]] of the direction t (tangent to the earth) at q.
inline double CourseAt(EarthVector q, EarthVector t) {
    const EarthVector east = Unit(Cross({0, 0, 1}, q));
    const EarthVector north = Cross(q, east);
    return Wrap360(ToDegrees(std::atan2(Dot(t, east), Dot(t, north))));
}
// The initial true course [degrees, (0, 360]] of the great circle from a to b, without the
// added degree: due north is 360. One place gives 360.
inline double TrueCourse(EarthVector a, EarthVector b) {
    return CourseAt(a, Unit(b - Dot(a, b) * a));
}
double TrueCourse(GeoPoint a, GeoPoint b);
// The great-circle distance [NM].
inline double DistanceNm(EarthVector a, EarthVector b) {
    const EarthVector c = Cross(a, b);
    return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b)) * kNmPerRad;
}
double DistanceNm(GeoPoint a, GeoPoint b);
// A position against the great circle from a to b (two places): its distance from it [NM,
// positive right of it], the course of the great circle abeam it [true, (0, 360]] and how far
// along from a that is [NM, negative behind a].
struct GreatCircleAbeam {
    double crossTrackNm = 0, courseDeg = 0, alongNm = 0;
};
GreatCircleAbeam AbeamOfGreatCircle(GeoPoint a, GeoPoint b, GeoPoint p);
GreatCircleAbeam AbeamOfGreatCircle(EarthVector a, EarthVector b, EarthVector p);
// The point the fraction f of the way along the great circle from a to b.
GeoPoint PointBetween(GeoPoint a, GeoPoint b, double f);

double SpeedOfSound(double temperatureC);          // kt
double IasToTas(int16_t ias, int32_t altitudeFt);  // kt
double IasToMach(int16_t ias, int32_t altitudeFt, double temperatureC);
double MachToTas(double mach, double temperatureC);                      // kt
double MachToIas(double mach, int32_t altitudeFt, double temperatureC);  // kt

}  // namespace volmira
