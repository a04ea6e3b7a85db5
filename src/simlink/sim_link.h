// The ND window's link to the simulator: the FS6IPC client, the data map of the version
// found, and the raw buffers of the last exchange.
#pragma once

namespace volmira {

struct SimLink {};

}  // namespace volmira
