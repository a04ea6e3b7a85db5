/*
 * Reads the steady clock in whole milliseconds, counted from an epoch with no calendar meaning.
 */
#include "app/clock.h"

#include <chrono>

namespace volmira {

int64_t SteadyClock::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace volmira
