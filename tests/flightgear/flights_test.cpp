// Whole flights of a light-aircraft plan around Seattle on FlightGear's c172p, through the
// stand-in's FS6IPC service with FlightGear behind its data block, and the same plan on the
// kinematic stand-in: the plan loaded and executed on the CDU, LNAV engaged on the ND in route
// mode and VNAV by its hot key, then refresh ticks until the runway leg begins. FlightGear runs
// at the highest time factor it holds on this machine (measured before the flight); when it
// does not hold 4, the flight is skipped and says so.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "console.h"
#include "flight_reference.h"
#include "flight_session.h"
#include "navdata/format.h"
#include "navdata/settings.h"
#include "simlink/headless/headless_system.h"
#include "simstub/flightgear_world.h"
#include "simstub/headless/in_process_simulator.h"
#include "world.h"

using namespace volmira;
using namespace volmira::test;
using Clock = std::chrono::steady_clock;

namespace {

namespace fs = std::filesystem;

// The plan KSEAKOLM.VRT beside this file: climb 500 ft/min at 90 kt, cruise 5000 ft at 100 kt,
// descent 500 ft/min at 100 kt; from Seattle's runway 16L south to Olympia by the fix HIPRO
// (4000 ft on the climb), the McChord VOR TCM, the Gray NDB GRF, the fix DADME and the Olympia
// VOR OLM.
constexpr int kRouteWaypoints = 5;
// Both aircraft start over the threshold of 16L at 3000 ft on the course of the first leg (the
// FlightGear one flies on while its time factor is measured).
constexpr int kConstraintFt = 4000;

// LNAV's route mode: towards the active waypoint (the default) or holding the leg.
enum class Lnav { Direct, Track };

// Limits of the cross-track from each leg outside the turns, NM: p50, p95, max.
struct Limits {
    double p50, p95, max;
};
constexpr Limits kDirectLimits = {0.35, 0.8, 1.25};
constexpr Limits kTrackLimits = {0.25, 0.75, 1.0};
constexpr double kConstraintToleranceFt = 150;
// A FlightGear that does not answer for longer than this (wall clock) flies on without guidance:
// seen here for 36 s on end in both FlightGears at once, with a cross-track of 1.7 NM after it.
// The cross-track of such a flight says nothing of LNAV and is not held to the limits.
constexpr double kMostOutageSeconds = 10;
constexpr double kTickSeconds = 0.5;  // wall clock, a tick

// The stand-in in-process; with FlightGear behind it the console's clock keeps to the wall
// clock, and the time spent waiting for it is counted apart from the work of the ticks.
class TestWorld : public ConsoleWorld {
  public:
    explicit TestWorld(uint16_t flightgearPort) : sim_(system_, stub::StubVersion::FS98) {
        if (flightgearPort != 0) {
            auto w = std::make_unique<stub::FlightGearWorld>("127.0.0.1", flightgearPort);
            fg_ = w.get();
            sim_.Stub().notice = [this](const std::string& text) { notices.push_back(text); };
            sim_.Stub().SetWorld(std::move(w));
        }
    }
    IpcPrimitives& Ipc() override { return system_; }
    DetectionPlatform& Detection() override { return system_; }
    bool Command(const std::string& text, std::string& reply) override {
        return sim_.Command(text, reply);
    }
    void Fly(double ms) override {
        if (fg_) {
            if (start_ == Clock::time_point{}) start_ = Clock::now();
            flownMs_ += ms;
            const Clock::time_point until =
                start_ + std::chrono::microseconds(static_cast<int64_t>(flownMs_ * 1000.0));
            const Clock::time_point before = Clock::now();
            std::this_thread::sleep_until(until);
            waited += Clock::now() - before;
        }
        sim_.Fly(ms);
    }
    stub::SimStub& Stub() { return sim_.Stub(); }
    stub::FlightGearWorld* FlightGear() { return fg_; }

    std::vector<std::string> notices;
    Clock::duration waited{};

