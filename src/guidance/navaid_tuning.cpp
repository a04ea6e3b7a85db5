/*
 * Turns the active waypoint, or the arrival ILS once it is due, into radio writes appended to the
 * caller's SimWrites; nothing is sent from here. TuneNavaids asks ArrivalIlsDue first, and a call
 * that tunes the ILS leaves the waypoint's navaid alone. TuneArrivalIls sets ilsTuned in the
 * shared GuidanceState, which ends further ILS tuning and moves later VORs to NAV 2. For FS6 just
 * the frequencies are written, without selector or OBS entries.
 */
#include "guidance/navaid_tuning.h"

#include "guidance/guidance.h"
#include "guidance/sim_writes.h"
#include "navdata/geo.h"
#include "navdata/text.h"

namespace volmira {
namespace {

// A magnetic course [degrees, not yet in (0, 360]] as the OBS takes it: whole degrees in
// (0, 360].
int64_t ObsCourse(double magneticUnwrapped) {
    // Truncating comes before normalising so that north reads 360: 0.4 becomes 0 and then 360,
    // where the other order would give 0, outside the range.
    const double magnetic = static_cast<double>(Truncate(magneticUnwrapped));
    return Truncate(NormaliseAngle(magnetic));
}

// A frequency text that cannot be read as BCD (-1) leaves the radio as it is.
void WriteFrequency(SimWrites& out, const SimEntry& radio, const std::string& text) {
    const int32_t bcd = FrequencyToBcd(text);
    if (bcd >= 0) out.Write(radio, bcd);
}

}  // namespace

ObsReference ReadObsReference(const Settings& settings) {
    return Upper(Trim(settings.ReadString("FMS", "OBSREF", "AIRCRAFT"))) == "STATION"
               ? ObsReference::Station
               : ObsReference::Aircraft;
}

bool ArrivalIlsDue(const clsWaypoint& a, double routeDistanceNm, const GuidanceState& g) {
    return routeDistanceNm < kIlsRangeNm && !g.ilsTuned && !Trim(a.arrIlsFreq).empty();
}

void TuneArrivalIls(const AircraftState& s, const clsWaypoint& a, GuidanceState& g,
                    SimWrites& out) {
    const SimDataMap& m = out.Map();
    const bool fs6 = out.Version() == SimVersionId::FS6;
    if (!fs6) {
        out.Write(m.navSelect, kNavSelectNav1);
        out.Write(m.nav1Obs, ObsCourse(MagneticUnwrapped(s, a.arrIlsCourse)));
    }
    WriteFrequency(out, m.nav1Freq, a.arrIlsFreq);
    if (!fs6) out.Write(m.radioSelect, kRadioSelectVor);
    g.ilsTuned = 1;
}

void TuneNavaids(const AircraftState& s, const clsWaypoint& a, double routeDistanceNm,
                 GuidanceState& g, SimWrites& out) {
    TuneNavaids(s, a, a.activeIndex, routeDistanceNm, g, out);
}

void TuneNavaids(const AircraftState& s, const clsWaypoint& a, int i, double routeDistanceNm,
                 GuidanceState& g, SimWrites& out) {
    if (ArrivalIlsDue(a, routeDistanceNm, g)) {
        TuneArrivalIls(s, a, g, out);
        return;
    }
    const SimDataMap& m = out.Map();
    const bool fs6 = out.Version() == SimVersionId::FS6;

    // Tested after the ILS, which needs no waypoint index; an index outside the plan writes
    // nothing.
    if (i < 0 || i >= a.wptCount) return;
    const std::string& kind = a.wptSourceKind[i];
    if (kind == "VOR" || kind == "DMV") {
        int64_t course = 0;
        if (!fs6) {
            // The first waypoint has no leg from an earlier one, so its course runs from the
            // departure airport. A true course of 95.7 is cut to 95 here; with a declination of 10
            // east the OBS gets 85.
            const double trueDeg = i > 0 ? static_cast<double>(Truncate(a.legTrueCourse[i]))
                                         : static_cast<double>(Truncate(GreatCircleCourse(
                                               a.depLat, a.depLon, a.wptLat[0], a.wptLon[0])));
            // A VOR measures its radials from its own declination (east positive).
            course =
                ObsCourse(a.wptStationDeclinationKnown[i] ? trueDeg - a.wptStationDeclination[i]
                                                          : MagneticUnwrapped(s, trueDeg));
            out.Write(m.navSelect, g.ilsTuned ? kNavSelectNav2 : kNavSelectNav1);
        }
        WriteFrequency(out, g.ilsTuned ? m.nav2Freq : m.nav1Freq, a.wptFreq[i]);
        if (!fs6) {
            out.Write(g.ilsTuned ? m.nav2Obs : m.nav1Obs, course);
            out.Write(m.radioSelect, kRadioSelectVor);
        }
    } else if (kind == "NDB" || kind == "DMN") {
        // The ADF entry is encoded from the first three characters alone, so "362.5" is tuned as
        // 362.
        WriteFrequency(out, m.adfFreq, Left(a.wptFreq[i], 3));
        if (!fs6) out.Write(m.radioSelect, kRadioSelectNdb);
    }
}

}  // namespace volmira
