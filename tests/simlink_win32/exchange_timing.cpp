// Times exchanges with a real fsstub.exe: the empty batch (the message round trip alone) and
// the refresh batch of the aircraft state. Prints the figures in microseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "navdata/format.h"
#include "navdata/settings.h"
#include "simlink/sim_link.h"
#include "simlink/win32/win32_platform.h"
#include "support/stand_in_process.h"

using namespace volmira;

namespace {

double Now() {
    // The counter's frequency is fixed while Windows runs, so one query serves all calls.
    static LARGE_INTEGER f = [] {
        LARGE_INTEGER x;
        QueryPerformanceFrequency(&x);
        return x;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart * 1e6 / f.QuadPart;
}

// Needs n of at least 1, as the figures index the sorted samples; main passes 10 or more.
template <typename F>
void Measure(const char* name, int n, F&& exchange) {
    std::vector<double> us;
    for (int i = 0; i < n; ++i) {
        const double t0 = Now();
        exchange();
        // The clock is read before push_back runs, so the growth of the vector is not in the
        // sample.
        us.push_back(Now() - t0);
    }
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us)
        sum += v;
    // The indices round down: for n=2000 the median is sample 1000 and p99 sample 1980; for n=10
    // they are 5 and 9, so p99 is then the maximum.
    std::fputs(Format("%-16s n=%d min=%.1f median=%.1f mean=%.1f p99=%.1f us\n", name, n,
                      us.front(), us[us.size() / 2], sum / n, us[us.size() * 99 / 100])
                   .c_str(),
               stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 in atoi and is raised to 10 runs.
    const int n = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    volmira::testing::StandInProcess stand("--version FS98 --no-registry --no-module timefactor=0");
    if (!stand.Running()) {
        std::fputs("exchange_timing: fsstub.exe did not start\n", stderr);
        return 1;
    }
    Win32IpcPrimitives ipc;
    Win32DetectionPlatform detection;
    SimLink link;
    link.Attach(ipc, detection);
    OpenSimulatorLink(link, "FS98", reinterpret_cast<WindowHandle>(stand.mainWindow), Settings());
    AircraftState state;
    // These rounds are not timed, so first-use costs stay out of the figures.
    for (int i = 0; i < 100; ++i)
        ReadSimulatorState(link, state);
    int failures = 0;
    // Nothing is queued between BeginRequests and Process, which leaves the bare round trip. A
    // failure is counted rather than ending the run, so the figures are still printed.
    Measure("empty batch", n, [&] {
        link.client.BeginRequests();
        if (!link.client.Process()) ++failures;
    });
    Measure("refresh batch", n, [&] { ReadSimulatorState(link, state); });
    std::fputs(Format("failed exchanges: %d\n", failures).c_str(), stdout);
    return failures == 0 ? 0 : 1;
}
