// The readers of the planners' files: the same route in FS9, FSX and X-Plane form, the forms
// of coordinates and runways, and the broken lines each reader must name.
#include <gtest/gtest.h>

#include <tuple>

#include "navdata/text.h"
#include "test_util.h"
#include "volnav/imported_plan.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;

namespace {

const char kUnknown[] =
    "not a flight plan volnav knows (FS9 or FSX/MSFS .PLN, X-Plane .fms, FlightGear route, "
    "Little Navmap .lnmpln, Garmin .fpl, SimBrief OFP)";

std::string Fixture(const std::string& name) {
    return ReadFile(SourcePath("tests/volnav/fixtures/" + name));
}

// The error of a plan text: its line and message.
std::pair<int64_t, std::string> ErrorOf(const std::string& text) {
    // ReadPlan's result is dropped, as just the failure matters. An exception of another type is
    // not caught here and so fails the test that called.
    try {
        ReadPlan(text);
    } catch (const PlanFormatError& e) {
        return {e.Line(), e.what()};
    }
    return {-1, "no error"};
}

// Writes a byte order mark and then two bytes a character, low byte first. The input must be valid
// UTF-8 with characters up to U+07FF, since a lead byte is taken to have one byte after it. The
// degree sign, C2 B0, gives (2 << 6) | 0x30 = 0xB0 and is written as B0 00.
std::string Utf16Le(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        size_t n = 1;
        if (c >= 0xC0)
            cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F), n = 2;  // two bytes are enough here
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += n;
    }
    return out;
}

}  // namespace

// Four files of one flight must give the same departure, arrival and five route points; what
// differs is listed by row, with empty runways and cruise 0 where the file yields none. FS9 writes
// minutes to two decimals, so its positions may be off by up to 0.01 / 60, about 0.00017 degrees,
// while FSX writes seconds to two decimals and gets a sixtieth of that.
TEST(PlanReaders, TheSameRouteInEveryFormat) {
    struct Row {
        const char* file;
        const char* format;
        const char* depRunway;
        const char* arrRunway;
        int cruise;
        double tolerance;  // degrees: how finely the format writes positions
    } rows[] = {
        {"ksea-kpdx-fs9.pln", "FS9 PLN", "16L", "", 12000, 0.01 / 60},
        {"ksea-kpdx-fsx.pln", "FSX PLN", "16L", "", 12000, 0.01 / 3600},
        {"ksea-kpdx-1100.fms", "X-Plane FMS 1100", "16L", "10R", 0, 1e-6},
        {"ksea-kpdx-v3.fms", "X-Plane FMS 3", "", "", 0, 1e-6},
    };
    // KSEA and KPDX are not in this list, because a reader moves the airports at the ends into
    // departure and arrival; a reader that left one in the route would fail the size check below.
    struct Point {
        const char* ident;
        PointType type;
        double lat, lon;
    } route[] = {{"SEA", PointType::Vor, 47.43536111, -122.30961111},
                 {"GRF", PointType::Ndb, 47.15030556, -122.60463889},
                 {"OLM", PointType::Vor, 46.97163889, -122.90183333},
                 {"COKAM", PointType::Fix, 46.498056, -122.702700},
                 {"BTG", PointType::Vor, 45.74780556, -122.59152778}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        ImportedPlan p = ReadPlan(Fixture(r.file));
        EXPECT_EQ(p.format, r.format);
        EXPECT_EQ(p.departure.ident, "KSEA");
        EXPECT_EQ(p.arrival.ident, "KPDX");
        EXPECT_EQ(p.departure.runway, r.depRunway);
        EXPECT_EQ(p.arrival.runway, r.arrRunway);
        EXPECT_EQ(p.cruiseAltitudeFt, r.cruise);
        // An assertion, since the position is optional and the next line dereferences it.
        ASSERT_TRUE(p.departure.position);
        EXPECT_NEAR(p.departure.position->lat, 47.449, r.tolerance);
        EXPECT_NEAR(p.arrival.position->lon, -122.5975, r.tolerance);
        ASSERT_EQ(p.route.size(), std::size(route));
        for (size_t i = 0; i < std::size(route); ++i) {
            EXPECT_EQ(p.route[i].ident, route[i].ident);
            EXPECT_EQ(p.route[i].type, route[i].type) << route[i].ident;
            EXPECT_NEAR(p.route[i].position.lat, route[i].lat, r.tolerance) << route[i].ident;
            EXPECT_NEAR(p.route[i].position.lon, route[i].lon, r.tolerance) << route[i].ident;
        }
    }
}

