// The settings reader and writer on any file.
#include <cstdint>
#include <string>

#include "fuzz_files.h"
#include "navdata/settings.h"

using namespace volmira;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings s(fuzzing::WriteInput("Volmira.ini", data, size));
    const char* keys[][2] = {{"COMMON", "INTERVAL1"},
                             {"COMMON", "FS6DIR"},
                             {"FMS", "FMSX"},
                             {"AIRCRAFT", "CLBSPD"},
                             {"A", "X"}};
    for (auto& k : keys) {
        std::string text = s.ReadString(k[0], k[1], "default");
        if (text.size() > Settings::kMaxText) __builtin_trap();
        // The number may be anything the file yields, so the result is ignored and only the
        // parsing is exercised.
        s.ReadInteger(k[0], k[1], -1);
    }
    // A write keeps the value readable.
    if (!s.WriteString("FMS", "FMSX", "-120")) __builtin_trap();
    // The default of 0 differs from the written -120, so a value that was lost cannot pass for one
    // that was read.
    if (s.ReadInteger("FMS", "FMSX", 0) != -120) __builtin_trap();
    return 0;
}
