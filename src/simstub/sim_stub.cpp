/*
 * Keeps a simulated aircraft in two forms: StubState in plain units, and a byte block laid out as
 * the chosen version has it. Publish encodes the state into the block, and ReadStateItems decodes
 * written items back into the state, so after a change to either side the matching call must
 * follow. Autopilot selections live in the block alone and are decoded by Autopilot when needed.
 * Step lets the current world move the state, by default through Fly, while Serve runs a client's
 * batch and passes its writes on to the state and the world.
 */
#include "simstub/sim_stub.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "navdata/text.h"

namespace volmira::stub {
namespace {

constexpr double kFeetPerMetre = 3.28084;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwo32 = 4294967296.0;
constexpr double kLatitudeUnit = 90.0 / 10001750.0;  // degrees per unit of the high half
constexpr double kLongitudeUnit = 360.0 / kTwo32;
constexpr double kSecondsPerDay = 86400.0;

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

double Wrap360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which is outside the
    // range.
    return d >= 360.0 ? 0.0 : d;
}

// The result lies above -180 and up to 180: 350 becomes -10, and 180 stays 180.
double Wrap180(double degrees) {
    double d = Wrap360(degrees);
    return d > 180.0 ? d - 360.0 : d;
}

// The wind items of the surface and the three layers: speed, direction, base, ceiling (the
// surface has no base).
struct WindItems {
    Item speed, direction, base, ceiling;
};
// The order matches StubState's wind array, with the surface at 0; Item::Count marks the missing
// base.
constexpr WindItems kWindItems[4] = {
    {Item::SurfaceWindSpeed, Item::SurfaceWindDirection, Item::Count, Item::SurfaceWindCeiling},
    {Item::Layer1WindSpeed, Item::Layer1WindDirection, Item::Layer1Base, Item::Layer1Ceiling},
    {Item::Layer2WindSpeed, Item::Layer2WindDirection, Item::Layer2Base, Item::Layer2Ceiling},
    {Item::Layer3WindSpeed, Item::Layer3WindDirection, Item::Layer3Base, Item::Layer3Ceiling},
};

// Longitude in [-180, 180): 180 east is 180 west.
double WrapLongitude(double degrees) {
    return Wrap360(degrees + 180.0) - 180.0;
}

int64_t Round(double v) {
    return static_cast<int64_t>(std::llround(v));
}

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
    return std::min(std::max(v, lo), hi);
}

// Angle in 16 bits: 65536 = 360 degrees.
int64_t Angle16(double degrees) {
    // The mask catches rounding up to a full circle: 359.999 degrees gives 65536, which becomes 0.
    return Round(Wrap360(degrees) * 65536.0 / 360.0) & 0xFFFF;
}

// A position as a 64-bit fixed-point number split into its halves.
void Split(double units, int64_t& high, int64_t& low) {
    // The low half counts upwards from the high one even below zero: -1.5 splits into -2 and
    // 0x80000000, and Join gives -2 + 0.5 again.
    const int64_t v = Round(units * kTwo32);
    high = v >> 32;  // arithmetic: the high half keeps the sign
    low = static_cast<int64_t>(static_cast<uint32_t>(v));
}

double Join(int64_t high, int64_t low) {
    return static_cast<double>(high) + static_cast<double>(static_cast<uint32_t>(low)) / kTwo32;
}

// Standard atmosphere below 36089 ft and above it (isothermal), for the speed holds.
double DensityRatio(double altitudeFt) {
    // The ratio to sea level: 1 at 0 ft and about 0.297 at 36089 ft, where the two formulas meet.
    if (altitudeFt < 36089.0) return std::pow(1.0 - 6.87559e-6 * altitudeFt, 4.25588);
    return 0.29707 * std::exp(-(altitudeFt - 36089.0) / 20806.0);
}

double SpeedOfSoundKt(double altitudeFt) {
    const double theta = altitudeFt < 36089.0 ? 1.0 - 6.87559e-6 * altitudeFt : 0.75187;
    return 661.4786 * std::sqrt(std::max(theta, 0.01));
}

}  // namespace

const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::Late:
            return "late";
        case Fault::Zero:
            return "zero";
        case Fault::Silent:
            return "silent";
        case Fault::Closed:
            return "close";
    }
    return "";
}

