/*
 * Turns airway segments into fixed-length text records held in memory. The constructor indexes
 * navaids and fixes by identifier, Add looks up both end points through Resolve and appends a
 * record for each airway name that fits, and Finish sorts the records, drops duplicates and counts
 * the airways. Content then exposes the record array itself as the text of the file. The calls
 * must come in that order, because Finish releases the index that Add depends on. Segments and
 * names that cannot be used go to a tally instead of stopping the build.
 */
#include "volnav/airway_file.h"

#include <algorithm>
#include <cstring>

#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/text.h"
#include "volnav/data_lines.h"

namespace volmira::volnav {

namespace {

const char* KindText(AirwayPointSort s) {
    switch (s) {
        case AirwayPointSort::Vor:
            return "VOR";
        case AirwayPointSort::Ndb:
            return "NDB";
        case AirwayPointSort::Fix:
            return "FIX";
        default:
            return "";
    }
}

}  // namespace

namespace {

// The first eight characters of an identifier as one number that sorts as the text does.
uint64_t IdentKey(const std::string& ident) {
    // The first character lands in the top byte and missing ones count as zero, so "AB" gives
    // 0x4142000000000000 and sorts before "ABC". Longer identifiers that agree in eight characters
    // share a key, so a key match still needs a comparison of the full text.
    uint64_t k = 0;
    for (size_t i = 0; i < 8; ++i)
        k = k << 8 | (i < ident.size() ? static_cast<unsigned char>(ident[i]) : 0u);
    return k;
}

}  // namespace

AirwayFileBuilder::AirwayFileBuilder(const std::vector<SourceStation>& stations,
                                     const std::vector<SourceFix>& fixes)
    : stations_(stations), fixes_(fixes) {
    // Stations of type Dme stay out of the index, which lets Resolve treat whatever is not a VOR
    // as an NDB.
    for (size_t i = 0; i < stations.size(); ++i)
        if (stations[i].type != StationType::Dme)
            byIdent_.push_back({IdentKey(stations[i].ident), static_cast<uint32_t>(i)});
    // Fix numbers continue after the stations: with 3 stations, the fix at index 1 gets ref 4, and
    // Resolve gets back to it as 4 - 3.
    for (size_t i = 0; i < fixes.size(); ++i)
        byIdent_.push_back({IdentKey(fixes[i].ident), static_cast<uint32_t>(stations.size() + i)});
    // Equal keys must be adjacent for the binary search and the scans in Resolve; ordering ties by
    // ref keeps the result repeatable and puts stations before fixes.
    std::sort(byIdent_.begin(), byIdent_.end(), [](const Ref& a, const Ref& b) {
        return a.key != b.key ? a.key < b.key : a.ref < b.ref;
    });
}

// The point's position and sort: a 640 point keeps its position and takes the sort of the
// nearest navaid or fix of its identifier within kAirwayPointMatchNm (none: no sort); a 1100
// point is the navaid or fix of its identifier, region and sort. False when that is missing.
bool AirwayFileBuilder::Resolve(const SourceAirwayPoint& p, LatLon& position, std::string& kind) {
    const size_t n = stations_.size();
    const uint64_t key = IdentKey(p.ident);
    const auto from = std::lower_bound(byIdent_.begin(), byIdent_.end(), key,
                                       [](const Ref& r, uint64_t k) { return r.key < k; });
    auto identOf = [&](uint32_t r) -> const std::string& {
        return r < n ? stations_[r].ident : fixes_[r - n].ident;
    };
    auto sortOf = [&](uint32_t r) {
        if (r >= n) return AirwayPointSort::Fix;
        return stations_[r].type == StationType::Vor ? AirwayPointSort::Vor : AirwayPointSort::Ndb;
    };
    auto placeOf = [&](uint32_t r) {
        return r < n ? stations_[r].position : fixes_[r - n].position;
    };
    auto regionOf = [&](uint32_t r) { return r < n ? stations_[r].region : fixes_[r - n].region; };
    if (p.position) {
        position = *p.position;
        kind.clear();
        double best = kAirwayPointMatchNm;
        // The limit shrinks with each hit: candidates at 0.7 and then 0.4 NM leave the second, and
        // one at 1.2 NM does not qualify. At equal distance the later entry wins, so a fix
        // displaces a station.
        for (auto it = from; it != byIdent_.end() && it->key == key; ++it) {
            if (identOf(it->ref) != p.ident) continue;
            const LatLon q = placeOf(it->ref);
            const double d = GreatCircleDistance(position.lat, position.lon, q.lat, q.lon);
            if (d <= best) {
                best = d;
                kind = KindText(sortOf(it->ref));
            }
        }
        if (kind.empty())
            notes_.Add(
                "airway points that are neither navaids nor fixes (kept where awy.dat "
                "places them)");
        return true;
    }
    for (auto it = from; it != byIdent_.end() && it->key == key; ++it)
        if (identOf(it->ref) == p.ident && sortOf(it->ref) == p.sort &&
            regionOf(it->ref) == p.region) {
            position = placeOf(it->ref);
            kind = KindText(p.sort);
            return true;
        }
    return false;
}

void AirwayFileBuilder::Add(const SourceAirwaySegment& s) {
    AirwaySegmentRecord r;
    r.from.ident = s.from.ident;
    r.to.ident = s.to.ident;
    // The file lists the segments by their first point: its last answer serves again.
    const bool sameFrom = s.from.ident == lastFrom_.ident && s.from.region == lastFrom_.region &&
                          s.from.sort == lastFrom_.sort &&
                          s.from.position.has_value() == lastFrom_.position.has_value() &&
                          (!s.from.position || (s.from.position->lat == lastFrom_.position->lat &&
                                                s.from.position->lon == lastFrom_.position->lon));
    if (sameFrom) {
        r.from.position = lastFromPosition_;
        r.from.kind = lastFromKind_;
    } else if (Resolve(s.from, r.from.position, r.from.kind)) {
        // Stored before the swap below, so it describes the source's first point even when the
        // segment is turned round. A failed lookup leaves the earlier point and its answer
        // together.
        lastFrom_ = s.from;
        lastFromPosition_ = r.from.position;
        lastFromKind_ = r.from.kind;
    } else {
        return LeaveOut(s);
    }
    if (!Resolve(s.to, r.to.position, r.to.kind)) return LeaveOut(s);
    // Direction 'B' from P to Q is stored as Q to P with oneWay set; 'N' keeps the order and
    // leaves oneWay false.
    if (s.direction == 'B') std::swap(r.from, r.to);
    r.oneWay = s.direction != 'N';
    r.high = s.high;
    r.baseHundredsFt = s.baseHundredsFt;
    r.topHundredsFt = s.topHundredsFt;
    // The line of the first name, and of the others with their name in its place.
    std::optional<std::string> line;
    for (const std::string& name : s.names) {
        std::string why;
        // A name that yields no line does not end the segment: the next name goes through
        // AirwayLine in its turn.
        if (!line) {
            r.airway = name;
            line = AirwayLine(r, why);
        } else {
            AirwayNameFits(name, why);  // the same points: only the name can be left out
        }
        if (!why.empty()) {
            leftOut_.Add(why);
            continue;
        }
        Record rec;
        rec.fill(' ');
        std::memcpy(rec.data(), line->data(), std::min(line->size(), rec.size() - 2));
        // The name column is blanked first because a shorter name would leave the tail of the
        // earlier one: "V2" written over "J501" would read "V201".
        std::memset(rec.data(), ' ', static_cast<size_t>(awy::kName.width));
        std::memcpy(rec.data(), name.data(), name.size());
        rec[rec.size() - 2] = '\r';
        rec[rec.size() - 1] = '\n';
        records_.push_back(rec);
    }
}

void AirwayFileBuilder::LeaveOut(const SourceAirwaySegment& s) {
    // Counted per airway name, as each would have given a line: a segment with three names adds 3.
    leftOut_.Add("airway segments with a point that is neither in nav.dat nor in fix.dat",
                 static_cast<int64_t>(s.names.size()));
}

void AirwayFileBuilder::Finish() {
    // The points are all found: what finds them is no longer needed.
    std::vector<Ref>().swap(byIdent_);
    unknown_.clear();
    // The name leads the record, so sorting whole records brings each airway's lines together.
    // Both the removal of duplicates and the count below compare neighbours only and rely on this.
    std::sort(records_.begin(), records_.end());
    records_.erase(std::unique(records_.begin(), records_.end()), records_.end());
    records_.shrink_to_fit();
    airways_ = 0;
    for (size_t i = 0; i < records_.size(); ++i)
        if (i == 0 || std::memcmp(records_[i].data(), records_[i - 1].data(),
                                  static_cast<size_t>(awy::kName.width)) != 0)
            ++airways_;
}

std::string_view AirwayFileBuilder::Content() const {
    // The view spans the vector's storage without a copy, so padding between records would end up
    // in the file. An empty vector has no front element, hence the separate case.
    static_assert(sizeof(Record) == awy::kLineLength + 2, "records lie end to end");
    return std::string_view(records_.empty() ? "" : records_.front().data(),
                            records_.size() * sizeof(Record));
}

}  // namespace volmira::volnav
