// EXEC and the page framework where a script would be clumsy: the active index, waypoints
// without type, the UNABLE MODEL refusal, and the waypoint page that follows the ND.
#include <gtest/gtest.h>

#include <functional>

#include "cdu/aircraft_page.h"
#include "cdu/deparr_pages.h"
#include "cdu/menu_pages.h"
#include "cdu/prog_page.h"
#include "cdu/wpt_pages.h"
#include "cdu_fixture.h"
#include "display/font.h"
#include "flightplan/plan_file.h"
#include "flightplan/route.h"
#include "navdata/files.h"

using namespace volmira;

namespace {

// The plan file of that name loaded from the MENU page's LOAD list of VRT plans.
void LoadFromTheMenu(test::CduCore& t, const char* name) {
    BuildMainMenuPage(t.core);
    LineSelect(t.core, 1);  // LOAD
    LineSelect(t.core, 0);  // the VRT plans
    t.Enter(name, 5);       // the name typed, then ACCEPT
}

TEST(ExecutePlan, KeepsTheActiveIndexOfAPlanOfTheSameName) {
    test::CduCore t;
    LoadSample(t);
    ExecutePlan(t.core);
    ASSERT_EQ(t.core.active.wptCount, 8);
    EXPECT_FALSE(t.core.page.execLamp);
    t.core.active.activeIndex = 4;
    t.core.guidance.lnav = LnavMode::Route;
    t.core.guidance.vnav = VnavMode::On;
    t.core.guidance.runwayLeg = 1;
    t.core.guidance.ilsTuned = 1;

    ExecLampOn(t.core);
    ExecutePlan(t.core);
    EXPECT_EQ(t.core.active.activeIndex, 4);
    EXPECT_EQ(t.core.guidance.lnav, LnavMode::Off);
    EXPECT_EQ(t.core.guidance.vnav, VnavMode::Off);
    EXPECT_EQ(t.core.guidance.runwayLeg, 0);
    EXPECT_EQ(t.core.guidance.ilsTuned, 1) << "the ILS stays tuned";

    // Fewer waypoints: the index becomes the last one.
    for (int i = 0; i < 5; ++i)
        DeleteWaypoint(t.core.modified, 0, t.core.aircraft);
    ExecLampOn(t.core);
    ExecutePlan(t.core);
    EXPECT_EQ(t.core.active.activeIndex, 2);

    // Another name: from the start.
    t.core.modified.navData = "OTHER";
    ExecLampOn(t.core);
    ExecutePlan(t.core);
    EXPECT_EQ(t.core.active.activeIndex, 0);
}

// With [FMS] OBSREF=STATION, EXEC gives the active plan's VORs their declinations from
// DATA/navdecl.txt, and the waypoints before a VOR that tune it take its declination with its
// frequency; without the setting or with AIRCRAFT, none.
TEST(ExecutePlan, TheVorsDeclinationsWithObsrefStation) {
    test::CduCore t;
    LoadSample(t);
    ASSERT_TRUE(InsertWaypoint(t.core.modified,
                               WaypointArgs{"TCM", "MCCHORD VORTAC", "DMV", 47.147667, -122.475028,
                                            -1, -1, "109.60", "WPT"},
                               1, t.core.aircraft));
    for (const char* setting : {"", "AIRCRAFT", "STATION"}) {
        if (*setting) {
            ASSERT_TRUE(t.core.settings.WriteString("FMS", "OBSREF", setting));
        }
        ExecLampOn(t.core);
        ExecutePlan(t.core);
        const clsWaypoint& a = t.core.active;
        ASSERT_EQ(a.wptCount, 9);
        ASSERT_EQ(a.wptFreq[0], "109.60");  // FOURT tunes TCM
        const bool station = std::string(setting) == "STATION";
        for (int i : {0, 1}) {
            EXPECT_EQ(a.wptStationDeclinationKnown[i], station ? 1 : 0) << setting << i;
            EXPECT_EQ(a.wptStationDeclination[i], station ? 22.0 : 0.0) << setting << i;
        }
        for (int i = 2; i < a.wptCount; ++i)  // the arrival ILS
            EXPECT_EQ(a.wptStationDeclinationKnown[i], 0) << setting << i;
    }
}

// NEW, ACCEPT empties both plans: the arrival ILS that was tuned is forgotten, LNAV and VNAV
// are left as they are.
TEST(MenuNew, AcceptForgetsTheTunedIls) {
    test::CduCore t;
    LoadSample(t);
    ExecutePlan(t.core);
    t.core.guidance.lnav = LnavMode::Route;
    t.core.guidance.ilsTuned = 1;
    t.core.page.menuSubPage = kMenuNew;
    MenuLineSelect(t.core, kL6);
    EXPECT_EQ(t.core.active.wptCount, 0);
    EXPECT_EQ(t.core.guidance.ilsTuned, 0);
    EXPECT_EQ(t.core.guidance.lnav, LnavMode::Route);
}

// A new active plan (EXEC, NEW, a plan loaded) starts the times and the record of the last
// passage again: nothing of it is flown yet, the route to go is the length of its legs (0 for
// an emptied plan), and the range of the active waypoint stays until the next refresh.
TEST(ExecutePlan, ANewActivePlanStartsItsTimesAndPassageAgain) {
    const struct {
        const char* name;
        std::function<void(test::CduCore&)> change;
        bool replaced;
    } rows[] = {
        {"EXEC", [](test::CduCore& t) { ExecutePlan(t.core); }, true},
        {"NEW",
         [](test::CduCore& t) {
             t.core.page.menuSubPage = kMenuNew;
             MenuLineSelect(t.core, kL6);
         },
         true},
        {"a plan loaded", [](test::CduCore& t) { LoadFromTheMenu(t, "KSEAKPDX.VRT"); }, true},
        {"a file not there", [](test::CduCore& t) { LoadFromTheMenu(t, "NOSUCH.VRT"); }, false},
    };
    const RouteTimes flown{5, "1200", 5, 9, "1203", 11, "1204"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::CduCore t;
        LoadSample(t);
        t.core.times = flown;
        t.core.lastPassage = {"SUMMA", "1158", "FL190"};
        row.change(t);
        const RouteTimes& times = t.core.times;
        EXPECT_EQ(times.activeRange, 5);
        EXPECT_EQ(times.routeDistance, row.replaced ? t.core.active.routeDistance : 11);
        EXPECT_EQ(times.toRange, row.replaced ? 0 : 5);
        EXPECT_EQ(times.toEtaText, row.replaced ? "" : "1200");
        EXPECT_EQ(times.nextRange, row.replaced ? 0 : 9);
        EXPECT_EQ(times.destEtaText, row.replaced ? "" : "1204");
        EXPECT_EQ(t.core.lastPassage.ident, row.replaced ? "" : "SUMMA");
    }
}

TEST(ExecutePlan, NothingWithTheLampOff) {
    test::CduCore t;
    LoadSample(t);
    ExecLampOff(t.core);
    ExecutePlan(t.core);
    EXPECT_EQ(t.core.active.wptCount, 0);
}

TEST(ExecutePlan, AWaypointWithoutTypeIsAWptFixInBothPlans) {
    test::CduCore t;
    LoadSample(t);
    t.core.modified.wptSegment[3] = "";
    t.core.modified.wptKind[3] = "";
    ExecutePlan(t.core);
    for (const clsWaypoint* p : {&t.core.modified, &t.core.active}) {
        EXPECT_EQ(p->wptSegment[3], "WPT");
        EXPECT_EQ(p->wptKind[3], "FIX");
    }
    EXPECT_EQ(t.core.active.sidName, "");  // the procedure names stay in the modified plan
    EXPECT_EQ(t.core.modified.sidName, "SUMMA1      ");
    EXPECT_EQ(t.core.active.depIdent, "KSEA");
    EXPECT_DOUBLE_EQ(t.core.active.wptAltitude[4], 15000);  // TROTS's constraint
}

TEST(ExecutePlan, WithoutModelOpensAircraftInRedAndKeepsTheLamp) {
    test::CduCore t;
    LoadSample(t);
    t.core.modified.model = "";
    ExecutePlan(t.core);
    EXPECT_EQ(t.core.page.page, kPageAircraft);
    EXPECT_EQ(t.Row(13), "UNABLE MODEL");
    EXPECT_TRUE(t.core.screen.rowIsError);
    EXPECT_TRUE(t.core.page.execLamp);
    EXPECT_EQ(t.core.active.wptCount, 0);
}

TEST(SelectPage, WaypointPageFollowsThePlnCentre) {
    test::CduCore t;
    LoadSample(t);
    SetNdMode(t.core, kNdPln);
    t.core.page.pageIndex = 7;
    SelectPage(t.core, kPageWpt);
    EXPECT_EQ(t.Row(0), "WAYPOINT SETUP                2/2");
    EXPECT_EQ(t.Row(4), "HHOOD                   250/ 9000");
    EXPECT_EQ(t.Row(6), "NOLGE    <CTR>          210/ 3000");
    EXPECT_EQ(t.Row(8), "-----");
    PrevPage(t.core);
    EXPECT_EQ(t.Row(0), "WAYPOINT SETUP                1/2");
    StepForward(t.core);  // the centre wraps to the first waypoint: the page follows it
    EXPECT_EQ(t.core.page.pageIndex, 0);
    EXPECT_EQ(t.Row(2), "FOURT    <CTR>          250/ 5000");
    NextPage(t.core);
    EXPECT_EQ(t.Row(0), "WAYPOINT SETUP                2/2");
}

// The PLN centre is kept in the page state beside the modified plan: deleting waypoints limits
// it to the last one left, a plan read from a file or NEW brings it back to the first, a file
// that is not there leaves it.
TEST(SelectPage, ThePlnCentreFollowsTheModifiedPlan) {
    const struct {
        const char* name;
        std::function<void(test::CduCore&)> change;
        int32_t centre;
    } rows[] = {
        {"the last but one deleted",
         [](test::CduCore& t) {
             SelectPage(t.core, kPageWpt);
             NextPage(t.core);
             for (int i = 0; i < 2; ++i) {
                 EnterKey(t.core, "DEL");
                 LineSelect(t.core, 1);  // waypoint 6, then the new waypoint 6
             }
         },
         5},
        {"a file not there", [](test::CduCore& t) { LoadFromTheMenu(t, "NOSUCH.VRT"); }, 7},
        {"a plan loaded", [](test::CduCore& t) { LoadFromTheMenu(t, "KSEAKPDX.VRT"); }, 0},
        {"NEW",
         [](test::CduCore& t) {
             t.core.page.menuSubPage = kMenuNew;
             MenuLineSelect(t.core, kL6);
         },
         0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::CduCore t;
        LoadSample(t);
        t.core.page.pageIndex = 7;
        row.change(t);
        EXPECT_EQ(t.core.page.pageIndex, row.centre);
    }
}

TEST(OptionPage, UserDefinedHotKeysStay) {
    test::CduCore t;
    t.core.settings.WriteInteger("COMMON", "KEYCODE", 4);
    LineSelect(t.core, 3);
    EXPECT_EQ(t.Row(4), "USER DEFINE");
    LineSelect(t.core, 1);
    EXPECT_EQ(t.Row(4), "USER DEFINE");
    t.core.settings.WriteInteger("COMMON", "KEYCODE", 7);  // out of range: DEFAULT
    BuildMainMenuPage(t.core);
    LineSelect(t.core, 3);
    EXPECT_EQ(t.Row(4), "DEFAULT");
    LineSelect(t.core, 1);
    EXPECT_EQ(t.Row(4), "NOT USE");
}

TEST(SavePage, AWildcardNameFromThePlanIsRefused) {
    // A plan name can come from a plan file or the settings; a pattern must not find another
    // file for the overwrite question.
    test::CduCore t;
    LoadSample(t);
    t.core.modified.navData = "KSEA*";
    LineSelect(t.core, 2);
    EXPECT_EQ(t.core.page.menuSubPage, kMenuMain);
    EXPECT_EQ(t.Row(13), "SAVE ERROR");
}

TEST(SavePage, AFileOfTheNameInAnotherLetterCaseIsAskedForAndReplaced) {
    test::CduCore t;
    const std::string flpn = t.core.PlanDir();
    std::filesystem::rename(JoinPath(flpn, "KSEAKPDX.VRT"), JoinPath(flpn, "kseakpdx.vrt"));
    // The name as the directory holds it now (a file system without letter case, as under
    // Wine, may keep the capitals).
    const std::vector<std::string> before = FindFiles(JoinPath(flpn, "*.VRT"));
    ASSERT_EQ(before.size(), 1u);
    LoadSample(t);  // the load finds it by the name in capitals
    LineSelect(t.core, 2);
    EXPECT_EQ(t.core.page.menuSubPage, kMenuSave);
    EXPECT_EQ(t.Row(7), "   DO YOU  WANT TO OVER WRITE?");
    LineSelect(t.core, 5);  // ACCEPT
    EXPECT_EQ(t.Row(13), "SAVED");
    EXPECT_EQ(FindFiles(JoinPath(flpn, "*.VRT")), before);  // that file, not a second one
}

// The fixed texts of the pages use only characters the font draws: a character without a
// glyph would show as a blank in the middle of a word. (The brackets around the name on the
// SAVE page have none either; they only frame it.)
TEST(Pages, FixedTextsHaveAGlyphForEveryCharacter) {
    test::CduCore t;
    LoadSample(t);
    ExecutePlan(t.core);
    const struct {
        const char* name;
        void (*build)(CduContext&);
    } pages[] = {{"MENU", BuildMainMenuPage},
                 {"NEW", BuildNewPage},
                 {"LOAD", BuildLoadPage},
                 {"INFO", BuildInfoPage},
                 {"QUIT", BuildQuitPage},
                 {"AIRCRAFT", BuildAircraftPage},
                 {"DEP/ARR", BuildAirportSetupPage},
                 {"PROG", BuildProgressPage}};
    for (const auto& page : pages) {
        page.build(t.core);
        for (int row = 0; row < 13; ++row)
            for (char c : t.Row(row))
                EXPECT_TRUE(c == ' ' || CellIndex(c) != kFontCells - 1)
                    << page.name << " row " << row << ": '" << c << "' in " << t.Row(row);
    }
}

// Names that Windows takes as devices: typed on the CDU they must neither be written nor
// opened (the serial port, a console that never ends), on either system.
TEST(SaveAndLoad, DeviceNamesAreRefusedBeforeAnythingIsOpened) {
    const char* const kNames[] = {"COM1", "AUX",     "CON",  "NUL",      "PRN",     "LPT1",
                                  "com1", "CON.TXT", "NUL.", "COM1.VRT", "AUX.VRT", "NUL.VRT"};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        test::CduCore t;
        LoadSample(t);
        const auto before = FindFiles(JoinPath(t.core.PlanDir(), "*"));
        const std::string planName = t.core.modified.navData;

        t.Enter(name, 2);                               // SAVE with the name in the scratchpad
        EXPECT_EQ(t.core.page.menuSubPage, kMenuMain);  // no question whether to overwrite
        EXPECT_EQ(t.Row(13), "INVALID ENTRY");          // a name that can never be a file name
        EXPECT_EQ(t.core.modified.navData, planName);
        EXPECT_EQ(t.core.screen.scratchpad, "");

        for (int list : {0, 1}) {  // the VRT plans, the GPS1.1 routes
            BuildMainMenuPage(t.core);
            LineSelect(t.core, 1);     // LOAD
            LineSelect(t.core, list);  // the file list
            t.Enter(name, 5);          // the name typed, then ACCEPT
            EXPECT_EQ(t.Row(13), "FILE NOT FOUND");
        }
        EXPECT_EQ(t.core.modified.wptCount, 8);  // the plan as it was
        EXPECT_EQ(FindFiles(JoinPath(t.core.PlanDir(), "*")), before);
    }
}

// A file without the AIR line that every plan file begins with is no plan: an empty file too.
TEST(SaveAndLoad, AnEmptyFileOrOneWithoutItsAirLineIsALoadErrorOfLine1) {
    const struct {
        const char* name;
        std::string content;
    } files[] = {
        {"EMPTY.VRT", ""},
        {"NOAIR.VRT",
         "WPTBANGR                         47.643903-122.914914      FIX           \r\n"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        test::CduCore t;
        LoadSample(t);
        volmira::testing::WriteFile(JoinPath(t.core.PlanDir(), file.name), file.content);
        BuildMainMenuPage(t.core);
        LineSelect(t.core, 1);  // LOAD
        LineSelect(t.core, 0);  // the VRT plans
        t.Enter(file.name, 5);  // the name typed, then ACCEPT
        EXPECT_EQ(t.Row(13), "LOAD ERROR:LINE=0001");
        EXPECT_EQ(t.core.modified.wptCount, 0);
        EXPECT_FALSE(t.core.page.execLamp);
    }
}

TEST(ConstraintText, SpeedsAndAltitudes) {
    clsWaypoint p;
    const struct {
        double speed, altitude;
        int transition;
        const char* text;
    } cases[] = {{250, 35000, 18000, "250/FL350"}, {0.78, 31000, 18000, ".78/FL310"},
                 {-1, -1, 18000, "---/-----"},     {210, 8000, 18000, "210/ 8000"},
                 {250, 12000, 18000, "250/12000"}, {-1, 9000, 5000, "---/ 9000"},
                 {0, 0, 18000, "  0/    0"}};
    for (const auto& c : cases) {
        p.wptSpeed[0] = c.speed;
        p.wptAltitude[0] = c.altitude;
        EXPECT_EQ(ConstraintText(p, 0, c.transition), c.text);
    }
}

TEST(LegLabel, TheMagneticCourseIsBroughtInto0To360) {
    clsWaypoint p;
    p.legDistance[0] = 45.55;
    const struct {
        const char* name;
        double course;
        const char* label;
    } rows[] = {
        {"zero is north, 360", 0, " 360^   45.5NM"},
        {"360 stays", 360, " 360^   45.5NM"},
        {"-360 gains 360 once", -360, " 000^   45.5NM"},
        {"720 loses 360 once", 720, " 360^   45.5NM"},
        {"just below zero", -1, " 359^   45.5NM"},
        {"just above 360", 361, " 001^   45.5NM"},
        {"inside", 123, " 123^   45.5NM"},
    };
    for (const auto& r : rows) {
        p.legMagCourse[0] = r.course;
        EXPECT_EQ(LegLabel(p, 0), r.label) << r.name;
    }
}

}  // namespace
