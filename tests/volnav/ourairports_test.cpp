// OurAirports' CSV files: the record reader, the three file readers, and broken records.
#include <gtest/gtest.h>

#include "test_util.h"
#include "volnav/csv_reader.h"
#include "volnav/database_builder.h"
#include "volnav/fields.h"
#include "volnav/ourairports.h"

using namespace volmira::volnav;
using namespace volmira::volnav::test;

namespace {

// The text starts with a UTF-8 byte order mark, and the id column must be found in spite of it.
// Three of the five records become airports, in file order: KSEA, KBFI and US-0001. The tests
// reach them by index, so a new row belongs after these. KBFI's last field has doubled quotes and
// a line break inside its quotes, so that record takes two lines of the file.
const char kAirports[] =
    "\xEF\xBB\xBF\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_"
    "ft\","
    "\"continent\",\"iso_country\",\"iso_region\",\"municipality\",\"scheduled_service\",\"gps_"
    "code\","
    "\"iata_code\",\"local_code\",\"home_link\",\"wikipedia_link\",\"keywords\"\n"
    "3875,\"KSEA\",\"large_airport\",\"Seattle\xE2\x80\x93Tacoma International Airport\",47.449001,"
    "-122.308998,433,\"NA\",\"US\",\"US-WA\",\"Seattle\",\"yes\",\"KSEA\",\"SEA\",\"SEA\",,,\n"
    "6523,\"00A\",\"heliport\",\"Total Rf "
    "Heliport\",40.07,-74.93,11,\"NA\",\"US\",\"US-PA\",,\"no\",,,,,,\n"
    "3422,\"KBFI\",\"medium_airport\",\"Boeing Field/King County International Airport\",47.53,"
    "-122.30,21,\"NA\",\"US\",\"US-WA\",\"Seattle\",\"no\",\"KBFI\",\"BFI\",\"BFI\",,,"
    "\"Boeing Field, \"\"King County\"\",\n second line of the keywords\"\n"
    "9999,\"US-0001\",\"small_airport\",\"Long Identifier "
    "Field\",45,-120,100,\"NA\",\"US\",,,,,,,,,\n"
    "1,\"KOLD\",\"closed\",\"Old Field\",45,-120,0,\"NA\",\"US\",,,,,,,,,\n";

const char kRunways[] =
    "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"lighted\","
    "\"closed\",\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\","
    "\"le_heading_degT\",\"le_displaced_threshold_ft\",\"he_ident\",\"he_latitude_deg\","
    "\"he_longitude_deg\",\"he_elevation_ft\",\"he_heading_degT\",\"he_displaced_threshold_ft\"\n"
    "240842,3875,\"KSEA\",11901,150,\"CON\",1,0,\"16L\",47.4638,-122.308,363,180,,\"34R\",47.4312,"
    "-122.308,347,360,\n"
    "240843,3422,\"KBFI\",3710,100,\"ASP\",1,0,\"14L\",,,,,,\"32R\",,,,,\n"
    "240844,3422,\"KBFI\",3000,100,\"ASP\",1,1,\"04\",47.5,-122.3,,,,\"22\",47.51,-122.29,,,\n"
    "240845,6523,\"00A\",80,80,\"ASPH-G\",1,0,\"H1\",,,,,,,,,,,\n"
    "240846,3875,\"KSEA\",9426,150,\"CON\",1,0,\"16C\",47.46x,-122.311,,,,\"34C\",47.438,-122.311,,"
    ",\n"
    "240847,1234,\"KZZZ\",5000,100,\"ASP\",1,0,\"09\",45,-120,,,,\"27\",45,-119.98,,,\n";

// Four of these become stations, in file order: SEA, ZVR, PAE and AT. Adding or moving a row
// shifts both the indexes into nav.lines and the line numbers 7 and 8 that the test expects as
// bad. SEA has both variation columns filled (19 slaved, 15.9 magnetic), PAE just the magnetic
// one.
const char kNavaids[] =
    "\"id\",\"filename\",\"ident\",\"name\",\"type\",\"frequency_khz\",\"latitude_deg\","
    "\"longitude_deg\",\"elevation_ft\",\"iso_country\",\"dme_frequency_khz\",\"dme_channel\","
    "\"dme_latitude_deg\",\"dme_longitude_deg\",\"dme_elevation_ft\",\"slaved_variation_deg\","
    "\"magnetic_variation_deg\",\"usageType\",\"power\",\"associated_airport\"\n"
    "88888,\"Seattle_VORTAC_US\",\"SEA\",\"Seattle\",\"VORTAC\",116800,47.435398,-122.309998,354,"
    "\"US\",116800,\"115X\",47.435398,-122.309998,354,19,15.9,\"BOTH\",\"HIGH\",\"KSEA\"\n"
    "88889,\"Sea_Island_NDB_CA\",\"ZVR\",\"Sea Island\",\"NDB\",368,49.191389,-123.219722,0,\"CA\","
    ",,,,,,17.9,\"TERMINAL\",\"MEDIUM\",\"CYVR\"\n"
    "88890,\"x\",\"PAE\",\"Paine\",\"VOR\",110600,47.919833,-122.277833,670,\"US\",,,,,,,16.2,,,\n"
    "88891,\"x\",\"NUW\",\"Whidbey Island\",\"TACAN\",,48.354897,-122.661736,51,\"US\",,,,,,,,,,\n"
    "88892,\"x\",\"AT\",\"Agatti\",\"NDB-DME\",320,10.831611,72.179944,13,\"IN\",,,,,,,,,,\n"
    "88893,\"x\",\"BAD\",\"Bad\",\"VOR\",\"one hundred\",47,-122,0,\"US\",,,,,,,,,,\n"
    "88894,\"x\",\"NOP\",\"No Position\",\"NDB\",350,,,0,\"US\",,,,,,,,,,\n";

}  // namespace

