// Whole flights of a light-aircraft plan around Seattle on FlightGear's c172p, through the
// stand-in's FS6IPC service with FlightGear behind its data block, and the same plan on the
// kinematic stand-in: the plan loaded and executed on the CDU, LNAV engaged on the ND in route
// mode and VNAV by its hot key, then refresh ticks until the runway leg begins. Before a flight
// on FlightGear the test measures, on the link the flight will use, whether this machine can
// host it: FlightGear answers steadily, keeps its time at the factor set, and its aircraft flies
// with the autopilot holding. It takes the highest of the factors 8, 6 and 4 at which it does;
// when none, the flight is skipped with the figures. Once a flight has begun, every limit holds.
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
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "console.h"
#include "flight_reference.h"
#include "flight_session.h"
#include "guidance/guidance.h"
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
// FlightGear one flies on while its time factor is measured). The T/D lies between GRF and DADME
// (19.9 NM before the arrival), and the descent to 500 ft ends near OLM, within the flight.

// LNAV's route mode: towards the active waypoint (the default) or holding the leg.
enum class Lnav { Direct, Track };

// Limits of the cross-track from each leg outside the turns, NM: p50, p95, max.
struct Limits {
    double p50, p95, max;
};
constexpr Limits kDirectLimits = {0.35, 0.8, 1.25};
constexpr Limits kTrackLimits = {0.1, 0.2, 0.5};
constexpr double kConstraintToleranceFt = 150;
// The descent flown from the point where VNAV begins it: within this of the profile (the
// cruise altitude less the plan's descent rate for the time since, down to the target).
constexpr double kDescentToleranceFt = 300;
constexpr double kTickSeconds = 0.5;  // wall clock, a tick

// FlightGear's start (scripts/flightgear.sh): over the threshold of 16L, heading, altitude and
// speed held by the generic autopilot.
constexpr double kStartHeading = 182, kStartAltitudeFt = 3000, kStartSpeedKt = 100;

// What hosting a flight asks of the machine, measured over kHostSeconds of wall clock at the
// time factor: the simulated time keeps to the wall clock within 3 %; answers come at least
// twice a simulated second (16 a second at x8: FlightGear's autopilot acts once a frame, and a
// frame of a slow FlightGear covers more simulated time), and never more than 3 simulated
// seconds apart (less than a refresh tick, 4 s at x8); the aircraft flies at its start speed
// (the engine runs), heading and altitude held.
constexpr double kHostSeconds = 8;
constexpr double kLeastTimeRatio = 0.97;
constexpr double kLeastAnswersPerSimulatedSecond = 2;
constexpr double kMostSimulatedWaitSeconds = 3;
constexpr double kSpeedToleranceKt = 15, kAltitudeToleranceFt = 150, kHeadingToleranceDeg = 5;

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
    double tickMs = 0;            // the work of the tick, without waiting for the wall clock
    bool answering = true;        // FlightGear's latest answer less than a second old
    double simulatedSeconds = 0;  // since the flight began
};

struct Flight {
    std::vector<Sample> samples;
    clsWaypoint plan;
    std::string output;
    std::vector<std::string> notices;
    double timeFactor = 1;
    double wallSeconds = 0;
    stub::FlightGearLink::Figures link;
    uint64_t failuresBefore = 0;            // the link's failures before LNAV was engaged
    uint64_t roundsBefore = 0;              // and its answers
    double engagedLat = 0, engagedLon = 0;  // where LNAV was engaged
};

