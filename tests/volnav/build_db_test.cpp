// volnav build-db as a whole: the sample program directory's DATA is what volnav makes of the
// Pacific Northwest data, found in the places an installation keeps it.
#include <gtest/gtest.h>

#include <filesystem>

#include "navdata/columns.h"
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

// The lines whose first `width` characters are the entry padded to that width, as the CDU's
// airport and waypoint lookups match them.
std::vector<std::string> Matching(const std::string& file, const std::string& entry, int width) {
    std::vector<std::string> found;
    std::string key = FitToWidth(entry, width);
    std::string text = ReadFile(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (Left(line, width) == key) found.push_back(line);
        start = end + 2;
    }
    return found;
}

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

    // What the pilot enters on the CDU is there: the airport, the VORTAC and the fix.
    std::string data = SourcePath("sample/DATA");
    std::vector<std::string> ksea = Matching(data + "/apt.txt", "KSEA", apt::kIdent.width);
    ASSERT_EQ(ksea.size(), 6u);
    EXPECT_EQ(Field(ksea[0], apt::kRunway), "16L");
    std::vector<std::string> sea = Matching(data + "/nav.txt", "SEA", nav::kIdent.width);
    ASSERT_EQ(sea.size(), 1u);
    EXPECT_EQ(Field(sea[0], nav::kKind), "DMV");
    EXPECT_EQ(Field(sea[0], nav::kFreq), "116.80");
    EXPECT_EQ(Matching(data + "/fix.txt", "ELMAA", nav::kIdent.width).size(), 1u);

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
    EXPECT_EQ(Matching(root.Path("DATA/nav.txt"), "SEA", 5).size(), 1u);
    EXPECT_FALSE(fs::exists(root.Path("DATA/fix.txt")));
}