SimStub::SimStub(StubVersion version)
    : version_(version), world_(std::make_unique<KinematicWorld>()) {
    // The autopilot starts off, selecting what the aircraft does.
    Put(Item::ApHeadingValue, Angle16(state_.headingTrue - state_.magvarEast));
    // The block holds the altitude in 65536ths of a metre.
    Put(Item::ApAltitudeValue, Round(state_.altitudeFt * kMetresPerFoot * 65536.0));
    const double speedKt = 250.0, mach = 0.78;
    // FS98 takes whole knots, the others 65536ths of a knot: 250 or 16384000.
    Put(Item::ApSpeedValue, version == StubVersion::FS98 ? Round(speedKt) : Round(speedKt * 65536));
    Put(Item::ApMachValue, Round(mach * 65535.0));
    Put(Item::NavSelector, 256);
    Publish();
}

void SimStub::Put(Item item, int64_t value) {
    const std::optional<Place> p = PlaceOf(version_, item);
    // An item that this version lacks is skipped silently, so callers need not ask the version
    // first.
    if (!p) return;
    const uint64_t u = static_cast<uint64_t>(value);
    // Little-endian, keeping only the low bytes that fit; callers clamp where a value must not
    // wrap.
    for (uint32_t i = 0; i < p->size; ++i)
        block_[p->offset + i] = static_cast<uint8_t>(u >> (8 * i));
}

std::optional<int64_t> SimStub::Get(Item item) const {
    const std::optional<Place> p = PlaceOf(version_, item);
    if (!p) return std::nullopt;
    uint64_t u = 0;
    for (uint32_t i = 0; i < p->size; ++i)
        u |= static_cast<uint64_t>(block_[p->offset + i]) << (8 * i);
    // Extends the sign of a short item: two bytes 0xFFFF have the sign bit 0x8000 set, so the bits
    // above are filled and the result is -1. Eight bytes already fill the word.
    if (IsSignedItem(version_, item) && p->size < 8) {
        const uint64_t sign = uint64_t{1} << (8 * p->size - 1);
        if (u & sign) u |= ~((sign << 1) - 1);
    }
    return static_cast<int64_t>(u);
}

std::optional<int64_t> SimStub::RawValueOf(Item item) const {
    return Get(item);
}

void SimStub::Publish() {
    const StubState& s = state_;
    const bool fs2000 = version_ == StubVersion::FS2000;
    // Put keeps the low bytes: 180 to 360 degrees become the negative half.
    Put(Item::Heading, Round(Wrap360(s.headingTrue) / 360.0 * kTwo32));
    const int64_t variation = Round(Wrap180(s.magvarEast) * 65536.0 / 360.0);
    // Where the value is clamped, 180 degrees would be 32768 and wrap to the negative side in 16
    // bits; it becomes 32767.
    Put(Item::MagneticVariation, fs2000 ? variation : Clamp(variation, -32768, 32767));

    const double metres = s.altitudeFt * kMetresPerFoot;
    // Floor keeps the fraction positive below sea level: -0.5 m is stored as -1 and a half.
    const double whole = std::floor(metres);
    Put(Item::AltitudeMetres, Truncate(whole));
    // A fraction just under 1 can round to 2^32, whose low four bytes are 0, and the altitude
    // would drop by a metre; hence the cap.
    Put(Item::AltitudeFraction, std::min<int64_t>(Round((metres - whole) * kTwo32), 0xFFFFFFFF));
    Put(Item::TrueAirspeed, Round(s.tasKt * 128.0));

    int64_t high, low;
    Split(s.latitude / kLatitudeUnit, high, low);
    Put(Item::LatitudeHigh, high);
    Put(Item::LatitudeLow, low);
    // Wrapped first, because +180 degrees would scale to 2^63, one more than int64_t holds, while
    // -180 just fits.
    Split(WrapLongitude(s.longitude) / kLongitudeUnit, high, low);
    Put(Item::LongitudeHigh, high);
    Put(Item::LongitudeLow, low);

    // FS98 counts in steps of 3 ft/min with the sign reversed: a climb of 1500 ft/min is stored as
    // -500.
    if (version_ == StubVersion::FS98)
        Put(Item::VerticalSpeed, Clamp(Round(-s.vsFpm / 3.0), -32768, 32767));
    if (fs2000) Put(Item::VerticalSpeed, Round(s.vsFpm * 1.3));

    const int64_t seconds = Truncate(std::floor(s.clockSeconds));
    Put(Item::ClockHour, seconds / 3600);
    Put(Item::ClockMinute, seconds / 60 % 60);
    Put(Item::ClockSecond, seconds % 60);

    for (int i = 0; i < 4; ++i) {
        const WindLayer& w = s.wind[i];
        const WindItems& items = kWindItems[i];
        Put(items.speed, Clamp(Round(w.speedKt), -32768, 32767));
        // The state keeps true directions and the block magnetic ones: 270 true with 10 east
        // variation is stored as 260.
        Put(items.direction, Angle16(w.directionTrue - s.magvarEast));
        if (items.base != Item::Count) Put(items.base, Clamp(Round(w.baseM), 0, 65535));
        Put(items.ceiling, Clamp(Round(w.ceilingM), 0, 65535));
    }
    Put(Item::OnGround, s.onGround ? 1 : 0);
}

