// volnav build-db as a whole: the sample program directory's DATA is what volnav makes of the
// Pacific Northwest data, found in the places an installation keeps it.
#include <gtest/gtest.h>

#include <filesystem>

#include "flightplan/database_entries.h"
#include "navdata/text.h"
#include "test_util.h"
#include "volnav/build_db.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;
namespace fs = std::filesystem;

namespace {

struct Captured {
    std::vector<std::string> lines;
    Console console() {
        Console c;
        c.line = [this](const std::string& s) { lines.push_back(s); };
        return c;
    }
    bool Has(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::string All() const {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\n";
        return s;
    }
};

void ExpectSameAsSample(const std::string& dir) {
    for (const char* name : {"apt.txt", "nav.txt", "fix.txt"}) {
        std::string want = ReadFile(SourcePath(std::string("sample/DATA/") + name));
        ASSERT_FALSE(want.empty()) << name;
        EXPECT_TRUE(ReadFile((fs::path(dir) / name).string()) == want)
            << name << " differs from sample/DATA: rebuild it with volnav build-db";
    }
}

}  // namespace

TEST(BuildDb, SampleDataIsVolnavsOutputOfThePacificNorthwestFiles) {
    TempDir out("sample");
    Captured c;
    ASSERT_EQ(BuildDatabase({DataSource::XPlane, SourcePath("data/xplane-pnw"), out.Path("DATA")},
                            c.console()),
              0)
        << c.All();
    ExpectSameAsSample(out.Path("DATA"));

    // What the pilot enters on the CDU is found by its lookups: the airport with its six
    // runways, the VORTAC and the fix, each added to the plan as a waypoint.
    NavDatabase db(SourcePath("sample/DATA"));
    PagedList list;
    ASSERT_TRUE(db.FindAirport("KSEA", list));
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.pageCount, 1);
    clsWaypoint plan;
    SetDepartureFromEntry(plan, list.items[0]);
    EXPECT_EQ(plan.depRunway, "16C");  // sorted: 16C, 16L, 16R, 34C, 34L, 34R
    EXPECT_EQ(plan.depRunwayHeading, 180);
    EXPECT_EQ(plan.depIlsFreq, "111.70");
    AircraftState aircraft;
    ASSERT_EQ(FindWaypoint(db, "SEA", 0, plan, aircraft, list), WaypointLookup::Added);
    ASSERT_EQ(FindWaypoint(db, "ELMAA", 1, plan, aircraft, list), WaypointLookup::Added);
    ASSERT_EQ(plan.wptCount, 2);
    EXPECT_EQ(plan.wptKind[0], "DMV");
    EXPECT_EQ(plan.wptFreq[0], "116.80");
    EXPECT_EQ(plan.wptName[0], "SEATTLE VORTAC");
    EXPECT_EQ(plan.wptKind[1], "FIX");
    EXPECT_DOUBLE_EQ(plan.wptLat[1], 47.148042);

    EXPECT_TRUE(c.Has("apt.txt: 1342 runway ends written")) << c.All();
    EXPECT_TRUE(c.Has("fix.txt: 2477 fixes written")) << c.All();
}

TEST(BuildDb, FindsTheFilesOfAFlightGearInstallation) {
    // FG_ROOT keeps Airports/apt.dat.gz and Navaids/nav.dat.gz, fix.dat.gz.
    TempDir root("fgroot");
    fs::create_directories(root.Path("Airports"));
    fs::create_directories(root.Path("Navaids"));
    fs::copy_file(SourcePath("tests/volnav/fixtures/nav.dat.gz"), root.Path("Navaids/nav.dat.gz"));
    fs::copy_file(SourcePath("data/xplane-pnw/fix.dat"), root.Path("Navaids/fix.dat"));
    fs::copy_file(SourcePath("data/xplane-pnw/apt.dat"), root.Path("Airports/apt.dat"));
    Captured c;
    ASSERT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, c.console()), 0)
        << c.All();
    ExpectSameAsSample(root.Path("out"));
}

TEST(BuildDb, MissingOrBrokenInputsWriteNothing) {
    TempDir root("missing");
    Captured c;
    EXPECT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, c.console()), 2);
    EXPECT_TRUE(c.Has("no nav.dat in")) << c.All();
    EXPECT_FALSE(fs::exists(root.Path("out")));

    WriteFile(root.Path("nav.dat"), "I\r\n740 Version\r\n99\r\n");
    WriteFile(root.Path("fix.dat"), "I\r\n600 Version\r\n99\r\n");
    WriteFile(root.Path("apt.dat"), "I\r\n1000 Version\r\n99\r\n");
    Captured d;
    EXPECT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, d.console()), 2);
    EXPECT_TRUE(d.Has("nav.dat version 740 is not supported")) << d.All();
    EXPECT_FALSE(fs::exists(root.Path("out")));
}

TEST(BuildDb, OurAirportsSaysWhatItHasNot) {
    TempDir root("ourairports");
    WriteFile(root.Path("airports.csv"),
              "\"id\",\"ident\",\"type\",\"name\"\n3875,\"KSEA\",\"large_airport\",\"Seattle\"\n");
    WriteFile(root.Path("runways.csv"),
              "\"airport_ident\",\"length_ft\",\"closed\",\"le_ident\",\"le_latitude_deg\","
              "\"le_longitude_deg\",\"le_heading_degT\",\"he_ident\",\"he_latitude_deg\","
              "\"he_longitude_deg\",\"he_heading_degT\"\n"
              "\"KSEA\",11901,0,\"16L\",47.4638,-122.308,180,\"34R\",47.4312,-122.308,360\n");
    WriteFile(root.Path("navaids.csv"),
              "\"ident\",\"name\",\"type\",\"frequency_khz\",\"latitude_deg\",\"longitude_deg\"\n"
              "\"SEA\",\"Seattle\",\"VORTAC\",116800,47.435398,-122.309998\n");
    Captured c;
    ASSERT_EQ(BuildDatabase({DataSource::OurAirports, root.Path(), root.Path("DATA")}, c.console()),
              0)
        << c.All();
    EXPECT_TRUE(c.Has("apt.txt: 2 runway ends written")) << c.All();
    EXPECT_TRUE(c.Has("OurAirports has no ILS")) << c.All();
    EXPECT_TRUE(c.Has("fix.txt: not written: OurAirports has no fixes")) << c.All();
    NavDatabase db(root.Path("DATA"));
    clsWaypoint plan;
    PagedList list;
    EXPECT_EQ(FindWaypoint(db, "SEA", 0, plan, AircraftState{}, list), WaypointLookup::Added);
    EXPECT_EQ(plan.wptKind[0], "DMV");
    EXPECT_FALSE(fs::exists(root.Path("DATA/fix.txt")));
}
