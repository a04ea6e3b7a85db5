/*
 * Works from one table of simulator versions: the window search takes the first row whose window
 * exists, and the version it yields then selects the directory in which the module file is looked
 * for. Directories are settled for every row, whichever simulator is running.
 */
#include "simlink/detection.h"

#include "navdata/settings.h"

namespace volmira {

// The row order decides which simulator wins when several windows exist, so reordering changes the
// result. The loops below count on exactly three rows.
const SimulatorKind kSimulatorKinds[3] = {
    {"FS2000", nullptr, "Microsoft Flight Simulator 2000",
     "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0", "path", "FS2000DIR"},
    {"FS98", "FS98MAIN", nullptr, "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1",
     "InstallDir", "FS98DIR"},
    {"FS6", "FS6MAIN", nullptr, "SOFTWARE\\Microsoft\\Games\\Flight Simulator\\6.0", "InstallDir",
     "FS6DIR"},
};

const SimulatorKind* FindSimulatorKind(const std::string& simVersion) {
    for (const SimulatorKind& k : kSimulatorKinds)
        if (simVersion == k.version) return &k;
    return nullptr;
}

bool FindSimulator(DetectionPlatform& platform, WindowHandle& simWindow, std::string& simVersion) {
    simWindow = 0;
    WindowHandle found[3];
    for (int i = 0; i < 3; ++i)
        found[i] =
            platform.FindTopLevelWindow(kSimulatorKinds[i].windowClass, kSimulatorKinds[i].caption);
    for (int i = 0; i < 3; ++i) {
        if (found[i] != 0) {
            simWindow = found[i];
            simVersion = kSimulatorKinds[i].version;
            break;
        }
    }
    return simWindow != 0;
}

ModuleLocation LocateSimulatorModule(DetectionPlatform& platform, const std::string& simVersion,
                                     Settings& settings) {
    // The keys are refreshed in the order FS6, FS98, FS2000.
    std::string ownDirectory;
    for (int i = 2; i >= 0; --i) {
        const SimulatorKind& k = kSimulatorKinds[i];
        std::string dir = settings.ReadString("COMMON", k.settingsKey, "");
        // A trailing backslash is dropped because kModuleSubPath starts with one: "C:\FS98\"
        // becomes "C:\FS98".
        if (dir.empty())
            dir = platform.ReadRegistryText(RegistryRoot::LocalMachine, k.registryKey,
                                            k.registryValue);
        else if (dir.back() == '\\')
            dir.pop_back();
        // The result is not checked; if the write fails, the directory in hand is still used.
        settings.WriteString("COMMON", k.settingsKey, dir);
        if (simVersion == k.version) ownDirectory = dir;
    }
    ModuleLocation module;
    module.path = ownDirectory + kModuleSubPath;
    module.found = platform.FileExists(module.path);
    return module;
}

}  // namespace volmira