TEST(PlanReaders, FsxInUtf16AndMsfsRunways) {
    std::string fsx = Fixture("ksea-kpdx-fsx.pln");
    ImportedPlan wide = ReadPlan(Utf16Le(fsx));
    ASSERT_EQ(wide.route.size(), 5u);
    EXPECT_NEAR(wide.route[0].position.lat, 47.43536111, 0.01 / 3600);

    // MSFS names the runways at the airports' waypoints instead of DeparturePosition.
    std::string msfs = fsx;
    // With this element gone, the 16L expected below has to come from the runway elements put into
    // the waypoint.
    msfs.replace(msfs.find("<DeparturePosition>16L</DeparturePosition>"), 42, "");
    size_t first = msfs.find("</ATCWaypointType>");
    // Adds the runway after the first waypoint's type in two steps: the inserted text closes
    // ATCWaypointType itself and opens an X, and the next replace removes that X with the closing
    // tag left over from the original. What remains is the runway pair as children of the
    // waypoint, beside its type.
    msfs.insert(first,
                "</ATCWaypointType><RunwayNumberFP>16</RunwayNumberFP>"
                "<RunwayDesignatorFP>LEFT</RunwayDesignatorFP><X>");
    msfs.replace(msfs.find("<X></ATCWaypointType>"), 21, "");
    // The last KPDX identifier is that of the arrival waypoint, and the insertion lands inside its
    // ICAO element, one level too deep to count.
    size_t last = msfs.rfind("<ICAOIdent>KPDX</ICAOIdent>");
    msfs.insert(
        last, "<RunwayNumberFP>10</RunwayNumberFP><RunwayDesignatorFP>RIGHT</RunwayDesignatorFP>");
    ImportedPlan p = ReadPlan(msfs);
    EXPECT_EQ(p.departure.runway, "16L");
    EXPECT_EQ(p.arrival.runway, "");  // inside <ICAO> it is not the waypoint's
}

// No key names the airports here, so they are taken from the waypoints of type A at the two ends.
// The lines are numbered 0, 2, 1, and reading them in file order would put DJL last. LSGG's
// latitude is 46 + 13.91 / 60 = 46.2318.
TEST(PlanReaders, Fs9ShortFormAndAirportsOnlyAsWaypoints) {
    ImportedPlan p = ReadPlan(
        "; a comment\r\n[flightplan]\r\ntitle=LSGG to LFLB\r\n"
        "waypoint.0=LSGG, A, N46* 13.91', E6* 6.49', +001410.99,\r\n"
        "waypoint.2=LFLB, A, N45* 38.28', E5* 52.83', +000000.00,\r\n"
        "waypoint.1=DJL, V, N47* 16.26', E5* 5.89', +000000.00,\r\n");
    EXPECT_EQ(p.departure.ident, "LSGG");
    EXPECT_NEAR(p.departure.position->lat, 46 + 13.91 / 60, 1e-9);
    EXPECT_EQ(p.arrival.ident, "LFLB");
    ASSERT_EQ(p.route.size(), 1u);  // in the order of the numbers, not of the lines
    EXPECT_EQ(p.route[0].ident, "DJL");
    EXPECT_NEAR(p.route[0].position.lon, 5 + 5.89 / 60, 1e-9);
}

