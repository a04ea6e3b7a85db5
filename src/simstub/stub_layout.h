// The stand-in simulator's own description of its global data block: which item sits where
// in each version, and in which encoding. It is kept apart from the program's data map on
// purpose, so that an offset that is wrong on one side shows in the tests.
#pragma once

#include <cstdint>
#include <optional>

namespace volmira::stub {

enum class StubVersion { FS6, FS98, FS2000 };

const char* VersionName(StubVersion version);
std::optional<StubVersion> ParseVersion(const char* text);

inline constexpr uint32_t kBlockSize = 0x10000;

// Every item of the block the stand-in knows. The state items are written from the flight
// model at every step; the autopilot and radio items keep what is written into them.
enum class Item {
    // State.
    Heading,            // int32, 2^32 = 360 degrees, true
    MagneticVariation,  // int16 (int32 on FS2000), 65536 = 360 degrees, east positive
    AltitudeMetres,     // int32, whole metres
    AltitudeFraction,   // uint32, metres x 2^-32
    TrueAirspeed,       // int32, knots x 128
    LatitudeHigh,       // high half of a 64-bit number, units of 90/10001750 degrees x 2^32
    LatitudeLow,
    LongitudeHigh,  // high half of a 64-bit number, 360 degrees = 2^64
    LongitudeLow,
    VerticalSpeed,         // FS98: int16, ft/min / -3; FS2000: int32, ft/min x 1.3
    ClockHour,             // byte (int32 on FS2000)
    ClockMinute,           // byte (int32 on FS2000)
    ClockSecond,           // byte (uint16 on FS2000)
    SurfaceWindSpeed,      // int16 knots
    SurfaceWindDirection,  // int16, 65536 = 360 degrees, magnetic
    SurfaceWindCeiling,    // uint16 metres
    Layer1WindSpeed,
    Layer1WindDirection,
    Layer1Base,
    Layer1Ceiling,
    Layer2WindSpeed,
    Layer2WindDirection,
    Layer2Base,
    Layer2Ceiling,
    Layer3WindSpeed,
    Layer3WindDirection,
    Layer3Base,
    Layer3Ceiling,
    OnGround,  // uint16, 1 on the ground
    // Autopilot (switches are 32-bit, 0 off).
    ApMaster,
    ApHeadingHold,
    ApHeadingValue,  // low 16 bits, 65536 = 360 degrees, magnetic
    ApAltitudeHold,
    ApAltitudeValue,  // int32, metres x 65536
    ApSpeedHold,
    ApSpeedValue,  // FS98: uint16 knots; FS2000: knots x 65536 (indicated)
    ApMachHold,
    ApMachValue,  // Mach x 65535
    ApVsValue,    // FS98: int16 ft/min; FS2000: int32 ft/min x 65536
    AutothrottleArm,
    ApVsHold,  // FS2000 only
    // Radios.
    AdfFrequency,   // BCD
    Nav1Frequency,  // BCD, without the leading 1
    Nav2Frequency,
    NavSelector,  // 256 NAV1, 512 NAV2
    RadioSelector,
    Nav1Course,  // whole degrees
    Nav2Course,
    Count
};

struct Place {
    uint32_t offset;
    uint32_t size;  // bytes
};

// Where the item lives in that version; nullopt when the version does not have it.
std::optional<Place> PlaceOf(StubVersion version, Item item);
// The item's name as the stand-in prints it (the autopilot and radio items carry the names
// of the program's data map: "apMaster", "nav1Freq", ...).
const char* ItemName(Item item);
bool IsStateItem(Item item);
bool IsFrequencyItem(Item item);
// Items whose raw value is a signed number.
bool IsSignedItem(StubVersion version, Item item);

}  // namespace volmira::stub
