// The FlightGear world against a small telnet property server of the test's own, in the data
// mode FlightGear answers in: one value a line for each "get" (an empty line for a property it
// does not have), nothing for a "set", which creates the property when it is new.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "navdata/settings.h"
#include "simlink/sim_link.h"
#include "simstub/flightgear_world.h"
#include "simstub/headless/in_process_simulator.h"

using namespace volmira;
using namespace volmira::stub;
using namespace std::chrono_literals;

namespace {

class PropertyServer {
  public:
    // Mute takes the sets and answers no get; Deaf takes nothing in, as if the requests were lost
    // on their way; Slow answers each request lateMs after it came; ExtraLine answers one line
    // too many in each request.
    enum class Mode { Answer, Garbage, Mute, Deaf, Slow, ExtraLine };

    explicit PropertyServer(int family = AF_INET) {
        listener_ = socket(family, SOCK_STREAM, 0);
        sockaddr_storage a{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto* a6 = reinterpret_cast<sockaddr_in6*>(&a);
            a6->sin6_family = AF_INET6;
            a6->sin6_addr = in6addr_loopback;
            length = sizeof(sockaddr_in6);
        } else {
            auto* a4 = reinterpret_cast<sockaddr_in*>(&a);
            a4->sin_family = AF_INET;
            a4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof(sockaddr_in);
        }
        listening = listener_ >= 0 &&
                    bind(listener_, reinterpret_cast<sockaddr*>(&a), length) == 0 &&
                    listen(listener_, 4) == 0;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&a)->sin6_port
                                        : reinterpret_cast<sockaddr_in*>(&a)->sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~PropertyServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }

    // A property FlightGear has of its own (kept when it restarts).
    void Value(const std::string& property, const std::string& value) {
        std::lock_guard<std::mutex> lock(mutex_);
        own_[property] = value;
        tree_[property] = value;
    }
    void Lacks(const std::string& property) {
        std::lock_guard<std::mutex> lock(mutex_);
        own_.erase(property);
        tree_.erase(property);
    }
    // As a FlightGear that is started again: the client's connection closed, everything it set
    // forgotten.
    void Restart() {
        std::lock_guard<std::mutex> lock(mutex_);
        tree_ = own_;
        drop_ = true;
    }
    // The lines of each connection so far ("set P V", "get P").
    std::vector<std::vector<std::string>> Connections() {
        std::lock_guard<std::mutex> lock(mutex_);
        return connections_;
    }
    size_t ConnectionCount() { return Connections().size(); }
    // The property's value now (empty when it has none).
    std::string Get(const std::string& property) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = tree_.find(property);
        return it == tree_.end() ? "" : it->second;
    }
    std::vector<std::string> Sets() {
        std::vector<std::string> out;
        for (const auto& c : Connections())
            for (const std::string& line : c)
                if (line.rfind("set ", 0) == 0 && line.find("/sim/volmira/") == std::string::npos)
                    out.push_back(line.substr(4));
        return out;
    }
    bool WasSet(const std::string& line) {
        for (const std::string& s : Sets())
            if (s == line) return true;
        return false;
    }

    uint16_t port = 0;
    bool listening = false;
    std::atomic<Mode> mode{Mode::Answer};
    std::atomic<int> lateMs{1500};

  private:
    void Run() {
        while (!stop_) {
            const int c = accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                connections_.emplace_back();
                drop_ = false;
            }
            timeval t{0, 50000};
            setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
            std::string pending;
            char buffer[4096];
            while (!stop_) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (drop_) break;
                }
                const ssize_t n = recv(c, buffer, sizeof buffer, 0);
                if (n == 0) break;
                if (n < 0) continue;
                pending.append(buffer, static_cast<size_t>(n));
                std::string reply;
                for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                    const std::string line = pending.substr(0, end);
                    pending.erase(0, end + 2);
                    reply += Carry(line);
                }
                if (mode == Mode::Slow && !reply.empty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(lateMs.load()));
                if (!reply.empty()) send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            close(c);
        }
    }

    // One line of a request: what it answers.
    std::string Carry(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (mode == Mode::Deaf || drop_) return "";
        connections_.back().push_back(line);
        if (line.rfind("set ", 0) == 0) {
            const size_t space = line.find(' ', 4);
            tree_[line.substr(4, space - 4)] =
                space == std::string::npos ? "" : line.substr(space + 1);
            return "";
        }
        if (line.rfind("get ", 0) != 0) return "";
        if (mode == Mode::Garbage) return "/>  \r\n";
        if (mode == Mode::Mute) return "";
        auto it = tree_.find(line.substr(4));
        std::string value = (it == tree_.end() ? "" : it->second) + "\r\n";
        if (mode == Mode::ExtraLine && line == "get /position/latitude-deg") value += "0\r\n";
        return value;
    }

    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> own_, tree_;
    bool drop_ = false;
    std::vector<std::vector<std::string>> connections_;
};