// The distance [NM] of a position from the leg to the plan's waypoint i, either side; the first
// leg runs from where LNAV was engaged, as LNAV flies it (the aircraft on FlightGear flies on
// while the machine's hosting is measured, and drifts off the runway's course in the wind).
double FromLeg(const Flight& f, int i, double lat, double lon) {
    const clsWaypoint& p = f.plan;
    if (i > 0) return CrossTrackFromLeg(p, i, lat, lon);
    return std::fabs(CrossTrack(f.engagedLat, f.engagedLon, p.wptLat[0], p.wptLon[0], lat, lon));
}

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
        f.engagedLat = core.aircraft.latitude;
        f.engagedLon = core.aircraft.longitude;
        exec("ndclick 10 196");
        exec("ndclick 10 196");
        exec("hotkey SCROLLLOCK");
        const Clock::time_point start = Clock::now();
        const double simulatedStart =
            world.FlightGear() ? world.FlightGear()->SimulatedSeconds() : 0.0;
        if (stub::FlightGearWorld* fg = world.FlightGear()) {
            fg->Link().RestartMaxima();
            f.failuresBefore = fg->Link().Stats().failures;
            f.roundsBefore = fg->Link().Stats().rounds;
        }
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
            x.simulatedSeconds = world.FlightGear()
                                     ? world.FlightGear()->SimulatedSeconds() - simulatedStart
                                     : (k + 1) * kTickSeconds * world.Stub().State().timeFactor;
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

// The cross-track from the leg flown (where LNAV was engaged or the waypoint before the active
// one, to the active one) while LNAV flies the route, left out where the aircraft turns: where its
// track changes by more than 3 degrees within 6 simulated seconds either side.
Figures CrossTrackFigures(const Flight& f) {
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
        xt.push_back(FromLeg(f, x.active, x.s.latitude, x.s.longitude));
    }
    std::sort(xt.begin(), xt.end());
    return {Percentile(xt, 0.5), Percentile(xt, 0.95), xt.empty() ? 0 : xt.back(), xt.size()};
}

// The descent against the profile the VNAV flies: from the first sample where it begins the
// descent (on the T/D's leg, within kDescentStartNm of the T/D), the cruise altitude less the
// plan's descent rate for the simulated time since, down to the active waypoint's altitude.
struct Descent {
    double from = -1;  // simulated seconds of the flight at the start of the descent
    size_t samples = 0;
    double worstFt = 0, worstAt = 0, meanFt = 0;  // |flown - profile|, at seconds of the descent
    double endFt = 0, targetFt = 0;               // at the last sample, and its target
};

