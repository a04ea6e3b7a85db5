/*
 * Wires real windows to the shared Core. The ND, FMS and start windows register themselves with
 * Win32Shell, build their controls and attach lambdas that turn window events into core calls.
 * Pictures stay in core.assets and are handed out by pointer, while the instrument windows' clicks
 * and keys pass through RunHandler, and their timers through FireTimer, which uses it too. Since
 * the lambdas hold this or a reference to the core, a window must keep its address and the core
 * must outlive it. The program is started either by StartDialog or, when a size was given as an
 * argument, by GTextWindow.
 */
#include "forms.h"

#include <clocale>

#include "app/core.h"
#include "app/instrument_windows.h"
#include "app/run_handler.h"
#include "app/start_dialog.h"
#include "app/ticks.h"
#include "cdu/input.h"
#include "resources/pictures.h"
#include "win32_shell.h"

namespace volmira {

namespace {

constexpr DWORD kInstrumentFormStyle = WS_POPUP;
// Borderless, stays on top, no button in the task bar.
constexpr DWORD kInstrumentFormExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;

// Any button other than left and right is reported as Middle.
MouseButton ToCore(vcl::Button b) {
    switch (b) {
        case vcl::Button::Left:
            return MouseButton::Left;
        case vcl::Button::Right:
            return MouseButton::Right;
        default:
            return MouseButton::Middle;
    }
}

int CursorNumber(CduCursor c) {
    return c == CduCursor::Finger ? vcl::kCursorFinger : vcl::kCursorDefault;
}

// A menu click of either pop-up menu, by the item's control name.
auto MenuClick(Core& core) {
    // The menu keeps this closure beyond the call, so it holds a reference to the core itself and
    // not to a local.
    return
        [&core](const std::string& name) { RunHandler(core, [&] { MenuItemClick(core, name); }); };
}

}  // namespace

bool Win32KeyboardState::KeyPressed(KeyCode key) {
    // The high bit (0x8000) means the key is down now, the low bit (0x0001) that it was pressed
    // since the previous query. Testing both also catches a short tap that began and ended between
    // two polls, but a query can use up the low bit for the next one.
    return (GetAsyncKeyState(key) & 0x8001) != 0;
}

KeyCode Win32KeyboardState::KeyOfScanCode(int scanCode) {
    // MapVirtualKeyA gives 0 for a scan code without a virtual key, and that 0 is passed on as the
    // KeyCode.
    return static_cast<KeyCode>(MapVirtualKeyA(static_cast<UINT>(scanCode), MAPVK_VSC_TO_VK));
}

// --- TfrmND ------------------------------------------------------------------------------------

NdWindow::NdWindow(Core& c, Win32Shell& shell)
    : core(c),
      form("frmND", "Volmira", kInstrumentFormStyle, kInstrumentFormExStyle, 0, 0, 0, 0),
      mnuND(c.ndMenu, MenuClick(c)),
      mnuFMS(c.fmsMenu, MenuClick(c)),
      pnlND(form, "pnlND"),
      imgND(pnlND, "imgND", 0, 0, 0, 0),
      pnlCDU(form, "pnlCDU"),
      imgCDU(pnlCDU, "imgCDU", 0, 0, c.assets.cduMiniBack.Width(), c.assets.cduMiniBack.Height()) {
    shell.nd = this;
    // The FS6IPC client (closed) and the simulator detection on the real system.
    core.sim.Attach(ipc, detection);
    // The core holds a plain pointer to this window's keyboard reader; the destructor takes it
    // back.
    core.keyboard = &keyboard;

    // FireTimer already wraps the tick in RunHandler, so no second wrapper is needed here. An id
    // that matches none of the three is ignored.
    form.onTimer = [this](UINT_PTR id) {
        if (id == kTimerNd)
            FireTimer(core, TimerId::Nd);
        else if (id == kTimerVs)
            FireTimer(core, TimerId::Vs);
        else if (id == kTimerKeyHook)
            FireTimer(core, TimerId::KeyHook);
    };

    pnlND.popupMenu = &mnuND;
    // Returns the address of the core's own picture, so what DrawNavDisplay and others draw there
    // needs no copying to the window.
    imgND.picture = [this] { return &core.assets.nd; };
    imgND.onMouseDown = [this](vcl::Button b, vcl::ShiftState, int x, int y) {
        RunHandler(core, [&] { imgNDMouseDown(core, ToCore(b), x, y); });
    };
    imgND.cursorAt = [this](int x, int y) { return CursorNumber(imgNDMouseMove(core, x, y)); };

    // The small progress screen: a copy of imgCDUminiBack, and the panel of its size.
    core.assets.miniCdu = core.assets.cduMiniBack;
    pnlCDU.SetSize(core.assets.cduMiniBack.Width(), core.assets.cduMiniBack.Height());
    imgCDU.picture = [this] { return &core.assets.miniCdu; };
    imgCDU.popupMenu = &mnuFMS;
    imgCDU.onMouseDown = [this](vcl::Button b, vcl::ShiftState, int, int) {
        // The last argument tells the shared handler which screen was clicked: true for this small
        // one, false for the screen in FmsWindow.
        RunHandler(core, [&] { imgCDUMouseDown(core, ToCore(b), true); });
    };
}

NdWindow::~NdWindow() {
    // The ND window takes the FS6IPC link with it.
    core.sim.client.Close();
    // Cleared here because the keyboard reader goes away with this window and the pointer would
    // dangle.
    core.keyboard = nullptr;
}

// --- TfrmFMS -----------------------------------------------------------------------------------

FmsWindow::FmsWindow(Core& c, Win32Shell& shell)
    : core(c),
      form("frmFMS", "Volmira", kInstrumentFormStyle, kInstrumentFormExStyle, 0, 0, 0, 0),
      mnuFMS(c.fmsMenu, MenuClick(c)),
      pnlFMS(form, "pnlFMS"),
      imgFMS(pnlFMS, "imgFMS", kFmsBodyArea.left, kFmsBodyArea.top, kFmsBodyArea.Width(),
             kFmsBodyArea.Height()),
      imgCDU(pnlFMS, "imgCDU", kFmsScreenArea.left, kFmsScreenArea.top, kFmsScreenArea.Width(),
             kFmsScreenArea.Height()),
      imgActive(pnlFMS, "imgActive", kFmsActiveArea.left, kFmsActiveArea.top,
                kFmsActiveArea.Width(), kFmsActiveArea.Height()) {
    shell.fms = this;
    MakeKeys();
    form.popupMenu = &mnuFMS;
    form.onKeyPress = [this](char ch) { RunHandler(core, [&] { FormKeyPress(core, ch); }); };
    form.onKeyUp = [this](UINT key, vcl::ShiftState s) {
        RunHandler(core, [&] { FormKeyUp(core, static_cast<int>(key), s.shift, s.ctrl, s.alt); });
    };

    imgFMS.picture = [this] { return &core.assets.fms; };
    imgFMS.onMouseDown = [this](vcl::Button b, vcl::ShiftState, int, int) {
        RunHandler(core, [&] { imgFMSMouseDown(core, ToCore(b)); });
    };

    imgCDU.picture = [this] { return &core.assets.cdu; };
    imgCDU.onMouseDown = [this](vcl::Button b, vcl::ShiftState, int, int) {
        RunHandler(core, [&] { imgCDUMouseDown(core, ToCore(b), false); });
    };

    // A transparent area: it shows the CDU body beneath it.
    imgActive.picture = [this] { return &core.assets.fms; };
    // The source offset equals the area's place on the panel. Left at the picture's top-left
    // corner, the area would show a wrong piece of the body.
    imgActive.sourceX = kFmsActiveArea.left;
    imgActive.sourceY = kFmsActiveArea.top;
    imgActive.cursor = vcl::kCursorFinger;
    imgActive.onMouseUp = [this](vcl::Button, vcl::ShiftState, int, int) {
        RunHandler(core, [&] { imgActiveMouseUp(core); });
    };

    // The CDU's own state, pnlFMS of the size of the body at FMSX, FMSY, the transition
    // altitude; the window itself keeps width and height 0.
    RunHandler(core, [&] { CreateFmsWindow(core); });
}

// One picture per key, above the body (none of them overlaps the screen or imgActive).
void FmsWindow::MakeKeys() {
    // The cast below relies on the CduKey values running without gaps from 0 to kCduKeyCount - 1.
    for (int k = 0; k < kCduKeyCount; ++k) {
        const CduKey key = static_cast<CduKey>(k);
        const CduKeyInfo& info = KeyInfo(key);
        auto image = std::make_unique<vcl::Image>(pnlFMS, info.name, info.x, info.y,
                                                  KeyWidth(info.family), KeyHeight(info.family));
        // key is captured by value, as the loop variable is gone when the lambda runs. Shown is
        // asked on each call, so the picture can follow the state of the key.
        image->picture = [this, key] { return &core.assets.keys.Shown(key); };
        image->onMouseDown = [this, key](vcl::Button b, vcl::ShiftState, int x, int y) {
            RunHandler(core, [&] { CduKeyMouseDown(core, key, ToCore(b), x, y); });
        };
        image->onMouseUp = [this, key](vcl::Button b, vcl::ShiftState, int x, int y) {
            RunHandler(core, [&] { CduKeyMouseUp(core, key, ToCore(b), x, y); });
        };
        image->cursorAt = [key](int x, int y) { return CursorNumber(CduKeyCursor(key, x, y)); };
        // keys owns the images through pointers, so they keep their addresses when the vector
        // grows.
        keys.push_back(std::move(image));
    }
}

// --- TfrmStart ---------------------------------------------------------------------------------

namespace {

constexpr int kStartWidth = 270, kStartHeight = 182;
constexpr int kPictureLeft = 10, kPictureTop = 10, kPictureSize = 100;

// For a child window the menu parameter of CreateWindowExA carries the control id, hence the cast.
// The font is sent afterwards because a new control starts with the system font; FALSE asks for no
// immediate redraw.
HWND MakeControl(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w,
                 int h, int id, HFONT font) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
}

// The dialog's picture: the navigation display's compass arc with a route and the program's
// name, drawn with the display's own pictures.
Picture MakeStartPicture(const DisplayAssets& assets) {
    // The Mini background is scaled whole into the 100 by 100 square. Route and lettering are
    // drawn after it, in the square's own pixels, or the copy would cover them.
    const Picture& rose = assets.ndMini.background;
    Picture p(kPictureSize, kPictureSize, rose.Pixel(0, 0));
    StretchCopy(p, Rect{0, 0, kPictureSize, kPictureSize}, rose,
                Rect{0, 0, rose.Width(), rose.Height()});
    const Point route[3] = {{50, 92}, {64, 60}, {86, 40}};
    DrawPolyline(p, route, 3, Pen{Rgb(255, 0, 255), 2, false});
    DrawGlyphs(p, 23, 70, "VOLMIRA", 2, Rgb(0, 255, 0));
    DrawGlyphs(p, 38, 80, "FMS", 2, Rgb(0, 255, 0));
    return p;
}

}  // namespace

