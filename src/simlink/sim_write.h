// One value to write into the simulator, at an entry of the data map of its version.
#pragma once

#include <cstdint>

#include "simlink/sim_data_map.h"

namespace volmira {

// The value's low entry-size bytes (little-endian) go to the entry.
struct SimWrite {
    SimEntry entry;
    int64_t value = 0;
};

}  // namespace volmira
