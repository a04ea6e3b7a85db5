/*
 * Starts other programs for tests and collects what they answer. StandInProcess launches fsstub,
 * polls until its main and control windows exist, passes commands through the control window and
 * ends the process in its destructor. RunProgram runs a program with redirected standard handles
 * and returns its text, and NameValues turns such text into a map. The constructor reports a
 * failed start through null window handles alone, so Running() is to be checked before Command().
 */
#include "support/stand_in_process.h"

#include <sstream>

#include "simstub/win32/stand_in_control.h"

namespace volmira::testing {
namespace {

// Passing the last window found back in continues the search behind it. Several processes can have
// windows of one class, so the process id decides.
HWND WindowOfProcess(DWORD pid, const char* windowClass) {
    HWND w = nullptr;
    while ((w = FindWindowExA(nullptr, w, windowClass, nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid) return w;
    }
    return nullptr;
}

}  // namespace

std::string WindowsPath(const std::string& path) {
    if (path.size() > 1 && path[1] == ':') return path;
    std::string p = "Z:" + path;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

StandInProcess::StandInProcess(const std::string& args, const char* windowClass) {
    std::string commandLine = "\"" + WindowsPath(FSSTUB_EXE) + "\" " + args;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    // On failure process keeps its zeros, and the destructor then has nothing to close.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &process))
        return;
    // The class of the simulator window: given, or the version's.
    std::string cls = windowClass ? windowClass : "FS98MAIN";
    if (!windowClass && args.find("--version FS6") != std::string::npos) cls = "FS6MAIN";
    for (int i = 0; i < 400 && !(mainWindow && controlWindow); ++i) {
        // The wait is also the pause between two looks, 400 times 50 ms at most, and a process
        // that ends early stops the loop.
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) break;
        mainWindow = WindowOfProcess(process.dwProcessId, cls.c_str());
        controlWindow =
            reinterpret_cast<HWND>(stub::FindStandInControlWindow(0, process.dwProcessId));
    }
    // Running() looks at mainWindow alone, so a simulator window without its control window must
    // not count.
    if (!controlWindow) mainWindow = nullptr;
}

StandInProcess::~StandInProcess() {
    if (process.hProcess) {
        if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 0);
            // TerminateProcess returns before the process is gone, hence the second wait.
            WaitForSingleObject(process.hProcess, 10000);
        }
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
}

std::string StandInProcess::Command(const std::string& command) {
    std::string reply;
    if (!stub::SendCommandToStandIn(reinterpret_cast<WindowHandle>(controlWindow), command, reply))
        return "FAILED: " + reply;
    return reply;
}

bool StandInProcess::WaitForExit(DWORD timeoutMs) {
    return process.hProcess && WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

std::string RunProgram(const std::string& commandLine, const std::string& input, DWORD& exitCode) {
    // Stays the result when a pipe or the process cannot be made.
    exitCode = 0xFFFFFFFF;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE inRead, inWrite, outRead, outWrite;
    if (!CreatePipe(&inRead, &inWrite, &sa, 0)) return "";
    if (!CreatePipe(&outRead, &outWrite, &sa, 0)) return "";
    // The child must not inherit the parent's ends: holding inWrite itself, it would never see its
    // input end.
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = inRead;
    si.hStdOutput = outWrite;
    si.hStdError = outWrite;
    PROCESS_INFORMATION pi = {};
    std::string line = commandLine;
    const BOOL started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(inRead);
    // With this copy open, the read loop below would wait forever after the child's exit.
    CloseHandle(outWrite);
    std::string output;
    if (started) {
        DWORD n = 0;
        WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &n, nullptr);
        CloseHandle(inWrite);
        char buffer[4096];
        while (ReadFile(outRead, buffer, sizeof buffer, &n, nullptr) && n > 0)
            output.append(buffer, n);
        WaitForSingleObject(pi.hProcess, 60000);
        GetExitCodeProcess(pi.hProcess, &exitCode);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    } else {
        CloseHandle(inWrite);
    }
    CloseHandle(outRead);
    std::string text;
    for (char c : output)
        if (c != '\r') text += c;
    return text;
}

std::map<std::string, std::string> NameValues(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t blank = line.find(' ');
        // Splits at the first blank: "a b c" gives "b c" under "a". A repeated name keeps its last
        // value.
        if (blank != std::string::npos) values[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return values;
}

}  // namespace volmira::testing
