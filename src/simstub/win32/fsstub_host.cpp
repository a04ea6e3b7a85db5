#include "simstub/win32/fsstub_host.h"

namespace volmira::stub {
namespace {

// How long a stand-in that stopped answering keeps the message before it lets it go.
constexpr DWORD kSilentLimitMs = 60000;

}  // namespace

// Opens the shared memory the atom names and hands its view to serve; 0 when it cannot.
template <typename Serve>
LRESULT StandInHost::WithView(WPARAM atom, Serve&& serve) {
    char name[256] = {};
    if (GlobalGetAtomNameA(static_cast<ATOM>(atom), name, sizeof name) == 0) return 0;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (!mapping) return 0;
    LRESULT answer = 0;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) {
        // The size comes from the mapping itself and counts whole pages: with 4096-byte pages, a
        // block made with 5000 bytes is served as 8192.
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(view, &info, sizeof info) == sizeof info)
            answer = serve(static_cast<uint8_t*>(view), static_cast<size_t>(info.RegionSize));
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return answer;
}

LRESULT StandInHost::ServeIpc(WPARAM atom) {
    Fault fault;
    DWORD lateMs;
    {
        // Fault and delay are copied so that the lock is free during the waits below.
        Locked l(*this);
        fault = l.stub().fault;
        lateMs = l.stub().lateMs;
    }
    switch (fault) {
        case Fault::Silent: {
            // Hung: the message is neither served nor answered until the fault is taken back.
            const DWORD start = GetTickCount();
            for (;;) {
                Sleep(20);
                Locked l(*this);
                // The lock is taken anew on each pass, after the sleep. The unsigned difference
                // stays right when the tick count wraps to 0.
                if (l.stub().fault != Fault::Silent || GetTickCount() - start > kSilentLimitMs)
                    break;
            }
            return 0;
        }
        case Fault::Closed:
            // Posted, so this request is answered with 0 before the window starts to close.
            PostMessageA(mainWindow, WM_CLOSE, 0, 0);
            return 0;
        case Fault::Late:
            Sleep(lateMs);
            break;
        default:
            break;
    }
    const LRESULT answer = WithView(atom, [&](uint8_t* view, size_t size) -> LRESULT {
        Locked l(*this);
        return l.stub().Serve(view, size).complete ? 1 : 0;
    });
    // With the Zero fault the request has been carried out in full; just the answer denies it.
    return fault == Fault::Zero ? 0 : answer;
}

LRESULT StandInHost::ServeControl(WPARAM atom) {
    // The control block is the control thread's alone; Command takes the lock for the
    // stand-in, and must not hold it while a module command waits for the main window.
    return WithView(atom, [&](uint8_t* view, size_t size) -> LRESULT {
        return control_.Serve(view, size, [&](const std::string& c, std::string& reply) {
            return Command(c, reply);
        });
    });
}

bool StandInHost::Command(const std::string& command, std::string& reply) {
    const size_t first = command.find_first_not_of(" \t");
    if (first != std::string::npos && command.compare(first, 7, "modules") == 0 &&
        (command.size() == first + 7 || command[first + 7] == ' ' || command[first + 7] == '\t')) {
        if (moduleCommands) return moduleCommands(command, reply);
        reply = "this stand-in has no module interface";
        return false;
    }
    Locked l(*this);
    const bool ok = l.stub().Command(command, reply);
    // Before the main window exists nothing is posted; ServeIpc then closes it at the first
    // request.
    if (l.stub().fault == Fault::Closed && mainWindow) PostMessageA(mainWindow, WM_CLOSE, 0, 0);
    if (ok && mainWindow) InvalidateRect(mainWindow, nullptr, FALSE);
    return ok;
}

// The control window carries its host (GWLP_USERDATA, set at WM_NCCREATE).
LRESULT CALLBACK StandInHost::ControlProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* host = reinterpret_cast<StandInHost*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    // ipcMessage is 0 until it is registered, and 0 is also WM_NULL, hence the second test.
    if (host && message == host->ipcMessage && message != 0) return host->ServeControl(wParam);
    if (message == WM_CLOSE) {
        DestroyWindow(w);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, message, wParam, lParam);
}

DWORD WINAPI StandInHost::ControlThread(void* self) {
    StandInHost* host = static_cast<StandInHost*>(self);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kControlWindowClass;
    RegisterClassA(&wc);
    host->controlWindow_ = CreateWindowExA(0, kControlWindowClass, "fsstub control", WS_POPUP, 0, 0,
                                           0, 0, nullptr, nullptr, wc.hInstance, host);
    // Signalled even when the creation failed, so that StartControl need not wait out its limit.
    SetEvent(host->controlReady_);
    if (!host->controlWindow_) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

bool StandInHost::StartControl() {
    controlReady_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    controlThread_ = CreateThread(nullptr, 0, ControlThread, this, 0, &controlThreadId_);
    if (!controlThread_) return false;
    WaitForSingleObject(controlReady_, 10000);
    return controlWindow_ != nullptr;
}

void StandInHost::StopControl() {
    // Posted because a window can be destroyed only by the thread that created it.
    if (controlWindow_) PostMessageA(controlWindow_, WM_CLOSE, 0, 0);
    if (controlThread_) {
        WaitForSingleObject(controlThread_, 5000);
        CloseHandle(controlThread_);
        controlThread_ = nullptr;
    }
    if (controlReady_) CloseHandle(controlReady_);
    controlReady_ = nullptr;
}

}  // namespace volmira::stub
