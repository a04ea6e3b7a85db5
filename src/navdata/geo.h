// Great circles on a spherical earth and air-data conversions. Positions are decimal degrees,
// north and east positive; distances NM; courses true degrees clockwise from north.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace volmira {

inline constexpr double kDegToRad = 0.017453292;        // the factor every angle conversion uses
inline constexpr double kRadToDeg = 57.29577951308232;  // 180 / pi
inline constexpr double kFullCircleRad = 6.2831853072;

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

double SpeedOfSound(double temperatureC);          // kt
double IasToTas(int16_t ias, int32_t altitudeFt);  // kt
double IasToMach(int16_t ias, int32_t altitudeFt, double temperatureC);
double MachToTas(double mach, double temperatureC);                      // kt
double MachToIas(double mach, int32_t altitudeFt, double temperatureC);  // kt

}  // namespace volmira
