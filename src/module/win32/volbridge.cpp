// volbridge.dll: the module records that FS2000 reads (Linkage, ImportTable), the library
// entry, the two callbacks, and the Windows side of the module's logic: the window search,
// the thread timers and the calls into the simulator's module function table.
#include <windows.h>

#include <cstdint>

#include "module/bridge.h"

using namespace volmira::bridge;

namespace {

void __stdcall ModuleStart();
void __stdcall ModuleStop();

}  // namespace

// The module record: identifier, start and stop callbacks, and fields the module leaves 0.
struct ModuleLinkage {
    uint32_t moduleIdentifier;
    void(__stdcall* start)();
    void(__stdcall* stop)();
    uint32_t rest[5];
};
static_assert(sizeof(ModuleLinkage) == 32, "the module record is 32 bytes");

// One (identifier, address) pair of the import list.
struct ImportEntry {
    uint32_t identifier;
    void* address;
};
static_assert(sizeof(ImportEntry) == 8, "an import pair is 8 bytes");

// Exported by these names through volbridge.def: the simulator finds them there.
extern "C" {
ModuleLinkage Linkage = {kModuleIdentifier, ModuleStart, ModuleStop, {0, 0, 0, 0, 0}};
ImportEntry ImportTable[3] = {
    {kImportFunctionTable, nullptr}, {kImportGlobalBlock, nullptr}, {0, nullptr}};
}

namespace {

// The callee removes the argument: the simulator's convention for its module functions.
using VariableFunction = void(__stdcall*)(ModuleVariable* variable);

void* Imported(uint32_t identifier) {
    for (const ImportEntry* e = ImportTable; e->identifier != 0; ++e)
        if (e->identifier == identifier) return e->address;
    return nullptr;
}

void CALLBACK SearchTimerProc(HWND, UINT, UINT_PTR, DWORD);
void CALLBACK CopyTimerProc(HWND, UINT, UINT_PTR, DWORD);

class Win32Bridge : public BridgePlatform {
  public:
    uintptr_t FindTopLevelWindow(const char* windowClass, const char* caption) override {
        return reinterpret_cast<uintptr_t>(FindWindowExA(nullptr, nullptr, windowClass, caption));
    }
    uintptr_t StartTimer(Timer timer, uint32_t intervalMs) override {
        return SetTimer(nullptr, 0, intervalMs,
                        timer == Timer::Search ? SearchTimerProc : CopyTimerProc);
    }
    void StopTimer(uintptr_t id) override { KillTimer(nullptr, id); }
    uint8_t* GlobalBlock() override { return static_cast<uint8_t*>(Imported(kImportGlobalBlock)); }
    void CallTable(uint32_t entryOffset, ModuleVariable& variable) override {
        const auto* table = static_cast<const uint8_t*>(Imported(kImportFunctionTable));
        if (table == nullptr) return;
        VariableFunction f;
        CopyMemory(&f, table + entryOffset, sizeof f);
        if (f != nullptr) f(&variable);
    }
};

// The module state, process-wide, as long as the library is loaded.
HMODULE g_module = nullptr;
Win32Bridge g_platform;
BridgeModule g_bridge(g_platform);

void CALLBACK SearchTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    g_bridge.SearchTick();
}

void CALLBACK CopyTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    g_bridge.CopyTick();
}

void __stdcall ModuleStart() {
    g_bridge.ModuleStart();
}

void __stdcall ModuleStop() {
    g_bridge.ModuleStop();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Unloaded while the process goes on: no timer may call into the module any more.
        g_bridge.Unloading();
    }
    return TRUE;
}
