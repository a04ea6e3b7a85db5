/*
 * Plays a simulator for clients in the same process: it registers a window, a registry entry and a
 * module file with the headless system and flies a SimStub behind them. A client's message names
 * shared memory through an atom; OnMessage opens it, has the stub serve the batch there and
 * answers as the current fault demands. Fly moves the flight on and, where the wind module is
 * loaded, interleaves its timer ticks.
 */
#include "simstub/headless/in_process_simulator.h"

#include <algorithm>

#include "simstub/stand_in_identity.h"

namespace volmira::stub {

InProcessSimulator::InProcessSimulator(HeadlessSystem& system, StubVersion version)
    : InProcessSimulator(system, version, Options{}) {}

InProcessSimulator::InProcessSimulator(HeadlessSystem& system, StubVersion version,
                                       const Options& options)
    : system_(system), stub_(version) {
    const StandInIdentity id = IdentityOf(version);
    directory_ =
        options.directory.empty() ? std::string("C:\\") + VersionName(version) : options.directory;
    stub_.recordWrites = true;
    // Fetched before the window exists, because OnMessage compares incoming messages with it.
    ipcMessage_ = system_.MessageId(kIpcMessageName);
    window_ = system_.CreateTopLevelWindow(
        options.windowClass.empty() ? id.windowClass : options.windowClass,
        options.caption.empty() ? id.caption : options.caption,
        [this](uint32_t message, uintptr_t wParam, intptr_t) {
            return OnMessage(message, wParam);
        });
    if (options.registry)
        system_.SetRegistryText(RegistryRoot::LocalMachine, id.registryKey, id.registryValue,
                                directory_);
    if (options.module) system_.AddFile(directory_ + "\\" + kModulesFolder + "\\" + kModuleFile);
    // Made last, on a stub that is ready; as the last member it is also destroyed before stub_,
    // which it refers to.
    if (version == StubVersion::FS2000 && options.windModule)
        windModule_ = std::make_unique<InProcessModule>(system_, stub_);
}

InProcessSimulator::~InProcessSimulator() {
    Close();
}

void InProcessSimulator::Fly(double milliseconds) {
    if (!windModule_) {
        stub_.Step(milliseconds / 1000.0);
        return;
    }
    // The module's ticks come at their times between the steps of the flight.
    while (milliseconds > 0) {
        // With a tick due in 60 ms, Fly(100) steps 60 ms, runs the tick, then steps the other 40,
        // so the tick sees the state of its own moment.
        const double ms = std::min(milliseconds, windModule_->MsToNextTick());
        stub_.Step(ms / 1000.0);
        windModule_->Advance(ms);
        milliseconds -= ms;
    }
}

void InProcessSimulator::Close() {
    // The window's callback holds this, so the destructor closes it too; clearing the handle makes
    // a second call harmless.
    if (window_ != 0) system_.DestroyWindow(window_);
    window_ = 0;
}

bool InProcessSimulator::Command(const std::string& line, std::string& reply) {
    const bool ok = stub_.Command(line, reply);
    // The stub only records the fault; the window belongs to this class and has to go here.
    if (stub_.fault == Fault::Closed) Close();
    return ok;
}

HeadlessSystem::Reply InProcessSimulator::OnMessage(uint32_t message, uintptr_t wParam) {
    if (message != ipcMessage_) return {true, 0};
    switch (stub_.fault) {
        case Fault::Silent:
        case Fault::Closed:
            return {false, 0};
        default:
            break;
    }
    uint32_t answer = 0;
    const std::string name = system_.AtomName(static_cast<uint16_t>(wParam));
    if (std::optional<HeadlessSystem::View> view = system_.OpenSharedMemory(name))
        answer = stub_.Serve(view->data, view->size).complete ? 1 : 0;
    // A late answer comes after the sender has given up; the batch is carried out all the same.
    if (stub_.fault == Fault::Late) return {false, 0};
    // The batch has been carried out by now, so its reads and writes stand although the sender is
    // told 0.
    if (stub_.fault == Fault::Zero) return {true, 0};
    return {true, answer};
}

}  // namespace volmira::stub
