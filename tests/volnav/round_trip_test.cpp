// Every plan of the fixtures, converted by volnav into a program folder, loads on the CDU as a
// pilot loads it (MENU, LOAD, VOLMIRA, the name, ACCEPT) and EXEC makes it the active plan; and
// the plan exported for FlightGear and converted again is the same plan file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "cdu/cdu_fixture.h"
#include "cdu/input.h"
#include "navdata/text.h"
#include "test_util.h"
#include "volnav/convert_plan.h"
#include "volnav/export_plan.h"

using namespace volmira;
using namespace volmira::volnav;
namespace fs = std::filesystem;

namespace {

struct Row {
    const char* fixture;
    bool withDb;  // the program folder's DATA (the sample's Pacific Northwest)
    int waypoints;
    const char* depRunway;
    const char* arrRunway;
    const char* cruiseRow;  // row 8 of the AIRCRAFT page: CRUISE ALT and CRUISE SPD
    // The SID and STAR of the program folder that the plan names, as the DEP/ARR page shows them.
    const char* sid = "";
    const char* star = "";
    // A database of the fixture's own, where the sample's has not its region.
    const char* data = nullptr;
};

// The profile of the sample Volmira.ini: FL310 at Mach .78, transition altitude 18000.
const Row kRows[] = {
    {"ksea-kpdx-fs9.pln", true, 5, "16L", "   ", "12000                         .78"},
    {"ksea-kpdx-fsx.pln", true, 5, "16L", "   ", "12000                         .78"},
    {"ksea-kpdx-msfs2024.pln", true, 5, "16L", "   ", "12000                         .78"},
    // CruisingAlt 1000000.000: the profile's FL310.
    {"ksea-kpdx-msfs2024-details.pln", true, 11, "16L", "10R", "FL310                         .78",
     "SUMMA1", "HHOOD4"},
    // No route: the arrival is the one waypoint.
    {"ksea-kpdx-airports-only.pln", true, 1, "34C", "28L", "07500                         .78"},
    {"ksea-kpdx-1100.fms", true, 5, "16L", "10R", "FL310                         .78"},
    {"ksea-kpdx-v3.fms", true, 5, "   ", "   ", "FL310                         .78"},
    {"fmmt-fmmi-gate-v3.fms", false, 2, "   ", "   ", "FL310                         .78", "", "",
     "tests/volnav/fixtures/fmmt-fmmi-DATA"},
    {"kshn-kolm-bush-trip.pln", true, 10, "05 ", "26 ", "03500                         .78"},
    {"ksea-kpdx-flightgear.xml", true, 8, "16L", "10R", "12000                         .78",
     "SUMMA1"},
    {"kolm-kpdx.lnmpln", true, 7, "17 ", "10R", "09000                         .78", "", "HHOOD4"},
    {"ksea-kpdx.fpl", true, 5, "   ", "   ", "FL310                         .78"},
    {"ksea-kpdx-simbrief.xml", true, 8, "16L", "28L", "FL220                         .78", "SUMMA1",
     "HHOOD4"},
};

bool IsPlanFixture(const fs::path& p) {
    static const std::set<std::string> kExtensions = {".pln", ".fms", ".xml", ".lnmpln", ".fpl"};
    return kExtensions.count(p.extension().string()) > 0;
}

}  // namespace

TEST(RoundTrip, EveryFixturePlanIsAFixtureOfTheRoundTrip) {
    std::set<std::string> listed;
    for (const Row& r : kRows)
        listed.insert(r.fixture);
    for (const auto& e : fs::directory_iterator(volnav::test::SourcePath("tests/volnav/fixtures")))
        if (IsPlanFixture(e.path())) {
            EXPECT_TRUE(listed.count(e.path().filename().string()))
                << e.path().filename() << " has no row in the round trip";
        }
}

class RoundTripOf : public ::testing::TestWithParam<Row> {};