TEST(Csv, QuotedFieldsWithCommasQuotesAndLineEnds) {
    TextLines lines("a,\"b,c\",\"say \"\"hi\"\"\",,\"two\nlines\",end\r\n\r\nx\n\"open");
    CsvReader csv(*lines);
    std::vector<std::string> f;
    ASSERT_TRUE(csv.Next(f));
    EXPECT_EQ(f, (std::vector<std::string>{"a", "b,c", "say \"hi\"", "", "two\nlines", "end"}));
    ASSERT_TRUE(csv.Next(f));  // the blank line holds no record
    EXPECT_EQ(f, (std::vector<std::string>{"x"}));
    EXPECT_EQ(csv.RecordLine(), 4);
    // The last quote is still open when the input ends. That has to be an error, not a record with
    // the field open.
    EXPECT_THROW(csv.Next(f), InputError);

    // A quote never closed stops at the cap, long before the end of a large file.
    std::string line(1000, 'x');
    line += '\n';
    std::string text = "id,name\n1,\"open\n";
    // The text goes on far past the cap without a closing quote, so an error about the length can
    // be told from one about the end of the input.
    while (text.size() < 4 * CsvReader::kMaxQuoted)
        text += line;
    TextLines open(text);
    CsvReader capped(*open);
    ASSERT_TRUE(capped.Next(f));
    try {
        capped.Next(f);
        ADD_FAILURE() << "the open quote was read to the end";
    } catch (const InputError& e) {
        // The message gives the line where the quote was opened, 2, and not the line where reading
        // gave up, which would not help to find the quote.
        EXPECT_NE(std::string(e.what()).find("opened on line 2 is longer than 65536"),
                  std::string::npos)
            << e.what();
    }
}

TEST(OurAirports, AirportsAndRunways) {
    SourceData d;
    OurAirportsReader reader(d);
    BadLines badAirports, badRunways;
    TextLines airports(kAirports), runways(kRunways);
    // Airports are read before runways because each runway is attached to an airport already in
    // the data through its airport_ref.
    reader.Airports(*airports, badAirports);
    Tally runwaysSkipped;
    reader.Runways(*runways, badRunways, runwaysSkipped);
    // A heliport or a closed airport is well formed and left out by kind, so it goes to the
    // skipped tally and not to the bad lines.
    EXPECT_EQ(badAirports.count, 0);
    ASSERT_EQ(d.airports.size(), 3u);
    EXPECT_EQ(d.airports[0].ident, "KSEA");
    EXPECT_EQ(d.airports[0].name, "Seattle\x96Tacoma International Airport");  // en dash in 1252
    EXPECT_EQ(d.airports[1].ident, "KBFI");
    EXPECT_EQ(d.skipped.Count("heliports"), 1);
    EXPECT_EQ(d.skipped.Count("closed airports"), 1);
    EXPECT_EQ(runwaysSkipped.Count("closed runways"), 1);
    EXPECT_EQ(runwaysSkipped.Count("runways of airports missing from airports.csv"), 1);
    EXPECT_EQ(d.skipped.Count("closed runways"), 0);         // not airports.csv records
    EXPECT_EQ(badRunways.first, (std::vector<int64_t>{6}));  // 47.46x

    // KSEA keeps 16L/34R alone: one unreadable coordinate drops the whole 16C/34C record, not just
    // the end it belongs to.
    ASSERT_EQ(d.airports[0].runways.size(), 1u);
    const SourceRunway& r = d.airports[0].runways[0];
    EXPECT_EQ(r.end[0].designator, "16L");
    EXPECT_DOUBLE_EQ(r.end[0].position->lat, 47.4638);
    // A heading of 360 stays 360 and is not turned into 0.
    EXPECT_DOUBLE_EQ(*r.end[1].headingTrue, 360);
    EXPECT_DOUBLE_EQ(*r.lengthFt, 11901);
    // The closed runway 04/22 is gone although it has coordinates, while 14L/32R stays without
    // them.
    ASSERT_EQ(d.airports[1].runways.size(), 1u);
    EXPECT_FALSE(d.airports[1].runways[0].end[0].position);  // 14L has no coordinates

    DataFileLines apt;
    // Each runway gives two lines, one for each end: KSEA 16L and 34R, then KBFI 14L and 32R.
    AddRunwayEnds(d.airports, {}, apt);
    // KBFI 14L/32R placed around the airport's position along the designator's heading.
    ASSERT_EQ(apt.lines.size(), 4u);
    // The columns are fixed: 4 for the ident, 24 for the name, then the runway at offset 28. The
    // name is cut to 24 bytes, and this works out because the en dash is one byte by now instead
    // of three.
    EXPECT_EQ(apt.lines[0].substr(0, 32), "KSEASeattle\x96Tacoma Internati16L ");
    EXPECT_EQ(apt.lines[2].substr(28, 3), "14L");
    // With no heading in the record, it comes from the designator: 14 gives 140 and 32 gives 320.
    // The length follows it.
    EXPECT_EQ(apt.lines[2].substr(52, 8), "140 3710");
    EXPECT_EQ(apt.lines[3].substr(52, 8), "320 3710");
    EXPECT_EQ(apt.leftOut.Count("runway ends without a position"), 0);
    // The note counts ends, so one runway gives 2.
    EXPECT_EQ(apt.notes.Count("runway ends placed from the airport's position, heading and length"),
              2);
    EXPECT_EQ(apt.leftOut.Count("airports without runways"), 1);  // US-0001
}

