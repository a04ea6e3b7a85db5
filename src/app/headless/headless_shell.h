// The shell of the console host and the tests: panels, timers and message boxes as state.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/shell.h"

namespace volmira {

// Records what the handlers ask of the windows, so that a host or test can read it back. The first
// setter called for a panel or timer makes its entry; the getters add none.
class HeadlessShell : public Shell {
  public:
    struct PanelState {
        bool visible = false;
        bool docked = false;
        PanelPosition position;
        int width = 0, height = 0;
    };

    // Called for every message box and error box; the answer of a question is questionAnswer.
    std::function<void(const std::string& line)> onMessage;
    bool questionAnswer = true;

    bool ShowMessageBox(MessageKind kind, const std::string& caption,
                        const std::string& text) override;
    void ShowError(const std::string& text) override;
    void SetPanelVisible(PanelId panel, bool visible) override { panels_[panel].visible = visible; }
    bool PanelVisible(PanelId panel) const override { return Panel(panel).visible; }
    void DockPanel(PanelId panel) override { panels_[panel].docked = true; }
    void UndockPanel(PanelId panel) override { panels_[panel].docked = false; }
    void MovePanel(PanelId panel, int left, int top) override {
        panels_[panel].position = {left, top};
    }
    PanelPosition GetPanelPosition(PanelId panel) const override { return Panel(panel).position; }
    void SetPanelSize(PanelId panel, int width, int height) override {
        panels_[panel].width = width;
        panels_[panel].height = height;
    }
    void StartPanelDrag(PanelId) override {}
    // Only the number is kept and nothing fires here, so the ticks have to be called from outside.
    void SetTimerInterval(TimerId timer, int intervalMs) override { timers_[timer] = intervalMs; }
    int TimerInterval(TimerId timer) const override {
        auto it = timers_.find(timer);
        return it == timers_.end() ? 0 : it->second;
    }
    void BringSimulatorToFront() override {}
    void ActivateFmsWindow() override {}
    void UpdateScreen() override {}
    // Sets a flag and returns, so the caller goes on running; whoever drives the core has to look
    // at Terminated().
    void Terminate() override { terminated_ = true; }

    bool Terminated() const { return terminated_; }
    // A panel not set so far reads as hidden, undocked and 0 by 0 in size, from one shared
    // default. That default is static because a reference is returned: one to a plain local would
    // dangle.
    const PanelState& Panel(PanelId panel) const {
        static const PanelState none;
        auto it = panels_.find(panel);
        return it == panels_.end() ? none : it->second;
    }

  private:
    std::map<PanelId, PanelState> panels_;
    std::map<TimerId, int> timers_;
    bool terminated_ = false;
};

}  // namespace volmira
