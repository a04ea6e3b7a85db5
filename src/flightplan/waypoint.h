// The flight plan: aircraft profile, departure and arrival, up to 512 waypoints with the legs
// that end at them, the active waypoint and the vertical profile EXEC computes. What the other
// layers work out from it at each refresh is theirs: the ND's projection (display), the times
// and the last passage (guidance), the PLN centre (the CDU's page state). Two instances live for
// the whole run: the active plan and the modified plan.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace volmira {

inline constexpr int kMaxWaypoints = 512;

template <typename T>
using WaypointArray = std::array<T, kMaxWaypoints>;

class clsWaypoint {
  public:
    clsWaypoint();  // texts empty, ResetPlan
    virtual ~clsWaypoint();

    // Aircraft profile (the AIRCRAFT values).
    std::string model;
    std::string navData;              // the plan's name, also its file name
    double climbSpeed = 0;            // kt, or Mach when between 0 and 1
    int32_t climbVs = 0;              // ft/min
    double cruiseSpeed = 0;           // kt or Mach
    int32_t cruiseAltitude = 0;       // ft
    double descentSpeed = 0;          // kt or Mach
    int32_t descentVs = 0;            // ft/min, held negative
    int32_t restrictionSpeed = 0;     // kt
    int32_t restrictionAltitude = 0;  // ft

    // Departure (from an apt.txt runway record).
    std::string depIdent;           // 4 characters
    std::string depName;            // 24 characters
    std::string depRunway;          // 3 characters
    double depLat = 0, depLon = 0;  // degrees; 0, 0 when none
    int32_t depRunwayHeading = 0;   // degrees (a 16-bit value)
    int32_t depRunwayLength = 0;    // ft
    std::string depIlsFreq;
    int32_t depIlsCourse = 0;  // degrees
    std::string sidName;

    // Arrival.
    std::string arrIdent;
    std::string arrName;
    double arrLat = 0, arrLon = 0;
    std::string arrRunway;
    int32_t arrRunwayHeading = 0;
    int32_t arrRunwayLength = 0;
    std::string arrIlsFreq;
    int16_t arrIlsCourse = 0;
    std::string starName;

    // Waypoints: element i is waypoint i and the leg that ends at it.
    WaypointArray<std::string> wptIdent;
    WaypointArray<std::string> wptName;
    WaypointArray<std::string> wptKind;
    WaypointArray<double> wptLat{};
    WaypointArray<double> wptLon{};
    WaypointArray<double> wptSpeed{};     // kt or Mach; -1 none
    WaypointArray<double> wptAltitude{};  // whole feet; -1 none
    WaypointArray<std::string> wptFreq;
    WaypointArray<std::string> wptSegment;  // "WPT", "SID", "STA"
    WaypointArray<double> legMagCourse{};   // whole degrees, not brought into (0, 360]
    WaypointArray<double> legDistance{};    // NM
    WaypointArray<uint8_t> wptPredicted{};
    WaypointArray<double> legTrueCourse{};  // whole degrees
    WaypointArray<std::string> wptSourceKind;
    // The declination of the VOR tuned on the leg [degrees east], when the course is set against
    // the station's own declination ([FMS] OBSREF=STATION and DATA/navdecl.txt knows it): filled
    // on EXEC, carried along with the navaid the vertical profile hands on; not kept in plan
    // files. Known 0: the course is set against the aircraft's variation.
    WaypointArray<double> wptStationDeclination{};
    WaypointArray<uint8_t> wptStationDeclinationKnown{};

    // Route state and derived values.
    int32_t wptCount = 0;
    int32_t activeIndex = -1;
    double routeDistance = 0;  // NM, the length of the legs: departure to the last waypoint
    // The top of climb and top of descent of the vertical profile (guidance/vertical_profile.h).
    double tcDistance = 0;
    int32_t tcLegIndex = -1;
    double tdDistance = 0;
    int32_t tdLegIndex = -1;
};

}  // namespace volmira
