// What the console's session runs against: the platform pieces of the simulator link and the
// simulator itself.
#pragma once

#include <memory>
#include <string>

#include "console.h"
#include "simlink/platform.h"

namespace volmira {

class ConsoleWorld : public StandInAccess {
  public:
    virtual IpcPrimitives& Ipc() = 0;
    virtual DetectionPlatform& Detection() = 0;
    // Called once the start-up has found the simulator window.
    virtual void Started(const Core&) {}
};

// The stand-in of that version ("FS6", "FS98", "FS2000") in-process, in a headless system;
// FS2000 with its wind module unless windModule is false.
std::unique_ptr<ConsoleWorld> MakeInProcessWorld(const std::string& version,
                                                 bool windModule = true);
// The running simulator, found and reached as volmira.exe does (Windows build only; nullptr
// elsewhere).
std::unique_ptr<ConsoleWorld> MakeConnectedWorld();

}  // namespace volmira