template <typename Condition>
bool WaitFor(Condition&& condition, std::chrono::milliseconds limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

struct Session {
    explicit Session(uint16_t port, StubVersion version = StubVersion::FS98,
                     const std::string& host = "127.0.0.1")
        : sim(system, version) {
        sim.Stub().notice = [this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            notices.push_back(text);
        };
        auto w = std::make_unique<FlightGearWorld>(host, port);
        world = w.get();
        sim.Stub().SetWorld(std::move(w));
        link.Attach(system, system);
        OpenSimulatorLink(link, VersionName(version), sim.Window(), Settings());
    }
    // One refresh as the program makes it; false when the simulator did not answer.
    bool Read() {
        sim.Fly(50);
        return ReadSimulatorState(link, aircraft), world->Answering();
    }
    // How many notices contain the text.
    int Said(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const std::string& s : notices)
            n += s.find(text) != std::string::npos;
        return n;
    }
    std::string Print() {
        std::string reply;
        sim.Stub().Command("print", reply);
        return reply;
    }
    HeadlessSystem system;
    InProcessSimulator sim;
    FlightGearWorld* world = nullptr;
    SimLink link;
    AircraftState aircraft;
    std::mutex mutex;
    std::vector<std::string> notices;
};

void PutItem(SimStub& s, Item item, int64_t value) {
    const Place p = *PlaceOf(s.Version(), item);
    s.PutRaw(p.offset, p.size, static_cast<uint64_t>(value));
}

void Fill(PropertyServer& fg) {
    fg.Value("/position/latitude-deg", "47.25");
    fg.Value("/position/longitude-deg", "-122.5");
    fg.Value("/position/altitude-ft", "4500.5");
    fg.Value("/orientation/heading-deg", "200.25");
    fg.Value("/fdm/jsbsim/velocities/vtrue-kts", "104.5");
    fg.Value("/velocities/groundspeed-kt", "90.1");
    fg.Value("/velocities/vertical-speed-fps", "-8.5");
    fg.Value("/environment/wind-from-heading-deg", "270");
    fg.Value("/environment/wind-speed-kt", "20");
    fg.Value("/environment/magnetic-variation-deg", "15.5");
    fg.Value("/sim/time/utc/hour", "20");
    fg.Value("/sim/time/utc/minute", "10");
    fg.Value("/sim/time/utc/second", "30");
    fg.Value("/gear/gear[0]/wow", "false");
    fg.Value("/sim/speed-up", "4");
    fg.Value("/velocities/airspeed-kt", "95");
    fg.Value("/fdm/jsbsim/fcs/throttle-cmd-norm", "0.6");
    fg.Value("/controls/engines/engine[0]/throttle", "0.75");
    fg.Value("/environment/density-slugft3", "0.00198");
    fg.Value("/sim/time/elapsed-sec", "100");
}

// FlightGear's state reaches the program through the data block of each version.
TEST(FlightGearWorld, TheProgramReadsFlightGearsState) {
    PropertyServer fg;
    Fill(fg);
    for (StubVersion v : {StubVersion::FS6, StubVersion::FS98, StubVersion::FS2000}) {
        SCOPED_TRACE(VersionName(v));
        Session s(fg.port, v);
        ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
        const AircraftState& a = s.aircraft;
        EXPECT_NEAR(a.latitude, 47.25, 1e-5);
        EXPECT_NEAR(a.longitude, -122.5, 1e-5);
        EXPECT_NEAR(a.altitude, 4500.5, 3.5);  // within the program's reading of metres
        EXPECT_NEAR(a.trueHeading, 200.25, 1e-6);
        EXPECT_NEAR(a.magHeading, 184.75, 0.01);
        EXPECT_NEAR(a.trueAirspeed, 104.5, 0.01);
        EXPECT_EQ(a.clockHour, 20);
        EXPECT_EQ(a.clockMinute, 10);
        EXPECT_EQ(a.clockSecond, 30);
        EXPECT_FALSE(a.onGround);
        if (v != StubVersion::FS2000) {  // FS2000: the wind words are volbridge's
            EXPECT_EQ(a.windSpeed, 20);
            EXPECT_NEAR(a.windDirection, 270, 0.01);
        }
        if (v != StubVersion::FS6) {
            EXPECT_NEAR(a.verticalSpeed, -510, 3);
        }
        EXPECT_EQ(s.sim.Stub().State().timeFactor, 4);
        EXPECT_NEAR(s.world->GroundSpeedKt(), 90.1, 1e-9);
        EXPECT_NEAR(s.world->SimulatedSeconds(), 100, 1e-9);
        EXPECT_NE(s.Print().find("link answering\n"), std::string::npos) << s.Print();
    }
}

