// The readers of the planners' files: the same route in FS9, FSX and X-Plane form, the forms
// of coordinates and runways, and the broken lines each reader must name.
#include <gtest/gtest.h>

#include "navdata/text.h"
#include "test_util.h"
#include "volnav/imported_plan.h"

using namespace volmira;
using namespace volmira::volnav;
using namespace volmira::volnav::test;

namespace {

const char kUnknown[] =
    "not a flight plan volnav knows (FS9 or FSX/MSFS .PLN, X-Plane .fms, FlightGear route, "
    "Little Navmap .lnmpln, Garmin .fpl, ICAO route string)";

std::string Fixture(const std::string& name) {
    return ReadFile(SourcePath("tests/volnav/fixtures/" + name));
}

// The error of a plan text: its line and message.
std::pair<int64_t, std::string> ErrorOf(const std::string& text) {
    try {
        ReadPlan(text);
    } catch (const PlanFormatError& e) {
        return {e.Line(), e.what()};
    }
    return {-1, "no error"};
}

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
    msfs.replace(msfs.find("<DeparturePosition>16L</DeparturePosition>"), 42, "");
    size_t first = msfs.find("</ATCWaypointType>");
    msfs.insert(first,
                "</ATCWaypointType><RunwayNumberFP>16</RunwayNumberFP>"
                "<RunwayDesignatorFP>LEFT</RunwayDesignatorFP><X>");
    msfs.replace(msfs.find("<X></ATCWaypointType>"), 21, "");
    size_t last = msfs.rfind("<ICAOIdent>KPDX</ICAOIdent>");
    msfs.insert(
        last, "<RunwayNumberFP>10</RunwayNumberFP><RunwayDesignatorFP>RIGHT</RunwayDesignatorFP>");
    ImportedPlan p = ReadPlan(msfs);
    EXPECT_EQ(p.departure.runway, "16L");
    EXPECT_EQ(p.arrival.runway, "");  // inside <ICAO> it is not the waypoint's
}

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
        // A route string names its points only: they come from the database.
        {"KSEA SEA GRF OLM BTG KPDX\r\n", 0,
         "read as an ICAO route string: a route string names its points without their "
         "positions: give --db DATA to take them from the database"},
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
    for (const char* bad : {"", "47* 26.99'", "E9* 52.00'", "N91* 00.00'", "N47* 60.00'",
                            "N47* 26.99' x", "90.5", "-91", "54.28.58", "5 4", "+-5"})
        EXPECT_THROW(PlanCoordinate(bad, true), ConversionError) << bad;
    EXPECT_THROW(PlanCoordinate("180.000001", false), ConversionError);

    const char* runways[][2] = {{"RW16L", "16L"},   {"16L", "16L"},   {"1", "01"},
                                {"16 LEFT", "16L"}, {"rw05r", "05R"}, {"36", "36"},
                                {"PARKING 1", ""},  {"37", ""},       {"0", ""},
                                {"16X", ""},        {"", ""}};
    for (auto& r : runways)
        EXPECT_EQ(PlanRunway(r[0]), r[1]) << r[0];
}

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
        std::vector<Point> route;
        std::vector<std::string> notes;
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
         {"SID SUMMA1 not converted (procedures are chosen on the CDU)",
          "1 point that FlightGear made itself (generated) left out"}},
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
         {"STAR HHOOD4 not converted (procedures are chosen on the CDU)",
          "Approach I10R not converted (procedures are chosen on the CDU)"}},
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
         {}},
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
        EXPECT_EQ(p.notes, r.notes);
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
    EXPECT_TRUE(both.route.empty());
    EXPECT_EQ(both.notes.size(), 2u);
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
    auto with = [&](const std::string& details) {
        std::string t = base;
        t.insert(t.find("<ATCWaypoint"), details);
        return ReadPlan(t).arrival.runway;
    };
    EXPECT_EQ(with("<ArrivalDetails><RunwayNumberFP>28</RunwayNumberFP><RunwayDesignatorFP>"
                   "CENTER</RunwayDesignatorFP></ArrivalDetails>"),
              "28C");
    EXPECT_EQ(with("<ArrivalDetails><RunwayNumberFP>28</RunwayNumberFP></ArrivalDetails>"
                   "<ApproachDetails><RunwayNumberFP>3</RunwayNumberFP><RunwayDesignatorFP>NONE"
                   "</RunwayDesignatorFP></ApproachDetails>"),
              "03");
}
