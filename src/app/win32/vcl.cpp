#include "vcl.h"

#include <windowsx.h>

#include <map>

#include "wine_view.h"

namespace volmira::vcl {

namespace {

// Set by the Application's constructor and cleared by its destructor, so one instance at a time is
// expected.
Application* g_application = nullptr;

// The map is a function-local static, so it is built on first use, whatever the order of static
// initialisation.
std::map<int, HCURSOR>& Cursors() {
    static std::map<int, HCURSOR> cursors;
    return cursors;
}

// The rectangle of the window in the client coordinates of its parent (the screen for a
// top-level window).
RECT RectInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    // GetAncestor gives the desktop as the parent of a top-level window, whose screen coordinates
    // stay as they are. For a child, both corners are mapped: with the parent's client area at
    // screen (100, 50), a window at (130, 70) gives (30, 20).
    if (parent && parent != GetDesktopWindow())
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Tells whether the window belongs to this program. A failed lookup leaves the id at 0, which does
// not match, so the answer is then false.
bool OwnProcess(HWND hwnd) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    return process == GetCurrentProcessId();
}

}  // namespace

// GetKeyState sets the high bit while a key is down. It reports the state as of the message being
// handled, not of this instant, so the modifiers fit the click or key they came with.
ShiftState CurrentShiftState() {
    ShiftState s;
    s.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    s.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    s.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    return s;
}

void RegisterCursor(int number, HCURSOR cursor) {
    Cursors()[number] = cursor;
}

HCURSOR CursorOf(int number) {
    auto it = Cursors().find(number);
    // A number that was registered with a null handle, as after a failed LoadCursor, falls back to
    // the arrow just like an unknown number.
    if (it != Cursors().end() && it->second) return it->second;
    return LoadCursor(nullptr, IDC_ARROW);
}

