#include "app/timer_schedule.h"

#include <algorithm>

namespace volmira {

void TimerSchedule::SetInterval(TimerId timer, int intervalMs, int64_t nowMs) {
    Timer& t = timers_[static_cast<size_t>(timer)];
    t.intervalMs = std::max(intervalMs, 0);
    t.due = nowMs + t.intervalMs;
}

int TimerSchedule::Interval(TimerId timer) const {
    return timers_[static_cast<size_t>(timer)].intervalMs;
}

std::optional<int64_t> TimerSchedule::NextDue() const {
    std::optional<int64_t> next;
    for (const Timer& t : timers_)
        if (t.intervalMs > 0 && (!next || t.due < *next)) next = t.due;
    return next;
}

int64_t TimerSchedule::MsToNext(int64_t nowMs, int64_t limitMs) const {
    const std::optional<int64_t> next = NextDue();
    if (!next) return limitMs;
    return std::clamp<int64_t>(*next - nowMs, 0, limitMs);
}

void TimerSchedule::FireDue(const HostClock& clock, const std::function<bool(TimerId)>& fire) {
    for (TimerId id : kTimerOrder) {
        Timer& t = timers_[static_cast<size_t>(id)];
        const int64_t now = clock.NowMs();
        if (t.intervalMs <= 0 || now < t.due) continue;
        t.due += t.intervalMs;
        // Late by an interval or more (a long tick, a machine that stood still): no ticks to
        // make up, the next one an interval from now.
        if (t.due <= now) t.due = now + t.intervalMs;
        if (!fire(id)) return;
    }
}

}  // namespace volmira
