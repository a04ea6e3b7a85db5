// The shell of the native program: each of the three panels is a window of its own (the ND
// pnlND, the CDU pnlFMS, the small progress screen pnlCDU), borderless and on top, beside the
// simulator's window, showing the pixel buffers of the display code as volmira.exe does. The
// mouse reaches the same controls (the ND picture, the CDU body, its screen, imgActive and its
// keys, the small screen), the right button opens the pop-up menus of popup_menu.h, the
// message boxes are SDL's, and the three timers run in the message loop on the refresh cycle.
//
// There is no simulator window to dock into: docking leaves a panel where it is. The FMS keeps
// its two places all the same (FMSX, FMSY and FMSX2, FMSY2), so Undock Window moves it between
// them and its check mark says which one it stands at.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "cdu/input.h"
#include "display/picture.h"

namespace volmira {

struct Core;
struct Menu;
class MenuFont;
class PopupMenu;
class SdlKeyboardState;

class SdlShell : public Shell {
  public:
    SdlShell();
    ~SdlShell() override;
    SdlShell(const SdlShell&) = delete;
    SdlShell& operator=(const SdlShell&) = delete;

    // The ND and FMS windows' creation, once the core exists: the three panel windows (hidden),
    // the small progress screen's picture, the CDU's state. False with SDL's reason when a
    // window cannot be made.
    bool Open(Core& core, SdlKeyboardState& keyboard, std::string& error);
    // The windows go (the ND window takes the FS6IPC link with it).
    void Close();

    // Runs before every refresh tick (the stand-in flies up to now).
    std::function<void()> beforeRefresh;
    // Runs on the main thread after Wake() was called on any thread.
    std::function<void()> onWake;
    void Wake();

    // The message loop: events, the timers when due, the pictures painted; until Terminate.
    void Run();

    bool ShowMessageBox(MessageKind kind, const std::string& caption,
                        const std::string& text) override;
    void ShowError(const std::string& text) override;
    // The start dialog as a message box with the buttons Normal, Mini and Cancel: 0 Normal,
    // 1 Mini, -1 Cancel; the preselected size is the Return key's.
    int AskSize(bool miniPreselected);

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

    void BringSimulatorToFront() override {}
    void ActivateFmsWindow() override;
    void UpdateScreen() override { PaintPanels(); }
    void Terminate() override { terminated_ = true; }
    bool Terminated() const { return terminated_; }

  private:
    struct Window {
        SDL_Window* window = nullptr;
        bool visible = false;
        bool exposed = true;
        Picture shown;  // what the window shows now
    };
    // The part of a panel that the mouse is on: the picture controls of volmira.exe.
    enum class ControlKind { None, NdPicture, FmsBody, FmsScreen, FmsActive, FmsKey, SmallScreen };
    struct Control {
        PanelId panel = PanelId::Nd;
        ControlKind kind = ControlKind::None;
        CduKey key = kKeyL1;
        int left = 0, top = 0;  // in the panel
    };
    struct Drag {
        bool active = false;
        PanelId panel = PanelId::Nd;
        int grabX = 0, grabY = 0;  // the pointer less the window's place
    };
    struct Timer {
        int intervalMs = 0;
        std::chrono::steady_clock::time_point due{};
    };

    Window& Panel(PanelId panel) { return windows_[static_cast<size_t>(panel)]; }
    const Window& Panel(PanelId panel) const { return windows_[static_cast<size_t>(panel)]; }
    bool PanelOfWindow(Uint32 windowId, PanelId& panel) const;
    Control ControlAt(PanelId panel, int x, int y) const;
    const Menu* MenuOf(const Control& control) const;
    Picture Compose(PanelId panel) const;
    void PaintPanels();

    void Dispatch(const SDL_Event& event);
    void MouseDown(PanelId panel, MouseButton button, int x, int y);
    void MouseUp(PanelId panel, MouseButton button, int x, int y);
    void MouseMove(PanelId panel, int x, int y);
    void KeyEvent(PanelId panel, const SDL_Event& event);
    void FollowDrag();
    void OpenMenu(const Menu& menu);
    void CloseMenu();
    void FireDueTimers();
    int MsToNextTimer() const;
    int RunMessageBox(Uint32 flags, const char* caption, const char* text,
                      const SDL_MessageBoxButtonData* buttons, int count, int fallback);
    void BeforeMessageBox();
    void AfterMessageBox();

    Core* core_ = nullptr;
    SdlKeyboardState* keyboard_ = nullptr;
    std::array<Window, 3> windows_{};
    std::array<Timer, 3> timers_{};
    std::array<Control, 3> pressed_{};  // the control each button was pressed on, by button
    std::array<bool, 3> down_{};
    Drag drag_;
    bool swallowLeftUp_ = false;       // the release that ends a drag
    std::array<bool, 3> swallowUp_{};  // the release of a press that closed a menu
    std::chrono::steady_clock::time_point menuClosedAt_{};  // by a press outside it
    std::unique_ptr<MenuFont> menuFont_;
    std::unique_ptr<PopupMenu> menu_;
    SDL_Window* menuHadKeyboard_ = nullptr;
    SDL_Cursor* finger_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    bool fingerShown_ = false;
    bool keyboardToFms_ = false;  // the FMS had the keyboard when it was hidden
    Uint32 wakeEvent_ = 0;
    bool terminated_ = false;
};

}  // namespace volmira
