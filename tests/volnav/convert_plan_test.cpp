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
    return ReadPlanFile(path, plan, ReadAircraftProfile(Settings(settings)), counts,
                        AircraftState{});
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

TEST(ConvertPlan, PointsNamedWithoutAPositionComeFromTheDatabase) {
    // MSFS 2024 names each point by identifier and region, the airports by their IDs and the
    // runway in DepartureDetails: with the database it is the plan of the FS9 and FSX files.
    TempDir dir("convert-msfs2024");
    Outcome fs9 =
        Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("a/FLPN/KSEAKPDX.VRT"), SampleData());
    Outcome msfs =
        Convert(Fixture("ksea-kpdx-msfs2024.pln"), dir.Path("b/FLPN/KSEAKPDX.VRT"), SampleData());
    ASSERT_EQ(fs9.result, 0);
    ASSERT_EQ(msfs.result, 0) << msfs.lines[0];
    EXPECT_TRUE(msfs.Has("KSEA 16L to KPDX , 5 waypoints (FSX PLN)")) << msfs.lines[0];
    EXPECT_TRUE(msfs.Has("5 of 5 waypoints from the database"));
    EXPECT_TRUE(ReadFile(dir.Path("a/FLPN/KSEAKPDX.VRT")) ==
                ReadFile(dir.Path("b/FLPN/KSEAKPDX.VRT")));

    // Of two navaids of one identifier, the one nearest to the point before it: a second OLM
    // far away comes first in the file and is passed over.
    fs::create_directories(dir.Path("DATA"));
    for (const char* f : {"apt.txt", "fix.txt"})
        fs::copy_file(SampleData() + "/" + f, dir.Path(std::string("DATA/") + f));
    WriteFile(dir.Path("DATA/nav.txt"),
              "OLM  FAR AWAY VOR            10.000000  10.000000113.40VOR\r\n" +
                  ReadFile(SampleData() + "/nav.txt"));
    ASSERT_EQ(Convert(Fixture("ksea-kpdx-msfs2024.pln"), dir.Path("c/FLPN/KSEAKPDX.VRT"),
                      dir.Path("DATA"))
                  .result,
              0);
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("c/FLPN/KSEAKPDX.VRT"), p), kLoadOk);
    EXPECT_EQ(p.wptName[2], "OLYMPIA VORTAC");
    EXPECT_DOUBLE_EQ(p.wptLat[2], 46.971639);
}

TEST(ConvertPlan, APointWithoutAPositionIsNeverWrittenAt00) {
    TempDir dir("convert-nopos");
    const std::string msfs = ReadFile(Fixture("ksea-kpdx-msfs2024.pln"));
    // An export with positions for the route but none for the airports (no DepartureLLA, no
    // WorldPosition at the airports' waypoints).
    std::string routeOnly = msfs;
    for (const char* id : {"SEA", "GRF", "OLM", "COKAM", "BTG"}) {
        std::string at = std::string("<ATCWaypoint id=\"") + id + "\">";
        routeOnly.insert(routeOnly.find(at) + at.size(),
                         "<WorldPosition>N46* 0.00',W122* 0.00',+012000.00</WorldPosition>");
    }
    std::string unknown = msfs;
    unknown.replace(unknown.find("<ICAOIdent>COKAM"), 16, "<ICAOIdent>ZZZZZ");
    WriteFile(dir.Path("msfs.pln"), msfs);
    WriteFile(dir.Path("route-only.pln"), routeOnly);
    WriteFile(dir.Path("unknown.pln"), unknown);
    WriteFile(dir.Path("no-adep.fms"),
              "I\n1100 Version\nADEP KSEA\nADES KPDX\nNUMENR 2\n"
              "3 SEA DRCT 12000.000000 47.435361 -122.309611\n"
              "1 KPDX ADES 31.000000 45.588700 -122.597500\n");
    struct Row {
        const char* plan;
        bool withDb;
        const char* message;
    } rows[] = {
        {"msfs.pln", false,
         "msfs.pln line 8: departure airport KSEA has no position: give --db DATA to take it "
         "from the database"},
        {"route-only.pln", false, "route-only.pln line 8: departure airport KSEA has no position"},
        {"no-adep.fms", false, "no-adep.fms line 3: departure airport KSEA has no position"},
        {"unknown.pln", true,
         "unknown.pln line 51: waypoint ZZZZZ has no position and is not in the database"},
    };
    for (const Row& r : rows) {
        Outcome o =
            Convert(dir.Path(r.plan), dir.Path("FLPN/OUT.VRT"), r.withDb ? SampleData() : "");
        EXPECT_EQ(o.result, 2) << r.plan;
        EXPECT_TRUE(o.Has(r.message)) << r.plan << ": " << (o.lines.empty() ? "" : o.lines[0]);
        EXPECT_TRUE(o.Has("nothing written")) << r.plan;
        EXPECT_FALSE(fs::exists(dir.Path("FLPN/OUT.VRT"))) << r.plan;
    }
    // With the database the airports of the export come from it.
    Outcome o = Convert(dir.Path("route-only.pln"), dir.Path("FLPN/OUT.VRT"), SampleData());
    ASSERT_EQ(o.result, 0) << o.lines[0];
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/OUT.VRT"), p), kLoadOk);
    EXPECT_DOUBLE_EQ(p.depLat, 47.463797);
    EXPECT_NEAR(p.arrLat, 45.588839, 1e-6);
}

TEST(ConvertPlan, IdentifiersThatMergeWhenCutAreNamed) {
    TempDir dir("convert-cut");
    WriteFile(dir.Path("cut.fms"),
              "I\n1100 Version\nADEP KSEA\nADES KPDX\nNUMENR 5\n"
              "1 KSEA ADEP 433.000000 47.449000 -122.309000\n"
              "28 RW28L DRCT 1000.000000 47.3 -122.3\n"
              "28 RW28L3 DRCT 1000.000000 47.2 -122.3\n"
              "28 LONGNAME DRCT 1000.000000 47.1 -122.3\n"
              "1 KPDX ADES 31.000000 45.588700 -122.597500\n");
    Outcome o = Convert(dir.Path("cut.fms"), dir.Path("FLPN/CUT.VRT"));
    ASSERT_EQ(o.result, 0);
    EXPECT_TRUE(
        o.Has("waypoints RW28L (line 7) and RW28L3 (line 8) both become RW28L when cut "
              "to 5 characters"));
    EXPECT_TRUE(o.Has("2 waypoint identifiers cut to 5 characters"));
    EXPECT_FALSE(o.Has("LONGNAME (line"));  // cut alone: no other point of its name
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

    for (const char* name :
         {"FLPN/NAME.TXT", "FLPN/.VRT", "FLPN/A-NAME-OF-MORE-THAN-24-CH.VRT", "FLPN/..VRT",
          "FLPN/...VRT", "FLPN/A?.VRT", "FLPN/\x81\x9D.VRT", "FLPN/CON.VRT"})
        EXPECT_EQ(Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path(name)).result, 1) << name;
    EXPECT_EQ(Convert(dir.Path("missing.pln"), dir.Path("FLPN/X.VRT")).result, 2);
    EXPECT_EQ(
        Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("FLPN/X.VRT"), dir.Path("NODATA")).result,
        2);
}
