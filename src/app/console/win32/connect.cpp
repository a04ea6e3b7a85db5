// --connect: the running simulator, found and reached as volmira.exe does; the "sim" commands
// go to its control window when it is the stand-in (fsstub.exe).
#include "app/console/world.h"
#include "simlink/win32/win32_platform.h"
#include "simstub/win32/stand_in_control.h"

namespace volmira {
namespace {

class ConnectedWorld : public ConsoleWorld {
  public:
    IpcPrimitives& Ipc() override { return ipc_; }
    DetectionPlatform& Detection() override { return detection_; }
    void Started(const Core& core) override { simWindow_ = core.simWindow; }
    bool Command(const std::string& text, std::string& reply) override {
        const WindowHandle control = stub::FindStandInControlWindow(simWindow_);
        if (control == 0) {
            reply = "the simulator has no stand-in control window";
            return false;
        }
        return stub::SendCommandToStandIn(control, text, reply);
    }
    void Fly(double) override {}  // it flies on its own clock

  private:
    Win32IpcPrimitives ipc_;
    Win32DetectionPlatform detection_;
    WindowHandle simWindow_ = 0;
};

}  // namespace

std::unique_ptr<ConsoleWorld> MakeConnectedWorld() {
    return std::make_unique<ConnectedWorld>();
}

}  // namespace volmira
