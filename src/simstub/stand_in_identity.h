// How each version of the stand-in shows itself to the system: its main window, its registry
// entry (under HKEY_LOCAL_MACHINE) and its module file.
#pragma once

#include "simstub/stub_layout.h"

namespace volmira::stub {

struct StandInIdentity {
    const char* windowClass;
    const char* caption;
    const char* registryKey;
    const char* registryValue;
};

// FS2000's main window has the FS98 class; the system tells it by its caption.
StandInIdentity IdentityOf(StubVersion version);

inline constexpr const char* kModuleFile = "FS6IPC.DLL";
inline constexpr const char* kModulesFolder = "MODULES";
inline constexpr const char* kIpcMessageName = "FsasmLib:IPC";

}  // namespace volmira::stub
