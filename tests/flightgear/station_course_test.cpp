// FlightGear's own VOR receiver against the course Volmira sets on NAV1. FlightGear measures a
// VOR's radials from the station's declination in its nav.dat (McChord TCM 22.0 degrees east,
// Olympia OLM 19.0), the c172p flies near Seattle with a variation of about 14.4. The c172p is
// placed on a leg towards the VOR, LNAV engaged (the VOR tuned on NAV1 with the leg's course),
// and FlightGear's course deviation needle read: with [FMS] OBSREF=STATION it stands within a
// degree of the centre, with AIRCRAFT it stands the difference of the two off.
#include <gtest/gtest.h>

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

#include "flight_reference.h"
#include "flight_session.h"
#include "flightgear_host.h"
#include "navdata/format.h"
#include "navdata/settings.h"
#include "simstub/flightgear_link.h"
#include "simstub/sim_stub.h"
#include "world.h"

using namespace volmira;
using namespace volmira::test;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// This test's ports (the first one free) and state folder.
constexpr uint16_t kFirstPort = 5480, kLastPort = 5489;
// On the leg the needle stands within this with OBSREF=STATION, and at least this far off with
// AIRCRAFT (the declination of TCM less the variation at the aircraft: 22.0 - 14.4).
constexpr double kCentredDeg = 1.0;
constexpr double kOffCentreDeg = 5.0;
// A sample counts as on the leg within this distance of it.
constexpr double kOnTheLegNm = 0.1;
constexpr int kSamples = 12;  // refresh ticks of 0.5 s

// What the machine must have free before FlightGear is started on it (it takes about 1.7 GB and
// a core), and what FlightGear must keep to once it runs.
constexpr double kFreeMemoryGb = 2.0;
constexpr double kFreeCores = 1.0;
constexpr double kAnswersPerSecond = 3.0;
constexpr double kTimeKept = 0.9;  // simulated / wall time

// A plan for the c172p from Seattle's 16L by the McChord VORTAC TCM (109.60) and the Olympia
// VORTAC OLM (113.40) to Portland, far enough that its ILS is not tuned on the way.
const char* const kAir =
    "AIRC172                    C172P                   0500090.0005000100.00-0500100.0010010000";
const char* const kArrKpdx =
    "ARRKPDXPORTLAND INTL           10R 45.595150-122.62147211910977110.50119            ";
const PlanPoint kTcm{"TCM", 47.147667, -122.475028, "109.60", "DMV", -1};
const PlanPoint kOlm{"OLM", 46.971639, -122.901833, "113.40", "DMV", -1};
constexpr double kDepLat = 47.463797, kDepLon = -122.307752;  // the threshold of 16L

double Deg(double radians) {
    return radians * 180.0 / kRefPi;
}

