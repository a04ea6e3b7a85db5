// volnav convert-plan: plan files become .VRT files that Volmira's own reader takes back, with
// the database's airports, runways and waypoints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flightplan/plan_file.h"
#include "navdata/format.h"
#include "navdata/settings.h"
#include "navdata/text.h"
#include "test_util.h"
#include "volnav/convert_plan.h"
#include "volnav/plan_builder.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;
namespace fs = std::filesystem;

namespace {

// What one run of the converter leaves to check: its result code and the lines it reported. The
// codes the tests expect are 0 for a file written, 1 for an output name that is refused, 2 for a
// plan, database or profile value that stops the conversion, and 3 for an output file that cannot
// be written.
struct Outcome {
    int result;
    std::vector<std::string> lines;
    // Looks for the text inside one line at a time, so a message can be checked in part, but a
    // text that runs over two reported lines is not found.
    bool Has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// An empty db stands for a run without --db. The console's callback holds a reference to the local
// r, so it is good only during this call.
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
    // No test passes settings, so the loader is not handed the Volmira.ini of the test's folder:
    // profile values read back after a conversion are the ones written into the .VRT.
    ProcedureLegCounts counts;
    return ReadPlanFile(path, plan, ReadAircraftProfile(Settings(settings)), counts,
                        AircraftState{});
}

}  // namespace

TEST(ConvertPlan, Fs9AndFsxOfTheSameRouteGiveTheSameFile) {
    TempDir dir("convert-same");
    // Both outputs have the same file name in separate folders, because the plan's navData is
    // expected to equal that name; two different names could make the files differ for a reason
    // that has nothing to do with the input format.
    fs::create_directories(dir.Path("a/FLPN"));
    fs::create_directories(dir.Path("b/FLPN"));
    Outcome fs9 =
        Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("a/FLPN/KSEAKPDX.VRT"), SampleData());
    Outcome fsx =
        Convert(Fixture("ksea-kpdx-fsx.pln"), dir.Path("b/FLPN/KSEAKPDX.VRT"), SampleData());
    ASSERT_EQ(fs9.result, 0);
    ASSERT_EQ(fsx.result, 0);
    std::string a = ReadFile(dir.Path("a/FLPN/KSEAKPDX.VRT"));
    // Two empty files would also compare equal, so the first is checked for content before the
    // comparison.
    EXPECT_FALSE(a.empty());
    // EXPECT_TRUE on the comparison, where EXPECT_EQ would print both whole files when they
    // differ.
    EXPECT_TRUE(a == ReadFile(dir.Path("b/FLPN/KSEAKPDX.VRT")));
    EXPECT_TRUE(fs9.Has("5 of 5 waypoints from the database"));

    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("a/FLPN/KSEAKPDX.VRT"), p), kLoadOk);
    EXPECT_EQ(p.navData, "KSEAKPDX");
    EXPECT_EQ(p.cruiseAltitude, 12000);
    // The departure runway as the DEP/ARR page would set it from the database.
    EXPECT_EQ(p.depIdent, "KSEA");
    // The name without a hyphen shows that the database's entry replaced the plan's: converted
    // without a database, the same plan gives "Seattle-Tacoma Intl".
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
    // The runway field is loaded with its padding blanks, so a runway that is not set has to be
    // trimmed before it compares equal to an empty text.
    EXPECT_EQ(TrimRight(p.arrRunway), "");
    // This latitude is calculated from several runway ends, hence the tolerance; the departure
    // latitude above is one database value and must match as it stands.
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
    // ASSERT, not EXPECT: with a different count the loop below would compare rows with entries
    // the plan does not have.
    ASSERT_EQ(p.wptCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.wptIdent[i], rows[i].ident);
        EXPECT_EQ(p.wptName[i], rows[i].name);
        EXPECT_EQ(p.wptKind[i], rows[i].kind);
        EXPECT_EQ(p.wptFreq[i], rows[i].freq);
        EXPECT_EQ(p.wptSegment[i], "WPT");
        // -1 is how a waypoint without a speed or altitude constraint loads; 0 would be a value.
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
    // The gap before the comma is the arrival runway, which this plan does not name. The MSFS 2024
    // file is reported under the same format name as an FSX plan.
    EXPECT_TRUE(msfs.Has("KSEA 16L to KPDX , 5 waypoints (FSX PLN)")) << msfs.lines[0];
    EXPECT_TRUE(msfs.Has("5 of 5 waypoints from the database"));
    EXPECT_TRUE(ReadFile(dir.Path("a/FLPN/KSEAKPDX.VRT")) ==
                ReadFile(dir.Path("b/FLPN/KSEAKPDX.VRT")));

    // Of two navaids of one identifier, the one nearest to the point before it: a second OLM
    // far away comes first in the file and is passed over.
    fs::create_directories(dir.Path("DATA"));
    // Airports and fixes are copied unchanged, so the second OLM in nav.txt is the one difference
    // from the sample database.
    for (const char* f : {"apt.txt", "fix.txt"})
        fs::copy_file(SampleData() + "/" + f, dir.Path(std::string("DATA/") + f));
    // The columns have a fixed width: the name is filled up with blanks and the longitude runs
    // straight into the frequency 113.40, so the spacing of this line must be kept. A lookup that
    // took the first match would place OLM at 10 N 10 E.
    WriteFile(dir.Path("DATA/nav.txt"),
              "OLM  FAR AWAY VOR            10.000000  10.000000113.40VOR\r\n" +
                  ReadFile(SampleData() + "/nav.txt"));
    ASSERT_EQ(Convert(Fixture("ksea-kpdx-msfs2024.pln"), dir.Path("c/FLPN/KSEAKPDX.VRT"),
                      dir.Path("DATA"))
                  .result,
              0);
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("c/FLPN/KSEAKPDX.VRT"), p), kLoadOk);
    // Index 2 is OLM, and the point before it is GRF at index 1. The nearby VORTAC wins over the
    // entry at 10 N 10 E.
    EXPECT_EQ(p.wptName[2], "OLYMPIA VORTAC");
    EXPECT_DOUBLE_EQ(p.wptLat[2], 46.971639);
}