// A FlightGear answering and a session that reads it, the autopilot's master and heading hold on.
struct HeadingHold : ::testing::Test {
    void SetUp() override {
        Fill(fg);
        ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
        PutItem(stub, Item::ApMaster, 1);
        PutItem(stub, Item::ApHeadingHold, 1);
    }
    // Every selection of the block made: heading, altitude, speed, both NAVs and the ADF.
    void SelectAll() {
        PutItem(stub, Item::ApHeadingValue, 0x8000);  // 180 magnetic
        PutItem(stub, Item::ApAltitudeHold, 1);
        PutItem(stub, Item::ApAltitudeValue, std::lround(6000 * 0.3048 * 65536));
        PutItem(stub, Item::ApSpeedHold, 1);
        PutItem(stub, Item::AutothrottleArm, 1);
        PutItem(stub, Item::ApSpeedValue, 95);
        PutItem(stub, Item::Nav1Frequency, 0x1340);
        PutItem(stub, Item::Nav2Frequency, 0x0960);
        PutItem(stub, Item::Nav1Course, 245);
        PutItem(stub, Item::AdfFrequency, 0x0216);
        s.world->Selected(stub);
    }
    PropertyServer fg;
    Session s{fg.port};
    SimStub& stub = s.sim.Stub();
};

// What SelectAll and a time factor of 2 send, in the order of the present state: the speed-up
// first (FlightGear's own was its first value), then the selections as the world makes them.
const std::vector<std::string> kAllSelections = {
    "/sim/speed-up 2.000",
    "/autopilot/settings/true-heading-deg 195.500",
    "/autopilot/locks/heading true-heading-hold",
    "/autopilot/settings/target-altitude-ft 6000.000",
    "/autopilot/locks/altitude altitude-hold",
    "/autopilot/settings/vertical-speed-fpm 0.000",
    "/autopilot/settings/target-speed-kt 95.000",
    "/autopilot/locks/speed speed-with-throttle",
    "/instrumentation/nav[0]/frequencies/selected-mhz 113.40",
    "/instrumentation/nav[1]/frequencies/selected-mhz 109.60",
    "/instrumentation/adf/mode adf",
    "/instrumentation/adf/frequencies/selected-khz 216",
    "/instrumentation/nav[0]/radials/selected-deg 245",
    "/instrumentation/nav[1]/radials/selected-deg 0",
};

// The autopilot and radio entries the program writes go to the generic autopilot and the
// radios; the heading goes as a true heading.
TEST_F(HeadingHold, TheProgramsSelectionsReachFlightGear) {
    SelectAll();
    std::string reply;
    ASSERT_TRUE(stub.Command("set timefactor=2", reply)) << reply;
    s.Read();
    EXPECT_TRUE(WaitFor([&] { return fg.Sets().size() >= kAllSelections.size(); }, 1000ms));
    // In the order they went: the selections may go before the speed-up set after them.
    std::vector<std::string> sets = fg.Sets(), expected = kAllSelections;
    std::sort(sets.begin(), sets.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sets, expected);

    // Master off: every lock let go. A value once sent is not sent again.
    const size_t sent = fg.Sets().size();
    PutItem(stub, Item::ApMaster, 0);
    s.world->Selected(stub);
    s.world->Selected(stub);
    EXPECT_TRUE(WaitFor([&] { return fg.Sets().size() >= sent + 3; }, 1000ms));
    std::this_thread::sleep_for(200ms);
    const std::vector<std::string> after = fg.Sets();
    EXPECT_EQ(std::vector<std::string>(after.begin() + sent, after.end()),
              (std::vector<std::string>{"/autopilot/locks/heading ", "/autopilot/locks/altitude ",
                                        "/autopilot/locks/speed "}));

    // No Mach hold: said once, and the FMS goes on.
    PutItem(stub, Item::ApMaster, 1);
    PutItem(stub, Item::ApMachHold, 1);
    s.world->Selected(stub);
    s.world->Selected(stub);
    EXPECT_EQ(s.Said("Mach"), 1);
    EXPECT_TRUE(WaitFor([&] { return fg.WasSet("/autopilot/locks/speed "); }, 1000ms));
}

// FlightGear's autopilot as the script leaves it: heading, altitude and speed held.
void HoldingAutopilot(PropertyServer& fg, const char* altitudeFt) {
    fg.Value("/autopilot/locks/heading", "true-heading-hold");
    fg.Value("/autopilot/settings/true-heading-deg", "160");
    fg.Value("/autopilot/locks/altitude", "altitude-hold");
    fg.Value("/autopilot/settings/target-altitude-ft", altitudeFt);
    fg.Value("/autopilot/locks/speed", "speed-with-throttle");
    fg.Value("/autopilot/settings/target-speed-kt", "80");
}

