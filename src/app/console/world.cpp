#include "world.h"

#include "simlink/headless/headless_system.h"
#include "simstub/headless/in_process_simulator.h"

namespace volmira {
namespace {

stub::InProcessSimulator::Options OptionsOf(bool windModule) {
    stub::InProcessSimulator::Options o;
    o.windModule = windModule;
    return o;
}

class InProcessWorld : public ConsoleWorld {
  public:
    InProcessWorld(stub::StubVersion version, bool windModule)
        : simulator_(system_, version, OptionsOf(windModule)) {}

    IpcPrimitives& Ipc() override { return system_; }
    DetectionPlatform& Detection() override { return system_; }
    bool Command(const std::string& text, std::string& reply) override {
        return simulator_.Command(text, reply);
    }
    void Fly(double milliseconds) override { simulator_.Fly(milliseconds); }

  private:
    HeadlessSystem system_;
    stub::InProcessSimulator simulator_;
};

}  // namespace

std::unique_ptr<ConsoleWorld> MakeInProcessWorld(const std::string& version, bool windModule) {
    const std::optional<stub::StubVersion> v = stub::ParseVersion(version.c_str());
    if (!v) return nullptr;
    return std::make_unique<InProcessWorld>(*v, windModule);
}

#ifndef _WIN32
std::unique_ptr<ConsoleWorld> MakeConnectedWorld() {
    return nullptr;
}
#endif

}  // namespace volmira
