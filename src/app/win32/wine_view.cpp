/*
 * Keeps a click-through pop-up window over a docked panel and paints the panel's pictures into it.
 * A timer calls Sync, which compares the panel's place and clipping with those last applied and
 * changes the window only where they differ. The window procedure finds its object through the
 * window's user data, set at creation and cleared before destruction. Without a window the public
 * methods do nothing.
 */
#include "wine_view.h"

#include "vcl.h"

namespace volmira::vcl {

namespace {

constexpr const char* kViewClass = "TWineView";
constexpr UINT_PTR kFollowTimer = 1;
constexpr UINT kFollowMs = 100;  // how often the view looks where the simulator's window went

}  // namespace

WineView::WineView(Panel& panel, HWND owner) : panel_(panel), owner_(owner) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA existing;
    // The class is registered once per process; later views find it here.
    if (!GetClassInfoA(instance, kViewClass, &existing)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = instance;
        wc.lpszClassName = kViewClass;
        RegisterClassA(&wc);
    }
    const std::string caption = panel.Name() + " view";
    // Starts hidden at 1 by 1 pixel, since Sync sets the real place before showing it. The last
    // argument hands this object to WM_NCCREATE.
    hwnd_ = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                            kViewClass, caption.c_str(), WS_POPUP, 0, 0, 1, 1, owner, nullptr,
                            instance, this);
    if (!hwnd_) return;
    // A layered window stays invisible until its attributes are set; alpha 255 makes it fully
    // opaque.
    SetLayeredWindowAttributes(hwnd_, 0, 255, LWA_ALPHA);
    SetTimer(hwnd_, kFollowTimer, kFollowMs, nullptr);
    Sync();
}

WineView::~WineView() {
    if (hwnd_) {
        // Messages sent during destruction then find no object and get default handling. The timer
        // goes with the window.
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void WineView::Sync() {
    if (!hwnd_) return;
    HWND panel = panel_.Handle();
    RECT place{}, client{}, clip{};
    GetWindowRect(panel, &place);
    GetClientRect(owner_, &client);
    // The panel's rectangle is in screen coordinates, so the client area is converted to match
    // before the two are intersected.
    MapWindowPoints(owner_, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    // IntersectRect comes last because it also fills clip, which is used below only when all the
    // conditions hold.
    const bool visible = IsWindow(owner_) && IsWindowVisible(panel) && !IsIconic(owner_) &&
                         IntersectRect(&clip, &place, &client);
    if (!visible) {
        if (shown_) ShowWindow(hwnd_, SW_HIDE);
        shown_ = false;
        return;
    }
    if (!EqualRect(&place, &shownRect_)) {
        SetWindowPos(hwnd_, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        shownRect_ = place;
        // The region is relative to the view, so a move can change it while the clip on the screen
        // stays the same. With a client area from 150 to 400, a panel moving from 100 to 120 keeps
        // its clip at 150 but needs a region starting at 30 instead of 50.
        SetRectEmpty(&shownClip_);
    }
    if (!EqualRect(&clip, &shownClip_)) {
        // The part of the panel inside the simulator's client area, in the view's coordinates.
        HRGN region = CreateRectRgn(clip.left - place.left, clip.top - place.top,
                                    clip.right - place.left, clip.bottom - place.top);
        // On success the system owns the region, so it must not be deleted or used again here.
        SetWindowRgn(hwnd_, region, TRUE);
        shownClip_ = clip;
    }
    if (!shown_) {
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        shown_ = true;
    }
}

void WineView::Invalidate() {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void WineView::UpdateNow() {
    if (hwnd_) UpdateWindow(hwnd_);
}

void WineView::BringToFront() {
    if (hwnd_ && shown_)
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WineView::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    panel_.Compose(composed_);
    PaintPicture(dc, 0, 0, composed_);
    EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK WineView::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* view =
            static_cast<WineView*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        view->hwnd_ = hwnd;
    }
    // Null for messages that arrive before WM_NCCREATE or after the destructor has cleared it.
    auto* view = reinterpret_cast<WineView*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            // Reports the background as erased, which avoids flicker: the composed picture brings
            // its own black.
            return 1;
        case WM_PAINT:
            if (view) {
                view->Paint();
                return 0;
            }
            break;
        case WM_TIMER:
            if (view && wParam == kFollowTimer) view->Sync();
            return 0;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace volmira::vcl
