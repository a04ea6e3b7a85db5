// The display controls: state, menu check marks, key pictures and click areas.
#include <gtest/gtest.h>

#include "app/glue.h"
#include "display/nd_controls.h"
#include "display/nd_draw.h"
#include "fixture.h"
#include "guidance/guidance.h"
#include "navdata/geo.h"

using namespace volmira;
using namespace volmira::test;

namespace {

// The item has to name an existing menu entry, because the result of Find is dereferenced
// directly.
bool Checked(const Core& c, const char* item) {
    return c.fmsMenu.Find(item)->checked;
}

// Refills the plan with SEA, D160, TCM, OLM and BTG as indices 0 to 4; PDX, the sixth place of the
// table, stays out. The active index is not touched, so each test sets the one it needs, and the
// first leg is measured from whatever departure position the plan holds.
void FivePoints(clsWaypoint& p) {
    p.wptCount = 0;
    for (int i = 0; i < 5; ++i)
        AddWaypoint(p, kSeaToPdx[i]);
}

}  // namespace

// Range and scale are inverse: their product is 80, so 20 NM goes with scale 4 and 320 NM with
// 0.25. Seven steps up pass through every scale once and end at the 4 they began with. The scales
// are powers of two, so they can be compared exactly.
TEST(NdControls, RangeWrapsBothWays) {
    TestCore t("range");
    Core& c = t.core;
    EXPECT_EQ(NdRangeNm(c), 20);
    const double up[] = {2, 1, 0.5, 0.25, 16, 8, 4};
    for (double s : up) {
        RangeUp(c);
        EXPECT_EQ(c.nd.view.scale, s);
    }
    // From the largest range, 320 NM, a step up wraps to 5 NM and the step down after it wraps
    // back to 320.
    c.nd.view.scale = 0.25;
    RangeUp(c);
    EXPECT_EQ(NdRangeNm(c), 5);
    RangeDown(c);
    EXPECT_EQ(NdRangeNm(c), 320);
    EXPECT_EQ(c.nd.view.scale, 0.25);
    RangeDown(c);
    EXPECT_EQ(NdRangeNm(c), 160);
}

TEST(NdControls, MapSteppingWrapsAndMarksTheWaypointChanged) {
    TestCore t("step-map");
    Core& c = t.core;
    FivePoints(c.active);
    c.active.activeIndex = 4;
    StepForward(c);
    EXPECT_EQ(c.active.activeIndex, 0);
    EXPECT_EQ(c.guidance.waypointChanged, 1);
    // Cleared by hand, so that the next check sees the mark set by StepBack and not the one left
    // by StepForward.
    c.guidance.waypointChanged = 0;
    StepBack(c);
    EXPECT_EQ(c.active.activeIndex, 4);
    EXPECT_EQ(c.guidance.waypointChanged, 1);
    StepBack(c);
    EXPECT_EQ(c.active.activeIndex, 3);
    // Without an active waypoint, or with an empty active plan, nothing changes.
    c.guidance.waypointChanged = 0;
    c.active.activeIndex = -1;
    StepForward(c);
    EXPECT_EQ(c.active.activeIndex, -1);
    EXPECT_EQ(c.guidance.waypointChanged, 0);
    // The modified plan gets waypoints so that a step which wrongly moved the PLN centre would
    // show as a page index of 1.
    FivePoints(c.modified);
    c.active.wptCount = 0;
    StepForward(c);
    EXPECT_EQ(c.page.pageIndex, 0);
}

// The WPT arrow in MAP mode is a DIRECT TO: from TCM to OLM, 8 NM east of the leg D160 - TCM,
// the cross-track of the ND is measured from where the aircraft was, not from TCM - OLM.
TEST(NdControls, TheWptArrowFliesTheNewWaypointFromTheAircraft) {
    TestCore t("step-direct");
    Core& c = t.core;
    FivePoints(c.active);
    c.active.activeIndex = 2;
    // The position must be in place before the click, since the direct course starts from where
    // the aircraft is at that moment.
    c.aircraft.latitude = 47.2;
    c.aircraft.longitude = -122.2;
    c.guidance.lnav = LnavMode::Direct;
    ASSERT_TRUE(NdClick(c, 40, 207));  // the right arrow beside WPT
    EXPECT_EQ(c.active.activeIndex, 3);
    const LnavDeviation x = CrossTrackOf(c.aircraft, c.active, c.guidance);
    ASSERT_TRUE(x.shown);
    EXPECT_NEAR(x.crossTrackNm, 0, 0.01);
    // The desired course is that from the aircraft's position to OLM, index 3; the course of the
    // leg TCM - OLM would not match it.
    EXPECT_NEAR(
        x.desiredTrueDeg,
        TrueCourse(GeoPoint{47.2, -122.2}, GeoPoint{c.active.wptLat[3], c.active.wptLon[3]}), 0.1);
}

