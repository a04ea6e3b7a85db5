/*
 * Computes courses, distances and positions on the sphere and converts between indicated airspeed,
 * true airspeed and Mach. The functions taking latitudes and longitudes go through the shared leg
 * terms, while the GeoPoint overloads turn their points into unit vectors and pass them to the
 * vector versions. The functions keep no state.
 */
#include "navdata/geo.h"

#include <algorithm>
#include <cmath>

namespace volmira {

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    return geo_detail::DistanceOf(
        geo_detail::TermsOf(lon1, LatitudeTermsOf(lat1), lon2, LatitudeTermsOf(lat2)));
}

double GreatCircleCourse(double lat1, double lon1, double lat2, double lon2) {
    // Without this test one place would give 1, the added degree alone; a leg due north also gives
    // 1.
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    return geo_detail::CourseOf(
        geo_detail::TermsOf(lon1, LatitudeTermsOf(lat1), lon2, LatitudeTermsOf(lat2)));
}

double TrueCourse(GeoPoint a, GeoPoint b) {
    return TrueCourse(VectorOf(a), VectorOf(b));
}

double DistanceNm(GeoPoint a, GeoPoint b) {
    return DistanceNm(VectorOf(a), VectorOf(b));
}

GreatCircleAbeam AbeamOfGreatCircle(GeoPoint a, GeoPoint b, GeoPoint p) {
    return AbeamOfGreatCircle(VectorOf(a), VectorOf(b), VectorOf(p));
}

GreatCircleAbeam AbeamOfGreatCircle(EarthVector s, EarthVector e, EarthVector v) {
    // n points left of the travel from s to e, so a positive Dot(v, n) means left and crossTrackNm
    // takes the opposite sign. From 0 N 0 E to 0 N 10 E, the point 1 S 5 E gives 60 NM right,
    // course 90, 300 NM along.
    const EarthVector n = Unit(Cross(s, e));
    const EarthVector q = Unit(v - Dot(v, n) * n);
    GreatCircleAbeam r;
    r.crossTrackNm = -std::asin(std::clamp(Dot(v, n), -1.0, 1.0)) * kNmPerRad;
    r.courseDeg = CourseAt(q, Cross(n, q));
    r.alongNm = std::atan2(Dot(Cross(s, q), n), Dot(s, q)) * kNmPerRad;
    return r;
}

GeoPoint PointBetween(GeoPoint a, GeoPoint b, double f) {
    const EarthVector va = VectorOf(a), vb = VectorOf(b);
    const double angle = std::atan2(std::sqrt(Dot(Cross(va, vb), Cross(va, vb))), Dot(va, vb));
    // Keeps the division by sin(angle) away from zero when the ends coincide.
    if (angle < 1e-12) return f < 0.5 ? a : b;
    const double s = std::sin(angle);
    return PointOf(Unit((std::sin((1 - f) * angle) / s) * va + (std::sin(f * angle) / s) * vb));
}

double SpeedOfSound(double temperatureC) {
    return 38.9793 * std::sqrt(temperatureC + 273.15);
}

namespace {
// Indicated to true airspeed: 1.5 % per whole thousand feet from 1000 ft on.
double AltitudeRule(double ias, int32_t altitudeFt) {
    // Integer division drops the hundreds: 250 kt gives about 290.1 kt at both 10000 and 10999 ft.
    if (altitudeFt >= 1000) return ias * std::pow(1.015, altitudeFt / 1000);
    return ias + altitudeFt / 2000;
}
}  // namespace

double IasToTas(int16_t ias, int32_t altitudeFt) {
    return AltitudeRule(ias, altitudeFt);
}

double IasToMach(int16_t ias, int32_t altitudeFt, double temperatureC) {
    return AltitudeRule(ias, altitudeFt) / SpeedOfSound(temperatureC);
}

double MachToTas(double mach, double temperatureC) {
    return mach * SpeedOfSound(temperatureC);
}

// Inverts AltitudeRule, so the two must change together.
double MachToIas(double mach, int32_t altitudeFt, double temperatureC) {
    double tas = mach * SpeedOfSound(temperatureC);
    if (altitudeFt >= 1000) return tas / std::pow(1.015, altitudeFt / 1000);
    return tas - altitudeFt / 2000;
}

}  // namespace volmira
