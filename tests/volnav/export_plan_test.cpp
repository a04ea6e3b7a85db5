// volnav export-plan --flightgear: a Volmira plan file as a FlightGear route manager file, and
// that file read back by convert-plan.
#include <gtest/gtest.h>

#include "navdata/text.h"
#include "test_util.h"
#include "volnav/convert_plan.h"
#include "volnav/export_plan.h"
#include "volnav/imported_plan.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;

namespace {

// A plan file as Volmira writes it: a SID leg with its altitude, a fix, a navaid.
const char kPlan[] =
    "AIRSHORT                   B737-800                "
    "2500000.7812000000.78-2000280.0025010000\r\n"
    "DEPKSEASeattle Tacoma Intl     16L 47.463797-122.30775218011901110.30180            \r\n"
    "ARRKPDXPORTLAND INTL           10R 45.595150-122.62147211910977110.50119            \r\n"
    "SIDFOURTFOURT                    47.297764-122.484147      FIX      05000\r\n"
    "WPTA&B  A<B                      47.000000-122.500000      FIX           \r\n"
    "WPTBTG  BATTLEGROUND VORTAC      45.747806-122.591528116.60DMV           \r\n";

// The expected file, compared byte for byte, so its CR LF line ends, indentation and element order
// count too. The runways are written as the first and last wp, with the three plan points between
// them; the first wp has no n attribute, and the rest count from 1. FOURT's 05000 becomes an
// alt-restrict of "at" with 5000, and the points without an altitude get neither element. The & of
// A&B has to be escaped, or the file would not be well-formed XML.
const char kRoute[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<PropertyList>\r\n"
    "  <version type=\"int\">2</version>\r\n"
    "  <departure>\r\n"
    "    <airport type=\"string\">KSEA</airport>\r\n"
    "    <runway type=\"string\">16L</runway>\r\n"
    "    <volmira-name type=\"string\">Seattle Tacoma Intl</volmira-name>\r\n"
    "  </departure>\r\n"
    "  <destination>\r\n"
    "    <airport type=\"string\">KPDX</airport>\r\n"
    "    <runway type=\"string\">10R</runway>\r\n"
    "    <volmira-name type=\"string\">PORTLAND INTL</volmira-name>\r\n"
    "  </destination>\r\n"
    "  <cruise>\r\n"
    "    <altitude-ft type=\"int\">12000</altitude-ft>\r\n"
    "  </cruise>\r\n"
    "  <route>\r\n"
    "    <wp>\r\n"
    "      <type type=\"string\">runway</type>\r\n"
    "      <departure type=\"bool\">true</departure>\r\n"
    "      <ident type=\"string\">16L</ident>\r\n"
    "      <icao type=\"string\">KSEA</icao>\r\n"
    "      <lon type=\"double\">-122.307752</lon>\r\n"
    "      <lat type=\"double\">47.463797</lat>\r\n"
    "    </wp>\r\n"
    "    <wp n=\"1\">\r\n"
    "      <type type=\"string\">basic</type>\r\n"
    "      <departure type=\"bool\">true</departure>\r\n"
    "      <ident type=\"string\">FOURT</ident>\r\n"
    "      <lon type=\"double\">-122.484147</lon>\r\n"
    "      <lat type=\"double\">47.297764</lat>\r\n"
    "      <alt-restrict type=\"string\">at</alt-restrict>\r\n"
    "      <altitude-ft type=\"double\">5000</altitude-ft>\r\n"
    "    </wp>\r\n"
    "    <wp n=\"2\">\r\n"
    "      <type type=\"string\">basic</type>\r\n"
    "      <ident type=\"string\">A&amp;B</ident>\r\n"
    "      <lon type=\"double\">-122.500000</lon>\r\n"
    "      <lat type=\"double\">47.000000</lat>\r\n"
    "    </wp>\r\n"
    "    <wp n=\"3\">\r\n"
    "      <type type=\"string\">navaid</type>\r\n"
    "      <ident type=\"string\">BTG</ident>\r\n"
    "      <lon type=\"double\">-122.591528</lon>\r\n"
    "      <lat type=\"double\">45.747806</lat>\r\n"
    "    </wp>\r\n"
    "    <wp n=\"4\">\r\n"
    "      <type type=\"string\">runway</type>\r\n"
    "      <approach type=\"bool\">true</approach>\r\n"
    "      <ident type=\"string\">10R</ident>\r\n"
    "      <icao type=\"string\">KPDX</icao>\r\n"
    "      <lon type=\"double\">-122.621472</lon>\r\n"
    "      <lat type=\"double\">45.595150</lat>\r\n"
    "    </wp>\r\n"
    "  </route>\r\n"
    "</PropertyList>\r\n";

// What one run gave: the exit status and the console's lines in the order they were said, errors
// and the success line alike.
struct Outcome {
    int result;
    std::vector<std::string> lines;
};

Outcome Export(const std::string& plan, const std::string& out) {
    Outcome o;
    Console c;
    // The callback holds a reference to o, so it may be called only while this function runs; the
    // Console that owns it is local and ends here too.
    c.line = [&o](const std::string& s) { o.lines.push_back(s); };
    o.result = ExportPlan({plan, out}, c);
    return o;
}

}  // namespace

TEST(ExportPlan, APlanBecomesAFlightGearRouteThatReadsBack) {
    TempDir dir("export");
    WriteFile(dir.Path("SHORT.VRT"), kPlan);
    Outcome o = Export(dir.Path("SHORT.VRT"), dir.Path("short.xml"));
    ASSERT_EQ(o.result, 0);
    // Comparing the whole vector also proves that nothing else was said. The 3 waypoints are
    // FOURT, A&B and BTG: the two runway entries are not counted.
    EXPECT_EQ(o.lines, std::vector<std::string>{dir.Path("short.xml") +
                                                ": KSEA 16L to KPDX 10R, 3 waypoints "
                                                "(FlightGear route)"});
    EXPECT_EQ(ReadFile(dir.Path("short.xml")), kRoute);

    // The constant is read here instead of the file, so this half tests the reader even if the
    // writer's comparison above failed. The runway entries must come back as departure and
    // arrival, which leaves 3 of the 5 wp elements in the route.
    ImportedPlan back = ReadPlan(kRoute);
    EXPECT_EQ(back.format, "FlightGear route");
    EXPECT_EQ(back.departure.ident, "KSEA");
    EXPECT_EQ(back.departure.runway, "16L");
    EXPECT_DOUBLE_EQ(back.departure.position->lat, 47.463797);
    EXPECT_EQ(back.arrival.runway, "10R");
    EXPECT_DOUBLE_EQ(back.arrival.position->lon, -122.621472);
    EXPECT_EQ(back.cruiseAltitudeFt, 12000);
    ASSERT_EQ(back.route.size(), 3u);
    EXPECT_EQ(back.route[1].ident, "A&B");
    // The kinds are coarser than in the plan: a basic wp comes back as User and a navaid wp as
    // Navaid, without the plan's own FIX or DMV.
    EXPECT_EQ(back.route[1].type, PointType::User);
    EXPECT_EQ(back.route[2].type, PointType::Navaid);
    EXPECT_DOUBLE_EQ(back.route[2].position.lat, 45.747806);
}

TEST(ExportPlan, APlanThatLoadCannotReadIsNamedAndNothingIsWritten) {
    TempDir dir("export-bad");
    std::string bad = kPlan;
    bad.replace(bad.find("45.747806"), 9, "45.7x7806");
    WriteFile(dir.Path("BAD.VRT"), bad);
    // Status 2 stands for a plan that cannot be read, 3 for an output path that cannot be written.
    // The rows hold paths alone, so SHORT.VRT and the folder may be created after them, but before
    // the loop.
    struct Row {
        std::string plan, out;
        int result;
        std::string said;
    } rows[] = {
        {dir.Path("BAD.VRT"), dir.Path("bad.xml"), 2,
         "volnav: " + dir.Path("BAD.VRT") + " line 6: a number that LOAD cannot read"},
        {dir.Path("MISSING.VRT"), dir.Path("missing.xml"), 2,
         "volnav: cannot read " + dir.Path("MISSING.VRT")},
        {dir.Path("SHORT.VRT"), dir.Path("no-such-folder/short.xml"), 3,
         "volnav: cannot write " + dir.Path("no-such-folder/short.xml") + ": the folder " +
             dir.Path("no-such-folder") + " does not exist"},
        {dir.Path("SHORT.VRT"), dir.Path("folder.xml"), 3,
         "volnav: cannot write " + dir.Path("folder.xml") + ": it is a folder"},
    };
    WriteFile(dir.Path("SHORT.VRT"), kPlan);
    // A folder with the name of the output file makes the last row's write impossible.
    std::filesystem::create_directories(dir.Path("folder.xml"));
    for (const Row& r : rows) {
        Outcome o = Export(r.plan, r.out);
        EXPECT_EQ(o.result, r.result) << r.plan;
        ASSERT_FALSE(o.lines.empty());
        EXPECT_EQ(o.lines[0], r.said);
        // Asked for status 2 alone: in the last row the output path does exist, as the folder made
        // above.
        if (r.result == 2) {
            EXPECT_EQ(o.lines.back(), "volnav: nothing written");
            EXPECT_FALSE(std::filesystem::exists(r.out));
        }
    }
}

TEST(ExportPlan, TheWholeIdentifierAndThePlaceOfEveryPointComeBack) {
    // Identifiers cut to five characters by convert-plan (the whole one in the name field), and
    // airports that no database may have: no runway, only their places.
    const char plan[] =
        "AIRBUSH                    C172                    "
        "0700090.0005500110.00-0500090.0025010000\r\n"
        "DEPLFLPAnnecy Mont Blanc           45.929200 006.09890000000000                     \r\n"
        "ARRXPRVA private strip             45.500000 006.50000000000000                     \r\n"
        "WPTRW27+RW27+3                   45.920000 006.050000      FIX           \r\n"
        "WPTLacDALacDAnnecy               45.850000 006.180000      FIX      04500\r\n"
        "WPTL11POL11 POI4                 45.700000 006.300000      FIX           \r\n"
        "WPTANNEYANNECY VOR               45.800000 006.200000112.10VOR           \r\n";
    TempDir dir("export-whole");
    std::filesystem::create_directories(dir.Path("a/FLPN"));
    std::filesystem::create_directories(dir.Path("b/FLPN"));
    WriteFile(dir.Path("a/FLPN/BUSH.VRT"), plan);
    // The profile that the plan was made with, where convert-plan takes it from.
    WriteFile(dir.Path("b/Volmira.ini"),
              "[AIRCRAFT]\r\nMODEL=C172\r\nCLBSPD=90\r\nCLBVS=700\r\nCRZSPD=110\r\n"
              "CRZALT=3000\r\nDESSPD=90\r\nDESVS=500\r\nRESTSPD=250\r\nRESTALT=10000\r\n");
    ASSERT_EQ(Export(dir.Path("a/FLPN/BUSH.VRT"), dir.Path("bush.xml")).result, 0);
    const std::string route = ReadFile(dir.Path("bush.xml"));
    // The > and < around each name make the search match the whole content of an element, so an
    // identifier still cut to RW27+ would not pass for RW27+3. ANNEY stays as it is because the
    // name field, ANNECY VOR, is not a longer form of it.
    for (const char* ident : {">RW27+3<", ">LacDAnnecy<", ">L11 POI4<", ">ANNEY<"})
        EXPECT_NE(route.find(ident), std::string::npos) << ident;
    // Read back without a database: every place is the file's, and the plan is the same.
    Console quiet;
    std::vector<std::string> said;
    quiet.line = [&said](const std::string& s) { said.push_back(s); };
    // The profile's CRZALT is 3000 while the plan's first line has 05500, so the cruise altitude
    // must travel through the route file; the speeds and rates have to come from Volmira.ini for
    // the first lines to be equal.
    ASSERT_EQ(ConvertPlan({dir.Path("bush.xml"), dir.Path("b/FLPN/BUSH.VRT"), ""}, quiet), 0)
        << said[0];
    std::string back = ReadFile(dir.Path("b/FLPN/BUSH.VRT"));
    std::string expected = plan;  // the VOR's name, kind and frequency need the database
    // Each replacement is as long as the text it covers, 10 and 9 characters, because the plan's
    // fields are found by column.
    expected.replace(expected.find("ANNECY VOR"), 10, "          ");
    expected.replace(expected.find("112.10VOR"), 9, "      FIX");
    EXPECT_EQ(back, expected);
}
