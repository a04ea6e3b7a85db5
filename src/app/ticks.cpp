#include "app/ticks.h"

#include <cstdint>
#include <cstdlib>

#include "app/core.h"
#include "app/glue.h"
#include "app/hotkeys.h"
#include "app/instrument_windows.h"
#include "app/run_handler.h"
#include "app/simulator.h"
#include "cdu/prog_page.h"
#include "navdata/text.h"

namespace volmira {
namespace {

constexpr int32_t kArcMinimumVsFpm = 100;
constexpr int32_t kArcMinimumToGoFt = 100;
constexpr double kMsPerMinute = 60000.0;

}  // namespace

void tmrNDTimer(Core& core) {
    // The simulator has ended: its window took the docked panels with it. The program ends as
    // the Exit item does, without the question.
    if (SimulatorWindowGone(core)) {
        QuitProgram(core, false);
        return;
    }
    const bool answered = ReadSimulatorState(core);
    UpdateTimes(core);
    DrawNavDisplay(core);
    // Without an answer the guidance waits for the next tick: its writes would wait for a
    // second time-out, and what it would do rests on the same old values.
    if (answered) GuidanceStep(core);
}

double ComputeAltitudeArcDistance(int32_t dh, int32_t v, double tas) {
    if (std::llabs(v) <= kArcMinimumVsFpm) return -1.0;
    if (std::llabs(dh) < kArcMinimumToGoFt) return -1.0;
    return static_cast<double>(Truncate(dh * tas / (v * 60.0)));
}

void tmrVSTimer(Core& core) {
    const AircraftState& s = core.aircraft;
    const int32_t dh = TruncateToInt32(s.apAltitude - s.altitude);
    int32_t v = 0;
    if (core.sim.version == SimVersionId::FS6) {
        const int interval = core.shell.TimerInterval(TimerId::Vs);
        if (core.previousAltitude != 0 && interval > 0)
            v = TruncateToInt32((s.altitude - core.previousAltitude) * kMsPerMinute / interval);
        core.previousAltitude = TruncateToInt32(s.altitude);
    } else {
        v = TruncateToInt32(s.verticalSpeed);
    }
    if (s.apAltitudeHold)
        core.altitudeArcDistance = ComputeAltitudeArcDistance(dh, v, s.trueAirspeed);
    if (core.page.page == kPageProg) BuildProgressPage(core);
}

void FireTimer(Core& core, TimerId timer) {
    RunHandler(core, [&] {
        switch (timer) {
            case TimerId::Nd:
                tmrNDTimer(core);
                break;
            case TimerId::Vs:
                tmrVSTimer(core);
                break;
            case TimerId::KeyHook:
                tmrKeyHookTimer(core);
                break;
        }
    });
}

}  // namespace volmira
