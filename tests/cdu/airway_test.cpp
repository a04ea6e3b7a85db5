// AIRWAY/FIX on the waypoint page gives the plan that volnav makes of the same route string: the
// same waypoints, from the same database entries.
#include <gtest/gtest.h>

#include "cdu_fixture.h"
#include "navdata/files.h"
#include "volnav/convert_plan.h"

using namespace volmira;

namespace {

// The same route is built twice: volnav writes it to a plan file, which is read back, and the CDU
// gets it as key entries. The two plans are then compared field by field.
TEST(AirwayEntry, TheRouteOnTheCduIsThePlanOfItsRouteString) {
    test::CduCore t;
    volnav::ConvertPlanOptions o;
    o.route = "KSEA SEA V23 BTG KPDX";
    o.outFile = JoinPath(t.core.PlanDir(), "ROUTE.VRT");
    o.dataDir = t.core.DataDir();
    volnav::Console quiet;
    quiet.line = [](const std::string&) {};
    ASSERT_EQ(volnav::ConvertPlan(o, quiet), 0);
    clsWaypoint converted;
    ProcedureLegCounts counts;
    ASSERT_EQ(ReadPlanFile(o.outFile, converted, ReadAircraftProfile(t.core.settings), counts,
                           t.core.aircraft),
              kLoadOk);

    SelectPage(t.core, kPageWpt);
    // SEA has to be in first, as the airway entry on the next line goes on from it to BTG.
    t.Enter("SEA", kL1);
    t.Enter("V23/BTG", kL2);
    EXPECT_TRUE(t.core.page.execLamp);
    const clsWaypoint& p = t.core.modified;
    // Both counts are asserted before the loop, which indexes up to 6.
    ASSERT_EQ(p.wptCount, 7);
    ASSERT_EQ(converted.wptCount, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p.wptIdent[i], converted.wptIdent[i]) << i;
        EXPECT_EQ(p.wptName[i], converted.wptName[i]) << i;
        EXPECT_EQ(p.wptKind[i], converted.wptKind[i]) << i;
        EXPECT_EQ(p.wptFreq[i], converted.wptFreq[i]) << i;
        // This allows only a rounding difference, so an entry of the same name at another place
        // would fail.
        EXPECT_DOUBLE_EQ(p.wptLat[i], converted.wptLat[i]) << i;
        EXPECT_DOUBLE_EQ(p.wptLon[i], converted.wptLon[i]) << i;
        EXPECT_EQ(p.wptSegment[i], "WPT") << i;
        EXPECT_EQ(p.wptSpeed[i], -1) << i;
        EXPECT_EQ(p.wptAltitude[i], -1) << i;
    }
    // BTG is the last of the seven, so the destination KPDX is not counted as a waypoint after it.
    EXPECT_EQ(p.wptIdent[6], "BTG");
}

}  // namespace
