#include "sdl_shell.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/core.h"
#include "app/instrument_windows.h"
#include "app/run_handler.h"
#include "key_state.h"
#include "popup_menu.h"
#include "resources/pictures.h"
#include "window_focus.h"

namespace volmira {
namespace {

// The windows' titles, by PanelId (Fms, Nd, Cdu).
constexpr const char* kTitles[3] = {"Volmira FMS", "Volmira ND", "Volmira PROG"};
constexpr Uint32 kPanelFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS |
                               SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR |
                               SDL_WINDOW_RESIZABLE;
// The screen height [pixels] per whole multiple the instruments open with: 1 up to 1999 rows,
// 2 on a 4K screen; their pictures are a 1990s screen's size.
constexpr int kRowsPerScale = 1000;
constexpr int kMaxScale = 6;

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

std::vector<Rect> Screens() {
    std::vector<Rect> screens;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(d, &r) == 0 && r.w > 0 && r.h > 0)
            screens.push_back(Rect{r.x, r.y, r.x + r.w, r.y + r.h});
    }
    return screens;
}

int InitialScale() {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return 1;
    return std::clamp(r.h / kRowsPerScale, 1, kMaxScale);
}

}  // namespace

SdlShell::SdlShell(const HostClock& clock, LoopLimits limits) : clock_(clock), limits_(limits) {}

SdlShell::~SdlShell() {
    Close();
}