TEST(PlanReaders, BrokenLinesAreNamed) {
    const std::string fs9 = Fixture("ksea-kpdx-fs9.pln");
    auto withLine = [](std::string text, int number, const std::string& replacement) {
        size_t start = 0;
        for (int i = 1; i < number; ++i)
            start = text.find('\n', start) + 1;
        size_t end = text.find('\n', start);
        return text.replace(start, end - start, replacement);
    };
    struct Row {
        std::string text;
        int64_t line;
        std::string message;
    } rows[] = {
        {withLine(fs9, 16,
                  "waypoint.3=K1, OLM, , OLM, V, N46* 58.30', W122* 54,11', +012000.00,V27\r"),
         16, "'11'' is not a valid floating point value"},
        {withLine(fs9, 16,
                  "waypoint.3=K1, OLM, , OLM, Q, N46* 58.30', W122* 54.11', +012000.00,V27\r"),
         16, "not a waypoint of either form"},
        {withLine(fs9, 8, "departure_id KSEA\r"), 8, "a line without \"=\""},
        {withLine(fs9, 14,
                  "waypoint.1=K1, SEA, , SEA, V, S97* 26.12', W122* 18.58', +012000.00,V27\r"),
         14, "'S97* 26.12'' is not a latitude"},
        {withLine(fs9, 15,
                  "waypoint.1=K1, SEA, , SEA, V, N47* 26.12', W122* 18.58', +012000.00,V27\r"),
         15, "waypoint.1 twice"},
        {"[other]\r\nkey=value\r\n", 0, kUnknown},
        {"[flightplan]\r\nwaypoint.0=DJL, V, N47* 16.26', E5* 5.89', +0,\r\n", 2,
         "the plan names no departure airport (its first waypoint DJL is not an airport)"},
        {"I\n3 version\n1\n1\n28 +47.4_-122.3 0 47.4 -122.3\n28 +45.5_-122.5 0 45.5 -122.5\n", 5,
         "the plan names no departure airport (its first waypoint +47.4_-122.3 is not an "
         "airport)"},
        {"I\n1100 Version\nADEP KSEA\nADES KPDX\nNUMENR 3\n1 KSEA ADEP 0 47.4 -122.3\n"
         "3 SEA DRCT 0 47.4\n1 KPDX ADES 0 45.5 -122.5\n",
         7, "waypoint line too short"},
        {"I\n1100 Version\nADEP KSEA\nADES KPDX\nNUMENR 3\n1 KSEA ADEP 0 47.4 -122.3\n"
         "7 SEA DRCT 0 47.4 -122.3\n1 KPDX ADES 0 45.5 -122.5\n",
         7, "unknown waypoint type 7"},
        {"I\n3 version\n1\n1\n1 KSEA 0 47.4x -122.3\n1 KPDX 0 45.5 -122.5\n", 5,
         "'47.4x' is not a valid floating point value"},
        {"I\n1000 Version\n", 2, "X-Plane .fms version 1000 is not supported (3 and 1100)"},
        {"<?xml version=\"1.0\"?>\n<SimBase.Document>\n<FlightPlan.FlightPlan>\n"
         "<DepartureID>KSEA</DepartureID>\n</FlightPlan>\n</SimBase.Document>\n",
         5, "</FlightPlan> closes <FlightPlan.FlightPlan>"},
        {"<SimBase.Document><FlightPlan.FlightPlan>\n<ATCWaypoint id=\"SEA\">\n"
         "<WorldPosition>N47 26 7.30,W122 18 34.60,+0</WorldPosition>\n</ATCWaypoint>\n"
         "</FlightPlan.FlightPlan></SimBase.Document>",
         3, "'N47 26 7.30' is not a latitude"},
        {"<SimBase.Document><FlightPlan.FlightPlan>\n<Title>A &amp "
         "B</Title>\n</FlightPlan.FlightPlan>",
         2, "a character reference without \";\""},
        {"just some text\n", 0, kUnknown},
        // Another program's .fpl is no XML.
        {"KSEA SEA GRF OLM BTG KPDX\r\n", 0, kUnknown},
        {"<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><rte/></gpx>\n", 2,
         std::string(kUnknown) + ": XML with the root element <gpx>"},
        {"<SimBase.Document>\n<Descr/>\n</SimBase.Document>", 0,
         "an FSX or MSFS .PLN without its FlightPlan.FlightPlan element"},
        {"<PropertyList>\n<sim><description>Cessna</description></sim>\n</PropertyList>", 1,
         "a PropertyList that is no FlightGear route (no route element)"},
        {"<PropertyList>\n<version type=\"int\">1</version>\n<route/>\n</PropertyList>", 2,
         "FlightGear route of version 1: volnav reads version 2"},
        {"<PropertyList><version>2</version><route>\n<wp><type>basic</type><ident>X</ident>"
         "<lat>47.4</lat><lon>-122.3.1</lon></wp>\n</route></PropertyList>",
         2, "longitude '-122.3.1' is not a number"},
        {"<PropertyList><version>2</version><route>\n<wp><type>hold</type><ident>X</ident>"
         "</wp>\n</route></PropertyList>",
         2, "waypoint of the type 'hold' (volnav reads navaid, basic and runway)"},
        {"<LittleNavmap>\n<Flightplan>\n<Header/>\n</Flightplan>\n</LittleNavmap>", 2,
         "a Little Navmap plan without its Waypoints element"},
        {"<LittleNavmap><Flightplan><Waypoints>\n<Waypoint><Ident>KSEA</Ident><Type>AIRPORT</Type>"
         "<Pos Lon=\"-122.3\" Lat=\"97.4\"/></Waypoint>\n</Waypoints></Flightplan></LittleNavmap>",
         2, "position out of range"},
        {"<flight-plan xmlns=\"http://www8.garmin.com/xmlschemas/FlightPlan/v1\">\n"
         "<route/>\n</flight-plan>",
         1, "a Garmin flight-plan without its waypoint-table or route element"},
        {"<flight-plan><waypoint-table/><route>\n<route-point><waypoint-identifier>KSEA"
         "</waypoint-identifier><waypoint-type>AIRPORT</waypoint-type></route-point>\n</route>"
         "</flight-plan>",
         2, "route-point KSEA (AIRPORT) is not in the waypoint-table"},
    };
    for (const Row& r : rows) {
        auto [line, message] = ErrorOf(r.text);
        EXPECT_EQ(line, r.line) << r.text;
        EXPECT_EQ(message, r.message) << r.text;
    }
}

TEST(PlanReaders, CoordinateAndRunwayTexts) {
    // The degree sign may be *, the two UTF-8 bytes or the single byte B0, and spaces around a
    // decimal number are ignored. A hemisphere letter sets the sign: S33* 56.00' is -(33 + 56 /
    // 60) = -33.9333. The last row is the limit itself, which is allowed.
    struct Coordinate {
        const char* text;
        bool latitude;
        double value;
    } good[] = {{"N47* 26.99'", true, 47 + 26.99 / 60},
                {"S33* 56.00'", true, -(33 + 56.0 / 60)},
                {"N47\xC2\xB0 26' 59.40\"", true, 47 + 26 / 60.0 + 59.4 / 3600},
                {"W122\xB0 18' 42.60\"", false, -(122 + 18 / 60.0 + 42.6 / 3600)},
                {"E9* 52' 32.92\"", false, 9 + 52 / 60.0 + 32.92 / 3600},
                {"E0* 42.12'", false, 42.12 / 60},
                {"N46.5*", true, 46.5},
                {"54.285833 ", true, 54.285833},
                {" -130.444678", false, -130.444678},
                {"+49.393", false, 49.393},
                {"-180", false, -180}};
    for (const Coordinate& c : good)
        EXPECT_NEAR(PlanCoordinate(c.text, c.latitude), c.value, 1e-9) << c.text;
    // Refused as latitudes: no hemisphere letter before degrees and minutes, the letter of a
    // longitude, more than 90 degrees either way, 60 minutes, text left over after the number, and
    // a number with two points, an inner space or two signs.
    for (const char* bad : {"", "47* 26.99'", "E9* 52.00'", "N91* 00.00'", "N47* 60.00'",
                            "N47* 26.99' x", "90.5", "-91", "54.28.58", "5 4", "+-5"})
        EXPECT_THROW(PlanCoordinate(bad, true), ConversionError) << bad;
    EXPECT_THROW(PlanCoordinate("180.000001", false), ConversionError);

    // Pairs of input and expected runway. A number from 1 to 36 gets two digits, an RW prefix is
    // dropped in either case of letters, and LEFT shrinks to L. 37 and 0 are out of range and X is
    // no designator, so these give no runway, but no exception either.
    const char* runways[][2] = {{"RW16L", "16L"},   {"16L", "16L"},   {"1", "01"},
                                {"16 LEFT", "16L"}, {"rw05r", "05R"}, {"36", "36"},
                                {"PARKING 1", ""},  {"37", ""},       {"0", ""},
                                {"16X", ""},        {"", ""}};
    for (auto& r : runways)
        EXPECT_EQ(PlanRunway(r[0]), r[1]) << r[0];
}

