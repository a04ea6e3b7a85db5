/*
 * Loads the DLLs of a folder as simulator modules, gives them a table of function addresses and
 * runs their start and stop callbacks. The constructor fills the table, and Load makes this host
 * the one that the static entries find through g_active, then hands the table to each module that
 * has imports to fill. When a module calls an entry, it counts the call in that host and passes
 * the record on, under the host's lock where the stub is needed. The module list, the skipped
 * files and the counters come together in Text, which Command returns when it gets no argument.
 * Load comes before Start, and Stop before Unload.
 */
#include "simstub/win32/fsstub_modules.h"

#include <algorithm>

#include "navdata/format.h"
#include "simstub/module_interface.h"
#include "simstub/win32/fsstub_host.h"

namespace volmira::stub {
namespace {

// Table entries, callbacks and import addresses are all kept as 4-byte values, so wider pointers
// would be cut short.
static_assert(sizeof(void*) == 4, "modules of FS2000 are 32-bit");
// The header sizes table_ with a literal 0x100 (64 entries of 4 bytes); this ties it to the shared
// constant.
static_assert(kModuleFunctionTableSize == 0x100);

// Whose table the entries serve. A module calls an entry of the table with nothing but its
// record, from whatever thread it likes, so the entries cannot be given their host: the one
// loaded host of the process is found here (a simulator has one table, as it has one process).
ModuleHost* g_active = nullptr;

// The bytes readable (or, with write, writable) from p on in its memory region.
size_t AccessibleBytes(const void* p, bool write) {
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(p, &info, sizeof info) != sizeof info || info.State != MEM_COMMIT) return 0;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                           PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    // PAGE_GUARD is a modifier bit beside the protection, so it needs its own test: touching such
    // a page raises an exception.
    if ((info.Protect & (write ? writable : readable)) == 0 || (info.Protect & PAGE_GUARD))
        return 0;
    // The count stops at the end of one region, even if readable memory follows. With p at
    // 0x10001F00 in a region from 0x10001000 of size 0x2000, the end is 0x10003000 and the result
    // 0x1100.
    const auto end = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    return end - reinterpret_cast<uintptr_t>(p);
}

// The words of a command after its first.
std::vector<std::string> Arguments(const std::string& command) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < command.size()) {
        while (i < command.size() && (command[i] == ' ' || command[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < command.size() && command[i] != ' ' && command[i] != '\t')
            ++i;
        // Trailing blanks leave i equal to start, so no empty word is added. "modules  start "
        // gives two words, and after the erase below just "start".
        if (i > start) words.push_back(command.substr(start, i - start));
    }
    if (!words.empty()) words.erase(words.begin());
    return words;
}

}  // namespace

ModuleHost::ModuleHost(StandInHost& host) : host_(host) {
    // The entry constants are byte offsets, hence the division by 4. Slots not set here stay 0.
    table_[kInitialiseVariableEntry / 4] = reinterpret_cast<uint32_t>(&InitialiseEntry);
    table_[kLookUpVariableEntry / 4] = reinterpret_cast<uint32_t>(&LookUpEntry);
}

ModuleHost::~ModuleHost() {
    // g_active is still set while the libraries go, so a module's detach code can still reach this
    // host through the table. Stop is not called here; that is up to the owner.
    Unload();
    if (g_active == this) g_active = nullptr;
}

void __stdcall ModuleHost::InitialiseEntry(void* record) {
    ModuleHost* self = g_active;
    if (self == nullptr || record == nullptr) return;
    ++self->initialiseCalls_;
    // Counts only the records that were accepted, so the difference from initialiseCalls_ is the
    // number turned down.
    if (InitialiseModuleVariable(static_cast<uint8_t*>(record))) ++self->initialised_;
}

void __stdcall ModuleHost::LookUpEntry(void* record) {
    ModuleHost* self = g_active;
    if (self == nullptr || record == nullptr) return;
    ++self->lookUpCalls_;
    // Held until the return, because the lookup works on the shared stub. InitialiseEntry needs
    // the record alone and takes no lock.
    StandInHost::Locked l(self->host_);
    if (LookUpModuleVariable(l.stub(), static_cast<uint8_t*>(record))) ++self->lookedUp_;
}

