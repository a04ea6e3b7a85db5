// The small window layer of volmira.exe over Win32, with only what the two instruments and the
// start dialog use: forms, panels, pictures with mouse events, pop-up menus, timers, cursors and
// the application object with its message loop.
//
// A form is a top-level window; a panel is a child window of its form that can be given another
// parent (the simulator's main window) or none; a picture (Image) is a child window of a panel
// that shows a pixel buffer of the display code and reports its mouse events; a pop-up menu is a
// Win32 menu built from the core's menu model each time it pops up; a timer is SetTimer on a
// form. Every window carries its control name as its window text ("pnlFMS", "imgL1"), so that
// a test can find it through the window system.
#pragma once

#include <windows.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/menus.h"
#include "display/picture.h"

namespace volmira::vcl {

enum class Button { Left, Right, Middle };

struct ShiftState {
    bool shift = false, ctrl = false, alt = false;
};
// The modifier keys held now (as the message being handled saw them).
ShiftState CurrentShiftState();

// The registered cursors by number (Screen.Cursors): 0 is the arrow.
inline constexpr int kCursorDefault = 0;
inline constexpr int kCursorFinger = 99;
void RegisterCursor(int number, HCURSOR cursor);
HCURSOR CursorOf(int number);

// True when the program runs under Wine.
bool RunningOnWine();

// The application object: its title, the message loop, and the rule that an event or a timer
// tick runs to its end before the next one starts.
class Application {
  public:
    Application();
    ~Application();
    static Application& Get();

    std::string title = "Volmira";
    // Called after every event that reached the program, to bring changed pictures on the screen.
    std::function<void()> afterEvent;

    // Runs an event handler, unless another one is still running (an event that arrives while a
    // handler waits in a drag is dropped, as a tick that comes too late is).
    template <typename Handler>
    void Event(Handler&& handler) {
        if (busy_ > 0) return;
        Dispatch(handler);
    }
    // A timer's tick: as an event, and also while the handler that runs waits in a message box
    // (the box's own loop dispatches the timers; no box stops them).
    template <typename Handler>
    void Tick(Handler&& handler) {
        if (busy_ > 0 && boxes_ == 0) return;
        Dispatch(handler);
    }
    bool Busy() const { return busy_ > 0; }
    // Around a message box of the program.
    void BoxOpened() { ++boxes_; }
    void BoxClosed() { --boxes_; }

    // Dialog windows get their keyboard navigation (Tab, arrows, mnemonics, Enter) in the loop.
    void AddDialog(HWND dialog) { dialogs_.push_back(dialog); }
    void RemoveDialog(HWND dialog);

    // Runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

  private:
    template <typename Handler>
    void Dispatch(Handler& handler) {
        ++busy_;
        handler();
        --busy_;
        if (afterEvent) afterEvent();
    }

    int busy_ = 0;
    int boxes_ = 0;
    bool terminated_ = false;
    std::vector<HWND> dialogs_;
};

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND Handle() const { return hwnd_; }
    const std::string& Name() const { return name_; }

    // Its own visibility (Visible), not that of its parents.
    bool Visible() const;
    void SetVisible(bool visible);
    // Place and size in the client area of the parent window (the screen for a top-level one).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetPosition(int left, int top);
    void SetSize(int width, int height);
    // Above its siblings.
    void BringToFront();

  protected:
    explicit Control(std::string name) : name_(std::move(name)) {}
    void Create(const char* className, DWORD exStyle, DWORD style, HWND parent, int left, int top,
                int width, int height);
    static void RegisterWindowClass(const char* className, UINT style = 0);
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    std::string name_;
    // The last place known, kept for a window that another one took away with it (a docked
    // panel whose simulator window was closed).
    int lastLeft_ = 0, lastTop_ = 0;

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

class PopupMenu;

// A top-level window. Its key events reach onKeyPress and onKeyUp before its controls see them
// (key preview); its panels and pictures pass their key events to it.
class Form : public Control {
  public:
    // The window class is "T" + the form's name (TfrmND).
    Form(const std::string& name, const std::string& caption, DWORD style, DWORD exStyle, int left,
         int top, int width, int height);
    ~Form() override;