// Stricter than PlanRunway above, which makes 01 of 1: a departure_position of one digit is a
// parking number, as are 120 and 37. GATE 5, not a plain number, gives neither a runway nor the
// note.
TEST(PlanReaders, Fs9DeparturePositionIsARunwayOnlyInARunwaysForm) {
    struct Row {
        const char* value;
        const char* runway;
        bool parking;
    } rows[] = {{"1", "", true},         {"12", "12", false},  {"01", "01", false},
                {"16L", "16L", false},   {"120", "", true},    {"37", "", true},
                {"RW34R", "34R", false}, {"GATE 5", "", false}};
    const std::string fs9 = Fixture("ksea-kpdx-fs9.pln");
    for (const Row& r : rows) {
        std::string text = fs9;
        text.replace(text.find("departure_position=16L"), 22,
                     std::string("departure_position=") + r.value);
        ImportedPlan p = ReadPlan(text);
        EXPECT_EQ(p.departure.runway, r.runway) << r.value;
        bool noted = false;
        for (const std::string& n : p.notes)
            noted = noted || n == std::string("departure_position=") + r.value +
                                      " is a parking place, not a runway";
        EXPECT_EQ(noted, r.parking) << r.value;
    }
}

// SEA, GRF, OLM and BTG are plain Navaid in the FlightGear file, whose type does not tell a VOR
// from an NDB, while GRF is an Ndb in the Garmin row.
TEST(PlanReaders, FlightGearLittleNavmapAndGarminPlans) {
    struct Point {
        const char* ident;
        PointType type;
        double lat, lon;
    };
    struct Row {
        const char* file;
        const char* format;
        const char* departure;
        const char* depRunway;
        const char* arrRunway;
        int cruise;
        // Shared identifiers do not mean shared positions: in the Garmin row OLM is a user point
        // at 46.921639, 0.05 degrees south of the VOR in the Little Navmap row, and must keep the
        // file's place.
        std::vector<Point> route;
        std::vector<std::string> notes;
        const char* sid;
        const char* star;
    } rows[] = {
        {"ksea-kpdx-flightgear.xml",
         "FlightGear route",
         "KSEA",
         "16L",
         "10R",
         12000,
         {{"SEA", PointType::Navaid, 47.43536111, -122.3096111},
          {"GRF", PointType::Navaid, 47.15030556, -122.6046389},
          {"OLM", PointType::Navaid, 46.97163889, -122.9018333},
          {"TOLEDO", PointType::User, 46.44, -122.85},
          {"BTG", PointType::Navaid, 45.74780556, -122.5915278}},
         {"1 point that FlightGear made itself (generated) left out"},
         "SUMMA1",
         ""},
        {"kolm-kpdx.lnmpln",
         "Little Navmap LNMPLN",
         "KOLM",
         "16",
         "10R",
         9000,
         {{"OLM", PointType::Vor, 46.971639, -122.901833},
          {"COKAM", PointType::Fix, 46.498056, -122.7027},
          {"WP1", PointType::User, 46.15, -122.65},
          {"BTG", PointType::Vor, 45.747806, -122.591528}},
         {"Approach I10R not converted (the CDU has SIDs and STARs, no approaches)"},
         "",
         "HHOOD4"},
        {"ksea-kpdx.fpl",
         "Garmin FPL",
         "KSEA",
         "",
         "",
         0,
         {{"SEA", PointType::User, 47.448694, -122.309611},
          {"GRF", PointType::Ndb, 47.150306, -122.604639},
          {"OLM", PointType::User, 46.921639, -122.901833},
          {"COKAM", PointType::Fix, 46.498056, -122.7027},
          {"BTG", PointType::Vor, 45.747806, -122.591528}},
         {},
         "",
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file);
        ImportedPlan p = ReadPlan(Fixture(r.file));
        EXPECT_EQ(p.format, r.format);
        EXPECT_EQ(p.departure.ident, r.departure);
        EXPECT_EQ(p.arrival.ident, "KPDX");
        EXPECT_EQ(p.departure.runway, r.depRunway);
        EXPECT_EQ(p.arrival.runway, r.arrRunway);
        EXPECT_EQ(p.cruiseAltitudeFt, r.cruise);
        // The whole list is compared, so a note that the row does not expect fails as well; the
        // Garmin row must give none.
        EXPECT_EQ(p.notes, r.notes);
        EXPECT_EQ(p.sid, r.sid);
        EXPECT_EQ(p.star, r.star);
        ASSERT_EQ(p.route.size(), r.route.size());
        for (size_t i = 0; i < r.route.size(); ++i) {
            EXPECT_EQ(p.route[i].ident, r.route[i].ident);
            EXPECT_EQ(p.route[i].type, r.route[i].type) << r.route[i].ident;
            EXPECT_NEAR(p.route[i].position.lat, r.route[i].lat, 1e-9) << r.route[i].ident;
            EXPECT_NEAR(p.route[i].position.lon, r.route[i].lon, 1e-9) << r.route[i].ident;
        }
    }
    // Little Navmap names the airports.
    ImportedPlan lnm = ReadPlan(Fixture("kolm-kpdx.lnmpln"));
    EXPECT_EQ(lnm.departure.name, "Olympia Rgnl");
    EXPECT_EQ(lnm.arrival.name, "Portland Intl");
}