// On connecting, FlightGear's autopilot locks and targets are read into the block, so that the
// program's first selection (LNAV engaged: the master, heading hold and a heading, written
// through the FS6IPC service) changes only the heading, and the altitude and speed held go on.
// Until the program has selected something, a FlightGear started again is read again; after,
// the program's selections are the present state, and a FlightGear started again gets them.
TEST(FlightGearWorld, TheFirstSelectionChangesOnlyWhatItMeans) {
    for (StubVersion v : {StubVersion::FS6, StubVersion::FS98, StubVersion::FS2000}) {
        SCOPED_TRACE(VersionName(v));
        const bool speed = v != StubVersion::FS6;
        PropertyServer fg;
        Fill(fg);  // the magnetic variation 15.5 east
        HoldingAutopilot(fg, "3200");
        Session s(fg.port, v);
        SimStub& stub = s.sim.Stub();
        ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
        EXPECT_NEAR(stub.Autopilot().altitudeFt, 3200, 0.01);

        // Started again, holding 3000 ft: read again (nothing was selected yet).
        HoldingAutopilot(fg, "3000");
        fg.Restart();
        ASSERT_TRUE(WaitFor([&] {
            return s.Read() && std::fabs(stub.Autopilot().altitudeFt - 3000) < 0.01;
        })) << stub.Autopilot().altitudeFt;
        const AutopilotSelection held = stub.Autopilot();
        EXPECT_TRUE(held.master);
        EXPECT_TRUE(held.headingHold);
        EXPECT_NEAR(held.headingMag, 144.5, 0.01);
        EXPECT_TRUE(held.altitudeHold);
        EXPECT_EQ(held.speedHold, speed);
        EXPECT_EQ(held.autothrottle, speed);
        if (speed) EXPECT_NEAR(held.speedKt, 80, 0.01);

        // LNAV engaged: heading hold to 180 magnetic.
        FS6IPC_Client client(&s.system);
        ASSERT_TRUE(client.Open(s.sim.Window(), 4096, 500));
        const uint32_t on = 1, heading = 0x8000;  // 180 degrees
        client.BeginRequests();
        for (const auto& [item, value] :
             {std::pair{Item::ApMaster, &on}, std::pair{Item::ApHeadingHold, &on},
              std::pair{Item::ApHeadingValue, &heading}}) {
            const Place p = *PlaceOf(v, item);
            client.QueueWrite(p.offset, p.size, value);
        }
        ASSERT_TRUE(client.Process());
        ASSERT_TRUE(WaitFor(
            [&] { return fg.WasSet("/autopilot/settings/true-heading-deg 195.500"); }, 2000ms));
        std::this_thread::sleep_for(200ms);
        auto holds = [&](const char* altitude) {
            EXPECT_EQ(fg.Get("/autopilot/locks/heading"), "true-heading-hold");
            EXPECT_EQ(fg.Get("/autopilot/locks/altitude"), "altitude-hold");
            EXPECT_EQ(fg.Get("/autopilot/settings/target-altitude-ft"), altitude);
            EXPECT_EQ(fg.Get("/autopilot/locks/speed"), "speed-with-throttle");
            EXPECT_EQ(fg.Get("/autopilot/settings/target-speed-kt"), speed ? "80.000" : "80");
        };
        holds("3000.000");

        // Started again with its own start's autopilot: the program's state goes to it.
        HoldingAutopilot(fg, "2000");
        const size_t before = fg.ConnectionCount();
        fg.Restart();
        ASSERT_TRUE(WaitFor([&] { return fg.ConnectionCount() > before && s.Read(); }, 3000ms));
        std::this_thread::sleep_for(200ms);
        s.Read();
        holds("3000.000");
        EXPECT_NEAR(stub.Autopilot().altitudeFt, 3000, 0.01);
    }
}

