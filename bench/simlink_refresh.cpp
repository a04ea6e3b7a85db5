// The refresh read of one tick against the in-process stand-in: the client's own cost (queue
// the records, walk the batch, deliver the results) with the conversion, and the same with the
// stand-in's service; then the conversion alone and the service alone.
#include <benchmark/benchmark.h>

#include <cstring>

#include "navdata/settings.h"
#include "simlink/headless/headless_system.h"
#include "simlink/sim_link.h"
#include "simstub/headless/in_process_simulator.h"

using namespace volmira;

namespace {

void SetUpStandIn(stub::SimStub& s) {
    std::string reply;
    s.Command("set lat=47.46 lon=8.55 alt=12000 hdg=123 tas=280 vs=1500 wind=250/35 timefactor=0",
              reply);
}

// The client's own cost: the simulator window answers 1 without serving, so what is measured
// is the queueing of the batch, the walk over it, the delivery and the conversion.
void BM_RefreshClientOwnCost(benchmark::State& state) {
    HeadlessSystem system;
    stub::InProcessSimulator sim(system, stub::StubVersion::FS98);
    SetUpStandIn(sim.Stub());
    const WindowHandle quiet =
        system.CreateTopLevelWindow("Quiet", "quiet", [](uint32_t, uintptr_t, intptr_t) {
            return HeadlessSystem::Reply{true, 1};
        });
    SimLink link;
    link.Attach(system, system);
    OpenSimulatorLink(link, "FS98", sim.Window(), Settings());
    AircraftState a;
    ReadSimulatorState(link, a);  // one real exchange fills the view's data areas
    link.client.Close();
    link.client.Open(quiet, kSimLinkViewSize, 500);
    for (auto _ : state) {
        ReadSimulatorState(link, a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_RefreshClientOwnCost);

void BM_RefreshWithInProcessStandIn(benchmark::State& state) {
    const auto version = static_cast<stub::StubVersion>(state.range(0));
    HeadlessSystem system;
    stub::InProcessSimulator sim(system, version);
    SetUpStandIn(sim.Stub());
    SimLink link;
    link.Attach(system, system);
    OpenSimulatorLink(link, stub::VersionName(version), sim.Window(), Settings());
    AircraftState a;
    for (auto _ : state) {
        ReadSimulatorState(link, a);
        benchmark::DoNotOptimize(a);
    }
    state.SetLabel(stub::VersionName(version));
}
BENCHMARK(BM_RefreshWithInProcessStandIn)->Arg(0)->Arg(1)->Arg(2);

void BM_Conversion(benchmark::State& state) {
    HeadlessSystem system;
    stub::InProcessSimulator sim(system, stub::StubVersion::FS98);
    SetUpStandIn(sim.Stub());
    SimLink link;
    link.Attach(system, system);
    OpenSimulatorLink(link, "FS98", sim.Window(), Settings());
    AircraftState a;
    ReadSimulatorState(link, a);
    for (auto _ : state) {
        ConvertSimulatorState(link.version, link.map, link.raw, a);
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_Conversion);

void BM_StandInServesTheRefreshBatch(benchmark::State& state) {
    HeadlessSystem system;
    stub::InProcessSimulator sim(system, stub::StubVersion::FS98);
    SimLink link;
    link.Attach(system, system);
    OpenSimulatorLink(link, "FS98", sim.Window(), Settings());
    AircraftState a;
    ReadSimulatorState(link, a);
    std::vector<uint8_t> batch(link.client.View(), link.client.View() + 1024);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim.Stub().Serve(batch.data(), batch.size()));
    }
}
BENCHMARK(BM_StandInServesTheRefreshBatch);

}  // namespace

BENCHMARK_MAIN();