// The position centres the window on the primary screen: at 1024 by 768 the left edge is (1024 -
// 270) / 2 = 377 and the top (768 - 182) / 2 = 293.
StartDialog::StartDialog(Core& c, Win32Shell& shell)
    : core(c),
      form("frmStart", "Volmira", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
           WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT,
           (GetSystemMetrics(SM_CXSCREEN) - kStartWidth) / 2,
           (GetSystemMetrics(SM_CYSCREEN) - kStartHeight) / 2, kStartWidth, kStartHeight),
      picture(MakeStartPicture(c.assets)) {
    shell.start = this;
    // A stock font belongs to the system, so the destructor has nothing to delete.
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND w = form.Handle();
    // The right-hand column starts at 10 + 100 + 12 = 122; Cancel, 70 further on and 64 wide, ends
    // at 256, within the width of 270.
    const int x = kPictureLeft + kPictureSize + 12;
    const StartDialogTexts texts = StartDialogText();
    MakeControl(w, "STATIC", texts.version.c_str(), SS_LEFT, x, 10, 130, 16, -1, font_);
    // The maker's notice: two short lines beside the picture and one below it, each in room
    // enough for its text.
    MakeControl(w, "STATIC", texts.product.c_str(), SS_LEFT, x, 28, 130, 30, -1, font_);
    MakeControl(w, "STATIC", texts.notice.c_str(), SS_LEFT, kPictureLeft,
                kPictureTop + kPictureSize + 6, kPictureSize, 16, -1, font_);
    // WS_GROUP here and again on Start encloses the two radio buttons in one group, so checking
    // one by a click clears the other and the arrow keys stay between them.
    rdoNormal = MakeControl(w, "BUTTON", "&Normal", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, x,
                            62, 120, 18, 101, font_);
    rdoMini = MakeControl(w, "BUTTON", "&Mini", BS_AUTORADIOBUTTON, x, 82, 120, 18, 102, font_);
    // IDOK and IDCANCEL are also the ids that Windows' dialog keyboard handling sends for Return
    // and Escape, so onCommand serves keys and clicks alike.
    btnStart = MakeControl(w, "BUTTON", "&Start", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, x, 114,
                           64, 24, IDOK, font_);
    btnCancel = MakeControl(w, "BUTTON", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, x + 70, 114, 64, 24,
                            IDCANCEL, font_);

    form.onPaint = [this](HDC dc) {
        RECT client;
        GetClientRect(form.Handle(), &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        vcl::PaintPicture(dc, kPictureLeft, kPictureTop, picture);
    };
    form.onCommand = [this](int id) {
        if (id == IDOK)
            btnStartClick();
        else if (id == IDCANCEL)
            btnCancelClick();
    };
    vcl::Application::Get().AddDialog(w);
    // Needs the radio buttons to exist, and runs before ShowWindow so that the dialog first
    // appears with its size already selected.
    FormCreate();
    ShowWindow(w, SW_SHOW);
    SetForegroundWindow(w);
    SetFocus(btnStart);
}

StartDialog::~StartDialog() {
    vcl::Application::Get().RemoveDialog(form.Handle());
}

void StartDialog::FormCreate() {
    // Close, the last entry of the system menu, is greyed: only Cancel ends the dialog.
    HMENU system = GetSystemMenu(form.Handle(), FALSE);
    const int count = GetMenuItemCount(system);
    // The index of the last entry is count - 1. GetMenuItemCount returns -1 on failure, which the
    // test keeps from becoming a huge unsigned position.
    if (count > 0) EnableMenuItem(system, static_cast<UINT>(count - 1), MF_BYPOSITION | MF_GRAYED);
    // This changes the locale of the whole process, not just of the dialog; Cancel sets it back to
    // "C".
    std::setlocale(LC_ALL, "English_United States.437");
    SendMessageA(StartDialogMini(core) ? rdoMini : rdoNormal, BM_SETCHECK, BST_CHECKED, 0);
}

void StartDialog::btnStartClick() {
    // Only Normal is asked: if it is not checked, the size is Mini.
    const bool normal = SendMessageA(rdoNormal, BM_GETCHECK, 0, 0) == BST_CHECKED;
    // The result can be dropped: a successful StartUp hides the dialog through the shell, and
    // after a failure it simply stays open for another try.
    StartFromDialog(core, !normal);
}

void StartDialog::btnCancelClick() {
    CancelStartDialog(core);
}

// --- TGText ------------------------------------------------------------------------------------

GTextWindow::GTextWindow(Core& core, const std::string& sizeArgument)
    : form("GText", "GText", WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 0, 0) {
    // FormCreate: the command-line path of the start-up.
    bool mini = false;
    // Without a valid size the window exists but starts nothing.
    if (!SizeArgument(sizeArgument, mini)) return;
    // mini is copied into the closure, so it does not depend on this constructor's local variable.
    vcl::Application::Get().Event([&core, mini] { StartFromCommandLine(core, mini); });
}

}  // namespace volmira
