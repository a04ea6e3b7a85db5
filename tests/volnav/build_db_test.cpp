// volnav build-db as a whole: the sample program directory's DATA is what volnav makes of the
// Pacific Northwest data, found in the places an installation keeps it.
#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "flightplan/database_entries.h"
#include "navdata/files.h"
#include "navdata/text.h"
#include "test_util.h"
#include "volnav/build_db.h"
#include "volnav/runway_geometry.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;
namespace fs = std::filesystem;

namespace {

// Collects the lines a build reports, so that a test can search them and show them when a check
// fails.
struct Captured {
    std::vector<std::string> lines;
    Console console() {
        Console c;
        // The callback holds this object's address, so a Captured has to stay where it is for as
        // long as its console is in use.
        c.line = [this](const std::string& s) { lines.push_back(s); };
        return c;
    }
    // Looks inside one line at a time: a text that runs over two reported lines is not found.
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

// Compares a built directory with sample/DATA byte for byte. A failed ASSERT leaves this helper
// and not the calling test, which goes on with its own checks.
void ExpectSameAsSample(const std::string& dir) {
    for (const char* name : {"apt.txt", "nav.txt", "navdecl.txt", "fix.txt"}) {
        std::string want = ReadFile(SourcePath(std::string("sample/DATA/") + name));
        // An empty sample would equal an empty output, and the comparison would then prove
        // nothing.
        ASSERT_FALSE(want.empty()) << name;
        // Compared inside EXPECT_TRUE, so a difference prints the file's name and not two whole
        // files.
        EXPECT_TRUE(ReadFile((fs::path(dir) / name).string()) == want)
            << name << " differs from sample/DATA: rebuild it with volnav build-db";
    }
}

}  // namespace

TEST(BuildDb, SampleDataIsVolnavsOutputOfThePacificNorthwestFiles) {
    TempDir out("sample");
    Captured c;
    // Source, input directory and output directory. The result must be 0 before anything else is
    // looked at, since the later checks read what was written.
    ASSERT_EQ(BuildDatabase({DataSource::XPlane, SourcePath("data/xplane-pnw"), out.Path("DATA")},
                            c.console()),
              0)
        << c.All();
    ExpectSameAsSample(out.Path("DATA"));

    // What the pilot enters on the CDU is found by its lookups: the airport with its six
    // runways, the VORTAC and the fix, each added to the plan as a waypoint.
    NavDatabase db(SourcePath("sample/DATA"));
    // The lookups read the repository's sample/DATA, the same files the built ones have just been
    // compared with.
    PagedList list;
    ASSERT_TRUE(db.FindAirport("KSEA", list));
    ASSERT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.pageCount, 1);
    clsWaypoint plan;
    // An item of the list carries the runway end's data, so the departure's runway, heading and
    // ILS frequency come from this one entry without another lookup.
    SetDepartureFromEntry(plan, list.items[0]);
    EXPECT_EQ(plan.depRunway, "16C");  // sorted: 16C, 16L, 16R, 34C, 34L, 34R
    EXPECT_EQ(plan.depRunwayHeading, 180);
    EXPECT_EQ(plan.depIlsFreq, "111.70");
    AircraftState aircraft;
    // SEA goes to index 0 and ELMAA to index 1, which gives the order of the arrays checked below.
    ASSERT_EQ(FindWaypoint(db, "SEA", 0, plan, aircraft, list), WaypointLookup::Added);
    ASSERT_EQ(FindWaypoint(db, "ELMAA", 1, plan, aircraft, list), WaypointLookup::Added);
    ASSERT_EQ(plan.wptCount, 2);
    EXPECT_EQ(plan.wptKind[0], "DMV");
    EXPECT_EQ(plan.wptFreq[0], "116.80");
    EXPECT_EQ(plan.wptName[0], "SEATTLE VORTAC");
    EXPECT_EQ(plan.wptKind[1], "FIX");
    EXPECT_DOUBLE_EQ(plan.wptLat[1], 47.148042);

    // These counts belong to the files in data/xplane-pnw: a change of that data changes them
    // together with sample/DATA.
    EXPECT_TRUE(c.Has("apt.txt: 1342 runway ends written")) << c.All();
    EXPECT_TRUE(c.Has("fix.txt: 2477 fixes written")) << c.All();
    EXPECT_TRUE(c.Has("navdecl.txt: 33 VOR declinations written")) << c.All();
}

