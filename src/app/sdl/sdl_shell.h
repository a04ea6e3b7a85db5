// The shell of the native program: each of the three panels is a window of its own (the ND
// pnlND, the CDU pnlFMS, the small progress screen pnlCDU), borderless and on top, showing the
// pictures of the instrument host (app/host.h) scaled to the window; the mouse and the keys go to
// the host, the right button opens the pop-up menus of popup_menu.h, and the host's questions
// show in windows of their own while the loop (and so the timers) runs on.
//
// Docking: with the simulator's window on the display (FlightGear's, named by
// SetSimulatorWindow), a docked panel's place is in that window's coordinates, as a child
// window's is on Windows, so that the instruments stand where they were put beside it wherever it
// opened, and follow it when it moves. Without it the places are the screen's. The FMS keeps its
// two places all the same (FMSX, FMSY and FMSX2, FMSY2), so Undock Window moves it between them.
//
// A place that no screen shows is brought onto the nearest screen. Dragging the ND takes the
// small progress screen along. A window manager's close asks as Exit does; Ctrl and the mouse
// wheel make an instrument a whole multiple larger or smaller, and the picture fills a window
// the window manager resized (crisp at whole multiples).
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/clock.h"
#include "app/host.h"
#include "app/shell.h"
#include "cdu/input.h"
#include "display/instrument_layout.h"
#include "display/picture.h"

namespace volmira {

struct Core;
class MenuFont;
class PopupMenu;
class QuestionWindow;
class SdlKeyboardState;

// The loop's limits: how long it waits for an event at most, and how often it looks at the
// pointer while a drag or a menu follows it. A press on one of the windows while a menu is open
// only closes the menu; a press that the menu's look at the pointer saw first counts as that
// press when it comes within menuCloseGraceMs.
struct LoopLimits {
    int maxWaitMs = 500;
    int trackingWaitMs = 10;
    int menuCloseGraceMs = 300;
    // How often the simulator's window is looked for and followed.
    int simulatorWindowLookMs = 500;
};

class SdlShell : public Shell {
  public:
    explicit SdlShell(const HostClock& clock, LoopLimits limits = {});
    ~SdlShell() override;
    SdlShell(const SdlShell&) = delete;
    SdlShell& operator=(const SdlShell&) = delete;

    // The ND and FMS windows' creation, once the core exists: the instrument host, the three
    // panel windows (hidden), the small progress screen's picture, the CDU's state. False with
    // SDL's reason when a window cannot be made.
    bool Open(Core& core, SdlKeyboardState& keyboard, std::string& error);
    // The windows go (the ND window takes the FS6IPC link with it).
    void Close();

    // The title of the simulator's window (FlightGear's: "FlightGear"); none: the screen.
    void SetSimulatorWindow(const std::string& title) { simulatorTitle_ = title; }

    InstrumentHost& Host() { return *host_; }

    // Runs on the main thread after Wake() was called on any thread.
    std::function<void()> onWake;
    void Wake();

    // The message loop: events, the timers when due, the pictures painted; until the host ends.
    void Run();
    // One turn of it: waits for an event at most until the next timer is due (or the limit),
    // handles the events, fires the timers that are due and paints. False once it has ended.
    bool Turn();

    // Places and windows as the tests look at them.
    bool QuestionShown() const;
    SDL_Window* PanelWindow(PanelId panel) const { return Panel(panel).window; }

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

    void BringSimulatorToFront() override {}
    void ActivateFmsWindow() override;
    void UpdateScreen() override { PaintPanels(); }
    void Terminate() override;
    bool Terminated() const;

  private:
    struct Window {
        SDL_Window* window = nullptr;
        bool visible = false;
        bool exposed = true;
        bool docked = false;
        int pictureWidth = 1, pictureHeight = 1;  // the panel's picture
    };
    struct Drag {
        bool active = false;
        PanelId panel = PanelId::Nd;
        int grabX = 0, grabY = 0;  // the pointer less the window's place
    };

    Window& Panel(PanelId panel) { return windows_[static_cast<size_t>(panel)]; }
    const Window& Panel(PanelId panel) const { return windows_[static_cast<size_t>(panel)]; }
    bool PanelOfWindow(Uint32 windowId, PanelId& panel) const;
    PanelView ViewOf(PanelId panel) const;
    Point ToPicture(PanelId panel, int x, int y) const;
    void PaintPanels();
    void ScalePanel(PanelId panel, int steps);
    void PlaceWindow(PanelId panel, int screenX, int screenY);
    void FollowSimulatorWindow();

    void Dispatch(const SDL_Event& event);
    void MouseDown(PanelId panel, MouseButton button, int x, int y);
    void MouseUp(PanelId panel, MouseButton button, int x, int y);
    void MouseMove(PanelId panel, int x, int y);
    void KeyEvent(PanelId panel, const SDL_Event& event);
    void FollowDrag();
    void OpenMenu(const Menu& menu);
    void CloseMenu();
    void ShowQuestion();

    const HostClock& clock_;
    LoopLimits limits_;
    std::unique_ptr<InstrumentHost> host_;
    Core* core_ = nullptr;
    SdlKeyboardState* keyboard_ = nullptr;
    std::array<Window, 3> windows_{};
    Drag drag_;
    bool swallowLeftUp_ = false;       // the release that ends a drag
    std::array<bool, 3> swallowUp_{};  // the release of a press that closed a menu
    int64_t menuClosedAt_ = 0;         // by a press outside it
    bool menuClosedByPointer_ = false;
    std::unique_ptr<MenuFont> menuFont_;
    std::unique_ptr<PopupMenu> menu_;
    SDL_Window* menuHadKeyboard_ = nullptr;
    std::unique_ptr<QuestionWindow> question_;
    uint64_t questionNumber_ = 0;  // the host's question the window shows
    SDL_Window* questionHadKeyboard_ = nullptr;
    SDL_Cursor* finger_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    bool fingerShown_ = false;
    bool keyboardToFms_ = false;  // the FMS had the keyboard when it was hidden
    Uint32 wakeEvent_ = 0;
    int scale_ = 1;  // the whole multiple the panels open with
    std::string simulatorTitle_;
    Point simulatorOrigin_;  // the simulator window's top-left on the screen (0, 0: none)
    int64_t simulatorLookedAt_ = 0;
    bool terminatedBeforeHost_ = false;
};

}  // namespace volmira
