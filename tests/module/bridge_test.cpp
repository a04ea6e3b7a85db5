// The module's logic against a simulator process of our own making: which windows exist,
// which timers run, the function table calls and the global data block.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "module/bridge.h"

using namespace volmira::bridge;

namespace {

// Stands in for the simulator process and its windows. Timers are only recorded here and never
// fire by themselves: a test calls SearchTick and CopyTick itself, so the order of ticks is in its
// hands, and a tick can even come when no timer runs.
class FakeSimulator : public BridgePlatform {
  public:
    // The top-level windows: by class and by caption.
    uintptr_t fs2000Caption = 0, fs98Class = 0, cfsClass = 0;
    // Keyed by the id StartTimer handed out. An entry lives from StartTimer to StopTimer, so an
    // empty map means that nothing is left running.
    std::map<uintptr_t, std::pair<Timer, uint32_t>> timers;  // running: kind, interval
    // Ids start above 0 because 0 is how StartTimer reports failure.
    uintptr_t nextTimer = 100;
    // Makes only the copy timer fail; a search timer still starts.
    bool copyTimerFails = false;
    int searches = 0;
    std::vector<std::pair<uint32_t, uint32_t>> calls;  // entry offset, token
    double windSpeedKt = 0, windDirectionDeg = 0;
    // Zero at the start, so that a non-zero byte written in the wrong place shows up.
    std::array<uint8_t, 0x10000> block{};
    bool blockImported = true;

    uintptr_t FindTopLevelWindow(const char* windowClass, const char* caption) override {
        ++searches;
        // A search goes either by caption or by class, with the other argument null. Any other
        // combination fails the test.
        if (windowClass == nullptr && caption == std::string(kFs2000Caption)) return fs2000Caption;
        if (caption == nullptr && windowClass == std::string(kFs98Class)) return fs98Class;
        if (caption == nullptr && windowClass == std::string(kCfsClass)) return cfsClass;
        ADD_FAILURE() << "an unexpected search";
        return 0;
    }
    uintptr_t StartTimer(Timer timer, uint32_t intervalMs) override {
        if (timer == Timer::Copy && copyTimerFails) return 0;
        timers[nextTimer] = {timer, intervalMs};
        return nextTimer++;
    }
    void StopTimer(uintptr_t id) override {
        // erase returns how many entries went, so stopping an id twice, or one never started,
        // fails the test.
        EXPECT_EQ(timers.erase(id), 1u) << "timer " << id << " was not running";
    }
    uint8_t* GlobalBlock() override { return blockImported ? block.data() : nullptr; }
    void CallTable(uint32_t entry, ModuleVariable& v) override {
        calls.emplace_back(entry, v.token);
        // Only the look-up entry delivers a value: token 343 gets the speed, any other token the
        // direction. Calls to other entries are recorded and leave the variable as it was.
        if (entry == kLookUpEntry) v.value = v.token == 343 ? windSpeedKt : windDirectionDeg;
    }

    int Running(Timer kind) const {
        int n = 0;
        for (const auto& [id, t] : timers)
            n += t.first == kind;
        return n;
    }
    uint16_t Word(uint32_t offset) const {
        return static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
    }
};

using Calls = std::vector<std::pair<uint32_t, uint32_t>>;

struct Bridge : ::testing::Test {
    FakeSimulator sim;
    // Must stay below sim: members are constructed in the order of declaration, and the module is
    // given sim.
    BridgeModule module{sim};

