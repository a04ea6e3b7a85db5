// DATA\awy.txt from the segments of awy.dat: one line per segment and airway, each point with its
// position and its sort among the navaids and fixes of the same source (so that the CDU takes
// the same waypoint for it as for the identifier typed), sorted by the airway's name.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "navdata/columns.h"
#include "volnav/source_data.h"
#include "volnav/tally.h"

namespace volmira::volnav {

// A navaid or fix of the point's identifier this close to a point that awy.dat places itself
// (version 640) is that point.
inline constexpr double kAirwayPointMatchNm = 1.0;

class AirwayFileBuilder {
  public:
    // The navaids (VORs and NDBs) and fixes by which the points are found; they must outlive the
    // builder.
    AirwayFileBuilder(const std::vector<SourceStation>& stations,
                      const std::vector<SourceFix>& fixes);

    // One segment of the source: a line for each of its airways, or counted as left out.
    void Add(const SourceAirwaySegment& segment);

    // After the last Add: the lines sorted (by the airway's name, then the points), a line
    // repeated only once.
    void Finish();
    // The file, each line ended by CR LF (valid while the builder lives).
    std::string_view Content() const;

    int64_t Lines() const { return static_cast<int64_t>(records_.size()); }
    int64_t Airways() const { return airways_; }
    const Tally& LeftOut() const { return leftOut_; }
    const Tally& Notes() const { return notes_; }

  private:
    // A line with its CR LF: fixed records sort in place and make the file as they stand.
    using Record = std::array<char, awy::kLineLength + 2>;
    bool Resolve(const SourceAirwayPoint& p, LatLon& position, std::string& kind);
    void LeaveOut(const SourceAirwaySegment& s);

    const std::vector<SourceStation>& stations_;
    const std::vector<SourceFix>& fixes_;
    // The navaids and fixes by identifier: stations, then fixes (numbered after the stations).
    struct Ref {
        uint64_t key;  // the identifier's first eight characters
        uint32_t ref;
    };
    std::vector<Ref> byIdent_;
    std::vector<Record> records_;
    SourceAirwayPoint lastFrom_;  // the first point of the segment before, and what it became
    LatLon lastFromPosition_;
    std::string lastFromKind_;
    std::set<std::tuple<std::string, double, double>> unknown_;  // points counted in the notes
    int64_t airways_ = 0;
    Tally leftOut_, notes_;
};

}  // namespace volmira::volnav
