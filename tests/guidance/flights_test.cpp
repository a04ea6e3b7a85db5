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
#include <sstream>

#include "app/headless/headless_keyboard.h"
#include "app/instrument_windows.h"
#include "app/startup.h"
#include "console.h"
#include "display/png.h"
#include "fixture.h"
#include "flight_reference.h"
#include "flight_session.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/settings.h"
#include "navdata/text.h"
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
    double originLat = 0, originLon = 0;
    std::string output;
    size_t pathPixels = 0, flownPixels = 0, trackPoints = 0;
};

constexpr int kMaxTicks = 4 * 3600 * 2;  // four hours of 500 ms ticks

void FlyPlan(const FlightCase& flight, Flight& f) {
    const fs::path source = VOLMIRA_SOURCE_DIR;
    const fs::path dir = fs::temp_directory_path() / ("volmira-flight-" + std::string(flight.name));
    fs::remove_all(dir);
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
        f.output = session.out.str();
    }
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
        xt.push_back(CrossTrackFromLeg(p, x.active, x.s.latitude, x.s.longitude));
    }
    return FiguresOf(xt);
}

// The planned path of the mode that holds the leg, in reference formulas: each leg on its great
// circle; at a waypoint turning by up to 135 degrees an arc of the standard-rate radius tangent
// to both legs; at a larger turn the arc begins at the waypoint and turns on until the track
// meets the next leg at 45 degrees, then a straight line to it. The radius is that of the
// highest ground speed in the turn (true airspeed plus wind) when the aircraft sequenced it.
struct Xy {
    double x, y;  // NM east and north of a waypoint
};
Xy operator-(Xy a, Xy b) {
    return {a.x - b.x, a.y - b.y};
}
Xy operator+(Xy a, Xy b) {
    return {a.x + b.x, a.y + b.y};
}
Xy Scaled(double k, Xy a) {
    return {k * a.x, k * a.y};
}
double Length(Xy a) {
    return std::hypot(a.x, a.y);
}
Xy Heading(double deg) {
    return {std::sin(Rad(deg)), std::cos(Rad(deg))};
}
double DistanceToSegment(Xy p, Xy a, Xy b) {
    const Xy ab = b - a, ap = p - a;
    const double l2 = ab.x * ab.x + ab.y * ab.y;
    const double t = l2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / l2, 0.0, 1.0) : 0.0;
    return Length(p - (a + Scaled(t, ab)));
}

struct RefTurn {
    double lat = 0, lon = 0;  // the waypoint
    double lead = 0;          // fly-by: waypoint to tangent points [NM]; fly-over: 0
    double joinAlong = 0;     // along the next leg where the path is on it again [NM]
    bool flyOver = false;
    Xy centre{}, arcFrom{}, arcEnd{}, join{};
    double radius = 0, spanDeg = 0;
    int side = 1;
    Xy Local(double pLat, double pLon) const {
        return {(pLon - lon) * 60 * std::cos(Rad(lat)), (pLat - lat) * 60};
    }
    double Distance(double pLat, double pLon) const {
        const Xy p = Local(pLat, pLon);
        const Xy rel = p - centre;
        // The arc runs clockwise (right turn) or counter-clockwise from arcFrom by spanDeg.
        const double start = std::atan2((arcFrom - centre).x, (arcFrom - centre).y);
        double swept = (std::atan2(rel.x, rel.y) - start) * side;
        swept = std::fmod(swept + 4 * kRefPi, 2 * kRefPi);
        double d = swept <= Rad(spanDeg) ? std::fabs(Length(rel) - radius)
                                         : std::min(Length(p - arcFrom), Length(p - arcEnd));
        if (flyOver) d = std::min(d, DistanceToSegment(p, arcEnd, join));
        return d;
    }
};

RefTurn TurnOf(double aLat, double aLon, double bLat, double bLon, double cLat, double cLon,
               double radius) {
    RefTurn t;
    t.lat = bLat;
    t.lon = bLon;
    t.radius = radius;
    const double in = std::fmod(RefCourse(bLat, bLon, aLat, aLon) * 180 / kRefPi + 540, 360);
    const double out = std::fmod(RefCourse(bLat, bLon, cLat, cLon) * 180 / kRefPi + 360, 360);
    const double delta = std::fmod(out - in + 540, 360) - 180;
    t.side = delta >= 0 ? 1 : -1;
    t.flyOver = std::fabs(delta) > 135;
    const Xy uIn = Heading(in), right = Heading(in + 90);
    if (!t.flyOver) {
        t.lead = radius * std::tan(Rad(std::fabs(delta) / 2));
        t.arcFrom = Scaled(-t.lead, uIn);
        t.centre = t.arcFrom + Scaled(t.side * radius, right);
        t.spanDeg = std::fabs(delta);
        t.arcEnd = Scaled(t.lead, Heading(out));
        t.joinAlong = t.lead;
    } else {
        t.centre = Scaled(t.side * radius, right);
        t.spanDeg = std::fabs(delta) + 45;
        const double endCourse = in + t.side * t.spanDeg;
        t.arcEnd = t.centre + Scaled(-t.side * radius, Heading(endCourse + 90));
        // The line from the arc's end at endCourse meets the next leg (through the waypoint).
        const Xy u = Heading(endCourse), v = Heading(out);
        const double den = u.x * v.y - u.y * v.x;
        const double run = -(t.arcEnd.x * v.y - t.arcEnd.y * v.x) / den;
        t.join =
            run > 0 ? t.arcEnd + Scaled(run, u) : Scaled(t.arcEnd.x * v.x + t.arcEnd.y * v.y, v);
        t.joinAlong = t.join.x * v.x + t.join.y * v.y;
    }
    return t;
}

