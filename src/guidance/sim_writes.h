// The values guidance and tuning write into the simulator, in the encodings of the data map,
// and the list of writes that one guidance action hands back.
#pragma once

#include <cstdint>
#include <vector>

#include "simlink/sim_data_map.h"
#include "simlink/sim_write.h"

namespace volmira {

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

// The writes of one guidance action, in the order they were made, for the simulator of that
// version and data map. Writes to entries the version lacks are dropped. The tick sends them in
// one exchange (SendWrites); a failed exchange is not repeated (the next tick writes again as
// needed).
// The simulator that writes are made for: its version and its data map.
struct SimTarget {
    SimVersionId version;
    const SimDataMap& map;
};

class SimWrites {
  public:
    explicit SimWrites(const SimTarget& target) : version_(target.version), map_(&target.map) {
        list_.reserve(kTypicalWrites);
    }

    SimVersionId Version() const { return version_; }
    const SimDataMap& Map() const { return *map_; }
    void Write(const SimEntry& entry, int64_t value) {
        if (entry.Present()) list_.push_back({entry, value});
    }
    const std::vector<SimWrite>& List() const { return list_; }

  private:
    static constexpr size_t kTypicalWrites = 16;  // a waypoint change writes about a dozen
    SimVersionId version_;
    const SimDataMap* map_;
    std::vector<SimWrite> list_;
};

}  // namespace volmira
