// A picture: a pixel buffer of 32-bit colours, drawn the same on every platform. The Windows
// shell only shows the buffers; the console host writes them as PNG.
#pragma once

#include <cstdint>
#include <vector>

namespace volmira {

// 0x00RRGGBB.
using Colour = uint32_t;
inline constexpr Colour Rgb(int r, int g, int b) {
    return (static_cast<Colour>(r & 0xFF) << 16) | (static_cast<Colour>(g & 0xFF) << 8) |
           static_cast<Colour>(b & 0xFF);
}

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Colour fill = 0)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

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

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
    int width_ = 0, height_ = 0;
    std::vector<Colour> pixels_;
};

}  // namespace volmira
