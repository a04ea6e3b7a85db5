/*
 * Scales guidance values to the simulator's integer units, with FS98 taking speed and vertical
 * speed unscaled.
 */
#include "guidance/sim_writes.h"

#include "navdata/text.h"

namespace volmira {
namespace {

constexpr double kHeadingUnitsPerDegree = 182.044444;
constexpr double kAltitudeUnitsPerFoot = 19975.3728;
constexpr double kSpeedScale = 65536.0;
constexpr double kMachScale = 65535.0;  // not 65536
constexpr int64_t kVsScale = 65536;

}  // namespace

int64_t EncodeHeading(double degrees) {
    // 360 degrees gives 65535.99984, truncated to 65535, so it does not wrap to 0; the mask keeps
    // the low 16 bits.
    return Truncate(degrees * kHeadingUnitsPerDegree) & 0xFFFF;
}

int64_t EncodeAltitude(double feet) {
    return Truncate(feet * kAltitudeUnitsPerFoot);
}

int64_t EncodeSpeed(SimVersionId version, double knots) {
    if (version == SimVersionId::FS98) return Truncate(knots);
    return Truncate(knots * kSpeedScale);
}

int64_t EncodeMach(double mach) {
    return Truncate(mach * kMachScale);
}

int64_t EncodeVerticalSpeed(SimVersionId version, int32_t feetPerMinute) {
    if (version == SimVersionId::FS98) return feetPerMinute;
    // The product is 64-bit and keeps its sign: -500 ft/min gives -32768000.
    return static_cast<int64_t>(feetPerMinute) * kVsScale;
}

}  // namespace volmira
