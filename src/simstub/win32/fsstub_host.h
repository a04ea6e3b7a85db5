// fsstub.exe: the stand-in simulator behind real windows. Its main window (the simulator's
// main window of its version) serves FS6IPC with the stand-in's faults and shows the state;
// a control window on a thread of its own serves the control channel, whatever the faults.
#pragma once

#include <windows.h>

#include <string>

#include "simstub/control_channel.h"
#include "simstub/sim_stub.h"

namespace volmira::stub {

class StandInHost {
  public:
    explicit StandInHost(StubVersion version) : stub_(version) {
        InitializeCriticalSection(&lock_);
    }
    ~StandInHost() { DeleteCriticalSection(&lock_); }
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    // Everything that touches the stand-in runs under the host's lock.
    class Locked {
      public:
        explicit Locked(StandInHost& h) : host_(h) { EnterCriticalSection(&host_.lock_); }
        ~Locked() { LeaveCriticalSection(&host_.lock_); }
        SimStub& stub() { return host_.stub_; }

      private:
        StandInHost& host_;
    };

    // The main window's answer to "FsasmLib:IPC" (wParam: the atom), with the faults.
    LRESULT ServeIpc(WPARAM atom);
    // The control window's answer.
    LRESULT ServeControl(WPARAM atom);
    // A text command, under the lock; "fault close" closes the main window. Commands whose
    // first word is "modules" go to moduleCommands instead (without the lock).
    bool Command(const std::string& command, std::string& reply);

    // Starts the control window on its own thread.
    bool StartControl();
    void StopControl();

    HWND mainWindow = nullptr;
    UINT ipcMessage = 0;
    // The module interface's commands, carried out on the main window's thread.
    CommandRunner moduleCommands;

  private:
    template <typename Serve>
    LRESULT WithView(WPARAM atom, Serve&& serve);
    static DWORD WINAPI ControlThread(void* self);
    static LRESULT CALLBACK ControlProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam);

    CRITICAL_SECTION lock_;
    SimStub stub_;
    ControlBlock control_;
    HANDLE controlThread_ = nullptr;
    DWORD controlThreadId_ = 0;
    HANDLE controlReady_ = nullptr;
    HWND controlWindow_ = nullptr;
};

}  // namespace volmira::stub
