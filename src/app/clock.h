// The clock of the timers of a shell whose platform has none (the native program, a browser's
// host) and of the console: milliseconds that only go forward. The programs run on the steady
// clock; the console and the tests move a clock of their own.
#pragma once

#include <cstdint>

namespace volmira {

class HostClock {
  public:
    virtual ~HostClock() = default;
    virtual int64_t NowMs() const = 0;
};

// The system's steady clock.
class SteadyClock : public HostClock {
  public:
    int64_t NowMs() const override;
};

// A clock that moves only when told to.
class ManualClock : public HostClock {
  public:
    int64_t NowMs() const override { return now_; }
    void Advance(int64_t ms) { now_ += ms; }
    void Set(int64_t ms) { now_ = ms; }

  private:
    int64_t now_ = 0;
};

}  // namespace volmira
