// The X-Plane readers on lines of the sample data, on the later versions' layouts and on
// broken lines.
#include <gtest/gtest.h>

#include "test_util.h"
#include "volnav/record_guard.h"
#include "volnav/xplane_apt.h"
#include "volnav/xplane_fix.h"
#include "volnav/xplane_nav.h"

using namespace volmira::volnav;
using namespace volmira::volnav::test;

namespace {

const char kAptHeader[] = "I\r\n1000 Version - data cycle 2013.10, build 20131335\r\n\r\n";
const char kNavHeader[] = "\r\n810 Version - data cycle 2013.10, build 20131334\r\n";
const char kFixHeader[] = "I\r\n600 Version - data cycle 2013.10, build 20131334\r\n";

}  // namespace

TEST(XPlaneApt, AirportsWithLandAndWaterRunways) {
    // Rows 1 and 16 both open an airport, and a runway row belongs to the airport opened last. The
    // taxiway rows 110 and 111 are passed over without counting as broken. Row 99 ends the data,
    // so the well-formed AFTR row behind it must not become a fourth airport.
    TextLines lines(
        std::string(kAptHeader) +
        "1       20 1 0 KBFI Boeing Field King Co Intl\r\n"
        "100   30.48   1   0 0.00 0 2 1 13L  47.53799292 -122.30746100   73.15    0.00 2  0 0 1 "
        "31R  47.52916792 -122.30000000  110.95    0.00 2  0 0 1\r\n"
        "102 H1   47.53915840 -122.30722302   2.00   10.06   10.06   1 0   0 0.00 0\r\n"
        "110 2 0.25 150.29 Taxiway\r\n"
        "111  47.5 -122.3\r\n"
        "16      10 0 0 S60  Kenmore Air Harbor\r\n"
        "101   29.87 0 03   47.68512759 -117.32727994 21   47.69430867 -117.30698299\r\n"
        "1     2070 0 1 CAJ3 ART SUTCLIFFE FLD\r\n"
        "99\r\n"
        "1 20 1 0 AFTR after the end\r\n");
    SourceData d;
    BadLines bad;
    EXPECT_EQ(ReadXPlaneApt(*lines, d, bad), 1000);
    EXPECT_EQ(bad.count, 0);
    ASSERT_EQ(d.airports.size(), 3u);
    const SourceAirport& bfi = d.airports[0];
    EXPECT_EQ(bfi.ident, "KBFI");
    EXPECT_EQ(bfi.name, "Boeing Field King Co Intl");
    ASSERT_EQ(bfi.runways.size(), 1u);
    EXPECT_EQ(bfi.runways[0].end[0].designator, "13L");
    EXPECT_DOUBLE_EQ(bfi.runways[0].end[0].position->lat, 47.53799292);
    EXPECT_EQ(bfi.runways[0].end[1].designator, "31R");
    EXPECT_DOUBLE_EQ(bfi.runways[0].end[1].position->lon, -122.30000000);
    const SourceAirport& sea = d.airports[1];
    EXPECT_EQ(sea.ident, "S60");
    ASSERT_EQ(sea.runways.size(), 1u);
    // A water runway row has its own layout: its second end starts three fields after the first,
    // while in row 100 it starts nine fields after. Reading row 101 by the columns of row 100
    // would miss this end.
    EXPECT_EQ(sea.runways[0].end[1].designator, "21");
    EXPECT_DOUBLE_EQ(sea.runways[0].end[1].position->lat, 47.69430867);
    EXPECT_TRUE(d.airports[2].runways.empty());
    // A helipad is a valid row that is not kept, so it is tallied by kind in skipped and leaves
    // bad.count at 0.
    EXPECT_EQ(d.skipped.Count("helipads"), 1);
}

