/*
 * Carries out the core's window requests on the panels, forms and timers of the FMS and ND
 * windows. Panel requests go through Panel, which reads nd or fms, so those pointers must be set
 * first. Ask blocks in a message box whose loop keeps dispatching messages, so a timer can enter
 * Ask again before it returns; open_ records the boxes open in between.
 */
#include "win32_shell.h"

#include "app/core.h"
#include "forms.h"

namespace volmira {

namespace {

UINT_PTR TimerIdOf(TimerId t) {
    switch (t) {
        case TimerId::Nd:
            return kTimerNd;
        case TimerId::Vs:
            return kTimerVs;
        default:
            return kTimerKeyHook;
    }
}

}  // namespace

// The CDU panel belongs to the ND window, as the ND panel does; only Fms needs the FMS window.
// Neither pointer is tested for null.
vcl::Panel& Win32Shell::Panel(PanelId panel) const {
    switch (panel) {
        case PanelId::Fms:
            return fms->pnlFMS;
        case PanelId::Nd:
            return nd->pnlND;
        default:
            return nd->pnlCDU;
    }
}

void Win32Shell::Ask(const Question& q, Answer then) {
    // Only a message without a callback is dropped as a repeat. A question with one is shown even
    // if an equal one is open, because its caller needs the answer.
    if (!then)
        for (const Question& open : open_)
            if (open == q) return;
    UINT flags = MB_TASKMODAL | MB_SETFOREGROUND;
    // A question has Yes and No (the program asks nothing else in a box); a message OK.
    const bool yesNo = q.buttons.size() == 2;
    flags |= yesNo ? MB_YESNO : MB_OK;
    switch (q.kind) {
        case MessageKind::Information:
            flags |= MB_ICONINFORMATION;
            break;
        case MessageKind::Warning:
            flags |= MB_ICONWARNING;
            break;
        case MessageKind::Question:
            flags |= MB_ICONQUESTION;
            break;
        case MessageKind::Error:
            flags |= MB_ICONERROR;
            break;
    }
    // The standard error box has the application's title.
    const std::string caption =
        q.kind == MessageKind::Error ? vcl::Application::Get().title : q.caption;
    // Nested boxes close innermost first, so pop_back removes this call's own entry. It runs
    // before the callback, which may therefore raise the same message again.
    open_.push_back(q);
    vcl::Application::Get().BoxOpened();
    const int answer = MessageBoxA(nullptr, q.text.c_str(), caption.c_str(), flags);
    vcl::Application::Get().BoxClosed();
    open_.pop_back();
    // The callback gets the index of the button: Yes and OK give 0, No gives 1.
    if (then) then(yesNo && answer == IDNO ? 1 : 0);
}

void Win32Shell::SetPanelVisible(PanelId panel, bool visible) {
    Panel(panel).SetVisible(visible);
}

bool Win32Shell::PanelVisible(PanelId panel) const {
    return Panel(panel).Visible();
}

void Win32Shell::DockPanel(PanelId panel) {
    Panel(panel).SetParentWindow(reinterpret_cast<HWND>(core->simWindow));
}

void Win32Shell::UndockPanel(PanelId panel) {
    Panel(panel).SetParentWindow(nullptr);
}

void Win32Shell::MovePanel(PanelId panel, int left, int top) {
    Panel(panel).SetPosition(left, top);
}

PanelPosition Win32Shell::GetPanelPosition(PanelId panel) const {
    const vcl::Panel& p = Panel(panel);
    return PanelPosition{p.Left(), p.Top()};
}

void Win32Shell::SetPanelSize(PanelId panel, int width, int height) {
    Panel(panel).SetSize(width, height);
    // The ND picture fills its panel.
    if (panel == PanelId::Nd) nd->imgND.SetSize(width, height);
}

void Win32Shell::StartPanelDrag(PanelId panel) {
    Panel(panel).StartDrag();
}

void Win32Shell::SetTimerInterval(TimerId timer, int intervalMs) {
    // A negative interval reads back as 0 from TimerInterval.
    intervals_[static_cast<size_t>(timer)] = std::max(intervalMs, 0);
    nd->form.SetTimer(TimerIdOf(timer), intervalMs);
}

int Win32Shell::TimerInterval(TimerId timer) const {
    return intervals_[static_cast<size_t>(timer)];
}

void Win32Shell::HideStartDialog() {
    if (start) ShowWindow(start->form.Handle(), SW_HIDE);
}

void Win32Shell::ShowWindows() {
    fms->form.Show();
    nd->form.Show();
}

void Win32Shell::BringSimulatorToFront() {
    if (core->simWindow) SetForegroundWindow(reinterpret_cast<HWND>(core->simWindow));
}

void Win32Shell::ActivateFmsWindow() {
    fms->form.Activate();
}

void Win32Shell::RefreshPictures() {
    // Either window may still be null here, and the other one is refreshed all the same.
    if (nd) {
        nd->pnlND.Refresh();
        nd->pnlCDU.Refresh();
    }
    if (fms) fms->pnlFMS.Refresh();
}

void Win32Shell::UpdateScreen() {
    RefreshPictures();
    // Panel does not test for null, so unlike RefreshPictures this needs both windows.
    for (PanelId p : {PanelId::Fms, PanelId::Nd, PanelId::Cdu})
        Panel(p).UpdateNow();
}

void Win32Shell::Terminate() {
    vcl::Application::Get().Terminate();
}

}  // namespace volmira