TEST(ConvertPlan, APointWithoutAPositionIsNeverWrittenAt00) {
    TempDir dir("convert-nopos");
    const std::string msfs = ReadFile(Fixture("ksea-kpdx-msfs2024.pln"));
    // An export with positions for the route but none for the airports (no DepartureLLA, no
    // WorldPosition at the airports' waypoints).
    std::string routeOnly = msfs;
    // KSEA and KPDX are left out of this list on purpose. The five route points all get the same
    // position, since these cases turn on whether a position is there and not on where it lies.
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
    // The first leg is the SEA VOR and not the airport, so KSEA is known only by its ADEP line,
    // the third of the file, and has no coordinates. KPDX has them in its own leg line.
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
    // The rows share one output path. That works because a refused plan writes nothing, so a file
    // found there after any row is a failure of that row.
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

TEST(ConvertPlan, LongIdentifiersStayApart) {
    // The whole list is shortened together, because the result for one identifier depends on the
    // others. L10 POI4 keeps its head, L10PO, as no other shares it; L1 POI1 and L1 POI2 share
    // L1POI, so they take their last five characters, 1POI1 and 1POI2. An identifier that occurs
    // twice gets the same short form both times.
    struct Row {
        std::vector<std::string> idents, shortened;
    } rows[] = {
        // The blanks go first; a head that others share gives way to the tail.
        {{"L1 POI1", "L1 POI2", "L10 POI4", "L1 POI1"}, {"1POI1", "1POI2", "L10PO", "1POI1"}},
        {{"RW28L", "RW28L3", "LONGNAME"}, {"RW28L", "W28L3", "LONGN"}},
        // Tails taken by others: a mix of head and tail.
        {{"L1 POI1", "L1 POI2", "L11 POI1", "L11 POI2", "1POI1"},
         {"L1PO1", "1POI2", "L11P1", "L11P2", "1POI1"}},
        {{"A B C", "AB CD"}, {"A B C", "AB CD"}},  // five characters with their blanks fit
    };
    // In the mixed row the literal 1POI1 keeps its own text, so L1 POI1 can use neither head nor
    // tail and becomes L1PO1, four characters of the head and one of the tail. L11 POI1 and L11
    // POI2 become L11P1 and L11P2 in the same way.
    for (const Row& r : rows)
        EXPECT_EQ(ShortIdents(r.idents), r.shortened);

    // The bush trip: ten user points in five characters each, their whole names kept.
    TempDir dir("convert-bush");
    Outcome o =
        Convert(Fixture("kshn-kolm-bush-trip.pln"), dir.Path("FLPN/BUSH.VRT"), SampleData());
    ASSERT_EQ(o.result, 0);
    // L3 POI1 has its head L3POI to itself and keeps it. The four L10 points share L10PO, so L10
    // POI1, without its blank L10POI1, takes its last five characters, 0POI1.
    EXPECT_TRUE(o.Has(
        "10 identifiers shortened to 5 characters: L1 POI1 as 1POI1, L1 POI2 as 1POI2, L2 POI1 "
        "as 2POI1, L2 POI2 as 2POI2, L3 POI1 as L3POI, L10 POI1 as 0POI1, L10 POI2 as 0POI2, L10 "
        "POI3 as 0POI3, L10 POI4 as 0POI4, L11 POI4 as L11PO"));
    EXPECT_TRUE(o.Has("10 user points kept where the plan places them"));
    // A user point that the database does not know is normal and must not be reported as a missing
    // waypoint.
    EXPECT_FALSE(o.Has("is not in the database"));
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/BUSH.VRT"), p), kLoadOk);
    ASSERT_EQ(p.wptCount, 10);
    // Index 8 is L10 POI4. The five-character identifier and the whole name are stored side by
    // side, so shortening loses nothing the pilot needs to recognise the point.
    EXPECT_EQ(p.wptIdent[8], "0POI4");
    EXPECT_EQ(p.wptName[8], "L10 POI4");
    EXPECT_EQ(p.wptKind[8], "FIX");
    // Decimal degrees, as the plan writes them.
    EXPECT_DOUBLE_EQ(p.wptLat[8], 47.0);
    EXPECT_DOUBLE_EQ(p.wptLon[8], -122.91);
}

TEST(ConvertPlan, AUserPointIsTheDatabasesOnlyWithinOneMile) {
    // The Garmin plan's user point SEA lies 0.8 NM north of the SEA VORTAC, its OLM 3 NM south
    // of the OLM VORTAC.
    TempDir dir("convert-user");
    Outcome o = Convert(Fixture("ksea-kpdx.fpl"), dir.Path("FLPN/USER.VRT"), SampleData());
    ASSERT_EQ(o.result, 0);
    EXPECT_TRUE(o.Has("4 of 5 waypoints from the database"));
    EXPECT_TRUE(o.Has("1 user point kept where the plan places them"));
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/USER.VRT"), p), kLoadOk);
    ASSERT_EQ(p.wptCount, 5);
    // At 0.8 NM the user point counts as the VORTAC, and name, kind, frequency and position are
    // all taken from the database together.
    EXPECT_EQ(p.wptName[0], "SEATTLE VORTAC");
    EXPECT_EQ(p.wptKind[0], "DMV");
    EXPECT_EQ(p.wptFreq[0], "116.80");
    EXPECT_DOUBLE_EQ(p.wptLat[0], 47.435361);
    EXPECT_EQ(p.wptIdent[2], "OLM");
    EXPECT_EQ(p.wptName[2], "");
    EXPECT_EQ(p.wptKind[2], "FIX");
    EXPECT_EQ(p.wptFreq[2], "");
    // The plan's own latitude: 0.05 degrees, which is 3 NM, below the VORTAC's 46.971639. Beyond
    // one mile the sameness of the identifier counts for nothing, so the name and frequency stay
    // empty and the kind is FIX.
    EXPECT_DOUBLE_EQ(p.wptLat[2], 46.921639);
}

TEST(ConvertPlan, ARunwayTheDatabaseNumbersOtherwise) {
    // Runway lines as apt.txt has them (KOLM 17/35 and 08/26, two parallels 10L and 12L).
    const std::vector<std::string> olm = {
        "KOLMOLYMPIA                 17  46.976204-122.902647191 5501111.90191",
        "KOLMOLYMPIA                 35  46.961415-122.906966011 5501         ",
        "KOLMOLYMPIA                 08  46.971161-122.908241103 4145         ",
        "KOLMOLYMPIA                 26  46.968466-122.892062283 4145         "};
    const std::vector<std::string> pair = {
        "XXXXTWO PARALLELS           10L 46.976204-122.902647100 5501         ",
        "XXXXTWO PARALLELS           12L 46.961415-122.906966120 5501         "};
    // An empty taken means that no other runway is proposed, either because the named one exists
    // or because none fits. Runways are compared by number times ten and not by the heading
    // column: 34 takes 35 (340 and 350) although that line's heading is 011. The difference goes
    // through north, so 01 and 35 are 20 degrees apart, and exactly 20 still fits.
    struct Row {
        const std::vector<std::string>* runways;
        const char* named;
        const char* taken;
    } rows[] = {{&olm, "16", "17"},    {&olm, "25", "26"},    {&olm, "34", "35"},
                {&olm, "01", "35"},    {&olm, "36", "35"},    {&olm, "10", "08"},
                {&olm, "17", ""},    // there as named
                {&olm, "12", ""},    // 40 and 50 degrees off
                {&olm, "16L", ""},   // no runway on that side
                {&pair, "11L", ""},  // as near to both
                {&pair, "09L", "10L"}, {&pair, "13L", "12L"}, {&pair, "PARKING", ""}};
    // The side letter has to match as well: 16L finds nothing at KOLM, whose runways have no
    // letter. With a pair, 09L is 10 degrees from 10L and 30 from 12L and takes 10L, while 11L is
    // 10 from each and takes neither. A name that is no runway, such as PARKING, gives nothing.
    for (const Row& r : rows)
        EXPECT_EQ(RenumberedRunway(*r.runways, r.named), r.taken) << r.named;

    TempDir dir("convert-renumbered");
    Outcome o = Convert(Fixture("kolm-kpdx.lnmpln"), dir.Path("FLPN/OLMPDX.VRT"), SampleData());
    ASSERT_EQ(o.result, 0);
    EXPECT_TRUE(
        o.Has("departure runway 16 of KOLM is 17 in the database (its heading within 20 "
              "degrees): 17 taken"));
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/OLMPDX.VRT"), p), kLoadOk);
    // The runway field is three characters wide, so a runway without a side letter comes back with
    // a blank at its end.
    EXPECT_EQ(p.depRunway, "17 ");
    EXPECT_EQ(p.depRunwayHeading, 191);
    EXPECT_DOUBLE_EQ(p.depLat, 46.976204);
    EXPECT_EQ(p.depIlsFreq, "111.90");
}

TEST(ConvertPlan, ACruiseAltitudeTheCduDoesNotTakeKeepsTheProfiles) {
    TempDir dir("convert-cruise");
    fs::create_directories(dir.Path("FLPN"));
    // The profile is read from the folder above FLPN, so Volmira.ini has to lie beside FLPN and
    // not in it. The 31000 ft expected below come from this file.
    WriteFile(dir.Path("Volmira.ini"), ReadFile(SourcePath("sample/Volmira.ini")));
    const std::string fs9 = ReadFile(Fixture("ksea-kpdx-fs9.pln"));
    // The rows stand on both sides of the upper limit: 99900 is taken and 99901 is not. A null
    // note means that nothing may be said about the altitude, which also holds for a plan that
    // leaves it empty.
    struct Row {
        const char* cruise;
        int32_t kept;
        const char* note;
    } rows[] = {
        {"1000000.000", 31000,
         "cruising altitude 1000000 ft is beyond what the CDU takes (1 to 99900 ft): the "
         "profile's 31000 ft is kept"},
        {"-500", 31000,
         "cruising altitude -500 ft is beyond what the CDU takes (1 to 99900 ft): the profile's "
         "31000 ft is kept"},
        {"99900", 99900, nullptr},
        {"99901", 31000,
         "cruising altitude 99901 ft is beyond what the CDU takes (1 to 99900 ft): the profile's "
         "31000 ft is kept"},
        {"", 31000, nullptr},
    };
    for (const Row& r : rows) {
        std::string text = fs9;
        // 23 is the length of "cruising_altitude=12000": 18 characters up to the equals sign and 5
        // digits.
        text.replace(text.find("cruising_altitude=12000"), 23,
                     std::string("cruising_altitude=") + r.cruise);
        WriteFile(dir.Path("cruise.pln"), text);
        Outcome o = Convert(dir.Path("cruise.pln"), dir.Path("FLPN/CRUISE.VRT"), SampleData());
        ASSERT_EQ(o.result, 0) << r.cruise;
        // Checks both directions: a refused altitude must be reported, and an accepted or empty
        // one must not be mentioned at all.
        EXPECT_EQ(o.Has("cruising altitude"), r.note != nullptr) << r.cruise;
        if (r.note) {
            EXPECT_TRUE(o.Has(r.note)) << r.cruise;
        }
        clsWaypoint p;
        ASSERT_EQ(Load(dir.Path("FLPN/CRUISE.VRT"), p), kLoadOk) << r.cruise;
        EXPECT_EQ(p.cruiseAltitude, r.kept) << r.cruise;
    }

    // A profile value that its field cannot hold: named, and nothing written.
    WriteFile(dir.Path("Volmira.ini"),
              "[AIRCRAFT]\r\nMODEL=B737\r\nCLBSPD=280\r\nCLBVS=12000\r\n"
              "CRZSPD=0.78\r\nCRZALT=31000\r\nDESSPD=280\r\nDESVS=2000\r\n");
    // The last row of the loop left a file here, and with it the check at the end that nothing was
    // written would fail.
    fs::remove(dir.Path("FLPN/CRUISE.VRT"));
    Outcome o = Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("FLPN/CRUISE.VRT"), SampleData());
    EXPECT_EQ(o.result, 2);
    // Columns 52 to 55 hold four digits and 12000 has five. The value is refused instead of cut,
    // since a cut one would load as a different climb speed.
    EXPECT_TRUE(o.Has("AIR climb vertical speed 12000 does not fit its 4 columns (52 to 55)"));
    EXPECT_TRUE(o.Has("nothing written"));
    EXPECT_FALSE(fs::exists(dir.Path("FLPN/CRUISE.VRT")));
}