    // Started, FS2000 found, copying.
    void StartCopying() {
        // One search tick finds the window and starts the copy timer. The search timer still runs
        // afterwards, and sim.calls already holds the two initialising calls.
        sim.fs2000Caption = 0x2000;
        module.ModuleStart();
        module.SearchTick();
        // A failing ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(module.versionCode, kFs2000);
        ASSERT_NE(module.copyTimer, 0u);
    }
};

TEST_F(Bridge, FindsFs2000StartsCopyingAndStopsSearching) {
    // Already 1 before ModuleStart, which does not set it; the restart test below depends on this.
    EXPECT_EQ(module.searching, 1);
    sim.fs2000Caption = 0x2000;
    sim.fs98Class = 0x2000;  // FS2000's main window has the FS98 class too
    module.ModuleStart();
    ASSERT_EQ(sim.timers.size(), 1u);
    EXPECT_EQ(sim.timers.begin()->second.first, Timer::Search);
    EXPECT_EQ(sim.timers.begin()->second.second, 1000u);

    module.SearchTick();
    EXPECT_EQ(module.simulatorWindow, 0x2000u);
    EXPECT_EQ(module.versionCode, kFs2000);
    EXPECT_EQ(module.globalBlock, sim.block.data());
    // Finding FS2000 initialises both variables through entry 0x98; the copy tick then reads them
    // through 0xA0.
    EXPECT_EQ(sim.calls, (Calls{{0x98, 343}, {0x98, 344}}));
    ASSERT_EQ(sim.Running(Timer::Copy), 1);
    EXPECT_EQ(sim.timers.at(module.copyTimer).second, 60u);
    EXPECT_EQ(module.searching, 0);
    EXPECT_EQ(sim.Running(Timer::Search), 1) << "the next search tick stops it";

    module.SearchTick();
    EXPECT_EQ(sim.Running(Timer::Search), 0);
    EXPECT_EQ(module.searchTimer, 0u);
    EXPECT_EQ(sim.calls.size(), 2u);

    sim.calls.clear();
    sim.windSpeedKt = 12.9;
    sim.windDirectionDeg = 270.5;
    module.CopyTick();
    EXPECT_EQ(sim.calls, (Calls{{0xA0, 343}, {0xA0, 344}}));
    EXPECT_EQ(sim.Word(0x0E80), 12);
    EXPECT_EQ(sim.Word(0x0E82), 49243);  // trunc(270.5 x 65536 / 360)
    EXPECT_EQ(sim.block[0x0E80], 12);    // little-endian
    EXPECT_EQ(sim.block[0x0E83], 49243 >> 8);
    // The two words fill the four bytes 0x0E80 to 0x0E83; every other byte of the block has to
    // stay untouched.
    for (uint32_t i = 0; i < sim.block.size(); ++i) {
        if (i < 0x0E80 || i > 0x0E83) {
            ASSERT_EQ(sim.block[i], 0) << "byte " << i;
        }
    }
}

// All three searches run at every tick until a window is found; the first in the order
// caption, FS98 class, CFS class decides.
TEST_F(Bridge, SearchOrderDecidesTheVersion) {
    struct Row {
        uintptr_t caption, fs98, cfs;
        uintptr_t window;
        int32_t version;
    } rows[] = {
        {0, 0, 0, 0, kNoSimulator}, {0, 0, 3, 3, kCfs},    {0, 2, 3, 2, kFs98},
        {1, 2, 3, 1, kFs2000},      {1, 0, 0, 1, kFs2000}, {0, 2, 0, 2, kFs98},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.caption << " " << r.fs98 << " " << r.cfs);
        // A fresh pair for each row, because a module keeps the window it has found.
        FakeSimulator s;
        BridgeModule m(s);
        s.fs2000Caption = r.caption;
        s.fs98Class = r.fs98;
        s.cfsClass = r.cfs;
        m.ModuleStart();
        m.SearchTick();
        EXPECT_EQ(s.searches, 3);
        EXPECT_EQ(m.simulatorWindow, r.window);
        EXPECT_EQ(m.versionCode, r.version);
        m.SearchTick();
        // Without a window the second tick repeats the three searches, 3 + 3 = 6.
        EXPECT_EQ(s.searches, r.window == 0 ? 6 : 3) << "a known window is not searched again";
    }
}

TEST_F(Bridge, Fs98WindowNothingIsEverCopied) {
    sim.fs98Class = 0x98;
    sim.windSpeedKt = 20;
    module.ModuleStart();
    // CopyTick is called although no copy timer runs, so the module itself has to refuse to copy
    // for FS98.
    for (int i = 0; i < 10; ++i) {
        module.SearchTick();
        module.CopyTick();
    }
    EXPECT_EQ(module.versionCode, kFs98);
    EXPECT_TRUE(sim.calls.empty());
    EXPECT_EQ(sim.Running(Timer::Copy), 0);
    EXPECT_EQ(sim.Running(Timer::Search), 1) << "searches until the module is stopped";
    EXPECT_EQ(module.searching, 1);
    // FS2000 appearing later changes nothing: the window found stays.
    sim.fs2000Caption = 0x2000;
    module.SearchTick();
    EXPECT_EQ(module.versionCode, kFs98);
    module.ModuleStop();
    EXPECT_EQ(sim.Running(Timer::Search), 1) << "the stop callback leaves the search timer";
    EXPECT_EQ(sim.Word(0x0E80), 0);
}

