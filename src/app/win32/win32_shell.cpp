/*
 * Turns the core's requests into calls on the instrument windows. Panel requests share one mapping
 * from panel id to panel, and the timers run on the ND form while their intervals are kept here
 * for reading back. The core and window pointers must be set before panel or timer requests; only
 * the picture refresh and the hiding of the start dialog accept a window that is not set.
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

// Waits for the answer. A question is true for Yes alone, while a box with only OK is true however
// the user closes it. If the box cannot be shown the answer is 0, which counts as false.
bool Win32Shell::ShowMessageBox(MessageKind kind, const std::string& caption,
                                const std::string& text) {
    UINT flags = MB_TASKMODAL | MB_SETFOREGROUND;
    switch (kind) {
        case MessageKind::Information:
            flags |= MB_OK | MB_ICONINFORMATION;
            break;
        case MessageKind::Warning:
            flags |= MB_OK | MB_ICONWARNING;
            break;
        case MessageKind::Question:
            flags |= MB_YESNO | MB_ICONQUESTION;
            break;
    }
    const int answer = MessageBoxA(nullptr, text.c_str(), caption.c_str(), flags);
    return answer == IDOK || answer == IDYES;
}

void Win32Shell::ShowError(const std::string& text) {
    const std::string title = vcl::Application::Get().title;
    MessageBoxA(nullptr, text.c_str(), title.c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

void Win32Shell::SetPanelVisible(PanelId panel, bool visible) {
    Panel(panel).SetVisible(visible);
}

bool Win32Shell::PanelVisible(PanelId panel) const {
    return Panel(panel).Visible();
}

// A simWindow of 0 has the same effect as UndockPanel: the panel becomes a top-level window.
void Win32Shell::DockPanel(PanelId panel) {
    Panel(panel).SetParentWindow(reinterpret_cast<HWND>(core->simWindow));
}

void Win32Shell::UndockPanel(PanelId panel) {
    Panel(panel).SetParentWindow(nullptr);
}

void Win32Shell::MovePanel(PanelId panel, int left, int top) {
    Panel(panel).SetPosition(left, top);
}

// Relative to the simulator's client area while docked, to the screen otherwise, so a position is
// only meaningful together with the docking state.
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
    // The enum value is the index, so timer ids must stay within the three elements of the array.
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
    if (nd) {
        nd->pnlND.Refresh();
        nd->pnlCDU.Refresh();
    }
    if (fms) fms->pnlFMS.Refresh();
}

// The refresh has to come first: it marks the changed pictures for repainting, and UpdateNow then
// paints them without waiting for the message loop.
void Win32Shell::UpdateScreen() {
    RefreshPictures();
    for (PanelId p : {PanelId::Fms, PanelId::Nd, PanelId::Cdu})
        Panel(p).UpdateNow();
}

void Win32Shell::Terminate() {
    vcl::Application::Get().Terminate();
}

}  // namespace volmira
