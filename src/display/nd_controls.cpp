#include "display/nd_controls.h"

#include "app/core.h"
#include "cdu/wpt_pages.h"
#include "display/cdu_render.h"
#include "display/nd_draw.h"
#include "guidance/guidance.h"

namespace volmira {

namespace {

void Check(Core& c, const char* item, bool checked) {
    if (MenuItem* m = c.fmsMenu.Find(item)) m->checked = checked;
}

struct Area {
    int x0, x1, y0, y1;
    NdArea area;
};

void Step(Core& c, int delta) {
    clsWaypoint& act = c.active;
    clsWaypoint& mod = c.modified;
    if (act.wptCount > 0 && c.nd.mode == kNdMap) {
        if (act.activeIndex >= 0) {
            int i = act.activeIndex + delta;
            if (i > act.wptCount - 1) i = 0;
            if (i < 0) i = act.wptCount - 1;
            act.activeIndex = i;
            c.guidance.waypointChanged = 1;
        }
    } else if (c.nd.mode == kNdPln && mod.wptCount > 0) {
        int i = mod.pageIndex + delta;
        if (i > mod.wptCount - 1) i = 0;
        if (i < 0) i = mod.wptCount - 1;
        mod.pageIndex = i;
        if (c.page.page == kPageWpt) BuildWaypointSetupPage(c, 0);
    }
    DrawNavDisplay(c);
}

}  // namespace

void SetNdMode(Core& c, int mode) {
    c.nd.mode = mode == kNdPln ? kNdPln : kNdMap;
    const bool map = c.nd.mode == kNdMap;
    Check(c, "mnuFMSMap", map);
    Check(c, "mnuFMSPln", !map);
    c.assets.keys.SetOn(kKeyMap, map);
    c.assets.keys.SetOn(kKeyPln, !map);
    if (c.page.page == kPageWpt) BuildWaypointSetupPage(c, 0);
}

void SetRangeArcs(Core& c, bool on) {
    c.nd.rangeArcs = on ? 1 : 0;
    Check(c, "mnuFMSScale", on);
    c.assets.keys.SetOn(kKeyScale, on);
    DrawNavDisplay(c);
}

void SetOrientation(Core& c, bool trackUp) {
    c.nd.orientation = trackUp ? kTrackUp : kHeadingUp;
    Check(c, "mnuFMSHDG", !trackUp);
    Check(c, "mnuFMSTRK", trackUp);
    c.assets.keys.SetOn(kKeyHdg, !trackUp);
    c.assets.keys.SetOn(kKeyTrk, trackUp);
    DrawNavDisplay(c);
}

void StepForward(Core& c) {
    Step(c, 1);
}
void StepBack(Core& c) {
    Step(c, -1);
}

void RangeUp(Core& c) {
    double s = c.active.ndScale / 2;
    if (s < 0.25) s = 16;
    c.active.ndScale = s;
    c.modified.ndScale = s;
    DrawNavDisplay(c);
}

void RangeDown(Core& c) {
    double s = c.active.ndScale * 2;
    if (s > 16) s = 0.25;
    c.active.ndScale = s;
    c.modified.ndScale = s;
    DrawNavDisplay(c);
}

void SetupNdSize(Core& c, bool mini) {
    DisplayAssets& a = c.assets;
    c.nd.mini = mini;
    NdSizePictures& sized = a.NdPictures(mini);
    c.shell.SetPanelSize(PanelId::Nd, sized.background.Width(), sized.background.Height());
    c.shell.SetPanelSize(PanelId::Cdu, a.cduMiniBack.Width(), a.cduMiniBack.Height());
    const Colour standard = Rgb(0, 40, 84);
    const std::optional<Colour> read =
        ParseColourText(c.settings.ReadString("COLORS", "DISPLAY", "542800"));
    c.nd.displayColour = read ? *read : standard;
    if (c.nd.displayColour != standard) {
        const Colour d = c.nd.displayColour;
        for (Picture* p : {&a.lnavOff, &a.lnavOn1, &a.lnavOn2, &a.vnavOff, &a.vnavOn,
                           &sized.background, &sized.head})
            ReplaceSampledColour(*p, {0, 0}, d);
        ReplaceSampledColour(sized.trk, {0, 3}, d);
        for (Picture* p :
             {&sized.north, &sized.wpt, &sized.rng, &sized.tri, &a.cduMiniBack, &a.cduBack})
            ReplaceSampledColour(*p, {0, 0}, d);
    }
    a.nd = sized.background;
    c.nd.layout = LayoutFor(mini);
    c.active.ndCentreX = c.modified.ndCentreX = c.nd.layout.centre.x;
    c.active.ndCentreY = c.modified.ndCentreY = c.nd.layout.centre.y;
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
    for (const Area& r : mini ? small : normal)
        if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return r.area;
    return NdArea::None;
}

bool NdClick(Core& c, int x, int y) {
    switch (NdHitTest(c.nd.mini, x, y)) {
        case NdArea::Lnav:
            LnavSwitch(c);
            return true;
        case NdArea::Vnav:
            VnavSwitch(c);
            return true;
        case NdArea::WptLeft:
            StepBack(c);
            return true;
        case NdArea::WptRight:
            StepForward(c);
            return true;
        case NdArea::RngLeft:
            RangeDown(c);
            return true;
        case NdArea::RngRight:
            RangeUp(c);
            return true;
        case NdArea::None:
            break;
    }
    return false;
}

double NdRangeNm(const Core& c) {
    return RangeAtRing(c.active.ndScale);
}

}  // namespace volmira