TEST(ConvertPlan, APlanOfItsAirportsAloneFliesDirectToTheArrival) {
    TempDir dir("convert-airports");
    fs::create_directories(dir.Path("FLPN"));
    WriteFile(dir.Path("Volmira.ini"), ReadFile(SourcePath("sample/Volmira.ini")));
    Outcome o =
        Convert(Fixture("ksea-kpdx-airports-only.pln"), dir.Path("FLPN/DIRECT.VRT"), SampleData());
    ASSERT_EQ(o.result, 0);
    EXPECT_TRUE(o.Has("KSEA 34C to KPDX 28L, 1 waypoint (FSX PLN)"));
    EXPECT_TRUE(
        o.Has("volnav: warning: the plan has only its airports, no route between them: the "
              "arrival KPDX is written as its one waypoint (a direct flight); enter the route on "
              "the CDU's WPT page"));
    // The single waypoint is made from the arrival and not looked up as a route point, so the
    // summary must not count it among the waypoints found.
    EXPECT_FALSE(o.Has("waypoints from the database"));
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/DIRECT.VRT"), p), kLoadOk);
    ASSERT_EQ(p.wptCount, 1);
    EXPECT_EQ(p.wptIdent[0], "KPDX");
    EXPECT_EQ(p.wptName[0], "PORTLAND INTL");
    EXPECT_EQ(p.wptKind[0], "FIX");
    EXPECT_DOUBLE_EQ(p.wptLat[0], 45.580514);  // the end of runway 28L, as the ARR line
    EXPECT_DOUBLE_EQ(p.wptLon[0], -122.583903);
    EXPECT_EQ(p.arrRunway, "28L");

    // Without the program folder's Volmira.ini the profile is empty, and the summary says what
    // EXEC will ask for.
    Outcome bare = Convert(Fixture("ksea-kpdx-airports-only.pln"), dir.Path("bare/FLPN/DIRECT.VRT"),
                           SampleData());
    ASSERT_EQ(bare.result, 0);
    EXPECT_TRUE(
        bare.Has("volnav: warning: EXEC on the CDU will say UNABLE MODEL: the aircraft "
                 "profile comes from "));
    EXPECT_TRUE(bare.Has("Volmira.ini, which is missing; complete it on the AIRCRAFT page"));
}

