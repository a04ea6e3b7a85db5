// The FS2000 stand-in's module, in the process: volbridge's own logic (module/bridge) loaded
// as FS2000 loads it, with its thread timers run on the stand-in's simulated time, so that the
// wind at the aircraft reaches 0x0E80 and 0x0E82 every 60 ms as it does in the simulator.
#pragma once

#include <cstdint>
#include <vector>

#include "module/bridge.h"
#include "simlink/headless/headless_system.h"

namespace volmira::stub {

class SimStub;

class InProcessModule : public bridge::BridgePlatform {
  public:
    // Loads the module and calls its start callback.
    InProcessModule(HeadlessSystem& system, SimStub& stub);
    ~InProcessModule() override;
    InProcessModule(const InProcessModule&) = delete;
    InProcessModule& operator=(const InProcessModule&) = delete;

    // Milliseconds to the next timer tick that is due (none: a large number).
    double MsToNextTick() const;
    // The time passes by that many milliseconds (at most MsToNextTick()); ticks that are due
    // run.
    void Advance(double milliseconds);

    uintptr_t FindTopLevelWindow(const char* windowClass, const char* caption) override;
    uintptr_t StartTimer(bridge::Timer timer, uint32_t intervalMs) override;
    void StopTimer(uintptr_t id) override;
    uint8_t* GlobalBlock() override;
    void CallTable(uint32_t entryOffset, bridge::ModuleVariable& variable) override;

  private:
    struct RunningTimer {
        uintptr_t id;
        bridge::Timer timer;
        double intervalMs;
        double dueMs;  // since the module was loaded
    };

    HeadlessSystem& system_;
    SimStub& stub_;
    bridge::BridgeModule module_;
    std::vector<RunningTimer> timers_;
    uintptr_t nextTimer_ = 1;
    double nowMs_ = 0;
};

}  // namespace volmira::stub
