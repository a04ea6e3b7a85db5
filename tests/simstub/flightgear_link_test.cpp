// The FlightGear world against a small telnet property server of the test's own, in the data
// mode FlightGear answers in: one value a line for each "get", nothing for a "set".
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
    // on their way; LoseFromSet answers until a set comes, and is Deaf from that set on.
    enum class Mode { Answer, Garbage, Mute, Deaf, LoseFromSet };

    PropertyServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
        listen(listener_, 4);
        thread_ = std::thread([this] { Run(); });
    }
    ~PropertyServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }

    void Value(const std::string& property, const std::string& value) {
        std::lock_guard<std::mutex> lock(mutex_);
        values_[property] = value;
    }
    std::vector<std::string> Sets() {
        std::lock_guard<std::mutex> lock(mutex_);
        return sets_;
    }
    bool WasSet(const std::string& line) {
        for (const std::string& s : Sets())
            if (s == line) return true;
        return false;
    }

    uint16_t port = 0;
    std::atomic<Mode> mode{Mode::Answer};

  private:
    void Run() {
        while (!stop_) {
            const int c = accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            timeval t{0, 100000};
            setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
            std::string pending;
            char buffer[4096];
            while (!stop_) {
                const ssize_t n = recv(c, buffer, sizeof buffer, 0);
                if (n == 0) break;
                if (n < 0) continue;
                pending.append(buffer, static_cast<size_t>(n));
                std::string reply;
                for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
                    const std::string line = pending.substr(0, end);
                    pending.erase(0, end + 2);
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (mode == Mode::LoseFromSet && line.rfind("set ", 0) == 0) mode = Mode::Deaf;
                    if (mode == Mode::Deaf) continue;
                    if (line.rfind("set ", 0) == 0) sets_.push_back(line.substr(4));
                    if (line.rfind("get ", 0) != 0) continue;
                    if (mode == Mode::Garbage) reply += "/>  \r\n";
                    if (mode != Mode::Answer && mode != Mode::LoseFromSet) continue;
                    auto it = values_.find(line.substr(4));
                    reply += (it == values_.end() ? "0" : it->second) + "\r\n";
                }
                if (!reply.empty()) send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            }
            close(c);
        }
    }

    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> sets_;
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
    explicit Session(uint16_t port, StubVersion version = StubVersion::FS98)
        : sim(system, version) {
        sim.Stub().notice = [this](const std::string& text) { notices.push_back(text); };
        auto w = std::make_unique<FlightGearWorld>("127.0.0.1", port);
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
    HeadlessSystem system;
    InProcessSimulator sim;
    FlightGearWorld* world = nullptr;
    SimLink link;
    AircraftState aircraft;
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
    }
}

// The autopilot and radio entries the program writes go to the generic autopilot and the
// radios; the heading goes as a true heading.
// A FlightGear answering and a session that reads it, the autopilot's master and heading hold on.
struct HeadingHold : ::testing::Test {
    void SetUp() override {
        Fill(fg);
        ASSERT_TRUE(WaitFor([&] { return s.Read(); }));
        PutItem(stub, Item::ApMaster, 1);
        PutItem(stub, Item::ApHeadingHold, 1);
    }
    PropertyServer fg;
    Session s{fg.port};
    SimStub& stub = s.sim.Stub();
};

