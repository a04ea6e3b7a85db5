// Finding the running simulator: its main window and version, its directories (settings file,
// else registry, written back), and its FS6IPC module file.
#pragma once

#include <string>

#include "simlink/platform.h"

namespace volmira {

class Settings;

struct SimulatorKind {
    const char* version;      // SimVersion
    const char* windowClass;  // searched by class, or nullptr
    const char* caption;      // searched by the whole caption, or nullptr
    const char* registryKey;  // under HKEY_LOCAL_MACHINE
    const char* registryValue;
    const char* settingsKey;  // in COMMON
};

// In the order of precedence of the window search: FS2000, FS98, FS6.
extern const SimulatorKind kSimulatorKinds[3];
const SimulatorKind* FindSimulatorKind(const std::string& simVersion);

inline constexpr const char* kModuleSubPath = "\\MODULES\\FS6IPC.DLL";

// Searches the three main windows (always all three); the first found in the order FS2000,
// FS98, FS6 sets simWindow and simVersion. simWindow is 0 and the result false when none is
// found (simVersion then stays as it was).
bool FindSimulator(DetectionPlatform& platform, WindowHandle& simWindow, std::string& simVersion);

// Where the FS6IPC module of the simulator should be, and whether it is there.
struct ModuleLocation {
    std::string path;  // the simulator's directory + kModuleSubPath
    bool found = false;
};

// Refreshes COMMON/FS6DIR, FS98DIR, FS2000DIR (settings value without one trailing backslash,
// or the registry's text when the value is empty) and checks the module file of simVersion.
ModuleLocation LocateSimulatorModule(DetectionPlatform& platform, const std::string& simVersion,
                                     Settings& settings);

}  // namespace volmira
