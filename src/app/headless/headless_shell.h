// The shell of the console host and the tests: panels, timers and message boxes as state.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/clock.h"
#include "app/shell.h"
#include "app/timer_schedule.h"

namespace volmira {

class HeadlessShell : public Shell {
  public:
    struct PanelState {
        bool visible = false;
        bool docked = false;
        PanelPosition position;
        int width = 0, height = 0;
    };

    // Called for every message box ("message: CAPTION: TEXT") and error box ("error: TEXT").
    // Each is answered at once, before Ask returns: a question with its Return button when
    // questionAnswer is true (Yes), else its Escape button (No); a message with OK.
    std::function<void(const std::string& line)> onMessage;
    bool questionAnswer = true;

    void Ask(const Question& question, Answer then) override;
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
    // The timers run on the clock when one is given (the console's), else from time 0.
    void SetTimerInterval(TimerId timer, int intervalMs) override {
        timers_.SetInterval(timer, intervalMs, clock ? clock->NowMs() : 0);
    }
    int TimerInterval(TimerId timer) const override { return timers_.Interval(timer); }
    TimerSchedule& Timers() { return timers_; }
    const HostClock* clock = nullptr;
    void BringSimulatorToFront() override {}
    void ActivateFmsWindow() override {}
    void UpdateScreen() override {}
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
    TimerSchedule timers_;
    bool terminated_ = false;
};

}  // namespace volmira