TEST(OurAirports, NavaidsWithTheirStatedDme) {
    SourceData d;
    OurAirportsReader reader(d);
    BadLines bad;
    TextLines navaids(kNavaids);
    reader.Navaids(*navaids, bad);
    EXPECT_EQ(bad.first, (std::vector<int64_t>{7, 8}));
    DataFileLines nav, decl;
    AddNavaids(d.stations, nav, &decl);
    ASSERT_EQ(nav.lines.size(), 4u);
    // The slaved variation is the VOR's declination; the variation of the place is not (Paine
    // has that alone).
    EXPECT_EQ(decl.lines, std::vector<std::string>{
                              "SEA  Seattle                  47.435398-122.309998116.80DMV  19.0"});
    // The source gives 116800 kHz and the line shows 116.80, while NDB frequencies such as 368
    // stay in kHz. The declination line is this same text with 19.0 added.
    EXPECT_EQ(nav.lines[0], "SEA  Seattle                  47.435398-122.309998116.80DMV");
    // Offset 50 is where the frequency starts: 5 columns of ident, 24 of name, 10 of latitude and
    // 11 of longitude. It is padded to six characters before the type.
    EXPECT_EQ(nav.lines[1].substr(50), "368   NDB");
    EXPECT_EQ(nav.lines[2].substr(50), "110.60VOR");
    EXPECT_EQ(nav.lines[3].substr(50), "320   DMN");
    EXPECT_EQ(d.skipped.Count("TACAN stations"), 1);
}

TEST(OurAirports, MissingColumnIsAnError) {
    SourceData d;
    OurAirportsReader reader(d);
    BadLines bad;
    TextLines lines("\"id\",\"ident\",\"name\"\n1,\"KSEA\",\"Seattle\"\n");
    try {
        reader.Airports(*lines, bad);
        FAIL();
    } catch (const InputError& e) {
        // A column missing from the header fails the file as a whole, instead of making each
        // record a bad line. The error names the file and the column.
        EXPECT_EQ(std::string(e.what()), "airports.csv has no column \"type\"");
    }
}

// A character that 1252 has keeps its own code there. Others fall back to their base letters,
// which may be two (IJ), and a combining accent vanishes. A character without such letters gives
// one question mark, so six Cyrillic letters of two bytes each give six. Some letters are written
// as hex escapes, or the literal is split, because a hex escape would otherwise take in a
// following a or d as another digit.
TEST(Names, LettersOutsideWindows1252BecomeTheirLatinLetters) {
    struct Row {
        const char* utf8;
        const char* ansi;
    } rows[] = {
        {"Gda\xC5\x84sk Lech Wa\xC5\x82\xC4\x99sa", "Gdansk Lech Walesa"},
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA",
         "L\xF3"
         "dz"},                                       // Łódź: ó is in 1252
        {"C\xE1\xBA\xA7n Th\xC6\xA1", "Can Tho"},     // Cần Thơ
        {"\xC5\x9E\x61nl\xC4\xB1urfa", "Sanliurfa"},  // Şanlıurfa
        {"\xC4\xB2muiden", "IJmuiden"},               // Ĳmuiden
        {"Gdan\xCC\x81sk", "Gdansk"},                 // a combining accent
        {"Z\xC3\xBCrich \xE2\x80\x93 Troms\xC3\xB8", "Z\xFCrich \x96 Troms\xF8"},  // in 1252
        {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "??????"},  // Москва: no letters
    };
    for (const Row& r : rows)
        EXPECT_EQ(ToAnsi(r.utf8), r.ansi) << r.utf8;
}
