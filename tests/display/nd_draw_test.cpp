// Behaviours of the ND drawing that are easier to state as facts than as pictures.
#include <gtest/gtest.h>

#include "app/glue.h"
#include "app/ticks.h"
#include "display/assets.h"
#include "display/font.h"
#include "display/nd_draw.h"
#include "display/nd_layout.h"
#include "display/nd_projection.h"
#include "fixture.h"
#include "navdata/geo.h"

using namespace volmira;
using namespace volmira::test;

namespace {

struct Nd : ::testing::Test {
    TestCore t{"nd-draw"};
    Core& c = t.core;
    void SetUp() override {
        MakeActiveSeaToPdx(c);
        SetCruise(c.aircraft);
    }
    Picture Draw() {
        DrawNavDisplay(c);
        return c.assets.nd;
    }
    // Whether the text drawn at (x, y) in the style is already there (redrawing it changes
    // nothing).
    bool Shows(const Picture& p, int x, int y, const std::string& text, int style) {
        Picture again = p;
        GTextOut(c.assets.font, again, x, y, text, style);
        return again == p;
    }
};

}  // namespace

// Values no aircraft has, as a hostile simulator may send them: the altitude arc lies some
// hundred billion miles below the aircraft and is not drawn (nor does its place overflow).
TEST_F(Nd, AnAltitudeArcFarBeyondThePictureIsNotDrawn) {
    c.aircraft.altitude = -1e8;
    c.aircraft.trueAirspeed = 16e6;
    c.aircraft.verticalSpeed = 102;
    c.aircraft.apAltitude = 35000;
    c.aircraft.apAltitudeHold = false;
    const Picture without = Draw();
    c.aircraft.apAltitudeHold = true;
    tmrVSTimer(c);
    ASSERT_GT(c.altitudeArcDistance, 1e11);
    EXPECT_EQ(Draw(), without);
}

TEST_F(Nd, HeadingZeroDrawsAsThreeSixty) {
    c.aircraft.magHeading = 0;
    c.aircraft.trueHeading = 0;
    const Picture zero = Draw();
    c.aircraft.magHeading = 360;
    c.aircraft.trueHeading = 360;
    EXPECT_EQ(Draw(), zero);
    // The label "0" straight up: at the long-tick radius, shifted for one digit.
    EXPECT_TRUE(Shows(zero, 102 - 4, 181 - 149, "0", kMediumGray));
    EXPECT_TRUE(Shows(zero, 93, 0, "360", kLargeWhite));
}

TEST_F(Nd, RangeLabelOnlyForTheListedScales) {
    c.nd.orientation = kTrackUp;  // the label stands at its layout place
    c.nd.view.scale = 0.25;
    EXPECT_TRUE(Shows(Draw(), 85, 91, "320", kMediumDarkGray));
    c.nd.view.scale = 16;
    EXPECT_TRUE(Shows(Draw(), 85, 91, "  5", kMediumDarkGray));
    c.nd.view.scale = 3;  // not one of the ranges
    const Picture p = Draw();
    for (const char* label : {"  5", " 10", " 20", " 40", " 80", "160", "320"})
        EXPECT_FALSE(Shows(p, 85, 91, label, kMediumDarkGray)) << label;
}

TEST_F(Nd, TrueAirspeedOnTheGround) {
    c.aircraft.onGround = true;
    c.aircraft.trueAirspeed = 120;
    EXPECT_TRUE(Shows(Draw(), 39, 2, "120", kMediumGray));
    c.aircraft.trueAirspeed = 80;
    const Picture p = Draw();
    EXPECT_FALSE(Shows(p, 39, 2, " 80", kMediumGray));
    for (int y = 4; y < 10; ++y)
        for (int x = 27; x < 50; ++x)
            EXPECT_EQ(p.Pixel(x, y), Rgb(0, 40, 84)) << x << "," << y;
    c.simVersion = "FS6";  // FS6 has no ground flag worth trusting: the value shows
    EXPECT_TRUE(Shows(Draw(), 39, 2, " 80", kMediumGray));
}

TEST_F(Nd, WindBelowFiveKnotsIsNotShown) {
    c.aircraft.windSpeed = 0;
    const Picture calm = Draw();
    c.aircraft.windSpeed = 4;
    EXPECT_EQ(Draw(), calm);
    c.aircraft.windSpeed = 5;
    c.aircraft.windDirection = 288;  // 288 + 172 - 188 = 272 magnetic
    EXPECT_TRUE(Shows(Draw(), 0, 12, "272^/5", kMediumGray));
    c.aircraft.windDirection = 16;  // 16 - 16 = 0: shown as 360
    EXPECT_TRUE(Shows(Draw(), 0, 12, "360^/5", kMediumGray));
}

