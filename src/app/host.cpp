/*
 * Stands between a shell's loop and the core: input and timer ticks reach the instruments through
 * RunHandler, while questions wait in a queue until the shell hands back an answer. An open
 * question holds back mouse, key and menu input but not the timers. After Terminate neither ticks
 * nor input reach the core, and the loop runs on only until the remaining messages are closed.
 * Presses are remembered per button, which ties a release to the control where it began.
 */
#include "app/host.h"

#include "app/core.h"
#include "app/instrument_windows.h"
#include "app/run_handler.h"
#include "app/ticks.h"

namespace volmira {
namespace {

// The index into pressed_ and down_: left 0, middle 1, any other button 2.
size_t ButtonIndex(MouseButton b) {
    return b == MouseButton::Left ? 0 : b == MouseButton::Middle ? 1 : 2;
}

}  // namespace

InstrumentHost::InstrumentHost(Core& coreRef, const HostClock& clockRef)
    : core(coreRef), clock(clockRef) {}

void InstrumentHost::SetTimerInterval(TimerId timer, int intervalMs) {
    timers_.SetInterval(timer, intervalMs, clock.NowMs());
}

int InstrumentHost::TimerInterval(TimerId timer) const {
    return timers_.Interval(timer);
}

void InstrumentHost::Ask(const Question& question, Answer then) {
    // The end has come: only messages are still shown, nothing follows a question any more.
    if (terminated_ && then) return;
    questions_.Ask(question, std::move(then));
}

void InstrumentHost::Terminate() {
    terminated_ = true;
    // The questions waiting go unanswered; the messages before the end are still shown.
    questions_.DropQuestions();
}

// Terminate drops the entries with a continuation and Ask refuses new ones from then on, so
// whatever is still open here is a plain message.
bool InstrumentHost::Ended() const {
    return terminated_ && !questions_.Open();
}

int64_t InstrumentHost::MsToNextTimer(int64_t limitMs) const {
    return timers_.MsToNext(clock.NowMs(), limitMs);
}

void InstrumentHost::FireDueTimers() {
    if (terminated_) return;
    timers_.FireDue(clock, [this](TimerId id) {
        if (id == TimerId::Nd && beforeRefresh) beforeRefresh();
        FireTimer(core, id);
        return !terminated_;
    });
}

void InstrumentHost::AnswerQuestion(int button) {
    // The queue has already closed the answered question when its continuation runs, so a question
    // asked in there joins the queue behind those waiting.
    if (std::function<void()> then = questions_.Answered(button)) RunHandler(core, then);
}

void InstrumentHost::MouseDown(PanelId panel, MouseButton button, int x, int y) {
    if (InputWaits() || terminated_) return;
    const Control c = ControlAt(panel, x, y);
    const size_t i = ButtonIndex(button);
    // Stored for every kind of control, also those without a press action: FmsActive acts on the
    // release only.
    pressed_[i] = c;
    down_[i] = true;
    const int lx = x - c.left, ly = y - c.top;
    RunHandler(core, [&] {
        switch (c.kind) {
            case ControlKind::NdPicture:
                imgNDMouseDown(core, button, lx, ly);
                break;
            case ControlKind::FmsBody:
                imgFMSMouseDown(core, button);
                break;
            case ControlKind::FmsScreen:
                imgCDUMouseDown(core, button, false);
                break;
            case ControlKind::SmallScreen:
                imgCDUMouseDown(core, button, true);
                break;
            case ControlKind::FmsKey:
                CduKeyMouseDown(core, c.key, button, lx, ly);
                break;
            default:
                break;
        }
    });
}

const Menu* InstrumentHost::MouseUp(PanelId panel, MouseButton button, int x, int y) {
    const size_t i = ButtonIndex(button);
    const bool pressedHere = down_[i];
    // Cleared before the early return below, so a release that arrives while a question is open
    // does not leave the button marked as held.
    down_[i] = false;
    if (InputWaits() || terminated_) return nullptr;
    const Control c = pressedHere ? pressed_[i] : ControlAt(panel, x, y);
    // The point is moved into the pressed control's panel through the panel positions. With this
    // panel at left 500 and the other at 300, x = 10 becomes 210.
    if (c.panel != panel) {
        const PanelPosition from = core.shell.GetPanelPosition(panel);
        const PanelPosition to = core.shell.GetPanelPosition(c.panel);
        x += from.left - to.left;
        y += from.top - to.top;
    }
    const int lx = x - c.left, ly = y - c.top;
    RunHandler(core, [&] {
        if (c.kind == ControlKind::FmsKey)
            CduKeyMouseUp(core, c.key, button, lx, ly);
        else if (c.kind == ControlKind::FmsActive)
            imgActiveMouseUp(core);
    });
    // Tested again because the handler just run may have asked a question or ended the program; no
    // menu may open over either.
    if (button != MouseButton::Right || terminated_ || InputWaits()) return nullptr;
    return c.panel == PanelId::Nd ? &core.ndMenu : &core.fmsMenu;
}

void InstrumentHost::ForgetPress(MouseButton button) {
    down_[ButtonIndex(button)] = false;
}

bool InstrumentHost::FingerAt(PanelId panel, int x, int y) const {
    const Control c = ControlAt(panel, x, y);
    switch (c.kind) {
        case ControlKind::FmsKey:
            return CduKeyCursor(c.key, x - c.left, y - c.top) == CduCursor::Finger;
        case ControlKind::FmsActive:
            return true;
        case ControlKind::NdPicture:
            return imgNDMouseMove(core, x, y) == CduCursor::Finger;
        default:
            return false;
    }
}

void InstrumentHost::KeyTyped(PanelId panel, char c) {
    if (panel == PanelId::Nd || InputWaits() || terminated_) return;
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative and
    // pass as less than 0x80.
    if (static_cast<unsigned char>(c) >= 0x80) return;
    RunHandler(core, [&] { FormKeyPress(core, c); });
}

void InstrumentHost::KeyReleased(PanelId panel, KeyCode key, bool shift, bool ctrl, bool alt) {
    if (panel == PanelId::Nd || key == kNoKey || InputWaits() || terminated_) return;
    RunHandler(core, [&] { FormKeyUp(core, key, shift, ctrl, alt); });
}

void InstrumentHost::MenuChosen(const std::string& name) {
    if (name.empty() || InputWaits() || terminated_) return;
    RunHandler(core, [&] { MenuItemClick(core, name); });
}

// The picture is handed out whether or not it changed. The panel's enum value indexes shown_, so
// it must stay below 3.
bool InstrumentHost::TakePicture(PanelId panel, Picture& picture) {
    picture = ComposePanelPicture(core.assets, panel);
    Picture& shown = shown_[static_cast<size_t>(panel)];
    if (picture == shown) return false;
    shown = picture;
    return true;
}

}  // namespace volmira
