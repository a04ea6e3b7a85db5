#include "volnav/database_builder.h"

#include <unordered_map>

#include "navdata/columns.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/text.h"
#include "volnav/runway_geometry.h"

namespace volmira::volnav {

namespace {

// VOR and localiser frequencies lie from 108.00 to 117.95 MHz, NDB frequencies from 190 to
// 1750 kHz.
bool VhfNavBand(int32_t tenKhz) {
    return tenKhz >= 10800 && tenKhz <= 11795;
}
bool NdbBand(int32_t khz) {
    return khz >= 190 && khz <= 1750;
}

bool Keep(DataFileLines& out, std::optional<std::string> line, const std::string& why, bool nameCut,
          const std::string& sort, Column nameColumn) {
    if (!line) {
        out.leftOut.Add(why);
        return false;
    }
    out.lines.push_back(std::move(*line));
    out.written.Add(sort);
    if (nameCut) out.notes.Add(Format("names cut to %d characters", nameColumn.width));
    return true;
}

}  // namespace

std::string RunwayKey(const std::string& designator) {
    if (!designator.empty() && designator[0] >= '0' && designator[0] <= '9' &&
        (designator.size() == 1 || designator[1] < '0' || designator[1] > '9'))
        return "0" + designator;
    return designator;
}

void AddRunwayEnds(const std::vector<SourceAirport>& airports,
                   const std::vector<SourceLocaliser>& localisers, DataFileLines& apt) {
    // The localiser of each airport's runway; one with a glide slope wins over one without.
    struct IlsSlot {
        const SourceLocaliser* localiser = nullptr;
        bool used = false;
    };
    std::unordered_map<std::string, IlsSlot> ils;
    for (const SourceLocaliser& l : localisers) {
        if (!VhfNavBand(l.frequency)) {
            apt.notes.Add("localisers with a frequency out of the band, not used");
            continue;
        }
        IlsSlot& slot = ils[l.airport + ' ' + RunwayKey(l.runway)];
        if (!slot.localiser || (!slot.localiser->withGlideSlope && l.withGlideSlope))
            slot.localiser = &l;
    }
    for (const SourceAirport& a : airports) {
        if (a.runways.empty()) {
            apt.leftOut.Add("airports without runways");
            continue;
        }
        if (a.ident.empty() || Length(a.ident) > apt::kIdent.width) {
            apt.leftOut.Add(
                Format("airports with an identifier longer than %d characters", apt::kIdent.width));
            continue;
        }
        bool anyWritten = false;
        for (const SourceRunway& r : a.runways) {
            for (int e = 0; e < 2; ++e) {
                const SourceRunwayEnd& end = r.end[e];
                const SourceRunwayEnd& other = r.end[1 - e];
                if (end.designator.empty()) continue;  // a runway used from one end only
                if (!end.position) {
                    apt.leftOut.Add("runway ends without a position");
                    continue;
                }
                RunwayEndRecord rec;
                rec.airport = a.ident;
                rec.name = a.name;
                rec.runway = end.designator;
                rec.position = *end.position;
                double length = 0;
                if (other.position) {
                    length = DistanceFeet(*end.position, *other.position);
                    if (length >= 1.0)
                        rec.headingTrue = WholeDegrees(TrueCourse(*end.position, *other.position));
                } else if (r.lengthFt && end.headingTrue) {
                    length = *r.lengthFt;
                    rec.headingTrue = WholeDegrees(*end.headingTrue);
                }
                if (length < 1.0 || rec.headingTrue == 0) {
                    apt.leftOut.Add("runway ends without a length or heading");
                    continue;
                }
                rec.lengthFt = static_cast<int>(length);
                auto it = ils.find(a.ident + ' ' + RunwayKey(end.designator));
                if (it != ils.end()) {
                    rec.ilsFreq = VhfFrequencyText(it->second.localiser->frequency);
                    rec.ilsCourseTrue = WholeDegrees(it->second.localiser->courseTrue);
                }
                std::string why;
                bool cut = false;
                std::optional<std::string> line = AptLine(rec, why, cut);
                bool written = Keep(apt, std::move(line), why, cut, "runway ends", apt::kName);
                if (written && !anyWritten) apt.written.Add("airports");
                anyWritten = anyWritten || written;
                if (written && it != ils.end()) {
                    apt.written.Add("with an ILS or localiser");
                    it->second.used = true;
                }
            }
        }
    }
    for (const auto& [key, slot] : ils)
        if (!slot.used) apt.notes.Add("localisers whose runway end is not written");
}

void AddNavaids(const std::vector<SourceStation>& stations, DataFileLines& nav) {
    std::unordered_multimap<std::string, size_t> dmes;
    for (size_t i = 0; i < stations.size(); ++i)
        if (stations[i].type == StationType::Dme) dmes.emplace(stations[i].ident, i);
    std::vector<bool> paired(stations.size(), false);

    auto findDme = [&](const SourceStation& s) -> bool {
        if (s.withDme) return *s.withDme;
        auto [from, to] = dmes.equal_range(s.ident);
        for (auto it = from; it != to; ++it) {
            const SourceStation& d = stations[it->second];
            if (s.type == StationType::Vor && d.frequency != s.frequency) continue;
            if (GreatCircleDistance(s.position.lat, s.position.lon, d.position.lat,
                                    d.position.lon) > kCollocatedNm)
                continue;
            paired[it->second] = true;
            return true;
        }
        return false;
    };

    for (const SourceStation& s : stations) {
        if (s.type == StationType::Dme) continue;
        NavaidRecord rec{s.ident, s.name, s.position, {}, {}};
        if (s.type == StationType::Vor) {
            if (!VhfNavBand(s.frequency)) {
                nav.leftOut.Add("frequencies out of the band");
                continue;
            }
            rec.frequency = VhfFrequencyText(s.frequency);
            rec.kind = findDme(s) ? "DMV" : "VOR";
        } else {
            if (!NdbBand(s.frequency)) {
                nav.leftOut.Add("frequencies out of the band");
                continue;
            }
            rec.frequency = NdbFrequencyText(s.frequency);
            rec.kind = findDme(s) ? "DMN" : "NDB";
        }
        std::string why;
        bool cut = false;
        std::optional<std::string> line = NavLine(rec, why, cut);
        Keep(nav, std::move(line), why, cut, rec.kind, nav::kName);
    }
    for (size_t i = 0; i < stations.size(); ++i)
        if (stations[i].type == StationType::Dme && !paired[i])
            nav.leftOut.Add("DMEs beside no VOR or NDB (alone, TACAN or of an ILS)");
}

void AddFixes(const std::vector<SourceFix>& fixes, DataFileLines& fix) {
    for (const SourceFix& f : fixes) {
        FixRecord rec{f.ident, f.name, f.position};
        std::string why;
        bool cut = false;
        std::optional<std::string> line = FixLine(rec, why, cut);
        Keep(fix, std::move(line), why, cut, "fixes", nav::kName);
    }
}

}  // namespace volmira::volnav
