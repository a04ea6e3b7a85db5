#include "simstub/fs6ipc_service.h"

#include <cstring>

namespace volmira::stub {
namespace {

uint32_t Field(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint32_t kRead = 1, kWrite = 2, kEnd = 0;

}  // namespace

BatchResult ServeBatch(uint8_t* block, size_t blockSize, uint8_t* view, size_t viewSize,
                       const WriteObserver& onWrite) {
    BatchResult result;
    uint64_t pos = 0;
    // Each field is read from the view once, into a local, and checked before it is used: the
    // other process may change the view at any time.
    for (;;) {
        if (pos + 4 > viewSize) return result;
        const uint32_t id = Field(view + pos);
        if (id == kEnd) {
            result.complete = true;
            return result;
        }
        const uint64_t header = id == kRead ? 16 : id == kWrite ? 12 : 0;
        if (header == 0 || pos + header > viewSize) return result;
        const uint32_t offset = Field(view + pos + 4);
        const uint32_t size = Field(view + pos + 8);
        if (size > viewSize - pos - header) return result;
        if (offset > blockSize || size > blockSize - offset) return result;
        uint8_t* data = view + pos + header;
        if (id == kRead) {
            if (size > 0) std::memcpy(data, block + offset, size);
        } else {
            if (size > 0) std::memcpy(block + offset, data, size);
            if (onWrite) onWrite(offset, block + offset, size);
        }
        ++result.records;
        pos += header + size;
    }
}

}  // namespace volmira::stub
