#include "app/ticks.h"

#include "app/core.h"
#include "app/run_handler.h"
#include "app/simulator.h"

namespace volmira {

void tmrNDTimer(Core& core) {
    ReadSimulatorState(core);
    // then UpdateTimes, DrawNavDisplay and GuidanceStep
}

void FireTimer(Core& core, TimerId timer) {
    RunHandler(core, [&] {
        switch (timer) {
            case TimerId::Nd:
                tmrNDTimer(core);
                break;
            case TimerId::Vs:
                break;  // tmrVSTimer: the altitude arc and the PROG page
            case TimerId::KeyHook:
                break;  // tmrKeyHookTimer: the hot-key poll
        }
    });
}

}  // namespace volmira