TEST(ConvertPlan, RunwaysOfAnXPlanePlanAndTheProfileOfTheProgramFolder) {
    TempDir dir("convert-fms");
    fs::create_directories(dir.Path("FLPN"));
    // This folder has a Volmira.ini but no DATA, so the profile is found and the plan's SID is
    // not. The missing SID is only reported, and the conversion goes on.
    WriteFile(dir.Path("Volmira.ini"),
              "[AIRCRAFT]\r\nMODEL=B737-400\r\nCLBSPD=280\r\nCLBVS=2500\r\nCRZSPD=0.74\r\n"
              "CRZALT=33000\r\nDESSPD=290\r\nDESVS=1800\r\nRESTSPD=250\r\nRESTALT=10000\r\n");
    Outcome r = Convert(Fixture("ksea-kpdx-1100.fms"), dir.Path("FLPN/SEAPDX.VRT"), SampleData());
    ASSERT_EQ(r.result, 0);
    EXPECT_TRUE(r.Has("SID MNTNR2 of KSEA not found: the program folder has no SID of KSEA"));
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/SEAPDX.VRT"), p), kLoadOk);
    EXPECT_EQ(p.model, "B737-400");
    EXPECT_EQ(p.cruiseAltitude, 33000);  // the .fms gives none
    // Volmira.ini gives the descent speed as a positive 1800; in the plan it is negative.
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
    // The plan writes degrees and decimal minutes, so 47 degrees 26.94 minutes is 47.449, the
    // airport's own position and not a runway end.
    EXPECT_NEAR(p.depLat, 47 + 26.94 / 60, 1e-6);
    // A plan says no more than VOR for these stations. The kind DMV and the frequencies come from
    // the database, so without it the kind stays VOR and the frequency empty.
    const char* kinds[] = {"VOR", "NDB", "VOR", "FIX", "VOR"};
    ASSERT_EQ(p.wptCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.wptKind[i], kinds[i]);
        EXPECT_EQ(p.wptFreq[i], "");
    }
    // 46 degrees 58.30 minutes is 46.971667, the plan's value; the database has 46.971639 for the
    // same VORTAC, which the tolerance of 1e-6 tells apart.
    EXPECT_NEAR(p.wptLat[2], 46 + 58.30 / 60, 1e-6);
}

