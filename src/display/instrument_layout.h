// The instruments as every shell lays them out: the three panels, the controls on each (the
// pictures of volmira.exe's windows: the ND picture, the CDU body, its screen, imgActive, the
// keys, the small progress screen), which control a point of a panel is on, the picture each
// panel shows, and how a panel's picture fits a window of another size.
//
// Points are pixels of the panel's picture from its top-left corner.
#pragma once

#include <vector>

#include "display/assets.h"
#include "display/keys.h"
#include "display/picture.h"

namespace volmira {

enum class PanelId { Fms, Nd, Cdu };  // pnlFMS, pnlND, pnlCDU (the small progress screen)
inline constexpr PanelId kPanels[3] = {PanelId::Fms, PanelId::Nd, PanelId::Cdu};

// The FMS window's pictures on pnlFMS: the CDU body imgFMS (the panel's size), its screen
// imgCDU and the transparent area imgActive that gives the FMS window the keyboard. The keys
// sit where KeyInfo says.
inline constexpr Rect kFmsBodyArea{0, 0, 224, 370};
inline constexpr Rect kFmsScreenArea{28, 14, 28 + 168, 14 + 165};
inline constexpr Rect kFmsActiveArea{184, 192, 184 + 17, 192 + 17};

// The part of a panel that a point is on.
enum class ControlKind { None, NdPicture, FmsBody, FmsScreen, FmsActive, FmsKey, SmallScreen };
struct Control {
    PanelId panel = PanelId::Nd;
    ControlKind kind = ControlKind::None;
    CduKey key = kKeyL1;    // for FmsKey
    int left = 0, top = 0;  // the control's top-left in the panel
};

// The control at the point: on pnlFMS a key (first), imgActive, the screen, else the body; the
// whole of pnlND is the ND picture and the whole of pnlCDU the small screen (its click areas
// are NdHitTest's).
Control ControlAt(PanelId panel, int x, int y);

// The picture the panel shows now: the whole CDU (ComposeFmsPicture), the ND, the small
// progress screen.
Picture ComposePanelPicture(const DisplayAssets& assets, PanelId panel);

// A panel's picture shown in a window of another size: scaled by the same factor both ways as
// large as the window holds, centred (the rest of the window black). A whole factor repeats
// each pixel (crisp); a smaller window than the picture still shows it whole.
struct PanelView {
    int pictureWidth = 0, pictureHeight = 0;
    double scale = 1.0;
    Rect shown;  // where the picture lies in the window

    // The point of the picture under a point of the window (outside it: beyond its edges).
    Point ToPicture(int windowX, int windowY) const;
};
PanelView FitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);

// A window kept where a screen shows it: when no screen shows at least kScreenGrip pixels of it
// each way (all of it where it is smaller), it moves onto the screen nearest to it, whole where
// it fits (else its top-left corner on the screen). The window's top-left place results; with
// no screens it stays.
inline constexpr int kScreenGrip = 32;
Point PlaceOnScreens(const Rect& window, const std::vector<Rect>& screens);

}  // namespace volmira
