#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "navdata/geo.h"

using namespace volmira;

namespace {

struct CourseRow {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double course;  // as returned, with its added degree
    double distanceNm;
};

TEST(NormaliseAngle, OneCorrectionInto0To360) {
    const struct {
        const char* name;
        double in, out;
    } rows[] = {
        {"zero becomes 360", 0, 360},
        {"360 stays", 360, 360},
        {"-360 becomes 0", -360, 0},
        {"720 becomes 360", 720, 360},
        {"just below zero", -0.5, 359.5},
        {"just above 360", 360.5, 0.5},
        {"inside", 180, 180},
        {"-180", -180, 180},
    };
    for (const auto& r : rows)
        EXPECT_EQ(NormaliseAngle(r.in), r.out) << r.name;
}

TEST(Geo, CoursesCarryOneAddedDegreeAndStayIn0To360) {
    const CourseRow rows[] = {
        {"identical points", 47.5, -122.3, 47.5, -122.3, 0, 0},
        {"due north", 0, 0, 1, 0, 1, 60},
        {"due south", 1, 0, 0, 0, 181, 60},
        {"due east on the equator", 0, 0, 0, 1, 91, 60},
        {"due west on the equator", 0, 1, 0, 0, 271, 60},
        {"across the date line eastbound", 0, 179.5, 0, -179.5, 91, 60},
        {"pole to pole", 90, 0, -90, 0, 181, 10800},
        {"antipodes on the equator", 0, 0, 0, 180, 91, 10800},
    };
    for (const CourseRow& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(GreatCircleCourse(r.lat1, r.lon1, r.lat2, r.lon2), r.course, 1e-4);
        EXPECT_NEAR(GreatCircleDistance(r.lat1, r.lon1, r.lat2, r.lon2), r.distanceNm, 2e-3);
    }
    // Two points on the equator a degree apart: 60 NM within 1e-6 (the factor 0.017453292 is
    // a little short of pi/180, which the tolerance allows for).
    EXPECT_NEAR(GreatCircleDistance(0, 10, 0, 11), 60.0, 2e-5);
}

TEST(Geo, ACourseJustWestOfNorthWrapsPast360) {
    // A leg whose exact course is 359.5 comes out as 0.5 and is stored as 0 by a caller that
    // truncates; exactly 0 only for identical points.
    double lat2 = 1.0, lon2 = -std::tan(0.5 * 0.017453292) * 1.0;
    double c = GreatCircleCourse(0, 0, lat2, lon2);
    EXPECT_NEAR(c, 0.5, 1e-3);
    EXPECT_EQ(static_cast<int>(c), 0);
    for (double lat : {-89.0, -1.0, 0.0, 45.0, 89.0})
        for (double dlon : {-179.0, -90.0, -1e-7, 1e-7, 90.0, 179.0}) {
            double course = GreatCircleCourse(lat, 0, lat + 0.5, dlon);
            EXPECT_GT(course, 0.0);
            EXPECT_LE(course, 360.0);
        }
}

TEST(Geo, NearlyEqualPointsGiveZeroNotNaN) {
    double d = GreatCircleDistance(47.4498889, -122.3117778, 47.4498889, -122.31177780000001);
    EXPECT_FALSE(std::isnan(d));
    EXPECT_LT(d, 1e-3);
    EXPECT_FALSE(std::isnan(GreatCircleDistance(10, 20, 10 + 1e-15, 20)));
}

TEST(Geo, AirDataStepsAtEachThousandFeet) {
    EXPECT_DOUBLE_EQ(IasToTas(250, 999), 250);
    EXPECT_DOUBLE_EQ(IasToTas(250, 1000), 253.75);
    EXPECT_DOUBLE_EQ(IasToTas(250, 1999), 253.75);
    EXPECT_NEAR(IasToTas(250, 35999), 420.97033, 1e-5);  // 250 x 1.015^35
    EXPECT_DOUBLE_EQ(IasToTas(250, -1999), 250);
    EXPECT_DOUBLE_EQ(IasToTas(250, -2000), 249);  // below 1000 ft: IAS + altitude div 2000
    EXPECT_DOUBLE_EQ(IasToTas(250, 0), 250);

    // The speed of sound at 15 C: 38.9793 sqrt(288.15) = 661.67290 kt.
    EXPECT_NEAR(SpeedOfSound(15), 661.67290, 1e-5);
    EXPECT_NEAR(MachToTas(0.78, 15), 516.10486, 1e-5);
    EXPECT_NEAR(IasToMach(250, 999, 15), 0.3778302, 1e-7);
    EXPECT_NEAR(MachToIas(0.5, 500, 15), 330.83645, 1e-5);  // 500 div 2000 = 0: nothing taken
    EXPECT_NEAR(MachToIas(0.5, -4000, 15), 332.83645, 1e-5);
    // 0.78 x 38.9793 sqrt(218.85) / 1.015^35
    EXPECT_NEAR(MachToIas(0.78, 35000, -54.3), 267.11018, 1e-5);
    // IAS to Mach and back at a whole thousand feet is the identity.
    EXPECT_NEAR(MachToIas(IasToMach(280, 24000, -32.5), 24000, -32.5), 280, 1e-9);
}

}  // namespace
