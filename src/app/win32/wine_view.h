// Under Wine a window cannot draw into a window of another process: the X11 driver gives a
// child window whose top-level window belongs to another process no drawable, so a panel docked
// into the simulator's window would stay empty (input reaches it as on Windows). WineView shows
// the docked panel's pictures instead, in a top-level window of this process owned by the
// simulator's window, kept over the panel's place on the screen and clipped to the simulator's
// client area. It is layered and transparent, so the window system's hit test passes through
// it and the mouse still reaches the docked panel and its pictures.
//
// Only used under Wine; on Windows the docked panel paints itself.
#pragma once

#include <windows.h>

#include "display/picture.h"

namespace volmira::vcl {

class Panel;

class WineView {
  public:
    // A view of the panel, which is now a child of the owner (a window of another process).
    WineView(Panel& panel, HWND owner);
    ~WineView();
    WineView(const WineView&) = delete;
    WineView& operator=(const WineView&) = delete;

    // Follows the panel's place, visibility and clipping.
    void Sync();
    // The panel's pictures changed.
    void Invalidate();
    void UpdateNow();
    // Above the other views, as the panel is above its siblings.
    void BringToFront();

  private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    Panel& panel_;
    HWND owner_;
    HWND hwnd_ = nullptr;
    RECT shownRect_{};
    RECT shownClip_{};
    bool shown_ = false;
    Picture composed_;
};

}  // namespace volmira::vcl
