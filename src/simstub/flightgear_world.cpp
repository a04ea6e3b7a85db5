#include "simstub/flightgear_world.h"

#include <cmath>

#include "navdata/format.h"

namespace volmira::stub {
namespace {

constexpr double kStaleSeconds = 1.0;        // an answer older than this: FlightGear stopped
constexpr double kSpeedShortKt = 5.0;        // below the target by more, at full throttle...
constexpr double kSpeedShortSeconds = 30.0;  // ...for this long (simulated): out of reach

// What is read, in the order of the request. The data block takes them in the encodings of its
// version; the ground speed, the indicated airspeed and the throttle are for the stand-in only.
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
    kReadCount
};
const char* const kFlightGearReads[kReadCount] = {
    "/position/latitude-deg",               // latitude, degrees north
    "/position/longitude-deg",              // longitude, degrees east
    "/position/altitude-ft",                // altitude above sea level, feet
    "/orientation/heading-deg",             // heading, true
    "/fdm/jsbsim/velocities/vtrue-kts",     // true airspeed, knots
    "/velocities/groundspeed-kt",           // ground speed, knots
    "/velocities/vertical-speed-fps",       // vertical speed, feet a second
    "/environment/wind-from-heading-deg",   // wind at the aircraft: from, true
    "/environment/wind-speed-kt",           // wind at the aircraft: speed, knots
    "/environment/magnetic-variation-deg",  // magnetic variation, east positive
    "/sim/time/utc/hour",                   // clock (UTC)
    "/sim/time/utc/minute",
    "/sim/time/utc/second",
    "/gear/gear[0]/wow",                     // on the ground: weight on the nose wheel
    "/sim/speed-up",                         // time factor
    "/velocities/airspeed-kt",               // indicated airspeed, knots
    "/controls/engines/engine[0]/throttle",  // throttle, 0 to 1
};

// Where the selections written into the block go.
namespace Writes {
constexpr const char* kHeadingLock = "/autopilot/locks/heading";  // "true-heading-hold" or ""
constexpr const char* kHeading = "/autopilot/settings/true-heading-deg";
constexpr const char* kAltitudeLock = "/autopilot/locks/altitude";  // "altitude-hold" or ""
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

}  // namespace

FlightGearWorld::FlightGearWorld(const std::string& host, uint16_t port)
    : link_(std::make_unique<FlightGearLink>(
          host, port, std::vector<std::string>(kFlightGearReads, kFlightGearReads + kReadCount))) {}

void FlightGearWorld::Send(const std::string& property, const std::string& value) {
    auto it = sent_.find(property);
    if (it != sent_.end() && it->second == value) return;
    sent_[property] = value;
    link_->Set(property, value);
}

void FlightGearWorld::SayOnce(SimStub& stub, const std::string& key, const std::string& text) {
    if (!said_.insert(key).second) return;
    stub.Notice(text);
}

void FlightGearWorld::Advance(SimStub& stub, double) {
    StubState& s = stub.State();
    // A time factor set on the stand-in goes to FlightGear.
    // (Not through Send: FlightGear's own keys change it too, so the same value may be due again.)
    if (s.timeFactor != timeFactorRead_ && s.timeFactor != timeFactorSent_) {
        timeFactorSent_ = s.timeFactor;
        link_->Set("/sim/speed-up", Number(s.timeFactor));
    }

    const std::optional<FlightGearLink::Answer> a = link_->Latest();
    const auto now = FlightGearLink::Clock::now();
    answering_ = a && std::chrono::duration<double>(now - a->received).count() < kStaleSeconds;
    const double wallSeconds = lastAdvance_ == FlightGearLink::Clock::time_point{}
                                   ? 0.0
                                   : std::chrono::duration<double>(now - lastAdvance_).count();
    lastAdvance_ = now;
    if (!answering_ || a->round == round_) return;
    round_ = a->round;
    const std::vector<double>& v = a->values;
    s.latitude = v[kLatitude];
    s.longitude = v[kLongitude];
    s.altitudeFt = v[kAltitude];
    s.headingTrue = Wrap360(v[kHeading]);
    s.tasKt = v[kTrueAirspeed];
    groundSpeedKt_ = v[kGroundSpeed];
    s.vsFpm = v[kVerticalSpeed] * 60.0;
    s.magvarEast = v[kMagneticVariation];
    // The wind at the aircraft holds at every height: the surface reaches the top of the block's
    // range, the layers are empty.
    s.wind[0] = WindLayer{Wrap360(v[kWindFrom]), v[kWindSpeed], 0.0, 65535.0};
    for (int l = 1; l <= 3; ++l)
        s.wind[l] = WindLayer{};
    s.clockSeconds = v[kHour] * 3600 + v[kMinute] * 60 + v[kSecond];
    s.onGround = v[kOnGround] != 0;
    s.timeFactor = timeFactorRead_ = v[kSpeedUp];
    if (timeFactorSent_ >= 0 && std::fabs(timeFactorSent_ - v[kSpeedUp]) > 1e-3)
        s.timeFactor = timeFactorSent_;  // on its way
    else
        timeFactorSent_ = -1;
    WatchSpeed(stub, v, wallSeconds);
}

// A speed target the aircraft does not reach at full throttle is beyond it.
void FlightGearWorld::WatchSpeed(SimStub& stub, const std::vector<double>& v, double wallSeconds) {
    const auto lock = sent_.find(Writes::kSpeedLock);
    if (lock == sent_.end() || lock->second.empty()) {
        shortOfSpeedSeconds_ = 0;
        return;
    }
    const double kt = speedTargetKt_;
    if (v[kThrottle] >= 0.99 && v[kIndicatedAirspeed] < kt - kSpeedShortKt)
        shortOfSpeedSeconds_ += wallSeconds * v[kSpeedUp];
    else
        shortOfSpeedSeconds_ = 0;
    if (shortOfSpeedSeconds_ >= kSpeedShortSeconds)
        SayOnce(stub, "speed",
                Format("FlightGear: the aircraft cannot reach the speed target "
                       "(%d kt at full throttle, %d kt asked); the FMS goes on",
                       static_cast<int64_t>(v[kIndicatedAirspeed]), static_cast<int64_t>(kt)));
}

void FlightGearWorld::Selected(SimStub& stub) {
    const AutopilotSelection ap = stub.Autopilot();
    const double magvar = stub.State().magvarEast;
    const StubVersion version = stub.Version();
    auto raw = [&](Item item) { return stub.RawValueOf(item); };

    Send(Writes::kHeading, Number(Wrap360(ap.headingMag + magvar)));
    Send(Writes::kHeadingLock, ap.master && ap.headingHold ? "true-heading-hold" : "");
    Send(Writes::kAltitude, Number(ap.altitudeFt));
    Send(Writes::kAltitudeLock, ap.master && ap.altitudeHold ? "altitude-hold" : "");
    if (ap.vsFpm) {
        Send(Writes::kVerticalSpeed, Number(*ap.vsFpm));
        if (ap.master && ap.altitudeHold && *ap.vsFpm != 0)
            SayOnce(stub, "vs",
                    "FlightGear: the generic autopilot's altitude hold climbs and descends at "
                    "its own rate; the vertical-speed target is not flown");
    }
    if (version != StubVersion::FS6) {
        speedTargetKt_ = ap.speedKt;
        Send(Writes::kSpeed, Number(ap.speedKt));
        const bool speed = ap.master && ap.autothrottle && ap.speedHold && !ap.machHold;
        Send(Writes::kSpeedLock, speed ? "speed-with-throttle" : "");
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
    const FlightGearLink::Figures f = link_->Stats();
    return Format("flightgear %s:%d\n", link_->Host().c_str(),
                  static_cast<int64_t>(link_->Port())) +
           Format("answering %d\n", static_cast<int64_t>(answering_ ? 1 : 0)) + "groundspeed " +
           Format("%.6f", groundSpeedKt_) + "\n" +
           Format("rounds %d\n", static_cast<int64_t>(f.rounds)) +
           Format("roundtrip %.1f/%.1f/%.1f\n", f.lastRoundTripMs, f.meanRoundTripMs,
                  f.maxRoundTripMs);
}

}  // namespace volmira::stub