// A write into state items changes the state, as when the simulator takes a new position.
void SimStub::ReadStateItems(uint32_t offset, uint32_t size) {
    // True if the write overlaps any byte of the item. Only touched items are decoded, since the
    // block is coarser than the state and rereading the rest would round it. A touched item has a
    // place, so Get has a value for it.
    auto touched = [&](Item item) {
        const std::optional<Place> p = PlaceOf(version_, item);
        return p && offset < p->offset + p->size && p->offset < offset + size;
    };
    auto value = [&](Item item) { return static_cast<double>(*Get(item)); };
    StubState& s = state_;
    if (touched(Item::Heading)) s.headingTrue = Wrap360(value(Item::Heading) / kTwo32 * 360.0);
    // Taken before the winds below, whose magnetic directions are turned to true with this
    // variation when one batch writes both.
    if (touched(Item::MagneticVariation))
        s.magvarEast = Wrap180(value(Item::MagneticVariation) * 360.0 / 65536.0);
    // Writing one half rereads both; the other half still holds what was last published or
    // written.
    if (touched(Item::AltitudeMetres) || touched(Item::AltitudeFraction))
        s.altitudeFt =
            (value(Item::AltitudeMetres) +
             static_cast<double>(static_cast<uint32_t>(*Get(Item::AltitudeFraction))) / kTwo32) *
            kFeetPerMetre;
    if (touched(Item::TrueAirspeed)) s.tasKt = value(Item::TrueAirspeed) / 128.0;
    if (touched(Item::LatitudeHigh) || touched(Item::LatitudeLow))
        s.latitude = Join(*Get(Item::LatitudeHigh), *Get(Item::LatitudeLow)) * kLatitudeUnit;
    if (touched(Item::LongitudeHigh) || touched(Item::LongitudeLow))
        s.longitude = Join(*Get(Item::LongitudeHigh), *Get(Item::LongitudeLow)) * kLongitudeUnit;
    if (touched(Item::VerticalSpeed))
        s.vsFpm = version_ == StubVersion::FS98 ? value(Item::VerticalSpeed) * -3.0
                                                : value(Item::VerticalSpeed) / 1.3;
    if (touched(Item::ClockHour) || touched(Item::ClockMinute) || touched(Item::ClockSecond)) {
        // The block has whole seconds only, so the running fraction is carried over and a clock
        // write does not set it back.
        const double fraction = s.clockSeconds - std::floor(s.clockSeconds);
        s.clockSeconds = std::fmod(value(Item::ClockHour) * 3600 + value(Item::ClockMinute) * 60 +
                                       value(Item::ClockSecond) + fraction,
                                   kSecondsPerDay);
        if (s.clockSeconds < 0) s.clockSeconds += kSecondsPerDay;
    }
    for (int i = 0; i < 4; ++i) {
        WindLayer& w = s.wind[i];
        const WindItems& items = kWindItems[i];
        if (touched(items.speed)) w.speedKt = value(items.speed);
        if (touched(items.direction))
            w.directionTrue = Wrap360(value(items.direction) * 360.0 / 65536.0 + s.magvarEast);
        if (items.base != Item::Count && touched(items.base)) w.baseM = value(items.base);
        if (touched(items.ceiling)) w.ceilingM = value(items.ceiling);
    }
    if (touched(Item::OnGround)) s.onGround = *Get(Item::OnGround) == 1;
}

