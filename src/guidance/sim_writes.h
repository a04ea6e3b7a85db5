// The values guidance and tuning write into the simulator, in the encodings of the data map,
// and the exchange that carries them.
#pragma once

#include <cstdint>

#include "simlink/sim_data_map.h"

namespace volmira {

struct SimLink;

// Switch entries (apMaster, the holds, autothrottleArm): 32-bit 1 or 0.
inline constexpr int64_t kSwitchOn = 1;
inline constexpr int64_t kSwitchOff = 0;
inline constexpr int64_t kNavSelectNav1 = 256;
inline constexpr int64_t kNavSelectNav2 = 512;
inline constexpr int64_t kRadioSelectVor = 2;
inline constexpr int64_t kRadioSelectNdb = 512;

// apHeadingValue: degrees [magnetic, 0 ... 360] x 182.044444, truncated, 0 ... 65535.
int64_t EncodeHeading(double degrees);
// apAltitudeValue: feet x 19975.3728 (metres x 65536), truncated.
int64_t EncodeAltitude(double feet);
// apSpeedValue: FS98 whole knots, otherwise knots x 65536, truncated.
int64_t EncodeSpeed(SimVersionId version, double knots);
// apMachValue: Mach x 65535, truncated.
int64_t EncodeMach(double mach);
// apVsValue: FS98 whole ft/min, otherwise ft/min x 65536.
int64_t EncodeVerticalSpeed(SimVersionId version, int32_t feetPerMinute);

// The writes of one guidance action, sent to the simulator in one exchange when the writer
// goes out of scope (in the order they were made). Writes to entries the version lacks are
// dropped; a failed exchange is not repeated (the next tick writes again as needed).
class SimWriter {
  public:
    explicit SimWriter(SimLink& link) : link_(link) {}
    ~SimWriter() { Send(); }
    SimWriter(const SimWriter&) = delete;
    SimWriter& operator=(const SimWriter&) = delete;

    SimVersionId Version() const;
    const SimDataMap& Map() const;
    void Write(const SimEntry& entry, int64_t value);
    // Sends what was written so far; true when nothing was pending or the simulator took it.
    bool Send();

  private:
    SimLink& link_;
    bool open_ = false;
};

}  // namespace volmira
