/*
 * Imports point lists of the GPS 1.1 text layout into a plan that already holds a route, and
 * checks what is replaced, kept or undone. The Import struct supplies a temporary FLPN folder and
 * that earlier plan. A test writes a file with Write, passes its name to Run and reads the result
 * code and the changed state. A line of the wrong layout undoes the points read so far, while a
 * field that is no number throws and leaves the points before it in the plan.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightplan/gps11.h"
#include "flightplan/plan_file.h"
#include "flightplan/route.h"
#include "navdata/files.h"
#include "navdata/text.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::JoinLines;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

// A point line has 47 characters: 5 for the ident, 20 for the name, then hemisphere, degrees,
// minutes and seconds of latitude and longitude with colons between them. The hemisphere digit is
// 0 for north or east, 1 for south or west.
const std::string kSea = "SEA  SEATTLE VORTAC      0:47:26:07:1:122:18:34";
const std::string kBangr = "BANGR                    0:47:38:38:1:122:54:54";

// A point line with the given degree, minute and second fields and hemispheres.
std::string Point(const std::string& latH, const std::string& latD, const std::string& latM,
                  const std::string& latS, const std::string& lonH, const std::string& lonD,
                  const std::string& lonM, const std::string& lonS) {
    // Five characters and twenty blanks put the first hemisphere at column 26, as in the constants
    // above. The fields go in unchecked, so a caller must pass the right widths unless the width
    // is what it tests.
    return "P    " + std::string(20, ' ') + latH + ":" + latD + ":" + latM + ":" + latS + ":" +
           lonH + ":" + lonD + ":" + lonM + ":" + lonS;
}

// The starting values are chosen to show a change: one SID waypoint S1, 2 SID legs and 1 STAR leg
// counted, page 4 of 4. A refused import must leave them so, a good one resets them.
struct Import {
    TempDir dir;
    std::string flpn = dir.Dir("FLPN");
    clsWaypoint plan;
    AircraftState aircraft;
    ProcedureLegCounts counts{2, 1};
    PagedList waypointPages{{}, 4, 4};

    Import() {
        plan.navData = "OLDNAME";
        plan.model = "B737";
        plan.depIdent = "KSEA";
        plan.arrIdent = "KPDX";
        plan.arrIlsFreq = "110.30";
        plan.sidName = "ALPHA1";
        AppendWaypoint(plan, WaypointArgs{"S1", "", "FIX", 1, 1, -1, -1, "", "SID"}, aircraft);
    }
    void Write(const std::string& name, const std::vector<std::string>& lines,
               const std::string& end = "\r\n") {
        WriteFile(JoinPath(flpn, name), JoinLines(lines, end));
    }
    int Run(const std::string& name) {
        return ImportGps11Plan(flpn, name, plan, counts, aircraft, waypointPages);
    }
};

TEST(Gps11, ImportsTheRouteAndKeepsProfileDepartureAndArrival) {
    Import t;
    // This file has bare LF line ends, the other tests mostly CRLF; both must load.
    t.Write("ROUTE1.TXT", {";GPS1.1 route", kSea, "; between", kBangr}, "\n");
    ASSERT_EQ(t.Run("ROUTE1.TXT"), kLoadOk);
    ASSERT_EQ(t.plan.wptCount, 2);
    EXPECT_EQ(t.plan.wptIdent[0], "SEA");
    EXPECT_EQ(t.plan.wptName[0], "SEATTLE VORTAC");
    // 47:26:07 is 47 + 1567 / 3600, about 47.435278. The longitude's hemisphere digit 1 makes
    // 122:18:34 negative, about -122.309444.
    EXPECT_DOUBLE_EQ(t.plan.wptLat[0], 47 + (26 * 60 + 7) / 3600.0);
    EXPECT_DOUBLE_EQ(t.plan.wptLon[0], -(122 + (18 * 60 + 34) / 3600.0));
    EXPECT_EQ(t.plan.wptKind[1], "FIX");
    EXPECT_EQ(t.plan.wptName[1], "");
    EXPECT_EQ(t.plan.wptSpeed[1], -1);
    EXPECT_EQ(t.plan.wptAltitude[1], -1);
    EXPECT_EQ(t.plan.wptFreq[1], "");
    EXPECT_EQ(t.plan.wptSegment[1], "WPT");
    EXPECT_GT(t.plan.legDistance[1], 0);
    EXPECT_EQ(t.plan.navData, "ROUTE1");
    EXPECT_EQ(t.plan.model, "B737");
    EXPECT_EQ(t.plan.depIdent, "KSEA");
    EXPECT_EQ(t.plan.arrIlsFreq, "110.30");
    EXPECT_EQ(t.plan.sidName, "");  // the old SID legs went with the old route
    EXPECT_EQ(t.counts.sidLegs, 0);
    EXPECT_EQ(t.counts.starLegs, 0);
    EXPECT_EQ(t.waypointPages.page, 1);
    EXPECT_EQ(t.waypointPages.pageCount, 1);
}

TEST(Gps11, OnlyCommentsImportAnEmptyRouteUnderTheFileName) {
    Import t;
    t.Write("EMPTY.TXT", {";one", ";two"});
    ASSERT_EQ(t.Run("EMPTY.TXT"), kLoadOk);
    EXPECT_EQ(t.plan.wptCount, 0);
    EXPECT_EQ(t.plan.navData, "EMPTY");
    // A file without a single line is an empty route too, and no error.
    t.Write("NOTHING.TXT", {});
    ASSERT_EQ(t.Run("NOTHING.TXT"), kLoadOk);
    EXPECT_EQ(t.plan.navData, "NOTHING");
}

TEST(Gps11, ALineThatBreaksTheLayoutUndoesTheImportAndNamesItsLine) {
    std::string dot = kBangr;
    // Index 29 is the colon between the degrees and minutes of the latitude, so the length stays
    // 47 and the separator alone is wrong.
    dot[29] = '.';  // column 30
    for (const std::string& bad :
         {kBangr.substr(0, 46), kBangr + " ", dot, std::string(), kBangr + std::string(300, ' ')}) {
        SCOPED_TRACE("'" + bad + "'");
        Import t;
        t.Write("BAD.TXT", {";comment", kSea, ";comment", bad, kSea});
        // The result carries the line number with comments counted: the bad line is the fourth. No
        // waypoint remains, neither the SEA read before it nor the old S1.
        EXPECT_EQ(t.Run("BAD.TXT"), kLoadBadLine + 4);
        EXPECT_EQ(t.plan.wptCount, 0);
        EXPECT_EQ(t.plan.navData, "OLDNAME");
        EXPECT_EQ(t.plan.depIdent, "KSEA");
    }
}

TEST(Gps11, OutOfRangeFieldsAreLimitedAndOnlyZeroIsNorthOrEast) {
    // Too large values are cut to 90 or 179 degrees and to 59 minutes or seconds, so 47:75 becomes
    // 47 + 59 / 60. A minute of -1 passes and is subtracted. The letters N and E give negative
    // values, since the digit 0 alone stands for the positive side.
    struct Row {
        std::string line;
        double lat, lon;
    } rows[] = {
        {Point("0", "47", "75", "00", "0", "180", "00", "00"), 47 + 59 / 60.0, 179},
        {Point("0", "95", "00", "99", "0", "008", "30", "00"), 90 + 59 / 3600.0, 8.5},
        {Point("1", "33", "30", "00", "1", "118", "24", "00"), -33.5, -118.4},
        {Point("S", "00", "30", "00", "W", "000", "00", "36"), -0.5, -0.01},
        {Point("N", "10", "00", "00", "E", "010", "00", "00"), -10, -10},
        {Point("0", " 5", "-1", "00", "0", "  7", "00", "00"), 5 - 1 / 60.0, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        Import t;
        t.Write("P.TXT", {r.line});
        ASSERT_EQ(t.Run("P.TXT"), kLoadOk);
        EXPECT_NEAR(t.plan.wptLat[0], r.lat, 1e-12);
        EXPECT_NEAR(t.plan.wptLon[0], r.lon, 1e-12);
    }
}

TEST(Gps11, APointAtZeroSouthAndWestIsSavedAsZero) {
    Import t;
    t.Write("ZERO.TXT", {Point("1", "00", "00", "00", "1", "000", "00", "00")});
    ASSERT_EQ(t.Run("ZERO.TXT"), kLoadOk);
    ASSERT_EQ(t.plan.wptCount, 1);
    // Negating a zero gives -0.0, which printf writes with a minus sign. Columns 33 to 53 of the
    // saved waypoint line must have blanks there.
    EXPECT_EQ(Mid(PlanFileLines(t.plan).back(), 33, 21), " 00.000000 000.000000");
}

// The old route is already gone when the exception leaves, but the name is not yet changed. BANGR,
// after the bad line, is not reached.
TEST(Gps11, AFieldThatIsNotANumberStopsWithThePointsBeforeItKept) {
    Import t;
    t.Write("N.TXT", {kSea, Point("0", "4X", "00", "00", "0", "010", "00", "00"), kBangr});
    EXPECT_THROW(t.Run("N.TXT"), ConversionError);
    EXPECT_EQ(t.plan.wptCount, 1);
    EXPECT_EQ(t.plan.wptIdent[0], "SEA");
    EXPECT_EQ(t.plan.navData, "OLDNAME");
    t.Write("T.TXT", {Point("0", "47", "00", "5 ", "0", "010", "00", "00")});  // a trailing blank
    EXPECT_THROW(t.Run("T.TXT"), ConversionError);
}

TEST(Gps11, NoNameOrAFileOutsideFlpnIsNotFound) {
    Import t;
    WriteFile(t.dir / "OUT.TXT", kSea + "\r\n");
    // OUT.TXT does exist one folder up, so a name followed out of FLPN would find it.
    for (const char* name : {"", "  ", "MISSING.TXT", "../OUT.TXT", "..\\OUT.TXT", "AUX.TXT",
                             "COM1.TXT", "CON.TXT", "NUL.TXT", "nul.", "LPT1.TXT"}) {
        EXPECT_EQ(t.Run(name), kLoadNotFound) << name;
        EXPECT_EQ(t.plan.wptCount, 1);
        EXPECT_EQ(t.counts.sidLegs, 2);
    }
    t.dir.Dir("FLPN/DIR.TXT");
    EXPECT_EQ(t.Run("DIR.TXT"), kLoadCannotOpen);
    EXPECT_EQ(t.plan.wptIdent[0], "S1");
}

TEST(Gps11, AFullPlanRefusesTheRestSilently) {
    Import t;
    // The plan holds 512 waypoints, so the last 8 of these 520 are dropped and the result is still
    // kLoadOk.
    t.Write("BIG.TXT", std::vector<std::string>(520, kSea), "\n");
    ASSERT_EQ(t.Run("BIG.TXT"), kLoadOk);
    EXPECT_EQ(t.plan.wptCount, kMaxWaypoints);
    EXPECT_EQ(t.plan.navData, "BIG");
}

}  // namespace
