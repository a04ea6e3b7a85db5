/*
 * Writes small apt.txt, nav.txt, fix.txt and navdecl.txt files into a temporary DATA directory and
 * checks what the lookups make of them. A search turns matching fixed-width lines into list
 * entries, and an entry then fills the departure, the arrival or a waypoint of a clsWaypoint plan.
 * Columns alone separate the fields, so one blank more or less in a sample line shifts all that
 * follows it. The NavDatabase is built before its files are written, so a search cannot rely on
 * anything read at construction.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flightplan/database_entries.h"
#include "flightplan/route.h"
#include "flightplan/waypoint.h"
#include "navdata/text.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::JoinLines;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

// Records of Seattle-Tacoma and the navaids around it, converted by hand from the X-Plane
// format files that FlightGear ships (apt.dat 1000, nav.dat 810, fix.dat 600, data cycle
// 2013.10; (c) 2013 Robin A. Peel, GNU GPL version 2 or later).
const std::string k16L = "KSEASeattle Tacoma Intl     16L 47.463797-122.30775218011901110.30180";
// Widths in an airport line: identifier 4, name 24, runway 3, latitude 10, longitude 11, heading
// 3, length 5, ILS frequency 6, ILS course 3. The end of this one, 00011901110.30360, therefore
// splits into 000, 11901, 110.30 and 360.
const std::string k34R = "KSEASeattle Tacoma Intl     34R 47.431175-122.30804100011901110.30360";
// The length is right-aligned in its five columns, and nine blanks stand for the missing ILS
// frequency and course.
const std::string k16C = "KSEASeattle Tacoma Intl     16C 47.463811-122.310988180 9426         ";
// Widths in a navaid line: identifier 5, name 24, latitude 10, longitude 11, frequency 6, kind 3,
// together 59.
const std::string kSea = "SEA  SEATTLE VORTAC           47.435361-122.309611116.80DMV";
const std::string kOlm = "OLM  OLYMPIA VORTAC           46.971639-122.901833113.40DMV";
const std::string kZvr = "ZVR  SEA ISLAND NDB           49.191389-123.219722368   NDB";
// Fix lines use the same columns with a blank name and end after the longitude, at 50 characters.
const std::string kBangr = "BANGR                         47.643903-122.914914";
const std::string kHarob = "HAROB                         47.243333-123.040833";

// Members are built in the order of declaration, and the initializer of db calls dir.Dir, so dir
// has to stay first.
struct Database {
    TempDir dir;
    NavDatabase db{dir.Dir("DATA")};
    void Write(const char* file, const std::vector<std::string>& lines,
               const std::string& end = "\r\n") {
        WriteFile(dir / (std::string("DATA/") + file), JoinLines(lines, end));
    }
};

// The identifier is brought to exactly four characters before it is compared with the start of
// each line.
TEST(FindAirport, MatchesTheIdentifierPaddedOrCutToFourCharactersExactly) {
    Database d;
    // The lines are out of order on purpose, so the expected lists show the sorting as well as the
    // selection.
    d.Write("apt.txt",
            {k34R, "KSE Short Field             09  47.000000-122.000000090 2000         ", k16L,
             "ksealower case", "KSE", std::string(300, 'K'), k16C});
    PagedList list;
    // An entry from an earlier search must be replaced, not kept in front of the new ones.
    list.items = {"stale"};
    ASSERT_TRUE(d.db.FindAirport("KSEA", list));
    // The three entries agree in their first 28 characters, so the runway decides the order: 16C,
    // 16L, 34R.
    EXPECT_EQ(list.items, (std::vector<std::string>{k16C, k16L, k34R}));
    EXPECT_EQ(list.page, 1);
    EXPECT_EQ(list.pageCount, 1);

    ASSERT_TRUE(d.db.FindAirport("KSEAX", list));  // cut to four characters
    EXPECT_EQ(list.items.size(), 3u);
    ASSERT_TRUE(d.db.FindAirport("KSE", list));  // blank-padded: only the line of "KSE "
    // The search text is padded but the lines are not: the bare line "KSE" has three characters
    // and does not equal "KSE ".
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(Left(list.items[0], 9), "KSE Short");
    ASSERT_TRUE(d.db.FindAirport("ksea", list));  // letter case counts
    EXPECT_EQ(list.items, (std::vector<std::string>{"ksealower case"}));
    ASSERT_TRUE(d.db.FindAirport("KKKK", list));  // a long line is kept to 255 characters
    EXPECT_EQ(list.items, (std::vector<std::string>{std::string(255, 'K')}));

    // A search without a match also clears the list that the previous search filled.
    EXPECT_FALSE(d.db.FindAirport("KPDX", list));
    EXPECT_TRUE(list.items.empty());
}

// Airport lists show six entries to a page and the page count rounds up: 6 entries give 1 page, 7
// give 2.
TEST(FindAirport, SixRunwaysFillOnePageAndSevenTwo) {
    for (int runways : {6, 7}) {
        Database d;
        std::vector<std::string> lines;
        for (int i = 0; i < runways; ++i)
            lines.push_back("KBFI" + std::string(1, 'A' + i));
        d.Write("apt.txt", lines, "\n");
        PagedList list;
        // A page number left from an earlier list must go back to 1.
        list.page = 3;
        ASSERT_TRUE(d.db.FindAirport("KBFI", list));
        EXPECT_EQ(list.page, 1);
        EXPECT_EQ(list.pageCount, runways == 6 ? 1 : 2);
    }
}

// The underscore shows which way the letters are folded. Its code 95 lies after the capitals (65
// to 90) but before the small letters (from 97), so it comes last only if the comparison is made
// in capitals.
TEST(FindAirport, SortsWithoutRegardToLetterCase) {
    Database d;
    d.Write("apt.txt", {"KSEAcharlie", "KSEABravo", "KSEAalpha", "KSEA_under"});
    PagedList list;
    ASSERT_TRUE(d.db.FindAirport("KSEA", list));
    EXPECT_EQ(list.items,
              (std::vector<std::string>{"KSEAalpha", "KSEABravo", "KSEAcharlie", "KSEA_under"}));
}

// WriteFile is called directly here to leave the second record without a line end; a reader that
// waits for one would lose runway 16L.
TEST(FindAirport, TheLastLineCountsWithoutItsLineEnd) {
    Database d;
    WriteFile(d.dir / "DATA/apt.txt", k34R + "\r\n" + k16L);
    PagedList list;
    ASSERT_TRUE(d.db.FindAirport("KSEA", list));
    EXPECT_EQ(list.items, (std::vector<std::string>{k16L, k34R}));
}

TEST(FindAirport, MissingOrEmptyFilesFindNothing) {
    Database d;
    PagedList list;
    EXPECT_FALSE(d.db.FindAirport("KSEA", list));
    d.Write("apt.txt", {});
    EXPECT_FALSE(d.db.FindAirport("KSEA", list));
    EXPECT_FALSE(d.db.FindAirport("", list));
}

// What a lookup changes or needs besides the database. A test passes the same Route to several
// lookups, so plan and selection carry over from one to the next.
struct Route {
    clsWaypoint plan;
    AircraftState aircraft;
    PagedList selection;
};

// Positions count from zero. SEA goes to 0, OLM is asked for at 7 and lands at 1, then BANGR at 1
// pushes OLM to 2.
TEST(FindWaypoint, OneEntryIsInsertedAtThePositionOrAppended) {
    Database d;
    d.Write("nav.txt", {kSea, kOlm, kZvr});
    d.Write("fix.txt", {kBangr, kHarob}, "\n");
    Route r;
    EXPECT_EQ(FindWaypoint(d.db, "SEA", 0, r.plan, r.aircraft, r.selection), WaypointLookup::Added);
    EXPECT_EQ(FindWaypoint(d.db, "OLM", 7, r.plan, r.aircraft, r.selection),
              WaypointLookup::Added);  // beyond the last: appended
    EXPECT_EQ(FindWaypoint(d.db, "BANGR", 1, r.plan, r.aircraft, r.selection),
              WaypointLookup::Added);  // inserted between
    ASSERT_EQ(r.plan.wptCount, 3);
    EXPECT_EQ(r.plan.wptIdent[0], "SEA");
    EXPECT_EQ(r.plan.wptIdent[1], "BANGR");
    EXPECT_EQ(r.plan.wptIdent[2], "OLM");
    EXPECT_EQ(r.plan.wptKind[1], "FIX");
    EXPECT_EQ(r.plan.wptSegment[2], "WPT");
    // BANGR to OLM is 0.672 degrees of latitude, about 40.3 NM. The direct leg from SEA was about
    // 37 NM, so a distance not recomputed after the insertion would fail here.
    EXPECT_GT(r.plan.legDistance[2], 40);  // the legs are computed
    // The selection holds the entry of the latest lookup even when it was added at once. Three
    // characters in front of the line tell which file it came from.
    EXPECT_EQ(r.selection.items, (std::vector<std::string>{"FIX" + kBangr}));
}

TEST(FindWaypoint, AnIdentifierOfANavaidAndAFixGivesTheSelectionWithTheFixFirst) {
    Database d;
    // In the last line the identifier fills all five columns, so VORTALONG ONE reads as VORTA with
    // the name LONG ONE.
    d.Write("nav.txt", {kOlm, "VOR  SHORT ONE                47.000000-122.000000113.00VOR",
                        "VORTALONG ONE                 47.000000-122.000000114.00VOR"});
    d.Write("fix.txt", {"OLM                           46.971639-122.901833"});
    Route r;
    ASSERT_EQ(FindWaypoint(d.db, "OLM", 0, r.plan, r.aircraft, r.selection),
              WaypointLookup::Several);
    ASSERT_EQ(r.selection.items.size(), 2u);
    EXPECT_EQ(Left(r.selection.items[0], 3), "FIX");
    EXPECT_EQ(r.selection.items[1], "NAV" + kOlm);
    EXPECT_EQ(r.selection.pageCount, 1);
    EXPECT_EQ(r.plan.wptCount, 0);  // the selection page inserts it later

    // "VOR" is "VOR  ", not the "VORTA" of VORTAC.
    ASSERT_EQ(FindWaypoint(d.db, "VOR", 0, r.plan, r.aircraft, r.selection), WaypointLookup::Added);
    EXPECT_EQ(r.plan.wptName[0], "SHORT ONE");
}

// The three stages share one Database and one Route, so the final check covers the selection after
// all of them.
TEST(FindWaypoint, NothingFoundInMissingFilesOrShortLines) {
    Database d;
    Route r;
    EXPECT_EQ(FindWaypoint(d.db, "SEA", 0, r.plan, r.aircraft, r.selection),
              WaypointLookup::NotFound);
    d.Write("nav.txt", {});
    d.Write("fix.txt", {});
    EXPECT_EQ(FindWaypoint(d.db, "SEA", 0, r.plan, r.aircraft, r.selection),
              WaypointLookup::NotFound);
    d.Write("nav.txt", {"SEA", "SE", ""});  // shorter than the identifier field
    EXPECT_EQ(FindWaypoint(d.db, "SEA", 0, r.plan, r.aircraft, r.selection),
              WaypointLookup::NotFound);
    EXPECT_TRUE(r.selection.items.empty());
}

// The conversion has to succeed before the plan is touched. All three lines match the identifier,
// even "SEA  ", which fills the five columns exactly and has nothing behind them.
TEST(FindWaypoint, APositionThatIsNotANumberLeavesThePlanUnchanged) {
    for (const std::string& bad :
         {std::string("SEA  SEATTLE VORTAC           47.4X5361-122.309611116.80DMV"),
          std::string("SEA  SEATTLE VORTAC           47.435361"),  // the longitude is missing
          std::string("SEA  ")}) {
        SCOPED_TRACE(bad);
        Database d;
        d.Write("nav.txt", {bad});
        Route r;
        // One waypoint is already in the plan, so a half-made insertion at position 0 would move
        // OLM or change the count.
        AppendWaypoint(r.plan, WaypointArgs{"OLM", "", "DMV", 46.9, -122.9}, r.aircraft);
        EXPECT_THROW(FindWaypoint(d.db, "SEA", 0, r.plan, r.aircraft, r.selection),
                     ConversionError);
        EXPECT_EQ(r.plan.wptCount, 1);
        EXPECT_EQ(r.plan.wptIdent[0], "OLM");
    }
}

// Added means that the lookup found a single entry, not that the plan took it; a caller that must
// know has to compare wptCount.
TEST(FindWaypoint, AFullPlanRefusesTheWaypointButTheLookupFoundIt) {
    Database d;
    d.Write("fix.txt", {kBangr});
    Route r;
    // The latitudes differ by 0.01 degrees so that no two neighbouring waypoints coincide.
    for (int i = 0; i < kMaxWaypoints; ++i)
        ASSERT_TRUE(AppendWaypoint(r.plan, WaypointArgs{"W", "", "FIX", i * 0.01, 0}, r.aircraft));
    EXPECT_EQ(FindWaypoint(d.db, "BANGR", 3, r.plan, r.aircraft, r.selection),
              WaypointLookup::Added);
    EXPECT_EQ(r.plan.wptCount, kMaxWaypoints);
    EXPECT_EQ(r.plan.wptIdent[3], "W");
}

// The prefix decides how an entry is read: behind NAV the kind and frequency columns count, behind
// FIX they are ignored.
TEST(WaypointFromEntry, NavaidsKeepKindAndFrequencyAsTheyStandFixesGetFix) {
    WaypointArgs sea = WaypointFromEntry("NAV" + kSea);
    EXPECT_EQ(sea.ident, "SEA");
    EXPECT_EQ(sea.name, "SEATTLE VORTAC");
    EXPECT_DOUBLE_EQ(sea.lat, 47.435361);
    EXPECT_DOUBLE_EQ(sea.lon, -122.309611);
    EXPECT_EQ(sea.kind, "DMV");
    EXPECT_EQ(sea.freq, "116.80");
    // -1 stands for no speed and no altitude, since navaid lines carry neither.
    EXPECT_EQ(sea.speed, -1);
    EXPECT_EQ(sea.altitude, -1);
    EXPECT_EQ(sea.segment, "WPT");
    // The frequency keeps its six columns with the trailing blanks, whereas identifier and name
    // are trimmed.
    EXPECT_EQ(WaypointFromEntry("NAV" + kZvr).freq, "368   ");

    WaypointArgs bangr = WaypointFromEntry("FIX" + kBangr);
    EXPECT_EQ(bangr.ident, "BANGR");
    EXPECT_EQ(bangr.name, "");
    EXPECT_EQ(bangr.kind, "FIX");
    EXPECT_EQ(bangr.freq, "");
    // A fix line with navaid columns still gives a fix.
    EXPECT_EQ(WaypointFromEntry("FIX" + kSea).kind, "FIX");
    // With no line behind the prefix the latitude is an empty text, which is not a number.
    EXPECT_THROW(WaypointFromEntry("FIX"), ConversionError);
}

TEST(AirportEntry, FillsTheDepartureOrArrivalFieldByField) {
    clsWaypoint plan;
    SetDepartureFromEntry(plan, k16L);
    EXPECT_EQ(plan.depIdent, "KSEA");
    // Airport names keep their full 24 columns, unlike the trimmed names of waypoints.
    EXPECT_EQ(plan.depName, "Seattle Tacoma Intl     ");
    EXPECT_EQ(plan.depRunway, "16L");
    EXPECT_DOUBLE_EQ(plan.depLat, 47.463797);
    EXPECT_DOUBLE_EQ(plan.depLon, -122.307752);
    EXPECT_EQ(plan.depRunwayHeading, 180);
    EXPECT_EQ(plan.depRunwayLength, 11901);
    EXPECT_EQ(plan.depIlsFreq, "110.30");
    EXPECT_EQ(plan.depIlsCourse, 180);

    // A runway without ILS: the frequency becomes empty, the course stays as it was.
    SetDepartureFromEntry(plan, k16C);
    EXPECT_EQ(plan.depRunway, "16C");
    EXPECT_EQ(plan.depRunwayLength, 9426);
    EXPECT_EQ(plan.depIlsFreq, "");
    // This 180 is still the course of 16L, so the course means something only while depIlsFreq is
    // not empty.
    EXPECT_EQ(plan.depIlsCourse, 180);

    SetArrivalFromEntry(plan, k34R);
    EXPECT_EQ(plan.arrRunway, "34R");
    EXPECT_EQ(plan.arrIlsCourse, 360);
    // Departure and arrival have separate fields, and filling one leaves the other alone.
    EXPECT_EQ(plan.depRunway, "16C");
}

// Each field is stored as soon as it is converted, so an exception leaves a mixture: here the
// identifier and position of KBFI with the heading and length of KSEA.
TEST(AirportEntry, AFieldThatIsNotANumberStopsAfterTheFieldsBeforeIt) {
    clsWaypoint plan;
    SetArrivalFromEntry(plan, k16L);
    const std::string badHeading =
        "KBFIBoeing Field King Co    14R 47.538000-122.3040001X010000         ";
    EXPECT_THROW(SetArrivalFromEntry(plan, badHeading), ConversionError);
    EXPECT_EQ(plan.arrIdent, "KBFI");
    EXPECT_DOUBLE_EQ(plan.arrLat, 47.538);
    EXPECT_EQ(plan.arrRunwayHeading, 180);  // from before
    EXPECT_EQ(plan.arrRunwayLength, 11901);
    // The missing name is stored as empty before the empty latitude throws.
    EXPECT_THROW(SetArrivalFromEntry(plan, "KPDX"), ConversionError);  // a line cut short
    EXPECT_EQ(plan.arrIdent, "KPDX");
    EXPECT_EQ(plan.arrName, "");
}

// The declination of each VOR of the plan from navdecl.txt: the line of the same identifier and
// frequency nearest to the waypoint, within 10 NM.
TEST(StationDeclinations, EachVorOfThePlanByIdentifierFrequencyAndPosition) {
    Database d;
    // A line is a navaid line of 59 columns followed by the declination in six more, such as "
    // 19.0".
    d.Write("navdecl.txt",
            {kSea + "  19.0",
             "SEA  SEA ELSEWHERE            10.000000  20.000000116.80DMV   3.0",  // far away
             "OLM  OLYMPIA VORTAC           46.990000-122.901833113.40DMV  17.5",  // further
             kOlm + "  19.0",
             "TCM  MCCHORD VORTAC           47.147667-122.475028109.60DMV  2X.0",  // not a number
             "PAE  PAINE VOR-DME            47.919833-122.277833110.60DMV  20.0",
             "PDX  PORTLAND VOR-DME         45.593694-122.606278111.80DMV",  // no declination
             kZvr + "  17.9"});
    // The further OLM line comes first in the file, so taking the first match would give 17.5
    // instead of 19.0. ZVR agrees in identifier, frequency and position and still gets nothing,
    // because its kind is NDB.
    struct Row {
        WaypointArgs w;
        bool known;
        double declination;
    } rows[] = {
        {{"SEA", "", "DMV", 47.435361, -122.309611, -1, -1, "116.80"}, true, 19.0},
        {{"OLM", "", "DMV", 46.975, -122.9, -1, -1, "113.40"}, true, 19.0},  // 0.2 and 0.9 NM
        {{"TCM", "", "DMV", 47.147667, -122.475028, -1, -1, "109.60"}, false, 0},
        {{"PAE", "", "VOR", 47.919833, -122.277833, -1, -1, "110.70"}, false, 0},  // frequency
        {{"PAE", "", "VOR", 48.12, -122.277833, -1, -1, "110.60"}, false, 0},      // 12 NM off
        {{"PDX", "", "DMV", 45.593694, -122.606278, -1, -1, "111.80"}, false, 0},
        {{"ZVR", "", "NDB", 49.191389, -123.219722, -1, -1, "368   "}, false, 0},
        {{"SEA", "", "FIX", 47.435361, -122.309611, -1, -1, ""}, false, 0},
    };
    clsWaypoint plan;
    // Appending in table order makes the index of a row the index of its waypoint.
    for (const Row& r : rows)
        ASSERT_TRUE(AppendWaypoint(plan, r.w, AircraftState{}));
    SetStationDeclinations(plan, d.db.DataDir());
    for (int i = 0; i < plan.wptCount; ++i) {
        EXPECT_EQ(plan.wptStationDeclinationKnown[i], rows[i].known ? 1 : 0) << i;
        // A waypoint without a known declination holds 0, which only the flag tells apart from a
        // real value of zero.
        EXPECT_EQ(plan.wptStationDeclination[i], rows[i].declination) << i;
    }

    // Without the file none is known, also where the plan knew one before.
    std::filesystem::remove(d.dir / "DATA/navdecl.txt");
    // The second call must read the disk again and clear the flags that the first one set for
    // waypoints 0 and 1.
    SetStationDeclinations(plan, d.db.DataDir());
    for (int i = 0; i < plan.wptCount; ++i)
        EXPECT_EQ(plan.wptStationDeclinationKnown[i], 0) << i;
}

}  // namespace
