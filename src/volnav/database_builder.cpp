#include "volnav/database_builder.h"

#include <cmath>
#include <unordered_map>

#include "navdata/columns.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/text.h"
#include "volnav/runway_geometry.h"

namespace volmira::volnav {

namespace {

// VOR and localiser frequencies lie from 108.00 to 117.95 MHz, NDB frequencies from 150 to
// 1750 kHz (below 190 kHz the long-wave NDBs of Russia, China and the Pacific).
bool VhfNavBand(int32_t tenKhz) {
    return tenKhz >= 10800 && tenKhz <= 11795;
}
bool NdbBand(int32_t khz) {
    return khz >= 150 && khz <= 1750;
}

// The runway's number as a heading: "16L" gives 160; nothing for "H1" or "N".
std::optional<double> DesignatorHeading(const std::string& designator) {
    size_t i = 0;
    while (i < designator.size() && i < 3 && designator[i] >= '0' && designator[i] <= '9')
        ++i;
    if (i == 0 || i > 2) return std::nullopt;
    int n = std::stoi(designator.substr(0, i));
    if (n < 1 || n > 36) return std::nullopt;
    return n * 10.0;
}

// The true heading the source states for end e: its own, else the other end's turned round.
std::optional<double> StatedHeading(const SourceRunway& r, int e) {
    if (r.end[e].headingTrue) return *r.end[e].headingTrue;
    if (r.end[1 - e].headingTrue) return std::fmod(*r.end[1 - e].headingTrue + 180.0, 360.0);
    return std::nullopt;
}

// Ends without coordinates placed from the stated length and heading: from the other end when
// it has them, else both around the airport's position. The heading used becomes the ends'
// stated one. Returns how many ends were placed.
int PlaceMissingEnds(const SourceAirport& a, SourceRunway& r) {
    if (!r.lengthFt || !(*r.lengthFt >= 1.0)) return 0;
    const double length = *r.lengthFt;
    auto heading = [&](int e) -> std::optional<double> {
        if (std::optional<double> h = StatedHeading(r, e)) return h;
        if (std::optional<double> h = DesignatorHeading(r.end[e].designator)) return h;
        if (std::optional<double> h = DesignatorHeading(r.end[1 - e].designator))
            return std::fmod(*h + 180.0, 360.0);
        return std::nullopt;
    };
    auto named = [&](int e) { return r.end[e].designator.empty() ? 0 : 1; };
    bool has0 = r.end[0].position.has_value(), has1 = r.end[1].position.has_value();
    if (has0 && has1) return 0;
    if (has0 != has1) {
        int k = has0 ? 0 : 1;
        std::optional<double> h = heading(k);
        if (!h) return 0;
        r.end[1 - k].position = Destination(*r.end[k].position, *h, length);
        r.end[k].headingTrue = *h;
        r.end[1 - k].headingTrue = std::fmod(*h + 180.0, 360.0);
        return named(1 - k);
    }
    std::optional<double> h = heading(0);
    if (!a.position || !h) return 0;
    r.end[0].position = Destination(*a.position, *h + 180.0, length / 2);
    r.end[1].position = Destination(*a.position, *h, length / 2);
    r.end[0].headingTrue = *h;
    r.end[1].headingTrue = std::fmod(*h + 180.0, 360.0);
    return named(0) + named(1);
}

// Stated and measured lengths further apart than this share of the stated one disagree.
constexpr double kLengthDisagrees = 1.0 / 3.0;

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

namespace {

// The localiser of each airport's runway, by airport and runway key; one with a glide slope wins
// over one without.
struct IlsSlot {
    const SourceLocaliser* localiser = nullptr;
    bool used = false;
};
using IlsByRunway = std::unordered_map<std::string, IlsSlot>;

IlsByRunway LocalisersByRunway(const std::vector<SourceLocaliser>& localisers, DataFileLines& apt) {
    IlsByRunway ils;
    for (const SourceLocaliser& l : localisers) {
        if (!VhfNavBand(l.frequency)) {
            apt.notes.Add("localisers with a frequency out of the band, not used");
            continue;
        }
        IlsSlot& slot = ils[l.airport + ' ' + RunwayKey(l.runway)];
        if (!slot.localiser || (!slot.localiser->withGlideSlope && l.withGlideSlope))
            slot.localiser = &l;
    }
    return ils;
}

// An airport with runways and an identifier that fits; the others are counted as left out.
bool AirportWritable(const SourceAirport& a, DataFileLines& apt) {
    if (a.runways.empty()) {
        apt.leftOut.Add("airports without runways");
        return false;
    }
    if (a.ident.empty() || Length(a.ident) > apt::kIdent.width) {
        apt.leftOut.Add(
            Format("airports with an identifier longer than %d characters", apt::kIdent.width));
        return false;
    }
    return true;
}

// What a runway's ends are taken from: how many were placed from the stated length and heading,
// and whether the ends disagree with the stated length (the stated length and heading are used).
struct RunwaySource {
    int placed = 0;
    bool disagrees = false;
};

RunwaySource PrepareRunway(const SourceAirport& a, SourceRunway& r, DataFileLines& apt) {
    RunwaySource source;
    if (r.lengthFt && !(*r.lengthFt >= 1.0)) r.lengthFt.reset();  // 0: not stated
    source.placed = PlaceMissingEnds(a, r);
    if (source.placed > 0)
        apt.notes.Add("runway ends placed from the airport's position, heading and length",
                      source.placed);
    if (r.lengthFt && r.end[0].position && r.end[1].position) {
        double ends = DistanceFeet(*r.end[0].position, *r.end[1].position);
        source.disagrees = std::fabs(ends - *r.lengthFt) > *r.lengthFt * kLengthDisagrees;
        if (source.disagrees)
            apt.notes.Add(
                "runways whose ends disagree with the stated length by more than a third "
                "(the stated length and heading used)");
    }
    return source;
}

// The record of end e of the runway without its ILS. False for an end without a designator (a
// runway used from one end only) and, counted as left out, for one without a position, length
// or heading.
bool RunwayEndOf(const SourceAirport& a, const SourceRunway& r, int e, const RunwaySource& source,
                 DataFileLines& apt, RunwayEndRecord& rec) {
    const SourceRunwayEnd& end = r.end[e];
    const SourceRunwayEnd& other = r.end[1 - e];
    if (end.designator.empty()) return false;
    if (!end.position) {
        apt.leftOut.Add("runway ends without a position");
        return false;
    }
    rec.airport = a.ident;
    rec.name = a.name;
    rec.runway = end.designator;
    rec.position = *end.position;
    double length = 0;
    if (other.position) {
        // The stated length is the runway's; the rounded end coordinates are not.
        length = r.lengthFt ? *r.lengthFt : DistanceFeet(*end.position, *other.position);
        std::optional<double> stated = StatedHeading(r, e);
        if ((source.disagrees || source.placed > 0) && stated)
            rec.headingTrue = WholeDegrees(*stated);
        else if (DistanceFeet(*end.position, *other.position) >= 1.0)
            rec.headingTrue = WholeDegrees(TrueCourse(*end.position, *other.position));
    } else if (r.lengthFt && end.headingTrue) {
        length = *r.lengthFt;
        rec.headingTrue = WholeDegrees(*end.headingTrue);
    }
    if (length < 1.0 || rec.headingTrue == 0) {
        apt.leftOut.Add("runway ends without a length or heading");
        return false;
    }
    // A length beyond the field (the file may state 5.9e9 ft) is left out by the writer; it must
    // not overflow on the way.
    rec.lengthFt = TruncateToInt32(length);
    return true;
}

// What an airport's written ends have counted once for the airport.
struct AirportCounted {
    bool written = false, withIls = false;
};

// The end's line with the localiser of its runway, counted; the localiser marked used.
void WriteRunwayEnd(RunwayEndRecord rec, IlsByRunway& ils, AirportCounted& counted,
                    DataFileLines& apt) {
    auto it = ils.find(rec.airport + ' ' + RunwayKey(rec.runway));
    if (it != ils.end()) {
        rec.ilsFreq = VhfFrequencyText(it->second.localiser->frequency);
        rec.ilsCourseTrue = WholeDegrees(it->second.localiser->courseTrue);
    }
    std::string why;
    bool cut = false;
    std::optional<std::string> line = AptLine(rec, why, cut);
    bool written = Keep(apt, std::move(line), why, cut, "runway ends", apt::kName);
    if (written && !counted.written) apt.written.Add("airports");
    counted.written = counted.written || written;
    if (written && it != ils.end()) {
        apt.written.Add("runway ends with an ILS or localiser");
        if (!counted.withIls) apt.written.Add("airports with an ILS or localiser");
        counted.withIls = true;
        it->second.used = true;
    }
}

}  // namespace

void AddRunwayEnds(const std::vector<SourceAirport>& airports,
                   const std::vector<SourceLocaliser>& localisers, DataFileLines& apt) {
    IlsByRunway ils = LocalisersByRunway(localisers, apt);
    for (const SourceAirport& a : airports) {
        if (!AirportWritable(a, apt)) continue;
        AirportCounted counted;
        for (SourceRunway r : a.runways) {
            const RunwaySource source = PrepareRunway(a, r, apt);
            for (int e = 0; e < 2; ++e) {
                RunwayEndRecord rec;
                if (RunwayEndOf(a, r, e, source, apt, rec)) WriteRunwayEnd(rec, ils, counted, apt);
            }
        }
    }
    for (const auto& [key, slot] : ils)
        if (!slot.used) apt.notes.Add("localisers whose runway end is not written");
}

void AddNavaids(const std::vector<SourceStation>& stations, DataFileLines& nav,
                DataFileLines* navDecl) {
    std::unordered_multimap<std::string, size_t> dmes;
    for (size_t i = 0; i < stations.size(); ++i)
        if (stations[i].type == StationType::Dme) dmes.emplace(stations[i].ident, i);
    std::vector<bool> paired(stations.size(), false);

    // A DME belongs to the VOR of its identifier and frequency first: the VORs take theirs before
    // any NDB, and an NDB takes only a DME that no VOR took.
    auto findDme = [&](const SourceStation& s) -> bool {
        if (s.withDme) return *s.withDme;
        auto [from, to] = dmes.equal_range(s.ident);
        for (auto it = from; it != to; ++it) {
            const SourceStation& d = stations[it->second];
            if (s.type == StationType::Vor && d.frequency != s.frequency) continue;
            if (s.type == StationType::Ndb && paired[it->second]) continue;
            if (GreatCircleDistance(s.position.lat, s.position.lon, d.position.lat,
                                    d.position.lon) > kCollocatedNm)
                continue;
            paired[it->second] = true;
            return true;
        }
        return false;
    };
    std::vector<bool> withDme(stations.size(), false);
    for (StationType pass : {StationType::Vor, StationType::Ndb})
        for (size_t i = 0; i < stations.size(); ++i)
            if (stations[i].type == pass) withDme[i] = findDme(stations[i]);

    for (size_t i = 0; i < stations.size(); ++i) {
        const SourceStation& s = stations[i];
        if (s.type == StationType::Dme) continue;
        NavaidRecord rec{s.ident, s.name, s.position, {}, {}};
        if (s.type == StationType::Vor) {
            if (!VhfNavBand(s.frequency)) {
                nav.leftOut.Add("frequencies out of the band");
                continue;
            }
            rec.frequency = VhfFrequencyText(s.frequency);
            rec.kind = withDme[i] ? "DMV" : "VOR";
        } else {
            if (!NdbBand(s.frequency)) {
                nav.leftOut.Add("frequencies out of the band");
                continue;
            }
            rec.frequency = NdbFrequencyText(s.frequency);
            rec.kind = withDme[i] ? "DMN" : "NDB";
        }
        std::string why;
        bool cut = false;
        std::optional<std::string> line = NavLine(rec, why, cut);
        if (navDecl && line && s.type == StationType::Vor && s.declination) {
            std::string declWhy;
            std::optional<std::string> decl = NavDeclinationLine(*line, *s.declination, declWhy);
            Keep(*navDecl, std::move(decl), declWhy, false, "VOR declinations", nav::kName);
        }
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
