// What the core asks of the window shell: the panels (shown, hidden, docked into the
// simulator's window, moved), questions and messages, the three timers, and the end of the
// program. The Win32 shell does it with real windows; the native program's through the
// instrument host (app/host.h); the headless shell keeps it as state.
#pragma once

#include <functional>
#include <string>

#include "display/instrument_layout.h"
#include "display/question_box.h"

namespace volmira {

enum class TimerId { Nd, Vs, KeyHook };  // tmrND, tmrVS, tmrKeyHook
// The order in which timers due at the same moment fire.
inline constexpr TimerId kTimerOrder[3] = {TimerId::Nd, TimerId::Vs, TimerId::KeyHook};

struct PanelPosition {
    int left = 0;
    int top = 0;
};

// What follows a question once it is answered: the index of the button chosen.
using Answer = std::function<void(int button)>;

class Shell {
  public:
    virtual ~Shell() = default;

    // Shows the question or message; the timers go on while it is open. Once the user has
    // chosen a button, then (when given) runs with its index, after every question shown before
    // it has been answered. Whether that is before Ask returns (a modal box whose own loop runs
    // the timers, an answer given at once) or later is the platform's: a caller does after Ask
    // only what holds whatever the answer will be.
    virtual void Ask(const Question& question, Answer then) = 0;

    virtual void SetPanelVisible(PanelId panel, bool visible) = 0;
    virtual bool PanelVisible(PanelId panel) const = 0;
    // Makes the panel a child of the simulator's main window, above its siblings (size and
    // position unchanged), or a top-level window of its own, topmost.
    virtual void DockPanel(PanelId panel) = 0;
    virtual void UndockPanel(PanelId panel) = 0;
    virtual void MovePanel(PanelId panel, int left, int top) = 0;
    virtual PanelPosition GetPanelPosition(PanelId panel) const = 0;
    virtual void SetPanelSize(PanelId panel, int width, int height) = 0;
    // Lets the window system move the panel with the mouse until the button is released.
    virtual void StartPanelDrag(PanelId panel) = 0;

    // Interval in ms; 0 stops the timer.
    virtual void SetTimerInterval(TimerId timer, int intervalMs) = 0;
    virtual int TimerInterval(TimerId timer) const = 0;

    // Start-up: the start dialog hidden (it stays the hidden main window), and the FMS and ND
    // windows made visible and brought to the front.
    virtual void HideStartDialog() {}
    virtual void ShowWindows() {}
    virtual void BringSimulatorToFront() = 0;
    virtual void ActivateFmsWindow() = 0;
    // Brings the drawn pictures on the screen now (a search shows "STANDBY" before it runs).
    virtual void UpdateScreen() = 0;
    // Ends the message loop; the program then exits.
    virtual void Terminate() = 0;
};

// A message box with one OK button; nothing follows it.
void Tell(Shell& shell, MessageKind kind, const std::string& caption, const std::string& text);
// The standard error box of an error that ended a handler or tick: caption "Volmira".
void ShowError(Shell& shell, const std::string& text);
// A question with the buttons Yes and No; onYes runs after Yes, nothing after No.
void AskYesNo(Shell& shell, const std::string& caption, const std::string& text,
              std::function<void()> onYes);

}  // namespace volmira