  private:
    HeadlessSystem system_;
    stub::InProcessSimulator sim_;
    stub::FlightGearWorld* fg_ = nullptr;
    Clock::time_point start_{};
    double flownMs_ = 0;
};

struct Sample {
    AircraftState s;
    int active = -1;
    LnavMode lnav = LnavMode::Off;
    bool runwayLeg = false;
    double tickMs = 0;      // the work of the tick, without waiting for the wall clock
    bool answering = true;  // FlightGear answered within the last second
};

struct Flight {
    std::vector<Sample> samples;
    clsWaypoint plan;
    std::string output;
    std::vector<std::string> notices;
    double timeFactor = 1;
    double wallSeconds = 0;
    stub::FlightGearLink::Figures link;
    uint64_t failuresBefore = 0;  // the link's failures before LNAV was engaged
};

void FlyPlan(const std::string& name, Lnav lnav, TestWorld& world, const std::string& simSet,
             int maxTicks, Flight& f) {
    const fs::path dir = fs::temp_directory_path() / ("volmira-fgflight-" + name);
    fs::remove_all(dir);
    fs::copy(fs::path(VOLMIRA_SOURCE_DIR) / "sample", dir, fs::copy_options::recursive);
    fs::copy_file(fs::path(VOLMIRA_SOURCE_DIR) / "tests" / "flightgear" / "KSEAKOLM.VRT",
                  dir / "FLPN" / "KSEAKOLM.VRT");
    if (lnav == Lnav::Track) {
        ASSERT_TRUE(
            Settings((dir / "Volmira.ini").string()).WriteString("FMS", "LNAVMODE", "TRACK"));
    }

    {
        FlightSession session(world, dir);
        Core& core = session.core;
        ASSERT_TRUE(session.Start());
        auto exec = [&](const std::string& line) { ASSERT_TRUE(session.Exec(line)); };
        ASSERT_TRUE(session.LoadAndExecute("KSEAKOLM.VRT"));
        ASSERT_EQ(core.active.wptCount, kRouteWaypoints) << session.out.str();
        f.plan = core.active;
        if (!simSet.empty()) exec("sim set " + simSet);
        exec("tick");
        ASSERT_GT(core.aircraft.trueAirspeed, 50) << "the aircraft does not fly\n"
                                                  << session.out.str();
        world.Stub().recordWrites = false;
        exec("ndclick 10 196");
        exec("ndclick 10 196");
        exec("hotkey SCROLLLOCK");
        const Clock::time_point start = Clock::now();
        if (world.FlightGear()) f.failuresBefore = world.FlightGear()->Link().Stats().failures;
        for (int k = 0; k < maxTicks && !core.guidance.runwayLeg; ++k) {
            const Clock::time_point before = Clock::now();
            const Clock::duration waited = world.waited;
            exec("tick");
            Sample x;
            x.tickMs = std::chrono::duration<double, std::milli>(Clock::now() - before -
                                                                 (world.waited - waited))
                           .count();
            x.s = core.aircraft;
            x.active = core.active.activeIndex;
            x.lnav = core.guidance.lnav;
            x.runwayLeg = core.guidance.runwayLeg != 0;
            x.answering = !world.FlightGear() || world.FlightGear()->Answering();
            f.samples.push_back(x);
        }
        f.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        f.timeFactor = world.Stub().State().timeFactor;
        if (world.FlightGear()) f.link = world.FlightGear()->Link().Stats();
        f.output = session.out.str();
    }
    f.notices = world.notices;
    fs::remove_all(dir);
}

struct Figures {
    double p50 = 0, p95 = 0, max = 0;
    size_t counted = 0;
};

double Percentile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<size_t>(std::ceil(q * sorted.size())) - 1];
}

// The cross-track from the leg flown (departure or the waypoint before the active one, to the
// active one) while LNAV flies the route, left out where the aircraft turns: where its track
// changes by more than 3 degrees within 6 simulated seconds either side.
Figures CrossTrackFigures(const Flight& f) {
    const clsWaypoint& p = f.plan;
    const int window = std::max(1, static_cast<int>(std::lround(12 / f.timeFactor)));
    std::vector<double> xt;
    for (size_t k = window; k + window < f.samples.size(); ++k) {
        const Sample& x = f.samples[k];
        if (x.lnav != LnavMode::Route || x.active < 0) continue;
        bool turning = false;
        for (size_t j = k - window; j < k + window; ++j)
            if (AngleDiff(f.samples[j].s.trueTrack, f.samples[k - window].s.trueTrack) > 3)
                turning = true;
        if (turning) continue;
        xt.push_back(CrossTrackFromLeg(p, x.active, x.s.latitude, x.s.longitude));
    }
    std::sort(xt.begin(), xt.end());
    return {Percentile(xt, 0.5), Percentile(xt, 0.95), xt.empty() ? 0 : xt.back(), xt.size()};
}