// The faults in order: a runway with no airport open, a missing last longitude, a decimal comma, a
// latitude beyond 90 degrees and an airport row cut short. There is no row 99 either, so the end
// of the text also ends the reading.
TEST(XPlaneApt, BrokenLinesAreCountedWithTheirNumbers) {
    TextLines lines(
        std::string(kAptHeader) +                                                     // lines 1-3
        "100   30.48 1 0 0.00 0 2 1 13L 47.5 -122.3 0 0 2 0 0 1 31R 47.5 -122.3\r\n"  // 4
        "1       20 1 0 KBFI Boeing Field King Co Intl\r\n"                           // 5
        "100   30.48 1 0 0.00 0 2 1 13L 47.5 -122.3 0 0 2 0 0 1 31R 47.5\r\n"         // 6
        "100   30.48 1 0 0.00 0 2 1 13L 47,5 -122.3 0 0 2 0 0 1 31R 47.5 -122.3\r\n"  // 7
        "100   30.48 1 0 0.00 0 2 1 13L 97.5 -122.3 0 0 2 0 0 1 31R 47.5 -122.3\r\n"  // 8
        "1 20\r\n"                                                                    // 9
        "100   30.48 1 0 0.00 0 2 1 13R 47.54 -122.31 0 0 2 0 0 1 31L 47.51 -122.29\r\n");
    SourceData d;
    BadLines bad;
    ReadXPlaneApt(*lines, d, bad);
    EXPECT_EQ(bad.count, 5);
    EXPECT_EQ(bad.first, (std::vector<int64_t>{4, 6, 7, 8, 9}));
    EXPECT_EQ(bad.firstReason, "runway row before any airport");
    ASSERT_EQ(d.airports.size(), 1u);
    ASSERT_EQ(d.airports[0].runways.size(), 1u);  // the good row after the broken ones
    EXPECT_EQ(d.airports[0].runways[0].end[0].designator, "13R");
}

// A wrong header stops the whole file with InputError, unlike a broken record, which is only
// counted. The supported versions have gaps: fix.dat takes 600 and then 1101 onward, so 1100 is
// refused although it lies between them.
TEST(XPlaneHeaders, OtherVersionsAndOtherFilesAreRefused) {
    struct Row {
        const char* text;
        // Default arguments do not carry over to a function pointer, so calls through it must pass
        // the ProgressTick that the direct calls leave out.
        int (*read)(LineReader&, SourceData&, BadLines&, const ProgressTick&);
        const char* message;
    } rows[] = {
        {"I\n810 Version\n", ReadXPlaneApt, "apt.dat version 810 is not supported (850 to 1100)"},
        {"I\n1200 Version\n", ReadXPlaneApt, "apt.dat version 1200 is not supported (850 to 1100)"},
        {"I\n740 Version\n", ReadXPlaneNav,
         "nav.dat version 740 is not supported (810 and 1100 to 1200)"},
        {"I\n1100 Version\n", ReadXPlaneFix,
         "fix.dat version 1100 is not supported (600 and 1101 to 1200)"},
        {"", ReadXPlaneFix, "the file is empty"},
        {"id,ident,type\n", ReadXPlaneApt, "not an X-Plane apt.dat file (line 1 is not \"I\")"},
        {"I\nVersion 1000\n", ReadXPlaneNav, "not an X-Plane nav.dat file (no version on line 2)"},
    };
    for (const Row& r : rows) {
        TextLines lines(r.text);
        SourceData d;
        BadLines bad;
        try {
            r.read(*lines, d, bad, {});
            // Reached only when the reader returns normally. ADD_FAILURE does not end the test, so
            // the remaining rows are still tried.
            ADD_FAILURE() << "no error for " << r.text;
        } catch (const InputError& e) {
            EXPECT_EQ(std::string(e.what()), r.message);
        }
    }
}