Descent DescentFigures(const Flight& f) {
    const clsWaypoint& p = f.plan;
    Descent d;
    const double rateFpm = std::abs(p.descentVs);
    double sum = 0;
    for (const Sample& x : f.samples) {
        if (d.from < 0) {
            if (x.active != p.tdLegIndex || x.active < 0) continue;
            const double range =
                RefDistance(x.s.latitude, x.s.longitude, p.wptLat[x.active], p.wptLon[x.active]);
            if (range - p.tdDistance >= kDescentStartNm) continue;
            d.from = x.simulatedSeconds;
        }
        const int target = std::min(x.active, p.wptCount - 1);
        d.targetFt = p.wptAltitude[target];
        const double since = x.simulatedSeconds - d.from;
        const double profile = std::max(d.targetFt, p.cruiseAltitude - rateFpm * since / 60);
        const double off = std::fabs(x.s.altitude - profile);
        if (off > d.worstFt) {
            d.worstFt = off;
            d.worstAt = since;
        }
        sum += off;
        ++d.samples;
        d.endFt = x.s.altitude;
    }
    d.meanFt = d.samples ? sum / static_cast<double>(d.samples) : 0;
    return d;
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

    // Every altitude constraint at its passage.
    std::string constraints;
    for (int i = 0; i < n; ++i) {
        if (p.wptPredicted[i] || p.wptAltitude[i] <= 0) continue;
        for (const Sample& x : f.samples)
            if (x.active > i || x.runwayLeg) {
                EXPECT_NEAR(x.s.altitude, p.wptAltitude[i], kConstraintToleranceFt)
                    << p.wptIdent[i];
                constraints += Format(" %s %d/%d", p.wptIdent[i].c_str(),
                                      static_cast<int64_t>(p.wptAltitude[i]),
                                      static_cast<int64_t>(x.s.altitude));
                break;
            }
    }
    const Descent descent = DescentFigures(f);
    EXPECT_GE(descent.from, 0) << "the flight did not reach the T/D";
    EXPECT_LE(descent.worstFt, kDescentToleranceFt)
        << "at " << descent.worstAt << " s of the descent";
    EXPECT_NEAR(descent.endFt, descent.targetFt, kConstraintToleranceFt)
        << "the descent's target at the runway leg";
    double top = 0;
    for (const Sample& x : f.samples)
        top = std::max(top, x.s.altitude);

    if (const char* traceDir = std::getenv("VOLMIRA_FLIGHT_TRACE")) {
        std::ofstream csv(fs::path(traceDir) / (name + ".csv"));
        csv << "tick,active,lnav,lat,lon,altitude,tas,trueHeading,trueTrack,apHeading,"
               "crossTrack,tickMs,answering,simulatedSeconds\n";
        for (size_t k = 0; k < f.samples.size(); ++k) {
            const Sample& x = f.samples[k];
            const double fromLeg =
                x.active >= 0 ? FromLeg(f, x.active, x.s.latitude, x.s.longitude) : 0;
            csv << Format("%d,%d,%d,%.6f,%.6f,%.0f,%.1f,%.1f,%.1f,%.1f,%.3f,%.2f,%d,%.1f\n",
                          static_cast<int>(k), x.active, static_cast<int>(x.lnav), x.s.latitude,
                          x.s.longitude, x.s.altitude, x.s.trueAirspeed, x.s.trueHeading,
                          x.s.trueTrack, x.s.apHeading, fromLeg, x.tickMs, x.answering ? 1 : 0);
        }
    }

    const Figures xt = CrossTrackFigures(f);
    EXPECT_GT(xt.counted, f.samples.size() / 3) << "too little of the flight outside turns";
    const Limits& limits = lnav == Lnav::Track ? kTrackLimits : kDirectLimits;
    EXPECT_LE(xt.p50, limits.p50);
    EXPECT_LE(xt.p95, limits.p95);
    EXPECT_LE(xt.max, limits.max);

    std::vector<double> ticks;
    for (const Sample& x : f.samples)
        ticks.push_back(x.tickMs);
    std::sort(ticks.begin(), ticks.end());
    Report() += Format(
        "%-16s x%-4.1f %5.1f min simulated, %5.1f min wall  cross-track p50 %4.2f p95 %4.2f "
        "max %4.2f NM (%d samples)  constraints%s  top %d ft  tick p50 %.2f max %.2f ms\n"
        "  descent from %.1f min: %.0f samples, off the profile by at most %.0f ft (at %.0f s), "
        "mean %.0f ft; %.0f ft at the runway leg (target %.0f)",
        name.c_str(), f.timeFactor, f.samples.size() * kTickSeconds * f.timeFactor / 60,
        f.wallSeconds / 60, xt.p50, xt.p95, xt.max, static_cast<int64_t>(xt.counted),
        constraints.c_str(), static_cast<int64_t>(top), Percentile(ticks, 0.5), ticks.back(),
        descent.from / 60, static_cast<double>(descent.samples), descent.worstFt, descent.worstAt,
        descent.meanFt, descent.endFt, descent.targetFt);
    if (f.link.rounds > 0) {
        int stale = 0;
        for (const Sample& x : f.samples)
            stale += x.answering ? 0 : 1;
        Report() += Format(
            "\n  link %.1f answers/s, round trip mean %.1f max %.1f ms, longest wait for an "
            "answer %.2f s, %d of %d ticks stale; failures %d before the flight, %d in it",
            (f.link.rounds - f.roundsBefore) / f.wallSeconds, f.link.meanRoundTripMs,
            f.link.maxRoundTripMs, f.link.maxGapMs / 1000, static_cast<int64_t>(stale),
            static_cast<int64_t>(f.samples.size()), static_cast<int64_t>(f.failuresBefore),
            static_cast<int64_t>(f.link.failures - f.failuresBefore));
    }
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

// A port of the loopback address that nothing listens on now, chosen by the system (other
// FlightGears, of other test runs too, may be starting on this machine).
uint16_t FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0;
    close(fd);
    return bound ? ntohs(a.sin_port) : 0;
}

