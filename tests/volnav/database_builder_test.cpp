// From the readers' records to the lines of apt.txt, nav.txt and fix.txt, read back through
// the column tables that the program's own readers use.
#include <gtest/gtest.h>

#include <algorithm>

#include "navdata/columns.h"
#include "navdata/text.h"
#include "volnav/database_builder.h"
#include "volnav/runway_geometry.h"

using namespace volmira;
using namespace volmira::volnav;

namespace {

// Leaves the third member of each end, the stated true heading, empty and sets no length, so
// AddRunwayEnds has to work both out from the two positions. Tests that need stated values fill
// them in afterwards.
SourceRunway Runway(const char* a, double lat1, double lon1, const char* b, double lat2,
                    double lon2) {
    SourceRunway r;
    r.end[0] = {a, LatLon{lat1, lon1}, std::nullopt};
    r.end[1] = {b, LatLon{lat2, lon2}, std::nullopt};
    return r;
}

// The fields of an apt.txt line as the program's airport lookup reads them.
struct AptFields {
    // The name and the runway keep their padding, so tests compare them with FitToWidth or with a
    // literal such as "27 ". The ILS frequency and course are trimmed, so a runway end without an
    // ILS reads as two empty strings.
    std::string ident, name, runway, ilsFreq;
    double lat, lon;
    int heading, length;
    std::string ilsCourse;
};
// Cuts the line by the column table and trims the numeric fields before converting them, because
// they are padded with blanks to a fixed width. The fields stand in the line without separators,
// so one wrong width shifts everything after it.
AptFields ReadApt(const std::string& line) {
    auto noBlanks = [](std::string s) { return Trim(s); };
    return {Field(line, apt::kIdent),
            Field(line, apt::kName),
            Field(line, apt::kRunway),
            noBlanks(Field(line, apt::kIlsFreq)),
            ToDecimal(TrimLeft(Field(line, apt::kLat))),
            ToDecimal(TrimLeft(Field(line, apt::kLon))),
            ToInteger(noBlanks(Field(line, apt::kHeading))),
            ToInteger(noBlanks(Field(line, apt::kLength))),
            noBlanks(Field(line, apt::kIlsCourse))};
}

}  // namespace

