/*
 * Saves plans as lines of fixed columns, loads them back and lists the files, with the failures of
 * each. SamplePlan and kLines describe one plan twice, as values and as text, so writer and reader
 * are checked against the text and not just against each other. The Flpn struct holds a temporary
 * FLPN folder and the state that a load changes. LoadPlan answers with a code, kLoadBadLine plus
 * the line number for a line it cannot read, and keeps what it read before that line. SavePlan
 * answers true or false, and a refused or broken save must leave the earlier file as it was.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "flightplan/route.h"
#include "navdata/files.h"
#include "support/plans.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::test::SetArrival;
using volmira::test::SetDeparture;
using volmira::test::SetProfile;
using volmira::testing::JoinLines;
using volmira::testing::ReadFile;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

// The plan below as the file holds it (columns worked out apart from the writer).
const std::vector<std::string> kLines = {
    "AIRKSEAKPDX                B737-800                2500000.7835000000.80-1800280.0025010000",
    "DEPKSEASeattle Tacoma Intl     16L 47.463797-122.30775218011901110.30180ALPHA1      ",
    "ARRKPDXPortland Intl           10R 45.593000-122.59500010011000                     ",
    "SIDSEA  SEATTLE VORTAC           47.435361-122.309611116.80DMV250.0005000",
    "WPTBANGR                         47.643903-122.914914      FIX           ",
    "WPTEQ   ON THE EQUATOR          -00.500000 000.000000         000.7812000",
    "STAOLM  OLYMPIA VORTAC           46.971639-122.901833113.40DMV      00000",
};

// This must agree with kLines field by field; change both together. The waypoints are picked for
// their edge cases: one with everything set, one without speed, altitude and frequency, one on the
// equator and the zero meridian without kind or segment, and one with an altitude of 0.
clsWaypoint SamplePlan() {
    clsWaypoint p;
    // The fields not named here come from SetProfile's defaults, which the AIR line above shows:
    // B737-800, climb at 2500, descent at 280, restriction 250 at 10000.
    SetProfile(p, {.navData = "KSEAKPDX",
                   .climbSpeed = 0.78,
                   .cruiseSpeed = 0.8,
                   .cruiseAltitude = 35000,
                   .descentVs = -1800});
    SetDeparture(p, {"KSEA", 47.463797, -122.307752, "16L", 180, 11901, "110.30", 180,
                     "Seattle Tacoma Intl"});
    p.sidName = "ALPHA1";
    // The arrival has no ILS frequency: its course is not written.
    SetArrival(p, {"KPDX", 45.593, -122.595, "10R", 100, 11000, "", 99, "Portland Intl"});
    AircraftState a;
    AppendWaypoint(p, "SEA", "SEATTLE VORTAC", "DMV", 47.435361, -122.309611, 250, 5000, "116.80",
                   "SID", a);
    // A speed or altitude of -1 means none and is written as blanks. An altitude of 0 is a value:
    // OLM below gets 00000.
    AppendWaypoint(p, "BANGR", "", "FIX", 47.643903, -122.914914, -1, -1, "", "WPT", a);
    AppendWaypoint(p, "EQ", "ON THE EQUATOR", "", -0.5, 0, 0.78, 12000, "", "", a);
    AppendWaypoint(p, "OLM", "OLYMPIA VORTAC", "DMV", 46.971639, -122.901833, -1, 0, "113.40",
                   "STA", a);
    return p;
}

// The counts of 7 and the page 3 of 3 fit no plan used here, so a test can tell a load that
// touched nothing from one that reset them.
struct Flpn {
    TempDir dir;
    std::string flpn = dir.Dir("FLPN");
    Settings settings{dir / "Volmira.ini"};
    clsWaypoint plan;
    AircraftState aircraft;
    ProcedureLegCounts counts{7, 7};
    PagedList waypointPages{{}, 3, 3};

    void Write(const std::string& name, const std::vector<std::string>& lines,
               const std::string& end = "\r\n") {
        WriteFile(JoinPath(flpn, name), JoinLines(lines, end));
    }
    // The profile is read from the settings at each load, so a test can write Volmira.ini after
    // building this struct.
    int Load(const std::string& name) {
        return LoadPlan(flpn, name, plan, ReadAircraftProfile(settings), counts, aircraft,
                        waypointPages);
    }
};

TEST(PlanFile, EveryFieldIsWrittenInItsColumns) {
    EXPECT_EQ(PlanFileLines(SamplePlan()), kLines);
    // A plan without waypoints still has its AIR, DEP and ARR lines.
    EXPECT_EQ(PlanFileLines(clsWaypoint()).size(), 3u);
}

TEST(PlanFile, SavingAndLoadingReproduceThePlan) {
    Flpn f;
    clsWaypoint saved = SamplePlan();
    ASSERT_TRUE(SavePlan(f.flpn, "KSEAKPDX.VRT", saved));
    EXPECT_EQ(ReadFile(JoinPath(f.flpn, "KSEAKPDX.VRT")), JoinLines(kLines, "\r\n"));

    clsWaypoint& p = f.plan;
    ASSERT_EQ(f.Load("KSEAKPDX.VRT"), kLoadOk);
    EXPECT_EQ(p.navData, saved.navData);
    EXPECT_EQ(p.model, saved.model);
    EXPECT_EQ(p.climbVs, 2500);
    EXPECT_EQ(p.climbSpeed, 0.78);
    EXPECT_EQ(p.cruiseAltitude, 35000);
    EXPECT_EQ(p.cruiseSpeed, 0.8);
    EXPECT_EQ(p.descentVs, -1800);
    EXPECT_EQ(p.descentSpeed, 280);
    EXPECT_EQ(p.restrictionSpeed, 250);
    EXPECT_EQ(p.restrictionAltitude, 10000);
    EXPECT_EQ(p.depIdent, "KSEA");
    EXPECT_EQ(p.depName, "Seattle Tacoma Intl");
    EXPECT_EQ(p.depRunway, "16L");
    // Exact comparison works because the sample's coordinates have at most six decimals, as many
    // as the file keeps, so the text converts to the same double.
    EXPECT_EQ(p.depLat, 47.463797);
    EXPECT_EQ(p.depLon, -122.307752);
    EXPECT_EQ(p.depRunwayHeading, 180);
    EXPECT_EQ(p.depRunwayLength, 11901);
    EXPECT_EQ(p.depIlsFreq, "110.30");
    EXPECT_EQ(p.depIlsCourse, 180);
    EXPECT_EQ(p.sidName, "ALPHA1      ");  // the procedure names come back padded
    EXPECT_EQ(p.arrIdent, "KPDX");
    EXPECT_EQ(p.arrLat, 45.593);
    EXPECT_EQ(p.arrIlsFreq, "");
    EXPECT_EQ(p.arrIlsCourse, 0);  // blank columns: the reset value
    EXPECT_EQ(p.starName, std::string(12, ' '));
    ASSERT_EQ(p.wptCount, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.wptIdent[i], saved.wptIdent[i]);
        EXPECT_EQ(p.wptName[i], saved.wptName[i]);
        EXPECT_EQ(p.wptLat[i], saved.wptLat[i]);
        EXPECT_EQ(p.wptLon[i], saved.wptLon[i]);
        EXPECT_EQ(p.wptFreq[i], saved.wptFreq[i]);
        EXPECT_EQ(p.wptSpeed[i], saved.wptSpeed[i]);
        EXPECT_EQ(p.wptAltitude[i], saved.wptAltitude[i]);
        // The file has no columns for leg distances and courses. Loading works them out again, and
        // the same inputs give the same results.
        EXPECT_EQ(p.legDistance[i], saved.legDistance[i]);
        EXPECT_EQ(p.legMagCourse[i], saved.legMagCourse[i]);
    }
    EXPECT_EQ(p.wptKind[2], "   ");  // an empty kind comes back as three blanks
    // The segment is the key at the start of the line. An empty segment is written as WPT and so
    // comes back as WPT.
    EXPECT_EQ(p.wptSegment[2], "WPT");
    EXPECT_EQ(p.wptSegment[3], "STA");
    EXPECT_EQ(f.counts.sidLegs, 1);
    EXPECT_EQ(f.counts.starLegs, 1);
    EXPECT_EQ(f.waypointPages.page, 1);
    // A page shows five waypoints, so four of them fill one page.
    EXPECT_EQ(f.waypointPages.pageCount, 1);
    EXPECT_EQ(p.routeDistance, saved.routeDistance);
}

// The sign depends on the value after rounding to six decimals. -0.0000004 rounds to zero, which
// printf would write with a minus, so it must lose the sign; -0.0000006 rounds to -0.000001 and
// keeps it.
TEST(PlanFile, AZeroIsWrittenUnsignedAndLoadsBack) {
    struct Row {
        double value;
        std::string lat, lon;
    } rows[] = {
        {0.0, " 00.000000", " 000.000000"},        {-0.0, " 00.000000", " 000.000000"},
        {-0.0000004, " 00.000000", " 000.000000"}, {0.0000004, " 00.000000", " 000.000000"},
        {-0.0000006, "-00.000001", "-000.000001"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        Flpn f;
        clsWaypoint saved = SamplePlan();
        saved.depLat = r.value;
        saved.depLon = r.value;
        saved.wptLat[1] = r.value;
        saved.wptLon[1] = r.value;
        std::vector<std::string> lines = PlanFileLines(saved);
        // Latitude and longitude stand together in 21 characters, from column 35 in a DEP line and
        // from column 33 in a waypoint line. Line index 4 is BANGR, waypoint index 1, after AIR,
        // DEP, ARR and SEA.
        EXPECT_EQ(lines[1].substr(34, 21), r.lat + r.lon);
        EXPECT_EQ(lines[4].substr(32, 21), r.lat + r.lon);
        ASSERT_TRUE(SavePlan(f.flpn, "ZERO.VRT", saved));
        ASSERT_EQ(f.Load("ZERO.VRT"), kLoadOk);
        EXPECT_NEAR(f.plan.wptLon[1], r.value, 1e-6);
        EXPECT_NEAR(f.plan.depLat, r.value, 1e-6);
    }
}

TEST(LoadPlan, NoNameOrNoSuchFileIsNotFoundAndChangesNothing) {
    Flpn f;
    // This file is a valid plan one folder above FLPN, so a name that led out of the folder would
    // load and change the model.
    WriteFile(f.dir / "OUTSIDE.VRT", JoinLines(kLines));
    f.Write("X.VRT", kLines);
    f.plan.model = "KEPT";
    f.Write("NUL.VRT", kLines);  // a file of that name can exist on Linux, never on Windows
    for (const char* name : {"", "   ", "MISSING.VRT", "../OUTSIDE.VRT", "..\\OUTSIDE.VRT", "..",
                             "C:OUTSIDE.VRT", "NUL.VRT", "COM1.VRT", "AUX.VRT", "CON.VRT"}) {
        EXPECT_EQ(f.Load(name), kLoadNotFound) << name;
        EXPECT_EQ(f.plan.model, "KEPT");
        EXPECT_EQ(f.counts.sidLegs, 7);
    }
    PagedList listed;
    ASSERT_TRUE(ListPlanFiles(f.flpn, "VRT", listed));
    // NUL.VRT is in the folder here but is left out of the list, in agreement with the load that
    // does not find it.
    EXPECT_EQ(listed.items, std::vector<std::string>{"X.VRT"});
    f.dir.Dir("FLPN/DIR.VRT");  // there, but no file to read
    EXPECT_EQ(f.Load("DIR.VRT"), kLoadCannotOpen);
    EXPECT_EQ(f.plan.model, "KEPT");
    // Even a file that is found but cannot be opened leaves the pages alone: the reset comes after
    // the opening.
    EXPECT_EQ(f.waypointPages.pageCount, 3);
}

TEST(LoadPlan, ABadNumberNamesItsLineAndKeepsWhatWasReadBefore) {
    Flpn f;
    f.Write("BAD.VRT", {kLines[0], kLines[1], "REM a line of another key is skipped", kLines[3],
                        "WPTBANGR                         47.6X3903-122.914914      FIX           ",
                        kLines[4]});
    EXPECT_EQ(f.Load("BAD.VRT"), kLoadBadLine + 5);
    EXPECT_EQ(f.plan.model, "B737-800");
    EXPECT_EQ(f.plan.depIdent, "KSEA");
    EXPECT_EQ(f.plan.wptCount, 1);
    EXPECT_EQ(f.counts.sidLegs, 1);
    EXPECT_EQ(f.counts.starLegs, 0);

    // Within a line, the fields before the bad one are read.
    f.Write("BADDEP.VRT", {"DEPKSEASeattle Tacoma Intl     16L 47.463797-122.3077521X011901"});
    // The runway heading's columns 56 to 58 hold "1X0". The longitude before them is already
    // stored, and the heading stays at its reset value 0.
    EXPECT_EQ(f.Load("BADDEP.VRT"), kLoadBadLine + 1);
    EXPECT_EQ(f.plan.depLon, -122.307752);
    EXPECT_EQ(f.plan.depRunwayHeading, 0);
    EXPECT_EQ(f.plan.model, "");  // the reset before reading
}

TEST(LoadPlan, MalformedFilesGiveTheirResultNeverACrash) {
    // The air text ends its line and wpt does not, so a row can cut or lengthen the waypoint line
    // before ending it.
    const std::string air = kLines[0] + "\r\n", wpt = kLines[4];
    struct Row {
        const char* name;
        std::string content;
        int result;
        int wptCount;
    } rows[] = {
        // A file without its AIR line is no plan, whatever else it holds.
        {"empty file", "", kLoadBadLine + 1, 0},
        {"waypoints without the AIR line",
         JoinLines(std::vector<std::string>(kLines.begin() + 1, kLines.end())), kLoadBadLine + 1,
         0},
        {"blank lines only", "\r\n\r\n", kLoadBadLine + 1, 0},
        {"LF line ends", JoinLines(kLines, "\n"), kLoadOk, 4},
        {"last line without its end", JoinLines(kLines) + "WPTLAST " + wpt.substr(8), kLoadOk, 5},
        {"long line: 255 characters are read", air + wpt + std::string(300, '9') + "\r\n" + wpt,
         kLoadOk, 2},
        {"short key lines are skipped", "A\r\nWP\r\n\r\n" + air + wpt, kLoadOk, 1},
        {"key alone", "WPT\r\n", kLoadBadLine + 1, 0},
        {"waypoint cut before its longitude", wpt.substr(0, 42), kLoadBadLine + 1, 0},
        {"waypoint cut after its longitude", air + wpt.substr(0, 53), kLoadOk, 1},
        {"letters in the altitude", wpt.substr(0, 68) + "12A00", kLoadBadLine + 1, 0},
        {"letters in the speed", wpt.substr(0, 62) + "2X0.00", kLoadBadLine + 1, 0},
        {"air line cut short", kLines[0].substr(0, 60), kLoadBadLine + 1, 0},
        {"air line with a bad restriction", kLines[0].substr(0, 86) + "1OOOO", kLoadBadLine + 1, 0},
        {"arrival without runway length", kLines[2].substr(0, 58), kLoadBadLine + 1, 0},
        {"binary", std::string("\0\xff\r\nWPT\x01", 8), kLoadBadLine + 2, 0},
    };
    // A new folder and plan for each row keep one result from hiding in what the last row left.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Flpn f;
        WriteFile(JoinPath(f.flpn, "M.VRT"), r.content);
        EXPECT_EQ(f.Load("M.VRT"), r.result);
        EXPECT_EQ(f.plan.wptCount, r.wptCount);
    }
}

TEST(LoadPlan, AnAirLineWithoutTheRestrictionKeepsThatOfTheSettings) {
    // The descent speed ends at column 83, and the restriction speed takes 84 to 86. With 84
    // characters a lone "2" is left of it, which must not be read as a speed of 2.
    for (size_t length : {83u, 84u}) {
        Flpn f;
        WriteFile(f.settings.Path(), "[AIRCRAFT]\r\nRESTSPD=240\r\nRESTALT=9000\r\n");
        f.Write("OLD.VRT", {kLines[0].substr(0, length)});
        ASSERT_EQ(f.Load("OLD.VRT"), kLoadOk);
        EXPECT_EQ(f.plan.descentSpeed, 280.0);
        EXPECT_EQ(f.plan.restrictionSpeed, 240);
        EXPECT_EQ(f.plan.restrictionAltitude, 9000);
    }
}

TEST(LoadPlan, ADepartureWithBlankIlsColumnsHasNone) {
    Flpn f;
    // The line ends in nine blanks, columns 64 to 72: six of the ILS frequency and three of its
    // course. Blank columns are no bad number here.
    f.Write("D.VRT", {kLines[0], "DEPKSEASeattle Tacoma Intl     16C 47.463811-122.31098818009426" +
                                     std::string(9, ' ')});
    ASSERT_EQ(f.Load("D.VRT"), kLoadOk);
    EXPECT_EQ(f.plan.depRunwayLength, 9426);
    EXPECT_EQ(f.plan.depIlsFreq, "");
    EXPECT_EQ(f.plan.depIlsCourse, 0);
    EXPECT_EQ(f.plan.sidName, "");  // the line ends before the name
}

TEST(LoadPlan, MoreThan512WaypointLinesKeepTheFirst512) {
    Flpn f;
    std::vector<std::string> lines(601, kLines[4]);
    lines[0] = kLines[0];
    // Index 0 is the AIR line, so line index 512 is the 512th waypoint, the last that fits. Its
    // ident stands in columns 4 to 8.
    lines[512].replace(3, 5, "LAST ");
    f.Write("BIG.VRT", lines);
    ASSERT_EQ(f.Load("BIG.VRT"), kLoadOk);
    EXPECT_EQ(f.plan.wptCount, kMaxWaypoints);
    EXPECT_EQ(f.plan.wptIdent[511], "LAST");
    // At five a page, 512 waypoints make 102 full pages and one with two.
    EXPECT_EQ(f.waypointPages.pageCount, 512 / 5 + 1);
}

TEST(SavePlan, AnIncompletePlanIsRefusedWithoutTouchingTheFile) {
    Flpn f;
    f.Write("X.VRT", {"OLD"});
    // A plan without an arrival is not complete enough to save.
    clsWaypoint incomplete = SamplePlan();
    incomplete.arrIdent.clear();
    EXPECT_FALSE(SavePlan(f.flpn, "X.VRT", incomplete));
    EXPECT_EQ(ReadFile(JoinPath(f.flpn, "X.VRT")), "OLD\r\n");
    EXPECT_FALSE(SavePlan(f.dir / "NO-FLPN", "X.VRT", SamplePlan()));  // the directory is missing
}

TEST(SavePlan, AValueWiderThanItsColumnsIsRefusedByName) {
    // Written as printf makes them, these would shift the rest of the line (LOAD then fails on
    // it) or lose their leading digits (a speed of 1000 would read back as 0).
    struct Row {
        // Lambdas that capture nothing convert to this plain function pointer. Each changes one
        // field of a fresh sample, so the message can name no other.
        void (*change)(clsWaypoint&);
        const char* misfit;
    } rows[] = {
        {[](clsWaypoint& p) { p.cruiseAltitude = 1000000; },
         "AIR cruise altitude 1000000 does not fit its 5 columns (62 to 66)"},
        {[](clsWaypoint& p) { p.climbVs = 10000; },
         "AIR climb vertical speed 10000 does not fit its 4 columns (52 to 55)"},
        {[](clsWaypoint& p) { p.descentVs = -10000; },
         "AIR descent vertical speed -10000 does not fit its 5 columns (73 to 77)"},
        {[](clsWaypoint& p) { p.cruiseSpeed = 1000; },
         "AIR cruise speed 1000.00 does not fit its 6 columns (67 to 72)"},
        {[](clsWaypoint& p) { p.climbSpeed = -5; },
         "AIR climb speed -5.00 does not fit its 6 columns (56 to 61)"},
        {[](clsWaypoint& p) { p.restrictionSpeed = 1000; },
         "AIR restriction speed 1000 does not fit its 3 columns (84 to 86)"},
        {[](clsWaypoint& p) { p.depRunwayLength = 123456; },
         "DEP runway length 123456 does not fit its 5 columns (59 to 63)"},
        {[](clsWaypoint& p) { p.depIlsCourse = 1000; },
         "DEP ILS course 1000 does not fit its 3 columns (70 to 72)"},
        {[](clsWaypoint& p) { p.arrLat = 100.5; },
         "ARR latitude 100.500000 does not fit its 10 columns (35 to 44)"},
        {[](clsWaypoint& p) { p.wptAltitude[1] = 100000; },
         "waypoint 2 (BANGR) altitude 100000 does not fit its 5 columns (69 to 73)"},
        {[](clsWaypoint& p) { p.wptLon[3] = std::numeric_limits<double>::quiet_NaN(); },
         "waypoint 4 (OLM) longitude nan does not fit its 11 columns (43 to 53)"},
    };
    Flpn f;
    for (const Row& r : rows) {
        // The old file is written anew for each row, so a save that went through would show in its
        // own row.
        f.Write("X.VRT", {"OLD"});
        clsWaypoint p = SamplePlan();
        r.change(p);
        // The text gives the value as it would be printed, with columns and waypoints counted from
        // 1. Length alone does not decide: 100.500000 has ten characters for ten columns, but the
        // first belongs to the sign, and -5.00 is refused though it is shorter than its six
        // columns.
        EXPECT_EQ(PlanFileMisfit(p), r.misfit);
        EXPECT_FALSE(SavePlan(f.flpn, "X.VRT", p)) << r.misfit;
        EXPECT_EQ(ReadFile(JoinPath(f.flpn, "X.VRT")), "OLD\r\n") << r.misfit;
    }
    // The widest values that fit are written and read back.
    clsWaypoint p = SamplePlan();
    // These fill their columns to the last character: 99999 has five, -9999 five with its sign,
    // 999.99 six, and -180.000000 eleven.
    p.cruiseAltitude = 99999;
    p.climbVs = 9999;
    p.descentVs = -9999;
    p.cruiseSpeed = 999.99;
    p.depRunwayLength = 99999;
    p.arrLon = -180;
    EXPECT_EQ(PlanFileMisfit(p), "");
    ASSERT_TRUE(SavePlan(f.flpn, "X.VRT", p));
    ASSERT_EQ(f.Load("X.VRT"), kLoadOk);
    EXPECT_EQ(f.plan.cruiseAltitude, 99999);
    EXPECT_EQ(f.plan.descentVs, -9999);
    EXPECT_EQ(f.plan.cruiseSpeed, 999.99);
    EXPECT_EQ(f.plan.arrLon, -180);
}

TEST(SavePlan, ANameIsAFileInFlpnAndNothingElse) {
    // The CDU keys include "/" and ".": a typed name must not write outside FLPN, nor make a
    // file that has no name before its extension.
    Flpn f;
    for (const char* name :
         {"../X.VRT", "..\\X.VRT", "../../X", "SUB/X.VRT", "C:X.VRT", "", "..", ".", ".VRT",
          "..VRT", "...VRT", "A?.VRT", "*.VRT", "\x81\x8D.VRT", "A\x9D.VRT", "TAB\t.VRT"}) {
        // Both functions are asked because they must agree on what a plan name is.
        EXPECT_FALSE(SavePlan(f.flpn, name, SamplePlan())) << name;
        EXPECT_FALSE(IsPlanFileName(name)) << name;
    }
    EXPECT_TRUE(FindFiles(JoinPath(f.flpn, "*")).size() <= 2u);  // "." and ".." at most
    // This is where "../X.VRT" would have gone.
    EXPECT_FALSE(FileExists(f.dir / "X.VRT"));
    EXPECT_FALSE(FileExists(f.dir / "X"));
    // Dots and blanks inside a name are allowed, as long as something stands before the extension.
    EXPECT_TRUE(SavePlan(f.flpn, "KSEA.KPDX 2.VRT", SamplePlan()));
}

TEST(SavePlan, AReadOnlyPlanIsKeptAndAFileInTheWayIsLeftAlone) {
    namespace fs = std::filesystem;
    Flpn f;
    f.Write("X.VRT", {"OLD"});
    const std::string path = JoinPath(f.flpn, "X.VRT");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    // On POSIX, renaming a file over another needs write permission on the folder only, so the old
    // file's mode has to be respected by SavePlan itself.
    EXPECT_FALSE(SavePlan(f.flpn, "X.VRT", SamplePlan()));
    // The owner may write again, so that the next save is not refused for the mode.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(ReadFile(path), "OLD\r\n");

    // Something at the name of the new file is neither used nor removed.
    fs::create_directory(path + ".new");
    EXPECT_TRUE(SavePlan(f.flpn, "X.VRT", SamplePlan()));
    EXPECT_EQ(ReadFile(path), JoinLines(kLines));
    EXPECT_TRUE(fs::is_directory(path + ".new"));
}

TEST(SavePlan, DeviceNamesAreNoPlans) {
    Flpn f;
    // Windows takes these names for devices in upper or lower case and with any extension. Linux
    // would make ordinary files of them, which the count of the folder's files below would show.
    for (const char* name : {"COM1.VRT", "AUX.VRT", "CON.VRT", "NUL.VRT", "PRN.VRT", "LPT1.VRT",
                             "NUL.", "con.txt", "COM9"})
        EXPECT_FALSE(SavePlan(f.flpn, name, SamplePlan())) << name;
    EXPECT_TRUE(FindFiles(JoinPath(f.flpn, "*.*")).size() <= 2u);  // "." and ".." at most
}

#ifndef _WIN32
TEST(SavePlan, AWriteThatStopsHalfWayKeepsThePlanThatWasThere) {
    Flpn f;
    f.Write("X.VRT", {"OLD"});
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write beyond the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that SavePlan can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // With their line ends the first two lines take 93 and 86 bytes, 179 in all, so the write
    // breaks off in the ARR line. Only the soft limit is lowered, because a process may raise that
    // again without privileges.
    small.rlim_cur = 200;  // the AIR and DEP lines, not the rest
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = SavePlan(f.flpn, "X.VRT", SamplePlan());
    // The limit and the signal handler belong to the whole process, so both are put back before
    // any check can report a failure.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(JoinPath(f.flpn, "X.VRT")), "OLD\r\n");
    // The half-written new file must be gone as well, not left beside the plan.
    EXPECT_FALSE(FileExists(JoinPath(f.flpn, "X.VRT.new")));
}
#endif

#ifndef _WIN32
// A FIFO without a writer makes an ordinary open wait for ever; the alarm ends a test that
// waits instead of hanging the run.
TEST(LoadPlan, AFifoOrADirectoryIsNotListedAndNeverWaitedOn) {
    alarm(30);
    Flpn f;
    f.Write("X.VRT", kLines);
    ASSERT_EQ(mkfifo(JoinPath(f.flpn, "PIPE.VRT").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(JoinPath(f.flpn, "ROUTE.TXT").c_str(), 0644), 0);
    f.dir.Dir("FLPN/DIR.VRT");
    PagedList listed;
    ASSERT_TRUE(ListPlanFiles(f.flpn, "VRT", listed));
    EXPECT_EQ(listed.items, std::vector<std::string>{"X.VRT"});
    // The only TXT name is a FIFO, so the list is empty and the answer is false.
    EXPECT_FALSE(ListPlanFiles(f.flpn, "TXT", listed));
    // Chosen all the same (a name typed): the file that cannot be opened.
    f.plan.model = "KEPT";
    EXPECT_EQ(f.Load("PIPE.VRT"), kLoadCannotOpen);
    // The name is found whatever its case: otherwise this would be kLoadNotFound.
    EXPECT_EQ(f.Load("pipe.vrt"), kLoadCannotOpen);
    EXPECT_EQ(f.plan.model, "KEPT");
    // The alarm belongs to the process and would end a later test if it were left running.
    alarm(0);
}

TEST(SavePlan, AReplacedPlanKeepsItsMode) {
    Flpn f;
    f.Write("X.VRT", {"OLD"});
    const std::string path = JoinPath(f.flpn, "X.VRT");
    // 0600 is narrower than the mode a new file usually gets, so a replacement that did not copy
    // the mode would show.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(SavePlan(f.flpn, "X.VRT", SamplePlan()));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // st_mode also holds the file type, which the mask 0777 removes.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(path), JoinLines(kLines));
}
#endif

TEST(ListPlanFiles, ListsTheNamesOfTheExtensionSortedFiveAPage) {
    Flpn f;
    // Names alternate between upper and lower case. A sort by character code would put the six
    // PLAN names first, and plan11 would not follow PLAN10.
    for (int i = 0; i < 12; ++i)
        f.Write((i % 2 ? "plan" : "PLAN") + std::to_string(10 + i) + ".VRT", {});
    f.Write("route1.txt", {});
    f.Write("ROUTE2.TXT", {});
    f.Write("notes.VRTX", {});
    // The old item and page must not survive: the list is replaced and starts at page 1.
    PagedList files{{"stale"}, 2, 2};
    ASSERT_TRUE(ListPlanFiles(f.flpn, "VRT", files));
    ASSERT_EQ(files.items.size(), 12u);
    EXPECT_EQ(files.items[0], "PLAN10.VRT");
    EXPECT_EQ(files.items[1], "plan11.VRT");
    EXPECT_EQ(files.page, 1);
    // Twelve names at five a page take three pages.
    EXPECT_EQ(files.pageCount, 3);
    ASSERT_TRUE(ListPlanFiles(f.flpn, "TXT", files));
    // The extension matches in either case, and notes.VRTX was not among the VRT files because the
    // whole extension must match.
    EXPECT_EQ(files.items, (std::vector<std::string>{"route1.txt", "ROUTE2.TXT"}));

    files.page = 1;
    files.pageCount = 1;
    // Finding nothing gives false and also clears the items, so the TXT names do not stay on show.
    EXPECT_FALSE(ListPlanFiles(f.flpn, "PLN", files));
    EXPECT_TRUE(files.items.empty());
    EXPECT_FALSE(ListPlanFiles(f.dir / "NO-FLPN", "VRT", files));
    // The extension is checked too: one with path parts or wildcards must not list another folder.
    EXPECT_FALSE(ListPlanFiles(f.flpn, "/../*", files));
}

}  // namespace
