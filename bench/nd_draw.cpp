// DrawNavDisplay with both plans full (512 waypoints each) in PLN mode: three projection
// passes per redraw. The background copy alone is the floor of every redraw.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "display/nd_controls.h"
#include "display/nd_draw.h"
#include "display/nd_projection.h"
#include "navdata/format.h"
#include "support/plans.h"

namespace {

using namespace volmira;

// A zig-zag route of 512 points southwards from Seattle, 2 NM apart.
void FillPlan(clsWaypoint& p, double lonShift) {
    p.wptCount = kMaxWaypoints;
    test::SetDeparture(p, {"KSEA", 47.46379733, -122.30775222, "16L", 180, 11901});
    test::SetArrival(p, {"KPDX", 45.59515, -122.621472, "10R", 118, 11000});
    // Each step goes 2/60 * 0.3 = 0.01 degree south, so point 0 is at 47.40 and point 511 at
    // 42.29. The longitude alternates 0.05 degree either side of the centre line.
    for (int i = 0; i < kMaxWaypoints; ++i) {
        p.wptIdent[i] = Format("W%d", i);
        p.wptSegment[i] = "WPT";
        p.wptKind[i] = "FIX";
        p.wptLat[i] = 47.4 - i * (2.0 / 60.0) * 0.3;
        p.wptLon[i] = -122.3 + lonShift + ((i % 2) ? 0.05 : -0.05);
    }
    // These indices have to stay below the 512 points filled above; 400 puts one leg far down the
    // route.
    p.activeIndex = 10;
    p.tcLegIndex = 20;
    p.tcDistance = 1;
    p.tdLegIndex = 400;
    p.tdDistance = 1;
}

struct Fixture {
    HeadlessShell shell;
    // Core is built on a reference to the shell, so shell must stay declared before it: members
    // are constructed in that order and destroyed in reverse.
    Core core{shell};
    explicit Fixture(double scale) {
        SetupNdSize(core, false);
        FillPlan(core.active, 0);
        // The shift of 0.1 degree keeps the two routes apart: longitudes alternate between -122.35
        // and -122.25 here, -122.25 and -122.15 there.
        FillPlan(core.modified, 0.1);
        core.page.execLamp = true;
        core.nd.mode = kNdPln;
        core.page.pageIndex = 100;
        core.nd.view.scale = scale;
        AircraftState& s = core.aircraft;
        s.latitude = 47.0;
        s.longitude = -122.4;
        s.trueHeading = s.trueTrack = 185;
        s.magHeading = s.magTrack = 168;
        s.trueAirspeed = 300;
        s.groundSpeed = 280;
        s.windSpeed = 30;
        s.windDirection = 250;
        core.guidance.lnav = LnavMode::Route;
    }
};

void BM_DrawNavDisplayPln(benchmark::State& state) {
    // Benchmark arguments are integers, so the scale comes in hundredths: 400 gives 4.0 and 25
    // gives 0.25. The fixture is built before the loop and stays out of the timing.
    Fixture f(state.range(0) / 100.0);
    for (auto _ : state) {
        DrawNavDisplay(f.core);
        benchmark::DoNotOptimize(f.core.assets.nd.Pixels().data());
    }
}
// 20 NM (most points off the picture) and 320 NM (every point on it).
BENCHMARK(BM_DrawNavDisplayPln)->Arg(400)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_DrawNavDisplayMap(benchmark::State& state) {
    Fixture f(4);
    // Replaces the PLN mode set by the constructor; at scale 4 the result compares with the
    // Arg(400) run.
    f.core.nd.mode = kNdMap;
    for (auto _ : state) {
        DrawNavDisplay(f.core);
        benchmark::DoNotOptimize(f.core.assets.nd.Pixels().data());
    }
}
BENCHMARK(BM_DrawNavDisplayMap)->Unit(benchmark::kMicrosecond);

void BM_BackgroundCopy(benchmark::State& state) {
    Fixture f(4);
    for (auto _ : state) {
        f.core.assets.nd = f.core.assets.ndNormal.background;
        benchmark::DoNotOptimize(f.core.assets.nd.Pixels().data());
    }
}
BENCHMARK(BM_BackgroundCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_ProjectionPass(benchmark::State& state) {
    Fixture f(4);
    for (auto _ : state) {
        // The literals repeat the fixture's aircraft latitude, longitude and true heading. Each
        // iteration projects one plan into the same buffers.
        MapProjectWaypoints(f.core.active, f.core.nd.view, 47.0, -122.4, 185,
                            f.core.projection.active);
        benchmark::DoNotOptimize(f.core.projection.active.screenPos.data());
    }
}
BENCHMARK(BM_ProjectionPass)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
