// The instrument host that every shell without volmira.exe's window system runs on: the timers
// on a clock (their order, a late tick not made up for), the questions (one at a time, the
// timers going on while one is open, the input waiting), the mouse (the release given to the
// control pressed), the start dialog's flow, and the end (the messages still shown).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/console/world.h"
#include "app/core.h"
#include "app/host.h"
#include "app/instrument_windows.h"
#include "app/start_dialog.h"
#include "app/timer_schedule.h"
#include "cdu/pages.h"
#include "support/test_files.h"

namespace volmira {
namespace {

// --- The timers ---------------------------------------------------------------------------

std::vector<TimerId> Fire(TimerSchedule& s, const HostClock& clock) {
    std::vector<TimerId> fired;
    s.FireDue(clock, [&](TimerId id) {
        fired.push_back(id);
        return true;
    });
    return fired;
}

TEST(TimerSchedule, TimersDueTogetherFireOnceEachInTheirOrder) {
    ManualClock clock;
    TimerSchedule s;
    s.SetInterval(TimerId::KeyHook, 80, 0);
    s.SetInterval(TimerId::Vs, 2000, 0);
    s.SetInterval(TimerId::Nd, 500, 0);
    clock.Set(2000);
    EXPECT_EQ(Fire(s, clock), (std::vector{TimerId::Nd, TimerId::Vs, TimerId::KeyHook}));
    EXPECT_TRUE(Fire(s, clock).empty());
    EXPECT_EQ(s.MsToNext(2000, 500), 80);
    // Stopped, a timer fires no more; set anew, it runs from the time it was set.
    s.SetInterval(TimerId::KeyHook, 0, 2000);
    s.SetInterval(TimerId::Nd, 250, 2100);
    clock.Set(2349);
    EXPECT_TRUE(Fire(s, clock).empty());
    clock.Set(2350);
    EXPECT_EQ(Fire(s, clock), std::vector{TimerId::Nd});
}

// The machine stood still for 5 s: one refresh, and the next an interval after it, not nine
// to make up for the time.
TEST(TimerSchedule, ALateTickIsNotMadeUpFor) {
    ManualClock clock;
    TimerSchedule s;
    s.SetInterval(TimerId::Nd, 500, 0);
    clock.Set(5200);
    EXPECT_EQ(Fire(s, clock), std::vector{TimerId::Nd});
    EXPECT_TRUE(Fire(s, clock).empty());
    EXPECT_EQ(s.NextDue(), 5700);
    // On time, the next is an interval after the due time, not after the late moment it ran.
    clock.Set(5710);
    Fire(s, clock);
    EXPECT_EQ(s.NextDue(), 6200);
}

// --- The host ------------------------------------------------------------------------------

// A shell that leaves timers, questions and the end to the host, as the native program's does.
class HostedShell : public HeadlessShell {
  public:
    InstrumentHost* host = nullptr;
    std::vector<std::string> asked;
    void Ask(const Question& q, Answer then) override {
        asked.push_back(q.caption + ": " + q.text);
        host->Ask(q, std::move(then));
    }
    void SetTimerInterval(TimerId t, int ms) override { host->SetTimerInterval(t, ms); }
    int TimerInterval(TimerId t) const override { return host->TimerInterval(t); }
    void Terminate() override { host->Terminate(); }
};

struct Hosted {
    explicit Hosted(bool simulator = true) {
        if (simulator) {
            world = MakeInProcessWorld("FS98");
            core.sim.Attach(world->Ipc(), world->Detection());
        }
        core.SetExeDir(dir.Path());
        shell.host = &host;
        host.beforeRefresh = [this] { ++refreshes; };
        CreateFmsWindow(core);
    }
    // Turns of a loop: the timers that are due fired.
    void At(int64_t ms) {
        clock.Set(ms);
        host.FireDueTimers();
    }

