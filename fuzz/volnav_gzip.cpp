// The gzip decoder on any bytes: it ends with the data or with InputError, never reads or
// writes outside its buffers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "volnav/gzip_source.h"

using namespace volmira::volnav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
    GzipSource gz(source);
    uint8_t buf[4096];
    size_t total = 0;
    try {
        while (size_t n = gz.Read(buf, sizeof buf)) {
            total += n;
            if (total > (64u << 20)) break;  // a small input can stand for a lot of output
        }
    } catch (const InputError&) {
    }
    return 0;
}
