#include "guidance/guidance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// Route mode engaged: the LNAV mode of the settings, and where the leg to the active waypoint
// begins for the mode that holds it.
void EngageRoute(const AircraftState& s, const clsWaypoint& a, GuidanceState& g, bool trackMode) {
    g.track = trackMode ? 1 : 0;
    g.trackOriginIndex = a.activeIndex;
    g.trackOriginLat = s.latitude;
    g.trackOriginLon = s.longitude;
}

// Where the leg to waypoint k of the active plan begins: where route mode was engaged, the
// waypoint before, or the departure airport.
GeoPoint LegStart(const clsWaypoint& a, const GuidanceState& g, int k) {
    if (k == g.trackOriginIndex) return {g.trackOriginLat, g.trackOriginLon};
    if (k >= 1) return {a.wptLat[k - 1], a.wptLon[k - 1]};
    return {a.depLat, a.depLon};
}

TrackInputs TrackInputsOf(const AircraftState& s, const clsWaypoint& a, const GuidanceState& g,
                          int i) {
    TrackInputs in;
    in.leg.from = LegStart(a, g, i);
    in.leg.to = {a.wptLat[i], a.wptLon[i]};
    in.leg.hasBefore = i >= 1 && i != g.trackOriginIndex;
    if (in.leg.hasBefore) in.leg.before = LegStart(a, g, i - 1);
    in.leg.hasAfter = i < a.wptCount - 1;
    if (in.leg.hasAfter) in.leg.after = {a.wptLat[i + 1], a.wptLon[i + 1]};
    in.position = {s.latitude, s.longitude};
    in.trueTrackDeg = s.trueTrack;
    in.groundSpeedKt = s.groundSpeed;
    in.turnRadiusNm = TrackTurnRadiusNm(s);
    in.magneticMinusTrueDeg = MagneticVariation(s);
    in.driftAngleDeg = s.driftAngle;
    return in;
}

}  // namespace

bool LnavTrackMode(const Settings& settings) {
    return Upper(Trim(settings.ReadString("FMS", "LNAVMODE", "DIRECT"))) == "TRACK";
}

