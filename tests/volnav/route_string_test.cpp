// ICAO route strings: their tokens, convert-plan of a route (in a file or given as --route)
// with its airways walked in the sample database (FlightGear's airways of the Pacific
// Northwest), everything that cannot be taken named in one message, and export-plan --route.
#include <gtest/gtest.h>

#include <filesystem>

#include "flightplan/plan_file.h"
#include "navdata/settings.h"
#include "navdata/text.h"
#include "test_util.h"
#include "volnav/convert_plan.h"
#include "volnav/export_plan.h"
#include "volnav/route_plan.h"
#include "volnav/route_string.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;
namespace fs = std::filesystem;

namespace {

std::string SampleData() {
    return SourcePath("sample/DATA");
}

struct Outcome {
    int result = 0;
    std::string lines;
};

Outcome Convert(const ConvertPlanOptions& o) {
    Outcome r;
    Console c;
    c.line = [&r](const std::string& s) { r.lines += s + "\n"; };
    r.result = ConvertPlan(o, c);
    return r;
}

Outcome ConvertRoute(const std::string& route, const std::string& out,
                     const std::string& db = SampleData()) {
    ConvertPlanOptions o;
    o.outFile = out;
    o.dataDir = db;
    o.route = route;
    return Convert(o);
}

std::string ExportRoute(const std::string& plan, const std::string& db) {
    std::string route;
    Console c;
    c.line = [&route](const std::string& s) { route = s; };
    ExportPlanOptions o;
    o.planFile = plan;
    o.route = true;
    o.dataDir = db;
    EXPECT_EQ(ExportPlan(o, c), 0);
    return route;
}

clsWaypoint Load(const std::string& path) {
    clsWaypoint plan;
    ProcedureLegCounts counts;
    EXPECT_EQ(ReadPlanFile(path, plan, ReadAircraftProfile(Settings("")), counts, AircraftState{}),
              kLoadOk)
        << path;
    return plan;
}

std::string Idents(const clsWaypoint& p) {
    std::string s;
    for (int i = 0; i < p.wptCount; ++i)
        s += (i ? " " : "") + p.wptIdent[i];
    return s;
}

TEST(RouteString, TheFormsOfItsTokens) {
    struct Level {
        const char* token;
        int32_t feet;  // -1: no level (VFR); -2: not a group
    } levels[] = {{"N0388F230", 23000},  {"M082F350", 35000}, {"N0450A045", 4500},
                  {"K0830S1130", 37073}, {"N0120VFR", -1},    {"N388F230", -2},
                  {"N0388F23", -2},      {"X0388F230", -2},   {"N0388F2300", -2}};
    for (const Level& l : levels) {
        std::optional<SpeedLevel> s = ParseSpeedLevel(l.token);
        EXPECT_EQ(s.has_value(), l.feet != -2) << l.token;
        if (s) {
            EXPECT_EQ(s->levelFt.value_or(-1), l.feet) << l.token;
        }
    }
    struct Position {
        const char* token;
        double lat, lon;
        bool valid;
    } positions[] = {
        {"46N123W", 46, -123, true},
        {"4620N12305W", 46 + 20 / 60.0, -(123 + 5 / 60.0), true},
        {"462015N1230530W", 46 + 20 / 60.0 + 15 / 3600.0, -(123 + 5 / 60.0 + 30 / 3600.0), true},
        {"05S020E", -5, 20, true},
        {"4660N12305W", 0, 0, false},  // 60 minutes
        {"91N123W", 0, 0, false},
        {"46N181W", 0, 0, false},
        {"46N23W", 0, 0, false},  // two digits of longitude
        {"NALRO", 0, 0, false}};
    for (const Position& p : positions) {
        std::optional<LatLon> at = ParseRoutePosition(p.token);
        ASSERT_EQ(at.has_value(), p.valid) << p.token;
        if (!at) continue;
        EXPECT_NEAR(at->lat, p.lat, 1e-9) << p.token;
        EXPECT_NEAR(at->lon, p.lon, 1e-9) << p.token;
        EXPECT_EQ(RoutePositionText(*at), p.token);  // written back in the same form
    }
    for (const char* name : {"SUMMA1", "LEXUV3", "BIMBO1A", "HHOOD4"})
        EXPECT_TRUE(IsProcedureName(name)) << name;
    for (const char* name : {"V23", "UL607", "SEA", "SUMMA", "SUMMA12", "A1"})
        EXPECT_FALSE(IsProcedureName(name)) << name;
    std::string name, transition;
    ASSERT_TRUE(SplitProcedure("BTG.HHOOD4", name, transition));
    EXPECT_EQ(name + " " + transition, "HHOOD4 BTG");
    EXPECT_EQ(SpeedLevelText(0.78, 35000), "M078F350");
    EXPECT_EQ(SpeedLevelText(250, 8000), "N0250A080");
    EXPECT_EQ(SpeedLevelText(0, 8000), "");
}

// The route of FlightGear's V23 from Seattle to Battle Ground: in a file or on the command line,
// it is the airway's fixes in order, with the database's names, kinds and frequencies.
TEST(RouteString, AnAirwayBecomesItsFixesInOrder) {
    TempDir dir("route-airway");
    WriteFile(dir.Path("route.txt"), "KSEA N0450F230 SEA V23 BTG KPDX\r\n");
    ConvertPlanOptions file;
    file.planFile = dir.Path("route.txt");
    file.outFile = dir.Path("a/FLPN/ROUTE.VRT");
    file.dataDir = SampleData();
    Outcome a = Convert(file);
    ASSERT_EQ(a.result, 0) << a.lines;
    EXPECT_NE(a.lines.find("7 waypoints (ICAO route)"), std::string::npos) << a.lines;
    ASSERT_EQ(ConvertRoute("ksea n0450f230 sea v23 btg kpdx", dir.Path("b/FLPN/ROUTE.VRT")).result,
              0);
    EXPECT_TRUE(ReadFile(dir.Path("a/FLPN/ROUTE.VRT")) == ReadFile(dir.Path("b/FLPN/ROUTE.VRT")));

    clsWaypoint p = Load(dir.Path("a/FLPN/ROUTE.VRT"));
    EXPECT_EQ(Idents(p), "SEA MCKEN ONALS MALAY COUGA ROARK BTG");
    EXPECT_EQ(p.cruiseAltitude, 23000);
    EXPECT_EQ(p.depIdent, "KSEA");
    EXPECT_EQ(p.arrIdent, "KPDX");
    EXPECT_EQ(p.wptKind[0] + p.wptFreq[0], "DMV116.80");
    EXPECT_EQ(p.wptKind[6] + p.wptFreq[6] + p.wptName[6], "DMV116.60BATTLEGROUND VORTAC");
    EXPECT_EQ(p.wptKind[3], "FIX");
    EXPECT_DOUBLE_EQ(p.wptLat[3], 46.422775);
    for (int i = 0; i < p.wptCount; ++i)
        EXPECT_EQ(p.wptSegment[i], "WPT");
}

TEST(RouteString, ProceduresPositionsAndLevelChanges) {
    ImportedPlan plan = ReadRoutePlan(
        "KSEA N0450F230 SUMMA1 SUMMA DCT 4620N12305W\r\nBTG/N0400F250 HHOOD4.BTG KPDX",
        SampleData());
    EXPECT_EQ(plan.sid, "SUMMA1");
    EXPECT_EQ(plan.star, "HHOOD4");
    EXPECT_EQ(plan.cruiseAltitudeFt, 23000);
    ASSERT_EQ(plan.route.size(), 3u);  // the transition BTG is the last point already
    EXPECT_EQ(plan.route[0].ident, "SUMMA");
    EXPECT_EQ(plan.route[1].type, PointType::User);
    EXPECT_NEAR(plan.route[1].position.lon, -(123 + 5 / 60.0), 1e-9);
    EXPECT_EQ(plan.route[2].ident, "BTG");
    EXPECT_EQ(plan.route[2].line, 2);
    ASSERT_EQ(plan.notes.size(), 1u);
    EXPECT_EQ(plan.notes[0],
              "line 2: BTG/N0400F250: the change of speed and level there is not taken (the plan "
              "has one cruise level)");
    // A transition that the route does not name is a point beside its procedure.
    plan = ReadRoutePlan("KSEA SUMMA1.PAAGE BTG BTG.HHOOD4 KPDX", SampleData());
    ASSERT_EQ(plan.route.size(), 2u);
    EXPECT_EQ(plan.route[0].ident, "PAAGE");
    EXPECT_EQ(plan.sid, "SUMMA1");
}

// Everything that keeps a route from becoming a plan is named at once, and nothing is written.
TEST(RouteString, WhatCannotBeTakenIsNamedInOneMessage) {
    TempDir dir("route-errors");
    struct Row {
        const char* route;
        const char* message;
    } rows[] = {
        {"KSEA AMRIV V23 MOMIC DCT QQQQQ SEA V4 BTG KPDX",
         "--route: AMRIV, MOMIC and QQQQQ are not in the database; BTG is not on airway V4 from "
         "SEA"},
        {"KSEA OLM V23 BTG KPDX", "OLM is not on airway V23"},
        {"KSEA V23 BTG KPDX", "airway V23 follows no point"},
        {"KSEA SEA V23 KPDX", "airway V23 is not followed by the point it leads to"},
        {"ZZZZ SEA YYYY",
         "the departure airport ZZZZ (the route's first word) and the arrival airport YYYY (its "
         "last word) are not in the database's apt.txt"},
        {"KSEA", "a route begins with its departure airport and ends with its arrival airport"},
        {"KSEA SEA/F230 KPDX", "SEA/F230: 'F230' is not a speed and level"},
    };
    for (const Row& r : rows) {
        Outcome o = ConvertRoute(r.route, dir.Path("FLPN/X.VRT"));
        EXPECT_EQ(o.result, 2) << r.route;
        EXPECT_NE(o.lines.find(r.message), std::string::npos) << r.route << ": " << o.lines;
        EXPECT_NE(o.lines.find("nothing written"), std::string::npos) << r.route;
        EXPECT_FALSE(fs::exists(dir.Path("FLPN/X.VRT"))) << r.route;
    }
    Outcome noDb = ConvertRoute("KSEA SEA KPDX", dir.Path("FLPN/X.VRT"), "");
    EXPECT_EQ(noDb.result, 2);
    EXPECT_NE(noDb.lines.find("give --db DATA"), std::string::npos) << noDb.lines;
}

// export-plan --route writes the airways back where the fixes follow one, positions by their
// ICAO form; convert-plan of that string gives the same plan file.
TEST(RouteString, ExportGivesARouteThatConvertsToTheSamePlan) {
    TempDir dir("route-export");
    for (const char* folder : {"a", "b"}) {
        fs::create_directories(dir.Path(folder) + "/FLPN");
        fs::copy_file(SourcePath("sample/Volmira.ini"), dir.Path(folder) + "/Volmira.ini");
    }
    const std::string route = "KSEA 46N123W 462015N1230530W PAE V23 SEA V23 BTG KPDX";
    ASSERT_EQ(ConvertRoute(route, dir.Path("a/FLPN/R.VRT")).result, 0);
    const std::string exported = ExportRoute(dir.Path("a/FLPN/R.VRT"), SampleData());
    EXPECT_EQ(exported, "KSEA M078F310 46N123W 462015N1230530W PAE V23 BTG KPDX");
    ASSERT_EQ(ConvertRoute(exported, dir.Path("b/FLPN/R.VRT")).result, 0);
    EXPECT_TRUE(ReadFile(dir.Path("a/FLPN/R.VRT")) == ReadFile(dir.Path("b/FLPN/R.VRT")));

    // The sample plan: its SID and STAR by name, the waypoints between them; a fix the database
    // puts elsewhere is written by its position.
    EXPECT_EQ(ExportRoute(SourcePath("sample/FLPN/KSEAKPDX.VRT"), SampleData()),
              "KSEA M078F200 SUMMA1 PAAGE TROTS HHOOD4 KPDX");
    std::string moved = ReadFile(SourcePath("sample/FLPN/KSEAKPDX.VRT"));
    moved.replace(moved.find("46.422778"), 9, "46.522778");
    WriteFile(dir.Path("a/FLPN/MOVED.VRT"), moved);
    EXPECT_EQ(ExportRoute(dir.Path("a/FLPN/MOVED.VRT"), SampleData()),
              "KSEA M078F200 SUMMA1 463122N1214444W TROTS HHOOD4 KPDX");
}

// A route's SID and STAR that the program folder holds become their legs, as on the DEP/ARR
// page, whether written alone or with their transition; the fix the route names beside them
// (the SID's last, SUMMA1 SUMMA; the STAR's first, LAVAA HHOOD4) stands once. export-plan --route
// of the plan converts to the same file.
TEST(RouteString, ItsSidAndStarComeFromTheProgramFolder) {
    TempDir dir("route-procedures");
    for (const char* folder : {"a", "b", "bare"}) {
        fs::create_directories(dir.Path(folder) + "/FLPN");
        fs::copy_file(SourcePath("sample/Volmira.ini"), dir.Path(folder) + "/Volmira.ini");
        if (std::string(folder) != "bare")
            fs::copy(SampleData(), dir.Path(folder) + "/DATA", fs::copy_options::recursive);
    }
    ConvertPlanOptions file;
    file.planFile = SourcePath("tests/volnav/fixtures/ksea-kpdx-route.txt");
    file.outFile = dir.Path("a/FLPN/R.VRT");
    file.dataDir = SampleData();
    Outcome o = Convert(file);
    ASSERT_EQ(o.result, 0) << o.lines;
    EXPECT_NE(o.lines.find("SID SUMMA1: its 3 legs from "), std::string::npos) << o.lines;
    EXPECT_NE(o.lines.find("STAR HHOOD4: its 3 legs from "), std::string::npos) << o.lines;
    EXPECT_EQ(o.lines.find("moved"), std::string::npos) << o.lines;  // the airways' points
    clsWaypoint p = Load(dir.Path("a/FLPN/R.VRT"));
    EXPECT_EQ(Idents(p),
              "FOURT BUWZO SUMMA TAOMA SEA MCKEN ONALS MALAY COUGA ROARK BTG LAVAA HHOOD NOLGE");
    std::string segments;
    for (int i = 0; i < p.wptCount; ++i)
        segments += p.wptSegment[i].substr(0, 1);
    EXPECT_EQ(segments, "SSSWWWWWWWWSSS");  // SID, WPT, STA
    EXPECT_EQ(TrimRight(p.sidName) + " " + TrimRight(p.starName), "SUMMA1 HHOOD4");
    EXPECT_EQ(p.wptAltitude[0], 5000);   // FOURT's, from SUMMA1.txt
    EXPECT_EQ(p.wptAltitude[13], 3000);  // NOLGE's, from HHOOD4.txt

    const std::string written = ReadFile(dir.Path("a/FLPN/R.VRT"));
    Outcome transitions = ConvertRoute(
        "KSEA N0450F230 SUMMA1.SUMMA J5 SEA V23 BTG HHOOD4.LAVAA KPDX", dir.Path("b/FLPN/R.VRT"));
    ASSERT_EQ(transitions.result, 0) << transitions.lines;
    EXPECT_TRUE(ReadFile(dir.Path("b/FLPN/R.VRT")) == written);

    const std::string exported = ExportRoute(dir.Path("a/FLPN/R.VRT"), SampleData());
    EXPECT_EQ(exported, "KSEA M078F230 SUMMA1 TAOMA J5 SEA V23 BTG HHOOD4 KPDX");
    ASSERT_EQ(ConvertRoute(exported, dir.Path("b/FLPN/R.VRT")).result, 0);
    EXPECT_TRUE(ReadFile(dir.Path("b/FLPN/R.VRT")) == written);

    // Without the procedure files the route keeps its own points, and says which was not found.
    Outcome bare = ConvertRoute(ReadFile(file.planFile), dir.Path("bare/FLPN/R.VRT"));
    ASSERT_EQ(bare.result, 0) << bare.lines;
    EXPECT_NE(bare.lines.find("SID SUMMA1 of KSEA not found"), std::string::npos) << bare.lines;
    EXPECT_EQ(Idents(Load(dir.Path("bare/FLPN/R.VRT"))),
              "SUMMA TAOMA SEA MCKEN ONALS MALAY COUGA ROARK BTG LAVAA");
}

}  // namespace
