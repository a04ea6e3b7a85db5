// The pixel layout of the navigation display in its two sizes. x to the right, y downwards
// from the top-left corner of the ND picture.
#pragma once

#include <array>

#include "display/picture.h"

namespace volmira {

struct NdLayout {
    int width, height;     // of the ND picture
    Point centre;          // projection centre: the aircraft's place on the screen
    Point aircraftSymbol;  // top-left of the aircraft symbol picture
    int roseRadius;        // R
    int longTickInner;     // inner end of a 10-degree tick
    int shortTickInner;    // inner end of a 5-degree tick
    int roseHalfSpan;      // degrees
    int labelShiftOneDigit, labelShiftTwoDigits;
    std::array<int, 3> rings;  // range ring radii
    int ringCount;
    Point rangeLabel;  // top-left in track-up
    Point groundSpeed, trueAirspeed;
    Rect tasBlankTo, tasBlankFrom;  // hides the TAS label (left, top, right, bottom exclusive)
    Point windText;
    Point windArrowCentre;
    int windArrowHalfLength, windArrowHeadRadius;
    Point trkLabel;
    Point headingValue;
    Point wptName, wptEta, wptDistance;
    Point lnav, vnav;
    Point wptLabel, rngLabel;
    Point northMark;
    std::array<Point, 7> headingPointer;  // (dx, dy)
    int styleValues;                      // gray values and rose labels
    int styleRangeLabel;
    int styleWptName;                    // active waypoint name
    int styleHeading;                    // heading or track value
    int styleRunway;                     // runway names
    int styleWaypoint;                   // waypoint names on the map
    int altitudeArcFrom, altitudeArcTo;  // degrees
};

const NdLayout& NormalLayout();
const NdLayout& MiniLayout();
inline const NdLayout& LayoutFor(bool mini) {
    return mini ? MiniLayout() : NormalLayout();
}

}  // namespace volmira
