/*
 * Keeps a bounded record of where the aircraft flew and draws it over the planned route. Record
 * adds a position and its cross-track distance per sample, in two vectors that must stay equal in
 * length and order, and thins both when they are full. DrawTrackPicture builds the planned path,
 * fits one projection around path and flown track together, then draws lines, waypoints, scale bar
 * and figures through that projection. FiguresOf reduces the cross-track distances to the
 * statistics printed beside the bar.
 */
#include "flight_track.h"

#include <algorithm>
#include <cmath>

#include "app/core.h"
#include "display/font.h"
#include "guidance/guidance.h"
#include "navdata/format.h"

namespace volmira {
namespace {

constexpr Colour kBackground = kBlack;
constexpr Colour kPathColour = Rgb(255, 0, 255);  // the route's magenta
constexpr Colour kFlownColour = Rgb(0, 255, 0);
constexpr Colour kWaypointColour = Rgb(255, 255, 255);
constexpr Colour kScaleColour = Rgb(195, 195, 195);
constexpr int kMargin = 40;
constexpr double kPathStepNm = 0.2;
constexpr double kNmPerDegree = 60.0;
constexpr int kFiguresGapPx = 64;  // from the scale bar's label to the cross-track figures

// The planned path: from where route mode was engaged on the first leg, else from the
// departure airport, through every waypoint.
std::vector<GeoPoint> RouteOf(const Core& c) {
    const clsWaypoint& a = c.active;
    std::vector<GeoPoint> route;
    if (c.guidance.trackOriginIndex == 0)
        route.push_back({c.guidance.trackOriginLat, c.guidance.trackOriginLon});
    else if (a.depLat != 0 || a.depLon != 0)
        route.push_back({a.depLat, a.depLon});
    for (int i = 0; i < a.wptCount; ++i)
        route.push_back({a.wptLat[i], a.wptLon[i]});
    return route;
}

// North up: x east, y south, in pixels of one scale for both axes.
struct Projection {
    // The point lat0, lon0 lands on pixel x0, y0. A degree of latitude is 60 NM, and a degree of
    // longitude shrinks by cosLat: at 60 degrees north it is 30 NM. Latitude is subtracted the
    // other way round because picture rows count downwards.
    double lat0 = 0, lon0 = 0, cosLat = 1, pixelsPerNm = 1;
    double x0 = 0, y0 = 0;
    Point At(GeoPoint p) const {
        const double x = (p.lon - lon0) * kNmPerDegree * cosLat * pixelsPerNm;
        const double y = (lat0 - p.lat) * kNmPerDegree * pixelsPerNm;
        return {static_cast<int>(std::lround(x0 + x)), static_cast<int>(std::lround(y0 + y))};
    }
};

Projection Fit(const std::vector<GeoPoint>& all, int width, int height) {
    // The limits start inside out, so the first point sets all four. The list must not be empty,
    // or the centre and scale would come from these starting values; DrawTrackPicture returns
    // before that.
    double south = 90, north = -90, west = 180, east = -180;
    for (const GeoPoint& p : all) {
        south = std::min(south, p.lat);
        north = std::max(north, p.lat);
        west = std::min(west, p.lon);
        east = std::max(east, p.lon);
    }
    Projection pr;
    pr.lat0 = (south + north) / 2;
    pr.lon0 = (west + east) / 2;
    pr.cosLat = std::cos(ToRadians(pr.lat0));
    // At least 1 NM each way, so that a single point or a straight north-south line does not
    // divide by zero or scale up without limit.
    const double wideNm = std::max((east - west) * kNmPerDegree * pr.cosLat, 1.0);
    const double highNm = std::max((north - south) * kNmPerDegree, 1.0);
    // The tighter axis decides, so both fit inside the margins. In a picture of 640 by 640, 560
    // pixels remain: an area 56 NM wide and 28 NM high allows 10 and 20 pixels per NM, and 10 is
    // taken.
    pr.pixelsPerNm = std::min((width - 2 * kMargin) / wideNm, (height - 2 * kMargin) / highNm);
    pr.x0 = width / 2.0;
    pr.y0 = height / 2.0;
    return pr;
}

void DrawPoints(Picture& pic, const Projection& pr, const std::vector<GeoPoint>& points,
                const Pen& pen) {
    std::vector<Point> px;
    px.reserve(points.size());
    for (const GeoPoint& p : points)
        px.push_back(pr.At(p));
    if (px.size() >= 2) DrawPolyline(pic, px.data(), static_cast<int>(px.size()), pen);
}

// The largest of 1, 2, 5 times a power of ten that is at most a quarter of the width.
double ScaleBarNm(double widthNm) {
    double best = 1;
    // Candidates rise steadily, so the last one that fits is the largest. A width of 56 NM gives a
    // limit of 14: 0.1 up to 10 fit, 20 does not, and the result is 10.
    for (double decade = 0.1; decade <= 1000; decade *= 10)
        for (double f : {1.0, 2.0, 5.0})
            if (f * decade <= widthNm / 4) best = f * decade;
    return best;
}

}  // namespace

void FlightTrack::Record(const Core& c) {
    // A changed execution count starts a new track at full sampling rate.
    if (c.planExecutions != executions_) {
        executions_ = c.planExecutions;
        points_.clear();
        crossTracks_.clear();
        every_ = 1;
        skipped_ = 0;
    }
    // Before the first execution nothing is recorded.
    if (executions_ == 0) return;
    // Counts the calls since the last kept point: with every_ at 1 each call is kept, at 2 every
    // second one.
    if (++skipped_ < every_) return;
    skipped_ = 0;
    // Halves the record in place; kept never runs ahead of k, so no entry is overwritten before it
    // is read. From 8192 points, indices 0, 2 up to 8190 remain, 4096 in all. The point added next
    // would have been index 8192, so the spacing stays even across the join, and doubling every_
    // continues it.
    if (points_.size() >= kMaxPoints) {
        size_t kept = 0;
        for (size_t k = 0; k < points_.size(); k += 2, ++kept) {
            points_[kept] = points_[k];
            crossTracks_[kept] = crossTracks_[k];
        }
        points_.resize(kept);
        crossTracks_.resize(kept);
        every_ *= 2;
    }
    points_.push_back({c.aircraft.latitude, c.aircraft.longitude});
    const LnavDeviation x = CrossTrackOf(c.aircraft, c.active, c.guidance);
    // Distances are absolute values, so -1 cannot be mistaken for one; FiguresOf filters on the
    // sign.
    crossTracks_.push_back(c.guidance.lnav == LnavMode::Route && x.shown ? std::fabs(x.crossTrackNm)
                                                                         : -1.0);
}

CrossTrackFigures FiguresOf(const FlightTrack& track) {
    std::vector<double> xt;
    for (double x : track.CrossTracks())
        if (x >= 0) xt.push_back(x);
    CrossTrackFigures f;
    f.count = xt.size();
    if (xt.empty()) return f;
    std::sort(xt.begin(), xt.end());
    // Nearest rank in the sorted list, so each figure is a distance that was really recorded. With
    // 10 values, P50 is rank 5, index 4, and P95 is ceil(9.5) = 10, index 9. The list must not be
    // empty: rank 0 minus 1 would wrap round.
    auto rank = [&](double q) { return xt[static_cast<size_t>(std::ceil(q * xt.size())) - 1]; };
    f.p50 = rank(0.5);
    f.p95 = rank(0.95);
    f.max = xt.back();
    return f;
}

Picture DrawTrackPicture(const Core& c, const FlightTrack& track) {
    Picture pic(kTrackPictureWidth, kTrackPictureHeight, kBackground);
    const std::vector<GeoPoint> route = RouteOf(c);
    const bool holdsLeg = LnavTrackMode(c.settings);
    // The turns are rounded only when LNAV holds the leg, with a radius from the aircraft's
    // present state, so the same route can draw differently later in the flight. The course of the
    // origin is passed only when the route starts at that origin.
    const std::vector<GeoPoint> path =
        holdsLeg ? TrackPathPoints(route, TrackTurnRadiusNm(c.aircraft), kPathStepNm,
                                   c.guidance.trackOriginIndex == 0
                                       ? std::optional<double>(c.guidance.trackOriginCourse)
                                       : std::nullopt)
                 : route;
    // Flown points count in the fit as well, so a track far off the route still lies within the
    // picture.
    std::vector<GeoPoint> all = path;
    all.insert(all.end(), track.Points().begin(), track.Points().end());
    if (all.empty()) return pic;
    const Projection pr = Fit(all, pic.Width(), pic.Height());

    // Later drawing covers earlier: the flown line lies over the planned path, and the waypoint
    // marks and names over both.
    DrawPoints(pic, pr, path, Pen{kPathColour, 2});
    DrawPoints(pic, pr, track.Points(), Pen{kFlownColour, 1});
    const clsWaypoint& a = c.active;
    for (int i = 0; i < a.wptCount; ++i) {
        const Point p = pr.At({a.wptLat[i], a.wptLon[i]});
        const Rect mark{p.x - 2, p.y - 2, p.x + 3, p.y + 3};
        FillRect(pic, mark, kWaypointColour);
        GTextOut(c.assets.font, pic, p.x + 7, p.y - 6, a.wptIdent[i], kMediumWhite);
    }

    // The scale bar, bottom left, with its length in NM.
    const double nm = ScaleBarNm((pic.Width() - 2 * kMargin) / pr.pixelsPerNm);
    // The bar is at most a quarter of the 560 usable pixels, so 140, which leaves room to its
    // right for the label and the figures.
    const int length = static_cast<int>(std::lround(nm * pr.pixelsPerNm));
    const int y = pic.Height() - kMargin / 2;
    const Pen pen{kScaleColour, 1};
    DrawLine(pic, kMargin, y, kMargin + length + 1, y, pen);
    DrawLine(pic, kMargin, y - 4, kMargin, y + 1, pen);
    DrawLine(pic, kMargin + length, y - 4, kMargin + length, y + 1, pen);
    // Lengths under 1 NM need a decimal; as an integer, 0.5 would read 0 NM.
    const std::string label =
        (nm < 1 ? Format("%.1f", nm) : Format("%d", static_cast<int>(nm))) + " NM";
    GTextOut(c.assets.font, pic, kMargin + length + 8, y - 8, label, kMediumGray);
    const CrossTrackFigures xt = FiguresOf(track);
    if (xt.count > 0)
        GTextOut(c.assets.font, pic, kMargin + length + 8 + kFiguresGapPx, y - 8,
                 Format("XTK P50 %.2f  P95 %.2f  MAX %.2f NM", xt.p50, xt.p95, xt.max),
                 kMediumGray);
    GTextOut(c.assets.font, pic, kMargin, kMargin / 2 - 6,
             std::string("NORTH UP  LNAV ") + (holdsLeg ? "TRACK" : "DIRECT"), kMediumGray);
    return pic;
}

}  // namespace volmira
