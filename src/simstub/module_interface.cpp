/*
 * Serves module-variable records and completes import lists, working on raw little-endian bytes. A
 * record has to be initialised first, which stores a handle derived from its token; a look-up then
 * checks that handle and copies the stub's current value in.
 */
#include "simstub/module_interface.h"

#include <cstring>

#include "simlink/byte_order.h"
#include "simstub/sim_stub.h"

namespace volmira::stub {
namespace {

constexpr uint32_t kVariables[] = {343, 344};
constexpr uint32_t kVariableCount = sizeof kVariables / sizeof kVariables[0];

// A handle names its variable: 1 + its place in kVariables.
uint32_t HandleOf(uint32_t token) {
    // Token 343 gets handle 1 and 344 gets 2, which leaves 0 free to mean unknown.
    for (uint32_t i = 0; i < kVariableCount; ++i)
        if (kVariables[i] == token) return i + 1;
    return 0;
}

}  // namespace

bool IsModuleVariable(uint32_t token) {
    return HandleOf(token) != 0;
}

bool InitialiseModuleVariable(uint8_t* record) {
    const uint32_t handle = HandleOf(GetLe32(record + kVariableToken));
    PutLe32(record + kVariableHandle, handle);
    return handle != 0;
}

bool LookUpModuleVariable(const SimStub& stub, uint8_t* record) {
    const uint32_t token = GetLe32(record + kVariableToken);
    const uint32_t handle = GetLe32(record + kVariableHandle);
    // The test for 0 is needed: an unknown token also yields 0 from HandleOf, so comparing alone
    // would accept it.
    if (handle == 0 || handle != HandleOf(token)) return false;
    const double value = stub.ModuleVariable(token);
    // Copied bytewise because offset 12 is not a multiple of 8, the usual alignment of a double.
    std::memcpy(record + kVariableValue, &value, sizeof value);
    return true;
}

int FillModuleImports(uint8_t* list, size_t listBytes, uint32_t functionTable,
                      uint32_t globalBlock) {
    int filled = 0;
    // Only whole pairs are read: a list of 20 bytes without an end mark gives two.
    for (size_t at = 0; at + kImportEntrySize <= listBytes; at += kImportEntrySize) {
        const uint32_t identifier = GetLe32(list + at);
        if (identifier == 0) break;
        if (identifier == kImportModuleFunctions) {
            PutLe32(list + at + 4, functionTable);
            ++filled;
        } else if (identifier == kImportGlobalBlock) {
            PutLe32(list + at + 4, globalBlock);
            ++filled;
        }
    }
    return filled;
}

}  // namespace volmira::stub
