// volnav export-plan --flightgear: a Volmira plan file as a FlightGear route manager file, and
// that file read back by convert-plan.
#include <gtest/gtest.h>

#include "navdata/text.h"
#include "test_util.h"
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

// What kPlan must turn into, byte for byte, CRLF line ends included. The SID altitude 05000
// becomes an "at" restriction of 5000, FIX points become "basic" and the DMV station "navaid". The
// first waypoint has no n attribute and the next ones count from 1. The "&" in an identifier is
// escaped; the names of the points, such as "A<B", are not written.
const char kRoute[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<PropertyList>\r\n"
    "  <version type=\"int\">2</version>\r\n"
    "  <departure>\r\n"
    "    <airport type=\"string\">KSEA</airport>\r\n"
    "    <runway type=\"string\">16L</runway>\r\n"
    "  </departure>\r\n"
    "  <destination>\r\n"
    "    <airport type=\"string\">KPDX</airport>\r\n"
    "    <runway type=\"string\">10R</runway>\r\n"
    "  </destination>\r\n"
    "  <cruise>\r\n"
    "    <altitude-ft type=\"int\">12000</altitude-ft>\r\n"
    "  </cruise>\r\n"
    "  <route>\r\n"
    "    <wp>\r\n"
    "      <type type=\"string\">basic</type>\r\n"
    "      <ident type=\"string\">FOURT</ident>\r\n"
    "      <lon type=\"double\">-122.484147</lon>\r\n"
    "      <lat type=\"double\">47.297764</lat>\r\n"
    "      <alt-restrict type=\"string\">at</alt-restrict>\r\n"
    "      <altitude-ft type=\"double\">5000</altitude-ft>\r\n"
    "    </wp>\r\n"
    "    <wp n=\"1\">\r\n"
    "      <type type=\"string\">basic</type>\r\n"
    "      <ident type=\"string\">A&amp;B</ident>\r\n"
    "      <lon type=\"double\">-122.500000</lon>\r\n"
    "      <lat type=\"double\">47.000000</lat>\r\n"
    "    </wp>\r\n"
    "    <wp n=\"2\">\r\n"
    "      <type type=\"string\">navaid</type>\r\n"
    "      <ident type=\"string\">BTG</ident>\r\n"
    "      <lon type=\"double\">-122.591528</lon>\r\n"
    "      <lat type=\"double\">45.747806</lat>\r\n"
    "    </wp>\r\n"
    "  </route>\r\n"
    "</PropertyList>\r\n";

// The return value of ExportPlan and the messages it sent to the console, in order.
struct Outcome {
    int result;
    std::vector<std::string> lines;
};

// The console callback appends to o by reference, so the messages are collected while ExportPlan
// runs and are complete when it returns.
Outcome Export(const std::string& plan, const std::string& out) {
    Outcome o;
    Console c;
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
    // Comparing the whole vector also shows that a successful export says exactly one line.
    EXPECT_EQ(o.lines, std::vector<std::string>{dir.Path("short.xml") +
                                                ": KSEA 16L to KPDX 10R, 3 waypoints "
                                                "(FlightGear route)"});
    EXPECT_EQ(ReadFile(dir.Path("short.xml")), kRoute);

    // Reads the constant instead of the file, which the check above has just shown to be equal.
    ImportedPlan back = ReadPlan(kRoute);
    EXPECT_EQ(back.format, "FlightGear route");
    EXPECT_EQ(back.departure.ident, "KSEA");
    EXPECT_EQ(back.departure.runway, "16L");
    EXPECT_EQ(back.arrival.runway, "10R");
    EXPECT_EQ(back.cruiseAltitudeFt, 12000);
    ASSERT_EQ(back.route.size(), 3u);
    // The escaped "&amp;" has to come back as a plain "&".
    EXPECT_EQ(back.route[1].ident, "A&B");
    // The round trip does not keep the point type: A&B was a FIX in the plan, was written as
    // "basic" and returns as a user point. The navaid keeps its type.
    EXPECT_EQ(back.route[1].type, PointType::User);
    EXPECT_EQ(back.route[2].type, PointType::Navaid);
    EXPECT_DOUBLE_EQ(back.route[2].position.lat, 45.747806);
}

TEST(ExportPlan, APlanThatLoadCannotReadIsNamedAndNothingIsWritten) {
    TempDir dir("export-bad");
    std::string bad = kPlan;
    bad.replace(bad.find("45.747806"), 9, "45.7x7806");
    WriteFile(dir.Path("BAD.VRT"), bad);
    struct Row {
        std::string plan, out;
        int result;
        std::string said;
    } rows[] = {
        {dir.Path("BAD.VRT"), dir.Path("bad.xml"), 2,
         "volnav: " + dir.Path("BAD.VRT") + " line 6: a number that LOAD cannot read"},
        {dir.Path("MISSING.VRT"), dir.Path("missing.xml"), 2,
         "volnav: cannot read " + dir.Path("MISSING.VRT")},
    };
    for (const Row& r : rows) {
        Outcome o = Export(r.plan, r.out);
        EXPECT_EQ(o.result, r.result) << r.plan;
        // Stops here if nothing was said, because the next checks index the vector.
        ASSERT_FALSE(o.lines.empty());
        EXPECT_EQ(o.lines[0], r.said);
        EXPECT_EQ(o.lines.back(), "volnav: nothing written");
        // A failed export must not leave an empty or partial file behind.
        EXPECT_FALSE(std::filesystem::exists(r.out));
    }
    // With a good plan the failure can come just from the output: the folder does not exist and is
    // not created. That gives 3, while a plan that cannot be read gives 2, so a caller can tell
    // the two apart.
    WriteFile(dir.Path("SHORT.VRT"), kPlan);
    EXPECT_EQ(Export(dir.Path("SHORT.VRT"), dir.Path("no-such-folder/short.xml")).result, 3);
}
