// The navigation display's pictures in both sizes: backgrounds with the compass arc, the
// heading box overlay with its mask, the aircraft symbol, the TRK label, the north mark, the
// step and range buttons, the LNAV/VNAV annunciators, the waypoint symbols and the T/C and
// T/D marks. Every picture that takes the display colour has it at its sample point.
#include <cmath>
#include <string>

#include "display/assets.h"
#include "display/nd_layout.h"
#include "resources/pictures.h"

namespace volmira {

namespace {

constexpr Colour kDisplay = Rgb(0, 40, 84);  // the default display colour
constexpr Colour kRose = Rgb(195, 195, 195);
constexpr Colour kLabel = Rgb(195, 195, 195);
constexpr Colour kDimLabel = Rgb(128, 128, 128);
constexpr Colour kBoxLine = Rgb(255, 255, 255);
constexpr Colour kSymbol = Rgb(255, 255, 255);
constexpr Colour kButtonFrame = Rgb(128, 128, 128);
constexpr Colour kButtonArrow = Rgb(80, 220, 255);
constexpr Colour kLnavOff = Rgb(128, 128, 128);
constexpr Colour kOrange = Rgb(255, 150, 0);
constexpr Colour kYellow = Rgb(255, 255, 0);
constexpr Colour kProfileGreen = Rgb(40, 168, 40);
constexpr double kPi = 3.14159265358979323846;

// The compass arc about the projection centre: the one fixed marking of the background.
Picture RoseArc(const NdLayout& l, Colour ground) {
    Picture p(l.width, l.height, ground);
    DrawArc(p, l.centre.x, l.centre.y, l.roseRadius, 0.0, kPi, Pen{kRose});
    return p;
}

Picture Background(const NdLayout& l) {
    return RoseArc(l, kDisplay);
}

// The heading box covers what lies outside the compass arc in the top rows, so that route
// lines and marks leave no traces among the numbers there, and carries the field labels, the
// heading value frame and the lubber mark.
void HeadingBox(const NdLayout& l, bool mini, Picture& box, Picture& mask) {
    const int h = mini ? 42 : 59;
    Picture arc = RoseArc(l, kBlack);
    box = Picture(l.width, h, kBlack);
    mask = Picture(l.width, h, kWhite);
    const int64_t r = l.roseRadius;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l.width; ++x) {
            int64_t dx = x - l.centre.x, dy = y - l.centre.y;
            bool outside = dx * dx + dy * dy > r * r && arc.Pixel(x, y) == kBlack;
            if (outside) {
                box.SetPixel(x, y, kDisplay);
                mask.SetPixel(x, y, kBlack);
            }
        }
    auto opaque = [&](Rect rc, Colour c) {
        FillRect(box, rc, c);
        FillRect(mask, rc, kBlack);
    };
    const int cx = l.centre.x;
    if (!mini) {
        DrawGlyphs(box, 0, 5, "GS", 1, kLabel);
        DrawGlyphs(box, 27, 5, "TAS", 1, kLabel);
        DrawGlyphs(box, 74, 5, "HDG", 1, kLabel);
        DrawGlyphs(box, 115, 5, "MAG", 1, kLabel);
        DrawGlyphs(box, 190, 13, "Z", 1, kLabel);
        DrawGlyphs(box, 190, 22, "NM", 1, kLabel);
        // Frame of the heading value (93, 0; three large digits) and the lubber below it.
        opaque({91, 0, 92, 11}, kBoxLine);
        opaque({111, 0, 112, 11}, kBoxLine);
        opaque({91, 10, 112, 11}, kBoxLine);
        for (int i = 0; i <= 5; ++i)
            opaque({cx - 5 + i, 14 + i, cx + 6 - i, 15 + i}, kBoxLine);
    } else {
        // Six columns lie left of the ground speed value (6, 0): a label of two letters two
        // pixels wide, with a column free between them and before the value.
        static const char* const kGs[5] = {"##.##", "#..#.", "#..##", "##..#", "##.##"};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (kGs[y][x] == '#') box.SetPixel(x, 1 + y, kLabel);
        // TAS ends a column before its value (30, 0): the stem of the T leaves room to set the
        // A one column closer.
        DrawGlyphs(box, 19, 1, "T", 1, kLabel);
        DrawGlyphs(box, 22, 1, "AS", 1, kLabel);
        DrawGlyphs(box, 49, 2, "HDG", 1, kLabel);
        DrawGlyphs(box, 84, 2, "MAG", 1, kLabel);
        DrawGlyphs(box, 140, 8, "Z", 1, kLabel);
        DrawGlyphs(box, 139, 15, "NM", 1, kLabel);
        opaque({65, 0, 66, 9}, kBoxLine);
        opaque({82, 0, 83, 9}, kBoxLine);
        opaque({65, 8, 83, 9}, kBoxLine);
        for (int i = 0; i <= 4; ++i)
            opaque({cx - 4 + i, 9 + i, cx + 5 - i, 10 + i}, kBoxLine);
    }
}

// The aircraft: a triangle pointing up with its apex on the projection centre (4, 0).
Picture AircraftSymbol() {
    Picture p(9, 13, kDisplay);
    Pen pen{kSymbol};
    DrawLine(p, 4, 0, 0, 12, pen);
    DrawLine(p, 4, 0, 8, 12, pen);
    DrawLine(p, 0, 12, 9, 12, pen);
    p.SetPixel(0, 12, kSymbol);
    DrawLine(p, 4, 4, 4, 11, pen);
    return p;
}

Picture TrkLabel(bool mini) {
    Picture p(14, mini ? 6 : 7, kDisplay);
    DrawGlyphs(p, 1, mini ? 0 : 2, "TRK", 1, kLabel);
    return p;
}

// North mark of PLN mode: an "N" over an arrow pointing up.
Picture NorthMark(bool mini) {
    const int h = mini ? 29 : 40;
    Picture p(6, h, kDisplay);
    int top;
    if (mini) {
        DrawGlyphs(p, 1, 0, "N", 1, kSymbol);
        top = 7;
    } else {
        DrawGlyphs(p, 1, 0, "N", 2, kSymbol);
        top = 9;
    }
    FillRect(p, {2, top, 4, top + 1}, kSymbol);
    FillRect(p, {1, top + 1, 5, top + 2}, kSymbol);
    FillRect(p, {0, top + 2, 6, top + 3}, kSymbol);
    FillRect(p, {2, top + 3, 4, h}, kSymbol);
    return p;
}

// A step button: a frame with a triangle pointing left or right, inclusive bounds x0..x1,
// rows 1..7 of the label.
void ArrowButton(Picture& p, int x0, int x1, bool right) {
    FillRect(p, {x0, 1, x1 + 1, 2}, kButtonFrame);
    FillRect(p, {x0, 7, x1 + 1, 8}, kButtonFrame);
    FillRect(p, {x0, 1, x0 + 1, 8}, kButtonFrame);
    FillRect(p, {x1, 1, x1 + 1, 8}, kButtonFrame);
    const int mid = (x0 + x1) / 2;
    for (int dy = -2; dy <= 2; ++dy) {
        int len = 2 * (2 - std::abs(dy));  // 0, 2, 4 pixels beyond the base column
        if (right)
            FillRect(p, {mid - 2, 4 + dy, mid - 1 + len, 5 + dy}, kButtonArrow);
        else
            FillRect(p, {mid + 2 - len, 4 + dy, mid + 3, 5 + dy}, kButtonArrow);
    }
}

Picture WptLabel(bool mini) {
    Picture p(mini ? 46 : 49, 8, kDisplay);
    if (mini) {
        DrawGlyphs(p, 0, 2, "WPT", 1, kLabel);
        ArrowButton(p, 14, 24, false);
        ArrowButton(p, 34, 44, true);
    } else {
        DrawGlyphs(p, 1, 1, "WPT", 2, kLabel);
        ArrowButton(p, 18, 30, false);
        ArrowButton(p, 35, 47, true);
    }
    return p;
}

Picture RngLabel(bool mini) {
    Picture p(mini ? 46 : 49, 8, kDisplay);
    if (mini) {
        ArrowButton(p, 1, 11, false);
        ArrowButton(p, 17, 27, true);
        DrawGlyphs(p, 31, 2, "RNG", 1, kLabel);
    } else {
        ArrowButton(p, 1, 13, false);
        ArrowButton(p, 18, 30, true);
        DrawGlyphs(p, 34, 1, "RNG", 2, kLabel);
    }
    return p;
}

Picture Annunciator(const char* text, Colour colour) {
    Picture p(22, 12, kDisplay);
    DrawGlyphs(p, 1, 2, text, 2, colour);
    return p;
}

constexpr const char* kStar[7] = {"...#...", "...#...", "..###..", "#######",
                                  "..###..", "...#...", "...#..."};

Picture Symbol(Colour colour, bool mask) {
    Picture p(7, 7, mask ? kWhite : kBlack);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (kStar[y][x] == '#') p.SetPixel(x, y, mask ? kBlack : colour);
    return p;
}

// T/C or T/D: a small circle on the point (2, 2) and its name.
Picture ProfileMark(const char* text, bool mask) {
    Colour ink = mask ? kBlack : kProfileGreen;
    Picture p(18, 5, mask ? kWhite : kBlack);
    const char* ring[5] = {".###.", "#...#", "#...#", "#...#", ".###."};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (ring[y][x] == '#') p.SetPixel(x, y, ink);
    DrawGlyphs(p, 7, 0, text, 1, ink);
    return p;
}

void MakeSize(NdSizePictures& s, bool mini) {
    const NdLayout& l = LayoutFor(mini);
    s.background = Background(l);
    HeadingBox(l, mini, s.head, s.headMask);
    s.tri = AircraftSymbol();
    s.trk = TrkLabel(mini);
    s.north = NorthMark(mini);
    s.wpt = WptLabel(mini);
    s.rng = RngLabel(mini);
}

}  // namespace

void MakeNdPictures(DisplayAssets& a) {
    MakeSize(a.ndNormal, false);
    MakeSize(a.ndMini, true);
    a.lnavOff = Annunciator("LNAV", kLnavOff);
    a.lnavOn1 = Annunciator("LNAV", kOrange);
    a.lnavOn2 = Annunciator("LNAV", kYellow);
    a.vnavOff = Annunciator("VNAV", kLnavOff);
    a.vnavOn = Annunciator("VNAV", kYellow);
    a.symOn = Symbol(kYellow, false);
    a.symOff = Symbol(Rgb(195, 195, 195), false);
    a.symMask = Symbol(0, true);
    a.tc = ProfileMark("T/C", false);
    a.tcMask = ProfileMark("T/C", true);
    a.td = ProfileMark("T/D", false);
    a.tdMask = ProfileMark("T/D", true);
}

}  // namespace volmira
