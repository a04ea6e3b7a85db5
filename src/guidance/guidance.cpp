#include "guidance/guidance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "guidance/navaid_tuning.h"
#include "guidance/times.h"
#include "guidance/track_guidance.h"
#include "guidance/vertical_profile.h"
#include "navdata/geo.h"
#include "navdata/text.h"

namespace volmira {
namespace {

constexpr double kTurnRadiusFactor = 0.3375;
constexpr double kTurnRadiusBaseNm = 1.5;
// Half an interior angle of 0 (a reversal) is taken as this many degrees, so that the lead
// distance becomes unbounded but finite.
constexpr double kReversalHalfAngleDeg = 1e-44;
// A leg shorter than this [NM] has no course to measure a cross-track from.
constexpr double kNoLegNm = 0.01;

bool IsMach(double speed) {
    return speed > 0 && speed < 1;
}

bool IsFs6(const SimWrites& out) {
    return out.Version() == SimVersionId::FS6;
}

// Writes 1 to the master switch and to heading hold.
void Engage(GuidanceState& g, SimWrites& out) {
    out.Write(out.Map().apMaster, kSwitchOn);
    out.Write(out.Map().apHeadingHold, kSwitchOn);
    g.waypointChanged = 1;
}

// Speed [kt or Mach] for the autopilot of the target speed v at target altitude t [ft], written
// as Mach in Mach mode and as indicated knots otherwise.
void WriteSpeed(const AircraftState& s, const GuidanceState& g, SimWrites& out, double v,
                int64_t t) {
    const SimDataMap& m = out.Map();
    const double targetFt = static_cast<double>(t);
    const int32_t t32 = TruncateToInt32(static_cast<double>(t));
    if (g.machMode) {
        double mach = v;
        if (!IsMach(v)) {
            const bool atTarget = targetFt > s.altitude || targetFt > kMachModeFt - 1;
            mach = atTarget ? IasToMach(static_cast<int16_t>(Truncate(v)), t32,
                                        ProfileTemperature(targetFt))
                            : IasToMach(static_cast<int16_t>(Truncate(v)),
                                        static_cast<int32_t>(kMachConversionFt), kMachConversionC);
        }
        out.Write(m.apMachValue, EncodeMach(mach));
    } else {
        double knots = v;
        if (IsMach(v)) {
            const bool fixed = targetFt > s.altitude && targetFt > kMachModeFt - 1;
            knots = fixed ? MachToIas(v, static_cast<int32_t>(kMachConversionFt), kMachConversionC)
                          : MachToIas(v, t32, ProfileTemperature(targetFt));
        }
        out.Write(m.apSpeedValue, EncodeSpeed(out.Version(), knots));
    }
}

// A result that keeps the state and the active waypoint, and writes nothing.
GuidanceResult NewResult(const GuidanceState& g, const SimTarget& sim, int activeIndex) {
    return GuidanceResult{g, SimWrites(sim), activeIndex, std::nullopt, false};
}

// For the mode that holds the leg, the leg to waypoint `index` begins at the aircraft, on its
// track.
void LegFromAircraft(const AircraftState& s, GuidanceState& g, int index) {
    g.trackOriginIndex = index;
    g.trackOriginLat = s.latitude;
    g.trackOriginLon = s.longitude;
    g.trackOriginCourse = s.trueTrack;
}

// Route mode engaged: the LNAV mode of the settings, and the leg to the active waypoint from
// the aircraft.
void EngageRoute(const AircraftState& s, const clsWaypoint& a, GuidanceState& g, bool trackMode) {
    g.track = trackMode ? 1 : 0;
    LegFromAircraft(s, g, a.activeIndex);
}

// Where the leg to waypoint k of the active plan begins: where route mode was engaged, the
// waypoint before, or the departure airport.
GeoPoint LegStart(const clsWaypoint& a, const GuidanceState& g, int k) {
    if (k == g.trackOriginIndex) return {g.trackOriginLat, g.trackOriginLon};
    if (k >= 1) return {a.wptLat[k - 1], a.wptLon[k - 1]};
    return {a.depLat, a.depLon};
}

GeoPoint WaypointAt(const clsWaypoint& a, int k) {
    return {a.wptLat[k], a.wptLon[k]};
}

// The stretch of the route the law that holds the leg works on for waypoint i: back to a
// waypoint after a leg so long that no turn reaches across it (or to where the route begins),
// on to enough waypoints after i for the turns that may become one with its own.
constexpr int kTrackBackWaypoints = 4;
constexpr int kTrackAheadWaypoints = 5;
constexpr double kLongLegRadii = 8.0;  // turn radii: longer than any turn reaches along it

TrackInputs TrackInputsOf(const AircraftState& s, const clsWaypoint& a, const GuidanceState& g,
                          int i) {
    TrackInputs in;
    in.turnRadiusNm = TrackTurnRadiusNm(s);
    const int o = g.trackOriginIndex;
    const int routeStart = o >= 0 && o <= i ? o : 0;
    int first = i;
    if (i > routeStart) {
        first = i - 1;
        while (first > routeStart && i - 1 - first < kTrackBackWaypoints &&
               DistanceNm(LegStart(a, g, first), WaypointAt(a, first)) <
                   kLongLegRadii * in.turnRadiusNm)
            --first;
    }
    const int last = std::min(a.wptCount - 1, i + kTrackAheadWaypoints);
    in.route.Add(LegStart(a, g, first));
    if (first == o) in.route.startDeg = g.trackOriginCourse;
    for (int k = first; k <= last; ++k)
        in.route.Add(WaypointAt(a, k));
    in.active = i - first + 1;
    in.position = {s.latitude, s.longitude};
    in.trueTrackDeg = s.trueTrack;
    in.groundSpeedKt = s.groundSpeed;
    in.magneticMinusTrueDeg = MagneticVariation(s);
    in.driftAngleDeg = s.driftAngle;
    return in;
}

// One guidance step: what it works from, the result it builds, and the active waypoint as it
// goes (with its distance and bearing from the aircraft).
struct Step {
    const AircraftState& s;
    const clsWaypoint& a;
    const RouteTimes& t;
    const int n;
    GuidanceResult r;
    int i;
    FromAircraft to;
    double heading = 0;
    bool inTurn = false;

