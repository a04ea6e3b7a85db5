// Whole flights with the stand-in simulator in the process, driven through the console: a plan
// file loaded and executed on the CDU, LNAV engaged on the ND in route mode and VNAV by its hot
// key, then refresh ticks of simulated time until the runway leg begins. The checks read the
// program's state and the writes the stand-in received; the cross-track figures are measured
// with reference great-circle formulas of this file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/headless/headless_keyboard.h"
#include "app/instrument_windows.h"
#include "app/startup.h"
#include "console.h"
#include "fixture.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/text.h"
#include "world.h"

using namespace volmira;
using namespace volmira::test;
using stub::StubVersion;

namespace {

namespace fs = std::filesystem;

// Reference spherical geometry (radians inside, NM and true degrees outside).
constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthNm = 10800.0 / kPi;
double Rad(double d) {
    return d * kPi / 180.0;
}
double RefDistance(double lat1, double lon1, double lat2, double lon2) {
    const double a =
        std::pow(std::sin(Rad(lat2 - lat1) / 2), 2) +
        std::cos(Rad(lat1)) * std::cos(Rad(lat2)) * std::pow(std::sin(Rad(lon2 - lon1) / 2), 2);
    return 2 * std::asin(std::min(1.0, std::sqrt(a))) * kEarthNm;
}
double RefCourse(double lat1, double lon1, double lat2, double lon2) {
    const double dl = Rad(lon2 - lon1);
    return std::atan2(std::sin(dl) * std::cos(Rad(lat2)),
                      std::cos(Rad(lat1)) * std::sin(Rad(lat2)) -
                          std::sin(Rad(lat1)) * std::cos(Rad(lat2)) * std::cos(dl));
}
// Distance [NM] of p from the great circle through a and b, positive to the right.
double CrossTrack(double aLat, double aLon, double bLat, double bLon, double pLat, double pLon) {
    const double d13 = RefDistance(aLat, aLon, pLat, pLon) / kEarthNm;
    const double t13 = RefCourse(aLat, aLon, pLat, pLon);
    const double t12 = RefCourse(aLat, aLon, bLat, bLon);
    return std::asin(std::sin(d13) * std::sin(t13 - t12)) * kEarthNm;
}
double AngleDiff(double a, double b) {
    double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
    return std::fabs(d);
}

// Plan file lines in the fixed columns of the .VRT format.
std::string Field(const std::string& s, int width) {
    return FitToWidth(s, width);
}
std::string AirLine(const std::string& name, int cruiseFt, const std::string& cruiseSpeed) {
    return "AIR" + Field(name, 24) + Field("B737-800", 24) + "2500" + "280.00" +
           Format("%05d", cruiseFt) + Field(cruiseSpeed, 6) + "-2000" + "280.00" + "250" + "10000";
}
const char* kDepKsea =
    "DEPKSEASeattle Tacoma Intl     16L 47.463797-122.30775218011901110.30180            ";
const char* kArrKpdx =
    "ARRKPDXPORTLAND INTL           10R 45.595150-122.62147211910977110.50119            ";
struct PlanPoint {
    const char* ident;
    double lat, lon;
    const char* freq;
    const char* kind;
    int altitude;  // -1 none
};
std::string WptLine(const PlanPoint& p) {
    return "WPT" + Field(p.ident, 5) + Field(p.ident, 24) + Format("%10.6f", p.lat) +
           Format("%11.6f", p.lon) + Field(p.freq, 6) + Field(p.kind, 3) + Spaces(6) +
           (p.altitude > 0 ? Format("%05d", p.altitude) : Spaces(5));
}
std::string PlanText(const std::string& name, int cruiseFt, const std::string& cruiseSpeed,
                     const std::vector<PlanPoint>& points) {
    std::string t =
        AirLine(name, cruiseFt, cruiseSpeed) + "\r\n" + kDepKsea + "\r\n" + kArrKpdx + "\r\n";
    for (const PlanPoint& p : points)
        t += WptLine(p) + "\r\n";
    return t;
}

// By the VORs and NDBs of the sample data, a climb constraint at TCM and a descent constraint
// at LSO; cruise 16000 ft at 300 kt.
const std::vector<PlanPoint> kVorRoute = {
    {"TCM", 47.147667, -122.475028, "109.60", "DMV", 6000},
    {"LAC", 47.007972, -122.556417, "328", "NDB", -1},
    {"OLM", 46.971639, -122.901833, "113.40", "DMV", -1},
    {"LSO", 46.155472, -122.912639, "256", "NDB", 9000},
    {"BTG", 45.747806, -122.591528, "116.60", "DMV", -1},
};
// Out to Kelso, back north-east to WEBIM (a turn of about 154 degrees) and back south to
// Battleground (again about 155 degrees); cruise 12000 ft at 280 kt.
const std::vector<PlanPoint> kReversalRoute = {
    {"LSO", 46.155472, -122.912639, "256", "NDB", -1},
    {"WEBIM", 46.731850, -122.127106, "", "FIX", -1},
    {"BTG", 45.747806, -122.591528, "116.60", "DMV", -1},
};

struct Spec {
    const char* name;
    StubVersion version;
    const char* plan;  // file FLPN/<plan>.VRT
    int cruiseFt;
    const char* cruiseSpeed;
    const std::vector<PlanPoint>* route;  // none: the sample plan file
    const char* simSet;                   // extra state of the stand-in
    bool holdsProfile = true;  // cruise altitude and constraints are checked, else only shown
};

void PrintTo(const Spec& spec, std::ostream* os) {
    *os << spec.name;
}

struct Sample {
    AircraftState s;
    int active = -1;
    LnavMode lnav = LnavMode::Off;
    bool runwayLeg = false;
    double routeDistance = 0;
    Writes writes;
};

class FlightWorld : public ConsoleWorld {
  public:
    explicit FlightWorld(StubVersion v) : sim_(system_, v) {}
    IpcPrimitives& Ipc() override { return system_; }
    DetectionPlatform& Detection() override { return system_; }
    bool Command(const std::string& text, std::string& reply) override {
        return sim_.Command(text, reply);
    }
    void Fly(double ms) override { sim_.Fly(ms); }
    stub::SimStub& Stub() { return sim_.Stub(); }

