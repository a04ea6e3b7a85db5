// The simulator side of FS6IPC: carries out a batch of read and write records, as another
// process left it in the shared memory, on a data block. Nothing in the batch is trusted: a
// record that is not sound ends the walk, and nothing outside the block or the view is read or
// written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace volmira::stub {

struct BatchResult {
    bool complete = false;  // the walk reached the end mark
    int records = 0;        // records carried out
};

// Called after each write record has been carried out, with the bytes as stored in the block.
using WriteObserver = std::function<void(uint32_t offset, const uint8_t* bytes, uint32_t size)>;

BatchResult ServeBatch(uint8_t* block, size_t blockSize, uint8_t* view, size_t viewSize,
                       const WriteObserver& onWrite = {});

}  // namespace volmira::stub
