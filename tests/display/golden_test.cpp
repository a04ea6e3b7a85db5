// The drawn pictures against their reviewed golden files.
#include <gtest/gtest.h>

#include "app/glue.h"
#include "display/cdu_render.h"
#include "display/nd_draw.h"
#include "fixture.h"
#include "golden.h"

using namespace volmira;
using namespace volmira::test;

namespace {

// En route south of Seattle on the active plan, LNAV on the route and VNAV on, 40 NM.
void EnRoute(Core& c) {
    // This sets the plan, the aircraft, the scale and both guidance modes, so a test's own changes
    // to them must follow the call.
    MakeActiveSeaToPdx(c);
    SetCruise(c.aircraft);
    // The scale is in pixels per NM and the range is 80 / scale, so 2 gives 40 NM.
    c.nd.view.scale = 2;
    c.guidance.lnav = LnavMode::Route;
    c.guidance.vnav = VnavMode::On;
}

}  // namespace

TEST(GoldenNd, HeadingUpWithArcs) {
    TestCore t("hdg-arcs");
    EnRoute(t.core);
    SetRangeArcs(t.core, true);
    // The test does not call DrawNavDisplay: it compares the picture that the setters leave in
    // assets.nd, so the aircraft and guidance state must be in place before them.
    SetOrientation(t.core, false);
    ExpectGolden("nd-heading-up-arcs", t.core.assets.nd);
}

TEST(GoldenNd, HeadingUpTicksAcrossTheDriftedTrackLine) {
    TestCore t("hdg-ticks");
    EnRoute(t.core);
    // Both tracks turn by the same 30 degrees from their own heading, which keeps the difference
    // between magnetic and true. Without drift, heading up and track up would rotate the map alike
    // and a mix-up of the two would not show.
    t.core.aircraft.magTrack = t.core.aircraft.magHeading - 30;  // 30 degrees of drift
    t.core.aircraft.trueTrack = t.core.aircraft.trueHeading - 30;
    SetOrientation(t.core, false);
    SetRangeArcs(t.core, false);
    ExpectGolden("nd-heading-up-ticks-drift", t.core.assets.nd);
}

TEST(GoldenNd, TrackUpWithDrift) {
    TestCore t("trk");
    EnRoute(t.core);
    t.core.guidance.lnav = LnavMode::Direct;
    t.core.guidance.vnav = VnavMode::Off;
    SetRangeArcs(t.core, true);
    SetOrientation(t.core, true);
    ExpectGolden("nd-track-up-arcs", t.core.assets.nd);
    // The core is reused with one setting changed, so the two golden files should differ in the
    // arcs and ticks alone.
    SetRangeArcs(t.core, false);
    ExpectGolden("nd-track-up-ticks", t.core.assets.nd);
}

TEST(GoldenNd, PendingModificationDottedUnderTheActiveRoute) {
    TestCore t("pending");
    EnRoute(t.core);
    // The modified plan goes from TCM straight to BTG.
    clsWaypoint& m = t.core.modified;
    // Skipping OLM makes TCM and BTG neighbours in the modified plan, while the active route still
    // goes TCM - OLM - BTG. The two plans therefore part after TCM and meet again at BTG.
    SetRunways(m);
    for (const Place& w : kSeaToPdx)
        if (std::string(w.ident) != "OLM") AddWaypoint(m, w);
    // The lamp marks the modification as pending; with it off the modified plan stays stored but
    // is not drawn.
    t.core.page.execLamp = true;
    DrawNavDisplay(t.core);
    ExpectGolden("nd-map-pending", t.core.assets.nd);
    t.core.page.execLamp = false;  // executed or cancelled: only the active route
    DrawNavDisplay(t.core);
    // The golden file holds the picture with the pending plan, whether it was just compared or
    // just written. Only the lamp has changed since, so a difference means that the modified plan
    // is gone.
    EXPECT_NE(t.core.assets.nd, *ReadPng(GoldenPath("nd-map-pending")));
}