// The altitude hold with a vertical speed, as the FS autopilot flies it: the generic
// autopilot's vertical-speed hold towards the target at the speed selected (its size; the side
// of the target gives the sign), and its altitude hold once within 28 ft of the target at
// 500 ft/min (where the altitude hold asks for 500 ft/min itself) or past it; without a vertical
// speed its altitude hold alone.
TEST_F(HeadingHold, TheVerticalSpeedIsFlownAndTheTargetCaptured) {
    const struct {
        const char* name;
        double targetFt;
        int vsFpm;
        std::vector<std::pair<const char*, const char*>> flown;  // altitude: lock, in order
        const char* vsSent;
    } kCases[] = {
        {"descent",
         500,
         -500,
         {{"4500.5", "vertical-speed-hold"},
          {"530", "vertical-speed-hold"},
          {"526", "altitude-hold"},
          {"600", "altitude-hold"}},
         "-500.000"},
        {"climb with the descent's sign",
         6000,
         -500,
         {{"4500.5", "vertical-speed-hold"}, {"6010", "altitude-hold"}},
         "500.000"},
        {"no vertical speed", 500, 0, {{"4500.5", "altitude-hold"}}, "0.000"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fg.Value("/position/altitude-ft", "4500.5");
        ASSERT_TRUE(WaitFor(
            [&] { return s.Read() && std::fabs(stub.State().altitudeFt - 4500.5) < 0.01; }));
        PutItem(stub, Item::ApAltitudeHold, 1);
        PutItem(stub, Item::ApAltitudeValue, std::lround(c.targetFt * 0.3048 * 65536));
        PutItem(stub, Item::ApVsValue, c.vsFpm);
        s.world->Selected(stub);
        for (const auto& [altitude, lock] : c.flown) {
            SCOPED_TRACE(altitude);
            fg.Value("/position/altitude-ft", altitude);
            EXPECT_TRUE(WaitFor([&] {
                s.Read();
                return fg.Get("/autopilot/locks/altitude") == lock;
            })) << fg.Get("/autopilot/locks/altitude");
        }
        EXPECT_TRUE(WaitFor([&] {
            return fg.Get("/autopilot/settings/vertical-speed-fpm") == c.vsSent;
        })) << fg.Get("/autopilot/settings/vertical-speed-fpm");
    }
}

// A FlightGear that was started again has forgotten every selection: each new connection sends
// the whole present state again, in order, before its first get; a value that changed since
// goes as it is now.
TEST_F(HeadingHold, EveryNewConnectionHasThePresentState) {
    SelectAll();
    std::string reply;
    ASSERT_TRUE(stub.Command("set timefactor=2", reply)) << reply;
    s.Read();
    ASSERT_TRUE(WaitFor([&] { return fg.Sets().size() >= kAllSelections.size(); }, 1000ms));
    PutItem(stub, Item::ApAltitudeValue, std::lround(7000 * 0.3048 * 65536));
    s.world->Selected(stub);
    for (int restart = 0; restart < 2; ++restart) {
        const size_t before = fg.ConnectionCount();
        fg.Restart();
        ASSERT_TRUE(WaitFor([&] { return fg.ConnectionCount() > before; }, 3000ms));
        ASSERT_TRUE(WaitFor([&] { return s.Read(); }, 3000ms)) << "answering again";
        const std::vector<std::string> lines = fg.Connections().back();
        std::vector<std::string> sets;
        for (const std::string& line : lines) {
            if (line.rfind("get ", 0) == 0) break;
            if (line.rfind("set ", 0) == 0 && line.rfind("set /sim/volmira/", 0) != 0)
                sets.push_back(line.substr(4));
        }
        std::vector<std::string> expected = kAllSelections;
        expected[3] = "/autopilot/settings/target-altitude-ft 7000.000";
        EXPECT_EQ(sets, expected) << "connection " << fg.ConnectionCount();
    }
    EXPECT_EQ(s.Said("FlightGear: not answering (FlightGear closed the connection)"), 2);
    EXPECT_EQ(s.Said("FlightGear: connected again"), 2);
}

// A FlightGear that answers late is stale, not dead: the connection is kept and the late answers
// are taken; the block is not served while the latest answer is more than a second old. Only a
// closed connection, garbage or a silence of 10 s ends the connection.
TEST(FlightGearWorld, StaleIsNotDead) {
    PropertyServer fg;
    Fill(fg);
    Session s(fg.port);
    ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
    fg.mode = PropertyServer::Mode::Slow;
    fg.lateMs = 1600;
    ASSERT_TRUE(WaitFor([&] { return !s.Read(); }, 3000ms));
    EXPECT_EQ(s.world->CurrentStatus(), FlightGearWorld::Status::Stale);
    EXPECT_NE(s.Print().find("link stale"), std::string::npos) << s.Print();
    fg.Value("/position/altitude-ft", "5000");
    EXPECT_TRUE(
        WaitFor([&] { return s.Read() && std::fabs(s.aircraft.altitude - 5000) < 4; }, 8000ms))
        << "a late answer is taken";
    EXPECT_TRUE(WaitFor([&] { return !s.Read(); }, 3000ms)) << "and the next is late again";
    EXPECT_EQ(fg.ConnectionCount(), 1u);
    EXPECT_EQ(s.world->Link().Stats().failures, 0u);
    EXPECT_GE(s.world->LongestStaleSeconds(), 1.5);
    EXPECT_EQ(s.Said("FlightGear: answering late"), 1);

    // Closed: dead, said with its reason, and it connects again.
    fg.mode = PropertyServer::Mode::Answer;
    fg.Restart();
    EXPECT_TRUE(WaitFor(
        [&] {
            s.Read();
            return s.world->CurrentStatus() == FlightGearWorld::Status::Dead;
        },
        5000ms));
    EXPECT_NE(s.Print().find("link dead: FlightGear closed the connection"), std::string::npos)
        << s.Print();
    EXPECT_TRUE(WaitFor([&] { return s.Read(); }, 3000ms));
    EXPECT_EQ(fg.ConnectionCount(), 2u);
}

// No byte for 10 s on end: the connection is dead, and a new one is made.
TEST(FlightGearWorld, TenSecondsWithoutAByteEndTheConnection) {
    PropertyServer fg;
    Fill(fg);
    Session s(fg.port);
    ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
    fg.mode = PropertyServer::Mode::Mute;
    std::this_thread::sleep_for(9000ms);
    s.Read();
    EXPECT_EQ(s.world->CurrentStatus(), FlightGearWorld::Status::Stale);
    EXPECT_EQ(fg.ConnectionCount(), 1u);
    fg.mode = PropertyServer::Mode::Answer;  // too late for the requests already sent
    EXPECT_TRUE(WaitFor([&] { return fg.ConnectionCount() == 2; }, 3000ms));
    EXPECT_EQ(s.world->Link().Stats().failure, "no byte from FlightGear for 10 s");
    EXPECT_TRUE(WaitFor([&] { return s.Read(); }, 3000ms));
}

// A property FlightGear does not have is named once, in the window and on the output; a
// standard one stands in for it where one serves, otherwise the block gets 0. The connection is
// kept all the while.
TEST(FlightGearWorld, APropertyFlightGearLacksIsNamedOnce) {
    PropertyServer fg;
    Fill(fg);
    fg.Lacks("/fdm/jsbsim/velocities/vtrue-kts");
    fg.Value("/velocities/airspeed-kt", "100");
    fg.Value("/environment/density-slugft3", "0.00198075");  // 1/1.2 of the sea level's
    Session s(fg.port);
    ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
    EXPECT_NEAR(s.aircraft.trueAirspeed, 109.54, 0.01);  // 100 * sqrt(1.2)
    const char* lacks =
        "FlightGear has no /fdm/jsbsim/velocities/vtrue-kts; the true airspeed from "
        "/velocities/airspeed-kt with the density correction";
    EXPECT_NE(s.Print().find(lacks), std::string::npos) << s.Print();

    // Without the density: from the ground speed and the wind. Heading north, the wind from the
    // west at 20: 100 kt of air north and 20 east make 101.98 kt over the ground.
    fg.Lacks("/environment/density-slugft3");
    fg.Value("/orientation/heading-deg", "0");
    fg.Value("/velocities/groundspeed-kt", "101.980");
    EXPECT_TRUE(WaitFor([&] {
        return s.Read() && std::fabs(s.aircraft.trueAirspeed - 100) < 0.01;
    })) << s.aircraft.trueAirspeed;
    // Neither: 0.
    fg.Lacks("/velocities/groundspeed-kt");
    EXPECT_TRUE(WaitFor([&] { return s.Read() && s.aircraft.trueAirspeed == 0; }));
    std::this_thread::sleep_for(300ms);
    s.Read();
    EXPECT_EQ(s.Said(lacks), 1);
    EXPECT_EQ(s.Said("; the true airspeed from the ground speed and the wind"), 1);
    EXPECT_EQ(s.Said("FlightGear has no /fdm/jsbsim/velocities/vtrue-kts; 0 in its place"), 1);
    EXPECT_EQ(s.Said("FlightGear has no /velocities/groundspeed-kt; 0 in its place"), 1);
    EXPECT_EQ(s.Said("FlightGear has no /environment/density-slugft3"), 1);
    EXPECT_EQ(fg.ConnectionCount(), 1u);
    EXPECT_EQ(s.world->Link().Stats().failures, 0u);

    // A property that comes (JSBSim's, once its model runs) is taken, and no longer shown lacking.
    fg.Value("/fdm/jsbsim/velocities/vtrue-kts", "104.5");
    EXPECT_TRUE(
        WaitFor([&] { return s.Read() && std::fabs(s.aircraft.trueAirspeed - 104.5) < 0.01; }));
    EXPECT_EQ(s.Print().find("FlightGear has no /fdm/jsbsim/velocities/vtrue-kts"),
              std::string::npos)
        << s.Print();
}

// An answer with a value out of its physical range, or a line too many, is not taken: no state,
// no selections sent on its strength, said once; the next sound answer is taken again.
TEST_F(HeadingHold, AnAnswerThatMakesNoSenseIsNotTaken) {
    const struct {
        const char* property;
        const char* value;
        const char* said;
    } kBad[] = {
        {"/position/latitude-deg", "1e308", "/position/latitude-deg is 1e+308, outside -90 to 90"},
        {"/position/longitude-deg", "-180.5", "/position/longitude-deg is -180.5"},
        {"/position/altitude-ft", "nan", "/position/altitude-ft is nan"},
        {"/fdm/jsbsim/velocities/vtrue-kts", "-5", "/fdm/jsbsim/velocities/vtrue-kts is -5"},
        {"/velocities/airspeed-kt", "inf", "/velocities/airspeed-kt is inf"},
        {"/sim/time/utc/hour", "24", "/sim/time/utc/hour is 24"},
        {"/sim/time/utc/minute", "-1", "/sim/time/utc/minute is -1"},
        {"/sim/speed-up", "-2", "/sim/speed-up is -2"},
    };
    for (const auto& bad : kBad) {
        SCOPED_TRACE(bad.property);
        fg.Value(bad.property, bad.value);
        EXPECT_TRUE(WaitFor([&] { return !s.Read(); }, 1000ms));
        EXPECT_EQ(s.world->CurrentStatus(), FlightGearWorld::Status::Rejected);
        EXPECT_NEAR(s.aircraft.latitude, 47.25, 1e-5) << "the state stays";
        const size_t sets = fg.Sets().size();
        PutItem(stub, Item::ApHeadingValue, 0x4000);
        s.world->Selected(stub);
        std::this_thread::sleep_for(100ms);
        s.Read();
        EXPECT_EQ(fg.Sets().size(), sets) << "nothing sent";
        EXPECT_EQ(s.Said(bad.said), 1);
        Fill(fg);
        EXPECT_TRUE(WaitFor([&] { return s.Read(); }, 1000ms));
    }
    EXPECT_EQ(fg.ConnectionCount(), 1u);

    // A line too many: the rest of the stream cannot be trusted; a new connection.
    fg.mode = PropertyServer::Mode::ExtraLine;
    EXPECT_TRUE(WaitFor([&] { return fg.ConnectionCount() >= 2; }, 2000ms));
    fg.mode = PropertyServer::Mode::Answer;
    EXPECT_TRUE(WaitFor([&] { return s.Read(); }, 3000ms));
    EXPECT_GE(s.Said("an answer out of step"), 1);
    EXPECT_NEAR(s.aircraft.latitude, 47.25, 1e-5);
}

// A FlightGear that answers garbage, answers late or is not there is a simulator that does not
// answer: the FS6IPC exchange fails, nothing frozen or made up is served.
TEST(FlightGearWorld, NoAnswerIsAFailedExchange) {
    PropertyServer fg;
    Fill(fg);
    Session s(fg.port);
    ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
    FS6IPC_Client client(&s.system);
    ASSERT_TRUE(client.Open(s.sim.Window(), 4096, 500));
    auto exchange = [&] {
        uint32_t tas = 0;
        client.BeginRequests();
        client.QueueRead(0x02B8, 4, &tas);
        return client.Process() && tas == 104 * 128 + 64;
    };
    EXPECT_TRUE(exchange());
    fg.lateMs = 1500;
    for (PropertyServer::Mode mode : {PropertyServer::Mode::Garbage, PropertyServer::Mode::Slow}) {
        fg.mode = mode;
        EXPECT_TRUE(WaitFor([&] { return !s.Read(); }, 2500ms));
        EXPECT_FALSE(exchange());
        fg.mode = PropertyServer::Mode::Answer;
        EXPECT_TRUE(WaitFor([&] { return s.Read(); }, 3000ms)) << "answering again";
        EXPECT_TRUE(exchange());
    }

    // Nobody at the port: said once, however often it is tried.
    uint16_t port;
    {
        PropertyServer gone;
        port = gone.port;
    }
    Session none(port);
    std::this_thread::sleep_for(1300ms);
    EXPECT_FALSE(none.Read());
    EXPECT_EQ(none.Said("FlightGear: not answering (nobody answers at 127.0.0.1 port"), 1);
    FS6IPC_Client other(&none.system);
    ASSERT_TRUE(other.Open(none.sim.Window(), 4096, 500));
    uint32_t tas = 0;
    other.BeginRequests();
    other.QueueRead(0x02B8, 4, &tas);
    EXPECT_FALSE(other.Process());
}

// The speed notice counts the throttle the autopilot commands: JSBSim's command, which the
// c172p's lever does not show (its own throttle system writes the lever back over the
// autopilot's output every frame) and the engine's throttle position follows only after a lag;
// the lever without JSBSim (the ufo's flight model takes the lever).
TEST(FlightGearWorld, ASpeedOutOfReachIsSaidAtTheFullThrottleCommanded) {
    const struct {
        const char* name;
        const char* command;  // nullptr: FlightGear lacks it
        const char* position;
        const char* lever;
        bool said;
    } kCases[] = {
        {"commanded full, the engine lagging, the lever rewritten", "1", "0.9", "0.75", true},
        {"commanded less", "0.8", "1", "1", false},
        {"no JSBSim: the lever at full", nullptr, nullptr, "1", true},
        {"no JSBSim: the lever below", nullptr, nullptr, "0.9", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        PropertyServer fg;
        Fill(fg);
        fg.Value("/velocities/airspeed-kt", "60");
        for (const auto& [property, value] :
             {std::pair{"/fdm/jsbsim/fcs/throttle-cmd-norm", c.command},
              std::pair{"/fdm/jsbsim/fcs/throttle-pos-norm", c.position},
              std::pair{"/controls/engines/engine[0]/throttle", c.lever}}) {
            if (value)
                fg.Value(property, value);
            else
                fg.Lacks(property);
        }
        Session s(fg.port);
        SimStub& stub = s.sim.Stub();
        ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
        PutItem(stub, Item::ApMaster, 1);
        PutItem(stub, Item::ApSpeedHold, 1);
        PutItem(stub, Item::AutothrottleArm, 1);
        PutItem(stub, Item::ApSpeedValue, 95);
        s.world->Selected(stub);
        // 40 s of simulated time, 2 s an answer; 30 s short of the target at full throttle say it.
        for (int t = 100; t <= 140 && s.Said("cannot reach") == 0; t += 2) {
            fg.Value("/sim/time/elapsed-sec", std::to_string(t));
            const uint64_t round = s.world->Link().Stats().rounds;
            WaitFor([&] { return s.world->Link().Stats().rounds > round + 2; }, 1000ms);
            s.Read();
        }
        EXPECT_EQ(s.Said("FlightGear: the aircraft cannot reach the speed target (60 kt at full "
                         "throttle, 95 kt asked)"),
                  c.said ? 1 : 0);
    }
}

TEST(FlightGearWorld, Addresses) {
    const struct {
        const char* text;
        const char* host;  // nullptr: refused
        uint16_t port;
        const char* why;
    } kCases[] = {
        {"127.0.0.1:5401", "127.0.0.1", 5401, ""},
        {"localhost:65535", "localhost", 65535, ""},
        {"[::1]:5401", "::1", 5401, ""},
        {"[fe80::1%eth0]:80", "fe80::1%eth0", 80, ""},
        {"::1:5401", nullptr, 0, "an IPv6 address goes in brackets, as in [::1]:5401"},
        {"[::1]5401", nullptr, 0, "no :PORT after the address in brackets"},
        {"[::1", nullptr, 0, "no address between [ and ]"},
        {"[]:5401", nullptr, 0, "no address between [ and ]"},
        {"[host]:5401", nullptr, 0, "not an IPv6 address between [ and ]: host"},
        {"", nullptr, 0, "no :PORT"},
        {"5401", nullptr, 0, "no :PORT"},
        {":5401", nullptr, 0, "no host before :PORT"},
        {"host:", nullptr, 0, "the port is not a number from 1 to 65535"},
        {"host:0", nullptr, 0, "the port is not a number from 1 to 65535"},
        {"host:65536", nullptr, 0, "the port is not a number from 1 to 65535"},
        {"host:54a1", nullptr, 0, "the port is not a number from 1 to 65535"},
        {"host:123456", nullptr, 0, "the port is not a number from 1 to 65535"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::string host, why;
        uint16_t port = 0;
        EXPECT_EQ(FlightGearLink::ParseAddress(c.text, host, port, &why), c.host != nullptr);
        if (c.host) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_EQ(why, c.why);
        }
    }
}

// An IPv6 address is reached as one; a host name that does not resolve is said once.
TEST(FlightGearWorld, IPv6AndNamesThatDoNotResolve) {
    {
        Session s(1, StubVersion::FS98, "no-such-host.invalid");
        std::this_thread::sleep_for(1500ms);
        s.Read();
        EXPECT_EQ(s.Said("FlightGear: not answering (the host name no-such-host.invalid does not "
                         "resolve); connecting again"),
                  1);
        EXPECT_NE(s.Print().find("link dead: the host name no-such-host.invalid does not resolve"),
                  std::string::npos)
            << s.Print();
    }
    PropertyServer fg(AF_INET6);
    if (!fg.listening) GTEST_SKIP() << "no IPv6 loopback address here";
    Fill(fg);
    std::string host;
    uint16_t port = 0;
    ASSERT_TRUE(FlightGearLink::ParseAddress("[::1]:" + std::to_string(fg.port), host, port));
    Session s(port, StubVersion::FS98, host);
    EXPECT_TRUE(WaitFor([&] { return s.Read(); }));
    EXPECT_NEAR(s.aircraft.latitude, 47.25, 1e-5);
}

}  // namespace