// The longest time FlightGear did not answer, on end, in wall-clock seconds.
double LongestOutageSeconds(const Flight& f) {
    int longest = 0, run = 0;
    for (const Sample& x : f.samples) {
        run = x.answering ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest * kTickSeconds;
}

std::string& Report() {
    static std::string report;
    return report;
}

// Every waypoint in order up to the runway leg, the constraint at its passage, the cross-track.
void Check(const std::string& name, Lnav lnav, const Flight& f) {
    const clsWaypoint& p = f.plan;
    const int n = p.wptCount;
    ASSERT_FALSE(f.samples.empty());
    EXPECT_EQ(f.output.find("error:"), std::string::npos) << f.output;
    EXPECT_EQ(f.output.find("message:"), std::string::npos) << f.output;

    EXPECT_EQ(ActiveSequence(f.samples), FirstIndices(n));
    ASSERT_TRUE(f.samples.back().runwayLeg) << "the runway leg was not reached";

    double atConstraint = -1;
    for (const Sample& x : f.samples)
        if (x.active > 0 || x.runwayLeg) {
            atConstraint = x.s.altitude;
            break;
        }
    EXPECT_NEAR(atConstraint, kConstraintFt, kConstraintToleranceFt) << p.wptIdent[0];
    double top = 0;
    for (const Sample& x : f.samples)
        top = std::max(top, x.s.altitude);

    if (const char* traceDir = std::getenv("VOLMIRA_FLIGHT_TRACE")) {
        std::ofstream csv(fs::path(traceDir) / (name + ".csv"));
        csv << "tick,active,lnav,lat,lon,altitude,tas,trueHeading,trueTrack,apHeading,"
               "crossTrack,tickMs,answering\n";
        for (size_t k = 0; k < f.samples.size(); ++k) {
            const Sample& x = f.samples[k];
            const double fromLeg =
                x.active >= 0 ? CrossTrackFromLeg(p, x.active, x.s.latitude, x.s.longitude) : 0;
            csv << Format("%d,%d,%d,%.6f,%.6f,%.0f,%.1f,%.1f,%.1f,%.1f,%.3f,%.2f,%d\n",
                          static_cast<int>(k), x.active, static_cast<int>(x.lnav), x.s.latitude,
                          x.s.longitude, x.s.altitude, x.s.trueAirspeed, x.s.trueHeading,
                          x.s.trueTrack, x.s.apHeading, fromLeg, x.tickMs, x.answering ? 1 : 0);
        }
    }

    const Figures xt = CrossTrackFigures(f);
    EXPECT_GT(xt.counted, f.samples.size() / 3) << "too little of the flight outside turns";
    const double outage = LongestOutageSeconds(f);
    const Limits& limits = lnav == Lnav::Track ? kTrackLimits : kDirectLimits;
    if (outage <= kMostOutageSeconds) {
        EXPECT_LE(xt.p50, limits.p50);
        EXPECT_LE(xt.p95, limits.p95);
        EXPECT_LE(xt.max, limits.max);
    }

    std::vector<double> ticks;
    for (const Sample& x : f.samples)
        ticks.push_back(x.tickMs);
    std::sort(ticks.begin(), ticks.end());
    Report() += Format(
        "%-16s x%-4.1f %5.1f min simulated, %5.1f min wall  cross-track p50 %4.2f p95 %4.2f "
        "max %4.2f NM (%d samples)  %s at %d ft  top %d ft  tick p50 %.2f max %.2f ms",
        name.c_str(), f.timeFactor, f.samples.size() * kTickSeconds * f.timeFactor / 60,
        f.wallSeconds / 60, xt.p50, xt.p95, xt.max, static_cast<int64_t>(xt.counted),
        p.wptIdent[0].c_str(), static_cast<int64_t>(atConstraint), static_cast<int64_t>(top),
        Percentile(ticks, 0.5), ticks.back());
    if (f.link.rounds > 0)
        Report() += Format(
            "  link %d answers (%.1f Hz), round trip mean %.1f max %.1f ms, failures %d before "
            "the flight and %d in it",
            static_cast<int64_t>(f.link.rounds), f.link.rounds / f.wallSeconds,
            f.link.meanRoundTripMs, f.link.maxRoundTripMs, static_cast<int64_t>(f.failuresBefore),
            static_cast<int64_t>(f.link.failures - f.failuresBefore));
    if (outage > kMostOutageSeconds)
        Report() += Format(
            "\n  FlightGear did not answer for %.1f s on end: the cross-track is not "
            "held to its limits",
            outage);
    Report() += "\n";
    for (const std::string& notice : f.notices)
        Report() += "  " + notice + "\n";
}

// The stand-in's clock runs at the time factor without waiting: the same plan on the kinematic
// model, for the figures beside FlightGear's.
void FlyOnStandIn(const std::string& name, Lnav lnav, const std::string& wind) {
    TestWorld world(0);
    Flight f;
    FlyPlan(name, lnav, world,
            "lat=47.463797 lon=-122.307752 alt=3000 hdg=182 tas=100 magvar=15.5 " + wind, 2 * 3600,
            f);
    if (::testing::Test::HasFatalFailure()) return;
    Check(name, lnav, f);
}

// A port of the loopback address that nothing listens on now; the preferred one when it is free,
// so that two test runs at the same time do not meet in one FlightGear.
uint16_t FreePort(uint16_t preferred) {
    for (uint16_t port : {preferred, uint16_t{0}}) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return preferred;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        socklen_t length = sizeof a;
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                           getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0;
        close(fd);
        if (bound) return ntohs(a.sin_port);
    }
    return preferred;
}

