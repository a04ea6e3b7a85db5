/*
 * Two timers drive the module. Each search tick looks for a simulator window until one is known;
 * for FS2000 it then prepares both wind variables and starts the copy timer. Each copy tick looks
 * the variables up afresh and writes them as two words into the global block.
 */
#include "module/bridge.h"

#include <cmath>

namespace volmira::bridge {
namespace {

// The block holds its words little-endian.
void PutWord(uint8_t* at, uint16_t word) {
    at[0] = static_cast<uint8_t>(word);
    at[1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace

uint16_t LowWordOf(double value) {
    if (!std::isfinite(value)) return 0;
    // The remainder of the truncated value keeps the two's-complement low bits for any size.
    double low = std::fmod(std::trunc(value), 65536.0);
    // fmod keeps the sign of its input: -1.5 truncates to -1, and adding 65536 gives 65535, the
    // word 0xFFFF.
    if (low < 0) low += 65536.0;
    return static_cast<uint16_t>(low);
}

uint16_t WindSpeedWord(double speedKt) {
    return LowWordOf(speedKt);
}

uint16_t WindDirectionWord(double directionDeg) {
    // Whole turns drop out with the high bits: 370 degrees gives 67356.4 and so the word 1820, the
    // same as 10 degrees.
    return LowWordOf(directionDeg * kDirectionUnitsPerDegree);
}

void BridgeModule::ModuleStart() {
    simulatorWindow = 0;
    versionCode = kNoSimulator;
    // A search timer left running by an earlier start gives way to the new one.
    if (searchTimer != 0) platform_.StopTimer(searchTimer);
    searchTimer = platform_.StartTimer(Timer::Search, kSearchIntervalMs);
}

void BridgeModule::ModuleStop() {
    if (copyTimer == 0) return;
    platform_.StopTimer(copyTimer);
    copyTimer = 0;
}

void BridgeModule::SearchTick() {
    if (searching == 0) {
        // The search timer ends here, one tick after the search succeeded.
        if (searchTimer != 0) platform_.StopTimer(searchTimer);
        searchTimer = 0;
        return;
    }
    if (simulatorWindow == 0) {
        // All three searches run; the first that found a window decides.
        const uintptr_t byCaption = platform_.FindTopLevelWindow(nullptr, kFs2000Caption);
        const uintptr_t byFs98Class = platform_.FindTopLevelWindow(kFs98Class, nullptr);
        const uintptr_t byCfsClass = platform_.FindTopLevelWindow(kCfsClass, nullptr);
        if (byCaption != 0) {
            simulatorWindow = byCaption;
            versionCode = kFs2000;
        } else if (byFs98Class != 0) {
            simulatorWindow = byFs98Class;
            versionCode = kFs98;
        } else if (byCfsClass != 0) {
            simulatorWindow = byCfsClass;
            versionCode = kCfs;
        } else {
            return;
        }
    }
    if (versionCode == kFs2000) {
        globalBlock = platform_.GlobalBlock();
        // Both records are initialised before the timer starts, since every copy tick looks them
        // up.
        platform_.CallTable(kInitialiseEntry, windSpeed);
        platform_.CallTable(kInitialiseEntry, windDirection);
        copyTimer = platform_.StartTimer(Timer::Copy, kCopyIntervalMs);
    }
    // A copy timer that could not start leaves its id 0, so the next tick tries again with the
    // window already found.
    if (simulatorWindow != 0 && copyTimer != 0) searching = 0;
}

void BridgeModule::CopyTick() {
    if (versionCode != kFs2000) return;
    platform_.CallTable(kLookUpEntry, windSpeed);
    platform_.CallTable(kLookUpEntry, windDirection);
    if (globalBlock == nullptr) return;
    const uint16_t speed = WindSpeedWord(windSpeed.value);
    const uint16_t direction = WindDirectionWord(windDirection.value);
    PutWord(globalBlock + kWindSpeedOffset, speed);
    PutWord(globalBlock + kWindDirectionOffset, direction);
}

void BridgeModule::Unloading() {
    if (searchTimer != 0) platform_.StopTimer(searchTimer);
    if (copyTimer != 0) platform_.StopTimer(copyTimer);
    // Cleared ids keep a later call from stopping the same timer twice.
    searchTimer = 0;
    copyTimer = 0;
}

}  // namespace volmira::bridge