TEST(ConvertPlan, NothingIsWrittenForABrokenPlanOrABadName) {
    TempDir dir("convert-broken");
    std::string broken = dir.Path("broken.pln");
    std::string text = ReadFile(Fixture("ksea-kpdx-fs9.pln"));
    // Two things are damaged: one latitude loses its minute mark and one longitude has an x in
    // place of its star. The message expected below is the one for the longitude.
    text.replace(text.find("N46* 58.30'"), 11, "N46* 58.30");
    text.replace(text.find("W122* 36.28'"), 12, "W122x 36.28'");
    WriteFile(broken, text);
    WriteFile(dir.Path("FLPN/OLD.VRT"), "");
    Outcome r = Convert(broken, dir.Path("FLPN/NEW.VRT"));
    EXPECT_EQ(r.result, 2);
    EXPECT_TRUE(r.Has("broken.pln line 15: 'W122x 36.28'' is not a longitude")) << r.lines[0];
    EXPECT_TRUE(r.Has("nothing written"));
    EXPECT_FALSE(fs::exists(dir.Path("FLPN/NEW.VRT")));

    // In order: another extension, no name before it, 25 characters where 24 are allowed, names
    // made of dots, a wildcard, bytes outside ASCII, and CON, a device name that Windows reserves.
    // The plan itself is good, so the result 1 comes from the name alone.
    for (const char* name :
         {"FLPN/NAME.TXT", "FLPN/.VRT", "FLPN/A-NAME-OF-MORE-THAN-24-CH.VRT", "FLPN/..VRT",
          "FLPN/...VRT", "FLPN/A?.VRT", "FLPN/\x81\x9D.VRT", "FLPN/CON.VRT"})
        EXPECT_EQ(Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path(name)).result, 1) << name;
    EXPECT_EQ(Convert(dir.Path("missing.pln"), dir.Path("FLPN/X.VRT")).result, 2);
    // A database folder that was asked for and is not there is an error; the converter does not
    // fall back to working without one.
    EXPECT_EQ(
        Convert(Fixture("ksea-kpdx-fs9.pln"), dir.Path("FLPN/X.VRT"), dir.Path("NODATA")).result,
        2);
}

