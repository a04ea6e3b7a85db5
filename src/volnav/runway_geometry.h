// The heading and length of a runway end from the positions of its two ends.
#pragma once

#include "volnav/source_data.h"

namespace volmira::volnav {

// True great-circle course from a to b, degrees in [0, 360).
double TrueCourse(LatLon a, LatLon b);
// Great-circle distance in feet on a sphere of the earth's mean radius.
double DistanceFeet(LatLon a, LatLon b);
// The point `feet` from `from` along the true course `courseTrue` (degrees), on the same sphere.
LatLon Destination(LatLon from, double courseTrue, double feet);
// Degrees as the data files hold them: truncated toward zero to a whole number and brought into
// 1 to 360 (a course of 0.4 is 360).
int WholeDegrees(double degrees);

}  // namespace volmira::volnav