TEST_F(HeadingHold, TheProgramsSelectionsReachFlightGear) {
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
    for (const char* line : {
             "/autopilot/locks/heading true-heading-hold",
             "/autopilot/settings/true-heading-deg 195.500",
             "/autopilot/locks/altitude altitude-hold",
             "/autopilot/settings/target-altitude-ft 6000.000",
             "/autopilot/locks/speed speed-with-throttle",
             "/autopilot/settings/target-speed-kt 95.000",
             "/instrumentation/nav[0]/frequencies/selected-mhz 113.40",
             "/instrumentation/nav[1]/frequencies/selected-mhz 109.60",
             "/instrumentation/nav[0]/radials/selected-deg 245",
             "/instrumentation/adf/mode adf",
             "/instrumentation/adf/frequencies/selected-khz 216",
         })
        EXPECT_TRUE(WaitFor([&] { return fg.WasSet(line); }, 1000ms)) << line;

    // A time factor set on the stand-in.
    std::string reply;
    ASSERT_TRUE(stub.Command("set timefactor=2", reply)) << reply;
    s.Read();
    EXPECT_TRUE(WaitFor([&] { return fg.WasSet("/sim/speed-up 2.000"); }, 1000ms));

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
    int mach = 0;
    for (const std::string& n : s.notices)
        mach += n.find("Mach") != std::string::npos;
    EXPECT_EQ(mach, 1);
    EXPECT_TRUE(WaitFor([&] { return fg.WasSet("/autopilot/locks/speed "); }, 1000ms));
}

// A FlightGear that answers garbage, stops answering or is not there is a simulator that does
// not answer: the FS6IPC exchange fails, nothing frozen or made up is served.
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
    for (PropertyServer::Mode mode : {PropertyServer::Mode::Garbage, PropertyServer::Mode::Mute}) {
        fg.mode = mode;
        EXPECT_TRUE(WaitFor([&] { return !s.Read(); }, 2500ms));
        EXPECT_FALSE(exchange());
        fg.mode = PropertyServer::Mode::Answer;
        EXPECT_TRUE(WaitFor([&] { return s.Read(); }, 3000ms)) << "answering again";
        EXPECT_TRUE(exchange());
    }

    // Nobody at the port.
    uint16_t port;
    {
        PropertyServer gone;
        port = gone.port;
    }
    Session none(port);
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(none.Read());
    FS6IPC_Client other(&none.system);
    ASSERT_TRUE(other.Open(none.sim.Window(), 4096, 500));
    uint32_t tas = 0;
    other.BeginRequests();
    other.QueueRead(0x02B8, 4, &tas);
    EXPECT_FALSE(other.Process());
}

// A selection is sent once; when its request is lost with the connection, it goes out again on
// the next one, and a later value for the same property wins.
TEST_F(HeadingHold, ASelectionWhoseRequestIsLostGoesOutAgain) {
    fg.mode = PropertyServer::Mode::LoseFromSet;
    PutItem(stub, Item::ApHeadingValue, 0x8000);  // 180 magnetic
    PutItem(stub, Item::ApAltitudeValue, std::lround(6000 * 0.3048 * 65536));
    s.world->Selected(stub);
    ASSERT_TRUE(WaitFor([&] { return fg.mode == PropertyServer::Mode::Deaf; }, 1000ms));
    PutItem(stub, Item::ApAltitudeValue, std::lround(7000 * 0.3048 * 65536));
    s.world->Selected(stub);
    ASSERT_TRUE(WaitFor([&] { return !s.Read(); }, 2500ms)) << "the lost answer ends the link";
    EXPECT_TRUE(fg.Sets().empty());
    fg.mode = PropertyServer::Mode::Answer;
    ASSERT_TRUE(WaitFor([&] { return s.Read(); }, 3000ms)) << "answering again";
    for (const char* line : {"/autopilot/locks/heading true-heading-hold",
                             "/autopilot/settings/true-heading-deg 195.500",
                             "/autopilot/settings/target-altitude-ft 7000.000"})
        EXPECT_TRUE(WaitFor([&] { return fg.WasSet(line); }, 1000ms)) << line;
    EXPECT_FALSE(fg.WasSet("/autopilot/settings/target-altitude-ft 6000.000"));
}

TEST(FlightGearWorld, Addresses) {
    std::string host;
    uint16_t port = 0;
    EXPECT_TRUE(FlightGearLink::ParseAddress("127.0.0.1:5401", host, port));
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 5401);
    EXPECT_TRUE(FlightGearLink::ParseAddress("localhost:65535", host, port));
    for (const char* bad :
         {"", "5401", ":5401", "host:", "host:0", "host:65536", "host:54a1", "host:123456"})
        EXPECT_FALSE(FlightGearLink::ParseAddress(bad, host, port)) << bad;
}

}  // namespace