TEST(PlanReaders, AnXPlanePlanThatStartsAtTheGate) {
    ImportedPlan p = ReadPlan(Fixture("fmmt-fmmi-gate-v3.fms"));
    EXPECT_EQ(p.departure.ident, "FMMT");
    EXPECT_EQ(p.departure.line, 6);
    EXPECT_NEAR(p.departure.position->lat, -18.1095, 1e-9);
    EXPECT_EQ(p.arrival.ident, "FMMI");
    ASSERT_EQ(p.route.size(), 2u);
    EXPECT_EQ(p.route[0].ident, "TMV");
    EXPECT_EQ(p.route[1].ident, "-18.500_+048.500");  // a lat/lon point on the way stays
    EXPECT_EQ(p.notes, std::vector<std::string>{"line 5: -18.119_+049.393 before the departure "
                                                "airport FMMT dropped (a parking position)"});

    // At the other end as well; a point of the route before a named departure stays.
    ImportedPlan both = ReadPlan(
        "I\n1100 Version\nADEP KSEA\nADES KPDX\nNUMENR 4\n"
        "28 +47.44_-122.30 ADEP 0 47.44 -122.30\n1 KSEA ADEP 0 47.449 -122.309\n"
        "1 KPDX ADES 0 45.5887 -122.5975\n28 +45.59_-122.59 ADES 0 45.59 -122.59\n");
    // Both lat/lon points go, one before KSEA and one after KPDX, with a note for each, and with
    // the airports taken out as well the route is empty.
    EXPECT_TRUE(both.route.empty());
    EXPECT_EQ(both.notes.size(), 2u);
    // ADEP names KSEA but no waypoint does, so the leading lat/lon point is not in front of the
    // airport and belongs to the route. Two points remain, it and BTG, since KPDX became the
    // arrival.
    ImportedPlan kept = ReadPlan(
        "I\n1100 Version\nADEP KSEA\nADES KPDX\nNUMENR 3\n"
        "28 +47.44_-122.30 DRCT 0 47.44 -122.30\n3 BTG DRCT 0 45.7478 -122.5915\n"
        "1 KPDX ADES 0 45.5887 -122.5975\n");
    EXPECT_EQ(kept.route.size(), 2u);
}

TEST(PlanReaders, Msfs2024ArrivalRunwayAndCruise) {
    ImportedPlan p = ReadPlan(Fixture("ksea-kpdx-msfs2024-details.pln"));
    EXPECT_EQ(p.departure.runway, "16L");
    EXPECT_EQ(p.arrival.runway, "10R");
    EXPECT_EQ(p.cruiseAltitudeFt, 1000000);  // the builder keeps it from the plan
    // The approach's runway is the one landed on; the arrival's when there is no approach.
    const std::string base = Fixture("ksea-kpdx-msfs2024.pln");
    // Puts the details in front of the first waypoint, in a copy, so base serves the next call
    // too, and returns the arrival runway that comes of it.
    auto with = [&](const std::string& details) {
        std::string t = base;
        t.insert(t.find("<ATCWaypoint"), details);
        return ReadPlan(t).arrival.runway;
    };
    EXPECT_EQ(with("<ArrivalDetails><RunwayNumberFP>28</RunwayNumberFP><RunwayDesignatorFP>"
                   "CENTER</RunwayDesignatorFP></ArrivalDetails>"),
              "28C");
    // The approach's 3 wins over the arrival's 28, gets its leading zero, and NONE adds no letter:
    // 03.
    EXPECT_EQ(with("<ArrivalDetails><RunwayNumberFP>28</RunwayNumberFP></ArrivalDetails>"
                   "<ApproachDetails><RunwayNumberFP>3</RunwayNumberFP><RunwayDesignatorFP>NONE"
                   "</RunwayDesignatorFP></ApproachDetails>"),
              "03");
}

