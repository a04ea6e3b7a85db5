/*
 * Runs a bridge module inside the process on simulated time instead of thread timers. The module
 * calls back through the platform methods, which keep its timers in a list, hand it the stub's
 * data block and serve its variable records. The owner asks MsToNextTick how far time may go,
 * steps the flight that far, then calls Advance, which runs the ticks that have come due.
 */
#include "simstub/headless/in_process_module.h"

#include <algorithm>

#include "simstub/module_interface.h"
#include "simstub/sim_stub.h"

namespace volmira::stub {

InProcessModule::InProcessModule(HeadlessSystem& system, SimStub& stub)
    : system_(system), stub_(stub), module_(*this) {
    // Called from the body because timers_, nextTimer_ and nowMs_ are declared after module_ and
    // must be initialised before a timer can be started.
    module_.ModuleStart();
}

InProcessModule::~InProcessModule() {
    module_.ModuleStop();
    module_.Unloading();
}

double InProcessModule::MsToNextTick() const {
    double next = 1e300;
    for (const RunningTimer& t : timers_)
        next = std::min(next, t.dueMs - nowMs_);
    return std::max(0.0, next);
}

void InProcessModule::Advance(double milliseconds) {
    nowMs_ += milliseconds;
    // A callback may start or stop timers: look for a due one afresh after each.
    for (;;) {
        auto due = std::find_if(timers_.begin(), timers_.end(),
                                [&](const RunningTimer& t) { return t.dueMs <= nowMs_; });
        if (due == timers_.end()) return;
        // Moved on before the callback, which may change timers_ and invalidate due. Counting from
        // the due time avoids drift: a 60 ms timer advanced by 180 ms ticks three times.
        due->dueMs += due->intervalMs;
        if (due->timer == bridge::Timer::Search)
            module_.SearchTick();
        else
            module_.CopyTick();
    }
}

uintptr_t InProcessModule::FindTopLevelWindow(const char* windowClass, const char* caption) {
    return system_.FindTopLevelWindow(windowClass, caption);
}

uintptr_t InProcessModule::StartTimer(bridge::Timer timer, uint32_t intervalMs) {
    // An interval of 0 would keep the timer due for ever and Advance would not return; 0 is no
    // valid id, since ids start at 1.
    if (intervalMs == 0) return 0;
    const uintptr_t id = nextTimer_++;
    timers_.push_back({id, timer, static_cast<double>(intervalMs), nowMs_ + intervalMs});
    return id;
}

void InProcessModule::StopTimer(uintptr_t id) {
    std::erase_if(timers_, [&](const RunningTimer& t) { return t.id == id; });
}

uint8_t* InProcessModule::GlobalBlock() {
    return stub_.Block();
}

void InProcessModule::CallTable(uint32_t entryOffset, bridge::ModuleVariable& variable) {
    uint8_t* record = reinterpret_cast<uint8_t*>(&variable);
    if (entryOffset == kInitialiseVariableEntry)
        InitialiseModuleVariable(record);
    else if (entryOffset == kLookUpVariableEntry)
        LookUpModuleVariable(stub_, record);
}

}  // namespace volmira::stub
