#include "display/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "navdata/geo.h"

namespace volmira {

int ToPixel(double v) {
    if (!(v > -kFarPixel)) return std::isnan(v) ? 0 : -kFarPixel;
    if (!(v < kFarPixel)) return kFarPixel;
    return static_cast<int>(v);
}

namespace {

constexpr double kTwoPi = 2 * kPi;
// The dot pattern of dotted pens: two pixels drawn, two left out.
constexpr int kDotOn = 2, kDotPeriod = 4;

inline void PenPixel(Picture& dst, int x, int y, const Pen& pen) {
    dst.SetPixel(x, y, pen.colour);
    if (pen.width >= 2) {
        dst.SetPixel(x + 1, y, pen.colour);
        dst.SetPixel(x, y + 1, pen.colour);
        dst.SetPixel(x + 1, y + 1, pen.colour);
    }
}

// Bresenham from (x0, y0) to (x1, y1) without the end point; `phase` counts the pixels of the
// dot pattern along a polyline.
void Line(Picture& dst, int x0, int y0, int x1, int y1, const Pen& pen, int& phase) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // Far-off points (a waypoint hundreds of miles off the picture) are walked only while the
    // line can still touch the picture: beyond that every step is invisible.
    const int w = dst.Width(), h = dst.Height();
    while (x0 != x1 || y0 != y1) {
        if (!pen.dotted || (phase % kDotPeriod) < kDotOn) PenPixel(dst, x0, y0, pen);
        ++phase;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
        if ((x0 < -2 && sx < 0) || (x0 > w + 1 && sx > 0) || (y0 < -2 && sy < 0) ||
            (y0 > h + 1 && sy > 0)) {
            // Moving away from the picture: nothing further is visible. The pattern phase only
            // matters for pixels that are drawn, so it need not be carried on exactly.
            return;
        }
    }
}

// Clips the segment to a box a little larger than the picture (Liang-Barsky) so that very long
// segments cost no more than their visible part. Returns false when nothing is left. The
// clipped start is rounded to whole pixels; a segment that starts inside keeps its start.
bool ClipStart(const Picture& dst, double& x0, double& y0, double x1, double y1) {
    const double xmin = -4, ymin = -4, xmax = dst.Width() + 3, ymax = dst.Height() + 3;
    double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
        } else {
            double t = q[i] / p[i];
            if (p[i] < 0) {
                if (t > t1) return false;
                if (t > t0) t0 = t;
            } else {
                if (t < t0) return false;
                if (t < t1) t1 = t;
            }
        }
    }
    x0 += t0 * dx;
    y0 += t0 * dy;
    return true;
}

void Segment(Picture& dst, int x0, int y0, int x1, int y1, const Pen& pen, int& phase) {
    bool inside = x0 >= -4 && y0 >= -4 && x0 <= dst.Width() + 3 && y0 <= dst.Height() + 3;
    if (!inside) {
        double fx = x0, fy = y0;
        if (!ClipStart(dst, fx, fy, x1, y1)) return;
        // Walking from the clipped start keeps the rasterised pixels of a segment that starts
        // far away within a pixel of the exact line.
        int cx = ToPixel(std::round(fx)), cy = ToPixel(std::round(fy));
        phase += std::max(std::abs(cx - x0), std::abs(cy - y0));
        x0 = cx;
        y0 = cy;
    }
    Line(dst, x0, y0, x1, y1, pen, phase);
}

}  // namespace

namespace {

// Clips the source rectangle to the source picture and then to the destination; false when
// nothing is left.
bool Clip(const Picture& dst, int& x, int& y, const Picture& src, Rect& from) {
    if (from.left < 0) {
        x -= from.left;
        from.left = 0;
    }
    if (from.top < 0) {
        y -= from.top;
        from.top = 0;
    }
    from.right = std::min(from.right, src.Width());
    from.bottom = std::min(from.bottom, src.Height());
    if (x < 0) {
        from.left -= x;
        x = 0;
    }
    if (y < 0) {
        from.top -= y;
        y = 0;
    }
    from.right = std::min(from.right, from.left + dst.Width() - x);
    from.bottom = std::min(from.bottom, from.top + dst.Height() - y);
    return from.Width() > 0 && from.Height() > 0;
}

}  // namespace

