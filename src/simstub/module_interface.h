// The stand-in's side of FS2000's module interface, apart from Windows: the module-variable
// records that its module function table serves, and the completion of a module's import
// list. fsstub.exe loads the modules and puts these behind real function pointers.
//
// Module-variable record (32 bytes): token (uint32) at 0; the handle that initialise gives
// (uint32) at 4; the current value (double) at 12 after a look-up; the rest is not used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace volmira::stub {

class SimStub;

inline constexpr uint32_t kModuleVariableSize = 32;
inline constexpr uint32_t kVariableToken = 0;
inline constexpr uint32_t kVariableHandle = 4;
inline constexpr uint32_t kVariableValue = 12;

// Byte offsets of the entries of the module function table that the stand-in offers; the
// table has kModuleFunctionTableSize bytes of 4-byte entries, the others 0.
inline constexpr uint32_t kInitialiseVariableEntry = 0x98;
inline constexpr uint32_t kLookUpVariableEntry = 0xA0;
inline constexpr uint32_t kModuleFunctionTableSize = 0x100;

// Identifiers of the import list: (identifier uint32, address uint32) pairs up to identifier 0.
inline constexpr uint32_t kImportModuleFunctions = 15;
inline constexpr uint32_t kImportGlobalBlock = 2;
inline constexpr uint32_t kImportEntrySize = 8;

// The module variables the stand-in has: 343 wind speed, 344 wind direction at the aircraft.
bool IsModuleVariable(uint32_t token);

// Initialise: looks the record's token up and gives the record its handle (0 for a token the
// stand-in does not have). True for a known token.
bool InitialiseModuleVariable(uint8_t* record);

// Look up: writes the variable's current value into a record that initialise gave a handle
// for its token. False, and nothing written, for any other record.
bool LookUpModuleVariable(const SimStub& stub, uint8_t* record);

// Completes the import list with the addresses of the module function table and of the
// global data block; other identifiers keep their address (the stand-in offers nothing else).
// Reads at most listBytes (a list without its end stops there). The number of pairs filled.
int FillModuleImports(uint8_t* list, size_t listBytes, uint32_t functionTable,
                      uint32_t globalBlock);

}  // namespace volmira::stub
