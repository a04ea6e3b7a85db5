// The instrument host: what a shell without a window system of volmira.exe's kind needs between
// the core and its platform, in one place, so that the shell only shows pictures, hands in the
// user's input and shows questions (the native program; a browser's shell the same way):
//
// - the three timers on a clock (TimerSchedule), fired in their order when due;
// - the questions, one open at a time, the timers running while it is open; the input to the
//   instruments waits until it is answered (a message box is modal);
// - the mouse on the panels: the control under a press (ControlAt), the release given to the
//   control pressed (in its coordinates), the finger cursor, the menu a right click opens;
// - the keys typed into the FMS; a menu item chosen;
// - the picture each panel shows, and whether it changed since the shell last showed it;
// - the end: Terminate ends the loop once the messages still waiting have been shown.
//
// Points are pixels of the panel's picture (a shell that scales its windows maps them back).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/clock.h"
#include "app/keyboard.h"
#include "app/questions.h"
#include "app/shell.h"
#include "app/timer_schedule.h"
#include "cdu/input.h"
#include "display/instrument_layout.h"
#include "display/menus.h"
#include "display/picture.h"

namespace volmira {

struct Core;

class InstrumentHost {
  public:
    InstrumentHost(Core& core, const HostClock& clock);

    Core& core;
    const HostClock& clock;

    // --- What the shell's Shell methods hand on ---------------------------------------------
    void SetTimerInterval(TimerId timer, int intervalMs);
    int TimerInterval(TimerId timer) const;
    void Ask(const Question& question, Answer then);
    void Terminate();

    // --- The loop -------------------------------------------------------------------------
    // The ms until the next timer is due: 0 when one is due, at most limitMs.
    int64_t MsToNextTimer(int64_t limitMs) const;
    // Fires the timers that are due, in their order (each through RunHandler); before each
    // refresh tick beforeRefresh runs (the stand-in flies up to now).
    void FireDueTimers();
    std::function<void()> beforeRefresh;
    // The loop ends: terminated, and no message left to show.
    bool Ended() const;
    bool Terminated() const { return terminated_; }

    // --- Questions ------------------------------------------------------------------------
    const Question* OpenQuestion() const { return questions_.Open(); }
    uint64_t OpenQuestionNumber() const { return questions_.OpenNumber(); }
    // The open question answered with that button: what follows it runs.
    void AnswerQuestion(int button);

    // --- Input ----------------------------------------------------------------------------
    void MouseDown(PanelId panel, MouseButton button, int x, int y);
    // The release goes to the control the button was pressed on, in its coordinates (a point
    // of another panel is taken there through the panels' positions). After the right button,
    // the menu of that control to open (nullptr: none).
    const Menu* MouseUp(PanelId panel, MouseButton button, int x, int y);
    // The button's press ended elsewhere (a drag of the window took its release).
    void ForgetPress(MouseButton button);
    // True when the pointer at the point shows the finger (cursor 99).
    bool FingerAt(PanelId panel, int x, int y) const;
    // A character typed and a key released while the panel has the keyboard (pnlFMS, or the
    // small progress screen on the PROG page; the ND takes no keys).
    void KeyTyped(PanelId panel, char c);
    void KeyReleased(PanelId panel, KeyCode key, bool shift, bool ctrl, bool alt);
    // A menu item chosen by its control name.
    void MenuChosen(const std::string& name);

    // --- Pictures -------------------------------------------------------------------------
    // The panel's picture now; true when it differs from what the last call handed out.
    bool TakePicture(PanelId panel, Picture& picture);

  private:
    bool InputWaits() const { return questions_.Open() != nullptr; }

    TimerSchedule timers_;
    QuestionQueue questions_;
    std::array<Control, 3> pressed_{};  // the control each button was pressed on, by button
    std::array<bool, 3> down_{};
    std::array<Picture, 3> shown_{};
    bool terminated_ = false;
};

}  // namespace volmira
