// What the console's session runs against: the platform pieces of the simulator link and the
// simulator itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console.h"
#include "simlink/platform.h"

namespace volmira {
namespace stub {
class SimStub;
}

class ConsoleWorld : public StandInAccess {
  public:
    virtual IpcPrimitives& Ipc() = 0;
    virtual DetectionPlatform& Detection() = 0;
    // Called once the start-up has found the simulator window.
    virtual void Started(const Core&) {}
    // The stand-in when it runs in this process.
    virtual stub::SimStub* InProcessStub() { return nullptr; }
};

// The stand-in of that version ("FS6", "FS98", "FS2000") in-process, in a headless system;
// FS2000 with its wind module unless windModule is false. With flightgear ("HOST:PORT")
// FlightGear is behind its data block, and the console's clock keeps to the wall clock; what the
// aircraft cannot do goes to notice. nullptr when the version or the address is not one.
std::unique_ptr<ConsoleWorld> MakeInProcessWorld(
    const std::string& version, bool windModule = true, const std::string& flightgear = "",
    std::function<void(const std::string&)> notice = {});
// The running simulator, found and reached as volmira.exe does (Windows build only; nullptr
// elsewhere).
std::unique_ptr<ConsoleWorld> MakeConnectedWorld();

}  // namespace volmira