void ModuleHost::Load(const std::string& folder) {
    // Must be set before the first ImportTable is filled, since from then on a module can call the
    // entries.
    g_active = this;
    loaded_ = true;
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.dll").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // The search returns names in the file system's order. The sort compares bytes, so "B.dll"
    // comes before "a.dll".
    std::sort(files.begin(), files.end());

    uint8_t* block;
    {
        // Locked only to fetch the address: the DLLs' own startup code, run by the loop below,
        // must not run under this lock.
        StandInHost::Locked l(host_);
        block = l.stub().Block();
    }
    // A file that is no library (such as the FS6IPC.DLL placeholder) fails quietly.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    for (const std::string& file : files) {
        const std::string path = folder + "\\" + file;
        // The flag makes the DLL's folder the first place searched for its dependencies; it
        // requires an absolute path.
        HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (library == nullptr) {
            skipped_.push_back({file, Format("not a loadable library (error %d)",
                                             static_cast<int64_t>(GetLastError()))});
            continue;
        }
        const auto* linkage = reinterpret_cast<const uint8_t*>(GetProcAddress(library, "Linkage"));
        // Linkage is read as three 4-byte values, identifier, start and stop, so 12 readable bytes
        // are needed before the copies below.
        if (linkage == nullptr || AccessibleBytes(linkage, false) < 12) {
            skipped_.push_back({file, "no Linkage"});
            FreeLibrary(library);
            continue;
        }
        Module m;
        m.file = file;
        m.library = library;
        CopyMemory(&m.identifier, linkage, 4);
        CopyMemory(&m.start, linkage + 4, 4);
        CopyMemory(&m.stop, linkage + 8, 4);
        // ImportTable is optional; without it importsFilled stays 0. The filled imports hold the
        // address of table_, a member, so this host must outlive its modules.
        if (auto* imports = reinterpret_cast<uint8_t*>(GetProcAddress(library, "ImportTable")))
            m.importsFilled = FillModuleImports(imports, AccessibleBytes(imports, true),
                                                reinterpret_cast<uint32_t>(table_),
                                                reinterpret_cast<uint32_t>(block));
        modules_.push_back(m);
    }
    // The error mode belongs to the whole process, so it is put back.
    SetErrorMode(oldMode);
}

void ModuleHost::Start() {
    // The started flag serves only Text: a second call runs the callbacks again.
    for (Module& m : modules_) {
        if (m.start) m.start();
        m.started = true;
    }
}

void ModuleHost::Stop() {
    for (Module& m : modules_) {
        if (m.stop) m.stop();
        m.started = false;
    }
}

void ModuleHost::Unload() {
    for (Module& m : modules_)
        if (m.library) FreeLibrary(m.library);
    // Dropping the entries also drops callback pointers into freed code, so a later Start or Stop
    // does nothing. The skipped list stays for Text.
    modules_.clear();
}

bool ModuleHost::Command(const std::string& command, std::string& reply) {
    const std::vector<std::string> words = Arguments(command);
    // More than one argument leaves this empty, so "modules start now" ends at the refusal below.
    const std::string what = words.size() == 1 ? words[0] : "";
    reply.clear();
    if (words.empty()) {
        reply = Text();
        return true;
    }
    if (what == "start") {
        Start();
        return true;
    }
    if (what == "stop") {
        Stop();
        return true;
    }
    reply = "modules needs nothing, start or stop";
    return false;
}

std::string ModuleHost::Text() const {
    if (!loaded_) return "modules not loaded (only FS2000 has the module interface)\n";
    std::string out;
    for (const Module& m : modules_)
        out += Format("module %s identifier 0x%08X imports %d started %d\n", m.file,
                      static_cast<int64_t>(m.identifier), static_cast<int64_t>(m.importsFilled),
                      static_cast<int64_t>(m.started ? 1 : 0));
    for (const Skipped& s : skipped_)
        out += "skipped " + s.file + ": " + s.reason + "\n";
    out += Format("initialise %d known %d\n", static_cast<int64_t>(initialiseCalls_),
                  static_cast<int64_t>(initialised_));
    out += Format("lookup %d served %d\n", static_cast<int64_t>(lookUpCalls_),
                  static_cast<int64_t>(lookedUp_));
    return out;
}

}  // namespace volmira::stub
