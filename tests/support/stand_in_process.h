// A running fsstub.exe, started for a test with CreateProcess and ended with it.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace volmira::testing {

// A path of the build tree (a Unix path under Wine) as a Windows path.
std::string WindowsPath(const std::string& path);

class StandInProcess {
  public:
    // args: fsstub.exe's command line after the program name. Waits up to 20 s for the
    // simulator window and the control window.
    explicit StandInProcess(const std::string& args, const char* windowClass = nullptr);
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    bool Running() const { return mainWindow != nullptr; }
    // A command of the stand-in through its control window; the reply, or "FAILED: why".
    std::string Command(const std::string& command);
    // Waits for the process to end (after "fault close"); false after timeoutMs.
    bool WaitForExit(DWORD timeoutMs);

    PROCESS_INFORMATION process = {};
    HWND mainWindow = nullptr;
    HWND controlWindow = nullptr;
};

// The "name value" lines of a stand-in's print or the console's state, by name.
std::map<std::string, std::string> NameValues(const std::string& text);

// Runs a console program with the input text; its output, and its exit code.
std::string RunProgram(const std::string& commandLine, const std::string& input, DWORD& exitCode);

}  // namespace volmira::testing
