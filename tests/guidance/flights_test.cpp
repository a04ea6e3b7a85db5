// Whole flights with the stand-in simulator in the process, driven through the console: a plan
// file loaded and executed on the CDU, LNAV engaged on the ND in route mode and VNAV by its hot
// key, then refresh ticks of simulated time until the runway leg begins. The checks read the
// program's state and the writes the stand-in received; the cross-track figures are measured
// with reference great-circle formulas of this file, from the legs outside the turns and from
// the planned path (the legs joined by the turns of the mode that holds the leg), and held
// to each flight's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/headless/headless_keyboard.h"
#include "app/instrument_windows.h"
#include "app/startup.h"
#include "console.h"
#include "display/png.h"
#include "fixture.h"
#include "flight_reference.h"
#include "flight_session.h"
#include "guidance/track_guidance.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/settings.h"
#include "navdata/text.h"
#include "test_files.h"
#include "world.h"

using namespace volmira;
using namespace volmira::test;
using stub::StubVersion;

namespace {

namespace fs = std::filesystem;

std::string AirLine(const std::string& name, int cruiseFt, const std::string& cruiseSpeed) {
    return "AIR" + Field(name, 24) + Field("B737-800", 24) + "2500" + "280.00" +
           Format("%05d", cruiseFt) + Field(cruiseSpeed, 6) + "-2000" + "280.00" + "250" + "10000";
}
const char* kArrKpdx =
    "ARRKPDXPORTLAND INTL           10R 45.595150-122.62147211910977110.50119            ";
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

// South from the threshold, east, then south again: two turns of about 90 degrees, a climb
// constraint at CORNA; cruise 12000 ft at 280 kt.
const std::vector<PlanPoint> kTurnsRoute = {
    {"CORNA", 47.000000, -122.307752, "", "FIX", 8000},
    {"CORNB", 47.000000, -121.850000, "", "FIX", -1},
    {"SOUTH", 46.200000, -121.850000, "", "FIX", -1},
};

// South from the threshold, 1 NM east and south again: two turns of 90 degrees that share a
// leg far shorter than their leads (a Z); cruise 12000 ft at 280 kt.
const std::vector<PlanPoint> kZRoute = {
    {"ZETA", 46.997130, -122.307752, "", "FIX", -1},
    {"ZEBB", 46.997128, -122.283315, "", "FIX", -1},
    {"ZEDD", 46.330461, -122.283315, "", "FIX", -1},
};
// The same two corners turning the same way: south, 1 NM east, back north (a U).
const std::vector<PlanPoint> kURoute = {
    {"ZETA", 46.997130, -122.307752, "", "FIX", -1},
    {"ZEBB", 46.997128, -122.283315, "", "FIX", -1},
    {"UPPR", 47.497128, -122.283315, "", "FIX", -1},
};
// Legs of 1.3, 2.2 and 1.8 NM between turns of 60 left, 70 right, 50 left and 60 right.
const std::vector<PlanPoint> kShortLegsRoute = {
    {"SHRTA", 46.997130, -122.307752, "", "FIX", -1},
    {"SHRTB", 46.986294, -122.280246, "", "FIX", -1},
    {"SHRTC", 46.950184, -122.289573, "", "FIX", -1},
    {"SHRTD", 46.927199, -122.261336, "", "FIX", -1},
    {"SHRTE", 46.300259, -122.591365, "", "FIX", -1},
};
// After the departure the same VOR twice in a row, then on to BTG.
const std::vector<PlanPoint> kRepeatRoute = {
    {"OLM", 46.971639, -122.901833, "113.40", "DMV", -1},
    {"OLM", 46.971639, -122.901833, "113.40", "DMV", -1},
    {"BTG", 45.747806, -122.591528, "116.60", "DMV", -1},
};
// The repeat just before a turn of 93 degrees to the left.
const std::vector<PlanPoint> kRepeatTurnRoute = {
    {"TCM", 47.147667, -122.475028, "109.60", "DMV", -1},
    {"OLM", 46.971639, -122.901833, "113.40", "DMV", -1},
    {"OLM", 46.971639, -122.901833, "113.40", "DMV", -1},
    {"TURNX", 46.487248, -122.427640, "", "FIX", -1},
};

enum Mode { kDirect, kTrack };

// Cross-track limits [NM] of a flight, p95 and max: in direct mode from the legs outside the
// turns, in track mode from the planned path.
struct Limits {
    double p95, max;
};

// A plan flown: the file FLPN/<file>.VRT, written with the cruise and the route, or the sample
// plan file as it stands (no route).
struct FlownPlan {
    const char* file;
    int cruiseFt;
    const char* cruiseSpeed;
    const std::vector<PlanPoint>* route;
};
const FlownPlan kVors{"VORS", 16000, "300.00", &kVorRoute};
const FlownPlan kBack{"BACK", 12000, "280.00", &kReversalRoute};
const FlownPlan kTurns{"TURNS", 12000, "280.00", &kTurnsRoute};
const FlownPlan kSample{"KSEAKPDX", 20000, "", nullptr};
const FlownPlan kZ{"ZSHAPE", 12000, "280.00", &kZRoute};
const FlownPlan kU{"USHAPE", 12000, "280.00", &kURoute};
const FlownPlan kShortLegs{"SHORTLEG", 12000, "280.00", &kShortLegsRoute};
const FlownPlan kRepeat{"REPEAT", 12000, "280.00", &kRepeatRoute};
const FlownPlan kRepeatTurn{"REPTURN", 12000, "280.00", &kRepeatTurnRoute};

struct FlightCase {
    const char* name;
    StubVersion version;
    FlownPlan plan;
    const char* simSet;  // extra state of the stand-in
    Mode mode;
    Limits limits;
    bool windModule = true;    // FS2000: its module copies the wind into the block
    bool holdsProfile = true;  // cruise altitude and constraints are checked, else only shown
};

void PrintTo(const FlightCase& flight, std::ostream* os) {
    *os << flight.name;
}

struct Sample {
    AircraftState s;
    int active = -1;
    LnavMode lnav = LnavMode::Off;
    bool runwayLeg = false;
    double routeDistance = 0;
    Writes writes;
};

stub::InProcessSimulator::Options OptionsOf(const FlightCase& flight) {
    stub::InProcessSimulator::Options o;
    o.windModule = flight.windModule;
    return o;
}

class FlightWorld : public ConsoleWorld {
  public:
    explicit FlightWorld(const FlightCase& flight)
        : sim_(system_, flight.version, OptionsOf(flight)) {}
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
    double originLat = 0, originLon = 0, originTrack = 0;
    std::string output;
    size_t pathPixels = 0, flownPixels = 0, trackPoints = 0;
    CrossTrackFigures shown;  // the console's own, beside the picture's scale bar
};

constexpr int kMaxTicks = 4 * 3600 * 2;  // four hours of 500 ms ticks

void FlyPlan(const FlightCase& flight, Flight& f) {
    const fs::path source = VOLMIRA_SOURCE_DIR;
    // A folder of this run's own: two runs at once must not share one.
    const volmira::testing::TempDir temp;
    const fs::path dir = fs::path(temp.Path()) / flight.name;
    fs::copy(source / "sample", dir, fs::copy_options::recursive);
    const FlownPlan& plan = flight.plan;
    if (plan.route)
        std::ofstream(dir / "FLPN" / (std::string(plan.file) + ".VRT"), std::ios::binary)
            << PlanText(plan.file, plan.cruiseFt, plan.cruiseSpeed, *plan.route);
    if (flight.mode == kTrack) {
        ASSERT_TRUE(
            Settings((dir / "Volmira.ini").string()).WriteString("FMS", "LNAVMODE", "TRACK"));
    }

    FlightWorld world(flight);
    {
        FlightSession session(world, dir);
        Core& core = session.core;
        ASSERT_TRUE(session.Start());
        auto exec = [&](const std::string& line) { ASSERT_TRUE(session.Exec(line)); };
        ASSERT_TRUE(session.LoadAndExecute(std::string(plan.file) + ".VRT"));
        ASSERT_EQ(core.active.wptCount, plan.route ? static_cast<int>(plan.route->size()) : 8)
            << session.out.str();
        exec(
            "sim set lat=47.463797 lon=-122.307752 alt=433 hdg=180 tas=160 vs=0 magvar=16 "
            "clock=10:00:00 " +
            std::string(flight.simSet));
        exec("tick");
        f.plan = core.active;
        f.originLat = core.aircraft.latitude;  // the first leg starts where route mode is engaged
        f.originLon = core.aircraft.longitude;
        f.originTrack = core.aircraft.trueTrack;  // the path begins on it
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
            x.routeDistance = core.times.routeDistance;
            x.writes = Decode(flight.version, world.Stub().TakeWrites());
            f.samples.push_back(std::move(x));
        }
        exec("mini");
        // The picture of the flight: the planned path in magenta, the track flown in green.
        const std::string png = (dir / "track.png").string();
        exec("picture track " + png);
        const std::optional<Picture> picture = ReadPng(png);
        ASSERT_TRUE(picture);
        f.pathPixels =
            std::count(picture->Pixels().begin(), picture->Pixels().end(), Rgb(255, 0, 255));
        f.flownPixels =
            std::count(picture->Pixels().begin(), picture->Pixels().end(), Rgb(0, 255, 0));
        f.trackPoints = session.console.flightTrack.Points().size();
        f.shown = FiguresOf(session.console.flightTrack);
        f.output = session.out.str();
    }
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

// The 95th percentile and the largest of the distances.
Figures FiguresOf(std::vector<double> xt) {
    Figures r;
    r.counted = xt.size();
    if (xt.empty()) return r;
    std::sort(xt.begin(), xt.end());
    r.p95 = xt[static_cast<size_t>(std::ceil(0.95 * xt.size())) - 1];
    r.max = xt.back();
    return r;
}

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
        const double legNm =
            i == 0 ? RefDistance(p.depLat, p.depLon, p.wptLat[0], p.wptLon[0])
                   : RefDistance(p.wptLat[i - 1], p.wptLon[i - 1], p.wptLat[i], p.wptLon[i]);
        if (legNm < 0.01) continue;  // a waypoint entered twice: no leg to be off
        xt.push_back(CrossTrackFromLeg(p, i, x.s.latitude, x.s.longitude));
    }
    return FiguresOf(xt);
}

