/*
 * Runs the instrument windows on SDL and joins them to the core. Open creates the windows hidden
 * and must succeed before Run. Run waits for an event or the next timer, hands events to Dispatch,
 * fires the timers that are due and finally paints the windows whose picture changed. An open menu
 * sees events before the panels do, and a press that closes it is swallowed together with its
 * release. Handlers can end the program at several points, so terminated_ is tested again after
 * them.
 */
#include "sdl_shell.h"

#include <algorithm>
#include <cstdio>

#include "app/core.h"
#include "app/instrument_windows.h"
#include "app/run_handler.h"
#include "app/ticks.h"
#include "display/cdu_render.h"
#include "key_state.h"
#include "popup_menu.h"
#include "resources/pictures.h"
#include "window_focus.h"

namespace volmira {
namespace {

using Clock = std::chrono::steady_clock;

// The windows' titles, by PanelId (Fms, Nd, Cdu).
constexpr const char* kTitles[3] = {"Volmira FMS", "Volmira ND", "Volmira PROG"};
// The windows start hidden; SetPanelVisible shows them.
constexpr Uint32 kPanelFlags =
    SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;

// The CDU window's own pictures: its screen and the area that gives it the keyboard.
constexpr int kScreenLeft = 28, kScreenTop = 14;
// The area covers x from 184 to 200 and y from 192 to 208, as Inside leaves out the right and
// lower edges.
constexpr int kActiveLeft = 184, kActiveTop = 192, kActiveSize = 17;

// A press on one of the windows while a menu is open only closes the menu; a press that the
// menu's look at the pointer saw first counts as that press when it comes within this time.
constexpr auto kMenuCloseGrace = std::chrono::milliseconds(300);

constexpr TimerId kTimerOrder[3] = {TimerId::Nd, TimerId::Vs, TimerId::KeyHook};

// The single button answers both Return and Escape, with the same 1 that Yes gives in a question.
constexpr SDL_MessageBoxButtonData kOk[1] = {
    {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};

bool Inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && y >= top && x < left + width && y < top + height;
}

// The index into pressed_, down_ and swallowUp_; MouseUp relies on the left button being 0.
int ButtonIndex(MouseButton b) {
    return b == MouseButton::Left ? 0 : b == MouseButton::Middle ? 1 : 2;
}

// Gives false for further buttons, such as the side ones, and then leaves the output unset, so
// callers must test the result first.
bool ButtonOf(Uint8 sdlButton, MouseButton& button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::Left;
            return true;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::Middle;
            return true;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::Right;
            return true;
        default:
            return false;
    }
}

// The finger cursor "IDC_FINGER" from its two planes: SDL's data and mask bits give black
// (1, 1), white (0, 1), transparent (0, 0) and inverted (1, 0).
SDL_Cursor* MakeFingerCursor() {
    const CursorImage& c = FingerCursor();
    std::array<Uint8, CursorImage::kSize * CursorImage::kSize / 8> data{}, mask{};
    for (size_t i = 0; i < data.size(); ++i) {
        // A pixel with AND 1 and XOR 0 gives data ~(1 ^ 0) = 0 and mask ~1 = 0, which is
        // transparent. A byte holds eight pixels, all worked out at once; the cast drops the bits
        // that integer promotion adds.
        data[i] = static_cast<Uint8>(~(c.andPlane[i] ^ c.xorPlane[i]));
        mask[i] = static_cast<Uint8>(~c.andPlane[i]);
    }
    return SDL_CreateCursor(data.data(), mask.data(), CursorImage::kSize, CursorImage::kSize,
                            c.hotX, c.hotY);
}

}  // namespace

SdlShell::SdlShell() = default;

SdlShell::~SdlShell() {
    Close();
}