namespace {

// A program folder: the sample's (its DATA with the SIDs and STARs of KSEA and KPDX, its
// Volmira.ini), or one with the Volmira.ini alone.
std::string ProgramFolder(const TempDir& dir, const std::string& name, bool withProcedures) {
    fs::create_directories(dir.Path(name + "/FLPN"));
    fs::copy_file(SourcePath("sample/Volmira.ini"), dir.Path(name + "/Volmira.ini"));
    if (withProcedures)
        fs::copy(SampleData(), dir.Path(name + "/DATA"), fs::copy_options::recursive);
    return dir.Path(name);
}

// The segments of the plan's waypoints, one letter each: S (SID), W (WPT), A (STA).
std::string Segments(const clsWaypoint& p) {
    // The result shows count and order in one text: SSSWWAAA is three SID legs, two route points
    // and three STAR legs. A segment that is neither SID nor STA shows as W.
    std::string out;
    for (int i = 0; i < p.wptCount; ++i)
        out += p.wptSegment[i] == "SID" ? 'S' : p.wptSegment[i] == "STA" ? 'A' : 'W';
    return out;
}

}  // namespace

TEST(ConvertPlan, ASidOrStarThePlanNamesComesFromTheProgramFolder) {
    TempDir dir("convert-procedures");
    const std::string with = ProgramFolder(dir, "with", true);
    const std::string bare = ProgramFolder(dir, "bare", false);
    std::string transition = ReadFile(Fixture("kolm-kpdx.lnmpln"));
    // 12 is the length of "<Name>HHOOD4". The part after the dot names a transition: the message
    // repeats HHOOD4.BTG, while the plan stores the STAR as HHOOD4.
    transition.replace(transition.find("<Name>HHOOD4"), 12, "<Name>HHOOD4.BTG");
    WriteFile(dir.Path("transition.lnmpln"), transition);
    // An empty sid or star means that the plan must not keep the name of a procedure whose legs it
    // does not contain. SimBrief's plan keeps both names even without the files, because its own
    // points remain as the legs.
    struct Row {
        std::string plan;
        bool withProcedures;
        const char* segments;
        const char* sid;
        const char* star;
        double firstSpeed;  // of the first waypoint, and its altitude
        double firstAltitude;
        const char* said;
    } rows[] = {
        // SimBrief marks its SID and STAR points: the program folder's legs replace them, with
        // the constraints of the procedure's file; without the files they stay, as SID and STA
        // legs, without SimBrief's predicted altitudes.
        {Fixture("ksea-kpdx-simbrief.xml"), true, "SSSWWAAA", "SUMMA1", "HHOOD4", 250, 5000,
         "SID SUMMA1: its 3 legs from "},
        {Fixture("ksea-kpdx-simbrief.xml"), false, "SSSWWAAA", "SUMMA1", "HHOOD4", -1, -1,
         "SID SUMMA1 of KSEA not found: the program folder has no SID of KSEA ("},
        // The other formats name their procedures only: the legs come before (SID) and after
        // (STAR) the plan's own points.
        {Fixture("ksea-kpdx-msfs2024-details.pln"), true, "SSSWWWWWAAA", "SUMMA1", "HHOOD4", 250,
         5000, "STAR HHOOD4: its 3 legs from "},
        {Fixture("ksea-kpdx-msfs2024-details.pln"), false, "WWWWW", "", "", -1, -1,
         "STAR HHOOD4 of KPDX not found: the program folder has no STAR of KPDX ("},
        {Fixture("ksea-kpdx-flightgear.xml"), true, "SSSWWWWW", "SUMMA1", "", 250, 5000,
         "SID SUMMA1: its 3 legs from "},
        {Fixture("kolm-kpdx.lnmpln"), true, "WWWWAAA", "", "HHOOD4", -1, -1,
         "STAR HHOOD4: its 3 legs from "},
        {dir.Path("transition.lnmpln"), true, "WWWWAAA", "", "HHOOD4", -1, -1,
         "STAR HHOOD4.BTG: its 3 legs from "},
        {Fixture("ksea-kpdx-1100.fms"), true, "WWWWW", "", "", -1, -1,
         "SID MNTNR2 of KSEA not found: "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.plan + (r.withProcedures ? " with" : " without") + " procedures");
        const std::string out = (r.withProcedures ? with : bare) + "/FLPN/PROC.VRT";
        // Each row gets the same database, whose folder does contain procedures. The rows in the
        // bare folder still find none, which shows that SIDs and STARs are looked up in the
        // program folder and not through --db.
        Outcome o = Convert(r.plan, out, SampleData());
        ASSERT_EQ(o.result, 0) << o.lines[0];
        EXPECT_TRUE(o.Has(r.said)) << o.lines.back();
        clsWaypoint p;
        ASSERT_EQ(Load(out, p), kLoadOk);
        EXPECT_EQ(Segments(p), r.segments);
        EXPECT_EQ(TrimRight(p.sidName), r.sid);
        EXPECT_EQ(TrimRight(p.starName), r.star);
        EXPECT_EQ(p.wptSpeed[0], r.firstSpeed);
        EXPECT_EQ(p.wptAltitude[0], r.firstAltitude);
    }
    // The SimBrief plan with the files: the procedures' legs, and its own points between them.
    clsWaypoint p;
    ASSERT_EQ(
        Convert(Fixture("ksea-kpdx-simbrief.xml"), with + "/FLPN/OFP.VRT", SampleData()).result, 0);
    ASSERT_EQ(Load(with + "/FLPN/OFP.VRT", p), kLoadOk);
    // The first three come from SUMMA1 and the last three from HHOOD4. PAAGE and TROTS are the
    // plan's own, and no point appears twice where route and procedure meet.
    const char* idents[] = {"FOURT", "BUWZO", "SUMMA", "PAAGE", "TROTS", "LAVAA", "HHOOD", "NOLGE"};
    ASSERT_EQ(p.wptCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p.wptIdent[i], idents[i]);
    EXPECT_EQ(p.wptAltitude[7], 3000);  // NOLGE's, from HHOOD4.txt
    EXPECT_EQ(p.depRunway, "16L");
    EXPECT_EQ(p.arrRunway, "28L");
    EXPECT_EQ(p.cruiseAltitude, 22000);
}

