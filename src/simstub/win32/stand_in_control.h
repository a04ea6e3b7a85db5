// Finding the control window of a running fsstub.exe and sending it commands.
#pragma once

#include <cstdint>
#include <string>

#include "simlink/platform.h"

namespace volmira::stub {

// The control window of the process that owns simWindow, or of processId when it is not 0,
// or of any running stand-in when both are 0. 0 when there is none.
WindowHandle FindStandInControlWindow(WindowHandle simWindow, uint32_t processId = 0);

// One command to that control window, through a client of its own. False with the reason in
// reply when the stand-in refused the command or could not be reached.
bool SendCommandToStandIn(WindowHandle controlWindow, const std::string& command,
                          std::string& reply, uint32_t timeoutMs = 5000);

}  // namespace volmira::stub