TEST(BuildDb, FindsTheFilesOfAFlightGearInstallation) {
    // FG_ROOT keeps Airports/apt.dat.gz and Navaids/nav.dat.gz, fix.dat.gz.
    TempDir root("fgroot");
    fs::create_directories(root.Path("Airports"));
    fs::create_directories(root.Path("Navaids"));
    // This file is compressed and the two below are plain, so one build reads both forms. Its
    // content has to give the same nav.txt and navdecl.txt as the sample, because the result is
    // compared with it.
    fs::copy_file(SourcePath("tests/volnav/fixtures/nav.dat.gz"), root.Path("Navaids/nav.dat.gz"));
    fs::copy_file(SourcePath("data/xplane-pnw/fix.dat"), root.Path("Navaids/fix.dat"));
    fs::copy_file(SourcePath("data/xplane-pnw/apt.dat"), root.Path("Airports/apt.dat"));
    Captured c;
    // The input is the root itself; finding the files in Airports and Navaids is left to
    // BuildDatabase.
    ASSERT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, c.console()), 0)
        << c.All();
    ExpectSameAsSample(root.Path("out"));
}

TEST(BuildDb, MissingOrBrokenInputsWriteNothing) {
    TempDir root("missing");
    Captured c;
    // An empty input directory gives 2, and the output directory is not even created.
    EXPECT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, c.console()), 2);
    EXPECT_TRUE(c.Has("no nav.dat in")) << c.All();
    EXPECT_FALSE(fs::exists(root.Path("out")));

    // All three files are present this time, so the build gets past the missing-file message to
    // the version number. Each has just its two header lines and the closing 99.
    WriteFile(root.Path("nav.dat"), "I\r\n740 Version\r\n99\r\n");
    WriteFile(root.Path("fix.dat"), "I\r\n600 Version\r\n99\r\n");
    WriteFile(root.Path("apt.dat"), "I\r\n1000 Version\r\n99\r\n");
    // A fresh Captured, so that messages of the first build cannot satisfy the check of the
    // second.
    Captured d;
    EXPECT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, d.console()), 2);
    EXPECT_TRUE(d.Has("nav.dat version 740 is not supported")) << d.All();
    EXPECT_FALSE(fs::exists(root.Path("out")));
}

// An output that cannot be written is named with the reason.
TEST(BuildDb, AnOutputThatCannotBeWrittenIsNamedWithTheReason) {
    TempDir root("out-folder");
    fs::create_directories(root.Path("DATA/apt.txt"));
    Captured c;
    EXPECT_EQ(BuildDatabase({DataSource::XPlane, SourcePath("data/xplane-pnw"), root.Path("DATA")},
                            c.console()),
              3);
    EXPECT_TRUE(c.Has("volnav: cannot write " + JoinPath(root.Path("DATA"), "apt.txt") +
                      ": it is a folder"))
        << c.All();
}

// head -n 100 fix.dat: the build goes on with the 98 fixes and ends as before (status 0), and
// the summary warns that the file is cut short; the same when the cut is in a line.
TEST(BuildDb, AFileWithoutItsClosingLineIsReportedCutShort) {
    TempDir root("cutshort");
    fs::copy_file(SourcePath("data/xplane-pnw/nav.dat"), root.Path("nav.dat"));
    fs::copy_file(SourcePath("data/xplane-pnw/apt.dat"), root.Path("apt.dat"));
    const std::string fixes = ReadFile(SourcePath("data/xplane-pnw/fix.dat"));
    size_t end = 0;
    for (int line = 0; line < 100; ++line)
        end = fixes.find('\n', end) + 1;
    WriteFile(root.Path("fix.dat"), fixes.substr(0, end));
    Captured c;
    EXPECT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, c.console()), 0);
    EXPECT_TRUE(c.Has("fix.txt: 98 fixes written")) << c.All();
    EXPECT_TRUE(
        c.Has("  warning: fix.dat is cut short: it ends after line 100 without its closing "
              "\"99\" line"))
        << c.All();
    EXPECT_FALSE(c.Has("nav.dat is cut short")) << c.All();

    WriteFile(root.Path("fix.dat"), fixes.substr(0, end + 10));  // and 10 bytes of line 101
    Captured d;
    EXPECT_EQ(BuildDatabase({DataSource::XPlane, root.Path(), root.Path("out")}, d.console()), 0);
    EXPECT_TRUE(d.Has("fix.txt: 98 fixes written")) << d.All();
    EXPECT_TRUE(
        d.Has("  warning: fix.dat is cut short: it ends in line 101, not used as it has "
              "no line end, without its closing \"99\" line"))
        << d.All();
}