TEST(XPlaneNav, Version810Rows) {
    TextLines lines(
        std::string(kNavHeader) +
        "2  49.19138889 -123.21972222      0   368  50    0.0 ZVR  SEA ISLAND NDB\r\n"
        "3  47.43536111 -122.30961111    354 11680 130   19.0 SEA  SEATTLE VORTAC\r\n"
        "4  47.42939200 -122.30805600    338 11030  18     180.343 ISNQ KSEA 16L ILS-cat-I\r\n"
        "6  47.46081700 -122.30939400    425 11030  10  300180.343 ISNQ KSEA 16L GS\r\n"
        "8  47.47223300 -122.31102500    433     0   0     180.343 ---- KSEA 16L MM\r\n"
        "12  47.43569722 -122.30999167    354 11680 130    0.0 SEA  SEATTLE VORTAC\r\n"
        "5  47.1 -122.2  10 10950 18  123.4 IXYZ KXYZ 7 LOC\r\n"
        "99\r\n");
    SourceData d;
    BadLines bad;
    EXPECT_EQ(ReadXPlaneNav(*lines, d, bad), 810);
    EXPECT_EQ(bad.count, 0);
    // The VOR on row 3 and the DME on row 12 share the identifier SEA and stay two stations. Rows
    // 4 and 5 both go to localisers instead.
    ASSERT_EQ(d.stations.size(), 3u);
    EXPECT_EQ(d.stations[0].type, StationType::Ndb);
    EXPECT_EQ(d.stations[0].ident, "ZVR");
    EXPECT_EQ(d.stations[0].name, "SEA ISLAND NDB");
    EXPECT_EQ(d.stations[0].frequency, 368);
    EXPECT_EQ(d.stations[1].type, StationType::Vor);
    EXPECT_EQ(d.stations[1].frequency, 11680);
    EXPECT_DOUBLE_EQ(d.stations[1].position.lat, 47.43536111);
    EXPECT_EQ(d.stations[1].declination, 19.0);  // the slaved variation
    EXPECT_EQ(d.stations[2].type, StationType::Dme);
    // The NDB and DME rows do hold a number in that column, 0.0, but it must not be taken for a
    // declination.
    EXPECT_FALSE(d.stations[0].declination);  // only VORs have one
    EXPECT_FALSE(d.stations[2].declination);
    ASSERT_EQ(d.localisers.size(), 2u);
    EXPECT_EQ(d.localisers[0].airport, "KSEA");
    EXPECT_EQ(d.localisers[0].runway, "16L");
    EXPECT_EQ(d.localisers[0].frequency, 11030);
    EXPECT_DOUBLE_EQ(d.localisers[0].courseTrue, 180.343);
    EXPECT_TRUE(d.localisers[0].withGlideSlope);
    EXPECT_EQ(d.localisers[1].runway, "7");
    EXPECT_FALSE(d.localisers[1].withGlideSlope);
    // The glide slope row gives no record of its own, so it counts as skipped even though its
    // localiser, ISNQ, is marked withGlideSlope.
    EXPECT_EQ(d.skipped.Count("glide slopes"), 1);
    EXPECT_EQ(d.skipped.Count("marker beacons"), 1);
}

TEST(XPlaneNav, Version1100AndLaterRows) {
    // From 1100 on the terminal area and region follow the identifier; from 1150 the
    // localiser's value carries the magnetic course in front of the true one.
    TextLines lines(
        "I\r\n1150 Version - data cycle 1802\r\n"
        "3  47.43536111 -122.30961111    354 11680 130   19.0 SEA  ENRT K1 SEATTLE VORTAC\r\n"
        "3 27.74833298 120.62833405 17 10920 50 352.1 DST ENRT ZS Dongshan VOR-DME\r\n"
        "4 36.692211 3.217517 131 11030 25 232.655 AG DAAG DA 23 ILS-cat-III\r\n"
        "4 47.429392 -122.308056 338 11030 18 59220.343 ISNQ KSEA K1 16L ILS-cat-I\r\n"
        "99\r\n");
    SourceData d;
    BadLines bad;
    EXPECT_EQ(ReadXPlaneNav(*lines, d, bad), 1150);
    EXPECT_EQ(bad.count, 0);
    ASSERT_EQ(d.stations.size(), 2u);
    // The name starts after ENRT and K1. Read by the 810 layout it would come out as "ENRT K1
    // SEATTLE VORTAC".
    EXPECT_EQ(d.stations[0].name, "SEATTLE VORTAC");
    EXPECT_EQ(d.stations[0].declination, 19.0);
    EXPECT_EQ(d.stations[1].declination, 352.1);  // west, as the source writes it
    ASSERT_EQ(d.localisers.size(), 2u);
    // In localiser rows the airport directly follows the identifier and the region comes next,
    // which moves the runway one field further than in 810.
    EXPECT_EQ(d.localisers[0].airport, "DAAG");
    EXPECT_EQ(d.localisers[0].runway, "23");
    EXPECT_DOUBLE_EQ(d.localisers[0].courseTrue, 232.655);
    // 59220.343 - 59040 leaves 180.343, but a double near 59220 is coarser than one near 180, so
    // the remainder can miss by more than EXPECT_DOUBLE_EQ allows. The 232.655 above is below 360
    // and comes through unchanged.
    EXPECT_NEAR(d.localisers[1].courseTrue, 180.343, 1e-9);  // 164 * 360 + 180.343
}