TEST(NdControls, PlanSteppingMovesTheCentreThroughTheModifiedPlan) {
    TestCore t("step-pln");
    Core& c = t.core;
    FivePoints(c.active);
    c.active.activeIndex = 2;
    FivePoints(c.modified);
    // With three waypoints here and five in the active plan, the wrap from 2 to 0 shows which
    // plan's count is used: the active one would have allowed index 3.
    c.modified.wptCount = 3;  // the pending plan is shorter
    SetNdMode(c, kNdPln);
    StepForward(c);
    StepForward(c);
    EXPECT_EQ(c.page.pageIndex, 2);
    StepForward(c);
    EXPECT_EQ(c.page.pageIndex, 0);
    StepBack(c);
    EXPECT_EQ(c.page.pageIndex, 2);
    EXPECT_EQ(c.active.activeIndex, 2);  // the active waypoint stays
    EXPECT_EQ(c.guidance.waypointChanged, 0);
    // An emptied plan leaves the centre index where it was, at 2, instead of resetting it.
    c.modified.wptCount = 0;
    StepForward(c);
    EXPECT_EQ(c.page.pageIndex, 2);
}

TEST(NdControls, ModeOrientationAndArcsShowOnMenuAndKeys) {
    TestCore t("menu");
    Core& c = t.core;
    // A reference, so the names read below follow each change. A picture name joins two
    // independent states: On or Off for the selected setting, Up or Down for the key being held.
    KeyPictures& k = c.assets.keys;
    SetNdMode(c, kNdPln);
    EXPECT_EQ(c.nd.mode, kNdPln);
    EXPECT_FALSE(Checked(c, "mnuFMSMap"));
    EXPECT_TRUE(Checked(c, "mnuFMSPln"));
    EXPECT_EQ(k.ShownName(kKeyMap), "imgMapOffUp");
    EXPECT_EQ(k.ShownName(kKeyPln), "imgPLNOnUp");
    SetNdMode(c, kNdMap);
    EXPECT_TRUE(Checked(c, "mnuFMSMap"));
    EXPECT_EQ(k.ShownName(kKeyMap), "imgMapOnUp");
    k.SetDown(kKeyMap, true);  // held down in MAP mode
    EXPECT_EQ(k.ShownName(kKeyMap), "imgMapOnDown");

    // A copy is needed for the comparison, because the redraw replaces the picture in the assets.
    const Picture before = c.assets.nd;
    SetOrientation(c, true);
    EXPECT_EQ(c.nd.orientation, kTrackUp);
    EXPECT_TRUE(Checked(c, "mnuFMSTRK"));
    EXPECT_FALSE(Checked(c, "mnuFMSHDG"));
    EXPECT_EQ(k.ShownName(kKeyTrk), "imgTRKOnUp");
    EXPECT_EQ(k.ShownName(kKeyHdg), "imgHDGOffUp");
    EXPECT_NE(c.assets.nd, before);  // redrawn at once

    SetRangeArcs(c, false);
    EXPECT_EQ(c.nd.rangeArcs, 0);
    EXPECT_FALSE(Checked(c, "mnuFMSScale"));
    EXPECT_EQ(k.ShownName(kKeyScale), "imgScaleOffUp");
    SetRangeArcs(c, true);
    EXPECT_EQ(k.ShownName(kKeyScale), "imgScaleOnUp");
}

// SetNdMode changes the state but leaves the picture alone until DrawNavDisplay runs, unlike
// SetOrientation, which redraws by itself.
TEST(NdControls, ModeChangeWaitsForTheNextRefresh) {
    TestCore t("mode-later");
    Core& c = t.core;
    MakeActiveSeaToPdx(c);
    SetCruise(c.aircraft);
    DrawNavDisplay(c);
    const Picture map = c.assets.nd;
    SetNdMode(c, kNdPln);
    EXPECT_EQ(c.assets.nd, map);
    DrawNavDisplay(c);
    EXPECT_NE(c.assets.nd, map);
}

