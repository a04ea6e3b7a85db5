// Where each simulator value lives in the simulator's global data block, per version: an
// offset and a size in bytes. An entry of size 0 does not exist for that version and is never
// read or written there.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace volmira {

enum class SimVersionId { None, FS6, FS98, FS2000 };

// "FS6", "FS98", "FS2000" (exactly); None for anything else.
SimVersionId ParseSimVersion(const std::string& simVersion);
const char* SimVersionName(SimVersionId version);  // "" for None

struct SimEntry {
    uint32_t offset = 0;
    uint32_t size = 0;  // bytes; 0: not offered by this version
    bool Present() const { return size > 0; }
};

struct WindLayerEntries {
    SimEntry speed;      // signed 16-bit, knots
    SimEntry direction;  // signed 16-bit, 65536 = 360 degrees, magnetic
    SimEntry base;       // unsigned 16-bit, metres
    SimEntry ceiling;    // unsigned 16-bit, metres
};

struct SimDataMap {
    // Read by ReadSimulatorState.
    SimEntry heading;            // signed 32-bit, 2^32 = 360 degrees, true
    SimEntry magneticVariation;  // signed 16- or 32-bit, 65536 = 360 degrees
    SimEntry altitudeMetres;     // signed 32-bit, whole metres
    SimEntry altitudeFraction;   // 32-bit, used as signed
    SimEntry trueAirspeed;       // signed 32-bit, knots x 128
    SimEntry latitudeHigh, latitudeLow;
    SimEntry longitudeHigh, longitudeLow;
    SimEntry verticalSpeed;    // FS98 signed 16-bit, FS2000 signed 32-bit
    SimEntry apHeadingValue;   // signed 32-bit, degrees x 182
    SimEntry apAltitudeHold;   // 0 off, else on
    SimEntry apAltitudeValue;  // signed 32-bit, feet x 19980
    SimEntry clockHour, clockMinute, clockSecond;
    SimEntry surfaceWindSpeed, surfaceWindDirection, surfaceWindCeiling;  // FS2000: no ceiling
    std::array<WindLayerEntries, 3> windLayer;  // [0] is layer 1; FS6 and FS98 only
    SimEntry onGround;                          // 16-bit, 1 on the ground

    // Written by the autopilot and radio steps.
    SimEntry apMaster;
    SimEntry apHeadingHold;
    SimEntry apSpeedHold;
    SimEntry apSpeedValue;
    SimEntry apMachHold;
    SimEntry apMachValue;
    SimEntry apVsValue;
    SimEntry autothrottleArm;
    SimEntry apVsHold2000;
    SimEntry adfFreq;
    SimEntry nav1Freq;
    SimEntry nav2Freq;
    SimEntry navSelect;
    SimEntry radioSelect;
    SimEntry nav1Obs;
    SimEntry nav2Obs;
};

// The map of that version; every entry empty for None.
SimDataMap SimDataMapFor(SimVersionId version);

}  // namespace volmira
