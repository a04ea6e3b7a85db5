#include "simstub/flightgear_world.h"

#include <cmath>

#include "navdata/format.h"
#include "navdata/text.h"

namespace volmira::stub {
namespace {

constexpr double kStaleSeconds = 1.0;  // an answer older than this: the data is stale
constexpr double kStaleSayEverySeconds =
    60;                                // stale spells after the first: said at most this often
constexpr double kSpeedShortKt = 5.0;  // below the target by more, at full throttle...
constexpr double kSpeedShortSeconds = 30.0;     // ...for this long (simulated): out of reach
constexpr double kSeaLevelDensity = 0.0023769;  // slug/ft^3, the standard atmosphere's
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// What is read, in the order of the request. The data block takes the first ones in the
// encodings of its version; the rest are for the stand-in only, or stand in for one that
// FlightGear does not have.
enum Read {
    kLatitude,
    kLongitude,
    kAltitude,
    kHeading,
    kTrueAirspeed,
    kGroundSpeed,
    kVerticalSpeed,
    kWindFrom,
    kWindSpeed,
    kMagneticVariation,
    kHour,
    kMinute,
    kSecond,
    kOnGround,
    kSpeedUp,
    kIndicatedAirspeed,
    kThrottle,
    kThrottleLever,
    kDensity,
    kElapsed,
    // The autopilot's targets, read back on a new connection (none of them is named when
    // FlightGear lacks it: it has not been set yet).
    kApTrueHeading,
    kApHeadingBug,
    kApAltitude,
    kApVerticalSpeed,
    kApSpeed,
    kReadCount
};
constexpr int kFirstReadBack = kApTrueHeading;

// The autopilot's locks, texts.
enum TextRead { kHeadingLock, kAltitudeLock, kSpeedLock, kTextReadCount };

// Each property with the range of the values that make physical sense for anything FlightGear
// flies (its ufo flies at 2000 kt, its space shuttle in orbit). An answer with a value outside
// it (or not a number) is not taken.
struct ReadSpec {
    const char* property;
    double least, most;
};
const ReadSpec kFlightGearReads[kReadCount] = {
    {"/position/latitude-deg", -90, 90},                     // latitude, degrees north
    {"/position/longitude-deg", -180, 180},                  // longitude, degrees east
    {"/position/altitude-ft", -2000, 2e6},                   // altitude above sea level, feet
    {"/orientation/heading-deg", -360, 360},                 // heading, true
    {"/fdm/jsbsim/velocities/vtrue-kts", 0, 20000},          // true airspeed, knots
    {"/velocities/groundspeed-kt", 0, 20000},                // ground speed, knots
    {"/velocities/vertical-speed-fps", -10000, 10000},       // vertical speed, feet a second
    {"/environment/wind-from-heading-deg", -360, 360},       // wind at the aircraft: from, true
    {"/environment/wind-speed-kt", 0, 500},                  // wind at the aircraft: knots
    {"/environment/magnetic-variation-deg", -180, 180},      // magnetic variation, east positive
    {"/sim/time/utc/hour", 0, 23},                           // clock (UTC)
    {"/sim/time/utc/minute", 0, 59},                         //
    {"/sim/time/utc/second", 0, 60},                         //
    {"/gear/gear[0]/wow", 0, 1},                             // on the ground: weight on the wheel
    {"/sim/speed-up", 0, 1000},                              // time factor
    {"/velocities/airspeed-kt", -100, 20000},                // indicated airspeed, knots
    {"/fdm/jsbsim/fcs/throttle-cmd-norm", 0, 1},             // the throttle commanded to the engine
    {"/controls/engines/engine[0]/throttle", 0, 1},          // the throttle lever
    {"/environment/density-slugft3", 1e-5, 0.01},            // air density, slug/ft^3
    {"/sim/time/elapsed-sec", 0, 1e10},                      // simulated time, seconds
    {"/autopilot/settings/true-heading-deg", -1e4, 1e4},     // the heading held, true
    {"/autopilot/settings/heading-bug-deg", -1e4, 1e4},      // the heading bug, magnetic
    {"/autopilot/settings/target-altitude-ft", -2000, 2e6},  // the altitude held
    {"/autopilot/settings/vertical-speed-fpm", -1e5, 1e5},   // the vertical speed held
    {"/autopilot/settings/target-speed-kt", -1e5, 1e5},      // the speed held, indicated
};
const char* const kFlightGearTextReads[kTextReadCount] = {
    "/autopilot/locks/heading",
    "/autopilot/locks/altitude",
    "/autopilot/locks/speed",
};

// Where the selections written into the block go.
namespace Writes {
constexpr const char* kHeadingLock = "/autopilot/locks/heading";  // "true-heading-hold" or ""
constexpr const char* kHeading = "/autopilot/settings/true-heading-deg";
// "altitude-hold", "vertical-speed-hold" (towards the target, until it is captured) or ""
constexpr const char* kAltitudeLock = "/autopilot/locks/altitude";
constexpr const char* kAltitude = "/autopilot/settings/target-altitude-ft";
constexpr const char* kVerticalSpeed = "/autopilot/settings/vertical-speed-fpm";
constexpr const char* kSpeedLock = "/autopilot/locks/speed";  // "speed-with-throttle" or ""
constexpr const char* kSpeed = "/autopilot/settings/target-speed-kt";
constexpr const char* kNav1 = "/instrumentation/nav[0]/frequencies/selected-mhz";
constexpr const char* kNav1Obs = "/instrumentation/nav[0]/radials/selected-deg";
constexpr const char* kNav2 = "/instrumentation/nav[1]/frequencies/selected-mhz";
constexpr const char* kNav2Obs = "/instrumentation/nav[1]/radials/selected-deg";
constexpr const char* kAdf = "/instrumentation/adf/frequencies/selected-khz";
constexpr const char* kAdfMode = "/instrumentation/adf/mode";  // "adf": the needle points
constexpr const char* kSpeedUp = "/sim/speed-up";
}  // namespace Writes

double Wrap360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

int Digit(int64_t bcd, int place) {
    return static_cast<int>((bcd >> (4 * place)) & 0xF);
}

// NAV: four BCD digits without the leading 1 (0x1340: 113.40 MHz).
std::string NavMhz(int64_t bcd) {
    return Format("1%d%d.%d%d", Digit(bcd, 3), Digit(bcd, 2), Digit(bcd, 1), Digit(bcd, 0));
}

// ADF: three BCD digits, kHz (0x0328: 328 kHz).
std::string AdfKhz(int64_t bcd) {
    return Format("%d",
                  Digit(bcd, 3) * 1000 + Digit(bcd, 2) * 100 + Digit(bcd, 1) * 10 + Digit(bcd, 0));
}

std::string Number(double v) {
    return Format("%.3f", v);
}

double Seconds(FlightGearLink::Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// An answer checked and completed: every value in its range, a stand-in (or 0) in the place of
// each property FlightGear does not have.
struct Checked {
    std::vector<double> v;
    std::string failure;               // why the answer is not taken; empty when it is
    std::vector<std::string> lacking;  // a text for each property missing, with its stand-in
};

Checked Check(const FlightGearLink::Answer& a) {
    Checked c;
    if (a.values.size() != kReadCount || a.missing.size() != kReadCount ||
        a.texts.size() != kTextReadCount) {
        c.failure = "an answer with the wrong number of values";
        return c;
    }
    c.v = a.values;
    auto has = [&](int i) { return !a.missing[i]; };
    for (int i = 0; i < kReadCount; ++i) {
        const ReadSpec& r = kFlightGearReads[i];
        if (!has(i)) continue;
        const double x = a.values[i];
        if (!(x >= r.least && x <= r.most)) {
            c.failure = Format("%s is %g, outside %g to %g", r.property, x, r.least, r.most);
            return c;
        }
    }
    for (int i = 0; i < kFirstReadBack; ++i) {
        if (has(i)) continue;
        std::string instead = "; 0 in its place";
        c.v[i] = 0;
        if (i == kTrueAirspeed && has(kIndicatedAirspeed) && has(kDensity)) {
            c.v[i] = std::max(a.values[kIndicatedAirspeed], 0.0) *
                     std::sqrt(kSeaLevelDensity / a.values[kDensity]);
            instead = Format("; the true airspeed from %s with the density correction",
                             kFlightGearReads[kIndicatedAirspeed].property);
        } else if (i == kTrueAirspeed && has(kGroundSpeed) && has(kHeading) && has(kWindFrom) &&
                   has(kWindSpeed)) {
            // The air's velocity and the ground speed along the heading: the ground velocity is
            // the airspeed along the heading plus the wind, |a h + w| = gs.
            const double h = a.values[kHeading] * kRadPerDeg, to = a.values[kWindFrom] * kRadPerDeg;
            const double wx = -a.values[kWindSpeed] * std::sin(to),
                         wy = -a.values[kWindSpeed] * std::cos(to);
            const double along = std::sin(h) * wx + std::cos(h) * wy;
            const double gs = a.values[kGroundSpeed], w2 = wx * wx + wy * wy;
            c.v[i] = std::max(0.0, -along + std::sqrt(std::max(0.0, along * along - w2 + gs * gs)));
            instead = "; the true airspeed from the ground speed and the wind";
        } else if (i == kThrottle && has(kThrottleLever)) {
            // Without JSBSim the flight model takes the lever, the autopilot's output.
            c.v[i] = a.values[kThrottleLever];
            instead = Format("; the throttle from %s", kFlightGearReads[kThrottleLever].property);
        } else if (i == kDensity || i == kThrottleLever) {
            instead = "";  // only ever in the place of another
        }
        c.lacking.push_back(Format("FlightGear has no %s", kFlightGearReads[i].property) + instead);
    }
    return c;
}

}  // namespace

std::vector<std::string> FlightGearWorld::Reads() {
    std::vector<std::string> out;
    for (const ReadSpec& r : kFlightGearReads)
        out.push_back(r.property);
    return out;
}

std::vector<std::string> FlightGearWorld::TextReads() {
    return {std::begin(kFlightGearTextReads), std::end(kFlightGearTextReads)};
}

FlightGearWorld::FlightGearWorld(const std::string& host, uint16_t port)
    : link_(std::make_unique<FlightGearLink>(host, port, Reads(), TextReads())) {}

FlightGearWorld::FlightGearWorld() = default;
FlightGearWorld::~FlightGearWorld() = default;

void FlightGearWorld::Send(const std::string& property, const std::string& value) {
    if (link_) link_->Set(property, value);
}

void FlightGearWorld::SayOnce(SimStub& stub, const std::string& key, const std::string& text) {
    if (!said_.insert(key).second) return;
    stub.Notice(text);
}

double FlightGearWorld::LongestStaleSeconds() const {
    if (status_ != Status::Stale) return longestStaleSeconds_;
    return std::max(longestStaleSeconds_, Seconds(FlightGearLink::Clock::now() - lastReceived_));
}

// Connections lost and made again, said once a spell: what ended it, and that it came back.
void FlightGearWorld::WatchLink(SimStub& stub) {
    const FlightGearLink::Figures f = link_->Stats();
    const bool failed = f.failures != failuresSeen_, connected = f.connections != connectionsSeen_;
    failuresSeen_ = f.failures;
    connectionsSeen_ = f.connections;
    if (failed) {
        why_ = f.failure;
        if (!failureSaid_)
            stub.Notice("FlightGear: not answering (" + f.failure + "); connecting again");
        failureSaid_ = true;
    }
    if (connected && f.connected && failureSaid_) {
        stub.Notice(Format("FlightGear: connected again to %s port %d", link_->Host(),
                           static_cast<int64_t>(link_->Port())));
        failureSaid_ = false;
    }
}

void FlightGearWorld::Advance(SimStub& stub, double) {
    if (!link_) return;
    StubState& s = stub.State();
    // A time factor set on the stand-in goes to FlightGear.
    if (s.timeFactor != timeFactorRead_ && s.timeFactor != timeFactorSent_) {
        timeFactorSent_ = s.timeFactor;
        link_->Set(Writes::kSpeedUp, Number(s.timeFactor));
    }
    WatchLink(stub);

    const std::optional<FlightGearLink::Answer> a = link_->Latest();
    const auto now = FlightGearLink::Clock::now();
    const Status before = status_;
    if (!a) {
        status_ = Status::Dead;
    } else {
        if (a->round != round_) {
            round_ = a->round;
            // The spell of stale data ends: the data was as old as the wait for this answer.
            if (before == Status::Stale)
                longestStaleSeconds_ =
                    std::max(longestStaleSeconds_, Seconds(a->received - lastReceived_));
            lastReceived_ = a->received;
            status_ = Take(stub, *a) ? Status::Fresh : Status::Rejected;
        }
        if (status_ != Status::Rejected)
            status_ = Seconds(now - a->received) < kStaleSeconds ? Status::Fresh : Status::Stale;
    }
    if (status_ == Status::Stale && before != Status::Stale) {
        ++staleSpells_;
        if (staleSpells_ == 1 || Seconds(now - staleSaid_) >= kStaleSayEverySeconds) {
            stub.Notice(staleSpells_ == 1
                            ? "FlightGear: answering late (no answer for a second); the "
                              "connection is kept and the data block waits for the next"
                            : Format("FlightGear: answering late again (%d times since it was "
                                     "last said, the data at most %.1f s old)",
                                     static_cast<int64_t>(staleSpells_ - staleSpellsSaid_),
                                     LongestStaleSeconds()));
            staleSaid_ = now;
            staleSpellsSaid_ = staleSpells_;
        }
    }
}

bool FlightGearWorld::Take(SimStub& stub, const FlightGearLink::Answer& a) {
    const Checked c = Check(a);
    if (!c.failure.empty()) {
        why_ = c.failure;
        SayOnce(stub, "rejected " + c.failure.substr(0, c.failure.find(' ')),
                "FlightGear: an answer that makes no sense (" + c.failure + "): not answering");
        return false;
    }
    for (const std::string& text : c.lacking)
        if (said_.insert(text).second) stub.Notice(text);
    lacking_ = c.lacking;
    StubState& s = stub.State();
    const std::vector<double>& v = c.v;
    s.latitude = v[kLatitude];
    s.longitude = v[kLongitude];
    s.altitudeFt = v[kAltitude];
    s.headingTrue = Wrap360(v[kHeading]);
    s.tasKt = v[kTrueAirspeed];
    groundSpeedKt_ = v[kGroundSpeed];
    indicatedKt_ = v[kIndicatedAirspeed];
    elapsedSeconds_ = v[kElapsed];
    s.vsFpm = v[kVerticalSpeed] * 60.0;
    s.magvarEast = v[kMagneticVariation];
    // The wind at the aircraft holds at every height: the surface reaches the top of the block's
    // range, the layers are empty.
    s.wind[0] = WindLayer{Wrap360(v[kWindFrom]), v[kWindSpeed], 0.0, 65535.0};
    for (int l = 1; l <= 3; ++l)
        s.wind[l] = WindLayer{};
    s.clockSeconds = v[kHour] * 3600 + v[kMinute] * 60 + std::floor(v[kSecond]);
    s.onGround = v[kOnGround] != 0;
    s.timeFactor = timeFactorRead_ = v[kSpeedUp];
    if (timeFactorSent_ >= 0 && std::fabs(timeFactorSent_ - v[kSpeedUp]) > 1e-3) {
        s.timeFactor = timeFactorSent_;  // on its way
    } else {
        timeFactorSent_ = -1;
        // FlightGear's own keys change it too: what it has is the present state.
        if (link_) link_->Note(Writes::kSpeedUp, Number(v[kSpeedUp]));
    }
    const double simulated = lastElapsed_ >= 0 && !a.missing[kElapsed]
                                 ? std::clamp(v[kElapsed] - lastElapsed_, 0.0, 3600.0)
                                 : 0.0;
    lastElapsed_ = a.missing[kElapsed] ? -1 : v[kElapsed];
    // Until the selections have gone out, FlightGear's autopilot is the present state of each
    // connection; after, the selections are, and a new connection gets them again.
    if (a.connection != readBackConnection_ && !selectionsSent_) {
        readBackConnection_ = a.connection;
        ReadBack(stub, a);
    }
    WatchSpeed(stub, v, simulated);
    if (selectionsSent_) SteerAltitude(s.altitudeFt);
    return true;
}

// FlightGear's autopilot locks and targets into the block, as if they had been selected there.
void FlightGearWorld::ReadBack(SimStub& stub, const FlightGearLink::Answer& a) {
    const StubVersion version = stub.Version();
    auto put = [&](Item item, int64_t value) {
        if (const std::optional<Place> p = PlaceOf(version, item))
            stub.PutRaw(p->offset, p->size, static_cast<uint64_t>(value));
    };
    auto has = [&](int i) { return !a.missing[i]; };
    const std::string& heading = a.texts[kHeadingLock];
    const std::string& altitude = a.texts[kAltitudeLock];
    const std::string& speed = a.texts[kSpeedLock];
    const bool headingHold = heading == "true-heading-hold" || heading == "dg-heading-hold";
    const bool altitudeHold = altitude == "altitude-hold" || altitude == "vertical-speed-hold";
    const bool speedHold = speed == "speed-with-throttle" && version != StubVersion::FS6;
    for (const auto& [lock, known] :
         {std::pair{&heading, headingHold}, std::pair{&altitude, altitudeHold},
          std::pair{&speed, speedHold || speed.empty()}})
        if (!known && !lock->empty())
            SayOnce(stub, "lock " + *lock,
                    "FlightGear: its autopilot's " + *lock +
                        " has no place in the data block; taken as off (the first selection "
                        "lets it go)");

    const double magvar = stub.State().magvarEast;
    std::optional<double> headingMag;
    if (heading == "true-heading-hold" && has(kApTrueHeading))
        headingMag = a.values[kApTrueHeading] - magvar;
    else if (has(kApHeadingBug))
        headingMag = a.values[kApHeadingBug];
    else if (has(kApTrueHeading))
        headingMag = a.values[kApTrueHeading] - magvar;
    if (headingMag)
        put(Item::ApHeadingValue, std::lround(Wrap360(*headingMag) * 65536.0 / 360.0) & 0xFFFF);
    if (has(kApAltitude))
        put(Item::ApAltitudeValue, std::llround(a.values[kApAltitude] * 0.3048 * 65536.0));
    const int64_t scale = version == StubVersion::FS2000 ? 65536 : 1;
    if (has(kApVerticalSpeed) && version != StubVersion::FS6)
        put(Item::ApVsValue, std::llround(a.values[kApVerticalSpeed] * scale));
    if (has(kApSpeed) && version != StubVersion::FS6)
        put(Item::ApSpeedValue, std::llround(std::max(0.0, a.values[kApSpeed]) * scale));
    put(Item::ApHeadingHold, headingHold);
    put(Item::ApAltitudeHold, altitudeHold);
    put(Item::ApSpeedHold, speedHold);
    put(Item::AutothrottleArm, speedHold);
    put(Item::ApMaster, headingHold || altitudeHold || speedHold);
    speedLock_ = speedHold;
    if (speedHold && has(kApSpeed)) speedTargetKt_ = a.values[kApSpeed];
}

// The altitude hold with a vertical speed, as the FS autopilot flies it: towards the target at
// that vertical speed, then holding the target once it is captured (where the generic
// autopilot's altitude hold asks for that vertical speed itself: 0.3 ft/s for each foot off).
void FlightGearWorld::SteerAltitude(double altitudeFt) {
    constexpr double kAltitudeHoldGain = 0.3;  // (ft/s)/ft
    constexpr double kLeastCaptureFt = 20;
    if (!altitudeHold_) {
        Send(Writes::kAltitudeLock, "");
        return;
    }
    const double togo = (altitudeTargetFt_ - altitudeFt) * climbSign_;
    const double captureFt = std::max(kLeastCaptureFt, vsFpm_ / 60 / kAltitudeHoldGain);
    if (vsFpm_ == 0 || togo <= captureFt) captured_ = true;
    Send(Writes::kAltitudeLock, captured_ ? "altitude-hold" : "vertical-speed-hold");
}

// A speed target the aircraft does not reach at full throttle is beyond it.
void FlightGearWorld::WatchSpeed(SimStub& stub, const std::vector<double>& v,
                                 double simulatedSeconds) {
    if (!speedLock_) {
        shortOfSpeedSeconds_ = 0;
        return;
    }
    const double kt = speedTargetKt_;
    if (v[kThrottle] >= 0.99 && v[kIndicatedAirspeed] < kt - kSpeedShortKt)
        shortOfSpeedSeconds_ += simulatedSeconds;
    else
        shortOfSpeedSeconds_ = 0;
    if (shortOfSpeedSeconds_ >= kSpeedShortSeconds)
        SayOnce(stub, "speed",
                Format("FlightGear: the aircraft cannot reach the speed target "
                       "(%d kt at full throttle, %d kt asked); the FMS goes on",
                       Truncate(v[kIndicatedAirspeed]), Truncate(kt)));
}

void FlightGearWorld::Selected(SimStub& stub) {
    // Nothing goes out on the strength of an answer that was not taken.
    if (status_ == Status::Rejected) return;
    const AutopilotSelection ap = stub.Autopilot();
    const double magvar = stub.State().magvarEast;
    const StubVersion version = stub.Version();
    auto raw = [&](Item item) { return stub.RawValueOf(item); };

    Send(Writes::kHeading, Number(Wrap360(ap.headingMag + magvar)));
    Send(Writes::kHeadingLock, ap.master && ap.headingHold ? "true-heading-hold" : "");
    selectionsSent_ = true;
    Send(Writes::kAltitude, Number(ap.altitudeFt));
    // A new target or vertical speed: towards it at that speed (its size; the side of the
    // target gives the sign), until it is captured.
    const double vs = std::fabs(ap.vsFpm.value_or(0));
    const double altitudeFt = stub.State().altitudeFt;
    if (ap.altitudeFt != altitudeTargetFt_ || vs != vsFpm_ || !altitudeHold_) {
        captured_ = false;
        climbSign_ = ap.altitudeFt >= altitudeFt ? 1 : -1;
    }
    altitudeHold_ = ap.master && ap.altitudeHold;
    altitudeTargetFt_ = ap.altitudeFt;
    vsFpm_ = vs;
    SteerAltitude(altitudeFt);
    if (ap.vsFpm) Send(Writes::kVerticalSpeed, Number(vs == 0 ? 0.0 : vs * climbSign_));
    if (version != StubVersion::FS6) {
        speedTargetKt_ = ap.speedKt;
        Send(Writes::kSpeed, Number(ap.speedKt));
        speedLock_ = ap.master && ap.autothrottle && ap.speedHold && !ap.machHold;
        Send(Writes::kSpeedLock, speedLock_ ? "speed-with-throttle" : "");
        if (ap.master && ap.autothrottle && ap.machHold)
            SayOnce(stub, "mach",
                    "FlightGear: the generic autopilot has no Mach hold; the Mach target is not "
                    "flown");
    }
    if (const auto f = raw(Item::Nav1Frequency); f && *f != 0) Send(Writes::kNav1, NavMhz(*f));
    if (const auto f = raw(Item::Nav2Frequency); f && *f != 0) Send(Writes::kNav2, NavMhz(*f));
    if (const auto f = raw(Item::AdfFrequency); f && *f != 0) {
        Send(Writes::kAdfMode, "adf");
        Send(Writes::kAdf, AdfKhz(*f));
    }
    if (const auto c = raw(Item::Nav1Course)) Send(Writes::kNav1Obs, Format("%d", *c));
    if (const auto c = raw(Item::Nav2Course)) Send(Writes::kNav2Obs, Format("%d", *c));
    const auto navSelect = raw(Item::NavSelector), radioSelect = raw(Item::RadioSelector);
    if ((navSelect && *navSelect != 256) || (radioSelect && *radioSelect != 0))
        SayOnce(stub, "selectors",
                "FlightGear: the aircraft has no NAV or ADF selector for the autopilot; the "
                "selectors stay in the data block");
}

std::string FlightGearWorld::Describe() const {
    if (!link_) return {};
    const FlightGearLink::Figures f = link_->Stats();
    std::string link;
    switch (status_) {
        case Status::Fresh:
            link = "answering";
            break;
        case Status::Stale:
            link = Format("stale %.1f s (answering late; the connection is kept)",
                          Seconds(FlightGearLink::Clock::now() - lastReceived_));
            break;
        case Status::Rejected:
            link = "not answering: " + why_;
            break;
        case Status::Dead:
            link = why_.empty() ? "connecting" : "dead: " + why_;
            break;
    }
    std::string out =
        Format("flightgear %s:%d\n", link_->Host(), static_cast<int64_t>(link_->Port())) +
        Format("answering %d\n", static_cast<int64_t>(Answering() ? 1 : 0)) + "link " + link +
        "\n" + "groundspeed " + Format("%.6f", groundSpeedKt_) + "\n" +
        Format("rounds %d\n", static_cast<int64_t>(f.rounds)) +
        Format("roundtrip %.1f/%.1f/%.1f\n", f.lastRoundTripMs, f.meanRoundTripMs,
               f.maxRoundTripMs) +
        Format("connections %d, stale %d times, the longest %.1f s\n",
               static_cast<int64_t>(f.connections), static_cast<int64_t>(staleSpells_),
               LongestStaleSeconds());
    for (const std::string& text : lacking_)
        out += text + "\n";
    return out;
}

}  // namespace volmira::stub
