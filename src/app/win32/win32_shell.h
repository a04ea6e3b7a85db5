// The shell of volmira.exe: what the core asks of the window system, done with the forms of
// forms.h (the panels docked into the simulator's main window, message boxes, the timers of the
// ND window, the end of the message loop).
#pragma once

#include <array>
#include <vector>

#include "app/shell.h"
#include "vcl.h"

namespace volmira {

struct Core;
struct NdWindow;
struct FmsWindow;
struct StartDialog;

class Win32Shell : public Shell {
  public:
    // Set as the windows are created.
    Core* core = nullptr;
    NdWindow* nd = nullptr;
    FmsWindow* fms = nullptr;
    StartDialog* start = nullptr;

    // A message box of the window system: modal, its own loop dispatches the timers of the ND
    // window while it is open; then runs before Ask returns. A message that is open already
    // (a tick that fails again while its error box is open) is not shown a second time.
    void Ask(const Question& question, Answer then) override;

    void SetPanelVisible(PanelId panel, bool visible) override;
    bool PanelVisible(PanelId panel) const override;
    void DockPanel(PanelId panel) override;
    void UndockPanel(PanelId panel) override;
    void MovePanel(PanelId panel, int left, int top) override;
    PanelPosition GetPanelPosition(PanelId panel) const override;
    void SetPanelSize(PanelId panel, int width, int height) override;
    void StartPanelDrag(PanelId panel) override;

    void SetTimerInterval(TimerId timer, int intervalMs) override;
    int TimerInterval(TimerId timer) const override;

    void HideStartDialog() override;
    void ShowWindows() override;
    void BringSimulatorToFront() override;
    void ActivateFmsWindow() override;
    void UpdateScreen() override;
    void Terminate() override;

    // Repaints every picture whose content changed (after each event and tick).
    void RefreshPictures();

  private:
    vcl::Panel& Panel(PanelId panel) const;
    std::array<int, 3> intervals_{};
    std::vector<Question> open_;  // the boxes open now, the innermost last
};

}  // namespace volmira