TEST(PlanReaders, ASimBriefOfpInItsOwnRootOrAnothers) {
    const std::string ofp = Fixture("ksea-kpdx-simbrief.xml");
    std::string wrapped = ofp;  // a virtual airline's program: the OFP's children in its root
    // The root's name and its attribute change while the children stay, so the reader must know
    // the OFP by what the root holds.
    wrapped.replace(wrapped.find("<OFP>"), 5, "<VMSAcars version=\"2\">");
    wrapped.replace(wrapped.find("</OFP>"), 6, "</VMSAcars>");
    // The points of the SID and the STAR carry the procedure's name, and PAAGE and TROTS between
    // them carry none.
    struct Point {
        const char* ident;
        const char* procedure;
        double lat, lon;
    } route[] = {
        {"FOURT", "SUMMA1", 47.297764, -122.484147}, {"BUWZO", "SUMMA1", 46.952275, -122.309617},
        {"SUMMA", "SUMMA1", 46.617858, -121.988322}, {"PAAGE", "", 46.422778, -121.745556},
        {"TROTS", "", 45.938506, -121.546017},       {"LAVAA", "HHOOD4", 45.746667, -121.855556},
        {"HHOOD", "HHOOD4", 45.529478, -121.715014}, {"NOLGE", "HHOOD4", 45.512414, -122.434467}};
    for (const std::string& text : {ofp, wrapped}) {
        SCOPED_TRACE(text.substr(38, 24));
        ImportedPlan p = ReadPlan(text);
        EXPECT_EQ(p.format, "SimBrief OFP");
        EXPECT_EQ(p.departure.ident, "KSEA");
        EXPECT_EQ(p.departure.runway, "16L");
        EXPECT_EQ(p.departure.name, "SEATTLE-TACOMA INTL");
        ASSERT_TRUE(p.departure.position);
        EXPECT_DOUBLE_EQ(p.departure.position->lat, 47.449);
        EXPECT_EQ(p.arrival.ident, "KPDX");
        EXPECT_EQ(p.arrival.runway, "28L");
        EXPECT_EQ(p.cruiseAltitudeFt, 22000);
        EXPECT_EQ(p.sid, "SUMMA1");
        EXPECT_EQ(p.star, "HHOOD4");
        // Neither TOC nor TOD, nor the arrival airport that closes the navlog.
        ASSERT_EQ(p.route.size(), std::size(route));
        for (size_t i = 0; i < std::size(route); ++i) {
            EXPECT_EQ(p.route[i].ident, route[i].ident);
            EXPECT_EQ(p.route[i].type, PointType::Fix) << route[i].ident;
            EXPECT_EQ(p.route[i].procedure, route[i].procedure) << route[i].ident;
            EXPECT_DOUBLE_EQ(p.route[i].position.lat, route[i].lat) << route[i].ident;
            EXPECT_DOUBLE_EQ(p.route[i].position.lon, route[i].lon) << route[i].ident;
            // altitude_feet is SimBrief's prediction, not a constraint.
            EXPECT_FALSE(p.route[i].altitudeFt) << route[i].ident;
        }
        EXPECT_EQ(p.notes, (std::vector<std::string>{
                               "alternate KSLE not converted (its route is not this plan's)",
                               "2 pseudo fixes (TOC, TOD: the top of climb and of descent) left "
                               "out"}));
    }

    // Takes PAAGE's latitude away, 28 characters with the tags; a point without a full position is
    // an error at its line and is not skipped.
    std::string noPosition = ofp;
    noPosition.replace(noPosition.find("<pos_lat>46.422778</pos_lat>"), 28, "");
    std::string noNavlog = ofp;
    noNavlog.replace(noNavlog.find("<navlog>"), 8, "<navlog_x>");
    noNavlog.replace(noNavlog.find("</navlog>"), 9, "</navlog_x>");
    std::string noOrigin = ofp;
    noOrigin.replace(noOrigin.find("<origin>"), 8, "<origin_x>");
    noOrigin.replace(noOrigin.find("</origin>"), 9, "</origin_x>");
    const char* kIncomplete = "a SimBrief OFP without its origin, destination or navlog element";
    for (auto [text, line, message] :
         {std::tuple{noPosition, 100, "a position without its latitude or longitude"},
          std::tuple{noNavlog, 2, kIncomplete}, std::tuple{noOrigin, 2, kIncomplete}})
        EXPECT_EQ(ErrorOf(text), (std::pair<int64_t, std::string>{line, message}));
}

TEST(PlanReaders, CruiseLevelsAndTheAltitudeConstraintsAFileStates) {
    const std::string fpl = Fixture("ksea-kpdx.fpl");
    std::string garmin = fpl;  // ForeFlight's flight-data beside the table
    // The same fixture gives cruise 0 without this element, so 11000 can come from nowhere else.
    garmin.insert(garmin.find("<waypoint-table>"),
                  "<flight-data><etd-zulu>20240504T18:00:00Z</etd-zulu>"
                  "<altitude-ft>11000</altitude-ft></flight-data>\n");
    std::string flightgear = Fixture("ksea-kpdx-flightgear.xml");
    // Puts the restriction in front of the ident element, inside the same wp. It changes
    // flightgear itself, so the three calls must come before rows takes its copy, and the ident
    // must be in the file for find to give a place.
    auto restrict = [&](const char* ident, const char* restriction, const char* feet) {
        std::string at = std::string("<ident type=\"string\">") + ident + "</ident>";
        flightgear.insert(flightgear.find(at), std::string("<alt-restrict type=\"string\">") +
                                                   restriction +
                                                   "</alt-restrict><altitude-ft type=\"double\">" +
                                                   feet + "</altitude-ft>\n");
    };
    // Three outcomes: "at" 9000 becomes GRF's constraint, "above" 7000 is left out with a note,
    // and "at" 0 gives no constraint.
    restrict("GRF", "at", "9000");
    restrict("OLM", "above", "7000");
    restrict("TOLEDO", "at", "0");  // FlightGear's "at" of a point without an altitude
    struct Row {
        std::string text;
        int cruise;
        std::vector<int> altitudes;  // of the route's points; -1: none
        const char* note;
    } rows[] = {
        {garmin, 11000, {-1, -1, -1, -1, -1}, nullptr},
        {flightgear,
         12000,
         {-1, 9000, -1, -1, -1},
         "altitude restrictions other than \"at\" not taken (the CDU's constraint is the "
         "altitude at the waypoint): OLM above 7000 ft"},
        // The waypoints' altitudes of FS9 and X-Plane files, and SimBrief's, are predictions.
        {Fixture("ksea-kpdx-fs9.pln"), 12000, {-1, -1, -1, -1, -1}, nullptr},
        {Fixture("ksea-kpdx-1100.fms"), 0, {-1, -1, -1, -1, -1}, nullptr},
    };
    for (const Row& r : rows) {
        ImportedPlan p = ReadPlan(r.text);
        SCOPED_TRACE(p.format);
        EXPECT_EQ(p.cruiseAltitudeFt, r.cruise);
        ASSERT_EQ(p.route.size(), r.altitudes.size());
        for (size_t i = 0; i < r.altitudes.size(); ++i)
            EXPECT_EQ(p.route[i].altitudeFt.value_or(-1), r.altitudes[i]) << p.route[i].ident;
        bool noted = false;
        // The null check on r.note comes first because comparing a string with a null pointer is
        // undefined.
        for (const std::string& n : p.notes)
            noted = noted || (r.note && n == r.note);
        EXPECT_EQ(noted, r.note != nullptr);
    }
}