bool SimStub::PutRaw(uint32_t offset, uint32_t size, uint64_t value) {
    // The offset is tested first so that the subtraction cannot wrap; adding offset and size could
    // overflow.
    if (size > 8 || offset > kBlockSize || size > kBlockSize - offset) return false;
    for (uint32_t i = 0; i < size; ++i)
        block_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    // Unlike Serve, this neither records the write nor tells the world of a selection.
    ReadStateItems(offset, size);
    Publish();
    return true;
}

void SimStub::SetWorld(std::unique_ptr<World> world) {
    world_ = std::move(world);
    // An advance of zero seconds gives the new world the chance to set the state before it is
    // published.
    world_->Advance(*this, 0);
    Publish();
}

BatchResult SimStub::Serve(uint8_t* view, size_t viewSize) {
    // A simulator that stopped answering leaves the batch as it came.
    if (!world_->Answering()) return {};
    std::vector<std::pair<uint32_t, uint32_t>> written;
    const BatchResult r =
        ServeBatch(block_.data(), block_.size(), view, viewSize,
                   [&](uint32_t offset, const uint8_t* bytes, uint32_t size) {
                       written.emplace_back(offset, size);
                       if (!recordWrites) return;
                       // The oldest record makes room for the new one; the test for empty keeps a
                       // limit of 0 from erasing out of an empty vector.
                       if (writes_.size() >= maxRecordedWrites && !writes_.empty())
                           writes_.erase(writes_.begin());
                       writes_.push_back({offset, std::vector<uint8_t>(bytes, bytes + size)});
                   });
    if (!written.empty()) {
        // Decoded after the whole batch, so that items written by separate records, such as hour
        // and minute, are seen together. Writes carried out before a batch broke off count too.
        for (const auto& [offset, size] : written)
            ReadStateItems(offset, size);
        // The world is told once the state has the new values; Publish then replaces the written
        // state items with their encoded form.
        world_->Selected(*this);
        Publish();
    }
    return r;
}

std::vector<WriteRecord> SimStub::TakeWrites() {
    std::vector<WriteRecord> w;
    w.swap(writes_);
    return w;
}

AutopilotSelection SimStub::Autopilot() const {
    AutopilotSelection ap;
    auto on = [&](Item item) { return Get(item).value_or(0) != 0; };
    auto value = [&](Item item) { return static_cast<double>(Get(item).value_or(0)); };
    ap.master = on(Item::ApMaster);
    ap.headingHold = on(Item::ApHeadingHold);
    ap.altitudeHold = on(Item::ApAltitudeHold);
    ap.speedHold = on(Item::ApSpeedHold);
    ap.machHold = on(Item::ApMachHold);
    ap.autothrottle = on(Item::AutothrottleArm);
    // The mask undoes a sign extension: 270 degrees is 49152, which a signed 16-bit item would
    // return as -16384.
    ap.headingMag =
        static_cast<double>(Get(Item::ApHeadingValue).value_or(0) & 0xFFFF) * 360.0 / 65536.0;
    ap.altitudeFt = value(Item::ApAltitudeValue) / 65536.0 / kMetresPerFoot;
    // For other versions vsFpm stays unset, and Fly then climbs at its fixed rate.
    if (version_ == StubVersion::FS98) {
        ap.vsFpm = value(Item::ApVsValue);
        ap.speedKt = value(Item::ApSpeedValue);
    } else if (version_ == StubVersion::FS2000) {
        ap.vsFpm = value(Item::ApVsValue) / 65536.0;
        ap.speedKt = value(Item::ApSpeedValue) / 65536.0;
    }
    ap.mach = value(Item::ApMachValue) / 65535.0;
    return ap;
}

WindLayer SimStub::WindAtAircraft() const {
    // Layer 1, 2, 3, then the surface: where they overlap the last that holds the altitude wins.
    WindLayer calm;
    // Calm applies where no layer holds the altitude. The result is returned as a copy, so
    // pointing at this local is fine.
    const WindLayer* found = &calm;
    const double alt = state_.altitudeFt;
    for (int i : {1, 2, 3, 0}) {
        const WindLayer& w = state_.wind[i];
        const double base = i == 0 ? 0.0 : w.baseM * kFeetPerMetre;
        if (base <= alt && alt <= w.ceilingM * kFeetPerMetre) found = &w;
    }
    return *found;
}

