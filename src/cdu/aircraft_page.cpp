/*
 * Shows and edits the performance values of the modified plan. A line key passes the scratchpad to
 * the parser of its field; an accepted entry is stored, lights the EXEC lamp and redraws the page,
 * and a rejected one leaves the plan as it was. Speeds hold knots or Mach in one number, told
 * apart by size, and zero restriction values mean none is set.
 */
#include "cdu/aircraft_page.h"

#include <cstdlib>

#include "cdu/cdu_context.h"
#include "cdu/pages.h"
#include "cdu/screen.h"
#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira {

namespace {

constexpr int kMaxNameLength = 20;

// Digits with a value from 0 to max.
bool ValueUpTo(const std::string& s, int32_t max, int32_t& value) {
    // May change value even when the result is false, so callers pass a local and copy it only on
    // success.
    return DigitsValue(s, value) && value <= max;
}

// Knots 0 to 990, or "." and two digits for a Mach number (read with "." as the point).
bool SpeedEntry(const std::string& s, double& speed) {
    int32_t knots = 0;
    if (Length(s) == 3 && s[0] == '.' && IsDigits(s.substr(1))) {
        // ".78" is read as "0.78" and stored as 0.78, while "250" is stored as 250.
        // AircraftSpeedText relies on this gap between the two ranges.
        speed = ToDecimal("0" + s);
        return true;
    }
    if (!ValueUpTo(s, 990, knots)) return false;
    speed = knots;
    return true;
}

// Feet 0 to 99900, or "FL" and three digits at least the transition altitude (and, when
// atLeast10000, at least 10000 ft).
bool AltitudeEntry(const std::string& s, int transitionAltitude, bool atLeast10000,
                   int32_t& altitude) {
    int32_t v = 0;
    if (Length(s) == 5 && Left(s, 2) == "FL" && DigitsValue(Right(s, 3), v)) {
        v *= 100;
        // With a transition altitude of 18000, "FL350" gives 35000 but "FL170" is rejected,
        // although "17000" in plain feet passes. "FL090" under a transition altitude of 5000 is
        // accepted for a restriction but not for the cruise altitude.
        if (v < transitionAltitude || (atLeast10000 && v < 10000)) return false;
        altitude = v;
        return true;
    }
    if (!ValueUpTo(s, 99900, v)) return false;
    altitude = v;
    return true;
}

// The speed below an altitude of key L6; false to reject.
bool RestrictionEntry(clsWaypoint& plan, const std::string& s, int transitionAltitude) {
    if (s == "CLEAR") {
        plan.restrictionSpeed = 0;
        plan.restrictionAltitude = 0;
        return true;
    }
    const int length = Length(s);
    const size_t slash = s.find('/');
    // The slash's position counted from 1, or one past the end when there is none. "250/10000" has
    // length 9 and gives i = 4, so three characters lie before the slash and five after it.
    const int i = slash == std::string::npos ? length + 1 : static_cast<int>(slash) + 1;
    int32_t speed = 0, altitude = 0;
    // A speed alone, such as "250", keeps the altitude already set.
    if (i == length + 1 && (length == 2 || length == 3)) {
        if (!ValueUpTo(s, 990, speed)) return false;
        plan.restrictionSpeed = speed;
        return true;
    }
    // An altitude alone, such as "/10000" or "/FL100", keeps the speed already set.
    if (slash == 0 && length < 7) {
        if (!AltitudeEntry(s.substr(1), transitionAltitude, false, altitude)) return false;
        plan.restrictionAltitude = altitude;
        return true;
    }
    if ((i == 3 || i == 4) && length - i <= 5) {
        // Both halves are checked before either is stored, so a bad altitude cannot leave a new
        // speed behind.
        if (!ValueUpTo(Left(s, i - 1), 990, speed) ||
            !AltitudeEntry(s.substr(i), transitionAltitude, false, altitude))
            return false;
        plan.restrictionSpeed = speed;
        plan.restrictionAltitude = altitude;
        return true;
    }
    return false;
}

// Applies the entry to the key's field; false to reject.
bool ApplyEntry(clsWaypoint& p, const CduPageState& page, int key, const std::string& s) {
    const int transition = page.transitionAltitude;
    int32_t value = 0;
    switch (key) {
        case kL1:
        case kL2: {
            const std::string name = Left(s, kMaxNameLength);
            // An empty or blank entry is rejected, so it cannot wipe the name. Longer names are
            // cut to the limit, not refused.
            if (TrimRight(name).empty()) return false;
            (key == kL1 ? p.model : p.navData) = name;
            return true;
        }
        case kL3:
            if (!ValueUpTo(s, 7000, value)) return false;
            p.climbVs = value;
            return true;
        case kL4:
            return AltitudeEntry(s, transition, true, p.cruiseAltitude);
        case kL5:
            if (!ValueUpTo(s, 6000, value)) return false;
            // Descent is entered without a sign and stored negative: "1800" becomes -1800, and the
            // page shows 1800 again.
            p.descentVs = -value;
            return true;
        case kL6:
            return RestrictionEntry(p, s, transition);
        case kR3:
            return SpeedEntry(s, p.climbSpeed);
        case kR4:
            return SpeedEntry(s, p.cruiseSpeed);
        case kR5:
            return SpeedEntry(s, p.descentSpeed);
        default:
            return false;
    }
}

}  // namespace