// The core and the keyboard state are kept as pointers and must live until Close. On failure the
// windows made so far stay until Close or the destructor removes them.
bool SdlShell::Open(Core& core, SdlKeyboardState& keyboard, std::string& error) {
    core_ = &core;
    keyboard_ = &keyboard;
    wakeEvent_ = SDL_RegisterEvents(1);
    const DisplayAssets& a = core.assets;
    // In the order of the PanelId values, as kTitles is, because the loop index also picks the
    // window.
    const Picture* sizes[3] = {&a.fms, &a.ndNormal.background, &a.cduMiniBack};
    for (int i = 0; i < 3; ++i) {
        Window& w = windows_[static_cast<size_t>(i)];
        // A picture without a size still gets a window of one pixel.
        w.window = SDL_CreateWindow(kTitles[i], 0, 0, std::max(sizes[i]->Width(), 1),
                                    std::max(sizes[i]->Height(), 1), kPanelFlags);
        if (!w.window) {
            error = SDL_GetError();
            return false;
        }
    }
    finger_ = MakeFingerCursor();
    arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    menuFont_ = std::make_unique<MenuFont>(core.assets.font);

    // The ND window: the small progress screen is a copy of imgCDUminiBack, of its size.
    core.assets.miniCdu = core.assets.cduMiniBack;
    // The panel takes the size of the picture just copied, which is what Compose returns for it.
    SetPanelSize(PanelId::Cdu, a.cduMiniBack.Width(), a.cduMiniBack.Height());
    // The FMS window: the CDU's own state, pnlFMS at FMSX, FMSY.
    RunHandler(core, [&] { CreateFmsWindow(core); });
    return true;
}

// The menu goes first, as it refers to menuFont_, and the client is closed while core_ is still
// set. Pointers are cleared on the way, so a second call, such as the one from the destructor,
// finds nothing left to free.
void SdlShell::Close() {
    menu_.reset();
    if (core_) core_->sim.client.Close();
    for (Window& w : windows_) {
        if (w.window) SDL_DestroyWindow(w.window);
        w = Window{};
    }
    if (finger_) SDL_FreeCursor(finger_);
    if (arrow_) SDL_FreeCursor(arrow_);
    finger_ = arrow_ = nullptr;
    menuFont_.reset();
    core_ = nullptr;
}