TEST(PlanReaders, GarminTableEntriesGivenTwiceAndPrefixedElements) {
    const std::string fpl = Fixture("ksea-kpdx.fpl");
    // The same key again, elsewhere: the first is taken, and the user is told.
    std::string twice = fpl;
    // The search text begins with the indentation, so the new entry starts at the beginning of a
    // line and the closing tag keeps its own. The second GRF lies at 40.0, which would show in the
    // latitude below if the later entry won.
    twice.insert(twice.find("  </waypoint-table>"),
                 "    <waypoint>\n      <identifier>GRF</identifier>\n      <type>NDB</type>\n"
                 "      <country-code>K1</country-code>\n      <lat>40.0</lat>\n"
                 "      <lon>-120.0</lon>\n    </waypoint>\n");
    ImportedPlan p = ReadPlan(twice);
    EXPECT_DOUBLE_EQ(p.route[1].position.lat, 47.150306);
    EXPECT_EQ(p.warnings,
              std::vector<std::string>{"the waypoint-table gives 1 waypoint twice (the same "
                                       "identifier, type and country code); the first is taken: "
                                       "GRF (NDB) at lines 21 and 61"});
    // A prefix on every element, as on the root.
    std::string prefixed;
    // Writes the prefix at the start of each element name, in start and end tags alike: lat
    // becomes fpl:lat in both. The XML declaration is left alone because its < is followed by ?. A
    // comment or a DOCTYPE would be changed too, so the fixture must have neither.
    for (size_t i = 0; i < fpl.size(); ++i) {
        prefixed += fpl[i];
        if (fpl[i] == '<' && i + 1 < fpl.size() && fpl[i + 1] != '?') {
            if (fpl[i + 1] == '/') prefixed += fpl[++i];
            prefixed += "fpl:";
        }
    }
    // Binds the prefix to the namespace that was the default one; without it fpl: would be
    // undeclared.
    prefixed.replace(prefixed.find("xmlns="), 6, "xmlns:fpl=");
    ImportedPlan q = ReadPlan(prefixed);
    EXPECT_EQ(q.format, "Garmin FPL");
    EXPECT_EQ(q.route.size(), 5u);
    EXPECT_TRUE(q.warnings.empty());
}

TEST(PlanReaders, TextsTheCduCannotShowAreLeftOutAndNamed) {
    const std::string lnm = Fixture("kolm-kpdx.lnmpln");
    // Changes the first occurrence of from, which must be there: replace throws out_of_range on
    // npos.
    auto with = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const char* kOutside =
        "1 text with characters outside the Windows character set or bytes that are not UTF-8, "
        "written without them: ";
    // The split literals keep a hex escape from running on: in \xFE followed by DO, the D would be
    // read as a further hex digit. COKAM is the second point of its route and so gets the name
    // WPT2 when none of its characters can be kept; GAP loses one character and keeps the rest.
    // U+00C5 stays, as the byte C5 of the Windows code page, and U+0141 becomes a plain L.
    struct Row {
        std::string text;
        size_t index;  // of the route's point, or of the departure when past the route
        const char* ident;
        std::string note;
    } rows[] = {
        // Bytes that are not UTF-8 in a UTF-8 file.
        {with(lnm, "<Ident>COKAM",
              "<Ident>TOL\xFF\xFE"
              "DO"),
         1, "TOLDO", std::string(kOutside) + "TOL<0xFF><0xFE>DO (line 45) as TOLDO"},
        {"I\n3 version\n1\n2\n1 KSEA 0 47.449 -122.309\n28 TOL\xFF\xFE"
         "DO 0 47.0 -122.5\n"
         "1 KPDX 0 45.5887 -122.5975\n",
         0, "TOLDO", std::string(kOutside) + "TOL<0xFF><0xFE>DO (line 6) as TOLDO"},
        // Characters that the Windows character set does not have: a name for the identifier.
        {with(lnm, "<Ident>COKAM", "<Ident>\xE6\x9D\xB1\xE4\xBA\xAC"), 1, "WPT2",
         std::string(kOutside) + "<U+6771><U+4EAC> (line 45) as WPT2"},
        {with(lnm, "<Ident>COKAM", "<Ident>GAP\xE8\x88\xAA"), 1, "GAP",
         std::string(kOutside) + "GAP<U+822A> (line 45) as GAP"},
        // Letters it has, or Latin letters for them: no note.
        {with(lnm, "<Ident>COKAM", "<Ident>\xC3\x85S\xC5\x81"), 1, "\xC5SL", ""},
        // Flight Simulator's own .PLN is in the Windows code page: its bytes are letters.
        {with(Fixture("ksea-kpdx-fs9.pln"), "departure_name=Seattle", "departure_name=Z\xFCrich"),
         99, "Z\xFCrich-Tacoma Intl", ""},
        {with(Fixture("ksea-kpdx-fsx.pln"), "<DepartureName>Seattle",
              "<DepartureName>\xE6\x9D\xB1\xE4\xBA\xAC Seattle"),
         99, "Seattle-Tacoma Intl",
         std::string(kOutside) + "departure airport name <U+6771><U+4EAC> Seattle-Tacoma Intl as "
                                 "Seattle-Tacoma Intl"},
    };
    for (const Row& r : rows) {
        ImportedPlan p = ReadPlan(r.text);
        SCOPED_TRACE(p.format);
        if (r.index < p.route.size())
            EXPECT_EQ(p.route[r.index].ident, r.ident);
        else
            EXPECT_EQ(p.departure.name, r.ident);
        bool noted = false;
        for (const std::string& n : p.notes)
            noted = noted || n == r.note;
        EXPECT_EQ(noted, !r.note.empty()) << (p.notes.empty() ? "" : p.notes.back());
    }
    // An airport must be found by its identifier: one the character set does not have is
    // refused.
    EXPECT_EQ(ErrorOf(with(lnm, "<Ident>KPDX", "<Ident>\xE6\x9D\xB1")),
              (std::pair<int64_t, std::string>{
                  66,
                  "arrival airport <U+6771> has characters outside the Windows character set "
                  "(or bytes that are not UTF-8)"}));
}

