// The start-up sequence: finds the simulator, opens the link, docks the panels and starts the
// refresh timers.
#pragma once

namespace volmira {

struct Core;

// mini selects the Mini display size; hideStartDialog is true when called from the start
// dialog. True when the program runs against a simulator; false when no simulator or no FS6IPC
// module was found (the user has seen a message).
bool StartUp(Core& core, bool mini, bool hideStartDialog);

}  // namespace volmira
