#include <gtest/gtest.h>

#include "app/glue.h"
#include "app/headless/headless_keyboard.h"
#include "app/hotkeys.h"
#include "app/instrument_windows.h"
#include "app/ticks.h"
#include "display/nd_controls.h"
#include "fixture.h"

using namespace volmira;
using namespace volmira::test;
using stub::StubVersion;

namespace {

class HotKeys : public ::testing::Test {
  protected:
    void Start(StubVersion version, int mode, double tasKt = 250) {
        g = std::make_unique<GuidanceCore>(version, "hotkeys");
        Core& c = g->core;
        c.keyboard = &keyboard;
        c.settings.WriteInteger("COMMON", "KEYCODE", mode);
        c.aircraft.trueAirspeed = tasKt;
        g->shell.SetPanelVisible(PanelId::Nd, true);
        g->shell.SetPanelVisible(PanelId::Fms, true);
        PlanByOlm(c.active);
    }
    Core& C() { return g->core; }
    bool Visible(PanelId p) { return g->shell.PanelVisible(p); }
    void Press(KeyCode key) {
        keyboard.Press(key);
        tmrKeyHookTimer(C());
    }

    HeadlessKeyboard keyboard;
    std::unique_ptr<GuidanceCore> g;
};

TEST_F(HotKeys, DefaultKeysAndThePoll) {
    Start(StubVersion::FS98, 1);
    keyboard.Press(kVkF12);  // before loading: dropped
    LoadHotKeys(C());
    EXPECT_EQ(g->shell.TimerInterval(TimerId::KeyHook), 80);
    const double range = NdRangeNm(C());
    tmrKeyHookTimer(C());
    EXPECT_EQ(NdRangeNm(C()), range);
    Press(kVkF12);
    EXPECT_EQ(NdRangeNm(C()), range * 2);
    Press(kVkCapsLock);
    EXPECT_EQ(C().guidance.lnav, LnavMode::Direct);
    Press(kVkScrollLock);
    EXPECT_EQ(C().guidance.vnav, VnavMode::On);
    Press(kVkF11);  // StepForward on a one-waypoint plan wraps to it
    EXPECT_EQ(C().active.activeIndex, 0);
    for (KeyCode other : {KeyCode{'A'}, KeyCode{0x70} /* F1 */})
        Press(other);
    EXPECT_EQ(C().guidance.lnav, LnavMode::Direct);
}

// Mode 1: Tab shows and hides the FMS on FS98 only, and only while the ND is shown.
TEST_F(HotKeys, TabOnFs98Only) {
    Start(StubVersion::FS2000, 1);
    LoadHotKeys(C());
    Press(kVkTab);
    EXPECT_TRUE(Visible(PanelId::Fms));
    Start(StubVersion::FS98, 1);
    LoadHotKeys(C());
    Press(kVkTab);
    EXPECT_FALSE(Visible(PanelId::Fms));
    EXPECT_TRUE(FmsHidden(C()));
    EXPECT_EQ(C().ndMenu.Find("mnuNDHide")->caption, "Show FMS");
    Press(kVkTab);
    EXPECT_TRUE(Visible(PanelId::Fms));
    EXPECT_EQ(C().ndMenu.Find("mnuNDHide")->caption, "Hide FMS");
    g->shell.SetPanelVisible(PanelId::Nd, false);
    Press(kVkTab);
    EXPECT_TRUE(Visible(PanelId::Fms));
}

// On the ground (below 50 kt) F11 and F12 do nothing in mode 1; in mode 4 the same keys act.
TEST_F(HotKeys, StepAndRangeKeysWaitForFlightExceptInUserMode) {
    for (int mode : {1, 4}) {
        Start(StubVersion::FS98, mode, 49.9);
        C().active.activeIndex = 0;
        MakePlan(C().active, 47.4638, -122.3078,
                 {{"OLM", 46.9716, -122.9018}, {"BTG", 45.7478, -122.5915}}, 45.5952, -122.6215);
        LoadHotKeys(C());
        const double range = NdRangeNm(C());
        Press(kVkF12);
        Press(kVkF11);
        EXPECT_EQ(NdRangeNm(C()), mode == 4 ? range * 2 : range) << mode;
        EXPECT_EQ(C().active.activeIndex, mode == 4 ? 1 : 0) << mode;
    }
}

// In flight, F12 held down for a second steps the range at every poll: twelve times, wrapping
// from 320 NM to 5 NM.
TEST_F(HotKeys, AHeldKeyActsAtEveryPoll) {
    Start(StubVersion::FS98, 1);
    LoadHotKeys(C());
    const double ranges[] = {5, 10, 20, 40, 80, 160, 320};
    int at = 0;
    while (ranges[at] != NdRangeNm(C()))
        ++at;
    keyboard.SetDown(kVkF12, true);
    for (int ms = 80; ms <= 1000; ms += 80)
        tmrKeyHookTimer(C());
    keyboard.SetDown(kVkF12, false);
    tmrKeyHookTimer(C());
    tmrKeyHookTimer(C());
    EXPECT_EQ(NdRangeNm(C()), ranges[(at + 12) % 7]);
}

// F9 hides the ND with the FMS and shows them again; a FMS hidden by its menu stays hidden;
// on the PROG page the FMS is the small CDU panel.
TEST_F(HotKeys, F9ShowsAndHidesAllDisplays) {
    Start(StubVersion::FS98, 3);
    LoadHotKeys(C());
    Press(kVkF9);
    EXPECT_FALSE(Visible(PanelId::Nd));
    EXPECT_FALSE(Visible(PanelId::Fms));
    Press(kVkF9);
    EXPECT_TRUE(Visible(PanelId::Nd));
    EXPECT_TRUE(Visible(PanelId::Fms));
    EXPECT_FALSE(Visible(PanelId::Cdu));

    ShowHideFms(C());  // the menu hides the FMS
    Press(kVkF9);
    Press(kVkF9);
    EXPECT_TRUE(Visible(PanelId::Nd));
    EXPECT_FALSE(Visible(PanelId::Fms));
    EXPECT_TRUE(FmsHidden(C()));

    ShowHideFms(C());
    C().page.page = kPageProg;
    g->shell.SetPanelVisible(PanelId::Fms, false);
    g->shell.SetPanelVisible(PanelId::Cdu, true);
    Press(kVkF9);
    EXPECT_FALSE(Visible(PanelId::Cdu));
    Press(kVkF9);
    EXPECT_TRUE(Visible(PanelId::Cdu));
    EXPECT_FALSE(Visible(PanelId::Fms));
}

TEST_F(HotKeys, F9OnlyAndNotUsed) {
    Start(StubVersion::FS98, 3);
    LoadHotKeys(C());
    for (KeyCode k : {kVkF12, kVkCapsLock, kVkScrollLock, kVkTab, kVkF11})
        Press(k);
    EXPECT_EQ(C().guidance.lnav, LnavMode::Off);
    EXPECT_EQ(NdRangeNm(C()), 20);

    Start(StubVersion::FS98, 2);
    LoadHotKeys(C());
    EXPECT_EQ(g->shell.TimerInterval(TimerId::KeyHook), 0);  // not started
    for (KeyCode k : {kVkF9, kVkF12, kVkCapsLock, kVkTab})
        Press(k);
    EXPECT_TRUE(Visible(PanelId::Nd));
    EXPECT_EQ(C().guidance.lnav, LnavMode::Off);
    // A timer that runs already keeps running with every slot empty.
    g->shell.SetTimerInterval(TimerId::KeyHook, 80);
    LoadHotKeys(C());
    EXPECT_EQ(g->shell.TimerInterval(TimerId::KeyHook), 80);
}

// Mode 4 reads a scan code per slot (0: none) and turns it into the key of the layout; an
// unknown scan code gives no key; an unknown mode is the default.
TEST_F(HotKeys, UserKeysFromScanCodes) {
    Start(StubVersion::FS98, 4);
    Settings& s = C().settings;
    s.WriteInteger("COMMON", "KEYLNAVONOFF", 30);  // A
    s.WriteInteger("COMMON", "KEYVNAVONOFF", 0);
    s.WriteInteger("COMMON", "KEYRNGDEC", 31);  // S
    s.WriteInteger("COMMON", "KEYWPTINC", 999);
    LoadHotKeys(C());
    const auto& keys = C().hotKeys.keys;
    EXPECT_EQ(keys[kSlotShowHideAll], kVkF9);  // the default scan code 67
    EXPECT_EQ(keys[kSlotLnav], 'A');
    EXPECT_EQ(keys[kSlotVnav], kNoKey);
    EXPECT_EQ(keys[kSlotWptInc], kNoKey);
    EXPECT_EQ(keys[kSlotRngInc], kVkF12);
    EXPECT_EQ(keys[kSlotRngDec], 'S');
    EXPECT_EQ(keys[kSlotHideFms], kNoKey);
    const double range = NdRangeNm(C());
    Press('S');
    EXPECT_EQ(NdRangeNm(C()), range / 2);
    Press('A');
    EXPECT_EQ(C().guidance.lnav, LnavMode::Direct);

    s.WriteInteger("COMMON", "KEYCODE", 7);
    LoadHotKeys(C());
    EXPECT_EQ(C().hotKeys.mode, 1);
    EXPECT_EQ(keys[kSlotLnav], kVkCapsLock);
}

}  // namespace