TEST(PlanReaders, EncodingsDocumentTypesAndTinyNumbers) {
    const std::string fpl = Fixture("ksea-kpdx.fpl");
    std::string doctype = fpl;
    // The entity's value holds a > and a comment, so a reader that ended the document type at the
    // first > would take the rest for text and fail.
    doctype.insert(doctype.find("<flight-plan"),
                   "<!DOCTYPE flight-plan [ <!ENTITY b \"<!-- > -->\"> <!ENTITY c 'x'> ]>\n");
    std::string used = doctype;
    // The document type itself is no error, as the first good row shows; using what it declares
    // is.
    used.replace(used.find("KSEA TO KPDX"), 12, "&b;");
    // Cuts off the two bytes of the mark, so the encoding must be told from the bytes themselves;
    // the XML declaration inside still says utf-8.
    std::string utf16 = Utf16Le(fpl).substr(2);  // no byte order mark
    std::string latin1 = fpl;
    latin1.replace(latin1.find("encoding=\"utf-8\""), 16, "encoding=\"ISO-8859-1\"");
    // The table's entry and the route's reference to it both get the new identifier, or the route
    // point would not be found in the table. The byte C9 is the same letter in ISO-8859-1 and in
    // the Windows code page, so it comes out as it went in.
    latin1.replace(latin1.find("<identifier>KSEA"), 16, "<identifier>K\xC9S");
    latin1.replace(latin1.find("<waypoint-identifier>KSEA"), 25, "<waypoint-identifier>K\xC9S");
    // 1e-999 is too small for a double and is taken as 0, while 1e999 below is too large and is
    // refused.
    std::string tiny = fpl;
    tiny.replace(tiny.find("<lon>-122.702700"), 16, "<lon>1e-999");
    struct Good {
        std::string text;
        const char* departure;
        double cokamLon;
    } good[] = {{doctype, "KSEA", -122.7027},
                {utf16, "KSEA", -122.7027},
                {latin1, "K\xC9S", -122.7027},
                {tiny, "KSEA", 0}};
    for (const Good& g : good) {
        ImportedPlan p = ReadPlan(g.text);
        EXPECT_EQ(p.departure.ident, g.departure);
        ASSERT_EQ(p.route.size(), 5u);
        EXPECT_EQ(p.route[3].position.lon, g.cokamLon);
    }
    std::string huge = fpl;
    huge.replace(huge.find("<lon>-122.702700"), 16, "<lon>1e999");
    // The bytes stay as they were and just the declared name changes, so the refusal comes from
    // the declaration; the message has the name in capitals.
    std::string shiftJis = fpl;
    shiftJis.replace(shiftJis.find("utf-8"), 5, "Shift_JIS");
    // The UTF-32 row gives its length of 8, as a string made from the bare literal would stop at
    // the first zero byte.
    struct Bad {
        std::string text;
        int64_t line;
        const char* message;
    } bad[] = {
        {used, 64,
         "an unknown reference &b; (the document type, DOCTYPE, where it would be declared, is "
         "not read)"},
        {shiftJis, 1,
         "the file is in the encoding SHIFT_JIS (its XML declaration says so): volnav reads "
         "UTF-8, UTF-16, ISO-8859-1 and windows-1252"},
        {std::string("<\0\0\0?\0\0\0", 8) + "x", 1,
         "the file is in UTF-32: volnav reads UTF-8, UTF-16, ISO-8859-1 and windows-1252"},
        {huge, 42, "longitude '1e999' is not a number"},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(ErrorOf(b.text), (std::pair<int64_t, std::string>{b.line, b.message}));
}