std::string AircraftSpeedText(double speed) {
    if (speed > 0 && speed < 1) return Right(Format("%1.2f", speed), 3);
    return Format("%03.0f", speed);
}

std::string CruiseAltitudeText(int32_t altitude, int transitionAltitude) {
    if (altitude < transitionAltitude || altitude < 10000) return Format("%05d", altitude);
    // The division drops what is below 100 ft, so 35050 shows as "FL350" while the plan keeps
    // 35050.
    return "FL" + Format("%03d", altitude / 100);
}

std::string RestrictionAltitudeText(int32_t altitude, int transitionAltitude) {
    if (altitude < transitionAltitude || altitude < 10000)
        return PadLeft(Format("%5d", altitude), 5);
    return "FL" + Format("%03d", altitude / 100);
}

void BuildAircraftPage(CduContext& cdu) {
    const clsWaypoint& p = cdu.modified;
    const int transition = cdu.page.transitionAltitude;
    BeginPage(cdu);
    auto& r = cdu.screen.rows;
    r[kTitleRow] = "         AIRCRAFT SETUP";
    r[LabelRow(1)] = "MODEL";
    r[DataRow(1)] = p.model;
    r[LabelRow(2)] = "NAV DATA";
    r[DataRow(2)] = p.navData;
    // The spaces fill the paired label and data lines to 33 characters, so that the right-hand
    // column ends in one place; the data row below has 4 + 26 + 3. A change in the width of a text
    // needs the same change in its spaces.
    r[LabelRow(3)] = "CLIMB V/S" + Spaces(15) + "CLIMB SPD";
    r[DataRow(3)] = Format("%04d", p.climbVs) + Spaces(26) + AircraftSpeedText(p.climbSpeed);
    r[LabelRow(4)] = "CRUISE ALT" + Spaces(13) + "CRUISE SPD";
    r[DataRow(4)] = CruiseAltitudeText(p.cruiseAltitude, transition) + Spaces(25) +
                    AircraftSpeedText(p.cruiseSpeed);
    r[LabelRow(5)] = "DESCENT V/S" + Spaces(11) + "DESCENT SPD";
    r[DataRow(5)] = Format("%04d", std::abs(static_cast<int64_t>(p.descentVs))) + Spaces(26) +
                    AircraftSpeedText(p.descentSpeed);
    r[LabelRow(6)] = "SPD REST";
    // Each half shows dashes on its own when it is 0, so a speed of 250 without an altitude reads
    // "250/-----".
    r[DataRow(6)] =
        (p.restrictionSpeed == 0 ? "---/" : PadLeft(Format("%3d", p.restrictionSpeed), 3) + "/") +
        (p.restrictionAltitude == 0 ? "-----"
                                    : RestrictionAltitudeText(p.restrictionAltitude, transition));
    EndPage(cdu);
}

void AircraftLineSelect(CduContext& cdu, int key) {
    // These keys have no field on this page, so they are ignored and do not count as a rejected
    // entry.
    if (key == kR1 || key == kR2 || key == kR6) return;
    if (!ApplyEntry(cdu.modified, cdu.page, key, cdu.screen.scratchpad)) return RejectEntry(cdu);
    ExecLampOn(cdu);
    BuildAircraftPage(cdu);
}

}  // namespace volmira
