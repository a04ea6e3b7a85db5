// The stand-in's service over any batch another process could leave in the shared memory:
// the plain walk on a block, the stand-in's own (writes change its state), and the control
// channel (whose commands reach the stand-in's command language).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "simstub/control_channel.h"
#include "simstub/fs6ipc_service.h"
#include "simstub/sim_stub.h"

using namespace volmira::stub;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view exactly as large as the input, so that any read past it is seen.
    std::unique_ptr<uint8_t[]> view(new uint8_t[size ? size : 1]);
    std::unique_ptr<uint8_t[]> block(new uint8_t[kBlockSize]());
    std::memcpy(view.get(), data, size);
    ServeBatch(block.get(), kBlockSize, view.get(), size);

    static SimStub stub(StubVersion::FS98);
    stub.recordWrites = true;
    std::memcpy(view.get(), data, size);
    stub.Serve(view.get(), size);
    stub.Step(0.5);
    stub.TakeWrites();

    static ControlBlock control;
    std::memcpy(view.get(), data, size);
    control.Serve(view.get(), size, [](const std::string& command, std::string& reply) {
        const bool ok = stub.Command(command, reply);
        stub.fault = Fault::None;
        return ok;
    });
    return 0;
}
