// The CDU pages as pictures, against their reviewed golden files (tests/display/golden).
#include <gtest/gtest.h>

#include "app/glue.h"
#include "cdu/aircraft_page.h"
#include "cdu/deparr_pages.h"
#include "cdu/prog_page.h"
#include "cdu/wpt_pages.h"
#include "cdu_fixture.h"
#include "display/cdu_render.h"
#include "display/golden.h"
#include "flightplan/plan_file.h"

using namespace volmira;
using namespace volmira::test;

namespace {

// The fixture's constructor has already selected the MENU page, so the picture is compared with no
// further step.
TEST(GoldenCdu, MenuPage) {
    CduCore t;
    ExpectGolden("cdu-page-menu", t.core.assets.cdu);
}

TEST(GoldenCdu, AircraftPageWithValues) {
    CduCore t;
    LoadSample(t);
    // LoadSample fills this same plan, so the restrictions are set after it, and before the page
    // is selected.
    t.core.modified.restrictionSpeed = 210;
    t.core.modified.restrictionAltitude = 8000;
    SelectPage(t.core, kPageAircraft);
    ExpectGolden("cdu-page-aircraft", t.core.assets.cdu);
}

TEST(GoldenCdu, DepArrPage) {
    CduCore t;
    LoadSample(t);
    SelectPage(t.core, kPageDepArr);
    ExpectGolden("cdu-page-deparr", t.core.assets.cdu);
}

TEST(GoldenCdu, WaypointPageWithConstraintsAndAnError) {
    CduCore t;
    LoadSample(t);
    SelectPage(t.core, kPageWpt);
    ExpectGolden("cdu-page-wpt", t.core.assets.cdu);
    // Key 6 is R1, as 0 to 5 are L1 to L6. FL120 is 12000 ft. The picture without the error is
    // compared before this entry, which changes the same screen.
    t.Enter("250/FL120", 6);  // below the transition altitude of 18000 ft
    ASSERT_EQ(t.Row(13), "INVALID ENTRY");
    ExpectGolden("cdu-page-wpt-error", t.core.assets.cdu);
}

TEST(GoldenCdu, ProgressPageOnTheMiniScreen) {
    CduCore t;
    LoadSample(t);
    ExecutePlan(t.core);
    clsWaypoint& a = t.core.active;
    a.activeIndex = 3;
    t.core.lastPassage = {"SUMMA", "1412", "FL190"};
    // Fixed times and distances, rather than ones worked out in flight, keep the picture the same
    // on every run.
    RouteTimes& times = t.core.times;
    times.toEtaText = "1415";
    times.toRange = 12.4;
    times.nextEtaText = "1421";
    times.nextRange = 42.6;
    times.destEtaText = "1438";
    times.routeDistance = 98.7;
    SelectPage(t.core, kPageProg);
    ExpectGolden("cdu-page-prog", t.core.assets.miniCdu);
}

TEST(GoldenCdu, TheWholeCduWithTheWaypointPage) {
    CduCore t;
    LoadSample(t);
    SelectPage(t.core, kPageWpt);
    // The picture is composed from the assets here, so a change to the waypoint page can alter
    // this golden file as well as cdu-page-wpt.
    ExpectGolden("fms-wpt-page", ComposeFmsPicture(t.core.assets));
}

}  // namespace
