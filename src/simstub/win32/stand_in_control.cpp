#include "simstub/win32/stand_in_control.h"

#include <windows.h>

#include "simlink/win32/win32_platform.h"
#include "simstub/control_channel.h"

namespace volmira::stub {

WindowHandle FindStandInControlWindow(WindowHandle simWindow, uint32_t processId) {
    DWORD wanted = processId;
    if (wanted == 0 && simWindow != 0)
        GetWindowThreadProcessId(reinterpret_cast<HWND>(simWindow), &wanted);
    HWND w = nullptr;
    // Passing the last window found makes the search go on behind it, so every window of the class
    // is tried until the owner matches.
    while ((w = FindWindowExA(nullptr, w, kControlWindowClass, nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (wanted == 0 || owner == wanted) return reinterpret_cast<WindowHandle>(w);
    }
    return 0;
}

bool SendCommandToStandIn(WindowHandle controlWindow, const std::string& command,
                          std::string& reply, uint32_t timeoutMs) {
    static Win32IpcPrimitives ipc;
    FS6IPC_Client client(&ipc);
    // A zero window is turned down before Open is tried.
    if (controlWindow == 0 || !client.Open(controlWindow, kControlBlockSize, timeoutMs)) {
        client.MarkLockCreated();
        reply = "no stand-in control window";
        return false;
    }
    client.MarkLockCreated();
    return SendStandInCommand(client, command, reply);
}

}  // namespace volmira::stub