#ifndef _WIN32
// A FIFO without a writer as an input would make an ordinary open wait for ever (the alarm ends
// such a test): it is a file that cannot be opened.
TEST(BuildDb, AFifoAsAnInputIsRefusedAtOnce) {
    alarm(30);
    TempDir root("fifo");
    ASSERT_EQ(mkfifo(root.Path("airports.csv").c_str(), 0644), 0);
    Captured c;
    EXPECT_EQ(BuildDatabase({DataSource::OurAirports, root.Path(), root.Path("DATA")}, c.console()),
              2);
    EXPECT_TRUE(c.Has("volnav: cannot open " + root.Path("airports.csv"))) << c.All();
    EXPECT_FALSE(fs::exists(root.Path("DATA")));
    alarm(0);
}
#endif

TEST(BuildDb, OurAirportsSaysWhatItHasNot) {
    TempDir root("ourairports");
    // The three tables carry a few columns each. The single runway 16L/34R makes the two runway
    // ends counted below.
    WriteFile(root.Path("airports.csv"),
              "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\"\n"
              "3875,\"KSEA\",\"large_airport\",\"Seattle\",47.449001,-122.308998\n");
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
    // A navaids.csv without slaved_variation_deg: no declinations, and none left of an older
    // build beside the new nav.txt.
    EXPECT_TRUE(c.Has("navdecl.txt: 0 VOR declinations written")) << c.All();
    // navdecl.txt must exist and be empty, while fix.txt must not exist at all. Existence is
    // checked separately, so that an empty file is not confused with a missing one.
    EXPECT_TRUE(fs::exists(root.Path("DATA/navdecl.txt")));
    EXPECT_EQ(ReadFile(root.Path("DATA/navdecl.txt")), "");
    NavDatabase db(root.Path("DATA"));
    clsWaypoint plan;
    PagedList list;
    // The type VORTAC in navaids.csv becomes the kind DMV in nav.txt, and the lookup needs neither
    // fix.txt nor any declination to add it.
    EXPECT_EQ(FindWaypoint(db, "SEA", 0, plan, AircraftState{}, list), WaypointLookup::Added);
    EXPECT_EQ(plan.wptKind[0], "DMV");
    EXPECT_FALSE(fs::exists(root.Path("DATA/fix.txt")));
}

namespace {
// The line of apt.txt or nav.txt that starts with `start`; empty when there is none.
std::string LineStarting(const std::string& path, const std::string& start) {
    std::string text = ReadFile(path);
    // An empty text skips the loop, and so gives the empty result.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // A last line without a line feed runs to the end of the text; the break below then ends
        // the search.
        std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        // Callers compare the tail of the line exactly, so the carriage return has to go.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with position 0 can match at the start of the line and nowhere else, which makes
        // it a prefix test.
        if (line.rfind(start, 0) == 0) return line;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {};
}
}  // namespace

TEST(BuildDb, NavaidsOfTheWorldFiles) {
    // Frankfurt and Brno: the DME stands beside the VOR (same identifier and frequency) and within
    // a mile of the NDB; Agatti's DME belongs to no VOR. Long-wave NDBs of 153 and 177 kHz.
    TempDir root("world-navaids");
    Captured c;
    ASSERT_EQ(BuildDatabase({DataSource::XPlane, SourcePath("tests/volnav/fixtures/xplane-world"),
                             root.Path("DATA")},
                            c.console()),
              0)
        << c.All();
    // The seven navaids are the seven rows below. The DMEs of Frankfurt and Brno go to their VORs,
    // which become DMV, and the NDBs nearby stay NDB; Agatti's, with no VOR to go to, makes its
    // NDB a DMN.
    EXPECT_TRUE(c.Has("nav.txt: 7 navaids written (4 NDB, 1 DMN, 2 DMV)")) << c.All();
    EXPECT_TRUE(c.Has("  left out: 1 frequencies out of the band")) << c.All();  // 126 kHz
    const std::string nav = root.Path("DATA/nav.txt");
    struct Row {
        // The name is part of the start, because FFM and BNO each stand for both an NDB and a VOR.
        const char* start;
        const char* freqAndKind;
    } rows[] = {{"FFM  FRANKFURT NDB", "320   NDB"},    {"BNO  BRNO NDB", "368   NDB"},
                {"FFM  FRANKFURT VORTAC", "114.20DMV"}, {"BNO  BRNO VOR-DME", "113.90DMV"},
                {"AT   AGATTI NDB", "320   DMN"},       {"G    Belaya NDB", "153   NDB"},
                {"LJ   QIQIHAR NDB", "177   NDB"}};
    for (const Row& r : rows) {
        std::string line = LineStarting(nav, r.start);
        ASSERT_FALSE(line.empty()) << r.start;
        // From offset 50 a line of nav.txt has six columns of frequency and three of kind: "320"
        // is filled up with three blanks before NDB, while "114.20" fills its field.
        EXPECT_EQ(line.substr(50), r.freqAndKind) << line;
    }
    EXPECT_TRUE(c.Has("apt.txt: 2 runway ends written (1 airports)")) << c.All();
}

