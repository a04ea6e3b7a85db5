#include "guidance/vertical_profile.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "navdata/geo.h"
#include "navdata/settings.h"
#include "navdata/text.h"

namespace volmira {
namespace {

constexpr double kSeaLevelTemperatureC = 15.6;
constexpr double kTemperatureBaseFt = 13000.0;
constexpr double kLapseCPerFt = 0.0012;
constexpr double kDistanceMargin = 1.15;

bool HasValue(double v) {
    return v > 0;
}

// The points of the route and the legs between them, numbered as in the header.
class Route {
  public:
    explicit Route(const clsWaypoint& p) : p_(p), n_(p.wptCount) {}

    double Lat(int k) const { return k < 0 ? p_.depLat : k >= n_ ? p_.arrLat : p_.wptLat[k]; }
    double Lon(int k) const { return k < 0 ? p_.depLon : k >= n_ ? p_.arrLon : p_.wptLon[k]; }
    // The leg that ends at point k (k = 0: departure to waypoint 0; k = n: to the arrival).
    double LegEndingAt(int k) const {
        return GreatCircleDistance(Lat(k - 1), Lon(k - 1), Lat(k), Lon(k));
    }
    double Total() const {
        double total = 0;
        for (int k = 0; k <= n_; ++k)
            total += LegEndingAt(k);
        return total;
    }

