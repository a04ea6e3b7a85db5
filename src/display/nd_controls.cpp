/*
 * Works out the next range scale, the next waypoint and the clickable area under a point for the
 * ND. SetupNdPictures readies one window size by recolouring its pictures and setting a.nd and the
 * layout; it replaces a.nd, so it has to come before any drawing there.
 */
#include "display/nd_controls.h"

#include "display/cdu_render.h"

namespace volmira {

namespace {

struct Area {
    int x0, x1, y0, y1;
    NdArea area;
};

}  // namespace

// Halving from 0.25 gives 0.125 and wraps to 16; RangeDownScale doubles 16 to 32 and wraps to
// 0.25. Powers of two are exact in a double, so the limits need no tolerance.
double RangeUpScale(double scale) {
    double s = scale / 2;
    if (s < 0.25) s = 16;
    return s;
}

double RangeDownScale(double scale) {
    double s = scale * 2;
    if (s > 16) s = 0.25;
    return s;
}

// Wraps to the far end, not by remainder: with 5 waypoints, 4 + 3 gives 0 and 0 - 1 gives 4.
int StepWaypointIndex(int index, int delta, int count) {
    int i = index + delta;
    if (i > count - 1) i = 0;
    if (i < 0) i = count - 1;
    return i;
}

void SetupNdPictures(DisplayAssets& a, NdState& nd, bool mini, const Settings& settings) {
    nd.mini = mini;
    NdSizePictures& sized = a.NdPictures(mini);
    const Colour standard = Rgb(0, 40, 84);
    const std::optional<Colour> read =
        ParseColourText(settings.ReadString("COLORS", "DISPLAY", "542800"));
    nd.displayColour = read ? *read : standard;
    if (nd.displayColour != standard) {
        const Colour d = nd.displayColour;
        for (Picture* p : {&a.lnavOff, &a.lnavOn1, &a.lnavOn2, &a.vnavOff, &a.vnavOn,
                           &sized.background, &sized.head})
            ReplaceSampledColour(*p, {0, 0}, d);
        ReplaceSampledColour(sized.trk, {0, 3}, d);
        for (Picture* p :
             {&sized.north, &sized.wpt, &sized.rng, &sized.tri, &a.cduMiniBack, &a.cduBack})
            ReplaceSampledColour(*p, {0, 0}, d);
    }
    // Copied after the recolouring, so that the ND starts in the chosen colour.
    a.nd = sized.background;
    nd.layout = LayoutFor(mini);
}

NdArea NdHitTest(bool mini, int x, int y) {
    static const Area normal[6] = {
        {0, 20, 192, 201, NdArea::Lnav},       {182, 202, 192, 201, NdArea::Vnav},
        {18, 30, 204, 210, NdArea::WptLeft},   {35, 47, 204, 210, NdArea::WptRight},
        {155, 167, 204, 210, NdArea::RngLeft}, {172, 184, 204, 210, NdArea::RngRight}};
    static const Area small[6] = {
        {0, 20, 136, 145, NdArea::Lnav},       {128, 148, 136, 145, NdArea::Vnav},
        {14, 24, 148, 154, NdArea::WptLeft},   {34, 44, 148, 154, NdArea::WptRight},
        {104, 114, 148, 154, NdArea::RngLeft}, {120, 130, 148, 154, NdArea::RngRight}};
    // Both bounds count as inside, and no two areas of a size overlap, so their order does not
    // matter.
    for (const Area& r : mini ? small : normal)
        if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return r.area;
    return NdArea::None;
}

}  // namespace volmira