// A FlightGear of its own for one flight, on its own port, display and folder (FlightGear's
// HOME there starts from the navigation cache that scripts/flightgear.sh keeps). The folder is
// removed afterwards, unless the flight failed (its log is there).
class FlightGear {
  public:
    explicit FlightGear(const std::string& wind) : port_(FreePort()) {
        std::string pattern = (fs::temp_directory_path() / "volmira-fg-test-XXXXXX").string();
        if (port_ == 0 || !mkdtemp(pattern.data())) return;
        dir_ = pattern;
        const Clock::time_point t0 = Clock::now();
        std::string command =
            "bash '" + std::string(VOLMIRA_SOURCE_DIR) +
            "/scripts/flightgear.sh' start --xvfb --port " + std::to_string(port_) +
            Format(" --airport KSEA --runway 16L --altitude %.0f --heading %.0f --speed %.0f",
                   kStartAltitudeFt, kStartHeading, kStartSpeedKt) +
            " --timeout 300 --dir '" + dir_.string() + "'" +
            (wind.empty() ? "" : " --wind " + wind) + " >/dev/null";
        started_ = std::system(command.c_str()) == 0;
        startSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        std::ifstream(dir_ / "fgfs.pid") >> pid_;
    }
    ~FlightGear() {
        if (dir_.empty()) return;
        std::system(("bash '" + std::string(VOLMIRA_SOURCE_DIR) +
                     "/scripts/flightgear.sh' stop --dir '" + dir_.string() + "'")
                        .c_str());
        std::error_code ec;
        if (!::testing::Test::HasFailure()) fs::remove_all(dir_, ec);
    }
    bool Started() const { return started_; }
    uint16_t Port() const { return port_; }
    std::string Log() const { return (dir_ / "fgfs.log").string(); }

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
    uint16_t port_;
    fs::path dir_;
    bool started_ = false;
    pid_t pid_ = 0;
};

// Flies the world's clock for that many wall-clock seconds, a tenth of a second at a time.
void Wait(TestWorld& world, double seconds, const std::function<void()>& each = {}) {
    for (int k = 0; k < static_cast<int>(seconds * 10); ++k) {
        world.Fly(100);
        if (each) each();
    }
}

// How steadily FlightGear's aircraft holds the start's speed, altitude and heading, over the
// looks at it (those at stale data are counted apart).
struct Steadiness {
    double leastKt = 1e9, mostKt = -1e9, altitudeOff = 0, headingOff = 0;
    int looks = 0, stale = 0;

    void Look(TestWorld& world) {
        stub::FlightGearWorld& fg = *world.FlightGear();
        const stub::StubState& s = world.Stub().State();
        ++looks;
        if (!fg.Answering()) {
            ++stale;
            return;
        }
        leastKt = std::min(leastKt, fg.IndicatedAirspeedKt());
        mostKt = std::max(mostKt, fg.IndicatedAirspeedKt());
        altitudeOff = std::max(altitudeOff, std::fabs(s.altitudeFt - kStartAltitudeFt));
        headingOff = std::max(headingOff, AngleDiff(s.headingTrue, kStartHeading));
    }
    bool Within(double kt, double ft, double deg) const {
        return std::fabs(leastKt - kStartSpeedKt) <= kt &&
               std::fabs(mostKt - kStartSpeedKt) <= kt && altitudeOff <= ft && headingOff <= deg;
    }
    std::string Text() const {
        return Format(
            "IAS %.1f to %.1f kt, altitude within %.0f ft, heading within %.2f deg; %d "
            "of %d looks stale",
            leastKt, mostKt, altitudeOff, headingOff, static_cast<int64_t>(stale),
            static_cast<int64_t>(looks));
    }
};

