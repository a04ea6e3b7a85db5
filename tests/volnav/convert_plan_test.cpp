// volnav convert-plan: plan files become .VRT files that Volmira's own reader takes back, with
// the database's airports, runways and waypoints.
#include <gtest/gtest.h>

#include <filesystem>

#include "flightplan/plan_file.h"
#include "navdata/settings.h"
#include "navdata/text.h"
#include "test_util.h"
#include "volnav/convert_plan.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int result;
    std::vector<std::string> lines;
    bool Has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

Outcome Convert(const std::string& plan, const std::string& out, const std::string& db = "") {
    Outcome r;
    Console c;
    c.line = [&r](const std::string& s) { r.lines.push_back(s); };
    r.result = ConvertPlan({plan, out, db}, c);
    return r;
}

std::string Fixture(const std::string& name) {
    return SourcePath("tests/volnav/fixtures/" + name);
}
std::string SampleData() {
    return SourcePath("sample/DATA");
}

// The plan as Volmira loads it.
int Load(const std::string& path, clsWaypoint& plan, const std::string& settings = "") {
    ProcedureLegCounts counts;
    return ReadPlanFile(path, plan, Settings(settings), counts, AircraftState{});
}

}  // namespace

TEST(ConvertPlan, Fs9AndFsxOfTheSameRouteGiveTheSameFile) {
    TempDir dir("convert-same");
    fs::create_directories(dir.Path("a/FLPN"));
    fs::create_directories(dir.Path("b/FLPN"));
    Outcome fs9 =
        Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("a/FLPN/KSEAKPDX.VRT"), SampleData());
    Outcome fsx =
        Convert(Fixture("ksea-kpdx-fsx.pln"), dir.Path("b/FLPN/KSEAKPDX.VRT"), SampleData());
    ASSERT_EQ(fs9.result, 0);
    ASSERT_EQ(fsx.result, 0);
    std::string a = ReadFile(dir.Path("a/FLPN/KSEAKPDX.VRT"));
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == ReadFile(dir.Path("b/FLPN/KSEAKPDX.VRT")));
    EXPECT_TRUE(fs9.Has("5 of 5 waypoints from the database"));

    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("a/FLPN/KSEAKPDX.VRT"), p), kLoadOk);
    EXPECT_EQ(p.navData, "KSEAKPDX");
    EXPECT_EQ(p.cruiseAltitude, 12000);
    // The departure runway as the DEP/ARR page would set it from the database.
    EXPECT_EQ(p.depIdent, "KSEA");
    EXPECT_EQ(p.depName, "Seattle Tacoma Intl");
    EXPECT_EQ(p.depRunway, "16L");
    EXPECT_DOUBLE_EQ(p.depLat, 47.463797);
    EXPECT_EQ(p.depRunwayHeading, 180);
    EXPECT_EQ(p.depRunwayLength, 11901);
    EXPECT_EQ(p.depIlsFreq, "110.30");
    EXPECT_EQ(p.depIlsCourse, 180);
    // No runway named for the arrival: the airport in the middle of its runways.
    EXPECT_EQ(p.arrIdent, "KPDX");
    EXPECT_EQ(p.arrName, "PORTLAND INTL");
    EXPECT_EQ(TrimRight(p.arrRunway), "");
    EXPECT_NEAR(p.arrLat, 45.588839, 1e-6);
    EXPECT_EQ(p.arrRunwayHeading, 0);
    struct Row {
        const char* ident;
        const char* name;
        const char* kind;
        const char* freq;
    } rows[] = {{"SEA", "SEATTLE VORTAC", "DMV", "116.80"},
                {"GRF", "GRAYE NDB", "NDB", "216"},
                {"OLM", "OLYMPIA VORTAC", "DMV", "113.40"},
                {"COKAM", "", "FIX", ""},
                {"BTG", "BATTLEGROUND VORTAC", "DMV", "116.60"}};
    ASSERT_EQ(p.wptCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.wptIdent[i], rows[i].ident);
        EXPECT_EQ(p.wptName[i], rows[i].name);
        EXPECT_EQ(p.wptKind[i], rows[i].kind);
        EXPECT_EQ(p.wptFreq[i], rows[i].freq);
        EXPECT_EQ(p.wptSegment[i], "WPT");
        EXPECT_EQ(p.wptSpeed[i], -1);
        EXPECT_EQ(p.wptAltitude[i], -1);
    }
    EXPECT_DOUBLE_EQ(p.wptLat[0], 47.435361);  // the database's position, not the plan's
}

