/*
 * Feeds raw bytes to the code that turns the simulator's data block into an AircraftState and
 * compares the result with values worked out by hand. A row pokes values at the offsets of one
 * simulator version, a SimLink is opened for that version, and ReadSimulatorState fetches the
 * entries in one exchange and converts them. The same route serves to check the order of the
 * batch, what remains after a failed exchange and where the time-out comes from. The tests at the
 * end look at the offset map itself, including entries that a version lacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "navdata/settings.h"
#include "simlink/byte_order.h"
#include "simlink/sim_link.h"
#include "test_support.h"

using namespace volmira;
using volmira::testing::BlockSimulator;
using volmira::testing::TempDir;

namespace {

// Gives flags, clock values and angles alike as a double, so one table can hold them. An unknown
// name records a failure before 0 is returned, so a misspelt row cannot pass by expecting 0.
double Field(const AircraftState& a, const std::string& name) {
    if (name == "trueHeading") return a.trueHeading;
    if (name == "magHeading") return a.magHeading;
    if (name == "trueTrack") return a.trueTrack;
    if (name == "magTrack") return a.magTrack;
    if (name == "driftAngle") return a.driftAngle;
    if (name == "trueAirspeed") return a.trueAirspeed;
    if (name == "groundSpeed") return a.groundSpeed;
    if (name == "windSpeed") return a.windSpeed;
    if (name == "windDirection") return a.windDirection;
    if (name == "altitude") return a.altitude;
    if (name == "latitude") return a.latitude;
    if (name == "longitude") return a.longitude;
    if (name == "verticalSpeed") return a.verticalSpeed;
    if (name == "apHeading") return a.apHeading;
    if (name == "apAltitudeHold") return a.apAltitudeHold;
    if (name == "apAltitude") return a.apAltitude;
    if (name == "clockHour") return a.clockHour;
    if (name == "clockMinute") return a.clockMinute;
    if (name == "clockSecond") return a.clockSecond;
    if (name == "onGround") return a.onGround;
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// One value to place in the block, size bytes wide at the given offset.
struct Poke {
    uint32_t offset, size;
    // 64 bits wide so that a row can give a 4-byte pattern either as a signed number such as
    // -2147483648 or as an unsigned one such as 0xE0000000.
    int64_t value;
};
struct Want {
    const char* field;
    double value;
};
// One filled block and the state it must give. Offsets that are not poked hold 0, and rows rely on
// that: a heading left at 0 reads as 360, and a variation left at 0 makes the magnetic heading
// equal to the true one.
struct Row {
    const char* name;
    // Selects the offsets as well as the raw formats. Vertical speed is a signed 2-byte value
    // times -3 for FS98 (0xFE0C is -500 and gives 1500), a 4-byte value divided by 1.3 for FS2000,
    // and absent for FS6, where values at the other versions' offsets must have no effect.
    const char* version;
    // A full turn is 2^32 units in a heading and 65536 in a variation. With heading 0x40000000
    // (90) and variation 0xF000 (337.5), 90 - 337.5 is -247.5, which wraps to a magnetic heading
    // of 112.5. For the raw wind direction the variation is added instead: 0x2000 (45) with 0x0800
    // (11.25) gives 56.25.
    std::vector<Poke> block;
    // Fields that are not listed are not checked. Autopilot rows expect raw / 182 for the heading
    // and raw / 19980 for the altitude, and a hold flag of 7 still reads as 1.
    std::vector<Want> want;
    int reads = 1;  // exchanges before the check (on-ground takes effect one read later)
};

// Degrees of latitude for one unit of the high word; the low word is a signed fraction in units of
// 2^-32. It is added to a high word of 0 or more and subtracted from a negative one: 1000 with
// 0xC0000000 gives 999.75, while -5000000 with 0x40000000 gives -5000000.25. Altitude differs,
// since its signed low word is added in both cases.
constexpr double kLat = 8.9984275577e-6;
// It differs from pi / 180 by about 3 parts in 10^8, far more than the 1e-9 tolerance of the row
// checks, so the exact constant would make the wind rows fail.
constexpr double kRad = 0.017453292;  // the radians per degree the conversion uses

// Expected drift in degrees for wind speed ws and angle a, which is heading minus wind direction
// and is not brought into 0 to 360. The rows take x as airspeed + 20, or airspeed + wind + 100
// when the wind is the stronger. Example: airspeed 250, wind 50 and a = 270 degrees give x = 270
// and a drift of about 10.5, so a heading of 360 becomes a track of about 349.5.
double Drift(double ws, double x, double a) {
    return -std::atan2(ws * std::sin(a), x - ws * std::cos(a)) / kRad;
}

// Raw block values at the offsets of each version, and the aircraft state they give.
const std::vector<Row> kRows = {
    {"heading 0 is 360, -2^31 is 180 (FS98)",
     "FS98",
     {{0x0580, 4, 0}},
     {{"trueHeading", 360}, {"magHeading", 360}, {"trueTrack", 360}}},
    {"heading -2^31 (FS6)", "FS6", {{0x05C8, 4, -2147483648LL}}, {{"trueHeading", 180}}},
    {"heading a quarter (FS2000)", "FS2000", {{0x0580, 4, 0x40000000}}, {{"trueHeading", 90}}},
    {"variation 0xF000 adds 22.5 (FS98)",
     "FS98",
     {{0x0580, 4, 0x40000000}, {0x02A0, 2, 0xF000}},
     {{"magHeading", 112.5}, {"magTrack", 112.5}}},
    {"variation east lowers the magnetic heading (FS6)",
     "FS6",
     {{0x05C8, 4, 0x40000000}, {0x02A0, 2, 0x0800}},
     {{"magHeading", 78.75}}},
    {"32-bit variation above 180 (FS2000)",
     "FS2000",
     {{0x0580, 4, 0x40000000}, {0x02A0, 4, 0xF000}},
     {{"magHeading", 112.5}}},
    {"magnetic heading wraps once",
     "FS98",
     {{0x0580, 4, 0xE0000000}, {0x02A0, 2, 0xC000}},
     {{"trueHeading", 315}, {"magHeading", 45}}},
    {"magnetic heading 0 is 360",
     "FS98",
     {{0x0580, 4, 0x40000000}, {0x02A0, 2, 0x4000}},
     {{"magHeading", 360}}},
    {"position north east (FS98)",
     "FS98",
     {{0x0564, 4, 5000000}, {0x0560, 4, 0x40000000}, {0x056C, 4, 0x20000000}, {0x0568, 4, 0}},
     {{"latitude", 5000000.25 * kLat}, {"longitude", 45.0}}},
    {"position south west, low parts signed (FS6)",
     "FS6",
     {{0x05AC, 4, -5000000},
      {0x05A8, 4, 0x40000000},
      {0x05B4, 4, -0x20000000LL},
      {0x05B0, 4, 0x80000000}},
     {{"latitude", -5000000.25 * kLat}, {"longitude", (-536870912.0 + 0.5) * 8.381903171539e-8}}},
    {"low part above 2^31 counts negative (FS2000)",
     "FS2000",
     {{0x0564, 4, 1000}, {0x0560, 4, 0xC0000000}},
     {{"latitude", 999.75 * kLat}}},
    {"airspeed and altitude (FS98)",
     "FS98",
     {{0x02B8, 4, 250 * 128 + 64}, {0x0574, 4, 1000}, {0x0570, 4, 0x40000000}},
     {{"trueAirspeed", 250.5},
      {"groundSpeed", 250.5},
      {"altitude", (1000 + 1073741824.0 * 1.4551901350592279e-11) * 3.28084}}},
    {"airspeed and negative altitude fraction (FS6)",
     "FS6",
     {{0x02B4, 4, 128}, {0x05BC, 4, -3}, {0x05B8, 4, 0x80000000}},
     {{"trueAirspeed", 1}, {"altitude", (-3 - 2147483648.0 * 1.4551901350592279e-11) * 3.28084}}},
    {"vertical speed FS98 is raw x -3", "FS98", {{0x0842, 2, 0xFE0C}}, {{"verticalSpeed", 1500}}},
    {"vertical speed FS2000 is raw / 1.3",
     "FS2000",
     {{0x02C8, 4, -1300}},
     {{"verticalSpeed", -1000}}},
    {"FS6 has no vertical speed and no ground flag",
     "FS6",
     {{0x0842, 2, 0xFE0C}, {0x02C8, 4, 1300}, {0x0366, 2, 1}, {0x034E, 2, 1}},
     {{"verticalSpeed", 0}, {"onGround", 0}},
     2},
    {"autopilot (FS98)",
     "FS98",
     {{0x07CC, 4, 182 * 90}, {0x07D0, 4, 7}, {0x07D4, 4, 19980 * 12000}},
     {{"apHeading", 90}, {"apAltitudeHold", 1}, {"apAltitude", 12000}}},
    {"autopilot (FS6)",
     "FS6",
     {{0x0908, 4, 182 * 270}, {0x090C, 4, 0}, {0x0910, 4, 19980 * 5000}},
     {{"apHeading", 270}, {"apAltitudeHold", 0}, {"apAltitude", 5000}}},
    {"autopilot (FS2000)",
     "FS2000",
     {{0x07C8, 4, 182 * 45}, {0x07CC, 4, 1}, {0x07D0, 4, 19980 * 3000}},
     {{"apHeading", 45}, {"apAltitudeHold", 1}, {"apAltitude", 3000}}},
    {"clock bytes (FS6)",
     "FS6",
     {{0x023B, 1, 23}, {0x023C, 1, 59}, {0x023A, 1, 200}},
     {{"clockHour", 23}, {"clockMinute", 59}, {"clockSecond", 200}}},
    {"clock bytes (FS98)",
     "FS98",
     {{0x023B, 1, 14}, {0x023C, 1, 35}, {0x023A, 1, 7}},
     {{"clockHour", 14}, {"clockMinute", 35}, {"clockSecond", 7}}},
    {"clock words (FS2000)",
     "FS2000",
     {{0x023C, 4, 14}, {0x0240, 4, 35}, {0x023A, 2, 0xFFFF}},
     {{"clockHour", 14}, {"clockMinute", 35}, {"clockSecond", 65535}}},
    {"wind at a layer's ceiling uses it (FS98)",
     "FS98",
     {{0x0574, 4, 1000}, {0x0ECC, 2, 500}, {0x0ECA, 2, 1000}, {0x0ECE, 2, 20}, {0x0ED0, 2, 0x4000}},
     {{"windSpeed", 20}, {"windDirection", 90}}},
    {"wind between layers is calm (FS98)",
     "FS98",
     {{0x0574, 4, 1000},
      {0x0ECC, 2, 500},
      {0x0ECA, 2, 999},
      {0x0ECE, 2, 20},
      {0x0ED8, 2, 1001},
      {0x0ED6, 2, 2000},
      {0x0EDA, 2, 30}},
     {{"windSpeed", 0}, {"windDirection", 360}}},
    {"overlapping layers: the later one wins (FS6)",
     "FS6",
     {{0x05BC, 4, 1000},
      {0x0F1A, 2, 500},
      {0x0F18, 2, 1500},
      {0x0F1C, 2, 20},
      {0x0F26, 2, 900},
      {0x0F24, 2, 2000},
      {0x0F28, 2, 30},
      {0x0F2A, 2, 0x8000},
      {0x0F32, 2, 1200},
      {0x0F30, 2, 3000},
      {0x0F34, 2, 40}},
     {{"windSpeed", 30}, {"windDirection", 180}}},
    {"surface wins over every layer (FS98)",
     "FS98",
     {{0x0574, 4, 1000},
      {0x0EEE, 2, 1000},
      {0x0EF0, 2, 5},
      {0x0EF2, 2, 0x2000},
      {0x0EE4, 2, 0},
      {0x0EE2, 2, 3000},
      {0x0EE6, 2, 40}},
     {{"windSpeed", 5}, {"windDirection", 45}}},
    {"wind direction is magnetic (FS98)",
     "FS98",
     {{0x0EEE, 2, 100}, {0x0EF0, 2, 5}, {0x0EF2, 2, 0x2000}, {0x02A0, 2, 0x0800}},
     {{"windDirection", 56.25}}},
    {"FS2000 wind words from the module, magnetic",
     "FS2000",
     {{0x0E80, 2, 12}, {0x0E82, 2, 49243}, {0x02A0, 4, 0xF000}},
     {{"windSpeed", 12}, {"windDirection", 49243 * 360.0 / 65536 - 22.5}}},
    {"wind triangle: head north, wind 50 kt from the east (FS98)",
     "FS98",
     {{0x02B8, 4, 250 * 128}, {0x0EEE, 2, 100}, {0x0EF0, 2, 50}, {0x0EF2, 2, 0x4000}},
     {{"groundSpeed", std::sqrt(65000.0 - 25000.0 * std::cos(270 * kRad))},
      {"driftAngle", Drift(50, 270, 270 * kRad)},  // X = trunc(250 + 20)
      {"trueTrack", 360 - Drift(50, 270, 270 * kRad)},
      {"magTrack", 360 - Drift(50, 270, 270 * kRad)}}},
    {"wind stronger than the airspeed (FS2000)",
     "FS2000",
     {{0x0580, 4, 0x40000000}, {0x02B8, 4, 10 * 128}, {0x0E80, 2, 30}, {0x0E82, 2, 0}},
     {{"driftAngle", Drift(30, 140, -270 * kRad)},  // X = trunc(10 + 30 + 100)
      {"groundSpeed", std::sqrt(1000.0 - 600.0 * std::cos(-270 * kRad))}}},
    {"wind as strong as the airspeed takes X = airspeed + 20 (FS98)",
     "FS98",
     {{0x02B8, 4, 30 * 128}, {0x0EEE, 2, 100}, {0x0EF0, 2, 30}, {0x0EF2, 2, 0x4000}},
     {{"driftAngle", Drift(30, 50, 270 * kRad)}}},
    {"FS6 standing with wind: speed 0, track still turned",
     "FS6",
     {{0x0F3C, 2, 100}, {0x0F3E, 2, 20}, {0x0F40, 2, 0x4000}},
     {{"groundSpeed", 0}, {"trueTrack", 360 - Drift(20, 120, 270 * kRad)}},
     2},
    {"FS98 standing on the ground: speed 0, track is the heading",
     "FS98",
     {{0x0580, 4, 0x40000000}, {0x0366, 2, 1}, {0x0EEE, 2, 100}, {0x0EF0, 2, 20}, {0x0EF2, 2, 0}},
     {{"groundSpeed", 0}, {"trueTrack", 90}, {"driftAngle", 0}, {"onGround", 1}},
     2},
    {"on-ground word must be 1 (FS2000)", "FS2000", {{0x034E, 2, 0x0101}}, {{"onGround", 0}}},
};

class ConversionTest : public ::testing::Test {
  protected:
    HeadlessSystem system;
    BlockSimulator simulator{system};
    Settings settings;  // no file: the defaults
    // Declared last, so it is destroyed before the system it is attached to.
    SimLink link;

    void SetUp() override { link.Attach(system, system); }
};

// The wind rows fix the choice of layer. Floor and ceiling are compared with the high word of the
// altitude, and a ceiling equal to it still counts: 1000 lies in 500 to 1000 but not in 500 to
// 999. Where layers overlap the later one wins, so 900 to 2000 beats 500 to 1500, and the surface
// wind beats them both while its ceiling is not exceeded. With no match the speed is 0 and the
// direction 360.
TEST_F(ConversionTest, RawBlockValuesGiveTheAircraftState) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // The block is shared by the rows, so values of the previous row would otherwise leak into
        // this one.
        simulator.block.fill(0);
        for (const Poke& p : row.block)
            simulator.Put(p.offset, p.size, p.value);
        // A link keeps the last values and the on-ground state between reads, so each row needs
        // one of its own.
        SimLink fresh;
        fresh.Attach(system, system);
        OpenSimulatorLink(fresh, row.version, simulator.window, settings);
        AircraftState state;
        // Standing rows need the second read: the first one brings in the on-ground flag, and only
        // the next sets the track to the heading and the drift to 0.
        for (int i = 0; i < row.reads; ++i)
            ReadSimulatorState(fresh, state);
        // The tolerance is relative for values above 1 and a fixed 1e-9 below, so an expected 0
        // can be checked as well.
        for (const Want& w : row.want)
            EXPECT_NEAR(Field(state, w.field), w.value, 1e-9 * std::max(1.0, std::fabs(w.value)))
                << w.field;
    }
}

// Reads the records back from the client's own view after the exchange, so both the set of offsets
// and their order are compared.
TEST_F(ConversionTest, OneBatchOfTheEntriesOfTheVersionInOrder) {
    struct Batch {
        const char* version;
        std::vector<uint32_t> offsets;
    } batches[] = {
        {"FS6", {0x05C8, 0x02A0, 0x05BC, 0x05B8, 0x02B4, 0x05AC, 0x05A8, 0x05B4, 0x05B0, 0x0908,
                 0x090C, 0x0910, 0x023B, 0x023C, 0x023A, 0x0F3E, 0x0F40, 0x0F3C, 0x0F34, 0x0F36,
                 0x0F32, 0x0F30, 0x0F28, 0x0F2A, 0x0F26, 0x0F24, 0x0F1C, 0x0F1E, 0x0F1A, 0x0F18}},
        {"FS98",
         {0x0580, 0x02A0, 0x0574, 0x0570, 0x02B8, 0x0564, 0x0560, 0x056C, 0x0568, 0x0842, 0x07CC,
          0x07D0, 0x07D4, 0x023B, 0x023C, 0x023A, 0x0EF0, 0x0EF2, 0x0EEE, 0x0EE6, 0x0EE8, 0x0EE4,
          0x0EE2, 0x0EDA, 0x0EDC, 0x0ED8, 0x0ED6, 0x0ECE, 0x0ED0, 0x0ECC, 0x0ECA, 0x0366}},
        {"FS2000",
         {0x0580, 0x02A0, 0x0574, 0x0570, 0x02B8, 0x0564, 0x0560, 0x056C, 0x0568, 0x02C8, 0x07C8,
          0x07CC, 0x07D0, 0x0E80, 0x0E82, 0x023C, 0x0240, 0x023A, 0x034E}},
    };
    for (const Batch& b : batches) {
        SimLink fresh;
        fresh.Attach(system, system);
        OpenSimulatorLink(fresh, b.version, simulator.window, settings);
        // Counted from here so that messages sent while opening would not disturb the check for
        // exactly one per refresh.
        const int before = simulator.messages;
        AircraftState state;
        ReadSimulatorState(fresh, state);
        EXPECT_EQ(simulator.messages, before + 1) << b.version;
        // The read records of the batch as the simulator saw it.
        std::vector<uint32_t> offsets;
        uint32_t pos = 0;
        // Steps over each read record by its 16-byte header plus its data size. A record of
        // another type would also end the loop, and the check for the zero word behind it would
        // then fail.
        while (GetLe32(fresh.client.View() + pos) == 1) {
            offsets.push_back(GetLe32(fresh.client.View() + pos + 4));
            pos += 16 + GetLe32(fresh.client.View() + pos + 8);
        }
        EXPECT_EQ(GetLe32(fresh.client.View() + pos), 0u) << b.version;
        EXPECT_LT(pos + 4, 1024u) << "the refresh batch stays under 1 KB";
        EXPECT_EQ(offsets, b.offsets) << b.version;
    }
}

// After an unanswered exchange the state keeps 300 although the block already holds 100. The next
// answered read picks up 100 without reopening the link.
TEST_F(ConversionTest, FailedExchangesKeepTheLastValues) {
    OpenSimulatorLink(link, "FS98", simulator.window, settings);
    simulator.Put(0x02B8, 4, 300 * 128);
    simulator.Put(0x0564, 4, 5000000);
    AircraftState state;
    ReadSimulatorState(link, state);
    ASSERT_DOUBLE_EQ(state.trueAirspeed, 300);
    simulator.Put(0x02B8, 4, 100 * 128);
    simulator.answering = false;
    ReadSimulatorState(link, state);
    EXPECT_DOUBLE_EQ(state.trueAirspeed, 300);
    EXPECT_NEAR(state.latitude, 5000000 * kLat, 1e-9);
    simulator.answering = true;
    ReadSimulatorState(link, state);
    EXPECT_DOUBLE_EQ(state.trueAirspeed, 100);
}

// Opening fails at the shared memory, yet the lock is still marked as created. Reads then send no
// message, and the heading shows 360 because that is how a raw 0 is displayed.
TEST_F(ConversionTest, ALinkThatDidNotOpenShowsTheStartValues) {
    system.fail.createSharedMemory = true;
    OpenSimulatorLink(link, "FS98", simulator.window, settings);
    EXPECT_FALSE(link.client.IsOpen());
    EXPECT_TRUE(link.client.LockCreated());
    simulator.Put(0x02B8, 4, 300 * 128);
    AircraftState state;
    ReadSimulatorState(link, state);
    EXPECT_EQ(state.trueHeading, 360);
    EXPECT_EQ(state.latitude, 0);
    EXPECT_EQ(state.longitude, 0);
    EXPECT_EQ(state.trueAirspeed, 0);
    EXPECT_EQ(state.groundSpeed, 0);
    EXPECT_EQ(simulator.messages, 0);
}

TEST_F(ConversionTest, TimeoutComesFromTheSettings) {
    TempDir dir;
    Settings file(dir.Path() + "/Volmira.ini");
    OpenSimulatorLink(link, "FS98", simulator.window, file);
    EXPECT_EQ(link.client.TimeoutMs(), 500u);
    // The time-out is taken from the settings when a link opens, so the new value is checked on a
    // second link opened after the write. Without the key the first link got 500.
    file.WriteString("COMMON", "TIMEOUT", "1250");
    SimLink other;
    other.Attach(system, system);
    OpenSimulatorLink(other, "FS98", simulator.window, file);
    EXPECT_EQ(other.client.TimeoutMs(), 1250u);
    AircraftState state;
    ReadSimulatorState(other, state);
    EXPECT_EQ(system.LastTimeoutMs(), 1250u);
}

// An entry that a version lacks answers false to Present, which lets shared code skip it without
// asking for the version.
TEST(SimDataMap, EntriesAVersionLacksAreEmpty) {
    const SimDataMap fs6 = SimDataMapFor(SimVersionId::FS6);
    EXPECT_FALSE(fs6.verticalSpeed.Present());
    EXPECT_FALSE(fs6.onGround.Present());
    EXPECT_FALSE(fs6.apSpeedHold.Present());
    EXPECT_FALSE(fs6.navSelect.Present());
    EXPECT_FALSE(SimDataMapFor(SimVersionId::FS98).apVsHold2000.Present());
    const SimDataMap fs2000 = SimDataMapFor(SimVersionId::FS2000);
    EXPECT_FALSE(fs2000.surfaceWindCeiling.Present());
    EXPECT_FALSE(fs2000.windLayer[0].speed.Present());
    EXPECT_EQ(fs2000.apVsHold2000.offset, 0x07E8u);
    EXPECT_FALSE(SimDataMapFor(SimVersionId::None).heading.Present());
}

// A value is cut to the width of its entry: 0x12345 in 2 bytes becomes 0x2345, and the byte behind
// it stays 0. Negative values keep their two's complement form, so -1500 is stored as 0xFA24.
TEST(SimDataMap, WritesOfTheLowBytes) {
    HeadlessSystem system;
    BlockSimulator simulator(system);
    FS6IPC_Client client(&system);
    ASSERT_TRUE(client.Open(simulator.window, 1024, 500));
    const SimDataMap m = SimDataMapFor(SimVersionId::FS98);
    client.BeginRequests();
    EXPECT_TRUE(QueueWriteValue(client, m.apSpeedValue, 0x12345));
    EXPECT_TRUE(QueueWriteValue(client, m.apVsValue, -1500));
    // Refused because the entry is empty under FS98; the writes already queued stay valid and
    // Process still succeeds.
    EXPECT_FALSE(QueueWriteValue(client, m.apVsHold2000, 1));
    ASSERT_TRUE(client.Process());
    EXPECT_EQ(simulator.Get(0x07E2, 2), 0x2345);
    EXPECT_EQ(simulator.Get(0x07E4, 1), 0);  // nothing beyond the entry
    EXPECT_EQ(static_cast<int16_t>(simulator.Get(0x07F2, 2)), -1500);
}

}  // namespace