TEST(GoldenNd, PlanModeWithAndWithoutModifiedPlan) {
    TestCore t("pln");
    EnRoute(t.core);
    t.core.nd.view.scale = 1;  // 80 NM
    SetNdMode(t.core, kNdPln);
    DrawNavDisplay(t.core);  // empty modified plan: north up around the aircraft
    ExpectGolden("nd-pln-no-modified", t.core.assets.nd);
    MakeSeaToPdx(t.core.modified);
    // The index counts waypoints from 0: SEA 0, D160 1, TCM 2, OLM 3. PLN mode centres on this
    // waypoint instead of the aircraft, 30 pixels higher than the MAP centre (y 181 - 30 = 151).
    t.core.page.pageIndex = 3;  // centred on OLM
    t.core.page.execLamp = true;
    DrawNavDisplay(t.core);
    ExpectGolden("nd-pln-modified", t.core.assets.nd);
}

TEST(GoldenNd, RunwayLegAtPortlandWithAltitudeArc) {
    TestCore t("rwy-leg");
    Core& c = t.core;
    MakeActiveSeaToPdx(c);
    c.active.activeIndex = 5;
    c.times.routeDistance = 6.3;
    c.times.destEtaText = "1521";
    // On the runway leg the waypoint block names the destination, so the distance and ETA set
    // above are the ones it draws.
    c.guidance.runwayLeg = 1;
    c.aircraft.latitude = 45.66;
    c.aircraft.longitude = -122.75;
    c.aircraft.trueHeading = c.aircraft.trueTrack = 118;
    c.aircraft.magHeading = c.aircraft.magTrack = 101;
    c.aircraft.trueAirspeed = 160;
    c.aircraft.groundSpeed = 150;
    c.aircraft.windSpeed = 4;  // below 5 kt: no wind shown
    c.aircraft.windDirection = 100;
    c.aircraft.apAltitudeHold = true;
    c.aircraft.apAltitude = 2000;
    // Set by hand rather than by tmrVSTimer, so no vertical speed is needed; 3 NM at 8 pixels per
    // NM puts the arc 24 pixels from the aircraft.
    c.altitudeArcDistance = 3;
    c.nd.view.scale = 8;  // 10 NM
    SetOrientation(c, false);
    ExpectGolden("nd-runway-leg-altitude-arc", c.assets.nd);
}

TEST(GoldenNd, OnTheGroundAtSeattle) {
    TestCore t("ground");
    Core& c = t.core;
    MakeActiveSeaToPdx(c);
    c.active.activeIndex = 0;
    c.aircraft.latitude = 47.4650;
    c.aircraft.longitude = -122.3078;
    c.aircraft.trueHeading = c.aircraft.trueTrack = 180;
    c.aircraft.magHeading = c.aircraft.magTrack = 164;
    c.aircraft.trueAirspeed = 80;  // TAS label and value blank
    c.aircraft.groundSpeed = 80;
    // Blanking the airspeed takes this flag and a low speed together: at 120 kt on the ground the
    // value is shown.
    c.aircraft.onGround = true;
    c.aircraft.windSpeed = 12;
    // The wind is given in true degrees and shown in magnetic: 200 + 164 - 180 = 184.
    c.aircraft.windDirection = 200;
    c.nd.view.scale = 16;  // 5 NM
    SetOrientation(c, false);
    ExpectGolden("nd-ground-departure", c.assets.nd);
}

TEST(GoldenNd, MiniSize) {
    TestCore t("mini", true);
    EnRoute(t.core);
    SetOrientation(t.core, true);
    ExpectGolden("nd-mini-track-up", t.core.assets.nd);
    SetRangeArcs(t.core, false);
    SetOrientation(t.core, false);
    ExpectGolden("nd-mini-heading-up-ticks", t.core.assets.nd);
}

TEST(GoldenNd, ChangedDisplayColour) {
    // The three bytes are equal, so this colour does not depend on the order in which they are
    // read.
    TestCore t("colour", false, "202020");  // dark gray
    EnRoute(t.core);
    SetOrientation(t.core, true);
    ExpectGolden("nd-display-colour", t.core.assets.nd);
    // Unlike the golden comparison, these two checks still test something in an update run, where
    // the golden file is simply rewritten.
    EXPECT_EQ(t.core.assets.nd.Pixel(0, 0), Rgb(0x20, 0x20, 0x20));
    EXPECT_EQ(t.core.assets.cduBack.Pixel(5, 5), Rgb(0x20, 0x20, 0x20));
}