  private:
    HeadlessSystem system_;
    stub::InProcessSimulator sim_;
};

struct Flight {
    std::vector<Sample> samples;
    clsWaypoint plan;  // the active plan right after EXEC
    std::string output;
};

constexpr int kMaxTicks = 4 * 3600 * 2;  // four hours of 500 ms ticks

void FlyPlan(const Spec& spec, Flight& f) {
    const fs::path source = VOLMIRA_SOURCE_DIR;
    const fs::path dir = fs::temp_directory_path() / ("volmira-flight-" + std::string(spec.name));
    fs::remove_all(dir);
    fs::copy(source / "sample", dir, fs::copy_options::recursive);
    if (spec.route)
        std::ofstream(dir / "FLPN" / (std::string(spec.plan) + ".VRT"), std::ios::binary)
            << PlanText(spec.plan, spec.cruiseFt, spec.cruiseSpeed, *spec.route);

    FlightWorld world(spec.version);
    std::ostringstream out;
    HeadlessShell shell;
    shell.onMessage = [&](const std::string& line) { out << line << '\n'; };
    HeadlessKeyboard keyboard;
    {
        Core core(shell);
        core.SetExeDir(dir.string());
        core.keyboard = &keyboard;
        core.sim.Attach(world.Ipc(), world.Detection());
        CreateFmsWindow(core);
        Console console(core, shell, world, out);
        ASSERT_TRUE(StartUp(core, false, false)) << out.str();
        console.StartClock();
        auto exec = [&](const std::string& line) {
            ASSERT_TRUE(console.Execute(line)) << line << "\n" << out.str();
        };
        exec("key MENU L2 L1");
        exec(std::string("type ") + spec.plan + ".VRT");
        exec("key L6 EXEC PROG");
        ASSERT_EQ(core.active.wptCount, spec.route ? static_cast<int>(spec.route->size()) : 8)
            << out.str();
        f.plan = core.active;
        exec(
            "sim set lat=47.463797 lon=-122.307752 alt=433 hdg=180 tas=160 vs=0 magvar=16 "
            "clock=10:00:00 " +
            std::string(spec.simSet));
        exec("tick");
        world.Stub().recordWrites = true;
        world.Stub().TakeWrites();
        exec("ndclick 10 196");
        exec("ndclick 10 196");
        exec("hotkey SCROLLLOCK");
        for (int k = 0; k < kMaxTicks && !core.guidance.runwayLeg; ++k) {
            exec("tick");
            Sample x;
            x.s = core.aircraft;
            x.active = core.active.activeIndex;
            x.lnav = core.guidance.lnav;
            x.runwayLeg = core.guidance.runwayLeg != 0;
            x.routeDistance = core.active.routeDistance;
            x.writes = Decode(spec.version, world.Stub().TakeWrites());
            f.samples.push_back(std::move(x));
        }
        exec("mini");
    }
    f.output = out.str();
    fs::remove_all(dir);
}

// The writes contain the expected ones in this order (others may come between).
bool ContainsInOrder(const Writes& writes, const Writes& expected) {
    size_t at = 0;
    for (const Written& w : writes)
        if (at < expected.size() && w == expected[at]) ++at;
    return at == expected.size();
}

std::string Describe(const Writes& w) {
    std::ostringstream os;
    for (const Written& x : w)
        os << x << " ";
    return os.str();
}

struct Figures {
    double p95 = 0, max = 0;
    size_t counted = 0;
};

// The cross-track distance from the leg flown (departure or the waypoint before the active one,
// to the active one) while LNAV flies the route, left out where the aircraft turns: where its
// track changes by more than 3 degrees within 6 s either side.
Figures CrossTrackFigures(const Flight& f) {
    const clsWaypoint& p = f.plan;
    std::vector<double> xt;
    const int window = 12;  // samples of 500 ms
    for (size_t k = window; k + window < f.samples.size(); ++k) {
        const Sample& x = f.samples[k];
        if (x.lnav != LnavMode::Route || x.active < 0) continue;
        if (AngleDiff(f.samples[k - window].s.trueTrack, f.samples[k + window].s.trueTrack) > 3)
            continue;
        bool turning = false;
        for (size_t j = k - window; j < k + window; ++j)
            if (AngleDiff(f.samples[j].s.trueTrack, f.samples[j + 1].s.trueTrack) > 1.6)
                turning = true;
        if (turning) continue;
        const int i = x.active;
        const double aLat = i == 0 ? p.depLat : p.wptLat[i - 1];
        const double aLon = i == 0 ? p.depLon : p.wptLon[i - 1];
        xt.push_back(std::fabs(
            CrossTrack(aLat, aLon, p.wptLat[i], p.wptLon[i], x.s.latitude, x.s.longitude)));
    }
    Figures r;
    r.counted = xt.size();
    if (xt.empty()) return r;
    std::sort(xt.begin(), xt.end());
    r.p95 = xt[static_cast<size_t>(std::ceil(0.95 * xt.size())) - 1];
    r.max = xt.back();
    return r;
}

std::string& Report() {
    static std::string report;
    return report;
}

void Check(const Spec& spec, const Flight& f) {
    const clsWaypoint& p = f.plan;
    const int n = p.wptCount;
    const bool fs6 = spec.version == StubVersion::FS6;
    ASSERT_FALSE(f.samples.empty());
    EXPECT_EQ(f.output.find("error:"), std::string::npos) << f.output;
    EXPECT_EQ(f.output.find("message:"), std::string::npos) << f.output;

    // Every waypoint in order, then the runway leg within 1 NM of the last.
    std::vector<int> order{f.samples.front().active};
    for (const Sample& x : f.samples)
        if (x.active != order.back()) order.push_back(x.active);
    std::vector<int> all(n);
    for (int i = 0; i < n; ++i)
        all[i] = i;
    EXPECT_EQ(order, all);
    ASSERT_TRUE(f.samples.back().runwayLeg) << "the runway leg was not reached";
    const Sample& end = f.samples.back();
    EXPECT_LT(RefDistance(end.s.latitude, end.s.longitude, p.wptLat[n - 1], p.wptLon[n - 1]),
              1.0 + 1e-3);
    EXPECT_EQ(end.lnav, LnavMode::Off);
    EXPECT_NE(f.output.find(Format("%-5s", p.wptIdent[n - 1].c_str())), std::string::npos)
        << "the progress page shows the last waypoint passed";

    // Cruise altitude reached, and not overshot.
    double top = 0;
    for (const Sample& x : f.samples)
        top = std::max(top, x.s.altitude);
    if (spec.holdsProfile) EXPECT_NEAR(top, spec.cruiseFt, 100);

    // Altitude constraints held at their passage.
    std::string constraints;
    for (int i = 0; i < n; ++i) {
        if (p.wptPredicted[i] || p.wptAltitude[i] <= 0) continue;
        for (const Sample& x : f.samples) {
            if (x.active > i || x.runwayLeg) {
                if (spec.holdsProfile)
                    EXPECT_NEAR(x.s.altitude, p.wptAltitude[i], 150) << p.wptIdent[i];
                constraints +=
                    Format(" %s %d/%d", p.wptIdent[i].c_str(), static_cast<int>(p.wptAltitude[i]),
                           static_cast<int>(Truncate(x.s.altitude)));
                break;
            }
        }
    }

    // The radios: at every change of the active waypoint its navaid, VORs to NAV 1 until the
    // arrival ILS is tuned within 20 NM, to NAV 2 after it; NDBs to the ADF.
    bool ils = false;
    int ilsTunings = 0, adfTunings = 0, vorTunings = 0;
    int previous = -2;
    for (size_t k = 0; k < f.samples.size(); ++k) {
        const Sample& x = f.samples[k];
        const Writes& w = x.writes;
        const int64_t ilsBcd = FrequencyToBcd(p.arrIlsFreq);
        if (ils) {
            EXPECT_TRUE(ValuesOf(w, "nav1Freq").empty()) << "NAV 1 keeps the ILS";
        }
        if (!ils && !ValuesOf(w, "nav1Freq").empty() && ValuesOf(w, "nav1Freq")[0] == ilsBcd &&
            x.routeDistance < 20) {
            ils = true;
            ++ilsTunings;
            EXPECT_GE(f.samples[k - 1].routeDistance, 20) << "tuned at the first tick within";
            const int64_t obs = Truncate(
                NormaliseAngle(Truncate(p.arrIlsCourse + x.s.magHeading - x.s.trueHeading)));
            EXPECT_TRUE(ContainsInOrder(w, fs6 ? Writes{{"nav1Freq", ilsBcd}}
                                               : Writes{{"navSelect", 256},
                                                        {"nav1Obs", obs},
                                                        {"nav1Freq", ilsBcd},
                                                        {"radioSelect", 2}}))
                << Describe(w);
        }
        if (x.active != previous || x.runwayLeg) {
            const int i = x.active;
            const std::string& kind = p.wptSourceKind[i];
            const int64_t bcd =
                FrequencyToBcd(kind == "NDB" ? Left(p.wptFreq[i], 3) : p.wptFreq[i]);
            if (kind == "VOR" || kind == "DMV") {
                ++vorTunings;
                const double course =
                    i > 0
                        ? Truncate(p.legTrueCourse[i])
                        : Truncate(GreatCircleCourse(p.depLat, p.depLon, p.wptLat[0], p.wptLon[0]));
                const int64_t obs =
                    Truncate(NormaliseAngle(Truncate(course + x.s.magHeading - x.s.trueHeading)));
                const std::string radio = ils ? "nav2" : "nav1";
                EXPECT_TRUE(ContainsInOrder(w, fs6 ? Writes{{radio + "Freq", bcd}}
                                                   : Writes{{"navSelect", ils ? 512 : 256},
                                                            {radio + "Freq", bcd},
                                                            {radio + "Obs", obs},
                                                            {"radioSelect", 2}}))
                    << p.wptIdent[i] << ": " << Describe(w);
            } else if (kind == "NDB") {
                ++adfTunings;
                EXPECT_TRUE(
                    ContainsInOrder(w, fs6 ? Writes{{"adfFreq", bcd}}
                                           : Writes{{"adfFreq", bcd}, {"radioSelect", 512}}))
                    << p.wptIdent[i] << ": " << Describe(w);
            }
            previous = x.active;
        }
        if (fs6) {
            for (const Written& y : w)
                EXPECT_TRUE(y.entry == "apMaster" || y.entry == "apHeadingHold" ||
                            y.entry == "apHeadingValue" || y.entry == "apAltitudeHold" ||
                            y.entry == "apAltitudeValue" ||
                            y.entry.find("Freq") != std::string::npos)
                    << y;
        }
        for (const Written& y : w)
            EXPECT_NE(y.entry[0], '?') << "a write to no entry of the version: " << y;
    }
    // Once, when the destination first comes within 20 NM with LNAV engaged.
    bool within = false;
    for (const Sample& x : f.samples)
        within = within || (x.lnav != LnavMode::Off && x.routeDistance < 20);
    EXPECT_EQ(ilsTunings, within ? 1 : 0);

    if (const char* traceDir = std::getenv("VOLMIRA_FLIGHT_TRACE")) {
        std::ofstream csv(fs::path(traceDir) / (std::string(spec.name) + ".csv"));
        csv << "seconds,active,lnav,lat,lon,altitude,tas,trueHeading,trueTrack,apAltitude,"
               "routeDistance\n";
        for (size_t k = 0; k < f.samples.size(); ++k) {
            const Sample& x = f.samples[k];
            csv << Format("%.1f,%d,%d,%.6f,%.6f,%.0f,%.1f,%.1f,%.1f,%.0f,%.2f\n", k * 0.5, x.active,
                          static_cast<int>(x.lnav), x.s.latitude, x.s.longitude, x.s.altitude,
                          x.s.trueAirspeed, x.s.trueHeading, x.s.trueTrack, x.s.apAltitude,
                          x.routeDistance);
        }
    }
    const Figures xt = CrossTrackFigures(f);
    const double minutes = f.samples.size() * 0.5 / 60;
    Report() += Format(
        "%-20s %-6s %5.1f min  cross-track p95 %5.2f NM  max %5.2f NM  (%d samples)  top %d ft"
        "  VOR %d NDB %d ILS %d  constraints%s\n",
        spec.name, stub::VersionName(spec.version), minutes, xt.p95, xt.max,
        static_cast<int>(xt.counted), static_cast<int>(top), vorTunings, adfTunings, ilsTunings,
        constraints.c_str());
}

class Flights : public ::testing::TestWithParam<Spec> {
  public:
    static void TearDownTestSuite() { std::cout << "\n" << Report() << std::flush; }
};

TEST_P(Flights, FromTakeOffToTheRunwayLeg) {
    const Spec& spec = GetParam();
    Flight f;
    FlyPlan(spec, f);
    if (HasFatalFailure()) return;
    Check(spec, f);
}

const Spec kSpecs[] = {
    {"vor_route_fs6", StubVersion::FS6, "VORS", 16000, "300.00", &kVorRoute, ""},
    {"vor_route_fs98", StubVersion::FS98, "VORS", 16000, "300.00", &kVorRoute, ""},
    {"vor_route_fs2000", StubVersion::FS2000, "VORS", 16000, "300.00", &kVorRoute, ""},
    {"crosswind_40kt_fs98", StubVersion::FS98, "VORS", 16000, "300.00", &kVorRoute, "wind=260/40"},
    {"reversal_fs98", StubVersion::FS98, "BACK", 12000, "280.00", &kReversalRoute, ""},
    // The sample plan as the CDU saved it: SID, en-route waypoints, STAR, FL200.
    {"sample_plan_fs2000", StubVersion::FS2000, "KSEAKPDX", 20000, "", nullptr, ""},
};

INSTANTIATE_TEST_SUITE_P(Plans, Flights, ::testing::ValuesIn(kSpecs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
