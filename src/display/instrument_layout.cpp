#include "display/instrument_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/cdu_render.h"

namespace volmira {
namespace {

bool Inside(int x, int y, const Rect& r) {
    return x >= r.left && y >= r.top && x < r.right && y < r.bottom;
}

}  // namespace

Control ControlAt(PanelId panel, int x, int y) {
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
        const Rect key{info.x, info.y, info.x + KeyWidth(info.family),
                       info.y + KeyHeight(info.family)};
        if (Inside(x, y, key)) {
            c.kind = ControlKind::FmsKey;
            c.key = static_cast<CduKey>(k);
            c.left = info.x;
            c.top = info.y;
            return c;
        }
    }
    if (Inside(x, y, kFmsActiveArea)) {
        c.kind = ControlKind::FmsActive;
        c.left = kFmsActiveArea.left;
        c.top = kFmsActiveArea.top;
    } else if (Inside(x, y, kFmsScreenArea)) {
        c.kind = ControlKind::FmsScreen;
        c.left = kFmsScreenArea.left;
        c.top = kFmsScreenArea.top;
    } else {
        c.kind = ControlKind::FmsBody;
    }
    return c;
}

Picture ComposePanelPicture(const DisplayAssets& assets, PanelId panel) {
    switch (panel) {
        case PanelId::Fms:
            return ComposeFmsPicture(assets);
        case PanelId::Nd:
            return assets.nd;
        case PanelId::Cdu:
            break;
    }
    return assets.miniCdu;
}

PanelView FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
    PanelView v;
    v.pictureWidth = pictureWidth;
    v.pictureHeight = pictureHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        v.shown = Rect{0, 0, std::max(pictureWidth, 0), std::max(pictureHeight, 0)};
        return v;
    }
    v.scale = std::min(static_cast<double>(windowWidth) / pictureWidth,
                       static_cast<double>(windowHeight) / pictureHeight);
    // A window a few pixels off a whole multiple (a window manager's border rounding) shows
    // the whole multiple, crisp.
    const double whole = std::floor(v.scale + 1e-9);
    if (whole >= 1.0 && v.scale - whole < 0.02) v.scale = whole;
    const int w = std::max(1, static_cast<int>(std::lround(pictureWidth * v.scale)));
    const int h = std::max(1, static_cast<int>(std::lround(pictureHeight * v.scale)));
    const int left = (windowWidth - w) / 2, top = (windowHeight - h) / 2;
    v.shown = Rect{left, top, left + w, top + h};
    return v;
}

Point PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens) {
    const Point at{window.left, window.top};
    if (screens.empty()) return at;
    const int w = window.Width(), h = window.Height();
    const int needX = std::min(w, kScreenGrip), needY = std::min(h, kScreenGrip);
    // The distance between two rectangles along one axis (0 where they overlap), in 64 bits so
    // that places far off every screen do not overflow.
    auto gap = [](int64_t a0, int64_t a1, int64_t b0, int64_t b1) -> int64_t {
        return a1 <= b0 ? b0 - a1 : b1 <= a0 ? a0 - b1 : 0;
    };
    const Rect* nearest = nullptr;
    int64_t nearestGap = 0;
    for (const Rect& s : screens) {
        const int seenX = std::min(window.right, s.right) - std::max(window.left, s.left);
        const int seenY = std::min(window.bottom, s.bottom) - std::max(window.top, s.top);
        if (seenX >= needX && seenY >= needY) return at;
        const int64_t dx = gap(window.left, window.right, s.left, s.right);
        const int64_t dy = gap(window.top, window.bottom, s.top, s.bottom);
        const int64_t d = dx * dx + dy * dy;
        if (!nearest || d < nearestGap) nearest = &s, nearestGap = d;
    }
    const Rect& s = *nearest;
    return Point{std::clamp(window.left, s.left, std::max(s.left, s.right - w)),
                 std::clamp(window.top, s.top, std::max(s.top, s.bottom - h))};
}

Point PanelView::ToPicture(int windowX, int windowY) const {
    if (shown.Width() <= 0 || shown.Height() <= 0) return Point{windowX, windowY};
    // Each window pixel is the picture pixel its centre falls on.
    const double px = (windowX - shown.left + 0.5) * pictureWidth / shown.Width();
    const double py = (windowY - shown.top + 0.5) * pictureHeight / shown.Height();
    return Point{static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))};
}

}  // namespace volmira