  private:
    const clsWaypoint& p_;
    int n_;
};

void GiveSpeed(clsWaypoint& p, int i, double speed) {
    if (!HasValue(p.wptSpeed[i])) p.wptSpeed[i] = speed;
}

void Predict(clsWaypoint& p, int i, double altitudeFt) {
    p.wptAltitude[i] = altitudeFt;
    p.wptPredicted[i] = 1;
}

// Step 1: altitudes and speeds of the climb. Returns the last climb constraint (-1 none).
int Climb(clsWaypoint& p, const Route& route, double total) {
    const int n = p.wptCount;
    const double k = p.cruiseAltitude;
    double distanceNm = 0;
    int last = -1;
    int64_t lastAltitudeFt = 0;
    for (int w = 0; w <= n; ++w) {
        distanceNm += route.LegEndingAt(w);
        if (distanceNm > total * 0.5) {
            // The climb ends by the half-way point.
            if (w < n) GiveSpeed(p, w, p.climbSpeed);
            for (int i = w - 1; i >= 0 && !HasValue(p.wptAltitude[i]); --i) {
                Predict(p, i, k);
                GiveSpeed(p, i, p.climbSpeed);
            }
            break;
        }
        if (w == n || !HasValue(p.wptAltitude[w])) continue;
        const double a = p.wptAltitude[w];
        if (static_cast<double>(lastAltitudeFt) > a) break;  // a lower constraint ends the climb
        GiveSpeed(p, w, p.climbSpeed);
        last = w;
        lastAltitudeFt = Truncate(a);
        for (int i = w - 1; i >= 0; --i) {
            const bool constrained = HasValue(p.wptAltitude[i]);
            if (!constrained) Predict(p, i, a);
            GiveSpeed(p, i, p.climbSpeed);
            if (constrained) break;
        }
    }
    return last;
}

// Steps 2 and 3: where the climb from the last climb constraint (or from sea level) reaches
// cruise altitude.
void PlaceTopOfClimb(clsWaypoint& p, const Route& route, int last) {
    const int n = p.wptCount;
    const double cruiseTas = ProfileTas(p.cruiseSpeed, p.cruiseAltitude);
    double startTas, minutes;
    if (last < 0) {
        startTas = ProfileTas(p.climbSpeed, 0);
        minutes = p.cruiseAltitude / p.climbVs;  // whole minutes
    } else {
        startTas = ProfileTas(p.wptSpeed[last], p.wptAltitude[last]);
        minutes = (p.cruiseAltitude - p.wptAltitude[last]) / static_cast<double>(p.climbVs);
    }
    // A cruise altitude at or below the last climb constraint ends the climb there: the T/C
    // is drawn at that waypoint, never behind it.
    double remainingNm =
        std::max(0.0, minutes * ((startTas + cruiseTas) / 2) / 60 * kDistanceMargin);
    int w = last;
    while (w < n) {
        const double legNm = route.LegEndingAt(w + 1);
        if (!(remainingNm > legNm)) break;
        remainingNm -= legNm;
        ++w;
    }
    p.tcLegIndex = w;
    p.tcDistance = remainingNm;
}

// Step 4: altitudes and speeds of the descent. Returns the first descent constraint below
// cruise altitude along the route (n none).
int Descend(clsWaypoint& p, const Route& route, double total, int32_t edaltFt) {
    const int n = p.wptCount;
    int64_t targetFt = edaltFt;
    int first = n;
    double distanceNm = 0;
    for (int w = n - 1; w >= -1; --w) {
        distanceNm += route.LegEndingAt(w + 1);
        if (distanceNm > total || w <= p.tcLegIndex) {
            if (w >= 0) {
                if (!HasValue(p.wptAltitude[w])) Predict(p, w, static_cast<double>(targetFt));
                GiveSpeed(p, w, p.descentSpeed);
            }
            break;
        }
        if (HasValue(p.wptAltitude[w])) {
            if (p.wptAltitude[w] < p.cruiseAltitude) {
                targetFt = Truncate(p.wptAltitude[w]);
                first = w;
            }
        } else {
            Predict(p, w, static_cast<double>(targetFt));
        }
        GiveSpeed(p, w, p.descentSpeed);
    }
    return first;
}

// Steps 5 and 6: where the descent to the first descent constraint (or to sea level) begins.
void PlaceTopOfDescent(clsWaypoint& p, const Route& route, int first) {
    const int n = p.wptCount;
    const int32_t descentRate = std::abs(p.descentVs);
    const double cruiseTas = ProfileTas(p.cruiseSpeed, p.cruiseAltitude);
    double startTas, minutes;
    if (first >= n) {
        startTas = ProfileTas(p.descentSpeed, 0);
        minutes = p.cruiseAltitude / descentRate;  // whole minutes
    } else {
        startTas = ProfileTas(p.wptSpeed[first], p.wptAltitude[first]);
        minutes = (p.cruiseAltitude - p.wptAltitude[first]) / static_cast<double>(descentRate);
    }
    double remainingNm =
        std::max(0.0, minutes * ((startTas + cruiseTas) / 2) / 60 * kDistanceMargin);
    int w = first;
    while (w >= 0) {
        const double legNm = route.LegEndingAt(w);
        if (!(remainingNm > legNm)) break;
        remainingNm -= legNm;
        --w;
    }
    p.tdLegIndex = w;
    p.tdDistance = remainingNm;
}

// Step 7: the waypoints between the two marks fly at cruise altitude and speed. Predictions
// are replaced; a speed the pilot entered stays even where the altitude was predicted.
void Cruise(clsWaypoint& p, const WaypointArray<uint8_t>& speedConstraint) {
    const double k = p.cruiseAltitude;
    for (int i = p.tcLegIndex + 1; i <= p.tdLegIndex - 1; ++i) {
        if (i < 0 || i >= p.wptCount) continue;
        if (p.wptPredicted[i]) {
            p.wptAltitude[i] = k;
            if (!speedConstraint[i]) p.wptSpeed[i] = p.cruiseSpeed;
        } else {
            if (!HasValue(p.wptAltitude[i])) Predict(p, i, k);
            GiveSpeed(p, i, p.cruiseSpeed);
        }
    }
}

// A climb that does not fit leaves waypoints between the half-way point and the T/C leg (or
// the end of the route) without an altitude; they take the descent's altitude: that of the
// nearest constraint below cruise after them, else edaltFt, and the descent speed.
void PredictTheRest(clsWaypoint& p, int32_t edaltFt) {
    int64_t targetFt = edaltFt;
    for (int w = p.wptCount - 1; w >= 0; --w) {
        if (HasValue(p.wptAltitude[w])) {
            if (p.wptAltitude[w] < p.cruiseAltitude) targetFt = Truncate(p.wptAltitude[w]);
            continue;
        }
        Predict(p, w, static_cast<double>(targetFt));
        GiveSpeed(p, w, p.descentSpeed);
    }
}

// Step 8: each waypoint without a navaid takes that of the next waypoint that has one, and
// those after the last such waypoint the arrival ILS.
void InheritNavaids(clsWaypoint& p) {
    bool remembered = !p.arrIlsFreq.empty();
    std::string freq = p.arrIlsFreq, kind = "VOR";
    double course = p.arrIlsCourse;
    double declination = 0;  // of the VOR handed on, when known
    uint8_t declinationKnown = 0;
    for (int w = p.wptCount - 1; w >= 0; --w) {
        if (!p.wptFreq[w].empty()) {
            remembered = true;
            freq = p.wptFreq[w];
            kind = p.wptSourceKind[w];
            course = static_cast<double>(Truncate(p.legTrueCourse[w]));
            declination = p.wptStationDeclination[w];
            declinationKnown = p.wptStationDeclinationKnown[w];
        } else if (remembered) {
            p.wptFreq[w] = freq;
            p.wptSourceKind[w] = kind;
            p.legTrueCourse[w] = course;
            p.wptStationDeclination[w] = declination;
            p.wptStationDeclinationKnown[w] = declinationKnown;
        }
    }
}

}  // namespace

double ProfileTemperature(double altitudeFt) {
    if (altitudeFt == 0) return kSeaLevelTemperatureC;
    return (kTemperatureBaseFt - altitudeFt) * kLapseCPerFt;
}

double ProfileTas(double speed, double altitudeFt) {
    if (speed > 0 && speed < 1) return MachToTas(speed, ProfileTemperature(altitudeFt));
    return IasToTas(static_cast<int16_t>(Truncate(speed)), TruncateToInt32(altitudeFt));
}

void ComputeVerticalProfile(clsWaypoint& p, int32_t edaltFt) {
    if (p.wptCount < 1 || p.climbVs == 0 || p.descentVs == 0 || p.cruiseAltitude == 0) return;
    WaypointArray<uint8_t> speedConstraint{};
    for (int i = 0; i < p.wptCount; ++i)
        speedConstraint[i] = HasValue(p.wptSpeed[i]) ? 1 : 0;
    const Route route(p);
    const double total = route.Total();
    const int lastClimbConstraint = Climb(p, route, total);
    PlaceTopOfClimb(p, route, lastClimbConstraint);
    const int firstDescentConstraint = Descend(p, route, total, edaltFt);
    PlaceTopOfDescent(p, route, firstDescentConstraint);
    Cruise(p, speedConstraint);
    PredictTheRest(p, edaltFt);
    InheritNavaids(p);
}

void ComputeVerticalProfile(clsWaypoint& p, const Settings& settings) {
    ComputeVerticalProfile(p, settings.ReadInteger("FMS", "EDALT", kDefaultEdaltFt));
}

}  // namespace volmira
