/*
 * Checks how a flight plan is reset, how its route alone is cleared, how the aircraft profile gets
 * into it and which value is reported missing first. Profile text goes into a settings file in a
 * temporary folder, ReadAircraftProfile reads it, and LoadAircraftProfile or ResetPlan puts it
 * into the plan. The tests of clearing first fill the plan with leftovers, so that a member the
 * code forgets shows up, and then share one description of an empty route. CheckPlan gives an
 * empty string once nothing is missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "flightplan/plan.h"
#include "flightplan/route.h"
#include "navdata/text.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

const char* const kAircraft =
    "[AIRCRAFT]\r\n"
    "MODEL=B737-800\r\n"
    "NAVDATA=KSEAKPDX\r\n"
    "CLBSPD=0.78\r\n"
    "CLBVS=70000\r\n"
    "CRZSPD=250\r\n"
    "CRZALT=35000\r\n"
    "DESSPD=1\r\n"
    "DESVS=1800\r\n"
    "RESTSPD=250\r\n"
    "RESTALT=0\r\n";

// The order of the members matters: the path in settings is made from dir, so the folder has to be
// constructed first and outlive it. The content is written last because the path is asked of
// settings.
struct SettingsFile {
    TempDir dir;
    Settings settings{dir / "Volmira.ini"};
    explicit SettingsFile(const std::string& content) { WriteFile(settings.Path(), content); }
};

// Everything a plan can hold, set to something other than its reset value.
void Dirty(clsWaypoint& p) {
    p.model = p.navData = "x";
    // 9 is neither 0 nor -1, the two values a reset leaves in numbers.
    p.climbSpeed = p.cruiseSpeed = p.descentSpeed = 9;
    p.climbVs = p.cruiseAltitude = p.descentVs = p.restrictionSpeed = p.restrictionAltitude = 9;
    p.depIdent = p.depName = p.depRunway = p.depIlsFreq = p.sidName = "x";
    p.depLat = p.depLon = 9;
    p.depRunwayHeading = p.depRunwayLength = p.depIlsCourse = 9;
    p.arrIdent = p.arrName = p.arrRunway = p.arrIlsFreq = p.starName = "x";
    p.arrLat = p.arrLon = 9;
    p.arrRunwayHeading = p.arrRunwayLength = p.arrIlsCourse = 9;
    AircraftState a;
    for (int i = 0; i < 3; ++i)
        AppendWaypoint(p, WaypointArgs{"W", "N", "VOR", 1.0 + i, 2, 250, 9000, "113.90", "SID"}, a);
    // Set after the waypoints are appended, because appending clears this mark in the new element
    // and computes the route distance anew.
    p.wptPredicted[1] = 1;
    p.activeIndex = 2;
    p.routeDistance = p.tcDistance = p.tdDistance = 9;
    p.tcLegIndex = p.tdLegIndex = 9;
}

void ExpectRouteCleared(const clsWaypoint& p) {
    EXPECT_EQ(p.sidName, "");
    EXPECT_EQ(p.starName, "");
    EXPECT_EQ(p.wptCount, 0);
    // Dirty fills elements 0 and 1 but not the last, so both used and untouched elements are
    // looked at.
    for (int i : {0, 1, kMaxWaypoints - 1}) {
        EXPECT_EQ(p.wptIdent[i], "");
        EXPECT_EQ(p.wptSegment[i], "");
        EXPECT_EQ(p.wptSourceKind[i], "");
        EXPECT_EQ(p.wptLat[i], 0);
        EXPECT_EQ(p.legDistance[i], 0);
        EXPECT_EQ(p.legMagCourse[i], 0);
        EXPECT_EQ(p.wptSpeed[i], -1);
        EXPECT_EQ(p.wptAltitude[i], -1);
        EXPECT_EQ(p.wptPredicted[i], 0);
    }
    // -1 stands for no active waypoint, as 0 would be the first one.
    EXPECT_EQ(p.activeIndex, -1);
    EXPECT_EQ(p.routeDistance, 0);
    EXPECT_EQ(p.tcLegIndex, -1);
    EXPECT_EQ(p.tdLegIndex, -1);
}

TEST(Plan, ConstructionIsAReset) {
    clsWaypoint p;
    EXPECT_EQ(p.model, "");
    EXPECT_EQ(p.climbSpeed, 0);
    EXPECT_EQ(p.wptCount, 0);
    EXPECT_EQ(p.activeIndex, -1);
    EXPECT_EQ(p.wptSpeed[511], -1);
    EXPECT_EQ(p.wptAltitude[0], -1);
    EXPECT_EQ(CheckPlan(p), "1UNABLE MODEL");
}

TEST(Plan, ResetEmptiesEverythingAndReadsTheProfile) {
    SettingsFile f(kAircraft);
    clsWaypoint p;
    Dirty(p);
    ResetPlan(p, ReadAircraftProfile(f.settings));
    ExpectRouteCleared(p);
    EXPECT_EQ(p.depIdent, "");
    EXPECT_EQ(p.depLat, 0);
    EXPECT_EQ(p.depIlsCourse, 0);
    EXPECT_EQ(p.arrIlsFreq, "");
    EXPECT_EQ(p.arrRunwayLength, 0);
    EXPECT_EQ(p.model, "B737-800");
    EXPECT_EQ(p.navData, "KSEAKPDX");
}

// The SID and STAR names go with the route, while the airports, runways and ILS data they belong
// to stay.
TEST(Plan, ClearRouteKeepsTheProfileAndTheEndsOfTheFlight) {
    clsWaypoint p;
    Dirty(p);
    ClearRoute(p);
    ExpectRouteCleared(p);
    EXPECT_EQ(p.model, "x");
    EXPECT_EQ(p.cruiseAltitude, 9);
    EXPECT_EQ(p.depIdent, "x");
    EXPECT_EQ(p.depIlsCourse, 9);
    EXPECT_EQ(p.arrLat, 9);
    EXPECT_EQ(p.arrIlsFreq, "x");
}

TEST(AircraftProfile, ReadsTheTenKeysOfTheSettingsFile) {
    SettingsFile f(kAircraft);
    clsWaypoint p;
    LoadAircraftProfile(p, ReadAircraftProfile(f.settings));
    EXPECT_EQ(p.climbSpeed, 0.78);  // a Mach number
    // The wrap takes 65536 off: 70000 - 65536 = 4464.
    EXPECT_EQ(p.climbVs, 4464);     // 70000 kept in 16 bits
    EXPECT_EQ(p.cruiseSpeed, 250);
    EXPECT_EQ(p.cruiseAltitude, 35000);
    EXPECT_EQ(p.descentSpeed, 1);  // 1 knot, not Mach 1
    // The file gives the descent rate as a positive 1800; loading turns the sign.
    EXPECT_EQ(p.descentVs, -1800);
    EXPECT_EQ(p.restrictionSpeed, 250);
    EXPECT_EQ(p.restrictionAltitude, 0);

    // The same plan is loaded again from a file without the section: absent keys overwrite the
    // earlier values with empty text and 0 instead of keeping them.
    SettingsFile none("[COMMON]\r\nINTERVAL1=500\r\n");
    LoadAircraftProfile(p, ReadAircraftProfile(none.settings));
    EXPECT_EQ(p.model, "");
    EXPECT_EQ(p.climbSpeed, 0);
    EXPECT_EQ(p.descentVs, 0);
    EXPECT_EQ(CheckPlan(p), "1UNABLE MODEL");
}

TEST(AircraftProfile, ASpeedThatIsNotANumberStopsAtItsKey) {
    SettingsFile f(
        "[AIRCRAFT]\nMODEL=A320\nNAVDATA=P\nCLBSPD=250\nCLBVS=2000\nCRZSPD=0,78\n"
        "CRZALT=37000\n");
    clsWaypoint p;
    Dirty(p);
    // Reading the profile does not throw, or the model could not have reached the plan. The
    // numbers are converted while they are put in, key by key, so what came before the bad one
    // stays and nothing is rolled back.
    EXPECT_THROW(ResetPlan(p, ReadAircraftProfile(f.settings)), ConversionError);
    EXPECT_EQ(p.model, "A320");
    EXPECT_EQ(p.climbVs, 2000);
    EXPECT_EQ(p.cruiseSpeed, 0);     // the reset value
    EXPECT_EQ(p.cruiseAltitude, 0);  // not put in
    EXPECT_EQ(p.wptCount, 0);

    // Unlike a missing key, which gives 0, a key with nothing after the equals sign throws.
    SettingsFile empty("[AIRCRAFT]\nCLBSPD=\n");  // an empty value is no number either
    EXPECT_THROW(LoadAircraftProfile(p, ReadAircraftProfile(empty.settings)), ConversionError);
}

TEST(CheckPlan, NamesTheFirstMissingValueAndItsPage) {
    clsWaypoint p;
    // The steps build on each other in one plan: each fills the value just reported, and the
    // message must move on to the next. The leading digit is 1 for aircraft values, 2 for airports
    // and 3 for waypoints.
    struct Step {
        void (*fill)(clsWaypoint&);
        const char* then;
    } steps[] = {
        {[](clsWaypoint& q) { q.model = "B737"; }, "1UNABLE NAV DATA"},
        {[](clsWaypoint& q) { q.navData = "PLAN"; }, "1UNABLE CLB SPD"},
        {[](clsWaypoint& q) { q.climbSpeed = 0.78; }, "1UNABLE CLB FPM"},
        {[](clsWaypoint& q) { q.climbVs = 2500; }, "1UNABLE CRZ SPD"},
        {[](clsWaypoint& q) { q.cruiseSpeed = 0.8; }, "1UNABLE CRZ ALT"},
        {[](clsWaypoint& q) { q.cruiseAltitude = 35000; }, "1UNABLE DES SPD"},
        {[](clsWaypoint& q) { q.descentSpeed = 280; }, "1UNABLE DES FPM"},
        {[](clsWaypoint& q) { q.descentVs = -1800; }, "2UNABLE DEP APT"},
        {[](clsWaypoint& q) { q.depIdent = "KSEA"; }, "2UNABLE ARR APT"},
        {[](clsWaypoint& q) { q.arrIdent = "KPDX"; }, "3NOTHING WPT"},
        {[](clsWaypoint& q) { AppendWaypoint(q, WaypointArgs{"OLM"}, AircraftState{}); }, ""},
    };
    EXPECT_EQ(CheckPlan(p), "1UNABLE MODEL");
    for (const Step& s : steps) {
        s.fill(p);
        EXPECT_EQ(CheckPlan(p), s.then);
    }
    p.restrictionSpeed = 0;  // the restriction is not checked
    EXPECT_EQ(CheckPlan(p), "");
    // The check starts from the top on each call, so a value lost from a complete plan is reported
    // again.
    p.climbVs = 0;
    EXPECT_EQ(CheckPlan(p), "1UNABLE CLB FPM");
}

}  // namespace
