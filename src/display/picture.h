// A picture: a pixel buffer of 32-bit colours, drawn the same on every platform. The Windows
// shell only shows the buffers; the console host writes them as PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace volmira {

// 0x00RRGGBB.
using Colour = uint32_t;
inline constexpr Colour Rgb(int r, int g, int b) {
    return (static_cast<Colour>(r & 0xFF) << 16) | (static_cast<Colour>(g & 0xFF) << 8) |
           static_cast<Colour>(b & 0xFF);
}
inline constexpr int RedOf(Colour c) {
    return (c >> 16) & 0xFF;
}
inline constexpr int GreenOf(Colour c) {
    return (c >> 8) & 0xFF;
}
inline constexpr int BlueOf(Colour c) {
    return c & 0xFF;
}

inline constexpr Colour kBlack = Rgb(0, 0, 0);
inline constexpr Colour kWhite = Rgb(255, 255, 255);

class Picture {
  public:
    Picture() = default;
    Picture(int width, int height, Colour fill = 0)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return pixels_.empty(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Colour Pixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : 0; }
    void SetPixel(int x, int y, Colour c) {
        if (Contains(x, y)) pixels_[Index(x, y)] = c;
    }
    const std::vector<Colour>& Pixels() const { return pixels_; }
    std::vector<Colour>& Pixels() { return pixels_; }
    Colour* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Colour* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

    bool operator==(const Picture& o) const {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

  private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0, height_ = 0;
    std::vector<Colour> pixels_;
};

// A rectangle of pixels; right and bottom are exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// How a source rectangle is combined with what the destination holds.
enum class RasterOp { Copy, And, Xor };

// Combines the source rectangle into the destination with its top-left at (x, y). Pixels that
// fall outside either picture are left out.
void Blit(Picture& dst, int x, int y, const Picture& src, Rect from, RasterOp op);
// The whole source picture at (x, y).
inline void Blit(Picture& dst, int x, int y, const Picture& src, RasterOp op = RasterOp::Copy) {
    Blit(dst, x, y, src, Rect{0, 0, src.Width(), src.Height()}, op);
}
// The same rectangle of a mask ANDed and then of an overlay XORed in, in one pass: exactly
// Blit(.., mask, .., And) followed by Blit(.., overlay, .., Xor). Both pictures must be of the
// same size.
void MaskedBlit(Picture& dst, int x, int y, const Picture& mask, const Picture& overlay, Rect from);
inline void MaskedBlit(Picture& dst, int x, int y, const Picture& mask, const Picture& overlay) {
    MaskedBlit(dst, x, y, mask, overlay, Rect{0, 0, mask.Width(), mask.Height()});
}
// A small mask and overlay pair kept as the list of pixels that MaskedBlit would change: drawing
// it gives the same pixels as MaskedBlit(dst, x, y, mask, overlay), in a few writes.
class Sprite {
  public:
    Sprite() = default;
    Sprite(const Picture& mask, const Picture& overlay);
    void Draw(Picture& dst, int x, int y) const;

  private:
    struct Px {
        int dx, dy;
        Colour mask, overlay;
    };
    int width_ = 0, height_ = 0;
    std::vector<Px> pixels_;
};

// Copies the source rectangle onto the destination rectangle, stretched or shrunk to its size
// (nearest pixel). Source and destination may be the same picture.
void StretchCopy(Picture& dst, Rect to, const Picture& src, Rect from);
void FillRect(Picture& dst, Rect r, Colour c);
// Every pixel of exactly the colour `from` becomes `to`.
void ReplaceColour(Picture& pic, Colour from, Colour to);

struct Point {
    int x = 0, y = 0;
};

// Pixel coordinates are kept within +-kFarPixel: far beyond every picture (the farthest point
// on earth at the largest scale is some 200,000 pixels away), and far enough from the limits
// of int that a drawing adding its own offsets can never overflow.
inline constexpr int kFarPixel = 1 << 24;
// A real coordinate as a pixel: truncated toward zero, NaN as 0, within +-kFarPixel.
int ToPixel(double v);

// A pen: width 1 or 2 pixels; a dotted pen leaves its gaps transparent. The dot pattern runs
// on along the segments of one polyline.
struct Pen {
    Colour colour = kWhite;
    int width = 1;
    bool dotted = false;
};

// A line from (x0, y0) towards (x1, y1); the end point itself is not drawn.
void DrawLine(Picture& dst, int x0, int y0, int x1, int y1, const Pen& pen);
// Segments through the points in order; only the very last point is left out.
void DrawPolyline(Picture& dst, const Point* points, int count, const Pen& pen);
// An arc of a circle about (cx, cy): angles in radians, counter-clockwise from the positive x
// axis with y pointing up, drawn counter-clockwise from start to end. The pixels are those of
// the midpoint circle; a dotted pen draws arcs solid (nothing draws dotted arcs).
void DrawArc(Picture& dst, int cx, int cy, int radius, double startRad, double endRad,
             const Pen& pen);

}  // namespace volmira