void Blit(Picture& dst, int x, int y, const Picture& src, Rect from, RasterOp op) {
    if (!Clip(dst, x, y, src, from)) return;
    const int w = from.Width(), h = from.Height();
    for (int r = 0; r < h; ++r) {
        const Colour* __restrict s = src.Row(from.top + r) + from.left;
        Colour* __restrict d = dst.Row(y + r) + x;
        if (op == RasterOp::Copy) {
            std::copy(s, s + w, d);
        } else if (op == RasterOp::And) {
            for (int i = 0; i < w; ++i)
                d[i] &= s[i];
        } else {
            for (int i = 0; i < w; ++i)
                d[i] ^= s[i];
        }
    }
}

void MaskedBlit(Picture& dst, int x, int y, const Picture& mask, const Picture& overlay,
                Rect from) {
    if (!Clip(dst, x, y, mask, from)) return;
    const int w = from.Width(), h = from.Height();
    for (int r = 0; r < h; ++r) {
        const Colour* __restrict m = mask.Row(from.top + r) + from.left;
        const Colour* __restrict o = overlay.Row(from.top + r) + from.left;
        Colour* __restrict d = dst.Row(y + r) + x;
        for (int i = 0; i < w; ++i)
            d[i] = (d[i] & m[i]) ^ o[i];
    }
}

Sprite::Sprite(const Picture& mask, const Picture& overlay)
    : width_(mask.Width()), height_(mask.Height()) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Colour m = mask.Pixel(x, y), o = overlay.Pixel(x, y);
            if (m != 0x00FFFFFF || o != 0) pixels_.push_back({x, y, m, o});
        }
}

void Sprite::Draw(Picture& dst, int x, int y) const {
    if (x >= 0 && y >= 0 && x + width_ <= dst.Width() && y + height_ <= dst.Height()) {
        for (const Px& p : pixels_) {
            Colour& d = dst.Row(y + p.dy)[x + p.dx];
            d = (d & p.mask) ^ p.overlay;
        }
        return;
    }
    for (const Px& p : pixels_)
        if (dst.Contains(x + p.dx, y + p.dy))
            dst.SetPixel(x + p.dx, y + p.dy, (dst.Pixel(x + p.dx, y + p.dy) & p.mask) ^ p.overlay);
}

void StretchCopy(Picture& dst, Rect to, const Picture& src, Rect from) {
    if (to.Width() <= 0 || to.Height() <= 0 || from.Width() <= 0 || from.Height() <= 0) return;
    // Read everything first: source and destination may overlap in one picture.
    std::vector<Colour> buf(static_cast<size_t>(to.Width()) * to.Height());
    for (int r = 0; r < to.Height(); ++r)
        for (int c = 0; c < to.Width(); ++c) {
            int sx = from.left + c * from.Width() / to.Width();
            int sy = from.top + r * from.Height() / to.Height();
            buf[static_cast<size_t>(r) * to.Width() + c] = src.Pixel(sx, sy);
        }
    for (int r = 0; r < to.Height(); ++r)
        for (int c = 0; c < to.Width(); ++c)
            dst.SetPixel(to.left + c, to.top + r, buf[static_cast<size_t>(r) * to.Width() + c]);
}

void FillRect(Picture& dst, Rect r, Colour c) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, dst.Height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, dst.Width()); ++x)
            dst.Row(y)[x] = c;
}

void ReplaceColour(Picture& pic, Colour from, Colour to) {
    for (Colour& p : pic.Pixels())
        if (p == from) p = to;
}

void DrawLine(Picture& dst, int x0, int y0, int x1, int y1, const Pen& pen) {
    int phase = 0;
    Segment(dst, x0, y0, x1, y1, pen, phase);
}

void DrawPolyline(Picture& dst, const Point* points, int count, const Pen& pen) {
    int phase = 0;
    for (int i = 0; i + 1 < count; ++i)
        Segment(dst, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, pen, phase);
}

void DrawArc(Picture& dst, int cx, int cy, int radius, double startRad, double endRad,
             const Pen& pen) {
    if (radius <= 0) return;
    double span = endRad - startRad;
    if (span < 0) span += kTwoPi * std::ceil(-span / kTwoPi);
    const double eps = 1e-9;
    auto plot = [&](int dx, int dy) {  // dy downwards
        double a = std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) - startRad;
        a = std::fmod(a, kTwoPi);
        if (a < -eps) a += kTwoPi;
        if (a <= span + eps || a >= kTwoPi - eps) PenPixel(dst, cx + dx, cy + dy, pen);
    };
    // Midpoint circle, all eight octants.
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        plot(x, y), plot(y, x), plot(-y, x), plot(-x, y);
        plot(-x, -y), plot(-y, -x), plot(y, -x), plot(x, -y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

}  // namespace volmira