double SimStub::ModuleVariable(uint32_t token) const {
    const WindLayer w = WindAtAircraft();
    if (token == 343) return w.speedKt;
    if (token == 344) return Wrap360(w.directionTrue - state_.magvarEast);
    return 0.0;
}

void KinematicWorld::Advance(SimStub& stub, double realSeconds) {
    double seconds = realSeconds * stub.State().timeFactor;
    // Steps of at most one simulated second, so 2.5 s are flown as 1, 1 and 0.5 and the wind and
    // holds are looked at afresh for each. A time factor of 0 flies nothing.
    while (seconds > 0) {
        const double h = std::min(seconds, 1.0);
        stub.Fly(h);
        seconds -= h;
    }
}

void SimStub::Step(double realSeconds) {
    world_->Advance(*this, realSeconds);
    Publish();
}

void SimStub::Fly(double h) {
    StubState& s = state_;
    const AutopilotSelection ap = Autopilot();
    if (!s.onGround) {
        if (ap.master && ap.headingHold) {
            // The shorter way round: from 350 to 10 degrees is +20, not -340.
            const double turn = Wrap180(ap.headingMag + s.magvarEast - s.headingTrue);
            const double most = kTurnRateDegPerSec * h;
            s.headingTrue = Wrap360(s.headingTrue + std::clamp(turn, -most, most));
        }
        if (ap.master && ap.altitudeHold) {
            // Only the size of the selected vertical speed counts, the side of the target gives
            // the direction; unset or 0 means the fixed rate.
            const double rate = ap.vsFpm && *ap.vsFpm != 0 ? std::fabs(*ap.vsFpm) : kFixedVsFpm;
            const double togo = ap.altitudeFt - s.altitudeFt;
            // At 1800 ft/min a step of one second covers 30 ft: within that the target is set
            // exactly, otherwise the aircraft would swing about it.
            if (std::fabs(togo) <= rate * h / 60.0) {
                s.altitudeFt = ap.altitudeFt;
                s.vsFpm = 0;
            } else {
                s.vsFpm = std::copysign(rate, togo);
                s.altitudeFt += s.vsFpm * h / 60.0;
            }
        } else {
            // Without an altitude hold the last vertical speed goes on unchanged.
            s.altitudeFt += s.vsFpm * h / 60.0;
        }
        if (ap.autothrottle && (ap.machHold || ap.speedHold)) {
            // The Mach hold goes before the speed hold. Both become true airspeed at the altitude
            // just reached; the selected speed is divided by the root of the density ratio, which
            // is 1 at sea level.
            const double target = ap.machHold ? ap.mach * SpeedOfSoundKt(s.altitudeFt)
                                              : ap.speedKt / std::sqrt(DensityRatio(s.altitudeFt));
            const double most = kSpeedChangeKtPerSec * h;
            s.tasKt += std::clamp(target - s.tasKt, -most, most);
        }
    } else {
        s.vsFpm = 0;
    }

    const WindLayer w = s.onGround ? WindLayer{} : WindAtAircraft();
    // Wind directions say where the wind comes from, hence the minus: flying north at 100 kt into
    // a 20 kt wind from 360 leaves 80 kt.
    const double north =
        s.tasKt * std::cos(Radians(s.headingTrue)) - w.speedKt * std::cos(Radians(w.directionTrue));
    const double east =
        s.tasKt * std::sin(Radians(s.headingTrue)) - w.speedKt * std::sin(Radians(w.directionTrue));
    // Multiplied by knots this gives nautical miles, of which 60 make a degree of latitude: 120 kt
    // for 30 s is 1 nm, or 1/60 degree.
    const double nm = h / 3600.0;
    // Kept short of the poles because the next line divides by the cosine of this new latitude.
    s.latitude = std::clamp(s.latitude + north * nm / 60.0, -89.999, 89.999);
    s.longitude = WrapLongitude(s.longitude + east * nm / (60.0 * std::cos(Radians(s.latitude))));
    s.clockSeconds = std::fmod(s.clockSeconds + h, kSecondsPerDay);
}

}  // namespace volmira::stub
