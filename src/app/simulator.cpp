/*
 * Forwards each operation to the overload that works on the separate pieces of the state, picking
 * those pieces out of Core. Detection is optional, so it is tested before it is dereferenced.
 */
#include "app/simulator.h"

#include "app/core.h"
#include "app/glue.h"
#include "simlink/detection.h"

namespace volmira {

bool FindSimulator(Core& core) {
    if (!core.sim.detection) {
        core.simWindow = 0;
        return false;
    }
    return FindSimulator(*core.sim.detection, core.simWindow, core.simVersion);
}

bool LocateSimulator(Core& core) {
    if (!core.sim.detection) return false;
    return LocateSimulator(*core.sim.detection, core.simVersion, core.settings, core.shell);
}

void OpenSimulatorLink(Core& core) {
    OpenSimulatorLink(core.sim, core.simVersion, core.simWindow, core.settings);
}

bool ReadSimulatorState(Core& core) {
    return ReadSimulatorState(core.sim, core.aircraft);
}

bool SimulatorWindowGone(Core& core) {
    // A handle of 0 means that none was found yet, which does not count as gone.
    return core.simWindow != 0 && core.sim.detection &&
           !core.sim.detection->WindowExists(core.simWindow);
}

}  // namespace volmira
