// Numbers in files and on the CDU use "." whatever the process locale: here the locale is one
// whose decimal separator is a comma, as on a German Windows system.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

#include "flightplan/plan.h"
#include "flightplan/plan_file.h"
#include "flightplan/route.h"
#include "navdata/files.h"
#include "navdata/format.h"
#include "navdata/text.h"
#include "support/test_files.h"

using namespace volmira;
using volmira::testing::ReadFile;
using volmira::testing::TempDir;
using volmira::testing::WriteFile;

namespace {

#ifdef _WIN32
// Locale names differ between the platforms, and setlocale returns null for one it does not know.
const char* const kCommaLocale = "German_Germany.1252";
#else
const char* const kCommaLocale = "de_DE.UTF-8";
#endif

class CommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null locale only asks for the current one. The answer is copied because a later
        // setlocale call may overwrite the string it points to.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // After a skip here the test body does not run but TearDown does, so saved_ has to be set
        // before this line.
        if (!std::setlocale(LC_ALL, kCommaLocale))
            GTEST_SKIP() << "the locale " << kCommaLocale << " is not installed";
        try {
            std::locale::global(std::locale(kCommaLocale));
        } catch (const std::exception&) {
            // The C library's locale is the one that matters to printf and strtod.
        }
        // If printf still wrote a point here, the tests below would pass without proving anything.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        ASSERT_STREQ(buffer, "1,5") << "the locale is set but printf does not follow it";
    }
    void TearDown() override {
        // Setting the global C++ locale to the classic one also sets the C locale to "C", so the
        // saved C locale must be restored after it, not before.
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, saved_.c_str());
    }

  private:
    std::string saved_;
};

TEST_F(CommaLocale, FormatAndToDecimalUseThePoint) {
    EXPECT_EQ(Format("%03.2f", 250.0), "250.00");
    EXPECT_EQ(Format("%02.6f", 33.9425), "33.942500");
    EXPECT_EQ(Format("%4.1f|%e|%g", 12.34, 1500.0, 0.5), "12.3|1.500000e+03|0.5");
    // The fraction 0.5083 times 60 is 30.498 minutes, rounded to 30.5.
    EXPECT_EQ(FormatLatitude(45.5083), "N45^30.5");
    EXPECT_DOUBLE_EQ(ToDecimal("0.78"), 0.78);
    EXPECT_DOUBLE_EQ(ToDecimal(" -122.309611"), -122.309611);
    // The locale's own separator is refused, not read as 0 or as 0.78.
    EXPECT_THROW(ToDecimal("0,78"), ConversionError);
    EXPECT_EQ(ToInteger("-1800"), -1800);
}

TEST_F(CommaLocale, APlanIsSavedAndLoadedWithThePoint) {
    TempDir dir;
    std::string flpn = dir.Dir("FLPN");
    Settings settings(dir / "Volmira.ini");
    WriteFile(settings.Path(), "[AIRCRAFT]\r\nCLBSPD=0.78\r\n");
    AircraftState aircraft;
    clsWaypoint plan;
    ResetPlan(plan, ReadAircraftProfile(settings));
    // The 0.78 comes from the settings file, so the settings reader has to ignore the locale as
    // well.
    EXPECT_EQ(plan.climbSpeed, 0.78);
    plan.model = "A320";
    plan.navData = "LOCALE";
    plan.climbVs = 2500;
    plan.cruiseSpeed = 0.79;
    plan.cruiseAltitude = 37000;
    plan.descentSpeed = 290.5;
    plan.descentVs = -2000;
    plan.depIdent = "EDDF";
    plan.depLat = 50.0333;
    plan.depLon = 8.5706;
    plan.arrIdent = "EDDM";
    AppendWaypoint(plan, WaypointArgs{"TABUM", "", "FIX", 49.5, 9.25, 0.78, 24000}, aircraft);

    ASSERT_TRUE(SavePlan(flpn, "LOCALE.VRT", plan));
    std::string text = ReadFile(JoinPath(flpn, "LOCALE.VRT"));
    // Speeds take six columns filled with zeros. Latitude and longitude begin with a column for
    // the sign, blank when positive.
    EXPECT_NE(text.find("000.78"), std::string::npos);
    EXPECT_NE(text.find(" 50.033300 008.570600"), std::string::npos);
    EXPECT_EQ(text.find(','), std::string::npos);

    clsWaypoint loaded;
    ProcedureLegCounts counts;
    PagedList pages;
    ASSERT_EQ(LoadPlan(flpn, "LOCALE.VRT", loaded, ReadAircraftProfile(settings), counts, aircraft,
                       pages),
              kLoadOk);
    EXPECT_EQ(loaded.climbSpeed, 0.78);
    EXPECT_EQ(loaded.descentSpeed, 290.5);
    // A reader that followed the locale would stop at the point and make 8 of 008.570600.
    EXPECT_EQ(loaded.depLon, 8.5706);
    EXPECT_EQ(loaded.wptSpeed[0], 0.78);
    EXPECT_EQ(loaded.wptLon[0], 9.25);
}

}  // namespace
