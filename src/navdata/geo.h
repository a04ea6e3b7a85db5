// Great circles on a spherical earth and air-data conversions. Positions are decimal degrees,
// north and east positive; distances NM; courses true degrees clockwise from north.
#pragma once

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
LatitudeTerms LatitudeTermsOf(double lat);

// Course and distance of the leg from 1 to 2 given the latitude terms of both ends: exactly the
// values of GreatCircleCourse and GreatCircleDistance.
struct GreatCircleLeg {
    double course;      // as GreatCircleCourse
    double distanceNm;  // as GreatCircleDistance
};
GreatCircleLeg GreatCircleLegOf(double lat1, double lon1, LatitudeTerms t1, double lat2,
                                double lon2, LatitudeTerms t2);

double SpeedOfSound(double temperatureC);          // kt
double IasToTas(int16_t ias, int32_t altitudeFt);  // kt
double IasToMach(int16_t ias, int32_t altitudeFt, double temperatureC);
double MachToTas(double mach, double temperatureC);                      // kt
double MachToIas(double mach, int32_t altitudeFt, double temperatureC);  // kt

}  // namespace volmira
