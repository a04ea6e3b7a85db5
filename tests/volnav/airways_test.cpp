// volnav build-db and the airways of awy.dat: FlightGear's 640 files (several airways on one
// segment, the points by position) and X-Plane's 1100 files (the points by region and sort,
// one-way segments) become the lines of awy.txt.
#include <gtest/gtest.h>

#include <filesystem>

#include "navdata/text.h"
#include "test_util.h"
#include "volnav/build_db.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;
namespace fs = std::filesystem;

namespace {

struct Build {
    int result = 0;
    std::string summary;
    std::string awy;  // the lines of awy.txt, LF between them
};

// build-db of the files given (name, content), each line ended by CR LF.
Build BuildWith(const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir dir("awy");
    for (const auto& [name, text] : files) {
        std::string crlf;
        for (char ch : text)
            crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
        WriteFile(dir.Path(name), crlf);
    }
    Build b;
    Console c;
    c.line = [&b](const std::string& s) { b.summary += s + "\n"; };
    b.result = BuildDatabase({DataSource::XPlane, dir.Path(), dir.Path("DATA")}, c);
    for (char ch : ReadFile(dir.Path("DATA/awy.txt")))
        if (ch != '\r') b.awy += ch;
    return b;
}

const char kApt[] = "I\n1000 Version\n99\n";

TEST(Airways, FlightGearsFileGivesALineForEachAirwayOfASegment) {
    Build b = BuildWith({
        {"apt.dat", kApt},
        {"nav.dat",
         "I\n810 Version\n3  47.435361 -122.309611 0 11680 130 19.0 SEA  SEATTLE VORTAC\n99\n"},
        {"fix.dat", "I\n600 Version\n 46.867694 -122.562617 MCKEN\n99\n"},
        {"awy.dat",
         "I\n640 Version - data cycle 2013.10\n\n"
         "MCKEN  46.867694 -122.562617 SEA    47.435378 -122.309622 1 030 180 V23\n"
         "BTG    45.747811 -122.591536 OSWEG  45.422528 -122.720739 2 040 180 V182-J23\n"
         "AMIBO  34.973889  021.658056 OMARA  35.672500  019.556667 1 095 195 M871-MT "
         "E-TOOLONG-;AB\n"
         "MCKEN  46.867694 -122.562617 SEAVORTAC 47.43 -122.30 1 030 180 V23\n"
         "MCKEN  46.867694 -122.562617 SEA    97.435378 -122.309622 1 030 180 V23\n"
         "MCKEN  46.867694 -122.562617 SEA    47.435378 -122.309622 1 030\n"
         "99\n"},
    });
    ASSERT_EQ(b.result, 0) << b.summary;
    // Sorted by the airway; the points known as a VOR and a fix by their sort, the others
    // without one (FlightGear's data have points that neither file holds); a name with a blank
    // kept, one that would make the line a comment left out.
    EXPECT_EQ(b.awy,
              "J23   BTG   45.747811-122.591536   OSWEG 45.422528-122.720739   NH040180\n"
              "M871  AMIBO 34.973889  21.658056   OMARA 35.672500  19.556667   NL095195\n"
              "MT E  AMIBO 34.973889  21.658056   OMARA 35.672500  19.556667   NL095195\n"
              "V182  BTG   45.747811-122.591536   OSWEG 45.422528-122.720739   NH040180\n"
              "V23   MCKEN 46.867694-122.562617FIXSEA   47.435378-122.309622VORNL030180\n");
    EXPECT_NE(b.summary.find("awy.txt: 5 airway segments written (5 airways)"), std::string::npos)
        << b.summary;
    EXPECT_NE(b.summary.find("left out: 1 airways with a name longer than 6 characters, 1 "
                             "airways with a control character or a \";\" first in their name, "
                             "1 airway segments with an identifier longer than 5 characters"),
              std::string::npos)
        << b.summary;
    EXPECT_NE(b.summary.find("awy.dat: 2 lines not read (line 8: position out of range; also 9)"),
              std::string::npos)
        << b.summary;
}

TEST(Airways, XPlanes1100FileFindsItsPointsByRegionAndSort) {
    Build b = BuildWith({
        {"apt.dat", kApt},
        {"nav.dat",
         "I\n1100 Version\n"
         "3  10.000000  10.000000 0 11340 130 0.0 SEA  ENRT XX FAR SEA VOR\n"
         "3  47.435361 -122.309611 0 11680 130 19.0 SEA  ENRT K1 SEATTLE VORTAC\n"
         "2  47.000000 -122.000000 0 216 25 0.0 GRF  ENRT K1 GRAYE NDB\n99\n"},
        {"fix.dat",
         "I\n1101 Version\n"
         " 46.867694 -122.562617 MCKEN ENRT K1 2105430\n"
         " 46.635850  -90.000000 ONALS ENRT K5 2105430\n"
         " 46.635850 -122.664247 ONALS ENRT K1 2105430\n99\n"},
        {"awy.dat",
         "I\n1100 Version - data cycle 1710\n"
         "SEA   K1  3 MCKEN K1 11 N 1 030 180 V23\n"
         "MCKEN K1 11 ONALS K1 11 F 1 050 180 V23-V287\n"
         "ONALS K1 11 GRF   K1  2 B 2 180 450 J1\n"
         "ONALS K1 11 ZZZZZ K1 11 N 1 050 180 V23\n"
         "SEA   K1  3 MCKEN K1  7 N 1 030 180 V9\n"
         "SEA   K1  3 MCKEN K1 11 X 1 030 180 V9\n"
         "99\n"},
    });
    ASSERT_EQ(b.result, 0) << b.summary;
    // A segment flown backwards only is written forwards from its other end.
    EXPECT_EQ(b.awy,
              "J1    GRF   47.000000-122.000000NDBONALS 46.635850-122.664247FIXFH180450\n"
              "V23   MCKEN 46.867694-122.562617FIXONALS 46.635850-122.664247FIXFL050180\n"
              "V23   SEA   47.435361-122.309611VORMCKEN 46.867694-122.562617FIXNL030180\n"
              "V287  MCKEN 46.867694-122.562617FIXONALS 46.635850-122.664247FIXFL050180\n");
    EXPECT_NE(b.summary.find("left out: 1 airway segments with a point that is neither in nav.dat "
                             "nor in fix.dat"),
              std::string::npos)
        << b.summary;
    EXPECT_NE(b.summary.find("awy.dat: 2 lines not read (line 7: point type '7' is not 11, 2 or "
                             "3; also 8)"),
              std::string::npos)
        << b.summary;
}

TEST(Airways, WithoutAwyDatNoAirwayFileIsWritten) {
    Build b = BuildWith({{"apt.dat", kApt},
                         {"nav.dat", "I\n810 Version\n99\n"},
                         {"fix.dat", "I\n600 Version\n99\n"}});
    ASSERT_EQ(b.result, 0) << b.summary;
    EXPECT_EQ(b.awy, "");
    EXPECT_NE(b.summary.find("awy.txt: not written: no awy.dat in"), std::string::npos)
        << b.summary;
}

}  // namespace