TEST_F(Nd, WaypointBlockAndHighlight) {
    c.active.activeIndex = 2;
    Picture p = Draw();
    EXPECT_TRUE(Shows(p, 164, 0, "TCM", kMediumGreen));
    EXPECT_TRUE(Shows(p, 154, 19, "   12.4", kMediumGray));
    EXPECT_TRUE(Shows(p, 164, 10, "14:32", kMediumGray));
    const ScreenPoint tcm = c.projection.active.screenPos[2];
    EXPECT_EQ(p.Pixel(tcm.x, tcm.y), Rgb(255, 255, 0));
    const ScreenPoint d160 = c.projection.active.screenPos[1];  // a DME point: one pixel, no name
    EXPECT_EQ(p.Pixel(d160.x, d160.y), Rgb(195, 195, 195));
    c.active.activeIndex = 1;
    p = Draw();
    EXPECT_EQ(p.Pixel(d160.x, d160.y), Rgb(255, 255, 0));
    c.guidance.runwayLeg = 1;
    p = Draw();
    EXPECT_TRUE(Shows(p, 164, 0, "KPDX", kMediumGreen));
    EXPECT_TRUE(Shows(p, 154, 19, "  128.7", kMediumGray));
    EXPECT_TRUE(Shows(p, 164, 10, "15:18", kMediumGray));
}

TEST_F(Nd, ModifiedPlanAloneHighlightsItsFirstWaypoint) {
    MakeSeaToPdx(c.modified);
    c.active.wptCount = 0;
    c.active.activeIndex = -1;
    c.aircraft.latitude = 47.50;  // north of SEA, flying south towards it
    c.page.execLamp = true;
    const Picture p = Draw();
    const ScreenPoint sea = c.projection.modified.screenPos[0];
    EXPECT_EQ(p.Pixel(sea.x, sea.y), Rgb(255, 255, 0));
    c.page.execLamp = false;  // nothing pending: the modified plan is not drawn
    const Picture q = Draw();
    EXPECT_NE(q.Pixel(sea.x, sea.y), Rgb(255, 255, 0));
}

// In PLN mode both plans are projected about the PLN centre only: guidance works out what it
// needs from the aircraft itself.
TEST_F(Nd, PlanModeProjectsAboutItsCentreOnly) {
    MakeSeaToPdx(c.modified);
    c.page.pageIndex = 4;
    c.page.execLamp = true;
    c.nd.mode = kNdPln;
    Draw();
    // BTG, the centre, is 0 NM from itself; OLM lies 74.55 NM north of it, 351 degrees with the
    // degree every course carries, truncated.
    EXPECT_EQ(c.projection.active.range[4], 0);
    EXPECT_NEAR(c.projection.active.range[3], 74.55, 0.01);
    EXPECT_EQ(c.projection.active.bearing[3], 351);
    // The modified plan's projection about BTG, 30 pixels above the centre.
    EXPECT_EQ(c.projection.modified.screenPos[4].x, 102);
    EXPECT_EQ(c.projection.modified.screenPos[4].y, 151);
    EXPECT_EQ(c.projection.modified.bearing[3], static_cast<int>(c.projection.modified.bearing[3]));
}

// The cross-track from the leg D160 - TCM under the waypoint data, in MAP mode, from 0.1 NM:
// left of the leg's middle by 0.09 NM (it would read "XTK 0.1L") nothing, by 0.11 NM the
// text, ending where the distance ends (x 189) one line under it (y 28); in PLN mode nothing.
TEST_F(Nd, TheCrossTrackFromATenthOfAMileInMapMode) {
    const int style = c.nd.layout.styleValues;
    c.aircraft.latitude = 47.222826;
    c.aircraft.longitude = -122.361116;
    EXPECT_FALSE(Shows(Draw(), 149, 28, "XTK 0.1L", style));
    c.aircraft.latitude = 47.222590;
    c.aircraft.longitude = -122.360770;
    EXPECT_TRUE(Shows(Draw(), 149, 28, "XTK 0.1L", style));
    c.nd.mode = kNdPln;
    EXPECT_FALSE(Shows(Draw(), 149, 28, "XTK 0.1L", style));
}

TEST_F(Nd, ProfileMarkOutsideTheRouteIsNotDrawn) {
    c.nd.view.scale = 2;
    c.active.tdLegIndex = 99;
    c.active.tcLegIndex = 99;
    const Picture p = Draw();
    EXPECT_EQ(c.projection.active.tdMark.x, 10000);
    EXPECT_EQ(c.projection.active.tcMark.y, 10000);
    c.active.tdLegIndex = 4;
    EXPECT_NE(Draw(), p);
}

// The heading box labels the ground speed and the true airspeed in both sizes, each label
// ending with a free column before its value.
TEST(HeadingBox, LabelsBeforeTheSpeedsWithAColumnFree) {
    const DisplayAssets assets;
    for (bool mini : {false, true}) {
        const Picture& box = assets.NdPictures(mini).head;
        const NdLayout l = LayoutFor(mini);
        const int glyphTop = l.groundSpeed.y + 1, glyphRows = mini ? 5 : 7;
        for (Point value : {l.groundSpeed, l.trueAirspeed}) {
            auto labelIn = [&](int x) {
                for (int y = glyphTop; y < glyphTop + glyphRows; ++y)
                    if (box.Pixel(x, y) == Rgb(195, 195, 195)) return true;
                return false;
            };
            SCOPED_TRACE(std::string(mini ? "MINI" : "NORMAL") + " value at " +
                         std::to_string(value.x));
            EXPECT_FALSE(labelIn(value.x - 1));
            EXPECT_TRUE(labelIn(value.x - 2) || labelIn(value.x - 3));
        }
    }
}