// The planned path of the mode that holds the leg: the program's own drawing of it
// (TrackPathOf), at the radius of each tick (a standard-rate turn at the true airspeed plus
// the wind), from where route mode was engaged. The distance of each tick's position from the
// part of it that belongs to the active waypoint is measured here, in a plane about the
// position.
constexpr double kPathStepNm = 0.05;

double DistanceToSegmentNm(GeoPoint p, GeoPoint a, GeoPoint b) {
    const double k = std::cos(Rad(p.lat)) * 60;
    const double ax = (a.lon - p.lon) * k, ay = (a.lat - p.lat) * 60;
    const double bx = (b.lon - p.lon) * k, by = (b.lat - p.lat) * 60;
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(-(ax * dx + ay * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * dx, ay + t * dy);
}

std::vector<GeoPoint> FlownRoute(const Flight& f) {
    std::vector<GeoPoint> route{{f.originLat, f.originLon}};
    for (int i = 0; i < f.plan.wptCount; ++i)
        route.push_back({f.plan.wptLat[i], f.plan.wptLon[i]});
    return route;
}

// The heading turning at 3 degrees a second with the wind behind.
double RadiusOf(const AircraftState& s) {
    const double most = s.trueAirspeed + s.windSpeed;
    return most * most / s.trueAirspeed / 3600 / Rad(3.0);
}

// The cross-track distance from the planned path while LNAV flies the route, every tick.
Figures PathFigures(const Flight& f) {
    const std::vector<GeoPoint> route = FlownRoute(f);
    std::map<long, TrackPath> paths;  // by the radius in hundredths of a NM
    std::vector<double> xt;
    for (const Sample& x : f.samples) {
        if (x.lnav != LnavMode::Route || x.active < 0) continue;
        const double radius = RadiusOf(x.s);
        const long key = std::lround(radius * 100);
        auto found = paths.find(key);
        if (found == paths.end())
            found = paths.emplace(key, TrackPathOf(route, key / 100.0, kPathStepNm, f.originTrack))
                        .first;
        const TrackPath& path = found->second;
        const size_t from = path.sequencedAt[x.active], to = path.sequencedAt[x.active + 1];
        double d = 1e9;
        for (size_t k = from > 2 ? from - 2 : 0; k < std::min(to + 2, path.points.size() - 1); ++k)
            d = std::min(d, DistanceToSegmentNm({x.s.latitude, x.s.longitude}, path.points[k],
                                                path.points[k + 1]));
        xt.push_back(d);
    }
    return FiguresOf(xt);
}

// The planned path as drawn can be flown: no gap between its points, and nowhere does it turn
// faster than a turn of that radius (no spike), over pieces of at least 0.1 NM.
void CheckPathFlyable(const Flight& f, double radius) {
    const TrackPath path = TrackPathOf(FlownRoute(f), radius, kPathStepNm, f.originTrack);
    double gap = 0;
    std::vector<GeoPoint> spaced{path.points.front()};
    for (size_t k = 1; k < path.points.size(); ++k) {
        const GeoPoint a = path.points[k - 1], b = path.points[k], c = spaced.back();
        gap = std::max(gap, RefDistance(a.lat, a.lon, b.lat, b.lon));
        if (RefDistance(b.lat, b.lon, c.lat, c.lon) >= 0.1) spaced.push_back(b);
    }
    double worst = 0;
    for (size_t k = 2; k < spaced.size(); ++k) {
        const GeoPoint a = spaced[k - 2], b = spaced[k - 1], c = spaced[k];
        const double ab = RefDistance(a.lat, a.lon, b.lat, b.lon);
        const double bc = RefDistance(b.lat, b.lon, c.lat, c.lon);
        const double turn = AngleDiff(RefCourse(b.lat, b.lon, c.lat, c.lon) * 180 / kRefPi,
                                      RefCourse(a.lat, a.lon, b.lat, b.lon) * 180 / kRefPi);
        // Degrees a turn of the radius makes over the two pieces' half lengths.
        worst = std::max(worst, turn / (((ab + bc) / 2) / radius * 180 / kRefPi));
        if (std::getenv("DEBUG_KINK") && turn / (((ab + bc) / 2) / radius * 180 / kRefPi) > 1.05)
            std::cout << "kink at " << b.lat << " " << b.lon << " turn " << turn << " ab " << ab
                      << " bc " << bc << " r " << radius << "\n";
    }
    EXPECT_LT(gap, kPathStepNm * 1.5) << "a gap in the drawn path";
    EXPECT_LT(worst, 1.1) << "the drawn path turns faster than its radius allows";
}

// The true course, whole degrees, set with the VOR of waypoint i, in reference formulas and with
// the degree every course carries: for the first waypoint that of the leg from the departure;
// else that of the leg to the waypoint whose navaid it is (itself or the next that has one of
// its own), or the arrival ILS course after the last such waypoint.
double VorCourse(const clsWaypoint& p, int i) {
    auto legCourse = [&](double aLat, double aLon, double bLat, double bLon) {
        if (aLat == bLat && aLon == bLon) return 0.0;  // no leg: a course of exactly 0
        double deg = std::fmod(RefCourse(aLat, aLon, bLat, bLon) * 180 / kRefPi + 360, 360) + 1;
        if (deg > 360) deg -= 360;
        return std::trunc(deg);
    };
    if (i == 0) return legCourse(p.depLat, p.depLon, p.wptLat[0], p.wptLon[0]);
    for (int j = i; j < p.wptCount; ++j)
        if (!p.wptFreq[j].empty() && p.wptKind[j] == p.wptSourceKind[j])
            return legCourse(p.wptLat[j - 1], p.wptLon[j - 1], p.wptLat[j], p.wptLon[j]);
    return p.arrIlsCourse;
}

std::string& Report() {
    static std::string report;
    return report;
}

void Check(const FlightCase& flight, const Flight& f) {
    const clsWaypoint& p = f.plan;
    const int n = p.wptCount;
    const bool fs6 = flight.version == StubVersion::FS6;
    ASSERT_FALSE(f.samples.empty());
    EXPECT_EQ(f.output.find("error:"), std::string::npos) << f.output;
    EXPECT_EQ(f.output.find("message:"), std::string::npos) << f.output;

    // Every waypoint in order, then the runway leg within 1 NM of the last.
    EXPECT_EQ(ActiveSequence(f.samples), FirstIndices(n));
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
    if (flight.holdsProfile) {
        EXPECT_NEAR(top, flight.plan.cruiseFt, 100);
    }

    // Altitude constraints held at their passage.
    std::string constraints;
    for (int i = 0; i < n; ++i) {
        if (p.wptPredicted[i] || p.wptAltitude[i] <= 0) continue;
        for (const Sample& x : f.samples) {
            if (x.active > i || x.runwayLeg) {
                if (flight.holdsProfile) {
                    EXPECT_NEAR(x.s.altitude, p.wptAltitude[i], flight.mode == kTrack ? 100 : 150)
                        << p.wptIdent[i];
                }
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
                const double course = VorCourse(p, i);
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
        std::ofstream csv(fs::path(traceDir) / (std::string(flight.name) + ".csv"));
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
    EXPECT_GT(f.pathPixels, 500u);
    EXPECT_GT(f.flownPixels, 500u);
    EXPECT_EQ(f.trackPoints, f.samples.size() + 1) << "every tick since EXEC";

    if (flight.mode == kTrack) {
        double widest = 0;
        for (const Sample& x : f.samples)
            widest = std::max(widest, RadiusOf(x.s));
        CheckPathFlyable(f, widest);
    }
    const Figures xt = CrossTrackFigures(f);
    const Figures path = PathFigures(f);
    const Figures& held = flight.mode == kTrack ? path : xt;
    EXPECT_LE(held.p95, flight.limits.p95) << "cross-track p95";
    EXPECT_LE(held.max, flight.limits.max) << "cross-track max";
    if (flight.mode == kTrack) {
        // What the program shows of the cross-track is what was measured here.
        EXPECT_EQ(f.shown.count, path.counted);
        EXPECT_NEAR(f.shown.p95, path.p95, 0.01);
        EXPECT_NEAR(f.shown.max, path.max, 0.02);
    }
    const double minutes = f.samples.size() * 0.5 / 60;
    Report() += Format(
        "%-36s %-6s %-6s %5.1f min  legs p95 %6.3f max %6.3f NM  path p95 %6.3f max %6.3f NM"
        "  top %d ft  VOR %d NDB %d ILS %d  constraints%s\n",
        flight.name, stub::VersionName(flight.version), flight.mode == kTrack ? "TRACK" : "DIRECT",
        minutes, xt.p95, xt.max, path.p95, path.max, static_cast<int>(top), vorTunings, adfTunings,
        ilsTunings, constraints.c_str());
}

class Flights : public ::testing::TestWithParam<FlightCase> {
  public:
    static void TearDownTestSuite() { std::cout << "\n" << Report() << std::flush; }
};

TEST_P(Flights, FromTakeOffToTheRunwayLeg) {
    const FlightCase& flight = GetParam();
    Flight f;
    FlyPlan(flight, f);
    if (HasFatalFailure()) return;
    Check(flight, f);
}

constexpr StubVersion kFs6 = StubVersion::FS6, kFs98 = StubVersion::FS98,
                      kFs2000 = StubVersion::FS2000;
constexpr const char* kWind260 = "wind=260/40";
constexpr const char* kCrossWind = "wind=270/40";

// Direct-mode limits a little above the figures the flights give, so that a change of the
// drift correction or of the turn anticipation shows. Track-mode limits at 1.3 times the
// figures from the planned path (the same under Wine): the rate term of the law with its sign
// turned, or the lead of the turn rate left out, fails flights; all within 0.1 NM (p95) and
// 0.5 NM (max) in a 40 kt wind.
const FlightCase kFlightCases[] = {
    {"vor_route_fs6", kFs6, kVors, "", kDirect, {0.9, 1.2}},
    {"vor_route_fs98", kFs98, kVors, "", kDirect, {2.0, 2.6}},
    {"vor_route_fs2000", kFs2000, kVors, "", kDirect, {2.0, 2.6}},
    {"crosswind_40kt_fs98", kFs98, kVors, kWind260, kDirect, {2.7, 3.0}},
    // FS2000 reads the wind from its module's words; without the module it flies uncorrected.
    {"crosswind_40kt_fs2000", kFs2000, kVors, kWind260, kDirect, {2.7, 3.0}},
    {"crosswind_40kt_fs2000_no_module", kFs2000, kVors, kWind260, kDirect, {3.4, 3.5}, false},
    {"reversal_fs98", kFs98, kBack, "", kDirect, {6.2, 6.9}},
    // The sample plan as the CDU saved it: SID, en-route waypoints, STAR, FL200.
    {"sample_plan_fs2000", kFs2000, kSample, "", kDirect, {3.2, 3.9}},

    // The same routes and two turns of 90 degrees, calm and in a 40 kt cross wind, both modes.
    {"direct_sample_fs98", kFs98, kSample, "", kDirect, {3.2, 3.9}},
    {"direct_sample_fs98_wind", kFs98, kSample, kCrossWind, kDirect, {3.6, 4.0}},
    {"direct_sample_fs2000_wind", kFs2000, kSample, kCrossWind, kDirect, {3.6, 4.0}},
    {"direct_turns_fs98", kFs98, kTurns, "", kDirect, {3.0, 3.4}},
    {"direct_turns_fs98_wind", kFs98, kTurns, kCrossWind, kDirect, {2.8, 3.1}},
    {"direct_turns_fs2000", kFs2000, kTurns, "", kDirect, {3.0, 3.4}},
    {"direct_turns_fs2000_wind", kFs2000, kTurns, kCrossWind, kDirect, {2.8, 3.1}},
    {"direct_reversal_fs98_wind", kFs98, kBack, kCrossWind, kDirect, {5.6, 6.4}},
    {"direct_reversal_fs2000", kFs2000, kBack, "", kDirect, {6.2, 6.9}},
    {"direct_reversal_fs2000_wind", kFs2000, kBack, kCrossWind, kDirect, {5.6, 6.4}},

    {"track_sample_fs98", kFs98, kSample, "", kTrack, {0.058, 0.108}},
    {"track_sample_fs98_wind", kFs98, kSample, kCrossWind, kTrack, {0.08, 0.205}},
    {"track_sample_fs2000", kFs2000, kSample, "", kTrack, {0.067, 0.108}},
    {"track_sample_fs2000_wind", kFs2000, kSample, kCrossWind, kTrack, {0.086, 0.163}},
    {"track_turns_fs98", kFs98, kTurns, "", kTrack, {0.064, 0.078}},
    {"track_turns_fs98_wind", kFs98, kTurns, kCrossWind, kTrack, {0.069, 0.09}},
    {"track_turns_fs2000", kFs2000, kTurns, "", kTrack, {0.064, 0.078}},
    {"track_turns_fs2000_wind", kFs2000, kTurns, kCrossWind, kTrack, {0.054, 0.069}},
    {"track_reversal_fs98", kFs98, kBack, "", kTrack, {0.068, 0.099}},
    {"track_reversal_fs98_wind", kFs98, kBack, kCrossWind, kTrack, {0.086, 0.105}},
    {"track_reversal_fs2000", kFs2000, kBack, "", kTrack, {0.067, 0.082}},
    {"track_reversal_fs2000_wind", kFs2000, kBack, kCrossWind, kTrack, {0.097, 0.123}},

    // Short legs and a waypoint entered twice.
    {"track_z_fs98", kFs98, kZ, "", kTrack, {0.064, 0.077}},
    {"track_z_fs2000_wind", kFs2000, kZ, kCrossWind, kTrack, {0.093, 0.107}},
    {"track_u_fs98", kFs98, kU, "", kTrack, {0.065, 0.077}},
    {"track_u_fs2000_wind", kFs2000, kU, kCrossWind, kTrack, {0.082, 0.106}},
    {"track_short_legs_fs98", kFs98, kShortLegs, "", kTrack, {0.076, 0.141}},
    {"track_short_legs_fs2000_wind", kFs2000, kShortLegs, kCrossWind, kTrack, {0.064, 0.08}},
    {"track_repeat_fs98", kFs98, kRepeat, "", kTrack, {0.078, 0.141}},
    {"track_repeat_fs2000_wind", kFs2000, kRepeat, kCrossWind, kTrack, {0.094, 0.108}},
    {"track_repeat_turn_fs98", kFs98, kRepeatTurn, "", kTrack, {0.064, 0.075}},
    {"track_repeat_turn_fs2000_wind", kFs2000, kRepeatTurn, kCrossWind, kTrack, {0.076, 0.108}},
    {"direct_repeat_fs98", kFs98, kRepeat, "", kDirect, {0.85, 1.05}},
    {"direct_repeat_turn_fs2000_wind", kFs2000, kRepeatTurn, kCrossWind, kDirect, {3.4, 3.8}},
};

// The console keeps the track flown in bounded memory: past the limit every other point goes
// and from then on every other tick; an EXEC starts it anew.
TEST(FlightTrack, BoundedAndAnewAfterExec) {
    HeadlessShell shell;
    Core core(shell);
    FlightTrack track;
    track.Record(core);
    EXPECT_TRUE(track.Points().empty()) << "nothing before the first EXEC";
    core.planExecutions = 1;
    for (int k = 0; k < 5 * static_cast<int>(FlightTrack::kMaxPoints); ++k) {
        core.aircraft.latitude = k;
        track.Record(core);
        ASSERT_LE(track.Points().size(), FlightTrack::kMaxPoints);
    }
    EXPECT_GE(track.Points().size(), FlightTrack::kMaxPoints / 2);
    EXPECT_EQ(track.Points().front().lat, 0);
    EXPECT_GE(track.Points().back().lat, 5 * FlightTrack::kMaxPoints - 8);
    core.planExecutions = 2;
    core.aircraft.latitude = -1;
    track.Record(core);
    ASSERT_EQ(track.Points().size(), 1u);
    EXPECT_EQ(track.Points().front().lat, -1);
}

INSTANTIATE_TEST_SUITE_P(Plans, Flights, ::testing::ValuesIn(kFlightCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
