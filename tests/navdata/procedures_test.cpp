/*
 * Lists, loads and removes SID and STAR files in a temporary DATA directory. A procedure is looked
 * for under SID or STAR in the directory named after the departure or arrival airport. Loading
 * takes out the legs of the previous procedure of that kind, inserts the new ones before or behind
 * the route and sets the name last. ProcedureLegCounts carries the number of legs from one load to
 * the next, so plan and counts belong together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightplan/procedure_legs.h"
#include "flightplan/route.h"
#include "navdata/files.h"
#include "navdata/text.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::JoinLines;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

// Leg lines: the nav.txt columns, then speed (60-65) and altitude (66-70).
const std::string kSeaLeg =
    "SEA  SEATTLE VORTAC           47.435361-122.309611116.80DMV250   5000 ";
// Eleven blanks end the line, six for the speed and five for the altitude. They have to stay,
// because the line reaches the required 70 characters only with them.
const std::string kBangrLeg =
    "BANGR                         47.643903-122.914914      FIX           ";
const std::string kHarobLeg =
    "HAROB                         47.243333-123.040833      FIX0.78  12000";
// The altitude field is "5A00 ", while everything before it can be converted.
const std::string kBadAltitudeLeg =
    "JAWBN                         48.031739-122.843239      FIX      5A00 ";

// Each test gets its own directory, plan and counts. The member dir has to stay before data, whose
// initializer uses it.
struct Fixture {
    TempDir dir;
    std::string data = dir.Dir("DATA");
    clsWaypoint plan;
    AircraftState aircraft;
    ProcedureLegCounts counts;
    PagedList waypointPages;

    Fixture() {
        plan.depIdent = "KSEA";
        plan.arrIdent = "KPDX";
    }
    void Write(const std::string& relative, const std::vector<std::string>& lines,
               const std::string& end = "\r\n") {
        std::string path = dir / ("DATA/" + relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, JoinLines(lines, end));
    }
    // All these waypoints share one position; only their order, identifiers and segment tags
    // matter to the tests.
    void Append(const char* ident, const char* segment = "WPT") {
        WaypointArgs w{ident, "", "FIX", 47, -122};
        w.segment = segment;
        AppendWaypoint(plan, w, aircraft);
    }
    // Puts the whole plan into one text such as "SID:SEA WPT:OLM", so one comparison checks order,
    // tags and count.
    std::string Route() const {
        std::string s;
        for (int i = 0; i < plan.wptCount; ++i)
            s += (i ? " " : "") + plan.wptSegment[i] + ":" + plan.wptIdent[i];
        return s;
    }
    // Plan and counts are passed on from call to call, which lets a second Load replace what the
    // first one inserted.
    bool Load(ProcedureKind kind, const std::string& name) {
        return LoadProcedure(data, plan, kind, name, counts, aircraft, waypointPages);
    }
};

// The extension counts in either letter case, and it must end the name: x.txt.bak is left out.
TEST(ListProcedures, ListsTheTxtFilesOfTheAirportSorted) {
    Fixture f;
    for (const char* name : {"charlie3.txt", "ALPHA1.txt", "Bravo2.TXT", "notes.doc", "x.txt.bak"})
        f.Write(std::string("SID/KSEA/") + name, {});
    PagedList files;
    files.items = {"stale"};
    ASSERT_TRUE(ListProcedures(f.data, f.plan, ProcedureKind::Sid, files));
    EXPECT_EQ(files.items, (std::vector<std::string>{"ALPHA1.txt", "Bravo2.TXT", "charlie3.txt"}));
    EXPECT_EQ(files.pageCount, 1);
    EXPECT_FALSE(ListProcedures(f.data, f.plan, ProcedureKind::Star, files));  // no directory
    EXPECT_TRUE(files.items.empty());
}

TEST(ListProcedures, ElevenFilesMakeThreePagesOfFive) {
    Fixture f;
    // The numbers run from 10 to 20. Eleven files at five to a page need three pages, the last
    // with one file.
    for (int i = 0; i < 11; ++i)
        f.Write("STAR/KPDX/S" + std::to_string(10 + i) + ".txt", {});
    PagedList files;
    files.page = 2;
    ASSERT_TRUE(ListProcedures(f.data, f.plan, ProcedureKind::Star, files));
    EXPECT_EQ(files.page, 1);
    EXPECT_EQ(files.pageCount, 3);
}

TEST(ListProcedures, AnAirportIdentifierThatIsNotAPlainNameLeadsNowhere) {
    // The identifier comes from data and plan files; "../." would list DATA/*.txt.
    Fixture f;
    // These files give a wrong path something to find: ".." would lead to apt.txt, and an empty
    // identifier to x.txt in SID itself.
    f.Write("apt.txt", {});
    f.Write("SID/x.txt", {});
    PagedList files;
    // COM1, NUL, AUX and CON are device names on Windows, in either letter case and even with an
    // extension, so they cannot serve as directory names.
    for (const char* ident : {"../.", "..", "", "   ", "A/B", "COM1", "NUL", "aux", "CON.X"}) {
        f.plan.depIdent = ident;
        EXPECT_FALSE(ListProcedures(f.data, f.plan, ProcedureKind::Sid, files)) << ident;
        EXPECT_TRUE(ProcedureDirectory(f.data, f.plan, ProcedureKind::Sid).empty());
    }
    f.plan.depIdent = "KSEA ";  // trailing blanks are not part of it
    EXPECT_EQ(ProcedureDirectory(f.data, f.plan, ProcedureKind::Sid),
              JoinPath(JoinPath(f.data, "SID"), "KSEA"));
}

TEST(LoadProcedure, OnlyLegLinesOfSeventyCharactersOrMoreCount) {
    Fixture f;
    // The cut copy of the SEA leg lacks only its final blank and is skipped at 69 characters. The
    // BANGR line starting with a semicolon has the full length and is skipped as a remark. The
    // HAROB leg counts in spite of 250 extra characters.
    f.Write("SID/KSEA/ALPHA1.txt",
            {"; SEATTLE ALPHA ONE DEPARTURE", "", kSeaLeg, kSeaLeg.substr(0, 69),
             ";" + kBangrLeg.substr(1), kBangrLeg, kHarobLeg + std::string(250, 'x')},
            "\n");
    f.Append("OLM");
    ASSERT_TRUE(f.Load(ProcedureKind::Sid, "ALPHA1.txt"));
    EXPECT_EQ(f.Route(), "SID:SEA SID:BANGR SID:HAROB WPT:OLM");
    EXPECT_EQ(f.counts.sidLegs, 3);
    EXPECT_EQ(f.plan.sidName, "ALPHA1");
    EXPECT_EQ(f.plan.wptFreq[0], "116.80");
    EXPECT_EQ(f.plan.wptKind[0], "DMV");
    EXPECT_EQ(f.plan.wptSpeed[0], 250);
    EXPECT_EQ(f.plan.wptAltitude[0], 5000);
    EXPECT_EQ(f.plan.wptSpeed[1], -1);  // blank constraints
    EXPECT_EQ(f.plan.wptAltitude[1], -1);
    EXPECT_EQ(f.plan.wptSpeed[2], 0.78);
    EXPECT_EQ(f.plan.wptAltitude[2], 12000);
    EXPECT_EQ(f.waypointPages.pageCount, 1);
    EXPECT_GT(f.plan.legDistance[3], 0);
}

TEST(LoadProcedure, ASecondSidReplacesTheFirstAndLeavesTheRestOfTheRoute) {
    Fixture f;
    f.Write("SID/KSEA/ALPHA1.txt", {kSeaLeg, kBangrLeg});
    f.Write("SID/KSEA/BRAVO2.txt", {kHarobLeg});
    f.Append("OLM");
    f.Append("BTG", "STA");
    // BTG was put in by hand, so its count has to be set by hand too; loading a SID must leave it
    // alone.
    f.counts.starLegs = 1;
    ASSERT_TRUE(f.Load(ProcedureKind::Sid, "ALPHA1.txt"));
    ASSERT_TRUE(f.Load(ProcedureKind::Sid, "BRAVO2.txt"));
    EXPECT_EQ(f.Route(), "SID:HAROB WPT:OLM STA:BTG");
    EXPECT_EQ(f.counts.sidLegs, 1);
    EXPECT_EQ(f.counts.starLegs, 1);
    EXPECT_EQ(f.plan.sidName, "BRAVO2");
}

TEST(LoadProcedure, AStarGoesAfterEveryWaypointOfTheRoute) {
    Fixture f;
    f.Write("STAR/KPDX/OLM1.txt", {kSeaLeg, kBangrLeg});
    f.Write("STAR/KPDX/A_VERY_LONG_STAR_1.TXT", {kHarobLeg});  // 20 characters before ".TXT"
    f.Append("W1");
    ASSERT_TRUE(f.Load(ProcedureKind::Star, "OLM1.txt"));
    f.Append("W2");  // en route after the first STAR
    // W2 now stands behind the legs of OLM1. These are taken out of the middle, and HAROB then
    // goes to the very end.
    ASSERT_TRUE(f.Load(ProcedureKind::Star, "A_VERY_LONG_STAR_1.TXT"));
    EXPECT_EQ(f.Route(), "WPT:W1 WPT:W2 STA:HAROB");
    EXPECT_EQ(f.counts.starLegs, 1);
    // The name is cut to twelve characters, after the extension is removed.
    EXPECT_EQ(f.plan.starName, "A_VERY_LONG_");
}

TEST(LoadProcedure, ALegThatIsNotANumberStopsTheLoadingButKeepsTheLegsBefore) {
    Fixture f;
    f.Write("SID/KSEA/BAD.txt", {kSeaLeg, kBadAltitudeLeg, kBangrLeg});
    f.plan.sidName = "OLD";
    // SEA is in the plan and counted before the second leg throws, so a later load can still
    // remove it. BANGR is never reached, and the name is not set.
    EXPECT_THROW(f.Load(ProcedureKind::Sid, "BAD.txt"), ConversionError);
    EXPECT_EQ(f.Route(), "SID:SEA");
    EXPECT_EQ(f.counts.sidLegs, 1);
    EXPECT_EQ(f.plan.sidName, "OLD");
}

TEST(LoadProcedure, AFileThatCannotBeReadChangesNothing) {
    Fixture f;
    f.Write("SID/KSEA/ALPHA1.txt", {kSeaLeg});
    // "../../apt.txt" would reach this file from SID/KSEA, and it holds a valid leg, so following
    // that path would change the route.
    f.Write("apt.txt", {kSeaLeg});
    ASSERT_TRUE(f.Load(ProcedureKind::Sid, "ALPHA1.txt"));
    for (const char* name :
         {"MISSING.txt", "../../apt.txt", "..", "", "CON.txt", "AUX.txt", "COM1.txt", "NUL."}) {
        // The refusal has to come before the old legs are removed, or a mistyped name would cost
        // the pilot the loaded SID.
        EXPECT_FALSE(f.Load(ProcedureKind::Sid, name)) << name;
        EXPECT_EQ(f.Route(), "SID:SEA");
        EXPECT_EQ(f.counts.sidLegs, 1);
        EXPECT_EQ(f.plan.sidName, "ALPHA1");
    }
}

TEST(LoadProcedure, TheLastLegCountsWithoutItsLineEnd) {
    Fixture f;
    WriteFile(f.dir.Dir("DATA/STAR/KPDX") + "/END.txt", kSeaLeg + "\n" + kHarobLeg);
    ASSERT_TRUE(f.Load(ProcedureKind::Star, "END.txt"));
    EXPECT_EQ(f.Route(), "STA:SEA STA:HAROB");
}

// An empty file can be read, so it counts as a procedure without legs, unlike a missing file.
TEST(LoadProcedure, AnEmptyFileRemovesTheOldLegsAndGivesTheName) {
    Fixture f;
    f.Write("SID/KSEA/ALPHA1.txt", {kSeaLeg});
    f.Write("SID/KSEA/EMPTY.txt", {});
    ASSERT_TRUE(f.Load(ProcedureKind::Sid, "ALPHA1.txt"));
    ASSERT_TRUE(f.Load(ProcedureKind::Sid, "EMPTY.txt"));
    EXPECT_EQ(f.plan.wptCount, 0);
    EXPECT_EQ(f.counts.sidLegs, 0);
    EXPECT_EQ(f.plan.sidName, "EMPTY");
}

TEST(LoadProcedure, AFullPlanRefusesLegsThatAreStillCounted) {
    Fixture f;
    f.Write("SID/KSEA/ALPHA1.txt", {kSeaLeg, kBangrLeg});
    // One place stays free: SEA takes it, and BANGR is refused.
    for (int i = 0; i < kMaxWaypoints - 1; ++i)
        f.Append("W");
    ASSERT_TRUE(f.Load(ProcedureKind::Sid, "ALPHA1.txt"));
    EXPECT_EQ(f.plan.wptCount, kMaxWaypoints);
    EXPECT_EQ(f.plan.wptIdent[0], "SEA");
    // The count may exceed the legs in the plan. Removal copes with that, as it stops when no more
    // tagged waypoints are found.
    EXPECT_EQ(f.counts.sidLegs, 2);
    // The division is in whole numbers: 4 waypoints would give 4 / 5 + 1 = 1 page.
    EXPECT_EQ(f.waypointPages.pageCount, kMaxWaypoints / 5 + 1);
}

// Deletion starts at the front of the plan, so S1 and S2 go and S3 stays, whatever stands between
// them.
TEST(RemoveProcedureLegs, DeletesAsManyTaggedWaypointsAsCountedThenZero) {
    Fixture f;
    f.Append("S1", "SID");
    f.Append("W1");
    f.Append("S2", "SID");
    f.Append("S3", "SID");
    f.counts.sidLegs = 2;  // only two of them belong to the current SID
    RemoveProcedureLegs(f.plan, ProcedureKind::Sid, f.counts, f.aircraft);
    EXPECT_EQ(f.Route(), "WPT:W1 SID:S3");
    EXPECT_EQ(f.counts.sidLegs, 0);

    f.counts.starLegs = 4;  // a count left from before a reset finds nothing to delete
    RemoveProcedureLegs(f.plan, ProcedureKind::Star, f.counts, f.aircraft);
    EXPECT_EQ(f.Route(), "WPT:W1 SID:S3");
    EXPECT_EQ(f.counts.starLegs, 0);
}

}  // namespace