TEST(RunwayEnds, HeadingIsTrueAndLengthFromTheTwoEnds) {
    // The thresholds of KSEA 16L/34R (sample data) and KSFO 10L/28R (the world file).
    std::vector<SourceAirport> airports = {
        {"KSEA",
         "Seattle Tacoma Intl",
         {Runway("16L", 47.46379733, -122.30775222, "34R", 47.43117533, -122.30804122)}},
        {"KSFO",
         "San Francisco Intl",
         {Runway("10L", 37.62872250, -122.39342127, "28R", 37.61351918, -122.35716907)}}};
    // Frequencies are in hundredths of a MHz, so 11030 is written as 110.30. The last member tells
    // an ILS (true) from a localiser alone (false).
    std::vector<SourceLocaliser> localisers = {{"KSEA", "16L", 11030, 180.343, true},
                                               {"KSEA", "34R", 11030, 0.343, true}};
    DataFileLines apt;
    // Lines come out airport by airport, end[0] before end[1]. The rows below are matched by index
    // and depend on that order.
    AddRunwayEnds(airports, localisers, apt);
    ASSERT_EQ(apt.lines.size(), 4u);
    // The lengths follow from the positions: the ends of 16L/34R lie 0.032622 degrees of latitude
    // apart on almost the same meridian, and at about 364,813 ft per degree that is 11,901 ft.
    struct Row {
        const char* runway;
        int heading, length;
        const char* ils;
        const char* course;
    } rows[] = {
        {"16L", 180, 11901, "110.30", "180"},  // 180.34 degrees true: runway 16L is 163 magnetic
        {"34R", 360, 11901, "110.30", "360"},  // 0.34 truncates to 0, which is written 360
        {"10L", 117, 11853, "", ""},           // 117.9 truncates toward zero
        {"28R", 297, 11853, "", ""},
    };
    for (size_t i = 0; i < 4; ++i) {
        const std::string& line = apt.lines[i];
        EXPECT_EQ(Length(line), apt::kLineLength);
        AptFields f = ReadApt(line);
        EXPECT_EQ(f.runway, FitToWidth(rows[i].runway, 3)) << line;
        EXPECT_EQ(f.heading, rows[i].heading) << line;
        // The length is computed from coordinates, so one foot of rounding is allowed; the heading
        // is a truncated whole number and has to match exactly.
        EXPECT_NEAR(f.length, rows[i].length, 1) << line;
        EXPECT_EQ(f.ilsFreq, rows[i].ils) << line;
        EXPECT_EQ(f.ilsCourse, rows[i].course) << line;
    }
    AptFields sea = ReadApt(apt.lines[0]);
    EXPECT_EQ(sea.ident, "KSEA");
    EXPECT_EQ(sea.name, FitToWidth("Seattle Tacoma Intl", 24));
    // Coordinates are written with six decimals, so 47.46379733 comes back as 47.463797, about a
    // third of a foot off at most.
    EXPECT_DOUBLE_EQ(sea.lat, 47.463797);
    EXPECT_DOUBLE_EQ(sea.lon, -122.307752);
    // Spelled out in full to pin the column layout itself: identifier 4, name 24, runway 3,
    // latitude 10, longitude 11, heading 3, length 5, ILS frequency 6 and course 3, which makes 69
    // characters.
    EXPECT_EQ(apt.lines[0],
              "KSEASeattle Tacoma Intl     16L 47.463797-122.30775218011901110.30180");
    // The counters are looked up by their wording, so rewording one in the builder means changing
    // it here too. Runway ends and airports are counted separately: both ends of the KSEA runway
    // have an ILS, but it is one airport.
    EXPECT_EQ(apt.written.Count("runway ends with an ILS or localiser"), 2);
    EXPECT_EQ(apt.written.Count("airports with an ILS or localiser"), 1);
    EXPECT_EQ(apt.written.Count("airports"), 2);
}

