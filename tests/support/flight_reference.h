// For whole-flight tests: reference great-circle formulas (radians inside, NM and true degrees
// outside), independent of the program's own, and plan-file lines in the fixed columns of the
// .VRT format.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flightplan/waypoint.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira::test {

constexpr double kRefPi = 3.14159265358979323846;
constexpr double kEarthNm = 10800.0 / kRefPi;
inline double Rad(double d) {
    return d * kRefPi / 180.0;
}
inline double RefDistance(double lat1, double lon1, double lat2, double lon2) {
    const double a =
        std::pow(std::sin(Rad(lat2 - lat1) / 2), 2) +
        std::cos(Rad(lat1)) * std::cos(Rad(lat2)) * std::pow(std::sin(Rad(lon2 - lon1) / 2), 2);
    return 2 * std::asin(std::min(1.0, std::sqrt(a))) * kEarthNm;
}
inline double RefCourse(double lat1, double lon1, double lat2, double lon2) {
    const double dl = Rad(lon2 - lon1);
    return std::atan2(std::sin(dl) * std::cos(Rad(lat2)),
                      std::cos(Rad(lat1)) * std::sin(Rad(lat2)) -
                          std::sin(Rad(lat1)) * std::cos(Rad(lat2)) * std::cos(dl));
}
// Distance [NM] of p from the great circle through a and b, positive to the right.
inline double CrossTrack(double aLat, double aLon, double bLat, double bLon, double pLat,
                         double pLon) {
    const double d13 = RefDistance(aLat, aLon, pLat, pLon) / kEarthNm;
    const double t13 = RefCourse(aLat, aLon, pLat, pLon);
    const double t12 = RefCourse(aLat, aLon, bLat, bLon);
    return std::asin(std::sin(d13) * std::sin(t13 - t12)) * kEarthNm;
}
// The distance [NM] of a position from the leg to the plan's waypoint i (from the departure for
// the first), either side.
inline double CrossTrackFromLeg(const clsWaypoint& p, int i, double lat, double lon) {
    const double aLat = i == 0 ? p.depLat : p.wptLat[i - 1];
    const double aLon = i == 0 ? p.depLon : p.wptLon[i - 1];
    return std::fabs(CrossTrack(aLat, aLon, p.wptLat[i], p.wptLon[i], lat, lon));
}
inline double AngleDiff(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return std::fabs(d);
}

// The active waypoints of a flight's samples (each with a member active) in the order they
// came, each once in a row; a flight that sequences them all gives 0, 1, ... n - 1.
template <typename Samples>
std::vector<int> ActiveSequence(const Samples& samples) {
    std::vector<int> order;
    for (const auto& x : samples)
        if (order.empty() || x.active != order.back()) order.push_back(x.active);
    return order;
}
inline std::vector<int> FirstIndices(int n) {
    std::vector<int> all(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i)
        all[i] = i;
    return all;
}

// The departure line of KSEA runway 16L.
inline const char* const kDepKsea =
    "DEPKSEASeattle Tacoma Intl     16L 47.463797-122.30775218011901110.30180            ";

inline std::string Field(const std::string& s, int width) {
    return FitToWidth(s, width);
}
struct PlanPoint {
    const char* ident;
    double lat, lon;
    const char* freq;
    const char* kind;
    int altitude;  // -1 none
};
inline std::string WptLine(const PlanPoint& p) {
    return "WPT" + Field(p.ident, 5) + Field(p.ident, 24) + Format("%10.6f", p.lat) +
           Format("%11.6f", p.lon) + Field(p.freq, 6) + Field(p.kind, 3) + Spaces(6) +
           (p.altitude > 0 ? Format("%05d", p.altitude) : Spaces(5));
}

}  // namespace volmira::test
