// DATA/awy.txt and the walk along an airway: forks, two chains of one name, one-way segments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navdata/airways.h"
#include "navdata/format.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::JoinLines;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

struct P {
    const char* ident;
    double lat, lon;
};

// A line of awy.txt in its columns.
std::string Line(const char* airway, P a, P b, const char* direction = "N") {
    return Format("%-6s%-5s%10.6f%11.6fFIX%-5s%10.6f%11.6fFIX%sL045180", airway, a.ident, a.lat,
                  a.lon, b.ident, b.lat, b.lon, direction);
}

// J9 runs A B C D, forks at B to E and goes one-way from D to F; far to the east another chain
// of J9 holds another C, and Y.
const P A{"A", 47.0, -122.0}, B{"B", 46.5, -122.0}, C{"C", 46.0, -122.0}, D{"D", 45.5, -122.0},
    E{"E", 46.5, -121.5}, F{"F", 45.0, -122.0}, C2{"C", 46.0, -100.0}, Y{"Y", 45.5, -100.0};

std::vector<AirwaySegment> J9() {
    std::vector<AirwaySegment> segments;
    for (const std::string& line : {Line("J9", A, B), Line("J9", C, B), Line("J9", C, D),
                                    Line("J9", B, E), Line("J9", D, F, "F"), Line("J9", C2, Y)}) {
        AirwaySegment s;
        EXPECT_TRUE(AirwaySegmentFromLine(line, s)) << line;
        segments.push_back(s);
    }
    return segments;
}

std::string Idents(const std::vector<AirwayPoint>& points) {
    std::string s;
    for (const AirwayPoint& p : points)
        s += (s.empty() ? "" : " ") + p.ident;
    return s;
}

TEST(Airways, TheWalkStaysOnTheStartsChainAndKeepsTheOneWaySegments) {
    const std::vector<AirwaySegment> j9 = J9();
    struct Row {
        P start;
        double startLon;  // where the plan has the start
        const char* end;
        AirwayWalk result;
        const char* points;
    } rows[] = {
        {A, -122.0, "D", AirwayWalk::Found, "B C D"},
        {D, -122.0, "A", AirwayWalk::Found, "C B A"},
        {A, -122.0, "E", AirwayWalk::Found, "B E"},  // the fork
        {D, -122.0, "F", AirwayWalk::Found, "F"},    // one-way, forwards
        {F, -122.0, "D", AirwayWalk::WrongWay, ""},  // and backwards
        {C, -122.0, "Y", AirwayWalk::EndNotOn, ""},  // Y is on the other chain
        {C, -100.05, "Y", AirwayWalk::Found, "Y"},   // the C of that chain
        {A, -122.0, "A", AirwayWalk::EndNotOn, ""},  // the start is never the end
        {P{"Q", 47.0, -122.0}, -122.0, "D", AirwayWalk::StartNotOn, ""},
        {A, -122.3, "D", AirwayWalk::StartNotOn, ""},  // 12 NM from the airway's A
    };
    for (const Row& r : rows) {
        AirwayPath path = WalkAirway(j9, r.start.ident, r.start.lat, r.startLon, r.end);
        EXPECT_EQ(path.result, r.result) << r.start.ident << " to " << r.end;
        EXPECT_EQ(Idents(path.points), r.points) << r.start.ident << " to " << r.end;
    }
    // The points carry the file's positions and kinds.
    AirwayPath path = WalkAirway(j9, "A", 47.0, -122.0, "C");
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_DOUBLE_EQ(path.points[1].lat, 46.0);
    EXPECT_EQ(path.points[1].kind, "FIX");
}

TEST(Airways, TheFileGivesTheLinesOfTheAirwayAndPassesOverWhatIsNoSegment) {
    TempDir dir;
    const std::string data = dir.Dir("DATA");
    EXPECT_TRUE(ReadAirway(data, "J9").empty()) << "no file: no airway";
    std::string broken = Line("J9", C, D);
    broken.replace(broken.find("45.500000"), 9, "45.5x0000");
    WriteFile(dir / "DATA/awy.txt",
              JoinLines(std::vector<std::string>{Line("J9", A, B), ";" + Line("J9", B, C).substr(1),
                                                 Line("J90", A, B), Line("J9", B, C).substr(0, 60),
                                                 broken, Line("J9", D, F, "F")}));
    const std::vector<AirwaySegment> j9 = ReadAirway(data, "J9");
    ASSERT_EQ(j9.size(), 2u);
    EXPECT_EQ(j9[0].from.ident, "A");
    EXPECT_FALSE(j9[0].oneWay);
    EXPECT_EQ(j9[1].to.ident, "F");
    EXPECT_TRUE(j9[1].oneWay);
    EXPECT_EQ(ReadAirway(data, "J90").size(), 1u);
}

}  // namespace