// SDL_PushEvent may be called from any thread. The event ends the wait in Run, and Dispatch then
// calls onWake on the loop's own thread.
void SdlShell::Wake() {
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

// --- Message boxes -------------------------------------------------------------------------

// While a box is open nothing else runs: the windows are first painted as they stand (a menu
// that just closed over them has left its pixels there).
void SdlShell::BeforeMessageBox() {
    // Marking the windows exposed makes PaintPanels draw them even when their pictures have not
    // changed.
    for (Window& w : windows_)
        w.exposed = true;
    PaintPanels();
}

// Input that came while the box was open is dropped, as events that arrive while a handler
// waits in a message box are; the windows are painted anew.
void SdlShell::AfterMessageBox() {
    // Pumping first brings waiting system events into the queue, where the flush can reach them.
    // The range covers key, text and mouse events; window, quit and wake events stay queued.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    // The releases may have been among the dropped events, so no button counts as held any more.
    down_.fill(false);
    for (Window& w : windows_)
        w.exposed = true;
}

// One box: its answer, or the fallback when no box can be shown (the message then goes to the
// terminal). The boxes stand alone in the middle of the screen, as volmira.exe's do (SDL centres
// a box over its parent, which put it half off the screen beside an instrument at its edge).
int SdlShell::RunMessageBox(Uint32 flags, const char* caption, const char* text,
                            const SDL_MessageBoxButtonData* buttons, int count, int fallback) {
    const SDL_MessageBoxData box{flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 nullptr,
                                 caption,
                                 text,
                                 count,
                                 buttons,
                                 nullptr};
    BeforeMessageBox();
    int answer = fallback;
    {
        // Lives just as long as the box: the inner block ends it before AfterMessageBox runs.
        MessageBoxKeyboard keyboard;
        if (SDL_ShowMessageBox(&box, &answer) != 0) {
            std::fprintf(stderr, "volmira: %s: %s (no box: %s)\n", caption, text, SDL_GetError());
            // SDL may have written to the answer before it failed, so the fallback is set again.
            answer = fallback;
        }
    }
    AfterMessageBox();
    return answer;
}

// True for OK or Yes. The fallback is also 1, so a message that can only go to the terminal counts
// as confirmed.
bool SdlShell::ShowMessageBox(MessageKind kind, const std::string& caption,
                              const std::string& text) {
    const SDL_MessageBoxButtonData yesNo[2] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
                                               {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"}};
    const bool question = kind == MessageKind::Question;
    const Uint32 flags =
        kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    return RunMessageBox(flags, caption.c_str(), text.c_str(), question ? yesNo : kOk,
                         question ? 2 : 1, 1) == 1;
}

void SdlShell::ShowError(const std::string& text) {
    RunMessageBox(SDL_MESSAGEBOX_ERROR, "Volmira", text.c_str(), kOk, 1, 1);
}

// Returns 0 for Normal, 1 for Mini and -1 for Cancel or when no box can be shown. The preselected
// size is the one that Return picks.
int SdlShell::AskSize(bool miniPreselected) {
    const Uint32 normalFlags = miniPreselected ? 0 : SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const Uint32 miniFlags = miniPreselected ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    const SDL_MessageBoxButtonData buttons[3] = {
        {normalFlags, 0, "Normal"},
        {miniFlags, 1, "Mini"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, -1, "Cancel"}};
    return RunMessageBox(SDL_MESSAGEBOX_INFORMATION, "Volmira",
                         "Version 2.5.4\nFlight management for FS6, FS98 and FS2000.\nFree "
                         "software.\n\nThe size of the navigation display:",
                         buttons, 3, -1);
}

// --- Panels --------------------------------------------------------------------------------

void SdlShell::SetPanelVisible(PanelId panel, bool visible) {
    Window& w = Panel(panel);
    // Without a change nothing happens, so repeated calls neither move the keyboard nor cause a
    // repaint.
    if (!w.window || w.visible == visible) return;
    w.visible = visible;
    const bool fms = panel != PanelId::Nd;
    const PanelId other = panel == PanelId::Fms ? PanelId::Cdu : PanelId::Fms;
    if (visible) {
        ShowWindowKeepingKeyboard(w.window);
        w.exposed = true;
        // Completes a hand-over that began when the other FMS window was hidden first; the ND
        // never takes part in it.
        if (fms && keyboardToFms_) {
            keyboardToFms_ = false;
            GiveKeyboardFocus(w.window);
        }
    } else {
        // The FMS window keeps the keyboard it was given while the FMS moves between pnlFMS
        // and the small progress screen.
        const bool hadKeyboard = fms && SDL_GetKeyboardFocus() == w.window;
        SDL_HideWindow(w.window);
        // If the other FMS window is already showing, it gets the keyboard at once. Otherwise the
        // flag remembers it for the next of the two to be shown, so hiding before showing and
        // showing before hiding both work.
        if (hadKeyboard && Panel(other).visible)
            GiveKeyboardFocus(Panel(other).window);
        else if (hadKeyboard)
            keyboardToFms_ = true;
    }
}

bool SdlShell::PanelVisible(PanelId panel) const {
    return Panel(panel).visible;
}

// No simulator window to dock into: the panel stays a window of its own where it is.
void SdlShell::DockPanel(PanelId) {}
void SdlShell::UndockPanel(PanelId) {}

void SdlShell::MovePanel(PanelId panel, int left, int top) {
    if (Window& w = Panel(panel); w.window) SDL_SetWindowPosition(w.window, left, top);
}

// A panel without a window gives the default position.
PanelPosition SdlShell::GetPanelPosition(PanelId panel) const {
    PanelPosition at;
    if (const Window& w = Panel(panel); w.window)
        SDL_GetWindowPosition(w.window, &at.left, &at.top);
    return at;
}

void SdlShell::SetPanelSize(PanelId panel, int width, int height) {
    Window& w = Panel(panel);
    // Sizes of zero or less, as from an empty picture, leave the window as it is.
    if (!w.window || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(w.window, width, height);
    w.exposed = true;
}

void SdlShell::StartPanelDrag(PanelId panel) {
    const Window& w = Panel(panel);
    if (!w.window) return;
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(w.window, &wx, &wy);
    // Keeps where in the window the pointer took hold: pointer (500, 400) and window (450, 380)
    // give (50, 20). With the pointer at (600, 410), FollowDrag then puts the window at (550,
    // 390).
    drag_ = Drag{true, panel, gx - wx, gy - wy};
    // The release that ends the move belongs to it, as in a caption drag.
    swallowLeftUp_ = true;
    // With the mouse captured, motion and the release still arrive when the pointer runs ahead of
    // the window.
    SDL_CaptureMouse(SDL_TRUE);
}

// Uses the global pointer, as event coordinates are relative to the very window that is moving.
// The button state ends the drag even before the release event is handled; swallowLeftUp_ stays
// set for that event.
void SdlShell::FollowDrag() {
    if (!drag_.active) return;
    int gx = 0, gy = 0;
    const Uint32 buttons = SDL_GetGlobalMouseState(&gx, &gy);
    if (SDL_Window* w = Panel(drag_.panel).window)
        SDL_SetWindowPosition(w, gx - drag_.grabX, gy - drag_.grabY);
    if (!(buttons & SDL_BUTTON_LMASK)) {
        drag_.active = false;
        SDL_CaptureMouse(SDL_FALSE);
    }
}

void SdlShell::ActivateFmsWindow() {
    if (Panel(PanelId::Fms).visible) GiveKeyboardFocus(Panel(PanelId::Fms).window);
}

Picture SdlShell::Compose(PanelId panel) const {
    const DisplayAssets& a = core_->assets;
    switch (panel) {
        case PanelId::Fms:
            return ComposeFmsPicture(a);
        case PanelId::Nd:
            return a.nd;
        default:
            return a.miniCdu;
    }
}

void SdlShell::PaintPanels() {
    // Message boxes also paint, and they may come before Open, when there is no core to compose
    // from.
    if (!core_) return;
    for (PanelId p : {PanelId::Fms, PanelId::Nd, PanelId::Cdu}) {
        Window& w = Panel(p);
        if (!w.window || !w.visible) continue;
        Picture now = Compose(p);
        // Comparing whole pictures spares the window an update when nothing visible changed; an
        // exposed window is drawn regardless.
        if (!w.exposed && now == w.shown) continue;
        PaintWindow(w.window, now);
        w.shown = std::move(now);
        w.exposed = false;
    }
}

// --- Timers --------------------------------------------------------------------------------

void SdlShell::SetTimerInterval(TimerId timer, int intervalMs) {
    // Setting an interval restarts the wait from now, even if the value is the same. Zero or less
    // switches the timer off.
    Timer& t = timers_[static_cast<size_t>(timer)];
    t.intervalMs = std::max(intervalMs, 0);
    t.due = Clock::now() + std::chrono::milliseconds(t.intervalMs);
}

int SdlShell::TimerInterval(TimerId timer) const {
    return timers_[static_cast<size_t>(timer)].intervalMs;
}

// Never more than 1000 ms, even with the timers off, and 0 for one that is overdue. Timers due in
// 40 and 250 ms give 40.
int SdlShell::MsToNextTimer() const {
    const Clock::time_point now = Clock::now();
    long long next = 1000;
    for (const Timer& t : timers_)
        if (t.intervalMs > 0)
            next = std::min<long long>(
                next, std::chrono::duration_cast<std::chrono::milliseconds>(t.due - now).count());
    return static_cast<int>(std::max<long long>(next, 0));
}

// Each timer that is due fires once, in the order tmrND, tmrVS, tmrKeyHook. A tick that comes
// late is not made up for: the next one is an interval after it.
void SdlShell::FireDueTimers() {
    for (TimerId id : kTimerOrder) {
        Timer& t = timers_[static_cast<size_t>(id)];
        const Clock::time_point now = Clock::now();
        if (t.intervalMs <= 0 || now < t.due) continue;
        const auto interval = std::chrono::milliseconds(t.intervalMs);
        // The next time is set before the handler runs, so an interval the handler sets is not
        // overwritten. With an interval of 1000, a tick due at 5000 and fired at 5030 is next due
        // at 6000; fired at 7200, 6000 is already past and it becomes 8200.
        t.due += interval;
        if (t.due <= now) t.due = now + interval;
        if (id == TimerId::Nd && beforeRefresh) beforeRefresh();
        FireTimer(*core_, id);
        if (terminated_) return;
    }
}

// --- Menus ---------------------------------------------------------------------------------

const Menu* SdlShell::MenuOf(const Control& c) const {
    // The small progress screen shares the menu of the FMS window.
    return c.panel == PanelId::Nd ? &core_->ndMenu : &core_->fmsMenu;
}

void SdlShell::OpenMenu(const Menu& menu) {
    // An older menu is closed first, which also hands the keyboard back before its holder is noted
    // for the new one.
    CloseMenu();
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    // The window that has the keyboard gets it back when the menu closes.
    menuHadKeyboard_ = SDL_GetKeyboardFocus();
    menu_ = std::make_unique<PopupMenu>(menu, *menuFont_, x, y);
    // A menu without visible items, or whose window could not be made, is dropped at once, so a
    // set menu_ means an open menu.
    if (!menu_->Open()) menu_.reset();
}

void SdlShell::CloseMenu() {
    if (!menu_) return;
    // Copied, as Chosen refers into the menu that the next line destroys.
    const std::string chosen = menu_->Chosen();
    menu_.reset();
    for (const Window& w : windows_)
        if (w.window == menuHadKeyboard_ && w.visible) GiveKeyboardFocus(w.window);
    menuHadKeyboard_ = nullptr;
    // Runs last, when the menu is gone and the keyboard is back, so the handler may open a box or
    // another menu.
    if (!chosen.empty()) RunHandler(*core_, [&] { MenuItemClick(*core_, chosen); });
}

// --- Mouse and keys ------------------------------------------------------------------------

bool SdlShell::PanelOfWindow(Uint32 windowId, PanelId& panel) const {
    for (PanelId p : {PanelId::Fms, PanelId::Nd, PanelId::Cdu})
        if (Panel(p).window && SDL_GetWindowID(Panel(p).window) == windowId) {
            panel = p;
            return true;
        }
    return false;
}

// Finds what lies under a point of the window and the corner its coordinates count from. On the
// FMS window the keys are tried first, then the active area, then the screen; what is left is the
// body.
SdlShell::Control SdlShell::ControlAt(PanelId panel, int x, int y) const {
    Control c;
    c.panel = panel;
    if (panel == PanelId::Nd) {
        c.kind = ControlKind::NdPicture;
        return c;
    }
    if (panel == PanelId::Cdu) {
        c.kind = ControlKind::SmallScreen;
        return c;
    }
    for (int k = 0; k < kCduKeyCount; ++k) {
        const CduKeyInfo& info = KeyInfo(static_cast<CduKey>(k));
        if (Inside(x, y, info.x, info.y, KeyWidth(info.family), KeyHeight(info.family))) {
            c.kind = ControlKind::FmsKey;
            c.key = static_cast<CduKey>(k);
            c.left = info.x;
            c.top = info.y;
            return c;
        }
    }
    const Picture& screen = core_->assets.cduBack;
    if (Inside(x, y, kActiveLeft, kActiveTop, kActiveSize, kActiveSize)) {
        c.kind = ControlKind::FmsActive;
        c.left = kActiveLeft;
        c.top = kActiveTop;
    } else if (Inside(x, y, kScreenLeft, kScreenTop, screen.Width(), screen.Height())) {
        c.kind = ControlKind::FmsScreen;
        c.left = kScreenLeft;
        c.top = kScreenTop;
    } else {
        c.kind = ControlKind::FmsBody;
    }
    return c;
}

void SdlShell::MouseDown(PanelId panel, MouseButton button, int x, int y) {
    // Clears a leftover from an earlier drag. It must come before the handler, which may start a
    // new drag and set the flag again.
    if (button == MouseButton::Left) swallowLeftUp_ = false;
    const Control c = ControlAt(panel, x, y);
    const int i = ButtonIndex(button);
    // Remembered so that MouseUp can send the release to the same control, wherever the pointer is
    // by then.
    pressed_[static_cast<size_t>(i)] = c;
    down_[static_cast<size_t>(i)] = true;
    const int lx = x - c.left, ly = y - c.top;
    Core& core = *core_;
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
            // The active area does nothing on the press; it acts on the release.
            default:
                break;
        }
    });
}

