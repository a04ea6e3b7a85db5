// RecomputeLegs on a full plan of 512 waypoints (the target: under 50 microseconds).
#include <benchmark/benchmark.h>

#include <random>

#include "flightplan/route.h"

using namespace volmira;

namespace {

void BM_RecomputeLegs512(benchmark::State& state) {
    clsWaypoint plan;
    AircraftState aircraft;
    aircraft.trueHeading = 100;
    aircraft.magHeading = 84.5;
    plan.depLat = 47.449;
    plan.depLon = -122.309;
    // The fixed seed yields the same random walk on every run, with steps of up to half a degree
    // per axis, so timings stay comparable.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> step(-0.5, 0.5);
    double lat = plan.depLat, lon = plan.depLon;
    for (int i = 0; i < kMaxWaypoints; ++i) {
        lat += step(rng);
        lon += step(rng);
        AppendWaypoint(plan, WaypointArgs{"W", "", "FIX", lat, lon, -1, -1, "", "WPT"}, aircraft);
    }
    for (auto _ : state) {
        RecomputeLegs(plan, aircraft);
        benchmark::DoNotOptimize(plan.routeDistance);
        // The legs are written to memory that nothing here reads again; the clobber makes the
        // compiler treat those stores as observed and keep them.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecomputeLegs512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
