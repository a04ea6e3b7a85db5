/*
 * Builds the simulator worlds that a console session runs against. One headless system serves as
 * both Ipc and Detection, and the simulator runs on top of it in this process. MakeInProcessWorld
 * checks its input first, then picks the plain world or, given an address, the one whose Fly waits
 * for the wall clock. Input that does not parse gives nullptr, which the caller has to test for.
 */
#include "world.h"

#include <chrono>
#include <thread>

#include "simlink/headless/headless_system.h"
#include "simstub/flightgear_world.h"
#include "simstub/headless/in_process_simulator.h"

namespace volmira {
namespace {

stub::InProcessSimulator::Options OptionsOf(bool windModule) {
    stub::InProcessSimulator::Options o;
    o.windModule = windModule;
    return o;
}

class InProcessWorld : public ConsoleWorld {
  public:
    InProcessWorld(stub::StubVersion version, bool windModule)
        : simulator_(system_, version, OptionsOf(windModule)) {}

    IpcPrimitives& Ipc() override { return system_; }
    DetectionPlatform& Detection() override { return system_; }
    bool Command(const std::string& text, std::string& reply) override {
        return simulator_.Command(text, reply);
    }
    void Fly(double milliseconds) override { simulator_.Fly(milliseconds); }
    stub::SimStub* InProcessStub() override { return &simulator_.Stub(); }

  private:
    // Must stay declared before simulator_: members are built in this order, and simulator_ is
    // constructed with system_. The other way round it would receive a system not yet built and be
    // destroyed after it.
    HeadlessSystem system_;
    stub::InProcessSimulator simulator_;
};

// A simulator with a clock of its own: the console's clock waits for the wall clock.
class FlightGearConsoleWorld : public InProcessWorld {
  public:
    using InProcessWorld::InProcessWorld;
    void Fly(double milliseconds) override {
        using Clock = std::chrono::steady_clock;
        if (start_ == Clock::time_point{}) start_ = Clock::now();
        // Deadlines count from the first call, not from the previous one, so oversleeping does not
        // add up. Two calls of Fly(80) wait for start + 80000 us and start + 160000 us; a call
        // that is already late does not wait.
        flownMs_ += milliseconds;
        std::this_thread::sleep_until(
            start_ + std::chrono::microseconds(static_cast<int64_t>(flownMs_ * 1000.0)));
        InProcessWorld::Fly(milliseconds);
    }

  private:
    std::chrono::steady_clock::time_point start_{};
    double flownMs_ = 0;
};

}  // namespace

std::unique_ptr<ConsoleWorld> MakeInProcessWorld(const std::string& version, bool windModule,
                                                 const std::string& flightgear,
                                                 std::function<void(const std::string&)> notice) {
    const std::optional<stub::StubVersion> v = stub::ParseVersion(version.c_str());
    if (!v) return nullptr;
    // Without an address the notice is dropped, as only the FlightGear world gets it.
    if (flightgear.empty()) return std::make_unique<InProcessWorld>(*v, windModule);
    std::string host;
    uint16_t port = 0;
    if (!stub::FlightGearLink::ParseAddress(flightgear, host, port)) return nullptr;
    auto world = std::make_unique<FlightGearConsoleWorld>(*v, windModule);
    stub::SimStub& s = *world->InProcessStub();
    s.notice = std::move(notice);
    s.SetWorld(std::make_unique<stub::FlightGearWorld>(host, port));
    return world;
}

#ifndef _WIN32
std::unique_ptr<ConsoleWorld> MakeConnectedWorld() {
    return nullptr;
}
#endif

}  // namespace volmira
