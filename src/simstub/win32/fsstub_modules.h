// FS2000's module interface in fsstub.exe: the modules of its MODULES folder, loaded at start
// through their exports Linkage and ImportTable, started and stopped on the main window's
// thread, with a module function table whose entries serve the stand-in's module variables.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace volmira::stub {

class StandInHost;

class ModuleHost {
  public:
    explicit ModuleHost(StandInHost& host);
    ~ModuleHost();
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    // Loads every DLL of the folder (in name order) that exports Linkage and completes its
    // ImportTable; other files are noted and left alone.
    void Load(const std::string& folder);
    // Every module's start or stop callback, on the calling thread (the main window's).
    void Start();
    void Stop();
    // Frees the libraries (after Stop).
    void Unload();

    // "modules" (what is loaded, and the calls served), "modules start", "modules stop".
    // Only on the main window's thread.
    bool Command(const std::string& command, std::string& reply);
    std::string Text() const;
    bool Loaded() const { return loaded_; }

  private:
    struct Module {
        std::string file;
        HMODULE library = nullptr;
        uint32_t identifier = 0;
        void(__stdcall* start)() = nullptr;
        void(__stdcall* stop)() = nullptr;
        int importsFilled = 0;
        bool started = false;
    };
    struct Skipped {
        std::string file, reason;
    };

    static void __stdcall InitialiseEntry(void* record);
    static void __stdcall LookUpEntry(void* record);

    StandInHost& host_;
    bool loaded_ = false;
    std::vector<Module> modules_;
    std::vector<Skipped> skipped_;
    uint32_t table_[0x100 / 4] = {};  // the module function table, 4-byte entries
    uint32_t initialiseCalls_ = 0, initialised_ = 0, lookUpCalls_ = 0, lookedUp_ = 0;
};

}  // namespace volmira::stub
