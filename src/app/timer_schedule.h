// The three timers of the ND window for a shell whose platform has none of its own (the native
// program, the console, a browser's host): their intervals, when each is due, and the order in
// which they fire. Times are milliseconds of a HostClock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/clock.h"
#include "app/shell.h"

namespace volmira {

class TimerSchedule {
  public:
    // The interval in ms, from now; 0 (or less) stops the timer. A timer set anew runs from
    // now, as a window timer does.
    void SetInterval(TimerId timer, int intervalMs, int64_t nowMs);
    int Interval(TimerId timer) const;

    // When the next running timer is due; none while no timer runs.
    std::optional<int64_t> NextDue() const;
    // The ms from now until the next timer is due: 0 when one is due, at most limitMs.
    int64_t MsToNext(int64_t nowMs, int64_t limitMs) const;

    // Each timer that is due fires once, in the order of kTimerOrder, the clock read afresh for
    // each. A tick that comes late is not made up for: the next one is due an interval after
    // the time it fired at. fire returns false when the program has ended: nothing more fires.
    void FireDue(const HostClock& clock, const std::function<bool(TimerId)>& fire);

  private:
    struct Timer {
        int intervalMs = 0;
        int64_t due = 0;
    };
    std::array<Timer, 3> timers_{};
};

}  // namespace volmira