// Each airport or runway here breaks a different rule, so each counter can be traced to its own
// cause. A rejected runway end must not take its opposite end with it, nor a rejected runway the
// rest of its airport.
TEST(RunwayEnds, WhatDoesNotFitIsLeftOutAndCounted) {
    SourceRunway oneEnded;  // OurAirports: one end with a position, the other placed from it
    oneEnded.end[0] = {"09", LatLon{45.0, -120.0}, 92.4};
    oneEnded.end[1] = {"27", std::nullopt, std::nullopt};
    oneEnded.lengthFt = 2500;
    // Both ends lie on the same point, so the distance is zero and no course can be drawn between
    // them. Both ends are dropped for lack of a length or heading.
    SourceRunway noLength = Runway("01", 45.0, -120.0, "19", 45.0, -120.0);
    SourceRunway unplaced;  // no coordinates and nothing to place them from
    unplaced.end[0] = {"05", std::nullopt, std::nullopt};
    unplaced.end[1] = {"23", std::nullopt, std::nullopt};
    std::vector<SourceAirport> airports = {
        {"KXYZ1", "Too Long Identifier", {Runway("18", 45.1, -120.0, "36", 45.0, -120.0)}},
        {"KXY", "Runway Too Long", {Runway("18LX", 45.1, -120.0, "36", 45.0, -120.0)}},
        {"K1", "A Name That Is Longer Than Its Field", {oneEnded, noLength, unplaced}},
        {"K2", "No Runways", {}},
        {"K3", "Way Too Long", {Runway("18", 80.0, -120.0, "36", -80.0, -120.0)}},
    };
    DataFileLines apt;
    AddRunwayEnds(airports, {}, apt);
    // KXYZ1 is dropped as a whole airport, so its otherwise good runway adds no lines and no
    // runway end counts.
    EXPECT_EQ(apt.leftOut.Count("airports with an identifier longer than 4 characters"), 1);
    EXPECT_EQ(apt.leftOut.Count("runway ends with a designator longer than 3 characters"), 1);
    EXPECT_EQ(apt.leftOut.Count("runway ends without a position"), 2);
    EXPECT_EQ(apt.leftOut.Count("runway ends without a length or heading"), 2);
    EXPECT_EQ(apt.leftOut.Count("airports without runways"), 1);
    // K3's ends are 160 degrees of latitude apart, some 58 million feet, while the length field
    // holds five digits.
    EXPECT_EQ(apt.leftOut.Count("runway ends with a length too long for its field"), 2);
    // The KXY end "36" fits, and so do both ends of K1's first runway with the source's heading
    // and length.
    ASSERT_EQ(apt.lines.size(), 3u);
    AptFields k1 = ReadApt(apt.lines[1]);
    EXPECT_EQ(k1.name, "A Name That Is Longer Th");
    EXPECT_EQ(k1.heading, 92);
    EXPECT_EQ(k1.length, 2500);
    // End 27 has no position of its own. It is placed 2,500 ft from end 09 along 92.4 degrees, and
    // its heading is the reciprocal, 272.4, truncated to 272. The distance check below repeats
    // this from the written coordinates, which are rounded, hence the tolerance of one foot.
    AptFields placed = ReadApt(apt.lines[2]);
    EXPECT_EQ(placed.runway, "27 ");
    EXPECT_EQ(placed.heading, 272);
    EXPECT_EQ(placed.length, 2500);
    EXPECT_NEAR(DistanceFeet({k1.lat, k1.lon}, {placed.lat, placed.lon}), 2500, 1);
    // K1 has the one name longer than 24 characters. The count is 2 because each of its two
    // written lines carries the cut name; the ends that were left out add nothing.
    EXPECT_EQ(apt.notes.Count("names cut to 24 characters"), 2);
    EXPECT_EQ(apt.notes.Count("runway ends placed from the airport's position, heading and length"),
              1);
}

TEST(RunwayEnds, LocaliserMatchesItsRunwayWithOrWithoutLeadingZero) {
    std::vector<SourceAirport> airports = {
        {"KYKM", "Yakima Air Terminal", {Runway("09", 46.568, -120.560, "27", 46.568, -120.530)}}};
    // The order matters: the localiser alone for runway 27 comes before the ILS, so the ILS has to
    // replace an entry already seen. The last entry is an ILS for runway 09 and would beat the
    // localiser on 109.90 if its frequency were not rejected first.
    std::vector<SourceLocaliser> localisers = {
        {"KYKM", "27", 10950, 270.1, false},   // a localiser alone ...
        {"KYKM", "27", 11010, 270.038, true},  // ... loses to the ILS of the same runway
        {"KYKM", "9", 10990, 90.2, false},     // "9" is runway "09"
        {"KYKM", "22", 10970, 220.0, true},    // no such runway
        {"KYKM", "9", 12000, 90.2, true}};     // out of the band
    DataFileLines apt;
    AddRunwayEnds(airports, localisers, apt);
    ASSERT_EQ(apt.lines.size(), 2u);
    EXPECT_EQ(ReadApt(apt.lines[0]).ilsFreq, "109.90");
    // The course is written with three digits, so 90.2 becomes "090", unlike the blank-padded
    // coordinates.
    EXPECT_EQ(ReadApt(apt.lines[0]).ilsCourse, "090");
    EXPECT_EQ(ReadApt(apt.lines[1]).ilsFreq, "110.10");
    EXPECT_EQ(ReadApt(apt.lines[1]).ilsCourse, "270");
    EXPECT_EQ(apt.notes.Count("localisers whose runway end is not written"), 1);
    EXPECT_EQ(apt.notes.Count("localisers with a frequency out of the band, not used"), 1);
}

