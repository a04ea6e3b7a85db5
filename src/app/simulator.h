// The simulator link's operations on the program's state: detection, the link and the refresh
// read, with the platform pieces the host attached to Core::sim.
#pragma once

namespace volmira {

struct Core;

// Sets SimWindow and SimVersion; false when no simulator window exists.
bool FindSimulator(Core& core);
// Refreshes the simulator directories in the settings and checks the FS6IPC module.
bool LocateSimulator(Core& core);
// Fills the data map for SimVersion and opens the FS6IPC link to SimWindow.
void OpenSimulatorLink(Core& core);
// One exchange; the aircraft state is converted from the raw buffers. False when the open link
// had no good answer.
bool ReadSimulatorState(Core& core);
// True when SimWindow was found once and the window no longer exists (the simulator ended).
bool SimulatorWindowGone(Core& core);

}  // namespace volmira