// Wine's ntdll exports wine_get_version and the one of Windows does not. The answer cannot change
// while the program runs, so it is looked up once.
bool RunningOnWine() {
    static const bool wine = [] {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}

// Draws a part of the picture at (x, y) of the device context. A negative width or height means
// all that lies right of or below the source point; larger sizes are cut to the picture. With a
// picture 100 wide and sourceX 80, both -1 and 50 give a width of 20. The source point itself is
// not clipped, so it must not be negative.
void PaintPicture(HDC dc, int x, int y, const Picture& picture, int sourceX, int sourceY, int width,
                  int height) {
    if (width < 0) width = picture.Width() - sourceX;
    if (height < 0) height = picture.Height() - sourceY;
    width = std::min(width, picture.Width() - sourceX);
    height = std::min(height, picture.Height() - sourceY);
    if (width <= 0 || height <= 0) return;
    // The part shown, as a top-down 32-bit bitmap: 0x00RRGGBB is its pixel format.
    std::vector<Colour> part(static_cast<size_t>(width) * height);
    // The rows are packed without gaps, because the bitmap header below declares exactly this
    // width; 32-bit rows need no padding.
    for (int row = 0; row < height; ++row) {
        const Colour* from = picture.Row(sourceY + row) + sourceX;
        std::copy(from, from + width, part.begin() + static_cast<ptrdiff_t>(row) * width);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height marks the rows as running from the top down; a positive one would show the
    // picture upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), part.data(), &info, DIB_RGB_COLORS);
}

// --- Application -------------------------------------------------------------------------------

Application::Application() {
    g_application = this;
}

Application::~Application() {
    g_application = nullptr;
}

// Has no null check: callable only between the construction and the destruction of the
// Application.
Application& Application::Get() {
    return *g_application;
}

void Application::RemoveDialog(HWND dialog) {
    std::erase(dialogs_, dialog);
}

// Runs until Terminate is called, WM_QUIT arrives (GetMessageA returns 0) or GetMessageA fails
// (-1). Registered dialogs see a message first, so that Tab, Enter and Escape work in them; what a
// dialog has taken must not be dispatched a second time.
void Application::Run() {
    MSG msg;
    while (!terminated_ && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        bool handled = false;
        // The walk stops at the first dialog that takes the message. IsWindow skips entries whose
        // window has already gone.
        for (HWND d : dialogs_)
            if (IsWindow(d) && IsDialogMessageA(d, &msg)) {
                handled = true;
                break;
            }
        if (!handled) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// The flag ends the loop after the current message even if others are still queued, since WM_QUIT
// is delivered only once the queue is empty. The posted WM_QUIT wakes a loop that is waiting in
// GetMessageA. Repeated calls do nothing.
void Application::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

// --- Control -----------------------------------------------------------------------------------

Control::~Control() {
    // The handle is null when the window has already gone, for instance together with its parent,
    // so it is not destroyed twice. The derived parts of the object no longer exist here, so the
    // messages of the destruction reach Control::WndProc and not an override.
    if (hwnd_) DestroyWindow(hwnd_);
}

void Control::RegisterWindowClass(const char* className, UINT style) {
    WNDCLASSA existing;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Controls of one kind share a class, so the second and later ones find it registered and
    // leave it alone.
    if (GetClassInfoA(instance, className, &existing)) return;
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = nullptr;  // set on WM_SETCURSOR
    wc.lpszClassName = className;
    RegisterClassA(&wc);
}

// The object's own pointer goes along as the creation parameter. Proc picks it up and sets hwnd_
// during the call, which is why the return value is not needed and WndProc can use hwnd_ while the
// window is still being created. The name serves as the first window text.
void Control::Create(const char* className, DWORD exStyle, DWORD style, HWND parent, int left,
                     int top, int width, int height) {
    CreateWindowExA(exStyle, className, name_.c_str(), style, left, top, width, height, parent,
                    nullptr, GetModuleHandleA(nullptr), this);
}

// The window procedure shared by the classes registered here; it finds the object of the window
// and passes the message to its WndProc.
LRESULT CALLBACK Control::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Control* self;
    if (message == WM_NCCREATE) {
        self = static_cast<Control*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    } else {
        self = reinterpret_cast<Control*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    // A top-level window gets WM_GETMINMAXINFO before WM_NCCREATE, when no object is attached yet;
    // such messages take the default path.
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    // The last message of a window. WndProc still needs hwnd_, so the link is cut only afterwards;
    // from then on the methods that test hwnd_ see that the window is gone, even if its parent
    // took it along.
    if (message == WM_NCDESTROY) {
        const LRESULT r = self->WndProc(message, wParam, lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return r;
    }
    return self->WndProc(message, wParam, lParam);
}

LRESULT Control::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Notes each new position, so that Left and Top can still answer after the window has gone.
    // The message must go on to DefWindowProcA, which derives WM_SIZE and WM_MOVE from it.
    if (message == WM_WINDOWPOSCHANGED) {
        const RECT r = RectInParent(hwnd_);
        lastLeft_ = r.left;
        lastTop_ = r.top;
    }
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

// Reads the window's own style bit rather than IsWindowVisible, which would also say no when just
// a parent is hidden.
bool Control::Visible() const {
    return hwnd_ && (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
    if (!hwnd_ || visible == Visible()) return;
    // SW_SHOWNA shows the window without activating it, so the keyboard focus stays where it is.
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

// In the parent's client coordinates, or the screen's for a top-level window; without a window it
// is the last position noted.
int Control::Left() const {
    return hwnd_ ? RectInParent(hwnd_).left : lastLeft_;
}
int Control::Top() const {
    return hwnd_ ? RectInParent(hwnd_).top : lastTop_;
}
// Unlike the position, the size is not remembered: without a window it is 0.
int Control::Width() const {
    if (!hwnd_) return 0;
    RECT r = RectInParent(hwnd_);
    return r.right - r.left;
}
int Control::Height() const {
    if (!hwnd_) return 0;
    RECT r = RectInParent(hwnd_);
    return r.bottom - r.top;
}

// The position is stored before the test, so that it is kept even when there is no window to move.
void Control::SetPosition(int left, int top) {
    lastLeft_ = left;
    lastTop_ = top;
    if (!hwnd_) return;
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::SetSize(int width, int height) {
    if (!hwnd_) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Raises the window among its siblings without activating it.
void Control::BringToFront() {
    if (!hwnd_) return;
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- Form --------------------------------------------------------------------------------------

Form::Form(const std::string& name, const std::string& caption, DWORD style, DWORD exStyle,
           int left, int top, int width, int height)
    : Control(name) {
    // The class name comes from the form's name, so each differently named form has a class of its
    // own.
    const std::string className = "T" + name;
    RegisterWindowClass(className.c_str());
    Create(className.c_str(), exStyle, style, nullptr, left, top, width, height);
    // Replaces the name, which Create used as the window text.
    SetWindowTextA(hwnd_, caption.c_str());
}

Form::~Form() {
    if (hwnd_) {
        // Covers the ids 1 to 8; the ND window uses 1 to 3. A form that needs a higher id must
        // widen the range.
        for (UINT_PTR id = 1; id <= 8; ++id)
            KillTimer(hwnd_, id);
    }
}

// An interval of 0 or less stops the timer. Setting an id that is already running replaces its
// interval. Without a callback the ticks arrive as WM_TIMER and reach onTimer.
void Form::SetTimer(UINT_PTR id, int intervalMs) {
    if (intervalMs > 0)
        ::SetTimer(hwnd_, id, static_cast<UINT>(intervalMs), nullptr);
    else
        KillTimer(hwnd_, id);
}

void Form::Show() {
    ShowWindow(hwnd_, SW_SHOW);
    // Without SWP_NOACTIVATE, so unlike BringToFront this may also activate the form.
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Form::Activate() {
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
    SetFocus(hwnd_);
}

// Offers a key to the form's handlers and returns true when the message is used up. Panels and
// images call it too, so a key reaches the form whichever of its windows has the focus. On false
// the caller goes on to the default handling.
bool Form::KeyMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_CHAR:
            if (!onKeyPress) return false;
            Application::Get().Event([&] { onKeyPress(static_cast<char>(wParam)); });
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (!onKeyUp) return false;
            Application::Get().Event(
                [&] { onKeyUp(static_cast<UINT>(wParam), CurrentShiftState()); });
            return message == WM_KEYUP;  // system keys go on to the window system
        default:
            return false;
    }
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (onTimer) Application::Get().Tick([&] { onTimer(wParam); });
            return 0;
        case WM_CHAR:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (KeyMessage(message, wParam, lParam)) return 0;
            break;
        case WM_CONTEXTMENU:
            if (popupMenu && !Application::Get().Busy()) {
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                if (at.x == -1 && at.y == -1) GetCursorPos(&at);
                popupMenu->Popup(hwnd_, at);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            if (onPaint) return 1;
            break;
        case WM_PAINT:
            if (onPaint) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd_, &ps);
                onPaint(dc);
                EndPaint(hwnd_, &ps);
                return 0;
            }
            break;
        case WM_COMMAND:
            if (onCommand && HIWORD(wParam) == BN_CLICKED) {
                const int id = LOWORD(wParam);
                Application::Get().Event([&] { onCommand(id); });
                return 0;
            }
            break;
        case WM_CLOSE:
            return 0;  // the program ends through its own exit command
        default:
            break;
    }
    return Control::WndProc(message, wParam, lParam);
}

// --- Panel -------------------------------------------------------------------------------------

Panel::Panel(Form& owner, const std::string& name) : Control(name), form(owner) {
    RegisterWindowClass("TPanel");
    Create("TPanel", 0, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, owner.Handle(), 0, 0, 0, 0);
}

Panel::~Panel() {
    // The view was made with a reference to this panel, so it must go before the base destructor
    // destroys the window.
    view_.reset();
}

HWND Panel::ParentWindow() const {
    // For a top-level window GetAncestor returns the desktop, which is reported here as null.
    HWND parent = GetAncestor(hwnd_, GA_PARENT);
    return parent == GetDesktopWindow() ? nullptr : parent;
}

bool Panel::TopLevel() const {
    return ParentWindow() == nullptr;
}

// Moves the panel into the given window, or makes it a topmost window of its own when parent is
// null. Styles and parent are changed in a different order for each direction. SWP_FRAMECHANGED at
// the end makes the window system take up the new styles.
void Panel::SetParentWindow(HWND parent) {
    if (!hwnd_) return;
    const LONG style = GetWindowLongA(hwnd_, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(hwnd_, GWL_EXSTYLE);
    if (parent) {
        // A child: no longer topmost (which only the window position takes back), the style,
        // then the parent.
        if (exStyle & WS_EX_TOPMOST)
            SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowLongA(hwnd_, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
        SetWindowLongA(hwnd_, GWL_EXSTYLE,
                       exStyle & ~(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE));
        SetParent(hwnd_, parent);
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else {
        // A top-level window: the parent first, then the style.
        SetParent(hwnd_, nullptr);
        SetWindowLongA(hwnd_, GWL_STYLE, (style & ~WS_CHILD) | WS_POPUP);
        // It never takes the activation: the keyboard goes to the FMS window through imgActive.
        SetWindowLongA(hwnd_, GWL_EXSTYLE, exStyle | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (parent && RunningOnWine() && !OwnProcess(parent)) {
        // The old view is dropped first; the assignment alone would build the new one while the
        // old one still existed.
        view_.reset();
        view_ = std::make_unique<WineView>(*this, parent);
    } else {
        view_.reset();
    }
}

// Draws the panel as it looks on the screen: black, then the visible images in the order they were
// added, so that later ones cover earlier ones. Image positions are already relative to the panel.
void Panel::Compose(Picture& out) const {
    out = Picture(std::max(Width(), 0), std::max(Height(), 0), kBlack);
    for (const Image* image : images_)
        if (image->Visible()) image->DrawInto(out, image->Left(), image->Top());
}

void Panel::Refresh() {
    bool changed = false;
    // Each image is refreshed even after a change was found, because Refresh also notes its pixels
    // and invalidates its window.
    for (Image* image : images_)
        if (image->Refresh()) changed = true;
    if (changed && view_) view_->Invalidate();
}

void Panel::UpdateNow() {
    if (!hwnd_) return;
    // Paints what is already marked invalid, at once and without waiting for the message loop; it
    // marks nothing itself.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (view_) view_->UpdateNow();
}

void Panel::StartDrag() {
    if (!hwnd_) return;
    POINT at;
    GetCursorPos(&at);
    // The image under the mouse captured it on the button press. The capture must be released, or
    // the window system's move loop would not get the mouse.
    ReleaseCapture();
    // The move of a grabbed caption, without the activation that a click on a caption brings.
    SendMessageA(hwnd_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(at.x, at.y));
}

void Panel::PanelChanged() {
    if (view_) {
        view_->Sync();
        view_->Invalidate();
    }
}

LRESULT Panel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            // The child images are clipped out, so black appears only where none lies.
            FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            // The flag is set when this change has just made the panel visible. The view is raised
            // before it is brought in line with the new position, and the base class then notes
            // that position.
            if (view_ && pos->flags & SWP_SHOWWINDOW) view_->BringToFront();
            PanelChanged();
            break;
        }
        case WM_CHAR:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (form.KeyMessage(message, wParam, lParam)) return 0;
            break;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(CursorOf(kCursorDefault));
                return TRUE;
            }
            break;
        case WM_MOUSEACTIVATE:
            // The click is still delivered, but the top-level panel does not become the active
            // window.
            if (TopLevel()) return MA_NOACTIVATE;
            break;
        case WM_CONTEXTMENU: {
            // The panel's own menu goes before the form's. The form is the owner, since the menu
            // needs a foreground window and a top-level panel does not activate.
            PopupMenu* menu = popupMenu ? popupMenu : form.popupMenu;
            if (menu && !Application::Get().Busy()) {
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                if (at.x == -1 && at.y == -1) GetCursorPos(&at);
                menu->Popup(form.Handle(), at);
            }
            // Returned even without a menu, since DefWindowProcA would pass the message to the
            // parent, which may be a window of another program.
            return 0;
        }
        default:
            break;
    }
    return Control::WndProc(message, wParam, lParam);
}

// --- Image -------------------------------------------------------------------------------------

Image::Image(Panel& owner, const std::string& name, int left, int top, int width, int height)
    : Control(name), panel(owner) {
    RegisterWindowClass("TImage");
    Create("TImage", 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, owner.Handle(), left, top, width,
           height);
    owner.Add(this);
    // The later picture lies above the earlier ones, as the panel composes them.
    BringToFront();
}

void Image::DrawInto(Picture& out, int left, int top) const {
    const Picture* pic = picture ? picture() : nullptr;
    if (!pic) return;
    // Takes the part that starts at (sourceX, sourceY) and has the size of the window, just as
    // Paint shows it.
    Blit(out, left, top, *pic, Rect{sourceX, sourceY, sourceX + Width(), sourceY + Height()},
         RasterOp::Copy);
}

// Returns true when the visible part differs from the pixels noted last, and then notes the new
// ones and asks for a repaint. The size is cut to the picture: a window 40 wide on a picture 100
// wide with sourceX 70 compares 30 columns. Without a picture the size is 0 x 0, so the row loops
// never touch the null pointer, and losing a picture counts as a change.
bool Image::Refresh() {
    if (!hwnd_) return false;
    const Picture* pic = picture ? picture() : nullptr;
    const int width = pic ? std::max(0, std::min(Width(), pic->Width() - sourceX)) : 0;
    const int height = pic ? std::max(0, std::min(Height(), pic->Height() - sourceY)) : 0;
    // The pixels are compared only when the sizes agree, which also ensures that shown_ holds
    // enough rows of this width.
    bool same = width == shownWidth_ && height == shownHeight_;
    for (int row = 0; same && row < height; ++row) {
        const Colour* from = pic->Row(sourceY + row) + sourceX;
        same = std::equal(from, from + width, shown_.begin() + static_cast<ptrdiff_t>(row) * width);
    }
    if (same) return false;
    shownWidth_ = width;
    shownHeight_ = height;
    shown_.resize(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const Colour* from = pic->Row(sourceY + row) + sourceX;
        std::copy(from, from + width, shown_.begin() + static_cast<ptrdiff_t>(row) * width);
    }
    InvalidateRect(hwnd_, nullptr, FALSE);
    return true;
}

void Image::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client;
    GetClientRect(hwnd_, &client);
    const Picture* pic = picture ? picture() : nullptr;
    int width = 0, height = 0;
    if (pic) {
        // The lower bound of 0 matters: PaintPicture would read a negative width as the whole rest
        // of the picture.
        width = std::max(0, std::min<int>(client.right, pic->Width() - sourceX));
        height = std::max(0, std::min<int>(client.bottom, pic->Height() - sourceY));
        PaintPicture(dc, 0, 0, *pic, sourceX, sourceY, width, height);
    }
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The parts that the picture leaves free are filled black, without overlap. A 30 x 20 picture
    // in a 50 x 40 window gives a strip from x = 30 to 50 over the full height and one below it
    // from y = 20 to 40, 30 wide.
    RECT right{width, 0, client.right, client.bottom}, below{0, height, width, client.bottom};
    if (right.left < right.right) FillRect(dc, &right, black);
    if (below.top < below.bottom) FillRect(dc, &below, black);
    EndPaint(hwnd_, &ps);
}

// The nearest menu wins: the image's own, then the panel's, then the form's, which may be null.
PopupMenu* Image::MenuOf() {
    if (popupMenu) return popupMenu;
    if (panel.popupMenu) return panel.popupMenu;
    return panel.form.popupMenu;
}

void Image::MouseDown(Button button, LPARAM lParam) {
    // With the capture, moves and the release arrive even when the mouse leaves the image. The
    // coordinates can then be negative or beyond its size, so they are read as signed values.
    SetCapture(hwnd_);
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (onMouseDown)
        Application::Get().Event([&] { onMouseDown(button, CurrentShiftState(), x, y); });
}

void Image::MouseUp(Button button, LPARAM lParam) {
    // The capture may already be gone, for instance after StartDrag, or belong to another window,
    // which must keep it.
    if (GetCapture() == hwnd_) ReleaseCapture();
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (onMouseUp) Application::Get().Event([&] { onMouseUp(button, CurrentShiftState(), x, y); });
}

LRESULT Image::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_LBUTTONDOWN:
            MouseDown(Button::Left, lParam);
            return 0;
        case WM_RBUTTONDOWN:
            MouseDown(Button::Right, lParam);
            return 0;
        case WM_MBUTTONDOWN:
            MouseDown(Button::Middle, lParam);
            return 0;
        case WM_LBUTTONUP:
            MouseUp(Button::Left, lParam);
            return 0;
        case WM_MBUTTONUP:
            MouseUp(Button::Middle, lParam);
            return 0;
        case WM_RBUTTONUP: {
            MouseUp(Button::Right, lParam);
            // Looked up after the release handler has run, so a menu that the handler sets or
            // clears takes effect at once.
            PopupMenu* menu = MenuOf();
            if (menu && !Application::Get().Busy()) {
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ClientToScreen(hwnd_, &at);
                menu->Popup(panel.form.Handle(), at);
            }
            return 0;
        }
        case WM_CONTEXTMENU:
            return 0;  // shown on the release of the right button above
        case WM_MOUSEMOVE: {
            const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            // The cursor is set here as well, because only this message carries the position that
            // cursorAt needs, and because WM_SETCURSOR is not sent while the mouse is captured.
            lastCursor_ = cursorAt ? cursorAt(x, y) : cursor;
            SetCursor(CursorOf(lastCursor_));
            if (onMouseMove)
                Application::Get().Event([&] { onMouseMove(CurrentShiftState(), x, y); });
            return 0;
        }
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                // With cursorAt set, the choice of the last mouse move is kept, as this message
                // brings no client position.
                if (!cursorAt) lastCursor_ = cursor;
                SetCursor(CursorOf(lastCursor_));
                return TRUE;
            }
            break;
        case WM_CHAR:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (panel.form.KeyMessage(message, wParam, lParam)) return 0;
            break;
        default:
            break;
    }
    return Control::WndProc(message, wParam, lParam);
}

// --- PopupMenu ---------------------------------------------------------------------------------

void PopupMenu::Popup(HWND owner, POINT at) {
    HMENU menu = CreatePopupMenu();
    for (size_t i = 0; i < model_.items.size(); ++i) {
        const MenuItem& item = model_.items[i];
        if (!item.visible) continue;
        if (item.caption == "-")
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), i + 1,
                        item.caption.c_str());
    }
    // The menu closes on a click elsewhere only while its owner is the foreground window; the
    // window that had the keyboard gets it back afterwards.
    HWND previous = GetForegroundWindow();
    SetForegroundWindow(owner);
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, at.x,
                                      at.y, 0, owner, nullptr);
    // The customary empty message after TrackPopupMenu; it makes the owner switch tasks properly,
    // so that the next menu does not vanish at once.
    PostMessageA(owner, WM_NULL, 0, 0);
    DestroyMenu(menu);
    // The foreground goes back only while the owner still has it; if the user has clicked into
    // another window, that one keeps it.
    if (previous && previous != owner && GetForegroundWindow() == owner)
        SetForegroundWindow(previous);
    if (chosen > 0 && static_cast<size_t>(chosen) <= model_.items.size()) {
        // The name is copied, so it stays valid even if the handler changes the menu's items.
        const std::string name = model_.items[static_cast<size_t>(chosen) - 1].name;
        Application::Get().Event([&] { onClick_(name); });
    }
}

}  // namespace volmira::vcl
