/*
 * Connects to a simulator, reads its raw values in batches, turns them into an aircraft state and
 * writes values back. OpenSimulatorLink must come first, since it picks the version and the data
 * map that reads and conversions go by. ReadSimulatorState queues reads into the link's raw
 * values, has the client process them, then calls ConvertSimulatorState. Raw values and aircraft
 * state outlive a read, so whatever a read does not fill keeps its earlier content. SendWrites
 * puts a whole list of writes into one batch.
 */
#include <cmath>
#include <cstring>

#include "navdata/settings.h"
#include "simlink/sim_link.h"

namespace volmira {
namespace {

constexpr double kTwoPowMinus32 = 1.0 / 4294967296.0;
constexpr double kTwoPowMinus16 = 1.0 / 65536.0;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kLatitudeUnit = 8.9984275577e-6;     // degrees per unit of the high part
constexpr double kLongitudeUnit = 8.381903171539e-8;  // 360 / 2^32
constexpr double kAltitudeFractionUnit = 1.4551901350592279e-11;
constexpr double kRadiansPerDegree = 0.017453292;

// A size other than 1 or 2 takes four bytes, so the size must be the entry's own: 34 12 is 0x1234
// at size 2.
uint32_t Unsigned(const RawValue& v, uint32_t size) {
    switch (size) {
        case 1:
            return v.bytes[0];
        case 2:
            return static_cast<uint32_t>(v.bytes[0] | v.bytes[1] << 8);
        default:
            return static_cast<uint32_t>(v.bytes[0]) | static_cast<uint32_t>(v.bytes[1]) << 8 |
                   static_cast<uint32_t>(v.bytes[2]) << 16 |
                   static_cast<uint32_t>(v.bytes[3]) << 24;
    }
}

// Narrows to the entry's width before widening, so its own top bit is the sign: FF FF is -1 at
// size 2, while FF FF 00 00 is 65535 at size 4.
int32_t Signed(const RawValue& v, uint32_t size) {
    const uint32_t u = Unsigned(v, size);
    switch (size) {
        case 1:
            return static_cast<int8_t>(static_cast<uint8_t>(u));
        case 2:
            return static_cast<int16_t>(static_cast<uint16_t>(u));
        default:
            return static_cast<int32_t>(u);
    }
}

int32_t Signed32(const RawValue& v) {
    return Signed(v, 4);
}
int32_t Signed16(const RawValue& v) {
    return Signed(v, 2);
}
uint32_t Unsigned16(const RawValue& v) {
    return Unsigned(v, 2);
}

// Bytes are zero-extended; the 32-bit clock values of FS2000 are signed, its 16-bit second not.
int32_t ClockValue(const RawValue& v, const SimEntry& e) {
    if (e.size == 4) return Signed32(v);
    return static_cast<int32_t>(Unsigned(v, e.size));
}

// (high + low 2^-32) units, or (high - low 2^-32) units for a negative high part; the low
// part is taken as a signed number.
double Position(const RawValue& high, const RawValue& low, double unit) {
    // With a low part of 0x40000000, l is 0.25: a high part of 10 gives 10.25 units, and one of
    // -10 gives -10.25.
    const double h = Signed32(high);
    const double l = Signed32(low) * kTwoPowMinus32;
    return (h >= 0 ? h + l : h - l) * unit;
}

void Queue(FS6IPC_Client& client, const SimEntry& e, RawValue& v) {
    // An entry that is not present stays out of the batch, and its raw value is left as it was.
    if (e.Present()) client.QueueRead(e.offset, e.size, v.bytes);
}

}  // namespace

void OpenSimulatorLink(SimLink& link, const std::string& simVersion, WindowHandle simWindow,
                       const Settings& settings) {
    link.version = ParseSimVersion(simVersion);
    link.map = SimDataMapFor(link.version);
    const int32_t timeout = settings.ReadInteger("COMMON", "TIMEOUT", kDefaultSimTimeoutMs);
    link.client.Open(simWindow, kSimLinkViewSize, static_cast<uint32_t>(timeout));
    link.client.MarkLockCreated();
}

bool ReadSimulatorState(SimLink& link, AircraftState& aircraft) {
    const SimDataMap& m = link.map;
    SimRawValues& r = link.raw;
    FS6IPC_Client& c = link.client;
    const bool fs2000 = link.version == SimVersionId::FS2000;

    c.BeginRequests();
    Queue(c, m.heading, r.heading);
    Queue(c, m.magneticVariation, r.magneticVariation);
    Queue(c, m.altitudeMetres, r.altitudeMetres);
    Queue(c, m.altitudeFraction, r.altitudeFraction);
    Queue(c, m.trueAirspeed, r.trueAirspeed);
    Queue(c, m.latitudeHigh, r.latitudeHigh);
    Queue(c, m.latitudeLow, r.latitudeLow);
    Queue(c, m.longitudeHigh, r.longitudeHigh);
    Queue(c, m.longitudeLow, r.longitudeLow);
    Queue(c, m.verticalSpeed, r.verticalSpeed);
    Queue(c, m.apHeadingValue, r.apHeadingValue);
    Queue(c, m.apAltitudeHold, r.apAltitudeHold);
    Queue(c, m.apAltitudeValue, r.apAltitudeValue);
    if (!fs2000) {
        Queue(c, m.clockHour, r.clockHour);
        Queue(c, m.clockMinute, r.clockMinute);
        Queue(c, m.clockSecond, r.clockSecond);
        Queue(c, m.surfaceWindSpeed, r.surfaceWindSpeed);
        Queue(c, m.surfaceWindDirection, r.surfaceWindDirection);
        Queue(c, m.surfaceWindCeiling, r.surfaceWindCeiling);
        for (int layer = 2; layer >= 0; --layer) {
            const WindLayerEntries& e = m.windLayer[layer];
            RawWindLayer& v = r.windLayer[layer];
            Queue(c, e.speed, v.speed);
            Queue(c, e.direction, v.direction);
            Queue(c, e.base, v.base);
            Queue(c, e.ceiling, v.ceiling);
        }
    } else {
        Queue(c, m.surfaceWindSpeed, r.surfaceWindSpeed);
        Queue(c, m.surfaceWindDirection, r.surfaceWindDirection);
        Queue(c, m.clockHour, r.clockHour);
        Queue(c, m.clockMinute, r.clockMinute);
        Queue(c, m.clockSecond, r.clockSecond);
    }
    Queue(c, m.onGround, r.onGround);
    // Process must run before the conversion, as it fills the raw values queued above. The result
    // is false only if it fails while the client is still open; the conversion runs either way.
    const bool answered = c.Process() || !c.IsOpen();

    ConvertSimulatorState(link.version, m, r, aircraft);
    return answered;
}

void ConvertSimulatorState(SimVersionId version, const SimDataMap& m, const SimRawValues& r,
                           AircraftState& a) {
    a.trueHeading = NormaliseAngle(Signed32(r.heading) * kTwoPowMinus32 * 360.0);

    double variation =
        Signed(r.magneticVariation, m.magneticVariation.size) * kTwoPowMinus16 * 360.0;
    // Makes both widths agree: the bits 0xE000 are -45 degrees at size 2, but at size 4 they read
    // as 57344, which is 315 and becomes -45 here.
    if (variation > 180.0) variation -= 360.0;
    // The amount to add to a true angle to get a magnetic one: variation 10 turns true 90 into
    // magnetic 80.
    const double magMinusTrue = -variation;
    a.magHeading = NormaliseAngle(a.trueHeading + magMinusTrue);

    a.latitude = Position(r.latitudeHigh, r.latitudeLow, kLatitudeUnit);
    a.longitude = Position(r.longitudeHigh, r.longitudeLow, kLongitudeUnit);
    a.trueAirspeed = Signed32(r.trueAirspeed) * (1.0 / 128.0);
    a.altitude =
        (Signed32(r.altitudeMetres) + Signed32(r.altitudeFraction) * kAltitudeFractionUnit) *
        kFeetPerMetre;

    a.apHeading = Signed32(r.apHeadingValue) * (1.0 / 182.0);
    a.apAltitudeHold = Unsigned(r.apAltitudeHold, 4) != 0;
    a.apAltitude = Signed32(r.apAltitudeValue) * (1.0 / 19980.0);

    a.clockHour = ClockValue(r.clockHour, m.clockHour);
    a.clockMinute = ClockValue(r.clockMinute, m.clockMinute);
    a.clockSecond = ClockValue(r.clockSecond, m.clockSecond);

    // Width and scale depend on the version: a raw -200 gives 600 for FS98, a raw 130 gives 100
    // for FS2000. Another version leaves the field as the caller passed it.
    if (version == SimVersionId::FS98) a.verticalSpeed = Signed16(r.verticalSpeed) * -3.0;
    if (version == SimVersionId::FS2000) a.verticalSpeed = Signed32(r.verticalSpeed) * (1.0 / 1.3);

    a.windSpeed = 0.0;
    a.windDirection = 0.0;
    auto directionOf = [&](const RawValue& raw) {
        // Subtracting magMinusTrue adds the variation: raw 0x4000 is 90 degrees, and variation 10
        // makes it 100. The sum may leave the circle, so the chosen direction is normalised
        // afterwards.
        return Signed16(raw) * kTwoPowMinus16 * 360.0 - magMinusTrue;
    };
    if (version == SimVersionId::FS2000) {
        a.windSpeed = Signed16(r.surfaceWindSpeed);
        a.windDirection = directionOf(r.surfaceWindDirection);
    } else {
        // Layer 1, 2, 3, then the surface: where layers overlap the last match wins.
        for (int layer = 0; layer < 3; ++layer) {
            const RawWindLayer& v = r.windLayer[layer];
            const double base = Unsigned16(v.base) * kFeetPerMetre;
            const double ceiling = Unsigned16(v.ceiling) * kFeetPerMetre;
            // Limits are converted to feet to match the altitude: 1000 m is 3280.84 ft. Both ends
            // count. Below zero no layer fits, and the wind stays 0.
            if (base <= a.altitude && a.altitude <= ceiling) {
                a.windSpeed = Signed16(v.speed);
                a.windDirection = directionOf(v.direction);
            }
        }
        const double ceiling = Unsigned16(r.surfaceWindCeiling) * kFeetPerMetre;
        if (0.0 <= a.altitude && a.altitude <= ceiling) {
            a.windSpeed = Signed16(r.surfaceWindSpeed);
            a.windDirection = directionOf(r.surfaceWindDirection);
        }
    }
    a.windDirection = NormaliseAngle(a.windDirection);

    // The wind triangle; onGround is still the value of the previous read.
    if (a.windSpeed > 0.0 && !a.onGround) {
        const double x = a.trueAirspeed >= a.windSpeed
                             ? std::trunc(a.trueAirspeed + 20.0)
                             : std::trunc(a.trueAirspeed + a.windSpeed + 100.0);
        const double angle = (a.trueHeading - a.windDirection) * kRadiansPerDegree;
        // Law of cosines, with the direction the wind blows from: heading 90, wind 20 from 90 and
        // airspeed 100 give sqrt(400 + 10000 - 4000) = 80.
        a.groundSpeed = std::sqrt(a.windSpeed * a.windSpeed + a.trueAirspeed * a.trueAirspeed -
                                  2.0 * a.windSpeed * a.trueAirspeed * std::cos(angle));
        a.driftAngle =
            -std::atan2(a.windSpeed * std::sin(angle), x - a.windSpeed * std::cos(angle)) *
            (1.0 / kRadiansPerDegree);
        // Wind from the right gives a positive drift angle, so subtracting it puts the track to
        // the left of the heading.
        a.trueTrack = NormaliseAngle(a.trueHeading - a.driftAngle);
        a.magTrack = NormaliseAngle(a.trueTrack + magMinusTrue);
    } else {
        a.groundSpeed = a.trueAirspeed;
        a.driftAngle = 0.0;
        a.trueTrack = a.trueHeading;
        a.magTrack = a.magHeading;
    }
    // The negated test also catches NaN, which the square root of a value rounded below zero would
    // give.
    if (!(a.groundSpeed >= 0.0)) a.groundSpeed = 0.0;
    // Without this, zero airspeed in wind would give the wind speed as ground speed.
    if (a.trueAirspeed == 0.0) a.groundSpeed = 0.0;

    // Only exactly 1 counts as on the ground. This must stay behind the wind triangle; other
    // versions leave the field alone.
    if (version == SimVersionId::FS98 || version == SimVersionId::FS2000)
        a.onGround = Unsigned16(r.onGround) == 1;
}

bool QueueWriteValue(FS6IPC_Client& client, const SimEntry& entry, int64_t value) {
    if (!entry.Present() || entry.size > 8) return false;
    uint8_t bytes[8];
    const uint64_t u = static_cast<uint64_t>(value);
    // Shifting gives little-endian order on any host. Of the eight bytes, entry.size go out:
    // 0x12345 at size 2 is sent as 45 23.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(u >> (8 * i));
    return client.QueueWrite(entry.offset, entry.size, bytes);
}

bool SendWrites(SimLink& link, const std::vector<SimWrite>& writes) {
    bool open = false;
    for (const SimWrite& w : writes) {
        if (!w.entry.Present()) continue;
        // The batch begins at the first entry that is present, so a list with nothing to write
        // sends nothing and counts as success.
        if (!open) {
            if (!link.client.BeginRequests()) continue;
            open = true;
        }
        QueueWriteValue(link.client, w.entry, w.value);
    }
    return !open || link.client.Process();
}

}  // namespace volmira
