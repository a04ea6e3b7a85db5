// Plans, aircraft states and cores for the display tests: real positions around Seattle and
// Portland, legs worked out with the great-circle functions (as the route operations would).
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "app/core.h"
#include "app/glue.h"
#include "app/headless/headless_shell.h"
#include "display/nd_controls.h"
#include "flightplan/waypoint.h"
#include "navdata/geo.h"
#include "support/plans.h"

namespace volmira::test {

struct Place {
    const char* ident;
    double lat, lon;
    const char* segment = "WPT";
    const char* kind = "VOR";
};

// KSEA 16L ... KPDX 10R by the VORs, with two SID points (one a DME fix drawn as a dot).
inline const Place kSeaToPdx[] = {
    {"SEA", 47.43536111, -122.30961111, "SID", "VOR"},
    {"D160", 47.30000000, -122.25000000, "SID", "DMV"},
    {"TCM", 47.14766667, -122.47502778},
    {"OLM", 46.97163889, -122.90183333},
    {"BTG", 45.74780556, -122.59152778},
    {"PDX", 45.59369444, -122.60627778},
};

inline void AddWaypoint(clsWaypoint& p, const Place& w) {
    const int i = p.wptCount++;
    p.wptIdent[i] = w.ident;
    p.wptName[i] = w.ident;
    p.wptKind[i] = w.kind;
    p.wptSegment[i] = w.segment;
    p.wptLat[i] = w.lat;
    p.wptLon[i] = w.lon;
    double fromLat = i == 0 ? p.depLat : p.wptLat[i - 1];
    double fromLon = i == 0 ? p.depLon : p.wptLon[i - 1];
    p.legDistance[i] = GreatCircleDistance(fromLat, fromLon, w.lat, w.lon);
    p.legTrueCourse[i] = static_cast<int>(GreatCircleCourse(fromLat, fromLon, w.lat, w.lon));
}

// Departure KSEA 16L and arrival KPDX 10R from the X-Plane runway records.
inline void SetRunways(clsWaypoint& p) {
    SetDeparture(p, {"KSEA", 47.46379733, -122.30775222, "16L",
                     static_cast<int>(
                         GreatCircleCourse(47.46379733, -122.30775222, 47.43117533, -122.30804122)),
                     11901});
    SetArrival(p, {"KPDX", 45.59515000, -122.62147200, "10R",
                   static_cast<int>(
                       GreatCircleCourse(45.59515000, -122.62147200, 45.58051400, -122.58390300)),
                   11000});
}

inline void MakeSeaToPdx(clsWaypoint& p) {
    p.wptCount = 0;
    SetRunways(p);
    for (const Place& w : kSeaToPdx)
        AddWaypoint(p, w);
    p.activeIndex = 2;
    p.tcLegIndex = 2;  // on TCM - OLM
    p.tcDistance = 12.0;
    p.tdLegIndex = 4;  // on OLM - BTG, 30 NM before BTG
    p.tdDistance = 30.0;
}

// The route as the active plan, with the times of a refresh along it.
inline void MakeActiveSeaToPdx(Core& c) {
    MakeSeaToPdx(c.active);
    c.times.activeRange = 12.4;
    c.times.toEtaText = "1432";
    c.times.routeDistance = 128.7;
    c.times.destEtaText = "1518";
}

// Climbing out south of Seattle, heading 172 with 8 degrees of drift to the left.
inline void SetCruise(AircraftState& s) {
    s.latitude = 47.30;
    s.longitude = -122.38;
    s.trueHeading = 188;
    s.magHeading = 172;
    s.trueTrack = 180;
    s.magTrack = 164;
    s.trueAirspeed = 290;
    s.groundSpeed = 262;
    s.windSpeed = 35;
    s.windDirection = 230;
    s.altitude = 14000;
    s.onGround = false;
}

// A core whose program directory is a fresh temporary folder (for Volmira.ini).
struct TestCore {
    HeadlessShell shell;
    Core core{shell};
    std::filesystem::path dir;

    explicit TestCore(const std::string& name, bool mini = false,
                      const std::string& displayColour = "") {
        // The random part keeps two test runs at once on one machine out of each other's way.
        dir = std::filesystem::temp_directory_path() /
              ("volmira-display-" + name + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        core.SetExeDir(dir.string());
        if (!displayColour.empty()) core.settings.WriteString("COLORS", "DISPLAY", displayColour);
        core.simVersion = "FS2000";
        SetupNdSize(core, mini);
    }
    ~TestCore() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace volmira::test
