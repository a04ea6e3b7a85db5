// The AIRCRAFT SETUP page: the performance values of the modified plan, shown and edited.
#pragma once

#include <cstdint>
#include <string>

namespace volmira {

struct CduContext;

void BuildAircraftPage(CduContext& cdu);
void AircraftLineSelect(CduContext& cdu, int key);

// A speed of the page: Mach (above 0, below 1) as ".78", knots as "%03.0f" ("250", "000").
std::string AircraftSpeedText(double speed);
// The cruise altitude: "%05d" below the transition altitude or below 10000 ft, else "FL350".
std::string CruiseAltitudeText(int32_t altitudeFt, int transitionAltitudeFt);
// The restriction altitude: "%5d" in the same cases, else "FL100".
std::string RestrictionAltitudeText(int32_t altitudeFt, int transitionAltitudeFt);

}  // namespace volmira