TEST(XPlaneNav, BrokenLines) {
    TextLines lines(
        std::string(kNavHeader) +
        "3  47.43536111 -122.30961111 354 116.80 130 19.0 SEA SEATTLE VORTAC\r\n"  // 3 (ok)
        "3  47.43536111\r\n"                                                       // 4
        "X  47.4 -122.3 354 11680 130 19.0 SEA SEATTLE VORTAC\r\n"                 // 5
        "2  47.4 -122.3 354 3e99 130 19.0 SEA SEATTLE\r\n"                         // 6
        "4  47.4 -122.3 354 11030 18 180.3 ISNQ KSEA\r\n"                          // 7
        "3  47.1 -122.4 287 10960 25 E22 TCM MCCHORD VORTAC\r\n");                 // 8 (ok)
    SourceData d;
    BadLines bad;
    ReadXPlaneNav(*lines, d, bad);
    EXPECT_EQ(bad.first, (std::vector<int64_t>{4, 5, 6, 7}));
    ASSERT_EQ(d.stations.size(), 2u);
    EXPECT_EQ(d.stations[0].frequency, 116);  // a decimal frequency is truncated, not refused
    // A declination that is not a number: the VOR without one.
    EXPECT_EQ(d.stations[1].ident, "TCM");
    EXPECT_FALSE(d.stations[1].declination);
    // Counted under skipped, so the loss is still reported although the line is not a bad one.
    EXPECT_EQ(d.skipped.Count("VOR declinations that are not numbers"), 1);
}

TEST(XPlaneFix, Versions600And1101) {
    TextLines v600(std::string(kFixHeader) +
                   " 47.148042 -123.409550 ELMAA\r\n"
                   " 47.148042\r\n"
                   " 47.1x -123.4 BAD\r\n"
                   " 45.916361 -118.578222 ZUTED\r\n"
                   "99\r\n");
    SourceData d;
    BadLines bad;
    EXPECT_EQ(ReadXPlaneFix(*v600, d, bad), 600);
    ASSERT_EQ(d.fixes.size(), 2u);
    EXPECT_EQ(d.fixes[0].ident, "ELMAA");
    EXPECT_DOUBLE_EQ(d.fixes[0].position.lon, -123.409550);
    EXPECT_EQ(d.fixes[1].ident, "ZUTED");
    EXPECT_EQ(bad.first, (std::vector<int64_t>{4, 5}));

    // From 1101 on a fix row needs the area and the region after its identifier. SHORT has only
    // the area, so it is the one bad line.
    TextLines v1101(
        "I\r\n1101 Version\r\n 47.148042 -123.409550 ELMAA ENRT K1 4530263\r\n"
        " 47.148042 -123.409550 SHORT ENRT\r\n99\r\n");
    SourceData e;
    BadLines bad2;
    EXPECT_EQ(ReadXPlaneFix(*v1101, e, bad2), 1101);
    ASSERT_EQ(e.fixes.size(), 1u);
    EXPECT_EQ(e.fixes[0].ident, "ELMAA");
    // The fields after the identifier, the trailing 4530263 included, are not taken for a name.
    EXPECT_EQ(e.fixes[0].name, "");
    EXPECT_EQ(bad2.count, 1);
}

TEST(XPlaneFix, ThousandsOfCopiesOfOneRecordAreAnError) {
    // A few repeated records are real (kept as they stand); past the limit the file is absurd.
    for (int64_t copies : {int64_t{3}, RecordGuard::kMaxDuplicates + 2}) {
        std::string text = kFixHeader;
        for (int64_t i = 0; i < copies; ++i)
            text += " 47.148042 -123.409550 ELMAA\n";
        TextLines lines(text + "99\n");
        SourceData d;
        BadLines bad;
        if (copies == 3) {
            ReadXPlaneFix(*lines, d, bad);
            // All three copies are kept: the reader does not merge equal records.
            EXPECT_EQ(d.fixes.size(), 3u);
        } else {
            // Every row here is well formed, so it is the repetition that raises the error, and it
            // ends the reading instead of adding to bad.
            EXPECT_THROW(ReadXPlaneFix(*lines, d, bad), InputError);
        }
    }
}
