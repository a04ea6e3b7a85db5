// The client's walk over a batch that a hostile simulator rewrote: whatever the view holds,
// nothing outside the view or the queued destinations is read or written.
// Input: byte 0 the number of reads (0..15), then two bytes per read (its size, 0..511), then
// the bytes the simulator leaves in the view.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "simlink/fs6ipc_client.h"
#include "simlink/headless/headless_system.h"

using namespace volmira;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int reads = data[0] % 16;
    size_t pos = 1;
    std::vector<uint32_t> sizes;
    for (int i = 0; i < reads && pos + 2 <= size; ++i, pos += 2)
        sizes.push_back((data[pos] | data[pos + 1] << 8) % 512);
    const uint8_t* rest = data + pos;
    const size_t restSize = size - pos;

    HeadlessSystem system;
    const WindowHandle window =
        system.CreateTopLevelWindow("FS98MAIN", "hostile", [&](uint32_t, uintptr_t w, intptr_t) {
            auto view = system.OpenSharedMemory(system.AtomName(static_cast<uint16_t>(w)));
            if (view) std::memcpy(view->data, rest, std::min<size_t>(restSize, view->size));
            return HeadlessSystem::Reply{true, 1};
        });
    FS6IPC_Client client(&system);
    // A small view, so that records run into its end.
    if (!client.Open(window, 64 + static_cast<uint32_t>(restSize % 4096), 500)) return 0;
    client.MarkLockCreated();
    std::vector<std::unique_ptr<uint8_t[]>> destinations;
    client.BeginRequests();
    for (uint32_t n : sizes) {
        destinations.emplace_back(new uint8_t[n ? n : 1]);
        client.QueueRead(static_cast<uint32_t>(destinations.size()), n, destinations.back().get());
    }
    client.Process();
    return 0;
}