TEST_F(Bridge, StoppedAndStartedAgainNothingIsCopiedAnyMore) {
    StartCopying();
    module.SearchTick();  // stops the search timer
    sim.windSpeedKt = 12.9;
    sim.windDirectionDeg = 270.5;
    module.CopyTick();
    ASSERT_EQ(sim.Word(0x0E80), 12);

    module.ModuleStop();
    EXPECT_EQ(module.copyTimer, 0u);
    EXPECT_TRUE(sim.timers.empty());
    module.ModuleStart();
    EXPECT_EQ(module.simulatorWindow, 0u);
    EXPECT_EQ(module.versionCode, kNoSimulator);
    EXPECT_EQ(sim.Running(Timer::Search), 1);
    module.SearchTick();
    EXPECT_TRUE(sim.timers.empty()) << "searching is still 0: the first tick stops the search";
    // Still the three searches of the first run: the tick after the restart only stopped the
    // timer.
    EXPECT_EQ(sim.searches, 3);

    sim.calls.clear();
    sim.windSpeedKt = 30;
    module.CopyTick();  // a copy tick that was still queued changes nothing either
    EXPECT_TRUE(sim.calls.empty());
    // The last value copied stays in the block after a stop; nothing resets it to 0.
    EXPECT_EQ(sim.Word(0x0E80), 12);
}

TEST_F(Bridge, CopyTimerThatCannotStartIsTriedAgain) {
    sim.fs2000Caption = 0x2000;
    sim.copyTimerFails = true;
    module.ModuleStart();
    module.SearchTick();
    EXPECT_EQ(module.copyTimer, 0u);
    EXPECT_EQ(module.searching, 1);
    module.SearchTick();
    EXPECT_EQ(sim.calls, (Calls{{0x98, 343}, {0x98, 344}, {0x98, 343}, {0x98, 344}}))
        << "each try initialises the variables again";
    // The window was found at the first tick, so the retries repeat the initialising and the timer
    // start, not the searches.
    EXPECT_EQ(sim.searches, 3);
    sim.copyTimerFails = false;
    module.SearchTick();
    EXPECT_EQ(sim.Running(Timer::Copy), 1);
    EXPECT_EQ(module.searching, 0);
}

// Worked rows: -3.7 becomes -3, and 65536 - 3 = 65533; -90 degrees is -16384 units, so 49152;
// 70000 - 65536 = 4464; 720.5 degrees is 131163 units, less 2 x 65536 leaves 91.
TEST_F(Bridge, WordsAreTruncatedLowSixteenBits) {
    struct Row {
        const char* name;
        double speedKt, directionDeg;
        uint16_t speedWord, directionWord;
    } rows[] = {
        {"calm", 0, 0, 0, 0},
        {"fractions truncate", 12.9, 270.5, 12, 49243},
        {"just under a unit", 0.999, 0.0054, 0, 0},
        {"negative truncates toward zero", -3.7, -90, 65533, 49152},
        {"360 degrees wraps to 0", 65535, 360, 65535, 0},
        {"beyond 16 bits keeps the low bits", 70000, 720.5, 4464, 91},
        {"just below 360", 1, 359.99, 1, 65534},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(WindSpeedWord(r.speedKt), r.speedWord);
        EXPECT_EQ(WindDirectionWord(r.directionDeg), r.directionWord);
    }
    // C++ leaves the conversion of NaN or infinity to an integer undefined, so these need an
    // answer of their own, 0.
    EXPECT_EQ(LowWordOf(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(LowWordOf(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(LowWordOf(4294967296.0 * 3 + 7), 7) << "far outside 32 bits";
}

// Mended: timers are never left behind to call into a module that is gone, and a second
// start does not leave the first search timer running.
TEST_F(Bridge, NoTimerIsLeftBehind) {
    // FS98 is chosen because its search timer never stops by itself: ModuleStop leaves it running,
    // so Unloading has to end it.
    sim.fs98Class = 0x98;
    module.ModuleStart();
    module.ModuleStart();
    EXPECT_EQ(sim.Running(Timer::Search), 1);
    module.SearchTick();
    module.Unloading();
    EXPECT_TRUE(sim.timers.empty());

    // After a single search tick with FS2000 both the search and the copy timer run, and Unloading
    // has to stop the two.
    FakeSimulator s;
    BridgeModule copying(s);
    s.fs2000Caption = 1;
    copying.ModuleStart();
    copying.SearchTick();
    copying.Unloading();
    EXPECT_TRUE(s.timers.empty());
}

TEST_F(Bridge, NoGlobalBlockNothingWritten) {
    sim.blockImported = false;
    StartCopying();
    sim.windSpeedKt = 10;
    module.CopyTick();
    EXPECT_EQ(module.globalBlock, nullptr);
    // Two initialising calls from StartCopying and two look-ups from the copy tick. The null block
    // prevents only the writing, not the start of copying.
    EXPECT_EQ(sim.calls.size(), 4u) << "the variables are still looked up";
}

}  // namespace
