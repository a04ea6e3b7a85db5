// The guidance of one refresh tick and the whole tick it ends, against the in-process
// stand-in, on a plan of 512 waypoints with LNAV in route mode and VNAV on; and the vertical
// profile that EXEC computes for such a plan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "app/simulator.h"
#include "app/ticks.h"
#include "display/nd_controls.h"
#include "flightplan/route.h"
#include "guidance/guidance.h"
#include "guidance/track_guidance.h"
#include "guidance/vertical_profile.h"
#include "simlink/headless/headless_system.h"
#include "simstub/headless/in_process_simulator.h"
#include "support/plans.h"

using namespace volmira;

namespace {

// 512 waypoints zig-zagging south from 47 N, 2 NM apart.
void LongPlan(clsWaypoint& p) {
    const AircraftState none;
    test::SetProfile(p);
    p.depLat = 47.5;
    p.depLon = -122.3;
    p.arrLat = 47.5 - 513 * 2.0 / 60;
    p.arrLon = -122.3;
    p.arrIlsFreq = "110.50";
    p.wptCount = 0;
    for (int i = 0; i < kMaxWaypoints; ++i)
        AppendWaypoint(p,
                       WaypointArgs{"W" + std::to_string(i), "", i % 7 ? "FIX" : "DMV",
                                    47.5 - (i + 1) * 2.0 / 60, -122.3 + (i % 2) * 0.02, -1,
                                    i % 50 == 10 ? 9000 : -1, i % 7 ? "" : "113.40"},
                       none);
}

struct Bench {
    Bench() : sim(system, stub::StubVersion::FS2000) {
        dir = std::filesystem::temp_directory_path() / "volmira-bench-guidance";
        std::filesystem::create_directories(dir);
        core.SetExeDir(dir.string());
        core.sim.Attach(system, system);
        core.simVersion = "FS2000";
        core.simWindow = sim.Window();
        OpenSimulatorLink(core);
        SetupNdSize(core, false);
        std::string reply;
        sim.Command("set lat=47.0 lon=-122.31 alt=20000 hdg=180 tas=420 timefactor=0", reply);
        LongPlan(core.active);
        ComputeVerticalProfile(core.active, 500);
        core.active.activeIndex = 15;
        core.guidance.lnav = LnavMode::Route;
        core.guidance.vnav = VnavMode::On;
        shell.SetTimerInterval(TimerId::Nd, 500);
        tmrNDTimer(core);
    }
    ~Bench() { core.sim.client.Close(); }
    HeadlessSystem system;
    stub::InProcessSimulator sim;
    std::filesystem::path dir;
    HeadlessShell shell;
    Core core{shell};
};

// The guidance step alone: with a changed waypoint every time, so that it writes the VNAV
// targets, tunes the navaid and records the passage in one exchange; in the route mode that
// flies to the waypoint or in the one that holds the leg ([FMS] LNAVMODE=TRACK).
void GuidanceStepChangedWaypoint(benchmark::State& state, bool track) {
    Bench b;
    b.core.guidance.track = track ? 1 : 0;
    for (auto _ : state) {
        b.core.active.activeIndex = 15;
        b.core.guidance.waypointChanged = 1;
        GuidanceStep(b.core);
    }
}
void BM_GuidanceStepChangedWaypoint(benchmark::State& state) {
    GuidanceStepChangedWaypoint(state, false);
}
BENCHMARK(BM_GuidanceStepChangedWaypoint)->Unit(benchmark::kMicrosecond);

// The whole refresh tick: read, times, ND drawing, guidance.
void BM_RefreshTick(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.core.active.activeIndex = 15;
        tmrNDTimer(b.core);
    }
}
BENCHMARK(BM_RefreshTick)->Unit(benchmark::kMicrosecond);

// The same tick in route mode holding the leg (the ND shows the cross-track from the path).
void BM_RefreshTickTrack(benchmark::State& state) {
    Bench b;
    b.core.guidance.track = 1;
    for (auto _ : state) {
        b.core.active.activeIndex = 15;
        tmrNDTimer(b.core);
    }
}
BENCHMARK(BM_RefreshTickTrack)->Unit(benchmark::kMicrosecond);

void BM_GuidanceStepTrackChangedWaypoint(benchmark::State& state) {
    GuidanceStepChangedWaypoint(state, true);
}
BENCHMARK(BM_GuidanceStepTrackChangedWaypoint)->Unit(benchmark::kMicrosecond);

// The guidance step alone, without the exchange that sends its writes: the same step as above,
// called as it is on the plan, the aircraft and the guidance state.
void PureGuidanceStep(benchmark::State& state, bool track) {
    Bench b;
    b.core.guidance.track = track ? 1 : 0;
    const SimTarget sim = SimTargetOf(b.core);
    for (auto _ : state) {
        b.core.active.activeIndex = 15;
        b.core.guidance.waypointChanged = 1;
        const GuidanceResult r =
            GuidanceStep(b.core.aircraft, b.core.active, b.core.times, b.core.guidance, sim);
        benchmark::DoNotOptimize(r.writes.List().data());
    }
}
void BM_PureGuidanceStep(benchmark::State& state) {
    PureGuidanceStep(state, false);
}
BENCHMARK(BM_PureGuidanceStep)->Unit(benchmark::kMicrosecond);
void BM_PureGuidanceStepTrack(benchmark::State& state) {
    PureGuidanceStep(state, true);
}
BENCHMARK(BM_PureGuidanceStepTrack)->Unit(benchmark::kMicrosecond);

// What a step that worked on a copy of the plan would pay first: the copy of a plan of 512
// waypoints (the step hands back the active index and the passage instead).
void BM_CopyPlan512(benchmark::State& state) {
    clsWaypoint plan;
    LongPlan(plan);
    for (auto _ : state) {
        clsWaypoint copy = plan;
        benchmark::DoNotOptimize(copy.activeIndex);
    }
}
BENCHMARK(BM_CopyPlan512)->Unit(benchmark::kMicrosecond);

// The law alone, on a leg with a fly-by turn at each end, in the turn at its end.
void BM_TrackStep(benchmark::State& state) {
    TrackInputs in;
    for (GeoPoint p : {GeoPoint{47.5, -122.5}, {47.0, -122.3}, {46.5, -122.3}, {46.5, -121.6}})
        in.route.Add(p);
    in.active = 2;
    in.position = {46.52, -122.29};
    in.trueTrackDeg = 170;
    in.groundSpeedKt = 300;
    in.turnRadiusNm = StandardRateRadiusNm(340);
    for (auto _ : state) {
        in.position.lat -= 1e-9;
        benchmark::DoNotOptimize(TrackStep(in));
    }
}
BENCHMARK(BM_TrackStep);

void BM_ComputeVerticalProfile512(benchmark::State& state) {
    clsWaypoint plan;
    LongPlan(plan);
    for (auto _ : state) {
        clsWaypoint p = plan;
        ComputeVerticalProfile(p, 500);
        benchmark::DoNotOptimize(p.tdDistance);
    }
}
BENCHMARK(BM_ComputeVerticalProfile512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