// Distance [NM] from the great-circle leg a-b, clipped to the part between `fromNm` and
// `toNm` along it.
double DistanceToLeg(double aLat, double aLon, double bLat, double bLon, double pLat, double pLon,
                     double fromNm, double toNm) {
    const double xt = CrossTrack(aLat, aLon, bLat, bLon, pLat, pLon);
    const double d13 = RefDistance(aLat, aLon, pLat, pLon) / kEarthNm;
    double along =
        std::acos(std::clamp(std::cos(d13) / std::cos(xt / kEarthNm), -1.0, 1.0)) * kEarthNm;
    if (std::cos(RefCourse(aLat, aLon, pLat, pLon) - RefCourse(aLat, aLon, bLat, bLon)) < 0)
        along = -along;
    const double over = along < fromNm ? fromNm - along : along > toNm ? along - toNm : 0.0;
    return std::hypot(xt, over);
}

// The cross-track distance from the planned path while LNAV flies the route, every tick.
Figures PathFigures(const Flight& f) {
    const clsWaypoint& p = f.plan;
    const int n = p.wptCount;
    auto legStart = [&](int i, double& lat, double& lon) {
        lat = i == 0 ? f.originLat : p.wptLat[i - 1];
        lon = i == 0 ? f.originLon : p.wptLon[i - 1];
    };
    // The turn at each waypoint but the last, with the radius when it was sequenced.
    std::vector<RefTurn> turns(n);
    for (int i = 0; i + 1 < n; ++i) {
        double radius = 0;
        for (const Sample& x : f.samples)
            if (x.active == i + 1) {
                radius = (x.s.trueAirspeed + x.s.windSpeed) / 3600 / Rad(3.0);
                break;
            }
        double aLat, aLon;
        legStart(i, aLat, aLon);
        turns[i] =
            TurnOf(aLat, aLon, p.wptLat[i], p.wptLon[i], p.wptLat[i + 1], p.wptLon[i + 1], radius);
    }
    std::vector<double> xt;
    for (const Sample& x : f.samples) {
        if (x.lnav != LnavMode::Route || x.active < 0) continue;
        const int i = x.active;
        double aLat, aLon;
        legStart(i, aLat, aLon);
        const double length = RefDistance(aLat, aLon, p.wptLat[i], p.wptLon[i]);
        const double from = i > 0 ? turns[i - 1].joinAlong : 0.0;
        const double to = i + 1 < n ? length - turns[i].lead : length;
        double d = DistanceToLeg(aLat, aLon, p.wptLat[i], p.wptLon[i], x.s.latitude, x.s.longitude,
                                 from, to);
        if (i > 0) d = std::min(d, turns[i - 1].Distance(x.s.latitude, x.s.longitude));
        if (i + 1 < n) d = std::min(d, turns[i].Distance(x.s.latitude, x.s.longitude));
        xt.push_back(d);
    }
    return FiguresOf(xt);
}

// The true course, whole degrees, set with the VOR of waypoint i, in reference formulas and with
// the degree every course carries: for the first waypoint that of the leg from the departure;
// else that of the leg to the waypoint whose navaid it is (itself or the next that has one of
// its own), or the arrival ILS course after the last such waypoint.
double VorCourse(const clsWaypoint& p, int i) {
    auto legCourse = [&](double aLat, double aLon, double bLat, double bLon) {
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
                    EXPECT_NEAR(x.s.altitude, p.wptAltitude[i], 150) << p.wptIdent[i];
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

    const Figures xt = CrossTrackFigures(f);
    const Figures path = PathFigures(f);
    const Figures& held = flight.mode == kTrack ? path : xt;
    EXPECT_LE(held.p95, flight.limits.p95) << "cross-track p95";
    EXPECT_LE(held.max, flight.limits.max) << "cross-track max";
    const double minutes = f.samples.size() * 0.5 / 60;
    Report() += Format(
        "%-36s %-6s %-6s %5.1f min  legs p95 %5.2f max %5.2f NM  path p95 %5.2f max %5.2f NM"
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
// drift correction or of the turn anticipation shows; track-mode limits a little above their
// figures too, and never above 0.3 NM (p95) and 1.0 NM (max) from the planned path.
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

    {"track_sample_fs98", kFs98, kSample, "", kTrack, {0.1, 0.3}},
    {"track_sample_fs98_wind", kFs98, kSample, kCrossWind, kTrack, {0.12, 0.45}},
    {"track_sample_fs2000", kFs2000, kSample, "", kTrack, {0.1, 0.3}},
    {"track_sample_fs2000_wind", kFs2000, kSample, kCrossWind, kTrack, {0.12, 0.45}},
    {"track_turns_fs98", kFs98, kTurns, "", kTrack, {0.1, 0.15}},
    {"track_turns_fs98_wind", kFs98, kTurns, kCrossWind, kTrack, {0.12, 0.25}},
    {"track_turns_fs2000", kFs2000, kTurns, "", kTrack, {0.1, 0.15}},
    {"track_turns_fs2000_wind", kFs2000, kTurns, kCrossWind, kTrack, {0.12, 0.25}},
    {"track_reversal_fs98", kFs98, kBack, "", kTrack, {0.2, 0.75}},
    {"track_reversal_fs98_wind", kFs98, kBack, kCrossWind, kTrack, {0.3, 0.7}},
    {"track_reversal_fs2000", kFs2000, kBack, "", kTrack, {0.2, 0.75}},
    {"track_reversal_fs2000_wind", kFs2000, kBack, kCrossWind, kTrack, {0.3, 0.7}},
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