// The point at `fraction` of the great circle from a to b.
void PointAlong(double aLat, double aLon, double bLat, double bLon, double fraction, double& lat,
                double& lon) {
    const double d = RefDistance(aLat, aLon, bLat, bLon) / kEarthNm;
    const double p = std::sin((1 - fraction) * d) / std::sin(d),
                 q = std::sin(fraction * d) / std::sin(d);
    const double x = p * std::cos(Rad(aLat)) * std::cos(Rad(aLon)) +
                     q * std::cos(Rad(bLat)) * std::cos(Rad(bLon));
    const double y = p * std::cos(Rad(aLat)) * std::sin(Rad(aLon)) +
                     q * std::cos(Rad(bLat)) * std::sin(Rad(bLon));
    const double z = p * std::sin(Rad(aLat)) + q * std::sin(Rad(bLat));
    lat = Deg(std::atan2(z, std::hypot(x, y)));
    lon = Deg(std::atan2(y, x));
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

std::string Script() {
    return "bash '" + std::string(VOLMIRA_SOURCE_DIR) + "/scripts/flightgear.sh'";
}

// A FlightGear of this test's own: the c172p over Seattle's 16L at 3000 ft heading for TCM.
class FlightGear {
  public:
    explicit FlightGear(uint16_t port) : port_(port) {
        // A folder of this process's own: two runs of the tests at once may find the same port
        // free.
        dir_ = fs::temp_directory_path() /
               ("volmira-fg-station-" + std::to_string(port) + "-" + std::to_string(getpid()));
        const Clock::time_point t0 = Clock::now();
        const std::string command = Script() + " start --xvfb --port " + std::to_string(port) +
                                    " --airport KSEA --runway 16L --altitude 3000 --heading 200 "
                                    "--speed 100 --timeout 300 --dir '" +
                                    dir_.string() + "' >/dev/null";
        started_ = std::system(command.c_str()) == 0;
        startSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    // The folder (its log and a copy of the navigation cache) is kept when the test failed.
    ~FlightGear() {
        std::system((Script() + " stop --dir '" + dir_.string() + "'").c_str());
        std::error_code ignored;
        if (!::testing::Test::HasFailure()) fs::remove_all(dir_, ignored);
    }
    bool Started() const { return started_; }
    std::string Log() const { return (dir_ / "fgfs.log").string(); }

    double startSeconds = 0;

  private:
    uint16_t port_;
    fs::path dir_;
    bool started_ = false;
};

// What is read of FlightGear beside the world's own link: the aircraft's position and NAV1.
enum Probe {
    kLat,
    kLon,
    kDeflection,
    kInRange,
    kToFlag,
    kNav1Mhz,
    kNav1Obs,
    kReciprocal,
    kElapsed,
    kMagvar,
};
const std::vector<std::string> kProbes = {
    "/position/latitude-deg",
    "/position/longitude-deg",
    "/instrumentation/nav[0]/heading-needle-deflection",  // degrees, +-10 at full scale
    "/instrumentation/nav[0]/in-range",
    "/instrumentation/nav[0]/to-flag",
    "/instrumentation/nav[0]/frequencies/selected-mhz",
    "/instrumentation/nav[0]/radials/selected-deg",
    "/instrumentation/nav[0]/radials/reciprocal-radial-deg",  // the course to the station
    "/sim/time/elapsed-sec",
    "/environment/magnetic-variation-deg",
};

// One leg flown towards its VOR: what Volmira set and where FlightGear's needle stood.
struct Needle {
    int64_t obs = -1;                // written to NAV1 by Volmira
    double mhz = 0;                  // NAV1 as FlightGear has it
    double reciprocal = 0;           // FlightGear's course to the station, its declination
    double magvar = 0;               // at the aircraft
    std::vector<double> deflection;  // degrees, while in range, TO, on the leg
    double farthestNm = 0;           // the largest distance of a sample from the leg
    double Largest() const {
        double m = 0;
        for (double d : deflection)
            m = std::max(m, std::fabs(d));
        return m;
    }
    double Smallest() const {
        double m = 1e9;
        for (double d : deflection)
            m = std::min(m, std::fabs(d));
        return m;
    }
};

class StationCourse : public ::testing::Test {
  protected:
    void Fly();
    // Makes waypoint `index` active, places the c172p at `fraction` of the leg to it, with LNAV
    // engaged (a new EXEC first when `obsref` is given) and reads the needle.
    Needle Measure(const char* obsref, int index, double fraction);
    bool Exec(const std::string& line) {
        const bool ok = session_->Exec(line);
        EXPECT_TRUE(ok) << line << "\n" << session_->out.str();
        return ok;
    }
    std::optional<stub::FlightGearLink::Answer> Tick() {
        Exec("tick");
        return probe_->Latest();
    }

    std::unique_ptr<stub::FlightGearLink> probe_;
    std::unique_ptr<ConsoleWorld> world_;
    std::unique_ptr<FlightSession> session_;
    std::string report_;
};

Needle StationCourse::Measure(const char* obsref, int index, double fraction) {
    Core& core = session_->core;
    const clsWaypoint& plan = core.active;
    if (obsref) {
        EXPECT_TRUE(core.settings.WriteString("FMS", "OBSREF", obsref));
        EXPECT_TRUE(session_->LoadAndExecute("STATION.VRT"));
    }
    // The waypoint active first, so that LNAV never heads for the one before from the new place.
    while (core.active.activeIndex < index && core.active.activeIndex >= 0) {
        const int before = core.active.activeIndex;
        Exec("hotkey F11");  // the waypoint step key of the default hot keys
        Exec("tick");
        if (core.active.activeIndex == before) break;
    }
    EXPECT_EQ(core.active.activeIndex, index);
    if (core.guidance.lnav == LnavMode::Off) Exec("ndclick 10 196");  // LNAV direct
    const double aLat = index == 0 ? plan.depLat : plan.wptLat[index - 1];
    const double aLon = index == 0 ? plan.depLon : plan.wptLon[index - 1];
    const double bLat = plan.wptLat[index], bLon = plan.wptLon[index];
    double lat = 0, lon = 0;
    PointAlong(aLat, aLon, bLat, bLon, fraction, lat, lon);
    double course = Deg(RefCourse(lat, lon, bLat, bLon));
    if (course < 0) course += 360;
    // Turned onto the leg's course before it is placed (a heading set far from the way it flies
    // leaves it slipping sideways, its heading swinging for half a minute).
    for (int k = 0; k < 120 && AngleDiff(core.aircraft.trueHeading, course) > 3; ++k)
        Exec("tick");
    for (const auto& [property, value] : std::vector<std::pair<std::string, double>>{
             {"/position/latitude-deg", lat},
             {"/position/longitude-deg", lon},
             {"/position/altitude-ft", 3000},
             {"/orientation/heading-deg", course},
             {"/autopilot/settings/true-heading-deg", course}}) {
        // FlightGear has moved the aircraft since an earlier place: the same value goes again.
        probe_->Note(property, "");
        probe_->Set(property, Format("%.6f", value));
    }
    Needle n;
    bool placed = false;
    for (int k = 0; k < 20 && !placed; ++k)
        if (auto a = Tick()) placed = RefDistance(a->values[kLat], a->values[kLon], lat, lon) < 0.2;
    EXPECT_TRUE(placed) << "FlightGear did not take the aircraft's new place";
    Exec("tick");
    const std::optional<int64_t> obs = world_->InProcessStub()->RawValueOf(stub::Item::Nav1Course);
    n.obs = obs ? *obs : -1;
    const double mhz = ToDecimal(plan.wptFreq[index]);
    bool tuned = false;
    for (int k = 0; k < 20 && !tuned; ++k)
        if (auto a = Tick())
            tuned = std::fabs(a->values[kNav1Mhz] - mhz) < 0.005 &&
                    std::lround(a->values[kNav1Obs]) == n.obs;
    EXPECT_TRUE(tuned) << "FlightGear's NAV1 did not take " << plan.wptFreq[index] << " and "
                       << n.obs;
    for (int k = 0; k < 4; ++k)  // the needle settles
        Tick();
    for (int k = 0; k < kSamples; ++k) {
        const auto a = Tick();
        if (!a || a->values[kInRange] == 0 || a->values[kToFlag] == 0) continue;
        const double off =
            std::fabs(CrossTrack(aLat, aLon, bLat, bLon, a->values[kLat], a->values[kLon]));
        n.farthestNm = std::max(n.farthestNm, off);
        if (off > kOnTheLegNm) continue;
        n.deflection.push_back(a->values[kDeflection]);
        n.mhz = a->values[kNav1Mhz];
        n.reciprocal = a->values[kReciprocal];
        n.magvar = a->values[kMagvar];
    }
    return n;
}

std::string Figures(const char* name, const Needle& n) {
    return Format(
        "%-26s OBS %3d, FlightGear's course to the station %6.2f (variation %.2f): "
        "needle %.2f to %.2f degrees off in %d samples, at most %.3f NM from the leg\n",
        name, n.obs, n.reciprocal, n.magvar, n.Smallest(), n.Largest(),
        static_cast<int64_t>(n.deflection.size()), n.farthestNm);
}

TEST_F(StationCourse, TheNeedleIsCentredOnTheLegWithTheStationsDeclination) {
    if (!fs::exists("/usr/games/fgfs"))
        GTEST_SKIP() << "FlightGear is not installed (apt-get install flightgear): not measured";
    const double freeGb = volmira::testing::AvailableMemoryKb() / 1e6;
    const double freeCores =
        static_cast<double>(std::thread::hardware_concurrency()) - LoadAverage();
    if (freeGb < kFreeMemoryGb || freeCores < kFreeCores)
        GTEST_SKIP() << Format(
            "the machine cannot host FlightGear now: %.1f GB of memory free "
            "(%.1f needed), %.1f cores free by the load average (%.1f needed)",
            freeGb, kFreeMemoryGb, freeCores, kFreeCores);
    const uint16_t port = volmira::testing::FreeLoopbackPort(kFirstPort, kLastPort);
    if (port == 0)
        GTEST_SKIP() << "every port from " << kFirstPort << " to " << kLastPort
                     << " is taken: not measured";

    FlightGear fg(port);
    ASSERT_TRUE(fg.Started()) << "FlightGear did not start; see " << fg.Log();
    probe_ = std::make_unique<stub::FlightGearLink>("127.0.0.1", port, kProbes);
    // FlightGear keeps its time and answers often enough for the ticks to see the needle.
    std::optional<stub::FlightGearLink::Answer> first;
    for (int i = 0; i < 100 && !first; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        first = probe_->Latest();
    }
    ASSERT_TRUE(first) << "no answer from FlightGear's property interface; see " << fg.Log();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const auto last = probe_->Latest();
    ASSERT_TRUE(last);
    const double wall = std::chrono::duration<double>(last->received - first->received).count();
    const double rate = static_cast<double>(last->round - first->round) / wall;
    const double kept = (last->values[kElapsed] - first->values[kElapsed]) / wall;
    report_ += Format(
        "FlightGear on port %d flying after %.1f s; %.1f answers a second, "
        "simulated/wall time %.3f\n",
        static_cast<int64_t>(port), fg.startSeconds, rate, kept);
    if (rate < kAnswersPerSecond || kept < kTimeKept)
        GTEST_SKIP() << report_
                     << Format(
                            "FlightGear does not keep up on this machine (needed: %.0f "
                            "answers a second and simulated/wall time %.2f): not measured",
                            kAnswersPerSecond, kTimeKept);
    // The aircraft's start-up leaves the throttle short of full; it is to fly level for the
    // minutes of the test.
    probe_->Set("/controls/engines/engine[0]/throttle", "1");
    Fly();
    std::cout << "\n" << report_ << std::flush;
}

void StationCourse::Fly() {
    const fs::path dir =
        fs::temp_directory_path() / ("volmira-station-course-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(VOLMIRA_SOURCE_DIR) / "sample", dir, fs::copy_options::recursive);
    {
        std::ofstream plan(dir / "FLPN" / "STATION.VRT", std::ios::binary);
        for (const std::string& line : {std::string(kAir), std::string(kDepKsea),
                                        std::string(kArrKpdx), WptLine(kTcm), WptLine(kOlm)})
            plan << line << "\r\n";
    }
    world_ = MakeInProcessWorld("FS98", true, "127.0.0.1:" + std::to_string(probe_->Port()));
    ASSERT_TRUE(world_);
    session_ = std::make_unique<FlightSession>(*world_, dir);
    ASSERT_TRUE(session_->Start());
    ASSERT_TRUE(session_->LoadAndExecute("STATION.VRT"));
    ASSERT_EQ(session_->core.active.wptCount, 2) << session_->out.str();
    for (int k = 0; k < 20 && session_->core.aircraft.trueAirspeed < 30; ++k)
        Exec("tick");
    ASSERT_GT(session_->core.aircraft.trueAirspeed, 30) << "the aircraft does not fly";

    // 12 NM before TCM on the leg from the runway, and 8 NM before OLM on the leg from TCM.
    const Needle aircraft = Measure("AIRCRAFT", 0, 0.4);
    const Needle station = Measure("STATION", 0, 0.4);
    const Needle next = Measure(nullptr, 1, 0.6);
    report_ += Figures("TCM, OBSREF=AIRCRAFT", aircraft) + Figures("TCM, OBSREF=STATION", station) +
               Figures("TCM-OLM, OBSREF=STATION", next);
    session_.reset();
    world_.reset();
    fs::remove_all(dir);

    // The courses: the leg's true course in whole degrees (the departure to TCM 199.80 and TCM
    // to OLM 238.96, each with the degree every course carries: 200 and 239) less TCM's 22.0 and
    // OLM's 19.0; against the aircraft's variation, 200 - 14.4.
    EXPECT_EQ(aircraft.obs, 185);
    EXPECT_EQ(station.obs, 178);
    EXPECT_EQ(next.obs, 220);
    for (const Needle* n : {&aircraft, &station, &next}) {
        EXPECT_GE(n->deflection.size(), static_cast<size_t>(kSamples / 2)) << report_;
        EXPECT_LE(n->farthestNm, kOnTheLegNm) << report_;
    }
    EXPECT_GE(aircraft.Smallest(), kOffCentreDeg) << report_;
    EXPECT_LE(station.Largest(), kCentredDeg) << report_;
    EXPECT_LE(next.Largest(), kCentredDeg) << report_;
}

}  // namespace
