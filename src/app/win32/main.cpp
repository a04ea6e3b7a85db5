// volmira.exe [NORMAL|MINI]: the program entry. Without a size on the command line the start
// dialog lets the user choose it.
#include <windows.h>
#include <exception>
#include <memory>
#include <string>

#include "app/core.h"
#include "forms.h"
#include "navdata/text.h"
#include "vcl.h"
#include "win32_shell.h"

using namespace volmira;

namespace {

constexpr const char* kInstanceLock = "Volmira V2.5";

// The directory of the program file, without a trailing backslash.
std::string ProgramDirectory() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path, n);
    const size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

// The program from the creation of the windows to their end; the lock is released when the
// message loop has ended, before the windows and then the flight plans go.
int Run(HINSTANCE instance, HANDLE lock) {
    vcl::Application application;
    application.title = "Volmira";
    vcl::RegisterCursor(vcl::kCursorFinger, LoadCursorA(instance, "IDC_FINGER"));

    const std::string argument = __argc > 1 ? Upper(__argv[1]) : std::string();
    const bool dialog = argument != "NORMAL" && argument != "MINI";

    Win32Shell shell;
    // The two flight plans are made with the core, before the windows, and go after them.
    Core core(shell);
    core.SetExeDir(ProgramDirectory());
    shell.core = &core;
    application.afterEvent = [&shell] { shell.RefreshPictures(); };

    {
        std::unique_ptr<StartDialog> start;
        if (dialog) start = std::make_unique<StartDialog>(core, shell);
        NdWindow nd(core, shell);
        FmsWindow fms(core, shell);
        GTextWindow gtext(core, argument);
        shell.RefreshPictures();
        application.Run();
        ReleaseMutex(lock);
        CloseHandle(lock);
        shell.start = nullptr;
        shell.fms = nullptr;
        shell.nd = nullptr;
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // One copy at a time: a second one ends at once, silently, with -1.
    HANDLE lock = CreateMutexA(nullptr, FALSE, kInstanceLock);
    if (!lock) return -1;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(lock);
        return -1;
    }
    // An error that reaches the top level: the standard error box, and the end.
    try {
        return Run(instance, lock);
    } catch (const std::exception& e) {
        MessageBoxA(nullptr, e.what(), "Volmira", MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxA(nullptr, "Unknown error", "Volmira", MB_OK | MB_ICONERROR);
    }
    return 1;
}
