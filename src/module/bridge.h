// volbridge's logic: the module state, the search tick that finds the simulator window, and
// the copy tick that moves the wind at the aircraft from two module variables into two words
// of the simulator's global data block. The Windows calls (window search, thread timers, the
// simulator's module function table) are behind BridgePlatform, so the logic runs anywhere.
#pragma once

#include <cstddef>
#include <cstdint>

namespace volmira::bridge {

inline constexpr uint32_t kModuleIdentifier = 0xFF000254;
inline constexpr uint32_t kSearchIntervalMs = 1000;
inline constexpr uint32_t kCopyIntervalMs = 60;

// Module variables of the simulator: the wind at the aircraft.
inline constexpr uint32_t kWindSpeedToken = 343;      // knots
inline constexpr uint32_t kWindDirectionToken = 344;  // degrees

// Where the words go in the global data block.
inline constexpr uint32_t kWindSpeedOffset = 0x0E80;      // int16, knots
inline constexpr uint32_t kWindDirectionOffset = 0x0E82;  // 16 bits, 65536 = 360 degrees

// Byte offsets of the entries of the simulator's module function table.
inline constexpr uint32_t kInitialiseEntry = 0x98;
inline constexpr uint32_t kLookUpEntry = 0xA0;

// Identifiers of the import list that the simulator completes when it loads the module.
inline constexpr uint32_t kImportFunctionTable = 15;
inline constexpr uint32_t kImportGlobalBlock = 2;

inline constexpr double kDirectionUnitsPerDegree = 182.04444444444445;  // 65536 / 360

// The version code of the window found.
enum VersionCode : int32_t { kNoSimulator = 0, kFs98 = 1, kCfs = 2, kFs2000 = 3 };

inline constexpr const char* kFs2000Caption = "Microsoft Flight Simulator 2000";
inline constexpr const char* kFs98Class = "FS98MAIN";
inline constexpr const char* kCfsClass = "MSCFSMAIN";

// A module-variable record as the simulator's functions take it: the token, what the
// simulator keeps there, and the value after a look-up.
#pragma pack(push, 4)
struct ModuleVariable {
    uint32_t token = 0;
    uint32_t simulatorUse[2] = {};
    double value = 0;  // valid after a look-up
    uint32_t simulatorRest[3] = {};
};
#pragma pack(pop)
static_assert(sizeof(ModuleVariable) == 32);
static_assert(offsetof(ModuleVariable, value) == 12);

enum class Timer { Search, Copy };

// What the module needs of the simulator's process. Window and timer identifiers are 0 for
// none.
class BridgePlatform {
  public:
    virtual ~BridgePlatform() = default;
    // A top-level window by class (or any class when null) and caption (or any when null).
    virtual uintptr_t FindTopLevelWindow(const char* windowClass, const char* caption) = 0;
    // A thread timer of the calling thread whose callback runs that tick; 0 when it cannot.
    virtual uintptr_t StartTimer(Timer timer, uint32_t intervalMs) = 0;
    virtual void StopTimer(uintptr_t id) = 0;
    // The address of the global data block from the import list; null when not filled.
    virtual uint8_t* GlobalBlock() = 0;
    // Calls the entry at that byte offset of the module function table with the record.
    virtual void CallTable(uint32_t entryOffset, ModuleVariable& variable) = 0;
};

// The low 16 bits of a value truncated toward zero (0 when it is not a number).
uint16_t LowWordOf(double value);
// The words written for a wind speed [kt] and a wind direction [degrees].
uint16_t WindSpeedWord(double speedKt);
uint16_t WindDirectionWord(double directionDeg);

// The module state and its callbacks. One instance lives as long as the loaded module.
class BridgeModule {
  public:
    explicit BridgeModule(BridgePlatform& platform) : platform_(platform) {}

    void ModuleStart();
    void ModuleStop();
    void SearchTick();
    void CopyTick();
    // Before the module is unloaded: stops the timers still running, whose callbacks would
    // otherwise call into a module that is gone.
    void Unloading();

    uintptr_t simulatorWindow = 0;
    int32_t versionCode = kNoSimulator;
    uint8_t* globalBlock = nullptr;
    uintptr_t searchTimer = 0;
    uintptr_t copyTimer = 0;
    int32_t searching = 1;
    ModuleVariable windSpeed{kWindSpeedToken};
    ModuleVariable windDirection{kWindDirectionToken};

  private:
    BridgePlatform& platform_;
};

}  // namespace volmira::bridge
