/*
 * Checks the simulated aircraft from three sides: directly on SimStub with text commands and raw
 * writes, through SimLink as the program reads it, and through FS6IPC_Client under injected faults
 * and over a control window. The flight tests set a state, write raw autopilot items, advance time
 * with Step and compare with values worked out by hand. Places and units of items depend on the
 * version, so the helpers look the place up with PlaceOf while the callers supply values already
 * in the version's scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "navdata/settings.h"
#include "simlink/sim_link.h"
#include "simstub/control_channel.h"
#include "simstub/headless/in_process_simulator.h"

using namespace volmira;
using namespace volmira::stub;

namespace {

double Raw(const SimStub& s, Item item) {
    return static_cast<double>(*s.RawValueOf(item));
}

// A refused command fails the test, but ASSERT_TRUE returns only from this helper, so the calling
// test goes on.
void Set(SimStub& s, const std::string& command) {
    std::string reply;
    ASSERT_TRUE(s.Command(command, reply)) << command << ": " << reply;
}

// Switches set by an earlier call stay on. The version must have the items, as the result of
// PlaceOf is dereferenced.
void Engage(SimStub& s, std::initializer_list<Item> switches) {
    for (Item item : switches) {
        const Place p = *PlaceOf(s.Version(), item);
        s.PutRaw(p.offset, p.size, 1);
    }
}

void PutItem(SimStub& s, Item item, int64_t value) {
    const Place p = *PlaceOf(s.Version(), item);
    s.PutRaw(p.offset, p.size, static_cast<uint64_t>(value));
}

// The program reads what the stand-in flies, in every version, within what the encodings keep.
TEST(StandIn, TheProgramReadsTheStandInsState) {
    for (StubVersion v : {StubVersion::FS6, StubVersion::FS98, StubVersion::FS2000}) {
        SCOPED_TRACE(VersionName(v));
        HeadlessSystem system;
        InProcessSimulator sim(system, v);
        // timefactor=0 stops the clock and the flight, so what is read back is exactly what is set
        // here.
        Set(sim.Stub(),
            "set lat=-33.9461 lon=151.1772 alt=35000 hdg=271.5 tas=480.25 vs=-1800 "
            "magvar=-12.5 wind=300/45 clock=23:59:58 timefactor=0");
        SimLink link;
        link.Attach(system, system);
        OpenSimulatorLink(link, VersionName(v), sim.Window(), Settings());
        AircraftState a;
        ReadSimulatorState(link, a);
        EXPECT_NEAR(a.latitude, -33.9461, 3e-5);  // the program's reading of negative halves
        EXPECT_NEAR(a.longitude, 151.1772, 1e-6);
        EXPECT_NEAR(a.altitude, 35000, 3.5);  // and of the fraction of a metre
        EXPECT_NEAR(a.trueHeading, 271.5, 1e-6);
        // Magnetic is true minus variation, with west negative: 271.5 + 12.5 = 284.
        EXPECT_NEAR(a.magHeading, 284.0, 0.01);
        EXPECT_NEAR(a.trueAirspeed, 480.25, 1e-9);
        EXPECT_EQ(a.clockHour, 23);
        EXPECT_EQ(a.clockMinute, 59);
        EXPECT_EQ(a.clockSecond, 58);
        if (v == StubVersion::FS2000) {
            // Without the simulator module the wind words stay empty; the module variables
            // hold the wind at the aircraft (speed, magnetic direction).
            EXPECT_EQ(a.windSpeed, 0);
            EXPECT_NEAR(sim.Stub().ModuleVariable(343), 45, 1e-9);
            EXPECT_NEAR(sim.Stub().ModuleVariable(344), 312.5, 1e-9);
        } else {
            EXPECT_EQ(a.windSpeed, 45);
            EXPECT_NEAR(a.windDirection, 300, 0.01);
        }
        if (v == StubVersion::FS6)
            EXPECT_EQ(a.verticalSpeed, 0);
        else
            EXPECT_NEAR(a.verticalSpeed, -1800, 3);
        // The autopilot keeps its start values: the start heading (90 true, 88 magnetic) and
        // altitude, in the encodings the program reads with its own factors.
        EXPECT_NEAR(a.apHeading, std::round(88 * 65536 / 360.0) / 182.0, 1e-9);
        // The altitude is stored with 19975.3728 units a foot (0.3048 x 65536) and read with
        // 19980, so 5000 ft comes back as about 4998.84.
        EXPECT_NEAR(a.apAltitude, 5000 * 19975.3728 / 19980, 0.01);
    }
}

TEST(StandIn, RawWritesToStateItemsChangeTheState) {
    SimStub s(StubVersion::FS98);
    // A full turn is 2^32, so this is half of it.
    s.PutRaw(0x0580, 4, 0x80000000u);
    EXPECT_DOUBLE_EQ(s.State().headingTrue, 180);
    s.PutRaw(0x0366, 2, 1);
    EXPECT_TRUE(s.State().onGround);
    s.PutRaw(0x023B, 1, 7);
    EXPECT_EQ(static_cast<int>(s.State().clockSeconds) / 3600, 7);
    s.PutRaw(0x0564, 4, static_cast<uint64_t>(-1000000));
    EXPECT_LT(s.State().latitude, -8.99);
}

TEST(StandIn, HeadingHoldTurnsAtThreeDegreesASecondTheShortWay) {
    SimStub s(StubVersion::FS98);
    Set(s, "set hdg=350 magvar=0 timefactor=1");
    // Integer division makes this 3640, which is 19.995 degrees and not 20; the check after the
    // long step repeats the same rounding.
    PutItem(s, Item::ApHeadingValue, 20 * 65536 / 360);
    s.Step(5);
    EXPECT_NEAR(s.State().headingTrue, 350, 1e-9) << "no turn without master and hold";
    Engage(s, {Item::ApMaster, Item::ApHeadingHold});
    // Turning right from 350 to 20 takes 30 degrees, turning left 330. Five seconds at 3 degrees
    // give 15, so the heading passes north and stands at 5.
    s.Step(5);
    EXPECT_NEAR(s.State().headingTrue, 5, 1e-6);
    s.Step(60);
    EXPECT_NEAR(s.State().headingTrue, 20 * 65536 / 360 * 360.0 / 65536, 1e-9);
    // The value is magnetic: with 10 degrees east the aircraft flies 10 degrees more, true.
    Set(s, "set magvar=10");
    s.Step(10);
    EXPECT_NEAR(s.State().headingTrue, 29.998, 0.01);
}

TEST(StandIn, AltitudeHoldClimbsAtTheVerticalSpeedValue) {
    // vsRaw is in the version's own unit: plain ft/min in FS98, ft/min times 65536 in FS2000. With
    // zero there, the climb runs at kFixedVsFpm.
    struct Row {
        StubVersion version;
        int64_t vsRaw;
        double rate;  // ft/min
    } rows[] = {
        {StubVersion::FS6, 0, SimStub::kFixedVsFpm},
        {StubVersion::FS98, 1000, 1000},
        {StubVersion::FS98, 0, SimStub::kFixedVsFpm},
        {StubVersion::FS2000, 2500LL * 65536, 2500},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(VersionName(r.version));
        SimStub s(r.version);
        Set(s, "set alt=10000 vs=0");
        PutItem(s, Item::ApAltitudeValue, static_cast<int64_t>(12000 * 19975.3728));
        if (PlaceOf(r.version, Item::ApVsValue)) PutItem(s, Item::ApVsValue, r.vsRaw);
        Engage(s, {Item::ApMaster, Item::ApAltitudeHold});
        // Half a minute gives half the rate in feet. A rate above 4000 ft/min would reach 12000 ft
        // within this step and break the check.
        s.Step(30);
        EXPECT_NEAR(s.State().altitudeFt, 10000 + r.rate / 2, 1e-6);
        EXPECT_NEAR(s.State().vsFpm, r.rate, 1e-9);
        // Even at 1000 ft/min the 2000 ft take only two minutes, so ten minutes show that the
        // climb stops at the target.
        s.Step(600);
        EXPECT_NEAR(s.State().altitudeFt, 12000, 0.01);
        EXPECT_EQ(s.State().vsFpm, 0);
    }
}

TEST(StandIn, AutothrottleHoldsAirspeedOrMach) {
    SimStub s(StubVersion::FS2000);
    Set(s, "set alt=0 tas=200");
    PutItem(s, Item::ApSpeedValue, 250LL * 65536);
    Engage(s, {Item::ApSpeedHold});
    s.Step(10);
    EXPECT_EQ(s.State().tasKt, 200) << "no speed change without the auto-throttle";
    Engage(s, {Item::AutothrottleArm});
    s.Step(10);
    EXPECT_NEAR(s.State().tasKt, 220, 1e-9);  // 2 kt a second
    s.Step(60);
    EXPECT_NEAR(s.State().tasKt, 250, 1e-6);  // indicated is true at sea level
    Set(s, "set alt=35000 tas=450");
    PutItem(s, Item::ApMachValue, static_cast<int64_t>(0.8 * 65535));
    // The test leaves the speed hold on, so a result near 461 kt shows that the Mach value
    // governs. 576.4 kt is the speed of sound at 35000 ft.
    Engage(s, {Item::ApMachHold});
    s.Step(120);
    EXPECT_NEAR(s.State().tasKt, 0.8 * 576.4, 1.5);
}

TEST(StandIn, WindTimeAndGround) {
    SimStub s(StubVersion::FS6);
    Set(s, "set lat=0 lon=0 hdg=0 tas=360 wind=270/60 clock=23:59:00 timefactor=10");
    s.Step(6);  // one simulated minute: 6 NM north, 1 NM east with the west wind
    EXPECT_NEAR(s.State().latitude, 0.1, 1e-6);
    EXPECT_NEAR(s.State().longitude, 1.0 / 60, 1e-6);
    EXPECT_EQ(Raw(s, Item::ClockHour), 0);
    EXPECT_EQ(Raw(s, Item::ClockMinute), 0);
    Set(s, "set timefactor=0");
    s.Step(100);
    EXPECT_NEAR(s.State().latitude, 0.1, 1e-6);
    Set(s, "set timefactor=1 ground=1 vs=500 tas=0");
    s.Step(60);
    EXPECT_NEAR(s.State().latitude, 0.1, 1e-6)
        << "standing on the ground the wind does not move it";
    EXPECT_EQ(s.State().vsFpm, 0);
}

TEST(StandIn, LayersBaseAndCeilingInTheBlockOfTheVersion) {
    SimStub s(StubVersion::FS98);
    // The surface wind is direction/speed/ceiling and a layer is direction/speed/base/ceiling, in
    // feet. The block holds these heights in whole metres: 1000 ft is 304.8 m, stored as 305.
    Set(s,
        "set magvar=0 surface=90/10/1000 layer1=180/20/1000/5000 layer2=0/30/4000/9000 "
        "layer3=45/40/9000/20000 alt=4500");
    EXPECT_EQ(Raw(s, Item::SurfaceWindCeiling), 305);
    EXPECT_EQ(Raw(s, Item::Layer1Base), 305);
    EXPECT_EQ(Raw(s, Item::Layer2WindSpeed), 30);
    EXPECT_EQ(Raw(s, Item::Layer1WindDirection), 0x8000);
    EXPECT_EQ(s.WindAtAircraft().speedKt, 30);  // layer 2 over layer 1 where they overlap
    Set(s, "set alt=500");
    EXPECT_EQ(s.WindAtAircraft().speedKt, 10);
}

TEST(StandIn, CommandsRefuseWhatTheyCannotDo) {
    SimStub s(StubVersion::FS98);
    // Offsets in raw are hexadecimal: 10000 is the first past the 64 KB block, and two bytes at
    // FFFF would run one over its end.
    const char* bad[] = {"set",
                         "set lat=95",
                         "set hdg=abc",
                         "set wind=270",
                         "set clock=25:00:00",
                         "set ground=2",
                         "set timefactor=-1",
                         "set colour=red",
                         "raw 10000 2 1",
                         "raw FFFF 2 1",
                         "raw 07CC 9 1",
                         "raw 07CC 4 x",
                         "fault broken",
                         "fault zero 100",
                         "jump",
                         ""};
    const std::string before = s.PrintText();
    for (const char* command : bad) {
        std::string reply;
        EXPECT_FALSE(s.Command(command, reply)) << command;
        EXPECT_FALSE(reply.empty()) << command;
    }
    EXPECT_EQ(s.PrintText(), before);
    std::string reply;
    // The 0x prefix and the case of an offset do not matter. A value of -1 fills the two bytes and
    // prints as 0xFFFF.
    EXPECT_TRUE(s.Command("raw 0x07cc 4 0x4000", reply));
    EXPECT_TRUE(s.Command("raw 0350 2 -1", reply));
    EXPECT_TRUE(s.Command("fault late 900", reply));
    EXPECT_EQ(s.lateMs, 900u);
    const std::string print = s.PrintText();
    EXPECT_NE(print.find("apHeadingValue 16384\n"), std::string::npos) << print;
    EXPECT_NE(print.find("nav1Freq 0xFFFF\n"), std::string::npos) << print;
    EXPECT_NE(print.find("fault late\n"), std::string::npos) << print;
    EXPECT_EQ(print.find("apVsHold2000"), std::string::npos) << "FS98 has none";
}

// FS2000's wind reaches the program through the module, which copies the wind at the aircraft
// into 0x0E80/0x0E82 every 60 ms once its search (one tick a second) has found the simulator;
// without the module the words stay empty.
TEST(StandIn, Fs2000WindWordsComeFromItsModuleEvery60Ms) {
    for (bool withModule : {true, false}) {
        SCOPED_TRACE(withModule ? "module" : "no module");
        HeadlessSystem system;
        InProcessSimulator::Options options;
        options.windModule = withModule;
        InProcessSimulator sim(system, StubVersion::FS2000, options);
        Set(sim.Stub(), "set alt=10000 magvar=-12.5 wind=300/45");
        SimLink link;
        link.Attach(system, system);
        OpenSimulatorLink(link, "FS2000", sim.Window(), Settings());
        // Time adds up over the calls: each flies on from where the last one stopped.
        auto windAfter = [&](double ms) {
            sim.Fly(ms);
            AircraftState a;
            ReadSimulatorState(link, a);
            return a;
        };
        // The search finds the simulator at 1000 ms and the copies follow at 1060, 1120 and so on.
        // This call reads at 1050 and the next at 1070, either side of the first copy.
        EXPECT_EQ(windAfter(1050).windSpeed, 0) << "before the first copy";
        AircraftState a = windAfter(20);
        EXPECT_EQ(a.windSpeed, withModule ? 45 : 0);
        if (withModule) {
            EXPECT_NEAR(a.windDirection, 300, 0.01);
        }
        Set(sim.Stub(), "set wind=200/30");
        // The wind was changed at 1070; this reads at 1110, before the copy at 1120, and the next
        // call at 1140, after it.
        EXPECT_EQ(windAfter(40).windSpeed, withModule ? 45 : 0) << "until the next copy";
        a = windAfter(30);
        EXPECT_EQ(a.windSpeed, withModule ? 30 : 0);
        if (withModule) {
            EXPECT_NEAR(a.windDirection, 200, 0.01);
        }
    }
}

// The faults as the program sees them.
TEST(StandIn, FaultsAnswerLateZeroNotAtAllOrCloseTheWindow) {
    HeadlessSystem system;
    InProcessSimulator sim(system, StubVersion::FS98);
    FS6IPC_Client client(&system);
    ASSERT_TRUE(client.Open(sim.Window(), 4096, 500));
    // Sends a write and a read in one exchange. tas is cleared first, so zero afterwards means
    // that no data came, and the queued pointers stay valid until Process returns.
    auto exchange = [&](uint16_t& nav1, uint32_t& tas) {
        const uint16_t written = 0x1390;
        tas = nav1 = 0;
        client.BeginRequests();
        client.QueueWrite(0x0350, 2, &written);
        client.QueueRead(0x02B8, 4, &tas);
        return client.Process();
    };
    // The three outcomes are independent: late carries out the write though the client gets
    // nothing, and zero delivers the data yet reports failure. The second none shows that silence
    // can be lifted; close must come last because the window is gone after it.
    struct Row {
        const char* fault;
        bool result, dataDelivered, writeCarriedOut;
    } rows[] = {
        {"none", true, true, true},  {"late", false, false, true},
        {"zero", false, true, true}, {"silent", false, false, false},
        {"none", true, true, true},  {"close", false, false, false},
    };
    for (const Row& r : rows) {
        std::string reply;
        ASSERT_TRUE(sim.Command(std::string("fault ") + r.fault, reply));
        // Clears the frequency, so that 0x1390 from an earlier row cannot pass for this row's
        // write. These commands bypass the window and so work under a fault too.
        ASSERT_TRUE(sim.Command("raw 0350 2 0", reply));
        uint16_t nav1;
        uint32_t tas;
        EXPECT_EQ(exchange(nav1, tas), r.result) << r.fault;
        EXPECT_EQ(tas, r.dataDelivered ? 250u * 128 : 0u) << r.fault;
        EXPECT_EQ(*sim.Stub().RawValueOf(Item::Nav1Frequency), r.writeCarriedOut ? 0x1390 : 0)
            << r.fault;
    }
    EXPECT_EQ(sim.Window(), 0u);
    EXPECT_EQ(system.FindTopLevelWindow("FS98MAIN", nullptr), 0u);
}

TEST(StandIn, TheControlChannelTakesCommandsWhateverTheFault) {
    HeadlessSystem system;
    InProcessSimulator sim(system, StubVersion::FS6);
    ControlBlock control;
    // The message's first parameter is an atom that names the shared memory; the command is taken
    // from that view and the reply goes back through it. The handler holds references to control,
    // sim and system, which must outlive its use.
    const WindowHandle window = system.CreateTopLevelWindow(
        kControlWindowClass, "fsstub control", [&](uint32_t, uintptr_t w, intptr_t) {
            auto view = system.OpenSharedMemory(system.AtomName(static_cast<uint16_t>(w)));
            if (!view) return HeadlessSystem::Reply{true, 0};
            return HeadlessSystem::Reply{
                true, control.Serve(view->data, view->size,
                                    [&](const std::string& c, std::string& reply) {
                                        return sim.Command(c, reply);
                                    })};
        });
    FS6IPC_Client client(&system);
    ASSERT_TRUE(client.Open(window, 65536, 500));
    std::string reply;
    EXPECT_TRUE(SendStandInCommand(client, "set hdg=123 tas=150", reply)) << reply;
    EXPECT_DOUBLE_EQ(sim.Stub().State().headingTrue, 123);
    // From here the simulator's own window stays silent, but commands still arrive because they
    // come through the separate control window.
    EXPECT_TRUE(SendStandInCommand(client, "fault silent", reply));
    EXPECT_TRUE(SendStandInCommand(client, "print", reply));
    EXPECT_NE(reply.find("hdg 123.000000\ntas 150.000000\n"), std::string::npos) << reply;
    EXPECT_NE(reply.find("fault silent\n"), std::string::npos) << reply;
    EXPECT_FALSE(SendStandInCommand(client, "set nothing=1", reply));
    EXPECT_EQ(reply, "unknown stand-in value: nothing");
    // A reply as long as the control block allows comes back whole.
    sim.Stub().recordWrites = true;
    for (int i = 0; i < 4000; ++i)
        sim.Stub().PutRaw(0x0356, 2, i);
    EXPECT_TRUE(SendStandInCommand(client, "print", reply));
    // One character over kMaxCommand is enough for a refusal.
    EXPECT_TRUE(SendStandInCommand(client, std::string(kMaxCommand + 1, 'x'), reply) == false);
}

}  // namespace