// Whether this machine hosts a flight at one of the time factors, the highest first, measured
// on the world's own link: the factor (0 when none), and the figures of each tried. With
// aircraft false the aircraft's flight is measured but not asked for (the test of it asks).
double HostingFactor(TestWorld& world, std::initializer_list<double> factors, std::string& figures,
                     bool aircraft) {
    stub::FlightGearWorld& fg = *world.FlightGear();
    const stub::StubState& s = world.Stub().State();
    for (double factor : factors) {
        std::string reply;
        world.Command(Format("set timefactor=%.0f", factor), reply);
        // Until FlightGear runs at it (its own read-back) and answers afresh.
        for (int k = 0; k < 100 && (!fg.Answering() || std::fabs(s.timeFactor - factor) > 1e-3 ||
                                    fg.Link().Stats().rounds < 3);
             ++k)
            Wait(world, 0.1);
        // The aircraft settles after the start (its heading swings by some degrees for the
        // first half minute of simulated time): up to 15 s of wall clock.
        for (int k = 0; k < 150 && aircraft &&
                        (AngleDiff(s.headingTrue, kStartHeading) > 1 ||
                         std::fabs(fg.IndicatedAirspeedKt() - kStartSpeedKt) > 3);
             ++k)
            Wait(world, 0.1);
        Wait(world, 1);
        fg.Link().RestartMaxima();
        const uint64_t rounds = fg.Link().Stats().rounds;
        const double simulated = fg.SimulatedSeconds();
        const Clock::time_point t0 = Clock::now();
        Steadiness held;
        Wait(world, kHostSeconds, [&] { held.Look(world); });
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const stub::FlightGearLink::Figures link = fg.Link().Stats();
        const double ratio = (fg.SimulatedSeconds() - simulated) / wall / factor;
        const double rate = (link.rounds - rounds) / wall;
        figures +=
            Format("\n  x%.0f: simulated/wall time %.3f, %.1f answers/s, longest wait %.2f s; ",
                   factor, ratio, rate, link.maxGapMs / 1000) +
            held.Text();
        if (ratio >= kLeastTimeRatio && rate / factor >= kLeastAnswersPerSimulatedSecond &&
            link.maxGapMs / 1000 * factor <= kMostSimulatedWaitSeconds && held.stale == 0 &&
            (!aircraft ||
             held.Within(kSpeedToleranceKt, kAltitudeToleranceFt, kHeadingToleranceDeg)))
            return factor;
    }
    return 0;
}

// A FlightGear of its own, and a world linked to it at the highest time factor this machine
// hosts; skipped (with the figures) when it hosts none.
struct HostedFlightGear {
    HostedFlightGear(const std::string& name, const std::string& wind, bool aircraft)
        : fg(wind), world(fg.Port()) {
        if (!fg.Started()) return;
        factor = HostingFactor(world, {8, 6, 4}, figures, aircraft);
        Report() += Format("%-16s FlightGear flying after %.1f s; hosting measured:", name.c_str(),
                           fg.startSeconds) +
                    figures + "\n";
    }
    FlightGear fg;
    TestWorld world;
    double factor = 0;
    std::string figures;
};

// A hosted FlightGear into h; skipped (or failed) when not. With aircraft false the
// aircraft's flight is not part of the hosting.
void Host(std::unique_ptr<HostedFlightGear>& h, const std::string& name, const std::string& wind,
          bool aircraft = true) {
    if (!fs::exists("/usr/games/fgfs"))
        GTEST_SKIP() << "FlightGear is not installed (apt-get install flightgear): not flown";
    h = std::make_unique<HostedFlightGear>(name, wind, aircraft);
    ASSERT_TRUE(h->fg.Started()) << "FlightGear did not start; see " << h->fg.Log();
    if (h->factor == 0)
        GTEST_SKIP() << "this machine does not host a FlightGear flight now (x4 at the least):"
                     << h->figures;
}

bool Stopped() {
    return ::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure();
}

void FlyOnFlightGear(const std::string& name, Lnav lnav, const std::string& wind) {
    std::unique_ptr<HostedFlightGear> h;
    Host(h, name, wind);
    if (Stopped()) return;
    double cpu0, mb0, cpu1, mb1;
    h->fg.Usage(cpu0, mb0);
    Flight f;
    const int maxTicks = static_cast<int>(2 * 3600 / h->factor);  // an hour of simulated time
    FlyPlan(name, lnav, h->world, "", maxTicks, f);
    if (::testing::Test::HasFatalFailure()) return;
    h->fg.Usage(cpu1, mb1);
    Report() += Format("%-16s fgfs %.2f cores, %.0f MB resident\n", name.c_str(),
                       (cpu1 - cpu0) / f.wallSeconds, mb1);
    EXPECT_NEAR(f.timeFactor, h->factor, 1e-3) << "FlightGear's time factor";
    Check(name, lnav, f);
}