void SdlShell::MouseUp(PanelId panel, MouseButton button, int x, int y) {
    if (button == MouseButton::Left && swallowLeftUp_) {
        swallowLeftUp_ = false;
        // Moves the window to where the pointer is now before the drag ends; the panel's handlers
        // do not see this release.
        FollowDrag();
        drag_.active = false;
        SDL_CaptureMouse(SDL_FALSE);
        down_[0] = false;
        return;
    }
    const int i = ButtonIndex(button);
    // The release goes to the control the button was pressed on, in its coordinates.
    Control c =
        down_[static_cast<size_t>(i)] ? pressed_[static_cast<size_t>(i)] : ControlAt(panel, x, y);
    down_[static_cast<size_t>(i)] = false;
    // Turns coordinates of one window into those of another by way of the screen. A release at (5,
    // 10) in a window at (300, 200), pressed in one at (100, 150), becomes (205, 60).
    if (c.panel != panel) {
        int fx = 0, fy = 0, tx = 0, ty = 0;
        SDL_GetWindowPosition(Panel(panel).window, &fx, &fy);
        SDL_GetWindowPosition(Panel(c.panel).window, &tx, &ty);
        x += fx - tx;
        y += fy - ty;
    }
    const int lx = x - c.left, ly = y - c.top;
    Core& core = *core_;
    RunHandler(core, [&] {
        if (c.kind == ControlKind::FmsKey)
            CduKeyMouseUp(core, c.key, button, lx, ly);
        else if (c.kind == ControlKind::FmsActive)
            imgActiveMouseUp(core);
    });
    // The menu belongs to the control where the press began and opens after the release has been
    // handled, unless that ended the program.
    if (button == MouseButton::Right && !terminated_) OpenMenu(*MenuOf(c));
}

