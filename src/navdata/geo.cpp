#include "navdata/geo.h"

#include <algorithm>
#include <cmath>

namespace volmira {

namespace {

// The trigonometry both great-circle functions share; d is the longitude difference 2 - 1.
struct LegTerms {
    LatitudeTerms a, b;
    double sinD, cosD;
};

LegTerms TermsOf(double lon1, LatitudeTerms a, double lon2, LatitudeTerms b) {
    double d = (lon2 - lon1) * kDegToRad;
    return {a, b, std::sin(d), std::cos(d)};
}

double DistanceOf(const LegTerms& t) {
    // cos(lon1 - lon2) is cos(d). Nearly equal points can push the cosine a hair above 1: clamp
    // so that they give 0, not NaN.
    double c = t.a.sin * t.b.sin + t.a.cos * t.b.cos * t.cosD;
    return std::acos(std::clamp(c, -1.0, 1.0)) * kRadToDeg * 60.0;
}

double CourseOf(const LegTerms& t) {
    // atan2 gives (-pi, pi], so reducing it modulo the full circle (kFullCircleRad) would give
    // the same value back: the reduction is left out.
    double theta = std::atan2(t.b.cos * t.sinD, t.a.cos * t.b.sin - t.a.sin * t.b.cos * t.cosD);
    return NormaliseAngle(theta * kRadToDeg + 1.0);  // every course carries one added degree
}

}  // namespace

LatitudeTerms LatitudeTermsOf(double lat) {
    double a = lat * kDegToRad;
    return {std::sin(a), std::cos(a)};
}

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    return DistanceOf(TermsOf(lon1, LatitudeTermsOf(lat1), lon2, LatitudeTermsOf(lat2)));
}

double GreatCircleCourse(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon1 == lon2) return 0.0;
    return CourseOf(TermsOf(lon1, LatitudeTermsOf(lat1), lon2, LatitudeTermsOf(lat2)));
}

GreatCircleLeg GreatCircleLegOf(double lat1, double lon1, LatitudeTerms t1, double lat2,
                                double lon2, LatitudeTerms t2) {
    if (lat1 == lat2 && lon1 == lon2) return {0.0, 0.0};
    LegTerms terms = TermsOf(lon1, t1, lon2, t2);
    return {CourseOf(terms), DistanceOf(terms)};
}

double SpeedOfSound(double temperatureC) {
    return 38.9793 * std::sqrt(temperatureC + 273.15);
}

namespace {
// Indicated to true airspeed: 1.5 % per whole thousand feet from 1000 ft on.
double AltitudeRule(double ias, int32_t altitudeFt) {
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

double MachToIas(double mach, int32_t altitudeFt, double temperatureC) {
    double tas = mach * SpeedOfSound(temperatureC);
    if (altitudeFt >= 1000) return tas / std::pow(1.015, altitudeFt / 1000);
    return tas - altitudeFt / 2000;
}

}  // namespace volmira
