// The built volbridge.dll as the simulator and a person see it: its two data exports and
// their records, and its version resource.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "navdata/version.h"

namespace {

// The build tree's path of the DLL (a Unix path under Wine) as a Windows path.
std::string DllPath() {
    std::string p = VOLBRIDGE_DLL;
    // A path that already has a drive letter goes back unchanged, forward slashes included. Any
    // other is taken as a Unix path: /build/volbridge.dll becomes Z:\build\volbridge.dll, Z: being
    // Wine's usual drive for the Unix root.
    if (p.size() > 1 && p[1] == ':') return p;
    p = "Z:" + p;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// Holds the DLL loaded for one test. Addresses got from the handle are valid only while this
// object lives; the handle is null when loading failed, so a test asserts it first.
struct Library {
    HMODULE handle = LoadLibraryA(DllPath().c_str());
    ~Library() {
        if (handle) FreeLibrary(handle);
    }
};

// A module's handle is the base address of its mapped image, which VirtualQuery gives as
// AllocationBase for an address in that image. An address it cannot query gives false.
bool InModule(const void* p, HMODULE module) {
    MEMORY_BASIC_INFORMATION info = {};
    return VirtualQuery(p, &info, sizeof info) == sizeof info && info.AllocationBase == module;
}

// When the query fails the record stays zeroed, so the result is 0 and matches neither mask below.
DWORD Protection(const void* p) {
    MEMORY_BASIC_INFORMATION info = {};
    VirtualQuery(p, &info, sizeof info);
    return info.Protect;
}

// Page protections are separate values, not rights that add up, so each mask lists every one that
// grants the access. Copy-on-write counts as writable: a DLL's data pages can be reported so until
// they are first written.
constexpr DWORD kWritable =
    PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kExecutable =
    PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

TEST(VolbridgeFile, LinkageAndImportTableRecords) {
    Library dll;
    ASSERT_NE(dll.handle, nullptr) << DllPath();
    const auto* linkage = reinterpret_cast<const uint32_t*>(GetProcAddress(dll.handle, "Linkage"));
    const auto* imports =
        reinterpret_cast<const uint32_t*>(GetProcAddress(dll.handle, "ImportTable"));
    ASSERT_NE(linkage, nullptr);
    ASSERT_NE(imports, nullptr);

    EXPECT_EQ(linkage[0], 0xFF000254u);
    // The record holds addresses as 32-bit words, already relocated by the loader to where the DLL
    // lies now.
    const auto* start = reinterpret_cast<const void*>(linkage[1]);
    const auto* stop = reinterpret_cast<const void*>(linkage[2]);
    EXPECT_TRUE(InModule(start, dll.handle));
    EXPECT_TRUE(InModule(stop, dll.handle));
    EXPECT_NE(start, stop);
    EXPECT_TRUE(Protection(start) & kExecutable);
    // Words 3 to 7 are bytes 12 to 31 of the record; the message gives the byte offset, 12 for i =
    // 3.
    for (int i = 3; i < 8; ++i)
        EXPECT_EQ(linkage[i], 0u) << "field at " << 4 * i;

    // Holds only for a freshly loaded table: LoadLibrary alone fills in no simulator addresses.
    const uint32_t list[6] = {15, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::memcmp(imports, list, sizeof list), 0);
    // The simulator writes the addresses into it.
    EXPECT_TRUE(Protection(imports) & kWritable);
    EXPECT_FALSE(Protection(imports) & kExecutable);
    EXPECT_TRUE(InModule(linkage, dll.handle));

    for (const char* name : {"ModuleStart", "ModuleStop", "_Linkage", "DllMain", "_ImportTable"})
        EXPECT_EQ(GetProcAddress(dll.handle, name), nullptr) << name << " is exported";
}

// Looks a string up under the resource's first translation: language 0409 and code page 04e4 give
// \StringFileInfo\040904e4\Comments. A failure comes back as text in brackets, so the caller's
// comparison fails and shows what was missing.
std::string VersionText(const std::vector<char>& info, const std::string& name) {
    struct Translation {
        WORD language, codePage;
    }* t = nullptr;
    UINT size = 0;
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&t),
                        &size) ||
        size < sizeof *t)
        return "(no translation)";
    // 25 characters come before the name and a terminator after it, which leaves room for a name
    // of up to 102.
    char path[128];
    wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", t->language, t->codePage, name.c_str());
    char* text = nullptr;
    if (!VerQueryValueA(info.data(), path, reinterpret_cast<void**>(&text), &size) || !text)
        return "(no " + name + ")";
    return text;
}

TEST(VolbridgeFile, VersionResource) {
    DWORD ignored = 0;
    const std::string path = DllPath();
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    // The size is 0 when the file has no version resource or cannot be read.
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
    // The build's version (CMake's project(VERSION), 2.5.4).
    using volmira::kVersion;
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(kVersion, "%u.%u.%u", &major, &minor, &patch), 3) << kVersion;
    EXPECT_EQ(VersionText(info, "FileDescription"),
              std::string("FS2000 Module for Volmira V") + kVersion);
    EXPECT_EQ(VersionText(info, "Comments"), "*** FS2000 ONLY ***");
    EXPECT_EQ(VersionText(info, "FileVersion"), kVersion);
    EXPECT_EQ(VersionText(info, "ProductVersion"), kVersion);
    EXPECT_EQ(VersionText(info, "OriginalFilename"), "volbridge.dll");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT n = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &n));
    ASSERT_GE(n, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each half packs two 16-bit numbers, the first in the high word: 2.5.4 gives 0x00020005 here
    // and 0x00040000 below, its fourth number being 0.
    EXPECT_EQ(fixed->dwFileVersionMS, (major << 16) | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, (major << 16) | minor);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

}  // namespace