TEST_P(RoundTripOf, TheConvertedPlanLoadsOnTheCduAndExecutes) {
    const Row& r = GetParam();
    volmira::test::CduCore t;
    std::vector<std::string> lines;
    Console console;
    console.line = [&lines](const std::string& s) { lines.push_back(s); };
    const std::string out = t.dir / "FLPN/CONVERTD.VRT";
    ASSERT_EQ(ConvertPlan({volnav::test::SourcePath("tests/volnav/fixtures/") + r.fixture, out,
                           r.withDb ? t.dir / "DATA" : ""},
                          console),
              0)
        << (lines.empty() ? "" : lines.front());
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("EXEC on the CDU will say"), std::string::npos) << l;

    CduContext& core = t.core;
    SelectPage(core, kPageMenu);
    LineSelect(core, 1);  // L2 LOAD
    LineSelect(core, 0);  // L1 VOLMIRA: the list of plan files
    for (char c : std::string("CONVERTD.VRT"))
        FormKeyPress(core, c);
    LineSelect(core, 5);  // L6 ACCEPT
    ASSERT_EQ(TrimRight(t.Row(13)), "") << "LOAD says " << t.Row(13);
    ASSERT_TRUE(core.page.execLamp);
    EXPECT_EQ(core.modified.navData, "CONVERTD");
    EXPECT_EQ(TrimRight(core.modified.sidName), r.sid);
    EXPECT_EQ(TrimRight(core.modified.starName), r.star);

    ExecutePlan(core);
    EXPECT_EQ(TrimRight(t.Row(13)), "") << "EXEC says " << t.Row(13);
    EXPECT_FALSE(core.page.execLamp);
    EXPECT_EQ(core.page.page, kPageMenu);
    EXPECT_EQ(core.active.wptCount, r.waypoints);
    EXPECT_EQ(core.active.depRunway, r.depRunway);
    EXPECT_EQ(core.active.arrRunway, r.arrRunway);
    // The waypoints stay apart on the CDU: no two of one identifier at different places.
    for (int i = 0; i < core.active.wptCount; ++i)
        for (int j = i + 1; j < core.active.wptCount; ++j)
            EXPECT_FALSE(core.active.wptIdent[i] == core.active.wptIdent[j] &&
                         (core.active.wptLat[i] != core.active.wptLat[j] ||
                          core.active.wptLon[i] != core.active.wptLon[j]))
                << core.active.wptIdent[i];

    SelectPage(core, kPageAircraft);
    EXPECT_EQ(t.Row(8), r.cruiseRow);
}

TEST_P(RoundTripOf, ConvertPlanOfItsFlightGearExportGivesBackTheSamePlanFile) {
    const Row& r = GetParam();
    // Two program folders as the sample's (its procedures, its Volmira.ini), the same database.
    volnav::test::TempDir dir("round-trip-export");
    for (const char* folder : {"a", "b"})
        fs::copy(volnav::test::SourcePath("sample"), dir.Path(folder), fs::copy_options::recursive);
    const std::string db =
        r.data ? volnav::test::SourcePath(r.data) : volnav::test::SourcePath("sample/DATA");
    std::vector<std::string> lines;
    Console console;
    console.line = [&lines](const std::string& s) { lines.push_back(s); };
    ASSERT_EQ(ConvertPlan({volnav::test::SourcePath("tests/volnav/fixtures/") + r.fixture,
                           dir.Path("a/FLPN/PLAN.VRT"), db},
                          console),
              0);
    ASSERT_EQ(ExportPlan({dir.Path("a/FLPN/PLAN.VRT"), dir.Path("plan.xml")}, console), 0);
    ASSERT_EQ(ConvertPlan({dir.Path("plan.xml"), dir.Path("b/FLPN/PLAN.VRT"), db}, console), 0)
        << lines.back();
    const std::string first = volnav::test::ReadFile(dir.Path("a/FLPN/PLAN.VRT"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(volnav::test::ReadFile(dir.Path("b/FLPN/PLAN.VRT")), first);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RoundTripOf, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (const char* c = info.param.fixture; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