void SdlShell::MouseMove(PanelId panel, int x, int y) {
    if (drag_.active) {
        FollowDrag();
        return;
    }
    const Control c = ControlAt(panel, x, y);
    bool finger = false;
    if (c.kind == ControlKind::FmsKey)
        finger = CduKeyCursor(c.key, x - c.left, y - c.top) == CduCursor::Finger;
    else if (c.kind == ControlKind::FmsActive)
        finger = true;
    else if (c.kind == ControlKind::NdPicture)
        finger = imgNDMouseMove(*core_, x, y) == CduCursor::Finger;
    // SDL is called only when the shape changes, not at each motion, and only if both cursors
    // could be made.
    if (finger != fingerShown_ && finger_ && arrow_) {
        SDL_SetCursor(finger ? finger_ : arrow_);
        fingerShown_ = finger;
    }
}

// The keys typed into the FMS (pnlFMS, or the small progress screen on the PROG page) reach
// the CDU's key handlers.
void SdlShell::KeyEvent(PanelId panel, const SDL_Event& e) {
    // Key presses in the ND window are noted too, so this stands before the return for that panel.
    if (e.type == SDL_KEYDOWN) keyboard_->OwnKeyDown(e.key);
    if (panel == PanelId::Nd) return;
    Core& core = *core_;
    if (e.type == SDL_TEXTINPUT) {
        for (const char* p = e.text.text; *p; ++p) {
            const char ch = *p;
            // The text is UTF-8, and bytes from 0x80 up are parts of longer characters: "é"
            // arrives as 0xC3 0xA9, and both are skipped.
            if (static_cast<unsigned char>(ch) >= 0x80) continue;
            RunHandler(core, [&] { FormKeyPress(core, ch); });
            if (terminated_) return;
        }
    } else if (e.type == SDL_KEYUP) {
        const Uint16 mod = e.key.keysym.mod;
        const KeyCode key = KeyOfSdlKey(e.key.keysym.sym, mod);
        // Keys without a code of the core's own are left out.
        if (key == kNoKey) return;
        RunHandler(core, [&] {
            FormKeyUp(core, key, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0,
                      (mod & KMOD_ALT) != 0);
        });
    }
}

