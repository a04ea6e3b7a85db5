// Airways: DATA/awy.txt beside the navigation database (its columns in columns.h), read afresh
// for every search as the other data files are, so that nothing of it is held between searches;
// and the walk along one airway from the point a route has reached to a point further on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace volmira {

// A point of an airway as awy.txt gives it.
struct AirwayPoint {
    std::string ident;
    double lat = 0;    // degrees, north positive
    double lon = 0;    // degrees, east positive
    std::string kind;  // "VOR", "NDB", "FIX", or empty when the source did not tell
};

// One segment of one airway.
struct AirwaySegment {
    std::string airway;
    AirwayPoint from, to;
    bool oneWay = false;  // flown only from `from` to `to`
};

inline constexpr const char* kAirwayFileName = "awy.txt";
std::string AirwayFile(const std::string& dataDir);

// The segment of a line of awy.txt. False for a line that is none: a comment (";" first), one
// shorter than the columns of its two points, or one whose position is not a number.
bool AirwaySegmentFromLine(std::string_view line, AirwaySegment& segment);

// Whether a line is wanted, from its airway and point identifiers (without their blanks); it is
// asked before the rest of the line is read, so that a search reads only the lines it keeps.
using AirwayFilter =
    std::function<bool(std::string_view airway, std::string_view from, std::string_view to)>;
// The segments of DATA/awy.txt that the filter keeps, in the order of the file. None when the
// file is missing; lines that are not segments are passed over.
std::vector<AirwaySegment> ReadAirwaySegments(const std::string& dataDir,
                                              const AirwayFilter& wanted);
// The segments of one airway (its name compared without the blanks around it).
std::vector<AirwaySegment> ReadAirway(const std::string& dataDir, const std::string& name);

// A waypoint this close to a point of an airway of its identifier stands on the airway.
inline constexpr double kOnAirwayNm = 10.0;
// Two points of an airway of one identifier this close are one point of its chain.
inline constexpr double kSameAirwayPointNm = 0.1;

enum class AirwayWalk {
    Found,       // the path holds the points after the start up to the end, in order
    StartNotOn,  // no point of the start's identifier within kOnAirwayNm of its position
    EndNotOn,    // the end's identifier is nowhere on the airway from the start, either way
    WrongWay,    // the end lies on the airway from the start only against a one-way segment
};

struct AirwayPath {
    AirwayWalk result = AirwayWalk::StartNotOn;
    std::vector<AirwayPoint> points;
};

// Along the segments of one airway, from the point of startIdent nearest to (lat, lon) to the
// point of endIdent reached over the fewest segments, one-way segments only forwards. An airway
// of one name can be several chains apart from each other (and a chain can fork): the walk
// stays on the start's. The start itself is never the end.
AirwayPath WalkAirway(const std::vector<AirwaySegment>& segments, const std::string& startIdent,
                      double lat, double lon, const std::string& endIdent);

}  // namespace volmira