TEST(ConvertPlan, RunwaysOfAnXPlanePlanAndTheProfileOfTheProgramFolder) {
    TempDir dir("convert-fms");
    fs::create_directories(dir.Path("FLPN"));
    WriteFile(dir.Path("Volmira.ini"),
              "[AIRCRAFT]\r\nMODEL=B737-400\r\nCLBSPD=280\r\nCLBVS=2500\r\nCRZSPD=0.74\r\n"
              "CRZALT=33000\r\nDESSPD=290\r\nDESVS=1800\r\nRESTSPD=250\r\nRESTALT=10000\r\n");
    Outcome r = Convert(Fixture("ksea-kpdx-1100.fms"), dir.Path("FLPN/SEAPDX.VRT"), SampleData());
    ASSERT_EQ(r.result, 0);
    EXPECT_TRUE(r.Has("SID MNTNR2 not converted"));
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/SEAPDX.VRT"), p), kLoadOk);
    EXPECT_EQ(p.model, "B737-400");
    EXPECT_EQ(p.cruiseAltitude, 33000);  // the .fms gives none
    EXPECT_EQ(p.descentVs, -1800);
    EXPECT_EQ(p.restrictionSpeed, 250);
    EXPECT_EQ(p.depRunway, "16L");
    EXPECT_EQ(p.arrRunway, "10R");
    EXPECT_EQ(p.arrRunwayHeading, 119);
    EXPECT_EQ(p.arrRunwayLength, 10977);
    EXPECT_EQ(p.arrIlsFreq, "110.50");
    EXPECT_EQ(p.arrIlsCourse, 119);
    EXPECT_EQ(p.wptCount, 5);
}

TEST(ConvertPlan, WithoutTheDatabaseThePlanIsTakenAsItStands) {
    TempDir dir("convert-nodb");
    Outcome r = Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("FLPN/PLAIN.VRT"));
    ASSERT_EQ(r.result, 0);  // FLPN is made when it is missing
    EXPECT_TRUE(r.Has("departure runway 16L of KSEA: needs --db, left blank"));
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/PLAIN.VRT"), p), kLoadOk);
    EXPECT_EQ(p.depName, "Seattle-Tacoma Intl");
    EXPECT_NEAR(p.depLat, 47 + 26.94 / 60, 1e-6);
    const char* kinds[] = {"VOR", "NDB", "VOR", "FIX", "VOR"};
    ASSERT_EQ(p.wptCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.wptKind[i], kinds[i]);
        EXPECT_EQ(p.wptFreq[i], "");
    }
    EXPECT_NEAR(p.wptLat[2], 46 + 58.30 / 60, 1e-6);
}

TEST(ConvertPlan, NothingIsWrittenForABrokenPlanOrABadName) {
    TempDir dir("convert-broken");
    std::string broken = dir.Path("broken.pln");
    std::string text = ReadFile(Fixture("ksea-kpdx-fs9.pln"));
    text.replace(text.find("N46* 58.30'"), 11, "N46* 58.30");
    text.replace(text.find("W122* 36.28'"), 12, "W122x 36.28'");
    WriteFile(broken, text);
    WriteFile(dir.Path("FLPN/OLD.VRT"), "");
    Outcome r = Convert(broken, dir.Path("FLPN/NEW.VRT"));
    EXPECT_EQ(r.result, 2);
    EXPECT_TRUE(r.Has("broken.pln line 15: 'W122x 36.28'' is not a longitude")) << r.lines[0];
    EXPECT_TRUE(r.Has("nothing written"));
    EXPECT_FALSE(fs::exists(dir.Path("FLPN/NEW.VRT")));

    for (const char* name : {"FLPN/NAME.TXT", "FLPN/.VRT", "FLPN/A-NAME-OF-MORE-THAN-24-CH.VRT"})
        EXPECT_EQ(Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path(name)).result, 1) << name;
    EXPECT_EQ(Convert(dir.Path("missing.pln"), dir.Path("FLPN/X.VRT")).result, 2);
    EXPECT_EQ(
        Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("FLPN/X.VRT"), dir.Path("NODATA")).result,
        2);
}