// A FlightGear of its own for one flight, on its own port, display and folder.
class FlightGear {
  public:
    FlightGear(uint16_t port, const std::string& wind) : port_(FreePort(port)) {
        // Its folder by port: FlightGear's HOME there keeps the navigation cache that its first
        // start builds (a minute when several start at once), for the next run on that port.
        dir_ = fs::temp_directory_path() / ("volmira-fg-test-" + std::to_string(port_));
        const Clock::time_point t0 = Clock::now();
        std::string command =
            "bash '" + std::string(VOLMIRA_SOURCE_DIR) +
            "/scripts/flightgear.sh' start --xvfb --port " + std::to_string(port_) +
            " --airport KSEA --runway 16L --altitude 3000 --heading 182 "
            "--speed 100 --timeout 300 --dir '" +
            dir_.string() + "'" + (wind.empty() ? "" : " --wind " + wind) + " >/dev/null";
        started_ = std::system(command.c_str()) == 0;
        startSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::ifstream(dir_ / "fgfs.pid") >> pid_;
    }
    ~FlightGear() {
        std::system(("bash '" + std::string(VOLMIRA_SOURCE_DIR) +
                     "/scripts/flightgear.sh' stop --dir '" + dir_.string() + "'")
                        .c_str());
    }
    bool Started() const { return started_; }
    uint16_t Port() const { return port_; }
    std::string Log() const { return (dir_ / "fgfs.log").string(); }

    // The highest of the time factors at which FlightGear's simulated time keeps to the wall
    // clock within 3 % over 8 s; 0 when none.
    double HighestTimeFactor(std::initializer_list<double> factors, std::string& measured) {
        stub::FlightGearLink link("127.0.0.1", port_, {"/sim/time/elapsed-sec", "/sim/speed-up"});
        for (double factor : factors) {
            link.Set("/sim/speed-up", Format("%.1f", factor));
            auto first = WaitFor(link, factor);
            if (!first) continue;
            std::this_thread::sleep_for(std::chrono::seconds(8));
            auto last = link.Latest();
            if (!last) continue;
            const double wall =
                std::chrono::duration<double>(last->received - first->received).count();
            const double ratio = (last->values[0] - first->values[0]) / wall / factor;
            measured += Format(" x%.0f: %.3f", factor, ratio);
            if (ratio >= 0.97) return factor;
        }
        return 0;
    }