    testing::TempDir dir;
    ManualClock clock;
    HostedShell shell;
    std::unique_ptr<ConsoleWorld> world;
    Core core{shell};
    InstrumentHost host{core, clock};
    int refreshes = 0;
};

Point MiddleOf(CduKey key) {
    const CduKeyInfo& k = KeyInfo(key);
    return Point{k.x + KeyWidth(k.family) / 2, k.y + KeyHeight(k.family) / 2};
}

TEST(InstrumentHost, TheTimersRunWhileAQuestionIsOpenAndTheInputWaits) {
    Hosted h;
    ASSERT_TRUE(StartFromCommandLine(h.core, false));
    h.At(500);
    QuitProgram(h.core, true);
    ASSERT_NE(h.host.OpenQuestion(), nullptr);
    for (int64_t t = 1000; t <= 3000; t += 500)
        h.At(t);
    EXPECT_EQ(h.refreshes, 6);

    // A key pressed while the box is open does nothing; after No it acts.
    const Point aircraft = MiddleOf(kKeyAircraft);
    h.host.MouseDown(PanelId::Fms, MouseButton::Left, aircraft.x, aircraft.y);
    h.host.MouseUp(PanelId::Fms, MouseButton::Left, aircraft.x, aircraft.y);
    EXPECT_EQ(h.core.page.page, kPageMenu);
    h.host.AnswerQuestion(1);
    EXPECT_FALSE(h.host.Terminated());
    h.host.MouseDown(PanelId::Fms, MouseButton::Left, aircraft.x, aircraft.y);
    h.host.MouseUp(PanelId::Fms, MouseButton::Left, aircraft.x, aircraft.y);
    EXPECT_EQ(h.core.page.page, kPageAircraft);
}

// The release goes to the control the button was pressed on (as a window captures the mouse):
// a key pressed and released beside it acts as that key.
TEST(InstrumentHost, TheReleaseGoesToTheControlPressed) {
    Hosted h;
    ASSERT_TRUE(StartFromCommandLine(h.core, false));
    const Point key = MiddleOf(kKeyAircraft);
    h.host.MouseDown(PanelId::Fms, MouseButton::Left, key.x, key.y);
    EXPECT_TRUE(h.core.assets.keys.IsDown(kKeyAircraft));
    EXPECT_EQ(h.host.MouseUp(PanelId::Fms, MouseButton::Left, 5, 360), nullptr);
    EXPECT_FALSE(h.core.assets.keys.IsDown(kKeyAircraft));
    EXPECT_EQ(h.core.page.page, kPageAircraft);
    // The right button's release opens the menu of the control: the ND's on the ND.
    h.host.MouseDown(PanelId::Nd, MouseButton::Right, 100, 100);
    EXPECT_EQ(h.host.MouseUp(PanelId::Nd, MouseButton::Right, 100, 100), &h.core.ndMenu);
    EXPECT_TRUE(h.host.FingerAt(PanelId::Fms, key.x, key.y));
    EXPECT_FALSE(h.host.FingerAt(PanelId::Fms, 5, 360));
}

// The start dialog as a question: without a simulator Start says so and the dialog comes again;
// Start with one runs the program, and only then writes STARTUP.
TEST(InstrumentHost, TheStartDialogAsksAgainAfterAStartThatFailed) {
    Hosted h(false);
    int started = 0;
    AskStartDialog(h.core, [&] { ++started; });
    ASSERT_NE(h.host.OpenQuestion(), nullptr);
    EXPECT_EQ(h.host.OpenQuestion()->buttons.size(), 3u);
    EXPECT_EQ(h.host.OpenQuestion()->returnButton, 0);  // Normal: STARTUP is 0
    h.host.AnswerQuestion(1);                           // Mini
    ASSERT_NE(h.host.OpenQuestion(), nullptr);
    EXPECT_EQ(h.host.OpenQuestion()->text, "Please Execute Flight Simulator First!!");
    h.host.AnswerQuestion(0);
    ASSERT_NE(h.host.OpenQuestion(), nullptr);
    EXPECT_EQ(h.host.OpenQuestion()->caption, "Volmira");
    EXPECT_EQ(h.host.OpenQuestion()->buttons.size(), 3u) << "the dialog is not asked again";
    EXPECT_EQ(h.core.settings.ReadString("COMMON", "STARTUP", "none"), "none");

    h.world = MakeInProcessWorld("FS98");
    h.core.sim.Attach(h.world->Ipc(), h.world->Detection());
    h.host.AnswerQuestion(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(h.host.OpenQuestion(), nullptr);
    EXPECT_EQ(h.core.settings.ReadString("COMMON", "STARTUP", "none"), "1");
    EXPECT_TRUE(h.core.nd.mini);

    // Cancel ends the program and writes nothing.
    Hosted c(false);
    AskStartDialog(c.core, [] {});
    c.host.AnswerQuestion(c.host.OpenQuestion()->escapeButton);
    EXPECT_TRUE(c.host.Ended());
    EXPECT_EQ(c.core.settings.ReadString("COMMON", "STARTUP", "none"), "none");
}

// The end: the messages still waiting are shown before the loop ends, a question that waits
// goes unanswered; a failing tick's error waits once, not once a tick.
TEST(InstrumentHost, AtTheEndTheMessagesWaitingAreStillShown) {
    Hosted h;
    Tell(h.shell, MessageKind::Warning, "Volmira", "one");
    ShowError(h.shell, "two");
    ShowError(h.shell, "two");
    QuitProgram(h.core, true);
    Tell(h.shell, MessageKind::Information, "Volmira", "three");
    h.host.Terminate();
    std::vector<std::string> shown;
    while (const Question* q = h.host.OpenQuestion()) {
        EXPECT_FALSE(h.host.Ended());
        shown.push_back(q->text);
        h.host.AnswerQuestion(q->returnButton);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(h.host.Ended());
    EXPECT_TRUE(h.core.settings.ReadString("FMS", "FMSX", "none") == "none")
        << "the exit question was answered after the end";
}

}  // namespace
}  // namespace volmira