TEST(ConvertPlan, WhatTheDatabaseHasOtherwiseOrNotIsNamedAtOnce) {
    TempDir dir("convert-faults");
    // A FlightGear route that stores its airports as navaid points (Little Navmap's .fgfp).
    std::string fgfp = ReadFile(Fixture("ksea-kpdx-flightgear.xml"));
    // Replaces everything from the start text to the end of the next closing tag; 5 is the length
    // of "</wp>". The start text must occur in the fixture.
    auto replaceElement = [](std::string& text, const std::string& start, const std::string& to) {
        size_t from = text.find(start);
        size_t end = text.find("</wp>", from) + 5;
        text.replace(from, end - from, to);
    };
    replaceElement(fgfp, "<wp>",
                   "<wp><type type=\"string\">navaid</type><ident type=\"string\">KSEA</ident>"
                   "<lon type=\"double\">-122.309306</lon><lat type=\"double\">47.449</lat></wp>");
    replaceElement(fgfp, "<wp n=\"7\">",
                   "<wp n=\"7\"><type type=\"string\">navaid</type><ident "
                   "type=\"string\">KPDX</ident><lon type=\"double\">-122.5975</lon>"
                   "<lat type=\"double\">45.588722</lat></wp>");
    WriteFile(dir.Path("airports.fgfp"), fgfp);
    // Points 0.6 and 0.25 NM from the database's (GRF north, OLM east).
    std::string fs9 = ReadFile(Fixture("ksea-kpdx-fs9.pln"));
    // 0.27 less 0.02 is a quarter of a minute of latitude, which is 0.25 NM. The longitude moves
    // by 0.88 minutes, and at 47 degrees north a minute of longitude is about 0.68 NM, so that
    // makes 0.60 NM.
    fs9.replace(fs9.find("N47* 9.02'"), 10, "N47* 9.27'");
    fs9.replace(fs9.find("W122* 54.11'"), 12, "W122* 53.23'");
    WriteFile(dir.Path("moved.pln"), fs9);
    // Two points that neither the plan nor the database places.
    std::string msfs = ReadFile(Fixture("ksea-kpdx-msfs2024.pln"));
    msfs.replace(msfs.find("<ICAOIdent>GRF"), 14, "<ICAOIdent>AMRIV");
    msfs.replace(msfs.find("<ICAOIdent>COKAM"), 16, "<ICAOIdent>MOMIC");
    WriteFile(dir.Path("missing.pln"), msfs);
    // The airports stored as navaid points must not count as waypoints, so that route still has 5.
    // For the missing points the message opens with the line of the first and then lists each with
    // its own line, so that one run shows them all. The waypoint count is compared only in rows
    // that convert.
    struct Row {
        const char* plan;
        int result;
        int waypoints;
        const char* said;
    } rows[] = {
        {"airports.fgfp", 0, 5, "KSEA 16L to KPDX 10R, 5 waypoints (FlightGear route)"},
        {"moved.pln", 0, 5,
         "2 waypoints moved to the database's position, more than 0.1 NM from the plan's: GRF "
         "0.25 NM, OLM 0.60 NM"},
        {"missing.pln", 2, 0,
         "missing.pln line 35: 2 waypoints have no position and are not in the database: AMRIV "
         "(line 35), MOMIC (line 51)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.plan);
        const std::string out = dir.Path(std::string("FLPN/") + r.plan + ".VRT");
        Outcome o = Convert(dir.Path(r.plan), out, SampleData());
        EXPECT_EQ(o.result, r.result);
        EXPECT_TRUE(o.Has(r.said)) << o.lines[0];
        clsWaypoint p;
        if (r.result == 0) {
            ASSERT_EQ(Load(out, p), kLoadOk);
            EXPECT_EQ(p.wptCount, r.waypoints);
        } else {
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

TEST(ConvertPlan, FilesThatCannotBeReadOrWrittenSayWhy) {
    TempDir dir("convert-files");
    // A folder with a permitted name passes the check of the name, so the failure shows up only
    // when the file is to be written, with result 3 and not 1.
    fs::create_directories(dir.Path("FLPN/FOLDER.VRT"));
    WriteFile(dir.Path("FLPN/LOCKED.VRT"), "");
    fs::permissions(dir.Path("FLPN/LOCKED.VRT"), fs::perms::owner_read | fs::perms::group_read);
    { std::ofstream(dir.Path("huge.pln")); }
    // 2 shifted by 30 is 2 GiB, the 2048 MiB of the message. The shift is done in uintmax_t
    // because the value does not fit a 32-bit int.
    fs::resize_file(dir.Path("huge.pln"), uintmax_t{2} << 30);  // sparse: no disk is used
    const std::string plan = Fixture("ksea-kpdx-fs9.pln");
    struct Row {
        std::string plan, out;
        int result;
        std::string said;
    } rows[] = {
        {dir.Path("none.pln"), dir.Path("FLPN/A.VRT"), 2,
         "volnav: cannot read " + dir.Path("none.pln") + ": no such file"},
        {dir.Path("FLPN"), dir.Path("FLPN/A.VRT"), 2,
         "volnav: cannot read " + dir.Path("FLPN") + ": it is a folder"},
        {dir.Path("huge.pln"), dir.Path("FLPN/A.VRT"), 2,
         "volnav: cannot read " + dir.Path("huge.pln") +
             ": it is 2048 MiB, and a plan file is read up to 16 MiB"},
        {plan, dir.Path("FLPN/FOLDER.VRT"), 3,
         "volnav: cannot write " + dir.Path("FLPN/FOLDER.VRT") + ": it is a folder"},
        {plan, dir.Path("FLPN/LOCKED.VRT"), 3,
         "volnav: cannot write " + dir.Path("FLPN/LOCKED.VRT") + ": the file is read-only"},
    };
    for (const Row& r : rows) {
        Outcome o = Convert(r.plan, r.out);
        EXPECT_EQ(o.result, r.result) << r.said;
        // The whole first line is compared, not a part of it: the reason must come first, with the
        // full path and nothing after it.
        EXPECT_EQ(o.lines.empty() ? "" : o.lines[0], r.said);
    }
    // The read-only file must still be as it was, empty, after the failed write.
    EXPECT_EQ(ReadFile(dir.Path("FLPN/LOCKED.VRT")), "");
}

TEST(ConvertPlan, AHundredThousandWaypointsKeepTheFirst512AndASummaryThatCanBeRead) {
    TempDir dir("convert-many");
    // The fourth line announces 100001 entries. Each entry line is type, identifier, altitude,
    // latitude and longitude; KSEA and KPDX enclose the user points and are not among the 100000
    // waypoints counted below.
    std::string fms = "I\n3 version\n1\n100001\n1 KSEA 0 47.449 -122.309\n";
    for (int i = 0; i < 100000; ++i)
        fms += Format("28 USERPOINT%06d 0 %.6f -122.5\n", i, 47.0 - i * 1e-5);
    fms += "1 KPDX 0 45.5887 -122.5975\n";
    WriteFile(dir.Path("many.fms"), fms);
    Outcome o = Convert(dir.Path("many.fms"), dir.Path("FLPN/MANY.VRT"));
    ASSERT_EQ(o.result, 0) << o.lines[0];
    EXPECT_TRUE(
        o.Has("volnav: warning: the plan has 100000 waypoints: only the first 512 are "
              "kept (a plan holds 512)"));
    // All the names begin with USERP, so each takes its last five digits, which are unique among
    // the 512 that are kept.
    EXPECT_TRUE(o.Has("512 identifiers shortened to 5 characters: USERPOINT000000 as 00000, "));
    // Only the first 20 are listed, 000000 to 000019, and the other 492 are given as a number: 20
    // and 492 make 512.
    EXPECT_TRUE(o.Has("USERPOINT000019 as 00019 and 492 more"));
    size_t said = 0;
    for (const std::string& l : o.lines)
        said += l.size();
    // The limit holds for all reported lines together, so no message may grow with the number of
    // waypoints in the plan.
    EXPECT_LT(said, 4096u);
    clsWaypoint p;
    ASSERT_EQ(Load(dir.Path("FLPN/MANY.VRT"), p), kLoadOk);
    EXPECT_EQ(p.wptCount, 512);
    // Index 511 is the last place of a full plan. It holds the 512th point of the file, so the
    // points are kept in order from the start, with their names whole.
    EXPECT_EQ(p.wptName[511], "USERPOINT000511");
}