// Sends one event on its way. The wake event comes first, then an open menu gets its look, and
// what the menu did not claim goes to the panels.
void SdlShell::Dispatch(const SDL_Event& e) {
    if (e.type == wakeEvent_) {
        if (onWake) onWake();
        return;
    }
    if (menu_) {
        menu_->Handle(e);
        // Read while the menu still exists; the tests below compare the event's window with it.
        const Uint32 menuId = menu_->WindowId();
        bool menuEvent = false;
        switch (e.type) {
            case SDL_MOUSEMOTION:
                menuEvent = e.motion.windowID == menuId;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // A press elsewhere closes the menu and does nothing else.
                menuEvent = true;
                if (e.button.windowID != menuId) {
                    menu_->Close();
                    MouseButton b;
                    // The release of this press must be swallowed as well: with the right button
                    // it would otherwise open a new menu.
                    if (ButtonOf(e.button.button, b))
                        swallowUp_[static_cast<size_t>(ButtonIndex(b))] = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release outside the menu goes on to the panels, where swallowUp_ can still
                // stop it.
                menuEvent = e.button.windowID == menuId;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
                menuEvent = true;  // the open menu has the keyboard
                break;
            case SDL_WINDOWEVENT:
                menuEvent = e.window.windowID == menuId;
                break;
            default:
                break;
        }
        // Covers both a choice made in Handle and a close without one; CloseMenu runs the chosen
        // item.
        if (!menu_->Open()) CloseMenu();
        if (menuEvent) return;
    }
    PanelId panel;
    MouseButton button;
    switch (e.type) {
        case SDL_QUIT:
            // Asked to end (a signal): as Exit Volmira, without the question.
            RunHandler(*core_, [&] { QuitProgram(*core_, false); });
            return;
        case SDL_WINDOWEVENT:
            if (PanelOfWindow(e.window.windowID, panel) &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN))
                Panel(panel).exposed = true;
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (Clock::now() < menuClosedAt_ + kMenuCloseGrace) {
                if (ButtonOf(e.button.button, button))
                    swallowUp_[static_cast<size_t>(ButtonIndex(button))] = true;
                // Forgotten after one press, so a quick second press within the grace time works
                // normally.
                menuClosedAt_ = {};
                return;
            }
            if (PanelOfWindow(e.button.windowID, panel) && ButtonOf(e.button.button, button))
                MouseDown(panel, button, e.button.x, e.button.y);
            return;
        case SDL_MOUSEBUTTONUP:
            if (!ButtonOf(e.button.button, button)) return;
            // The mark is kept for each button and used up by its next release.
            if (swallowUp_[static_cast<size_t>(ButtonIndex(button))]) {
                swallowUp_[static_cast<size_t>(ButtonIndex(button))] = false;
                return;
            }
            if (PanelOfWindow(e.button.windowID, panel))
                MouseUp(panel, button, e.button.x, e.button.y);
            return;
        case SDL_MOUSEMOTION:
            if (PanelOfWindow(e.motion.windowID, panel)) MouseMove(panel, e.motion.x, e.motion.y);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (PanelOfWindow(e.key.windowID, panel)) KeyEvent(panel, e);
            return;
        case SDL_TEXTINPUT:
            if (PanelOfWindow(e.text.windowID, panel)) KeyEvent(panel, e);
            return;
        default:
            return;
    }
}

void SdlShell::Run() {
    while (!terminated_) {
        int wait = std::min(MsToNextTimer(), 500);
        // A drag and an open menu are followed by polling the pointer, so the loop then turns at
        // least every 10 ms or so.
        if (drag_.active || menu_) wait = std::min(wait, 10);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, wait)) {
            Dispatch(e);
            // The queue is emptied before timers and painting, so a burst of events costs one
            // repaint, not one for each.
            while (!terminated_ && SDL_PollEvent(&e))
                Dispatch(e);
        }
        if (terminated_) break;
        if (drag_.active) FollowDrag();
        if (menu_) {
            // The press that closed the menu may still be on its way as an event; the noted time
            // lets Dispatch recognise and drop it.
            if (menu_->WatchPointer()) menuClosedAt_ = Clock::now();
            if (!menu_->Open()) CloseMenu();
        }
        if (terminated_) break;
        keyboard_->TakePresses();
        FireDueTimers();
        // Painting comes last, so one pass shows what its events and timers changed.
        PaintPanels();
    }
}

}  // namespace volmira