    std::function<void(char)> onKeyPress;
    std::function<void(UINT key, ShiftState shift)> onKeyUp;
    std::function<void(UINT_PTR id)> onTimer;
    // The form's own drawing (its whole client area), and the click of one of its buttons.
    std::function<void(HDC)> onPaint;
    std::function<void(int id)> onCommand;
    // The form's pop-up menu, also for its controls that have none of their own.
    PopupMenu* popupMenu = nullptr;

    // Interval in ms; 0 stops the timer.
    void SetTimer(UINT_PTR id, int intervalMs);
    // Made visible and brought to the front.
    void Show();
    // Gets the keyboard: the foreground and active window with the focus.
    void Activate();

    // The key messages of the form and its controls; true when handled.
    bool KeyMessage(UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class Image;
class WineView;

// A child window of its form that holds pictures; it can be put into another window (of this
// or another process) or made a top-level window of its own.
class Panel : public Control {
  public:
    Panel(Form& form, const std::string& name);
    ~Panel() override;

    Form& form;
    PopupMenu* popupMenu = nullptr;

    // parent 0: a top-level window of its own, topmost; otherwise a child of parent. Size and
    // position stay as they are (in the new parent's coordinates).
    void SetParentWindow(HWND parent);
    HWND ParentWindow() const;
    bool TopLevel() const;

    void Add(Image* image) { images_.push_back(image); }
    const std::vector<Image*>& Images() const { return images_; }
    // What the panel shows: its visible pictures, in their order, on black.
    void Compose(Picture& out) const;
    // Repaints the pictures whose content changed.
    void Refresh();
    // Paints what is waiting to be painted, now.
    void UpdateNow();
    // Moves it with the mouse as if its caption had been grabbed, until the button is released.
    void StartDrag();

  protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void PanelChanged();
    std::vector<Image*> images_;
    std::unique_ptr<WineView> view_;
};

// A picture: shows a pixel buffer and reports the mouse.
class Image : public Control {
  public:
    Image(Panel& panel, const std::string& name, int left, int top, int width, int height);

    Panel& panel;
    // The picture it shows, from (sourceX, sourceY) of it; nothing when it returns nullptr.
    std::function<const Picture*()> picture;
    int sourceX = 0, sourceY = 0;

    std::function<void(Button, ShiftState, int x, int y)> onMouseDown, onMouseUp;
    std::function<void(ShiftState, int x, int y)> onMouseMove;
    // The cursor number over the point; unset: `cursor`.
    std::function<int(int x, int y)> cursorAt;
    int cursor = kCursorDefault;
    PopupMenu* popupMenu = nullptr;

    // Repaints when the picture changed since it was last shown; true when it did.
    bool Refresh();
    // Draws the shown picture into out at (left, top) of the picture.
    void DrawInto(Picture& out, int left, int top) const;

  protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void MouseDown(Button button, LPARAM lParam);
    void MouseUp(Button button, LPARAM lParam);
    void Paint();
    PopupMenu* MenuOf();

    // The pixels last shown, to find out what changed.
    std::vector<Colour> shown_;
    int shownWidth_ = -1, shownHeight_ = -1;
    int lastCursor_ = kCursorDefault;
};

// A pop-up menu of the core's menu model: the visible items with their captions and check
// marks, the separators ("-"); a click reports the item's control name.
class PopupMenu {
  public:
    PopupMenu(const Menu& model, std::function<void(const std::string& name)> onClick)
        : model_(model), onClick_(std::move(onClick)) {}
    // Pops up at the screen point for the window (of this thread) that owns it.
    void Popup(HWND owner, POINT at);

  private:
    const Menu& model_;
    std::function<void(const std::string&)> onClick_;
};

// Paints the pixel buffer into the device context at (x, y).
void PaintPicture(HDC dc, int x, int y, const Picture& picture, int sourceX = 0, int sourceY = 0,
                  int width = -1, int height = -1);

}  // namespace volmira::vcl