class Flights : public ::testing::Test {
  public:
    static void TearDownTestSuite() { std::cout << "\n" << Report() << std::flush; }
};

// One flight of the plan: on the stand-in or on FlightGear, LNAV's mode, the wind.
struct FlightCase {
    const char* test;  // the test's name (ctest runs each FlightGear flight on its own by it)
    const char* name;  // in the figures and the trace
    bool flightGear;
    Lnav lnav;
    const char* wind;  // the stand-in's "wind=270/20", FlightGear's "270@20"; "" calm
};

const FlightCase kFlights[] = {
    {"StandInCalm", "standin_calm", false, Lnav::Direct, ""},
    {"StandInWind", "standin_wind", false, Lnav::Direct, "wind=270/20"},
    {"StandInTrackCalm", "standin_trk_calm", false, Lnav::Track, ""},
    {"StandInTrackWind", "standin_trk_wind", false, Lnav::Track, "wind=270/20"},
    {"FlightGearCalm", "flightgear_calm", true, Lnav::Direct, ""},
    {"FlightGearWind", "flightgear_wind", true, Lnav::Direct, "270@20"},
    {"FlightGearTrackCalm", "fg_trk_calm", true, Lnav::Track, ""},
    {"FlightGearTrackWind", "fg_trk_wind", true, Lnav::Track, "270@20"},
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.test;
}

class Plan : public ::testing::TestWithParam<FlightCase> {
  public:
    static void TearDownTestSuite() { std::cout << "\n" << Report() << std::flush; }
};

// The full names: Flights/Plan.Flown/StandInCalm ...
TEST_P(Plan, Flown) {
    const FlightCase& c = GetParam();
    if (c.flightGear)
        FlyOnFlightGear(c.name, c.lnav, c.wind);
    else
        FlyOnStandIn(c.name, c.lnav, c.wind);
}

INSTANTIATE_TEST_SUITE_P(Flights, Plan, ::testing::ValuesIn(kFlights),
                         [](const ::testing::TestParamInfo<FlightCase>& info) {
                             return std::string(info.param.test);
                         });

// Left alone, the aircraft that FlightGear hands over holds its start's speed, heading and
// altitude for 30 minutes of simulated time, at the flights' time factor and in their wind. The
// hosting asks only of the machine here: an aircraft that does not fly fails.
TEST_F(Flights, FlightGearHold) {
    constexpr double kHoldSeconds = 1800;
    constexpr double kSpeedKt = 5, kAltitudeFt = 100, kHeadingDeg = 2;
    std::unique_ptr<HostedFlightGear> h;
    Host(h, "fg_hold", "270@20", false);
    if (Stopped()) return;
    stub::FlightGearWorld& fg = *h->world.FlightGear();
    const double start = fg.SimulatedSeconds();
    const Clock::time_point wallStart = Clock::now();
    const double most = 3 * kHoldSeconds / h->factor;  // wall clock
    Steadiness steady;
    while (fg.SimulatedSeconds() < start + kHoldSeconds &&
           std::chrono::duration<double>(Clock::now() - wallStart).count() < most) {
        Wait(h->world, kTickSeconds);
        steady.Look(h->world);
    }
    const double held = fg.SimulatedSeconds() - start;
    Report() +=
        Format("fg_hold          x%.0f %.1f min simulated unattended: ", h->factor, held / 60) +
        steady.Text() + "\n";
    EXPECT_GE(held, kHoldSeconds) << "FlightGear's time fell behind";
    EXPECT_TRUE(steady.Within(kSpeedKt, kAltitudeFt, kHeadingDeg)) << steady.Text();
}

}  // namespace