double TrackTurnRadiusNm(const AircraftState& s) {
    return StandardRateRadiusNm(s.trueAirspeed + s.windSpeed);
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

GuidanceResult LnavSwitch(const AircraftState& s, const clsWaypoint& a,
                          const GuidanceState& guidance, bool trackMode, const SimTarget& sim) {
    GuidanceResult r{guidance, SimWrites(sim)};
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

GuidanceResult VnavSwitch(const AircraftState& s, const clsWaypoint& a,
                          const GuidanceState& guidance, const SimTarget& sim) {
    GuidanceResult r{guidance, SimWrites(sim)};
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
    if (!HasActiveWaypoint(a) || g.vnav == VnavMode::Off) return;
    const int i = a.activeIndex;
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

    // Never a target below 0 ft, whatever the plan holds.
    const int64_t t = std::max<int64_t>(
        0, mode == VnavTarget::Cruise ? a.cruiseAltitude : Truncate(a.wptAltitude[i]));
    const double targetFt = static_cast<double>(t);
    bool held = false;
    if (mode == VnavTarget::ActiveWaypoint || mode == VnavTarget::Cruise) {
        // At the T/D waypoint the descent waits at cruise altitude until the T/D point.
        held = i == a.tdLegIndex &&
               std::llabs(Truncate(a.cruiseAltitude - s.altitude)) < kAltitudeBandFt &&
               a.wptRange[i] - a.tdDistance > kDescentStartNm;
        if (!held) out.Write(m.apAltitudeValue, EncodeAltitude(targetFt));
    }
    if (fs6 || held) return;

    double v = mode == VnavTarget::Cruise ? a.cruiseSpeed : a.wptSpeed[i];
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

GuidanceResult GuidanceStep(const AircraftState& s, clsWaypoint& a, const GuidanceState& guidance,
                            const SimTarget& sim) {
    GuidanceResult r{guidance, SimWrites(sim)};
    GuidanceState& g = r.state;
    SimWrites& out = r.writes;
    const int n = a.wptCount;

    if (n > 0 && g.waypointChanged) {
        g.runwayLeg = 0;
        if (a.activeIndex == 0) {
            a.lastIdent.clear();
            a.lastAltitudeText.clear();
            a.lastTimeText.clear();
        }
    }

    if (g.lnav != LnavMode::Off && n > 0 && a.activeIndex == n - 1 &&
        a.wptRange[n - 1] < kEndOfRouteNm) {
        g.lnav = LnavMode::Off;
        g.vnav = VnavMode::Off;
        g.runwayLeg = 1;
        r.passage = RecordPassage(s, g, a) || r.passage;
        TuneNavaids(s, a, g, out);
    }

    if (!HasActiveWaypoint(a)) return r;
    int i = a.activeIndex;

    if (g.vnav != VnavMode::Off) {
        if (i == a.tdLegIndex && g.descentArmed && a.wptRange[i] - a.tdDistance < kDescentStartNm) {
            VnavCommand(s, a, g, VnavTarget::ActiveWaypoint, out);
            g.descentArmed = 0;
        }
        if (!IsFs6(out)) {
            if (s.altitude >= kMachModeFt && !g.machMode) {
                g.machMode = 1;
                VnavCommand(s, a, g, VnavTarget::SpeedMach, out);
            } else if (s.altitude < kMachModeFt && g.machMode) {
                g.machMode = 0;
                VnavCommand(s, a, g, VnavTarget::SpeedMach, out);
            }
        }
        if (!g.aboveRestriction && a.restrictionAltitude > 0 &&
            s.altitude > a.restrictionAltitude) {
            VnavCommand(s, a, g, VnavTarget::SpeedRestriction, out);
            g.aboveRestriction = 1;
        }
        if (!g.belowRestriction && a.restrictionAltitude > 0 &&
            s.altitude < a.restrictionAltitude) {
            VnavCommand(s, a, g, VnavTarget::SpeedRestriction, out);
            g.belowRestriction = 1;
        }
    }

    if (g.lnav != LnavMode::Off && a.routeDistance < kIlsRangeNm && !g.ilsTuned &&
        !a.arrIlsFreq.empty())
        TuneNavaids(s, a, g, out);

    const double course = MagneticFromTrue(s, a.wptBearing[i]);
    double heading = 0;
    bool inTurn = false;
    if (g.lnav == LnavMode::Route && g.track) {
        TrackDecision d = TrackStep(TrackInputsOf(s, a, g, i));
        if (d.sequence && i < n - 1) {
            a.activeIndex = ++i;
            g.waypointChanged = 1;
            d = TrackStep(TrackInputsOf(s, a, g, i));
        }
        heading = d.headingMag;
        inTurn = d.inTurn;
    } else if (g.lnav == LnavMode::Direct) {
        heading = NormaliseAngle(course + s.driftAngle);
    } else if (g.lnav == LnavMode::Route) {
        const double radiusNm = TurnRadiusNm(s.trueAirspeed);
        const double next =
            i < n - 1 ? MagneticFromTrue(s, GreatCircleCourse(a.wptLat[i], a.wptLon[i],
                                                              a.wptLat[i + 1], a.wptLon[i + 1]))
                      : 0.0;
        const double leadNm = TurnLeadNm(radiusNm, course, next);
        heading = NormaliseAngle(course + s.driftAngle);
        if (a.wptRange[i] <= leadNm && i < n - 1) {
            a.activeIndex = ++i;
            heading = NormaliseAngle(MagneticFromTrue(s, a.wptBearing[i]) + s.driftAngle);
            g.waypointChanged = 1;
        }
    } else {
        return r;
    }

    if (g.vnav != VnavMode::Off && g.waypointChanged) {
        if (i == a.tcLegIndex + 1 && a.cruiseAltitude > a.wptAltitude[i]) {
            VnavCommand(s, a, g, VnavTarget::Cruise, out);
            g.climbToCruise = 1;
        } else {
            g.climbToCruise = 0;
        }
        if (i == a.tdLegIndex) {
            g.descentArmed = 1;
        } else {
            g.descentArmed = 0;
            if (!g.climbToCruise) VnavCommand(s, a, g, VnavTarget::ActiveWaypoint, out);
        }
    }

    if (g.waypointChanged) {
        r.passage = RecordPassage(s, g, a) || r.passage;
        TuneNavaids(s, a, g, out);
    }

    if (std::llabs(Truncate(s.apHeading - heading)) <= kHeadingDeadBandDeg && !g.waypointChanged)
        return r;
    // Holding the leg, a fly-by turn is flown through the last 2 NM as well.
    if (g.lnav == LnavMode::Route && a.wptSegment[i] == "WPT" && a.activeRange < kNoSteeringNm &&
        !g.waypointChanged && !inTurn)
        return r;
    out.Write(out.Map().apHeadingValue, EncodeHeading(heading));
    g.waypointChanged = 0;
    return r;
}

}  // namespace volmira
