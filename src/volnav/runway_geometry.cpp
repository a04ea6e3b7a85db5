/*
 * Spherical formulas that turn two positions into a course and a length, and a start, course and
 * length back into a position. Angles come in and go out in degrees and are radians in between.
 * DistanceFeet and Destination share one radius, so their lengths agree.
 */
#include "volnav/runway_geometry.h"

#include <algorithm>
#include <cmath>

#include "navdata/text.h"

namespace volmira::volnav {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kEarthRadiusFt = 6371008.8 / 0.3048;  // mean radius of the earth
}  // namespace

double TrueCourse(LatLon a, LatLon b) {
    double p1 = a.lat * kRad, p2 = b.lat * kRad, dl = (b.lon - a.lon) * kRad;
    double y = std::sin(dl) * std::cos(p2);
    double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    double c = std::atan2(y, x) / kRad;
    // atan2 gives -180 to 180, so a course of -90 becomes 270.
    return c < 0 ? c + 360.0 : c;
}

double DistanceFeet(LatLon a, LatLon b) {
    // Haversine: exact enough for the short distance between two runway ends.
    double p1 = a.lat * kRad, p2 = b.lat * kRad;
    double dp = p2 - p1, dl = (b.lon - a.lon) * kRad;
    double h = std::sin(dp / 2) * std::sin(dp / 2) +
               std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    // Rounding can lift the root just above 1 for opposite points, where asin would give NaN.
    return 2.0 * kEarthRadiusFt * std::asin(std::min(1.0, std::sqrt(h)));
}

LatLon Destination(LatLon from, double courseTrue, double feet) {
    double d = feet / kEarthRadiusFt, c = courseTrue * kRad;
    double p1 = from.lat * kRad, l1 = from.lon * kRad;
    double p2 = std::asin(std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(c));
    double l2 = l1 + std::atan2(std::sin(c) * std::sin(d) * std::cos(p1),
                                std::cos(d) - std::sin(p1) * std::sin(p2));
    // Brings the longitude back into -180 to 180 after crossing the date line: 181 gives 721, then
    // 1, then -179.
    double lon = std::fmod(l2 / kRad + 540.0, 360.0) - 180.0;
    return {p2 / kRad, lon};
}

int WholeDegrees(double degrees) {
    double x = std::fmod(degrees, 360.0);
    // -0.5 becomes 359.5 and so 359.
    if (x < 0) x += 360.0;
    int d = TruncateToInt32(x);  // NaN (from a course of infinity) gives 0, then 360
    return d == 0 ? 360 : d;
}

}  // namespace volmira::volnav