TEST(NdControls, ClickAreasAtTheirBounds) {
    // Both ends of an area belong to it: LNAV in the normal size covers x 0 to 20 and y 192 to
    // 201, so x 21 or y 191 miss. The outermost areas end on the last pixel of the panel, 202 and
    // 210 for 203 x 211, 148 and 154 for 149 x 155. The last row takes a point of the normal WPT
    // left arrow, which lies below the mini panel and hits nothing there.
    struct Case {
        bool mini;
        int x, y;
        NdArea area;
    } cases[] = {
        {false, 0, 192, NdArea::Lnav},       {false, 20, 201, NdArea::Lnav},
        {false, 21, 201, NdArea::None},      {false, 0, 191, NdArea::None},
        {false, 182, 192, NdArea::Vnav},     {false, 202, 201, NdArea::Vnav},
        {false, 181, 195, NdArea::None},     {false, 18, 204, NdArea::WptLeft},
        {false, 30, 210, NdArea::WptLeft},   {false, 31, 207, NdArea::None},
        {false, 35, 204, NdArea::WptRight},  {false, 47, 210, NdArea::WptRight},
        {false, 155, 204, NdArea::RngLeft},  {false, 167, 210, NdArea::RngLeft},
        {false, 168, 207, NdArea::None},     {false, 172, 204, NdArea::RngRight},
        {false, 184, 210, NdArea::RngRight}, {false, 184, 211, NdArea::None},
        {false, 100, 100, NdArea::None},     {true, 0, 136, NdArea::Lnav},
        {true, 20, 145, NdArea::Lnav},       {true, 20, 146, NdArea::None},
        {true, 128, 136, NdArea::Vnav},      {true, 148, 145, NdArea::Vnav},
        {true, 14, 148, NdArea::WptLeft},    {true, 24, 154, NdArea::WptLeft},
        {true, 34, 148, NdArea::WptRight},   {true, 44, 154, NdArea::WptRight},
        {true, 104, 148, NdArea::RngLeft},   {true, 114, 154, NdArea::RngLeft},
        {true, 120, 148, NdArea::RngRight},  {true, 130, 154, NdArea::RngRight},
        {true, 131, 150, NdArea::None},      {true, 18, 204, NdArea::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NdHitTest(c.mini, c.x, c.y), c.area) << c.mini << " " << c.x << "," << c.y;
}

TEST(NdControls, ClicksRunTheirOperations) {
    TestCore t("click");
    Core& c = t.core;
    EXPECT_TRUE(NdClick(c, 180, 207));  // RNG right
    EXPECT_EQ(NdRangeNm(c), 40);
    EXPECT_TRUE(NdClick(c, 160, 207));  // RNG left
    EXPECT_EQ(NdRangeNm(c), 20);
    FivePoints(c.active);
    // Index 1 has a neighbour on both sides, so neither click wraps.
    c.active.activeIndex = 1;
    EXPECT_TRUE(NdClick(c, 40, 207));  // WPT right
    EXPECT_EQ(c.active.activeIndex, 2);
    EXPECT_TRUE(NdClick(c, 20, 207));  // WPT left
    EXPECT_EQ(c.active.activeIndex, 1);
    EXPECT_FALSE(NdClick(c, 100, 100));  // the shell drags the panel
}

TEST(NdControls, SizeSetUp) {
    TestCore normal("size-normal");
    EXPECT_EQ(normal.shell.Panel(PanelId::Nd).width, 203);
    EXPECT_EQ(normal.shell.Panel(PanelId::Nd).height, 211);
    EXPECT_EQ(normal.core.nd.view.centreX, 102);
    EXPECT_EQ(normal.core.nd.view.centreY, 181);
    // Default-constructed assets serve as the reference for pictures that no colour setting has
    // changed.
    const DisplayAssets fresh;  // DISPLAY missing: everything as delivered
    EXPECT_EQ(normal.core.assets.ndNormal.background, fresh.ndNormal.background);
    EXPECT_EQ(normal.core.assets.cduBack, fresh.cduBack);
    EXPECT_EQ(normal.core.assets.nd, fresh.ndNormal.background);

    // With this colour the head picture still equals the delivered one, so setting DISPLAY does
    // not by itself mean a visible change.
    TestCore mini("size-mini", true, "542800");
    EXPECT_TRUE(mini.core.nd.mini);
    EXPECT_EQ(mini.shell.Panel(PanelId::Nd).width, 149);
    EXPECT_EQ(mini.shell.Panel(PanelId::Nd).height, 155);
    EXPECT_EQ(mini.core.nd.view.centreX, 74);
    EXPECT_EQ(mini.core.nd.view.centreY, 135);
    EXPECT_EQ(mini.core.nd.layout.roseRadius, 120);
    EXPECT_EQ(mini.core.assets.ndMini.head, fresh.ndMini.head);

    // The setting is written blue, green, red: the last two digits of 0000ff are the red part,
    // which gives Rgb(255, 0, 0).
    const Colour red = Rgb(255, 0, 0);
    TestCore coloured("size-colour", true, "0000ff");
    const DisplayAssets& a = coloured.core.assets;
    EXPECT_EQ(coloured.core.nd.displayColour, red);
    // The colour reaches the mini set and also the pictures outside both size sets: the LNAV and
    // VNAV marks and the two CDU backgrounds.
    for (const Picture* p : {&a.ndMini.background, &a.ndMini.head, &a.ndMini.north, &a.ndMini.wpt,
                             &a.ndMini.rng, &a.ndMini.tri, &a.lnavOff, &a.lnavOn1, &a.lnavOn2,
                             &a.vnavOff, &a.vnavOn, &a.cduBack, &a.cduMiniBack})
        EXPECT_EQ(p->Pixel(0, 0), red);
    // Checked apart from the loop because it is probed at another pixel than the corner.
    EXPECT_EQ(a.ndMini.trk.Pixel(0, 3), red);
    EXPECT_EQ(a.ndNormal.background, fresh.ndNormal.background);  // the other size stays
    EXPECT_EQ(a.ndNormal.trk, fresh.ndNormal.trk);
}
