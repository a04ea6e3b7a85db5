/*
 * Repaints the whole navigation display into assets.nd on each call of DrawNavDisplay, layer by
 * layer, so a later step covers an earlier one. The map marks or north mark and the plans come
 * first, then the compass rose, the head picture, and last the values and annunciators. The
 * helpers share one Frame, which bundles the scene, the target picture, the layout and the
 * projection centre. DrawPlans also projects the plans on the way, writing the results through the
 * scene's projection reference before the drawing helpers read them.
 */
#include "display/nd_draw.h"

#include <array>
#include <cmath>
#include <string>

#include "display/font.h"
#include "display/nd_projection.h"
#include "guidance/guidance.h"
#include "navdata/format.h"
#include "navdata/geo.h"
#include "navdata/text.h"

namespace volmira {

namespace {

constexpr Colour kTrackLine = Rgb(128, 128, 128);
constexpr Colour kRose = Rgb(195, 195, 195);
constexpr Colour kHeadingPointer = Rgb(235, 235, 235);
constexpr Colour kWindHead = Rgb(255, 255, 255);
constexpr Colour kRoute = Rgb(255, 0, 255);
constexpr Colour kHighlightedPoint = Rgb(255, 255, 0);
constexpr Colour kPlainPoint = Rgb(195, 195, 195);
constexpr Colour kAltitudeArc = Rgb(40, 168, 40);
// The cross-track is shown from this many NM.
constexpr double kShownCrossTrackNm = 0.1;
// Characters of the active waypoint's distance field.
constexpr int kDistanceCells = 7;
// The altitude arc: a circle of this radius [pixels] whose top is where the altitude is reached.
constexpr int kAltitudeArcRadiusPx = 80;

inline int Trunc(double v) {
    return ToPixel(v);
}
inline double Sin(double deg) {
    return std::sin(deg * kDegToRad);
}
inline double Cos(double deg) {
    return std::cos(deg * kDegToRad);
}

// 0 from the simulator means north: drawn as 360.
inline double UpValue(double v) {
    return v == 0 ? 360.0 : v;
}

// Holds references only, so it must not outlive the DrawNavDisplay call that builds it. The two
// sprites are made once here and reused for each waypoint of both plans.
struct Frame {
    const NdScene& core;
    Picture& pic;
    const NdLayout& l;
    const DisplayAssets& a;
    int cx, cy;
    // imgSymm with imgSymOn or imgSymOff, drawn for every waypoint.
    Sprite symOn{a.symMask, a.symOn}, symOff{a.symMask, a.symOff};
};

// Picks the points drawn as a bare pixel without a name. A segment of "WPT" rules this out
// whatever the kind; otherwise the kinds "DMV", "DMN" and blank qualify.
bool IsProcedurePoint(const clsWaypoint& p, int i) {
    if (p.wptSegment[i] == "WPT") return false;
    const std::string kind = Trim(p.wptKind[i]);
    return kind == "DMV" || kind == "DMN" || kind.empty();
}

// Expects pr to hold the projection of this same plan, made beforehand. A highlighted index of -1
// lights no point.
void DrawRoute(Frame& f, const clsWaypoint& p, const NdProjection& pr, bool dotted,
               int highlighted) {
    // The count is capped because the plan's and the projection's arrays are walked up to
    // kMaxWaypoints.
    const int n = std::min(p.wptCount, kMaxWaypoints);
    if (n >= 2) {
        std::array<Point, kMaxWaypoints> pts;
        for (int i = 0; i < n; ++i)
            pts[i] = {pr.screenPos[i].x, pr.screenPos[i].y};
        // Points far outside the picture stay in the line, since a leg between two of them may
        // still cross it; only the symbols and names below are skipped. Drawing the line first
        // leaves the symbols on top.
        DrawPolyline(f.pic, pts.data(), n, Pen{kRoute, 1, dotted});
    }
    for (int i = 0; i < n; ++i) {
        const int x = pr.screenPos[i].x, y = pr.screenPos[i].y;
        // Nothing of a point this far off can reach the picture (names are at most a few
        // cells long).
        if (x < -200 || y < -20 || x > f.pic.Width() + 10 || y > f.pic.Height() + 10) continue;
        const bool lit = i == highlighted;
        if (IsProcedurePoint(p, i)) {
            f.pic.SetPixel(x, y, lit ? kHighlightedPoint : kPlainPoint);
            continue;
        }
        (lit ? f.symOn : f.symOff).Draw(f.pic, x - 3, y - 3);
        GTextOut(f.a.font, f.pic, x + 4, y - 3, p.wptIdent[i], f.l.styleWaypoint);
    }
}

// s[1] and s[2] are the two ends of the runway, joined by the wide line. s[0] and s[3] lie 10 NM
// beyond them, so the dotted lines are the extended centreline on either side. The name goes
// beside the midpoint.
void DrawRunway(Frame& f, const std::array<ScreenPoint, 4>& s, const std::string& name) {
    const Pen dotted{kRose, 1, true}, wide{kRose, 2, false};
    DrawLine(f.pic, s[0].x, s[0].y, s[1].x, s[1].y, dotted);
    DrawLine(f.pic, s[2].x, s[2].y, s[3].x, s[3].y, dotted);
    DrawLine(f.pic, s[1].x, s[1].y, s[2].x, s[2].y, wide);
    GTextOut(f.a.font, f.pic, (s[1].x + s[2].x) / 2 + 3, (s[1].y + s[2].y) / 2 - 3, name,
             f.l.styleRunway);
}

void DrawRunways(Frame& f, const clsWaypoint& p, const NdProjection& pr) {
    // The projection fills a runway's points under this same condition and otherwise leaves them
    // zero, so without the test a runway would be drawn at the picture's corner.
    if (HasDepartureRunway(p)) DrawRunway(f, pr.depRunway, p.depRunway);
    if (HasArrivalRunway(p)) DrawRunway(f, pr.arrRunway, p.arrRunway);
}

void DrawProfileMarks(Frame& f, const NdProjection& pr) {
    // PlaceProfileMarks puts a mark that has no leg at (10000, 10000), far off the picture, so no
    // test for a missing mark is needed here.
    MaskedBlit(f.pic, pr.tcMark.x - 2, pr.tcMark.y - 2, f.a.tcMask, f.a.tc);
    MaskedBlit(f.pic, pr.tdMark.x - 2, pr.tdMark.y - 2, f.a.tdMask, f.a.td);
}

// Both plans in one manner: the pending modification (dotted) under the active route.
void DrawPlans(Frame& f, bool plan, double refLat, double refLon, int upAngle) {
    const NdScene& c = f.core;
    const NdView& view = c.nd.view;
    // Projects and draws in one go; the waypoints lambda below only projects, because DrawRoute
    // needs more arguments than it has.
    auto runways = [&](const clsWaypoint& p, NdProjection& pr) {
        if (plan)
            PlanProjectRunways(p, view, refLat, refLon, pr);
        else
            MapProjectRunways(p, view, refLat, refLon, upAngle, pr);
        DrawRunways(f, p, pr);
    };
    auto waypoints = [&](const clsWaypoint& p, NdProjection& pr) {
        if (plan)
            PlanProjectWaypoints(p, view, refLat, refLon, pr);
        else
            MapProjectWaypoints(p, view, refLat, refLon, upAngle, pr);
    };
    // The modified plan goes first so that the active route is painted over it. Its runways appear
    // even while it has no waypoints, whereas the active plan shows nothing until it has one.
    if (c.execLamp) {
        NdProjection& pr = c.projection.modified;
        runways(c.modified, pr);
        if (c.modified.wptCount > 0) {
            waypoints(c.modified, pr);
            // The first point of the modification is lit only while there is no active route to
            // carry the highlight.
            DrawRoute(f, c.modified, pr, true, c.active.wptCount == 0 ? 0 : -1);
        }
    }
    if (c.active.wptCount > 0) {
        NdProjection& pr = c.projection.active;
        runways(c.active, pr);
        waypoints(c.active, pr);
        DrawRoute(f, c.active, pr, false, c.active.activeIndex);
        // The marks are interpolated between screen points of waypoints and runway thresholds, so
        // both projections above must be done first.
        PlaceProfileMarks(c.active, pr);
        DrawProfileMarks(f, pr);
    }
}

const char* RangeLabel(double scale) {
    // The label is the range at the 80-pixel ring: 80 / 16 = 5 NM, 80 / 0.25 = 320 NM. Comparing
    // doubles exactly works because these scales are powers of two, which halving and doubling
    // keep exact. Any other scale gives a null pointer, and the caller then draws no label.
    if (scale == 16) return "  5";
    if (scale == 8) return " 10";
    if (scale == 4) return " 20";
    if (scale == 2) return " 40";
    if (scale == 1) return " 80";
    if (scale == 0.5) return "160";
    if (scale == 0.25) return "320";
    return nullptr;
}

void DrawMapMarks(Frame& f, bool trackUp) {
    const AircraftState& s = f.core.aircraft;
    const NdLayout& l = f.l;
    const Pen pen{kTrackLine};
    // With heading 90 and track 100 this is 10, so in heading-up the track line leans 10 degrees
    // to the right. A difference across north needs no wrapping, as it only goes into sine and
    // cosine.
    const double a = s.magTrack - s.magHeading;  // track relative to heading, degrees
    // Track line.
    if (trackUp)
        DrawLine(f.pic, f.cx, f.cy, f.cx, f.cy - l.roseRadius, pen);
    else
        DrawLine(f.pic, f.cx, f.cy, f.cx + Trunc(l.roseRadius * Sin(a)),
                 f.cy - Trunc(l.roseRadius * Cos(a)), pen);
    Blit(f.pic, l.aircraftSymbol.x, l.aircraftSymbol.y, f.a.NdPictures(f.core.nd.mini).tri);
    // Range rings, or ticks across the track line.
    for (int i = 0; i < l.ringCount; ++i) {
        const int r = l.rings[i];
        if (f.core.nd.rangeArcs == 1) {
            DrawArc(f.pic, f.cx, f.cy, r, 0.0, kPi, pen);
        } else if (trackUp) {
            DrawLine(f.pic, f.cx - 1, f.cy - r, f.cx + 2, f.cy - r, pen);
        } else {
            // The same short tick as in track-up, from (-1, -r) to (2, -r), turned by a around the
            // centre; at a = 0 both branches give the same line.
            const double sa = Sin(a), ca = Cos(a);
            DrawLine(f.pic, f.cx + Trunc(r * sa - ca), f.cy + Trunc(-sa - r * ca),
                     f.cx + Trunc(r * sa + 2 * ca), f.cy + Trunc(2 * sa - r * ca), pen);
        }
    }
    if (const char* label = RangeLabel(f.core.nd.view.scale)) {
        int x = l.rangeLabel.x, y = l.rangeLabel.y;
        if (!trackUp) {
            const double dx = x - f.cx, dy = y - f.cy;
            // Turns the label's position with the track line while the text itself stays upright.
            // An offset of (10, -80) at a = 90 becomes (80, 10), to the right of the centre.
            x = f.cx + Trunc(Cos(a) * dx - Sin(a) * dy);
            y = f.cy + Trunc(Sin(a) * dx + Cos(a) * dy);
        }
        GTextOut(f.a.font, f.pic, x, y, label, l.styleRangeLabel);
    }
}

void DrawAltitudeArc(Frame& f) {
    const NdScene& c = f.core;
    // A distance of -1, meaning no arc, already fails the first test; the autopilot must also have
    // an altitude set and its altitude hold on.
    if (!(c.altitudeArcDistance > 0 && c.aircraft.apAltitude > 0 && c.aircraft.apAltitudeHold))
        return;
    // The circle's centre lies one radius below the point to mark. For 10 NM at scale 4 it is at
    // cy + 80 - 40, which puts the top of the arc 40 pixels above the aircraft.
    const int y = Trunc(f.cy + kAltitudeArcRadiusPx - c.altitudeArcDistance * c.nd.view.scale);
    DrawArc(f.pic, f.cx, y, kAltitudeArcRadiusPx, f.l.altitudeArcFrom * kPi / 180,
            f.l.altitudeArcTo * kPi / 180, Pen{kAltitudeArc});
}

void DrawRose(Frame& f, double u) {
    const NdLayout& l = f.l;
    const Pen pen{kRose};
    // Both limits are multiples of 5, which the tests on label % 10 and label % 30 rely on.
    const int from = 5 * Trunc((u - l.roseHalfSpan) / 5), to = 5 * Trunc((u + l.roseHalfSpan) / 5);
    for (int k = from; k <= to; k += 5) {
        // Only the label is wrapped; k itself may run below 0 or past 360 so that the loop crosses
        // north without a break. At k = -30 the label is 330, printed as "33". One wrap is enough
        // while the span stays within a full turn of 0 to 360.
        int label = k < 0 ? k + 360 : k >= 360 ? k - 360 : k;
        const double t = k - u, st = Sin(t), ct = Cos(t);
        const int ox = f.cx + Trunc(l.roseRadius * st), oy = f.cy - Trunc(l.roseRadius * ct);
        // Odd multiples of 5 get the short tick, the tens a long one, and every 30 degrees also a
        // number.
        if (label % 10 == 5) {
            DrawLine(f.pic, ox, oy, f.cx + Trunc(l.shortTickInner * st),
                     f.cy - Trunc(l.shortTickInner * ct), pen);
            continue;
        }
        const int r = l.longTickInner;
        DrawLine(f.pic, ox, oy, f.cx + Trunc(r * st), f.cy - Trunc(r * ct), pen);
        if (label % 30 == 0) {
            // The printed number is label / 10, so labels under 100 (0, 30, 60, 90) have one digit
            // and need the smaller centring shift's own value.
            const int shift = label < 100 ? l.labelShiftOneDigit : l.labelShiftTwoDigits;
            GTextOut(f.a.font, f.pic, f.cx + Trunc(r * st) - shift, f.cy - Trunc((r - 4) * ct),
                     Format("%d", label / 10), l.styleValues);
        }
    }
}

void DrawHeadingPointer(Frame& f) {
    const AircraftState& s = f.core.aircraft;
    const double q = s.magHeading - s.magTrack, sq = Sin(q), cq = Cos(q);
    std::array<Point, 7> pts;
    for (int i = 0; i < 7; ++i) {
        const double dx = f.l.headingPointer[i].x;
        // The layout gives the pointer relative to the top of the rose; subtracting the radius
        // makes it relative to the centre, around which it is turned. With heading 350 and track
        // 10, q is 340, so the pointer sits 20 degrees left of the top.
        const double dy = f.l.headingPointer[i].y - f.l.roseRadius;
        pts[i] = {f.cx + Trunc(cq * dx - sq * dy), f.cy + Trunc(sq * dx + cq * dy)};
    }
    DrawPolyline(f.pic, pts.data(), 7, Pen{kHeadingPointer});
}

void DrawSpeedsAndWind(Frame& f, double u) {
    const NdScene& c = f.core;
    const AircraftState& s = c.aircraft;
    const NdLayout& l = f.l;
    const bool fs6 = c.simVersion == "FS6";
    GTextOut(f.a.font, f.pic, l.groundSpeed.x, l.groundSpeed.y, Format("%3d", s.groundSpeed),
             l.styleValues);
    if (!fs6 && s.trueAirspeed < 100 && s.onGround) {
        // Source and destination are the same picture, so this copies what is already painted and
        // has to run after the background and the head picture.
        StretchCopy(f.pic, l.tasBlankTo, f.pic, l.tasBlankFrom);
    } else {
        GTextOut(f.a.font, f.pic, l.trueAirspeed.x, l.trueAirspeed.y, Format("%3d", s.trueAirspeed),
                 l.styleValues);
    }
    // Both cases need a true airspeed of 100 or more. FS6 asks for nothing else; the others must
    // also be airborne with a wind of at least 5.
    if (!(s.trueAirspeed >= 100 && (fs6 || (!s.onGround && s.windSpeed >= 5)))) return;
    const double dir = MagneticFromTrue(s, s.windDirection);
    GTextOut(f.a.font, f.pic, l.windText.x, l.windText.y,
             Format("%03d", dir) + "^/" + Trim(Format("%3d", s.windSpeed)), l.styleValues);
    // The wind direction says where the wind comes from, and taking off 180 makes the arrow's tip
    // point where it blows. From 270 with u = 360, w is -270, the same as 90, so the tip is on the
    // right.
    const double w = s.windDirection - u - 180;
    const int ax = l.windArrowCentre.x, ay = l.windArrowCentre.y;
    const int len = l.windArrowHalfLength, head = l.windArrowHeadRadius;
    const int px = ax + Trunc(len * Sin(w)), py = ay - Trunc(len * Cos(w));
    DrawLine(f.pic, px, py, ax - Trunc(len * Sin(w)), ay + Trunc(len * Cos(w)), Pen{kRose});
    // Each stroke runs from the tip to a point on a circle of radius head around the arrow's
    // centre, 8 degrees to either side of the shaft.
    for (double side : {8.0, -8.0})
        DrawLine(f.pic, px, py, ax + Trunc(head * Sin(w + side)), ay - Trunc(head * Cos(w + side)),
                 Pen{kWindHead});
}

void DrawWaypointBlock(Frame& f) {
    const NdScene& c = f.core;
    const clsWaypoint& p = c.active;
    // Guards the array access below; without a usable index the block is left blank.
    if (p.activeIndex < 0 || p.activeIndex >= kMaxWaypoints) return;
    const NdLayout& l = f.l;
    // On the runway leg the name, distance and ETA all switch to the arrival together, so the
    // block never mixes two targets.
    const bool runwayLeg = c.guidance.runwayLeg != 0;
    const std::string& name = runwayLeg ? p.arrIdent : p.wptIdent[p.activeIndex];
    const RouteTimes& t = c.times;
    const double range = runwayLeg ? t.routeDistance : t.activeRange;
    const std::string& eta = runwayLeg ? t.destEtaText : t.toEtaText;
    GTextOut(f.a.font, f.pic, l.wptName.x, l.wptName.y, name, l.styleWptName);
    // The padding guarantees at least 7 characters, of which the last 7 are kept, so the number
    // stays right-aligned: 12.3 becomes three spaces and "12.3".
    GTextOut(f.a.font, f.pic, l.wptDistance.x, l.wptDistance.y,
             Right("     " + Format("%5.1f", range), 7), l.styleValues);
    // The first two and last two characters go around a colon: "1435" is shown as "14:35".
    GTextOut(f.a.font, f.pic, l.wptEta.x, l.wptEta.y, Left(eta, 2) + ":" + Right(eta, 2),
             l.styleValues);
}

// The cross-track from what LNAV flies, in MAP mode under the waypoint data, from 0.1 NM: one
// line below the distance, ending where the distance ends, e.g. "XTK 0.3R", on the display
// colour (the compass rose runs there).
void DrawCrossTrack(Frame& f) {
    const NdScene& c = f.core;
    const LnavDeviation x = CrossTrackOf(c.aircraft, c.active, c.guidance);
    const double nm = std::fabs(x.crossTrackNm);
    if (!x.shown || nm < kShownCrossTrackNm) return;
    const NdLayout& l = f.l;
    // Dropping the decimal from 100 NM keeps the text short. A positive cross-track is marked R, a
    // negative one L.
    const std::string text =
        "XTK " + Format(nm < 100 ? "%.1f" : "%.0f", nm) + (x.crossTrackNm > 0 ? "R" : "L");
    const int size = l.styleValues / 10, cell = CellWidth(size);
    // The text is anchored at its right end, so a longer one grows to the left: the 8 characters
    // of "XTK 0.3R" start one cell left of the 7-cell distance field.
    const int right = l.wptDistance.x + kDistanceCells * cell;
    const int left = right - static_cast<int>(text.size()) * cell;
    // Repeats the step from the ETA line to the distance line, so the spacing follows the layout
    // of either size.
    const int top = l.wptDistance.y + (l.wptDistance.y - l.wptEta.y);
    const Rect under{left - 1, top - 1, right + 1, top + CellHeight(size)};
    FillRect(f.pic, under, c.nd.displayColour);
    GTextOut(f.a.font, f.pic, left, top, text, l.styleValues);
}

}  // namespace

double RangeAtRing(double scale) {
    return kRangeRingPx / scale;
}

void DrawNavDisplay(const NdScene& c) {
    DisplayAssets& a = c.assets;
    const NdLayout& l = c.nd.layout;
    const NdSizePictures& sized = a.NdPictures(c.nd.mini);
    const AircraftState& s = c.aircraft;
    Picture& pic = a.nd;
    // Overwrites the previous frame entirely. pic refers to assets.nd itself, so each later step
    // draws straight into the result.
    pic = sized.background;
    Frame f{c, pic, l, a, l.centre.x, l.centre.y};
    const bool trackUp = c.nd.orientation == kTrackUp;
    // The rose and the heading value use the magnetic angle, while the map is turned by the true
    // one in m, because the projected bearings are true courses.
    const double u = UpValue(trackUp ? s.magTrack : s.magHeading);
    const int m = Trunc(UpValue(trackUp ? s.trueTrack : s.trueHeading));

    if (c.nd.mode == kNdMap) {
        DrawMapMarks(f, trackUp);
        DrawAltitudeArc(f);
        DrawPlans(f, false, s.latitude, s.longitude, m);
    } else {
        const clsWaypoint& mod = c.modified;
        double refLat = s.latitude, refLon = s.longitude;
        const int k = c.plnCentre;
        // The plan is centred on the chosen waypoint of the modified plan; if that plan is empty
        // or the index is out of range, the aircraft's position stays the reference.
        if (mod.wptCount > 0 && k >= 0 && k < kMaxWaypoints) {
            refLat = mod.wptLat[k];
            refLon = mod.wptLon[k];
        }
        DrawPlans(f, true, refLat, refLon, 0);
        Blit(pic, l.northMark.x, l.northMark.y, sized.north);
    }
    DrawRose(f, u);
    if (trackUp) DrawHeadingPointer(f);
    // Painted after the routes and the rose so that it covers what ran into its area, and before
    // the values, which would otherwise disappear under it.
    MaskedBlit(pic, 0, 0, sized.headMask, sized.head);
    DrawSpeedsAndWind(f, u);
    if (trackUp) Blit(pic, l.trkLabel.x, l.trkLabel.y, sized.trk);
    GTextOut(a.font, pic, l.headingValue.x, l.headingValue.y, Format("%03d", u), l.styleHeading);
    DrawWaypointBlock(f);
    // Comes after the rose, because it clears its own strip of the picture before writing.
    if (c.nd.mode == kNdMap) DrawCrossTrack(f);
    const Picture& lnav = c.guidance.lnav == LnavMode::Direct  ? a.lnavOn1
                          : c.guidance.lnav == LnavMode::Route ? a.lnavOn2
                                                               : a.lnavOff;
    Blit(pic, l.lnav.x, l.lnav.y, lnav);
    Blit(pic, l.vnav.x, l.vnav.y, c.guidance.vnav == VnavMode::On ? a.vnavOn : a.vnavOff);
    Blit(pic, l.wptLabel.x, l.wptLabel.y, sized.wpt);
    Blit(pic, l.rngLabel.x, l.rngLabel.y, sized.rng);
}

}  // namespace volmira