namespace {
// A station of a source, named "IDENT STATION".
SourceStation Station(StationType t, const char* id, double lat, double lon, int f,
                      std::optional<double> declination = std::nullopt) {
    SourceStation s;
    s.type = t;
    s.ident = id;
    s.name = std::string(id) + " STATION";
    s.position = {lat, lon};
    // The unit depends on the type: hundredths of a MHz for a VOR or DME (11680 is 116.80), whole
    // kHz for an NDB (320 is 320).
    s.frequency = f;
    s.declination = declination;
    return s;
}
}  // namespace

TEST(Navaids, KindFromTheDmeBesideIt) {
    using T = StationType;
    // A DME is merged into a VOR when it has the same frequency and lies close by; the SEA pair is
    // about 0.02 NM apart. For an NDB the frequencies cannot be compared, 320 kHz against 115.90
    // MHz, so the AT pair is joined without that check.
    std::vector<SourceStation> stations = {
        Station(T::Vor, "SEA", 47.43536111, -122.30961111, 11680),
        Station(T::Dme, "SEA", 47.43569722, -122.30999167, 11680),  // SEATTLE VORTAC: DMV
        Station(T::Vor, "PAE", 47.91983333, -122.27783333, 11060),
        Station(T::Dme, "PAE", 47.91983333, -122.27783333, 11070),  // another frequency: VOR
        Station(T::Vor, "ELN", 47.0, -120.0, 11700),
        Station(T::Dme, "ELN", 47.2, -120.0, 11700),  // 12 NM away: VOR
        Station(T::Ndb, "AT", 10.83161100, 72.17994400, 320),
        Station(T::Dme, "AT", 10.83161100, 72.17994400, 11590),  // NDB-DME: DMN
        Station(T::Ndb, "ZVR", 49.19138889, -123.21972222, 368),
        Station(T::Dme, "XCG", 49.25222200, -117.66277800, 11010),  // alone: left out
        Station(T::Vor, "TOOLNG", 47.0, -121.0, 11000),             // identifier too long
        Station(T::Ndb, "HF", 47.0, -121.0, 2500),                  // not an NDB frequency
    };
    stations.push_back(Station(T::Vor, "OAV", 46.0, -121.0, 11440));
    stations.back().withDme = true;  // OurAirports says VOR-DME without a DME record
    DataFileLines nav;
    AddNavaids(stations, nav);
    struct Row {
        const char* ident;
        const char* freq;
        const char* kind;
    } rows[] = {{"SEA", "116.80", "DMV"}, {"PAE", "110.60", "VOR"}, {"ELN", "117.00", "VOR"},
                {"AT", "320", "DMN"},     {"ZVR", "368", "NDB"},    {"OAV", "114.40", "DMV"}};
    // All 13 stations are accounted for: six lines, two DMEs merged into SEA and AT, three DMEs
    // left out (PAE, ELN and XCG), one identifier too long and one frequency out of the band.
    ASSERT_EQ(nav.lines.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string& line = nav.lines[i];
        EXPECT_EQ(Length(line), nav::kLineLength);
        EXPECT_EQ(TrimRight(Field(line, nav::kIdent)), rows[i].ident);
        EXPECT_EQ(Field(line, nav::kFreq), FitToWidth(rows[i].freq, 6));
        EXPECT_EQ(Field(line, nav::kKind), rows[i].kind);
        // The field is passed with its padding, as in "320   ", so the conversion has to accept
        // the trailing blanks of an NDB frequency as well as the full six characters of a VOR.
        EXPECT_EQ(FrequencyToBcd(Field(line, nav::kFreq)) > 0, true) << line;
    }
    EXPECT_EQ(nav.lines[0], "SEA  SEA STATION              47.435361-122.309611116.80DMV");
    EXPECT_EQ(nav.leftOut.Count("DMEs beside no VOR or NDB (alone, TACAN or of an ILS)"), 3);
    EXPECT_EQ(nav.leftOut.Count("identifiers longer than 5 characters"), 1);
    EXPECT_EQ(nav.leftOut.Count("frequencies out of the band"), 1);
}