    // CPU time (seconds) and resident memory (MB) of fgfs.
    void Usage(double& cpuSeconds, double& residentMb) const {
        cpuSeconds = 0;
        residentMb = 0;
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const size_t close = text.rfind(')');
        if (close == std::string::npos) return;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; fields >> field; ++i) {
            if (i == 14) utime = std::stod(field);
            if (i == 15) stime = std::stod(field);
            if (i == 24) residentMb = std::stod(field) * sysconf(_SC_PAGESIZE) / 1e6;
        }
        cpuSeconds = (utime + stime) / sysconf(_SC_CLK_TCK);
    }

    double startSeconds = 0;

  private:
    static std::optional<stub::FlightGearLink::Answer> WaitFor(stub::FlightGearLink& link,
                                                               double factor) {
        for (int i = 0; i < 100; ++i) {
            auto a = link.Latest();
            if (a && std::fabs(a->values[1] - factor) < 1e-3) return a;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

    uint16_t port_;
    fs::path dir_;
    bool started_ = false;
    pid_t pid_ = 0;
};

void FlyOnFlightGear(const std::string& name, Lnav lnav, uint16_t port, const std::string& wind) {
    if (!fs::exists("/usr/games/fgfs"))
        GTEST_SKIP() << "FlightGear is not installed (apt-get install flightgear): not flown";
    FlightGear fg(port, wind);
    ASSERT_TRUE(fg.Started()) << "FlightGear did not start; see " << fg.Log();
    std::string measured;
    const double factor = fg.HighestTimeFactor({8, 6, 4}, measured);
    Report() += Format("%-16s FlightGear flying after %.1f s; simulated/wall time at", name.c_str(),
                       fg.startSeconds) +
                measured + "\n";
    ASSERT_FALSE(measured.empty())
        << "FlightGear's property interface gave no answer; see " << fg.Log();
    if (factor == 0)
        GTEST_SKIP() << "FlightGear does not keep its time at a time factor of 4 on this machine "
                        "(simulated/wall time"
                     << measured << "): not flown";
    TestWorld world(fg.Port());
    // The flight begins once the link has its first answer (a few frames; longer on a busy
    // machine), so that the first tick does not read an empty block.
    for (int i = 0; i < 200 && !world.FlightGear()->Link().Latest(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(world.FlightGear()->Link().Latest()) << "no answer from FlightGear in 10 s";
    double cpu0, mb0, cpu1, mb1;
    fg.Usage(cpu0, mb0);
    Flight f;
    const int maxTicks = static_cast<int>(2 * 3600 / factor);  // an hour of simulated time
    FlyPlan(name, lnav, world, "", maxTicks, f);
    if (::testing::Test::HasFatalFailure()) return;
    fg.Usage(cpu1, mb1);
    Report() += Format("%-16s fgfs %.2f cores, %.0f MB resident\n", name.c_str(),
                       (cpu1 - cpu0) / f.wallSeconds, mb1);
    EXPECT_NEAR(f.timeFactor, factor, 1e-3) << "FlightGear's time factor";
    Check(name, lnav, f);
}

class Flights : public ::testing::Test {
  public:
    static void TearDownTestSuite() { std::cout << "\n" << Report() << std::flush; }
};

TEST_F(Flights, StandInCalm) {
    FlyOnStandIn("standin_calm", Lnav::Direct, "");
}
TEST_F(Flights, StandInWind) {
    FlyOnStandIn("standin_wind", Lnav::Direct, "wind=270/20");
}
TEST_F(Flights, StandInTrackCalm) {
    FlyOnStandIn("standin_trk_calm", Lnav::Track, "");
}
TEST_F(Flights, StandInTrackWind) {
    FlyOnStandIn("standin_trk_wind", Lnav::Track, "wind=270/20");
}
TEST_F(Flights, FlightGearCalm) {
    FlyOnFlightGear("flightgear_calm", Lnav::Direct, 5471, "");
}
TEST_F(Flights, FlightGearWind) {
    FlyOnFlightGear("flightgear_wind", Lnav::Direct, 5472, "270@20");
}
TEST_F(Flights, FlightGearTrackCalm) {
    FlyOnFlightGear("fg_trk_calm", Lnav::Track, 5473, "");
}
TEST_F(Flights, FlightGearTrackWind) {
    FlyOnFlightGear("fg_trk_wind", Lnav::Track, 5474, "270@20");
}

}  // namespace