bool SdlShell::Open(Core& core, SdlKeyboardState& keyboard, std::string& error) {
    core_ = &core;
    keyboard_ = &keyboard;
    host_ = std::make_unique<InstrumentHost>(core, clock_);
    if (terminatedBeforeHost_) host_->Terminate();
    wakeEvent_ = SDL_RegisterEvents(1);
    scale_ = InitialScale();
    const DisplayAssets& a = core.assets;
    const Picture* sizes[3] = {&a.fms, &a.ndNormal.background, &a.cduMiniBack};
    for (int i = 0; i < 3; ++i) {
        Window& w = windows_[static_cast<size_t>(i)];
        w.pictureWidth = std::max(sizes[i]->Width(), 1);
        w.pictureHeight = std::max(sizes[i]->Height(), 1);
        w.window = SDL_CreateWindow(kTitles[i], 0, 0, w.pictureWidth * scale_,
                                    w.pictureHeight * scale_, kPanelFlags);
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
    SetPanelSize(PanelId::Cdu, a.cduMiniBack.Width(), a.cduMiniBack.Height());
    // The FMS window: the CDU's own state, pnlFMS at FMSX, FMSY.
    RunHandler(core, [&] { CreateFmsWindow(core); });
    return true;
}

void SdlShell::Close() {
    menu_.reset();
    question_.reset();
    if (core_) core_->sim.client.Close();
    for (Window& w : windows_) {
        if (w.window) SDL_DestroyWindow(w.window);
        w = Window{};
    }
    if (finger_) SDL_FreeCursor(finger_);
    if (arrow_) SDL_FreeCursor(arrow_);
    finger_ = arrow_ = nullptr;
    menuFont_.reset();
    host_.reset();
    core_ = nullptr;
}

// SDL_PushEvent may be called from any thread. The event ends the wait in Run, and Dispatch then
// calls onWake on the loop's own thread.
void SdlShell::Wake() {
    SDL_Event e{};
    e.type = wakeEvent_;
    SDL_PushEvent(&e);
}

// --- Questions and the end ------------------------------------------------------------------

void SdlShell::Ask(const Question& question, Answer then) {
    if (!host_) {
        // Before the windows: the terminal is all there is.
        std::fprintf(stderr, "volmira: %s: %s\n", question.caption.c_str(), question.text.c_str());
        return;
    }
    host_->Ask(question, std::move(then));
    ShowQuestion();
}

bool SdlShell::QuestionShown() const {
    return question_ && question_->Shown();
}

// The window of the host's open question: a new one for each question, none when none is open.
// The window that had the keyboard gets it back when the last one goes.
void SdlShell::ShowQuestion() {
    if (!host_ || !menuFont_) return;
    const Question* open = host_->OpenQuestion();
    if (open && question_ && questionNumber_ == host_->OpenQuestionNumber()) return;
    if (!question_ && open) questionHadKeyboard_ = SDL_GetKeyboardFocus();
    question_.reset();
    if (!open) {
        for (const Window& w : windows_)
            if (w.window == questionHadKeyboard_ && w.visible) GiveKeyboardFocus(w.window);
        questionHadKeyboard_ = nullptr;
        return;
    }
    // A menu over the instruments closes for the box, as a modal box takes the input.
    if (menu_) menu_->Close();
    questionNumber_ = host_->OpenQuestionNumber();
    question_ = std::make_unique<QuestionWindow>(*open, *menuFont_);
    if (!question_->Shown()) {
        // No window for it: the message goes to the terminal, answered as Return would.
        std::fprintf(stderr, "volmira: %s: %s (no box: %s)\n", open->caption.c_str(),
                     open->text.c_str(), SDL_GetError());
        const int button = open->returnButton;
        question_.reset();
        host_->AnswerQuestion(button);
        ShowQuestion();
    }
}

void SdlShell::Terminate() {
    if (host_)
        host_->Terminate();
    else
        terminatedBeforeHost_ = true;
}

bool SdlShell::Terminated() const {
    return host_ ? host_->Terminated() : terminatedBeforeHost_;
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

// Docked, the place is in the simulator window's coordinates (the screen's without it); as
// SetParent does, the numbers of the place stay what they were.
void SdlShell::DockPanel(PanelId panel) {
    FollowSimulatorWindow();
    const PanelPosition at = GetPanelPosition(panel);
    Panel(panel).docked = true;
    MovePanel(panel, at.left, at.top);
}

void SdlShell::UndockPanel(PanelId panel) {
    const PanelPosition at = GetPanelPosition(panel);
    Panel(panel).docked = false;
    MovePanel(panel, at.left, at.top);
}

// The window at the screen place, brought onto a screen when none would show it.
void SdlShell::PlaceWindow(PanelId panel, int screenX, int screenY) {
    Window& w = Panel(panel);
    if (!w.window) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    const Point at =
        PlaceOnScreens(Rect{screenX, screenY, screenX + width, screenY + height}, Screens());
    SDL_SetWindowPosition(w.window, at.x, at.y);
}

void SdlShell::MovePanel(PanelId panel, int left, int top) {
    const Window& w = Panel(panel);
    if (!w.window) return;
    PlaceWindow(panel, left + (w.docked ? simulatorOrigin_.x : 0),
                top + (w.docked ? simulatorOrigin_.y : 0));
}

PanelPosition SdlShell::GetPanelPosition(PanelId panel) const {
    PanelPosition at;
    const Window& w = Panel(panel);
    if (!w.window) return at;
    // SDL's own record of the place: no request to the display (this also runs when the
    // connection to it has broken).
    SDL_GetWindowPosition(w.window, &at.left, &at.top);
    if (w.docked) {
        at.left -= simulatorOrigin_.x;
        at.top -= simulatorOrigin_.y;
    }
    return at;
}

// The size of the panel's picture; its window that times the whole multiple it has now.
void SdlShell::SetPanelSize(PanelId panel, int width, int height) {
    Window& w = Panel(panel);
    if (!w.window || width <= 0 || height <= 0) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    const int scale = std::max(1, std::min(ww / w.pictureWidth, wh / w.pictureHeight));
    w.pictureWidth = width;
    w.pictureHeight = height;
    SDL_SetWindowSize(w.window, width * scale, height * scale);
    w.exposed = true;
}

void SdlShell::ScalePanel(PanelId panel, int steps) {
    Window& w = Panel(panel);
    if (!w.window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    const int now = std::max(1, std::min(ww / w.pictureWidth, wh / w.pictureHeight));
    const int scale = std::clamp(now + steps, 1, kMaxScale);
    SDL_SetWindowSize(w.window, w.pictureWidth * scale, w.pictureHeight * scale);
    w.exposed = true;
}

PanelView SdlShell::ViewOf(PanelId panel) const {
    const Window& w = Panel(panel);
    int ww = w.pictureWidth, wh = w.pictureHeight;
    if (w.window) SDL_GetWindowSize(w.window, &ww, &wh);
    return FitPicture(w.pictureWidth, w.pictureHeight, ww, wh);
}

Point SdlShell::ToPicture(PanelId panel, int x, int y) const {
    return ViewOf(panel).ToPicture(x, y);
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

// The dragged window follows the pointer; the small progress screen goes with the ND.
void SdlShell::FollowDrag() {
    if (!drag_.active) return;
    int gx = 0, gy = 0;
    const Uint32 buttons = SDL_GetGlobalMouseState(&gx, &gy);
    if (SDL_Window* w = Panel(drag_.panel).window) {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(w, &wx, &wy);
        const int x = gx - drag_.grabX, y = gy - drag_.grabY;
        if (x != wx || y != wy) {
            SDL_SetWindowPosition(w, x, y);
            if (drag_.panel == PanelId::Nd)
                if (SDL_Window* small = Panel(PanelId::Cdu).window) {
                    int sx = 0, sy = 0;
                    SDL_GetWindowPosition(small, &sx, &sy);
                    SDL_SetWindowPosition(small, sx + x - wx, sy + y - wy);
                }
        }
    }
    if (!(buttons & SDL_BUTTON_LMASK)) {
        drag_.active = false;
        SDL_CaptureMouse(SDL_FALSE);
    }
}

// The simulator's window looked for now and then; when it has appeared or moved, the docked
// panels move with it, as child windows do (until it appears, its place is the screen's
// top-left; when it goes, the last place stays).
void SdlShell::FollowSimulatorWindow() {
    if (simulatorTitle_.empty() || !windows_[0].window) return;
    simulatorLookedAt_ = clock_.NowMs();
    int x = 0, y = 0;
    if (!FindTitledWindow(windows_[0].window, simulatorTitle_, x, y)) return;
    const Point was = simulatorOrigin_;
    simulatorOrigin_ = Point{x, y};
    if (was.x == x && was.y == y) return;
    for (PanelId p : kPanels) {
        const Window& w = Panel(p);
        if (!w.docked || !w.window) continue;
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(w.window, &wx, &wy);
        SDL_SetWindowPosition(w.window, wx + x - was.x, wy + y - was.y);
    }
}

void SdlShell::ActivateFmsWindow() {
    if (Panel(PanelId::Fms).visible) GiveKeyboardFocus(Panel(PanelId::Fms).window);
}

void SdlShell::PaintPanels() {
    if (!host_) return;
    for (PanelId p : kPanels) {
        Window& w = Panel(p);
        if (!w.window || !w.visible) continue;
        Picture now;
        if (!host_->TakePicture(p, now) && !w.exposed) continue;
        PaintWindow(w.window, now, ViewOf(p));
        w.exposed = false;
    }
}

// --- Timers --------------------------------------------------------------------------------

void SdlShell::SetTimerInterval(TimerId timer, int intervalMs) {
    if (host_) host_->SetTimerInterval(timer, intervalMs);
}

int SdlShell::TimerInterval(TimerId timer) const {
    return host_ ? host_->TimerInterval(timer) : 0;
}

// --- Menus ---------------------------------------------------------------------------------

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
    const std::string chosen = menu_->Chosen();
    menu_.reset();
    for (const Window& w : windows_)
        if (w.window == menuHadKeyboard_ && w.visible) GiveKeyboardFocus(w.window);
    menuHadKeyboard_ = nullptr;
    host_->MenuChosen(chosen);
}

// --- Mouse and keys ------------------------------------------------------------------------

bool SdlShell::PanelOfWindow(Uint32 windowId, PanelId& panel) const {
    for (PanelId p : kPanels)
        if (Panel(p).window && SDL_GetWindowID(Panel(p).window) == windowId) {
            panel = p;
            return true;
        }
    return false;
}

void SdlShell::MouseDown(PanelId panel, MouseButton button, int x, int y) {
    if (button == MouseButton::Left) swallowLeftUp_ = false;
    // A message box is modal: a press on an instrument brings it to the front.
    if (question_) {
        question_->Raise();
        return;
    }
    const Point at = ToPicture(panel, x, y);
    host_->MouseDown(panel, button, at.x, at.y);
}

void SdlShell::MouseUp(PanelId panel, MouseButton button, int x, int y) {
    if (button == MouseButton::Left && swallowLeftUp_) {
        swallowLeftUp_ = false;
        FollowDrag();
        drag_.active = false;
        SDL_CaptureMouse(SDL_FALSE);
        host_->ForgetPress(button);
        return;
    }
    const Point at = ToPicture(panel, x, y);
    const Menu* menu = host_->MouseUp(panel, button, at.x, at.y);
    if (menu && !host_->Terminated()) OpenMenu(*menu);
}

void SdlShell::MouseMove(PanelId panel, int x, int y) {
    if (drag_.active) {
        FollowDrag();
        return;
    }
    const Point at = ToPicture(panel, x, y);
    const bool finger = host_->FingerAt(panel, at.x, at.y);
    if (finger != fingerShown_ && finger_ && arrow_) {
        SDL_SetCursor(finger ? finger_ : arrow_);
        fingerShown_ = finger;
    }
}

// The keys typed into the FMS (pnlFMS, or the small progress screen on the PROG page) reach
// the CDU's key handlers.
void SdlShell::KeyEvent(PanelId panel, const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) keyboard_->OwnKeyDown(e.key);
    if (e.type == SDL_TEXTINPUT) {
        for (const char* p = e.text.text; *p && !host_->Terminated(); ++p)
            host_->KeyTyped(panel, *p);
    } else if (e.type == SDL_KEYUP) {
        const Uint16 mod = e.key.keysym.mod;
        host_->KeyReleased(panel, KeyOfSdlKey(e.key.keysym.sym, mod), (mod & KMOD_SHIFT) != 0,
                           (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0);
    } else if (e.type == SDL_KEYDOWN && (e.key.keysym.mod & KMOD_CTRL)) {
        // Ctrl and + or -: the instrument a whole multiple larger or smaller.
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS) ScalePanel(panel, 1);
        if (k == SDLK_MINUS || k == SDLK_KP_MINUS) ScalePanel(panel, -1);
    }
}

void SdlShell::Dispatch(const SDL_Event& e) {
    if (e.type == wakeEvent_) {
        if (onWake) onWake();
        return;
    }
    if (question_) {
        question_->Handle(e);
        if (question_->Chosen() >= 0) {
            const int chosen = question_->Chosen();
            question_.reset();
            host_->AnswerQuestion(chosen);
            ShowQuestion();
            return;
        }
    }
    if (menu_) {
        menu_->Handle(e);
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
                    if (ButtonOf(e.button.button, b))
                        swallowUp_[static_cast<size_t>(ButtonIndex(b))] = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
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
            if (!PanelOfWindow(e.window.windowID, panel)) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Panel(panel).exposed = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    // The window manager's close: as Exit Volmira, with its question.
                    if (!question_) RunHandler(*core_, [&] { QuitProgram(*core_, true); });
                    break;
                default:
                    break;
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (menuClosedByPointer_ && clock_.NowMs() < menuClosedAt_ + limits_.menuCloseGraceMs) {
                if (ButtonOf(e.button.button, button))
                    swallowUp_[static_cast<size_t>(ButtonIndex(button))] = true;
                menuClosedByPointer_ = false;
                return;
            }
            if (PanelOfWindow(e.button.windowID, panel) && ButtonOf(e.button.button, button))
                MouseDown(panel, button, e.button.x, e.button.y);
            return;
        case SDL_MOUSEBUTTONUP:
            if (!ButtonOf(e.button.button, button)) return;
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
        case SDL_MOUSEWHEEL:
            // Ctrl and the wheel: the instrument a whole multiple larger or smaller.
            if (PanelOfWindow(e.wheel.windowID, panel) && (SDL_GetModState() & KMOD_CTRL) &&
                e.wheel.y != 0)
                ScalePanel(panel, e.wheel.y > 0 ? 1 : -1);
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

bool SdlShell::Turn() {
    if (!host_ || host_->Ended()) return false;
    int wait = static_cast<int>(host_->MsToNextTimer(limits_.maxWaitMs));
    if (drag_.active || menu_) wait = std::min(wait, limits_.trackingWaitMs);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, wait)) {
        Dispatch(e);
        while (!host_->Ended() && SDL_PollEvent(&e))
            Dispatch(e);
    }
    if (host_->Ended()) return false;
    if (drag_.active) FollowDrag();
    if (menu_) {
        if (menu_->WatchPointer()) {
            menuClosedAt_ = clock_.NowMs();
            menuClosedByPointer_ = true;
        }
        if (!menu_->Open()) CloseMenu();
    }
    if (host_->Ended()) return false;
    keyboard_->TakePresses();
    host_->FireDueTimers();
    if (!simulatorTitle_.empty() &&
        clock_.NowMs() >= simulatorLookedAt_ + limits_.simulatorWindowLookMs)
        FollowSimulatorWindow();
    ShowQuestion();
    PaintPanels();
    return !host_->Ended();
}

void SdlShell::Run() {
    while (Turn()) {
    }
}

}  // namespace volmira
