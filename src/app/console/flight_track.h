// The track flown, as the console keeps it from each refresh tick's position since the last
// EXEC, and its picture: north up and scaled to fit, the planned path (the legs, and the
// fly-by turns when route mode holds the leg), the waypoint names, the track flown and a scale
// bar in NM.
#pragma once

#include <cstdint>
#include <vector>

#include "display/picture.h"
#include "guidance/track_guidance.h"

namespace volmira {

struct Core;

class FlightTrack {
  public:
    static constexpr size_t kMaxPoints = 8192;

    // After a refresh tick: the aircraft's position (anew after an EXEC), and while LNAV flies
    // the route its cross-track from what it flies. When the memory is full every other point
    // is dropped and from then on only every other tick is kept.
    void Record(const Core& core);
    const std::vector<GeoPoint>& Points() const { return points_; }
    // The cross-track distances [NM, either side] of the points flown in route mode.
    const std::vector<double>& CrossTracks() const { return crossTracks_; }

  private:
    std::vector<GeoPoint> points_;
    std::vector<double> crossTracks_;  // per point; -1 where LNAV did not fly the route
    uint32_t executions_ = 0;
    uint32_t every_ = 1, skipped_ = 0;
};

inline constexpr int kTrackPictureWidth = 640;
inline constexpr int kTrackPictureHeight = 640;

// The median, 95th percentile and largest of the cross-track distances of the track flown in
// route mode [NM]; none flown: all 0 and `count` 0.
struct CrossTrackFigures {
    size_t count = 0;
    double p50 = 0, p95 = 0, max = 0;
};
CrossTrackFigures FiguresOf(const FlightTrack& track);

// The picture, with the cross-track figures beside the scale bar.
Picture DrawTrackPicture(const Core& core, const FlightTrack& track);

}  // namespace volmira