    GuidanceState& g() { return r.state; }
    SimWrites& out() { return r.writes; }
    void MoveOn() {
        r.activeIndex = ++i;
        to = WaypointFromAircraft(s, a, i);
        g().waypointChanged = 1;
    }
    void RecordPassage() {
        if (std::optional<Passage> p = PassageAt(s, g(), a, i)) {
            r.passage = std::move(p);
            r.passed = true;
        }
    }
};

}  // namespace

bool LnavTrackMode(const Settings& settings) {
    return Upper(Trim(settings.ReadString("FMS", "LNAVMODE", "DIRECT"))) == "TRACK";
}

double TrackTurnRadiusNm(const AircraftState& s) {
    // The heading turns at the standard rate; over the ground, with the wind behind, the track
    // turns slower by the true airspeed over the ground speed, so that its radius is that of
    // the ground speed times the ground speed over the true airspeed.
    const double most = s.trueAirspeed + s.windSpeed;
    const double stretch = s.trueAirspeed >= 1 ? most / s.trueAirspeed : 1.0;
    return StandardRateRadiusNm(most) * stretch;
}

bool HasActiveWaypoint(const clsWaypoint& p) {
    return p.activeIndex >= 0 && p.activeIndex < p.wptCount;
}

double TurnRadiusNm(double tas) {
    const double r = tas / 100.0;
    return r * r * kTurnRadiusFactor + kTurnRadiusBaseNm;
}

double TurnLeadNm(double radiusNm, double courseToWaypointDeg, double nextCourseDeg) {
    const double delta = std::fabs(nextCourseDeg - courseToWaypointDeg);
    const double interior = delta > 180.0 ? 180.0 + delta : 180.0 - delta;
    double half = interior / 2.0;
    if (half == 0) half = kReversalHalfAngleDeg;
    return std::fabs(radiusNm / std::tan(half * kDegToRad));
}

FromAircraft WaypointFromAircraft(const AircraftState& s, const clsWaypoint& p, int i) {
    return {GreatCircleDistance(s.latitude, s.longitude, p.wptLat[i], p.wptLon[i]),
            GreatCircleCourse(s.latitude, s.longitude, p.wptLat[i], p.wptLon[i])};
}

void KeepProgress(const GuidanceResult& r, clsWaypoint& a, Passage& last) {
    a.activeIndex = r.activeIndex;
    if (r.passage) last = *r.passage;
}

LnavDeviation CrossTrackOf(const AircraftState& s, const clsWaypoint& a, const GuidanceState& g) {
    LnavDeviation x;
    if (!HasActiveWaypoint(a) || g.runwayLeg) return x;
    const int i = a.activeIndex;
    if (g.lnav == LnavMode::Route && g.track) {
        const TrackDecision d = TrackStep(TrackInputsOf(s, a, g, i));
        return {true, d.crossTrackNm, d.desiredTrue};
    }
    const GeoPoint from = i == g.directIndex ? GeoPoint{g.directLat, g.directLon}
                          : i >= 1           ? WaypointAt(a, i - 1)
                                             : GeoPoint{a.depLat, a.depLon};
    if (DistanceNm(from, WaypointAt(a, i)) < kNoLegNm) return x;
    const GreatCircleAbeam abeam =
        AbeamOfGreatCircle(from, WaypointAt(a, i), {s.latitude, s.longitude});
    return {true, abeam.crossTrackNm, abeam.courseDeg};
}

GuidanceState DirectTo(const AircraftState& s, const GuidanceState& guidance, int index) {
    GuidanceState g = guidance;
    g.waypointChanged = 1;
    g.directIndex = index;
    g.directLat = s.latitude;
    g.directLon = s.longitude;
    LegFromAircraft(s, g, index);
    return g;
}

GuidanceResult LnavSwitch(const AircraftState& s, const clsWaypoint& a,
                          const GuidanceState& guidance, bool trackMode, const SimTarget& sim) {
    GuidanceResult r = NewResult(guidance, sim, a.activeIndex);
    GuidanceState& g = r.state;
    SimWrites& out = r.writes;
    const bool active = HasActiveWaypoint(a);
    if (g.lnav == LnavMode::Off) {
        if (active) {
            g.lnavCycle = 0;
            g.lnav = LnavMode::Direct;
            Engage(g, out);
        }
    } else if (g.lnav == LnavMode::Direct && g.lnavCycle == 0) {
        if (active) {
            g.lnavCycle = 1;
            g.lnav = LnavMode::Route;
            EngageRoute(s, a, g, trackMode);
            Engage(g, out);
        }
    } else if (g.lnav == LnavMode::Direct) {
        g.lnavCycle = 0;
        g.lnav = LnavMode::Off;
        g.vnav = VnavMode::Off;
        g.ilsTuned = 0;
    } else if (active) {
        g.lnav = LnavMode::Direct;
        Engage(g, out);
    }
    return r;
}

namespace {

// The VNAV targets of waypoint i, rangeNm from the aircraft.
void VnavCommandAt(const AircraftState& s, const clsWaypoint& a, int i, double rangeNm,
                   const GuidanceState& g, VnavTarget mode, SimWrites& out) {
    if (i < 0 || i >= a.wptCount || g.vnav == VnavMode::Off) return;
    const SimDataMap& m = out.Map();
    const bool fs6 = IsFs6(out);

    if (!fs6) {
        if (g.machMode) {
            out.Write(m.apSpeedHold, kSwitchOff);
            out.Write(m.apMachHold, kSwitchOn);
        } else {
            out.Write(m.apMachHold, kSwitchOff);
            out.Write(m.apSpeedHold, kSwitchOn);
        }
        out.Write(m.autothrottleArm, kSwitchOn);
    }

    // At the T/D waypoint, until 1 NM before the T/D point, the profile is still at cruise:
    // the targets are cruise altitude and speed, so that VNAV engaged there below cruise climbs
    // back to it and never descends towards the waypoint's altitude before the T/D.
    const bool beforeTd = i == a.tdLegIndex && rangeNm - a.tdDistance > kDescentStartNm;
    const bool cruise = mode == VnavTarget::Cruise || beforeTd;
    // Never a target below 0 ft, whatever the plan holds.
    const int64_t t = std::max<int64_t>(0, cruise ? a.cruiseAltitude : Truncate(a.wptAltitude[i]));
    const double targetFt = static_cast<double>(t);
    bool held = false;
    if (mode == VnavTarget::ActiveWaypoint || mode == VnavTarget::Cruise) {
        // Within 100 ft of cruise there the descent waits for the T/D point (the event of the
        // guidance step), and nothing else is written.
        held = beforeTd && std::llabs(Truncate(a.cruiseAltitude - s.altitude)) < kAltitudeBandFt;
        if (!held) out.Write(m.apAltitudeValue, EncodeAltitude(targetFt));
    }
    if (fs6 || held) return;

    double v = cruise ? a.cruiseSpeed : a.wptSpeed[i];
    if (a.restrictionAltitude > 0 && a.restrictionSpeed > 0) {
        // The comparison is made in indicated knots; v itself stays as it is unless limited.
        const double ias = IsMach(v) ? MachToIas(v, a.restrictionAltitude,
                                                 ProfileTemperature(a.restrictionAltitude))
                                     : v;
        if (s.altitude < a.restrictionAltitude && a.restrictionSpeed < ias) v = a.restrictionSpeed;
    }
    WriteSpeed(s, g, out, v, t);
    if (mode == VnavTarget::SpeedRestriction || mode == VnavTarget::SpeedMach) return;

    if (out.Version() == SimVersionId::FS2000) out.Write(m.apVsHold2000, kSwitchOn);
    int32_t vs = 0;
    if (std::llabs(Truncate(targetFt - s.altitude)) >= kAltitudeBandFt)
        vs = targetFt > s.altitude ? a.climbVs : a.descentVs;
    out.Write(m.apVsValue, EncodeVerticalSpeed(out.Version(), vs));
}

void Command(Step& st, VnavTarget target) {
    VnavCommandAt(st.s, st.a, st.i, st.to.rangeNm, st.g(), target, st.out());
}

void Tune(Step& st) {
    TuneNavaids(st.s, st.a, st.i, st.t.routeDistance, st.g(), st.out());
}

// A changed waypoint ends the runway leg; guidance starting again at the first waypoint
// empties the record of the last passage.
void WaypointChangeSeen(Step& st) {
    if (st.n > 0 && st.g().waypointChanged) {
        st.g().runwayLeg = 0;
        if (st.i == 0) st.r.passage = Passage{};
    }
}

// Within 1 NM of the last waypoint LNAV and VNAV end and the runway leg begins, without a
// write to the autopilot.
void EndOfRoute(Step& st) {
    GuidanceState& g = st.g();
    if (g.lnav == LnavMode::Off || st.n == 0 || st.i != st.n - 1 || st.to.rangeNm >= kEndOfRouteNm)
        return;
    g.lnav = LnavMode::Off;
    g.vnav = VnavMode::Off;
    g.runwayLeg = 1;
    st.RecordPassage();
    Tune(st);
}

// The T/D reached, the Mach mode changed, the restriction altitude crossed.
void VnavEvents(Step& st) {
    GuidanceState& g = st.g();
    const AircraftState& s = st.s;
    const clsWaypoint& a = st.a;
    if (g.vnav == VnavMode::Off) return;
    if (st.i == a.tdLegIndex && g.descentArmed && st.to.rangeNm - a.tdDistance < kDescentStartNm) {
        Command(st, VnavTarget::ActiveWaypoint);
        g.descentArmed = 0;
    }
    if (!IsFs6(st.out())) {
        if (s.altitude >= kMachModeFt && !g.machMode) {
            g.machMode = 1;
            Command(st, VnavTarget::SpeedMach);
        } else if (s.altitude < kMachModeFt && g.machMode) {
            g.machMode = 0;
            Command(st, VnavTarget::SpeedMach);
        }
    }
    if (!g.aboveRestriction && a.restrictionAltitude > 0 && s.altitude > a.restrictionAltitude) {
        Command(st, VnavTarget::SpeedRestriction);
        g.aboveRestriction = 1;
    }
    if (!g.belowRestriction && a.restrictionAltitude > 0 && s.altitude < a.restrictionAltitude) {
        Command(st, VnavTarget::SpeedRestriction);
        g.belowRestriction = 1;
    }
}

// The arrival ILS with LNAV engaged, once it is due.
void ArrivalIls(Step& st) {
    if (st.g().lnav != LnavMode::Off && ArrivalIlsDue(st.a, st.t.routeDistance, st.g()))
        TuneArrivalIls(st.s, st.a, st.g(), st.out());
}

// The heading of LNAV and the sequencing of the active waypoint: direct to it, along the
// route with the lead of the turn onto the next leg, or holding the leg. False with LNAV off.
bool Lateral(Step& st) {
    const AircraftState& s = st.s;
    const GuidanceState& g = st.g();
    if (g.lnav == LnavMode::Route && g.track) {
        TrackDecision d = TrackStep(TrackInputsOf(s, st.a, g, st.i));
        if (d.sequence && st.i < st.n - 1) {
            st.MoveOn();
            d = TrackStep(TrackInputsOf(s, st.a, st.g(), st.i));
        }
        st.heading = d.headingMag;
        st.inTurn = d.inTurn;
    } else if (g.lnav == LnavMode::Direct) {
        st.heading = NormaliseAngle(MagneticFromTrue(s, st.to.bearingDeg) + s.driftAngle);
    } else if (g.lnav == LnavMode::Route) {
        const double course = MagneticFromTrue(s, st.to.bearingDeg);
        const int i = st.i;
        const clsWaypoint& a = st.a;
        const double next =
            i < st.n - 1 ? MagneticFromTrue(s, GreatCircleCourse(a.wptLat[i], a.wptLon[i],
                                                                 a.wptLat[i + 1], a.wptLon[i + 1]))
                         : 0.0;
        const double leadNm = TurnLeadNm(TurnRadiusNm(s.trueAirspeed), course, next);
        st.heading = NormaliseAngle(course + s.driftAngle);
        if (st.to.rangeNm <= leadNm && i < st.n - 1) {
            st.MoveOn();
            st.heading = NormaliseAngle(MagneticFromTrue(s, st.to.bearingDeg) + s.driftAngle);
        }
    } else {
        return false;
    }
    return true;
}

// A changed waypoint: its VNAV targets (or the climb to cruise, or the descent armed at the
// T/D waypoint), the passage recorded and its navaid tuned.
void WaypointChange(Step& st) {
    GuidanceState& g = st.g();
    const clsWaypoint& a = st.a;
    if (g.vnav != VnavMode::Off && g.waypointChanged) {
        if (st.i == a.tcLegIndex + 1 && a.cruiseAltitude > a.wptAltitude[st.i]) {
            Command(st, VnavTarget::Cruise);
            g.climbToCruise = 1;
        } else {
            g.climbToCruise = 0;
        }
        if (st.i == a.tdLegIndex) {
            g.descentArmed = 1;
        } else {
            g.descentArmed = 0;
            if (!g.climbToCruise) Command(st, VnavTarget::ActiveWaypoint);
        }
    }
    if (g.waypointChanged) {
        st.RecordPassage();
        Tune(st);
    }
}

// The heading into the autopilot, unless within the dead band of the selected one, or in the
// last 2 NM before an en-route waypoint on a straight leg in route mode.
void HeadingWrite(Step& st) {
    GuidanceState& g = st.g();
    if (std::llabs(Truncate(st.s.apHeading - st.heading)) <= kHeadingDeadBandDeg &&
        !g.waypointChanged)
        return;
    // Holding the leg, a fly-by turn is flown through the last 2 NM as well.
    if (g.lnav == LnavMode::Route && st.a.wptSegment[st.i] == "WPT" &&
        st.t.activeRange < kNoSteeringNm && !g.waypointChanged && !st.inTurn)
        return;
    st.out().Write(st.out().Map().apHeadingValue, EncodeHeading(st.heading));
    g.waypointChanged = 0;
}

}  // namespace

GuidanceResult VnavSwitch(const AircraftState& s, const clsWaypoint& a,
                          const GuidanceState& guidance, const SimTarget& sim) {
    GuidanceResult r = NewResult(guidance, sim, a.activeIndex);
    GuidanceState& g = r.state;
    g.aboveRestriction = 0;
    g.belowRestriction = 0;
    if (g.vnav != VnavMode::Off) {
        g.vnav = VnavMode::Off;
    } else if (HasActiveWaypoint(a) && g.lnav != LnavMode::Off) {
        SimWrites& out = r.writes;
        const SimDataMap& m = out.Map();
        g.vnav = VnavMode::On;
        out.Write(m.apMaster, kSwitchOn);
        out.Write(m.apAltitudeHold, kSwitchOn);
        if (!IsFs6(out)) {
            out.Write(m.apMachHold, kSwitchOff);
            out.Write(m.apSpeedHold, kSwitchOn);
            out.Write(m.autothrottleArm, kSwitchOn);
        }
        VnavCommand(s, a, g, VnavTarget::ActiveWaypoint, out);
        g.waypointChanged = 1;
    }
    return r;
}

void VnavCommand(const AircraftState& s, const clsWaypoint& a, const GuidanceState& g,
                 VnavTarget mode, SimWrites& out) {
    if (!HasActiveWaypoint(a)) return;
    VnavCommandAt(s, a, a.activeIndex, WaypointFromAircraft(s, a, a.activeIndex).rangeNm, g, mode,
                  out);
}

GuidanceResult GuidanceStep(const AircraftState& s, const clsWaypoint& a, const RouteTimes& t,
                            const GuidanceState& guidance, const SimTarget& sim) {
    const int i = a.activeIndex;
    Step st{s, a, t, a.wptCount, NewResult(guidance, sim, i), i, {}};
    if (HasActiveWaypoint(a)) st.to = WaypointFromAircraft(s, a, i);
    WaypointChangeSeen(st);
    EndOfRoute(st);
    if (!HasActiveWaypoint(a)) return std::move(st.r);
    VnavEvents(st);
    ArrivalIls(st);
    if (!Lateral(st)) return std::move(st.r);
    WaypointChange(st);
    HeadingWrite(st);
    return std::move(st.r);
}

}  // namespace volmira
