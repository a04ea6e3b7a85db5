// The timer handlers of the ND window.
#pragma once

#include "app/shell.h"

namespace volmira {

struct Core;

// The refresh tick (tmrND, COMMON/INTERVAL1 ms).
void tmrNDTimer(Core& core);

// Runs the handler of the timer, catching an error that ends it (shown by the shell).
void FireTimer(Core& core, TimerId timer);

}  // namespace volmira