TEST(GoldenCdu, ScreenWithErrorMessage) {
    TestCore t("cdu");
    Core& c = t.core;
    c.screen.rows = {"           RTE 1             1/2",  " ORIGIN                   DEST",
                     "KSEA                      KPDX",    " RUNWAY                 CO ROUTE",
                     "16L                 ----------",    " VIA                        TO",
                     "SUMMA2                     SEA",    " DIRECT                     TO",
                     "                           OLM",    " ALT 12000 SPD 250/.78 ^ ' \"()",
                     "<INDEX            AIRCRAFT>",       "---------------------------------",
                     "<ACCEPT                   CANCEL>", "KSEA"};
    // Drawing with a message writes it into row 13, the scratchpad line, over the KSEA that stood
    // there.
    DrawCduScreen(c.assets, c.screen, "INVALID ENTRY", true);
    ExpectGolden("cdu-screen-error", c.assets.cdu);
    EXPECT_EQ(c.screen.rows[13], "INVALID ENTRY");
    // The row has to be put back by hand before the screen is drawn without a message, or INVALID
    // ENTRY would remain in it.
    c.screen.rows[13] = c.screen.scratchpad = "KSEA";
    DrawCduScreen(c.assets, c.screen, "", false);
    ExpectGolden("cdu-screen", c.assets.cdu);
    c.screen.miniRows = {"        PROGRESS",  " LAST  ALT   ATA  FUEL",
                         "TCM   12000  1402", " TO    DTG   ETA",
                         "OLM    12.4  1432", " NEXT",
                         "BTG    86.0  1451", " DEST",
                         "KPDX  128.7  1518"};
    DrawMiniCduScreen(c.assets, c.screen);
    ExpectGolden("cdu-mini-screen", c.assets.miniCdu);
}

TEST(GoldenCdu, WholeCduBody) {
    TestCore t("fms");
    Core& c = t.core;
    SetNdMode(c, kNdMap);
    SetOrientation(c, false);
    SetRangeArcs(c, true);
    // Lit and pressed are separate states of a key, so this picture has lit keys that are up and
    // pressed keys that are not lit.
    c.assets.keys.SetOn(kKeyMenu, true);
    c.assets.keys.SetOn(kKeyExec, true);
    c.assets.keys.SetDown(kKeyR6, true);
    c.assets.keys.SetDown(kKeyK, true);
    c.assets.keys.SetDown(kKey5, true);
    c.screen.rows[0] = "          VOLMIRA FMS";
    c.screen.rows[2] = "<NEW FLIGHT PLAN";
    c.screen.rows[4] = "<LOAD FLIGHT PLAN";
    c.screen.rows[6] = "<SAVE FLIGHT PLAN";
    c.screen.rows[8] = "<OPTION";
    c.screen.rows[10] = "<INFO";
    c.screen.rows[12] = "<QUIT";
    // ComposeFmsPicture is given the assets and not the screen, so the rows must be drawn into the
    // assets first.
    DrawCduScreen(c.assets, c.screen, "", false);
    ExpectGolden("fms-body", ComposeFmsPicture(c.assets));
}

TEST(GoldenCdu, ColourSettingsOnKeys) {
    TestCore t("keycolours");
    Core& c = t.core;
    // The digits are read as blue, green, red: 0000FF is red and FF0000 is blue.
    c.settings.WriteString("COLORS", "FMSBACK2", "404040");    // gray ground
    c.settings.WriteString("COLORS", "FMSBUTTON1", "0000FF");  // red lit edge
    c.settings.WriteString("COLORS", "FMSBUTTON2", "FF0000");  // blue shaded edge
    c.settings.WriteString("COLORS", "FMSBUTTON3", "00ff00");  // green face
    // The new colours reach the key pictures through this call, so it must follow the writes and
    // precede the copying below.
    ApplyCduColours(c);
    // The released and pressed pictures of each family side by side.
    Picture sheet(4 * 48, 2 * 20, Rgb(255, 255, 255));
    // Entry i + 4 is the pressed picture of entry i, which puts each pair in one column of the
    // sheet.
    const char* names[8] = {"imgBtnUp",   "imgMapOnUp",   "img5Up",   "imgKUp",
                            "imgBtnDown", "imgMapOnDown", "img5Down", "imgKDown"};
    for (int i = 0; i < 8; ++i) {
        const Picture& p = c.assets.keys.pictures[c.assets.keys.Find(names[i])].picture;
        // Four cells to a row, each 48 by 20 with a margin of 2: i = 5 goes to column 1, row 1, at
        // (50, 22).
        Blit(sheet, (i % 4) * 48 + 2, (i / 4) * 20 + 2, p);
    }
    ExpectGolden("keys-colour-settings", sheet);
}
