// The stand-in simulator inside the process, in a HeadlessSystem: its main window (answering
// "FsasmLib:IPC" with the stand-in's faults), its registry entry and its module file, as
// fsstub.exe offers them on Windows; for FS2000 also the module that copies the wind at the
// aircraft into the block every 60 ms.
#pragma once

#include <memory>
#include <string>

#include "simlink/headless/headless_system.h"
#include "simstub/headless/in_process_module.h"
#include "simstub/sim_stub.h"

namespace volmira::stub {

class InProcessSimulator {
  public:
    struct Options {
        std::string directory;    // default "C:\<version>"
        std::string windowClass;  // default of the version
        std::string caption;      // default of the version
        bool registry = true;     // the registry entry of the version
        bool module = true;       // <directory>\MODULES\FS6IPC.DLL
        bool windModule = true;   // FS2000: the wind module loaded (else 0x0E80/0x0E82 stay 0)
    };

    InProcessSimulator(HeadlessSystem& system, StubVersion version);
    InProcessSimulator(HeadlessSystem& system, StubVersion version, const Options& options);
    ~InProcessSimulator();
    InProcessSimulator(const InProcessSimulator&) = delete;
    InProcessSimulator& operator=(const InProcessSimulator&) = delete;

    SimStub& Stub() { return stub_; }
    WindowHandle Window() const { return window_; }  // 0 once closed
    const std::string& Directory() const { return directory_; }

    // The simulated time passes: the stand-in flies.
    void Fly(double milliseconds);
    // A text command of the stand-in; "fault close" closes its window.
    bool Command(const std::string& line, std::string& reply);
    void Close();

  private:
    HeadlessSystem::Reply OnMessage(uint32_t message, uintptr_t wParam);

    HeadlessSystem& system_;
    SimStub stub_;
    std::string directory_;
    WindowHandle window_ = 0;
    uint32_t ipcMessage_ = 0;
    std::unique_ptr<InProcessModule> windModule_;  // FS2000 with its module only
};

}  // namespace volmira::stub