TEST(BuildDb, OurAirportsAsItIs) {
    // Stated lengths (KJFK 04L: the ends are 11,360 ft apart), ends that disagree with the stated
    // length (VVCR), runways without coordinates (SBBR, FALE), names outside Windows-1252.
    TempDir root("ourairports-real");
    Captured c;
    ASSERT_EQ(BuildDatabase({DataSource::OurAirports,
                             SourcePath("tests/volnav/fixtures/ourairports"), root.Path("DATA")},
                            c.console()),
              0)
        << c.All();
    // The whole wording is compared, counts included, so a new record in the fixtures changes
    // several of these lines.
    for (const char* want :
         {"apt.txt: 14 runway ends written (6 airports)",
          "6 runway ends placed from the airport's position, heading and length",
          "1 runways whose ends disagree with the stated length by more than a third (the stated "
          "length and heading used)",
          "  airports.csv records not used: 1 heliports",
          "  runways.csv records not used: 1 closed runways",
          "nav.txt: 4 navaids written (3 NDB, 1 DMV)"})
        EXPECT_TRUE(c.Has(want)) << want << "\n" << c.All();
    // A comma after the heliports would mean a second reason for leaving out airports; the
    // heliport must be the only one.
    EXPECT_FALSE(c.Has("airports.csv records not used: 1 heliports, ")) << c.All();
    const std::string apt = root.Path("DATA/apt.txt");
    struct Row {
        // Four columns of identifier, 24 of name and three of runway, 31 in all. Longer names are
        // cut, as in "John F Kennedy Internati", and a runway without a letter ends in a blank.
        const char* start;  // identifier, name and runway
        // Three columns of heading and five of length: "03112079" is 031 degrees and 12079 ft, and
        // "106 9186" is 106 degrees and 9186 ft with a blank in front.
        const char* headingAndLength;
    } rows[] = {
        {"KJFKJohn F Kennedy Internati04L", "03112079"},
        {"KJFKJohn F Kennedy Internati22R", "21112079"},
        {"VVCRCam Ranh International A02R", "02310000"},  // the stated heading, not the ends'
        {"SBBRPresidente Juscelino Kub11L", "11010827"},  // from the designator
        {"SBBRPresidente Juscelino Kub29L", "29110499"},  // from the stated heading
        {"FALEKing Shaka International24 ", "24012139"},
        {"EPGDGdansk Lech Walesa Airpo11 ", "106 9186"},
        {"VVCTCan Tho International Ai06 ", "054 9843"},  // the ends agree: their heading
    };
    for (const Row& r : rows) {
        std::string line = LineStarting(apt, r.start);
        ASSERT_FALSE(line.empty()) << r.start << "\n" << ReadFile(apt);
        // Offset 52 follows the 31 columns of the start, 10 of latitude and 11 of longitude.
        EXPECT_EQ(line.substr(52, 8), r.headingAndLength) << line;
    }
    // The placed ends of a runway lie its stated length apart, around the airport's position.
    NavDatabase db(root.Path("DATA"));
    PagedList list;
    ASSERT_TRUE(db.FindAirport("FALE", list));
    ASSERT_EQ(list.items.size(), 2u);
    // Reads the coordinates from the fixed columns of an apt.txt line. They are filled with blanks
    // on the left, which are trimmed before the conversion.
    auto position = [](const std::string& line) {
        return LatLon{ToDecimal(TrimLeft(line.substr(31, 10))),
                      ToDecimal(TrimLeft(line.substr(41, 11)))};
    };
    LatLon a = position(list.items[0]), b = position(list.items[1]);
    // The sixth decimal of a degree of latitude is about 0.4 ft, so rounding in the file stays
    // well inside the 2 ft allowed.
    EXPECT_NEAR(DistanceFeet(a, b), 12139, 2);
    EXPECT_NEAR((a.lat + b.lat) / 2, -29.614444, 1e-5);
    EXPECT_NEAR((a.lon + b.lon) / 2, 31.119722, 1e-5);
    // The whole line shows the columns run together: longitude 18.566667 is followed directly by
    // frequency 402.
    EXPECT_EQ(LineStarting(root.Path("DATA/nav.txt"), "GDA  Gdansk "),
              "GDA  Gdansk                   54.375000  18.566667402   NDB");
}