// navdecl.txt: the line of each VOR written to nav.txt whose declination the source states,
// then the declination in (-180, 180] with one decimal.
TEST(Navaids, DeclinationsOfTheVorsWritten) {
    using T = StationType;
    // The declinations are brought into range and then rounded: 352.1 - 360 = -7.9, 360.0 becomes
    // 0.0 and -9.04 becomes -9.0. The last four stations each miss one condition for a line: a
    // stated value, being a VOR, a short enough identifier, a valid frequency.
    std::vector<SourceStation> stations = {
        Station(T::Vor, "TCM", 47.14766667, -122.47502778, 10960, 22.0),
        Station(T::Dme, "TCM", 47.14766667, -122.47502778, 10960, std::nullopt),
        Station(T::Vor, "DST", 27.74833298, 120.62833405, 10920, 352.1),  // -7.9
        Station(T::Vor, "ALT", 38.26828384, -0.57011670, 11380, 360.0),   // 0
        Station(T::Vor, "SIE", 39.0955, -74.80033333, 11480, -9.04),
        Station(T::Vor, "PAE", 47.91983333, -122.27783333, 11060, std::nullopt),
        Station(T::Ndb, "ZVR", 49.19138889, -123.21972222, 368, 17.9),  // not a VOR
        Station(T::Vor, "TOOLNG", 47.0, -121.0, 11000, 20.0),           // not in nav.txt
        Station(T::Vor, "LOW", 47.0, -121.0, 10500, 20.0),              // out of the band
    };
    DataFileLines nav, decl;
    // The third argument is optional; the test above leaves it out and gets nav.txt alone.
    AddNavaids(stations, nav, &decl);
    EXPECT_EQ(decl.lines, (std::vector<std::string>{
                              "TCM  TCM STATION              47.147667-122.475028109.60DMV  22.0",
                              "DST  DST STATION              27.748333 120.628334109.20VOR  -7.9",
                              "ALT  ALT STATION              38.268284  -0.570117113.80VOR   0.0",
                              "SIE  SIE STATION              39.095500 -74.800333114.80VOR  -9.0",
                          }));
    for (const std::string& line : decl.lines) {
        EXPECT_EQ(Length(line), navdecl::kLineLength);
        // The first 59 characters (identifier 5, name 24, latitude 10, longitude 11, frequency 6,
        // kind 3) must be identical to a line of nav.txt, so any change to that format has to
        // reach both files.
        EXPECT_NE(std::find(nav.lines.begin(), nav.lines.end(), line.substr(0, 59)),
                  nav.lines.end())
            << line;
    }
    EXPECT_EQ(decl.written.Count("VOR declinations"), 4);
}

TEST(Fixes, PositionsReadBackAsTheProgramReadsThem) {
    // EQ0's latitude rounds to zero at six decimals and would print as "-0.000000" if the sign
    // were kept. POLE sits at the limits: "-180.000000" fills the 11 characters of the longitude
    // field completely.
    std::vector<SourceFix> fixes = {{"ELMAA", "", {47.148042, -123.409550}},
                                    {"EQ0", "", {-0.0000004, 0.5}},
                                    {"POLE", "NORTH POLE", {90.0, -180.0}},
                                    {"TOOLONG", "", {1, 1}}};
    DataFileLines fix;
    AddFixes(fixes, fix);
    ASSERT_EQ(fix.lines.size(), 3u);
    EXPECT_EQ(fix.lines[0], "ELMAA                         47.148042-123.409550");
    EXPECT_EQ(Field(fix.lines[1], nav::kLat), "  0.000000");  // a zero has no sign
    const double want[3][2] = {{47.148042, -123.409550}, {0.0, 0.5}, {90.0, -180.0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Length(fix.lines[i]), nav::kFixLineLength);
        EXPECT_DOUBLE_EQ(ToDecimal(TrimLeft(Field(fix.lines[i], nav::kLat))), want[i][0]);
        EXPECT_DOUBLE_EQ(ToDecimal(TrimLeft(Field(fix.lines[i], nav::kLon))), want[i][1]);
    }
    EXPECT_EQ(TrimRight(Field(fix.lines[2], nav::kName)), "NORTH POLE");
    EXPECT_EQ(fix.leftOut.Count("identifiers longer than 5 characters"), 1);
}

