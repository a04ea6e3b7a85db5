// What the core asks of the window shell: the panels (shown, hidden, docked into the
// simulator's window, moved), message boxes, the three timers, and the end of the program.
// The Win32 shell does it with real windows; the headless shell keeps it as state.
#pragma once

#include <string>

namespace volmira {

enum class PanelId { Fms, Nd, Cdu };     // pnlFMS, pnlND, pnlCDU (the small progress screen)
enum class TimerId { Nd, Vs, KeyHook };  // tmrND, tmrVS, tmrKeyHook
enum class MessageKind { Information, Warning, Question };

struct PanelPosition {
    int left = 0;
    int top = 0;
};

class Shell {
  public:
    virtual ~Shell() = default;

    // A message box with one OK button, or Yes and No for a question: true for OK or Yes.
    virtual bool ShowMessageBox(MessageKind kind, const std::string& caption,
                                const std::string& text) = 0;
    // The standard error box of an error that ended a handler or tick (caption "Volmira").
    virtual void ShowError(const std::string& text) = 0;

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

}  // namespace volmira