// Due north is 0 from TrueCourse but 360 from WholeDegrees, since a written heading runs from 1 to
// 360.
TEST(RunwayGeometry, CoursesAndWholeDegrees) {
    EXPECT_NEAR(TrueCourse({0, 0}, {0, 1}), 90.0, 1e-9);
    EXPECT_NEAR(TrueCourse({0, 0}, {-1, 0}), 180.0, 1e-9);
    EXPECT_NEAR(TrueCourse({0, 1}, {0, 0}), 270.0, 1e-9);
    EXPECT_NEAR(TrueCourse({0, 0}, {1, 0}), 0.0, 1e-9);
    EXPECT_NEAR(DistanceFeet({0, 0}, {0, 1}), 60 * 1853.25 / 0.3048, 20);  // a mean-radius NM
    // The angle is brought into one turn before the fraction is dropped: -0.5 becomes 359.5 and
    // then 359, whereas truncating first would give 0 and so 360. Likewise 720.5 becomes 0.5, then
    // 0, then 360.
    const double in[] = {0.0, 0.4, 359.99, 360.0, 117.9, -0.5, 720.5};
    const int out[] = {360, 360, 359, 360, 117, 359, 360};
    for (size_t i = 0; i < std::size(in); ++i)
        EXPECT_EQ(WholeDegrees(in[i]), out[i]) << in[i];
}

TEST(RunwayEnds, StatedLengthAgainstTheEnds) {
    // Ends 2,000 ft apart due north; the stated heading says 5 degrees.
    SourceRunway base = Runway("36", 45.0, -120.0, "18", 45.0 + 2000.0 / 364566.0, -120.0);
    base.end[0].headingTrue = 5.0;
    struct Row {
        std::optional<double> stated;
        int length, heading, otherHeading;
        bool disagrees;
    } rows[] = {
        {std::nullopt, 2000, 360, 180, false},  // no stated length: the distance of the ends
        {0.0, 2000, 360, 180, false},           // 0 is no length
        {2400.0, 2400, 360, 180, false},        // the stated one, the ends' heading
        {3100.0, 3100, 5, 185, true},           // more than a third apart: the stated values
        {1300.0, 1300, 5, 185, true},
    };
    // Works on a copy of base, so one row's stated length cannot carry over into the next.
    for (const Row& r : rows) {
        SourceRunway runway = base;
        runway.lengthFt = r.stated;
        DataFileLines apt;
        AddRunwayEnds({{"KTST", "Test", {runway}}}, {}, apt);
        ASSERT_EQ(apt.lines.size(), 2u);
        AptFields f = ReadApt(apt.lines[0]);
        EXPECT_NEAR(f.length, r.length, 1) << r.length;
        EXPECT_EQ(f.heading, r.heading) << r.length;
        EXPECT_EQ(ReadApt(apt.lines[1]).heading, r.otherHeading) << r.length;
        EXPECT_EQ(apt.notes.Count("runways whose ends disagree with the stated length by more "
                                  "than a third (the stated length and heading used)"),
                  r.disagrees ? 1 : 0)
            << r.length;
    }
}
