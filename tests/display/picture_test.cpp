// Pixel operations and PNG files.
#include <gtest/gtest.h>

#include <cmath>

#include "display/picture.h"
#include "display/png.h"

using namespace volmira;

namespace {
// All three channels differ in both colours, so a swapped channel cannot pass for the right
// colour.
constexpr Colour kBg = Rgb(1, 2, 3), kInk = Rgb(200, 100, 50);

// Both x0 and x1 are included. Any colour other than the exact ink gives a dot, so a blended or
// wrong colour counts as not drawn.
std::string Row(const Picture& p, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x <= x1; ++x)
        s += p.Pixel(x, y) == kInk ? '#' : '.';
    return s;
}
}  // namespace

TEST(Picture, LinesStopOnePixelShortOfTheirEnd) {
    Picture p(12, 12, kBg);
    DrawLine(p, 1, 1, 6, 1, Pen{kInk});
    EXPECT_EQ(Row(p, 1, 0, 7), ".#####..");
    DrawLine(p, 8, 8, 8, 3, Pen{kInk});  // upwards: (8, 3) left out
    EXPECT_EQ(p.Pixel(8, 8), kInk);
    EXPECT_EQ(p.Pixel(8, 4), kInk);
    EXPECT_EQ(p.Pixel(8, 3), kBg);
    Picture q(4, 4, kBg);
    DrawLine(q, 2, 2, 2, 2, Pen{kInk});  // a line of no length draws nothing
    EXPECT_EQ(q, Picture(4, 4, kBg));
}

// This follows from lines stopping short of their end: the first segment covers x 1 to 4, the
// second starts on the corner and covers y 1 to 4.
TEST(Picture, PolylineLeavesOutOnlyTheLastPoint) {
    Picture p(10, 10, kBg);
    const Point pts[3] = {{1, 1}, {5, 1}, {5, 5}};
    DrawPolyline(p, pts, 3, Pen{kInk});
    EXPECT_EQ(Row(p, 1, 0, 6), ".#####.");  // the corner (5, 1) is drawn by the second segment
    EXPECT_EQ(p.Pixel(5, 4), kInk);
    EXPECT_EQ(p.Pixel(5, 5), kBg);
}

TEST(Picture, DottedPenLeavesItsGapsTransparentAndRunsOnAcrossSegments) {
    Picture p(20, 4, kBg);
    const Point pts[3] = {{0, 1}, {5, 1}, {13, 1}};
    DrawPolyline(p, pts, 3, Pen{kInk, 1, true});
    // Two pixels on, two off, counted along the whole polyline. The first segment ends at x 4, one
    // pixel into a dot, and x 5 completes it; a count restarted at the corner would give
    // "##..###". By the count x 13 would be ink, but it is the end point and stays out.
    EXPECT_EQ(Row(p, 1, 0, 13), "##..##..##..#.");
    EXPECT_EQ(p.Pixel(2, 1), kBg);  // the gap shows what was there
}

TEST(Picture, WidePenIsTwoPixelsWide) {
    Picture p(8, 8, kBg);
    DrawLine(p, 1, 2, 5, 2, Pen{kInk, 2});
    // The thin pen would cover x 1 to 4. The wide one adds a pixel to the right as well as the row
    // below.
    EXPECT_EQ(Row(p, 2, 0, 6), ".#####.");
    EXPECT_EQ(Row(p, 3, 0, 6), ".#####.");
    EXPECT_EQ(Row(p, 4, 0, 6), ".......");
}

TEST(Picture, FarOffEndPointsDrawTheVisiblePartOnly) {
    Picture p(50, 50, kBg), q(50, 50, kBg);
    DrawLine(p, 10, 25, 100000, 25, Pen{kInk});
    // Both ends lie beyond the right edge at x 49, so the visible parts must be identical.
    DrawLine(q, 10, 25, 60, 25, Pen{kInk});
    EXPECT_EQ(p, q);
    Picture r(50, 50, kBg);
    DrawLine(r, -100000, 30, 100000, 30, Pen{kInk});
    EXPECT_EQ(Row(r, 30, 0, 49), std::string(50, '#'));
}

TEST(Picture, RealCoordinatesBecomePixelsWithinTheFarLimit) {
    // Fractions are cut towards zero, not rounded down, and NaN becomes 0. The limit has to apply
    // before the conversion, because converting a double outside the range of int is undefined in
    // C++. The last row is just inside the limit and is still cut normally.
    const std::pair<double, int> rows[] = {{12.9, 12},
                                           {-12.9, -12},
                                           {std::nan(""), 0},
                                           {-8.9e11, -kFarPixel},
                                           {1e300, kFarPixel},
                                           {1.0 / 0.0, kFarPixel},
                                           {-1.0 / 0.0, -kFarPixel},
                                           {kFarPixel - 0.5, kFarPixel - 1}};
    for (const auto& [v, want] : rows)
        EXPECT_EQ(ToPixel(v), want) << v;
    // At the limit a line still draws its visible part, an arc about a far centre nothing.
    Picture p(50, 50, kBg), q(50, 50, kBg);
    DrawLine(p, -kFarPixel, 30, kFarPixel, 30, Pen{kInk});
    EXPECT_EQ(Row(p, 30, 0, 49), std::string(50, '#'));
    DrawArc(q, 25, -kFarPixel, 80, 0.0, 3.14, Pen{kInk});
    EXPECT_EQ(q, Picture(50, 50, kBg));
}

TEST(Picture, ArcsRunCounterClockwiseWithYUp) {
    Picture p(41, 41, kBg);
    const double pi = 3.14159265358979323846;
    DrawArc(p, 20, 20, 10, 0.0, pi, Pen{kInk});  // the upper half
    // The end points lie on the centre's row, y 20, so the blank rows checked below start at 21.
    EXPECT_EQ(p.Pixel(30, 20), kInk);
    EXPECT_EQ(p.Pixel(10, 20), kInk);
    EXPECT_EQ(p.Pixel(20, 10), kInk);
    for (int y = 21; y < 41; ++y)
        EXPECT_EQ(Row(p, y, 0, 40), std::string(41, '.')) << y;
    Picture q(41, 41, kBg);
    // An end angle below the start runs on through a full turn. The pixel (27, 13) lies at 45
    // degrees, about 7 pixels right of and above the centre, inside the quarter left out.
    DrawArc(q, 20, 20, 10, pi / 2, 0.0, Pen{kInk});  // 90 degrees round to 360: three quarters
    EXPECT_EQ(q.Pixel(20, 30), kInk);                // straight down is on it
    EXPECT_EQ(q.Pixel(27, 13), kBg);                 // the upper right quarter is not
    int drawn = 0;
    for (Colour c : q.Pixels())
        drawn += c == kInk;
    // Three quarters of this circle are about 47 pixels long and one quarter about 16, so the
    // count tells them apart.
    EXPECT_GT(drawn, 40);
}

TEST(Picture, AndXorAndCopyCombineRectanglesClippedAtTheEdges) {
    Picture dst(4, 4, Rgb(0xF0, 0xF0, 0xF0));
    Picture src(3, 3, Rgb(0x0F, 0xFF, 0x00));
    Blit(dst, 2, 2, src, Rect{0, 0, 3, 3}, RasterOp::And);
    // Only the source's upper left 2 by 2 pixels fit. By channel: F0 and 0F give 00, F0 and FF
    // give F0, F0 and 00 give 00.
    EXPECT_EQ(dst.Pixel(2, 2), Rgb(0x00, 0xF0, 0x00));
    EXPECT_EQ(dst.Pixel(1, 1), Rgb(0xF0, 0xF0, 0xF0));
    Blit(dst, -1, -1, src, Rect{0, 0, 3, 3}, RasterOp::Xor);
    // Source pixel (1, 1) lands here: F0 xor 0F is FF, F0 xor FF is 0F, and F0 xor 00 stays F0.
    // The copy ends at x 1, so (2, 0) is untouched.
    EXPECT_EQ(dst.Pixel(0, 0), Rgb(0xFF, 0x0F, 0xF0));
    EXPECT_EQ(dst.Pixel(2, 0), Rgb(0xF0, 0xF0, 0xF0));
    // A Rect's right and bottom edges are excluded, so this one is 2 by 1 pixels, of which only
    // the first fits at x 3.
    Blit(dst, 3, 0, src, Rect{1, 1, 3, 2}, RasterOp::Copy);
    EXPECT_EQ(dst.Pixel(3, 0), Rgb(0x0F, 0xFF, 0x00));
}

TEST(Picture, StretchCopyWithinOnePicture) {
    Picture p(6, 1, kBg);
    p.SetPixel(0, 0, kInk);
    p.SetPixel(1, 0, Rgb(9, 9, 9));
    // Source x 0 to 1 and target x 2 to 5 do not overlap, and each source pixel fills two target
    // pixels.
    StretchCopy(p, Rect{2, 0, 6, 1}, p, Rect{0, 0, 2, 1});  // 2 pixels onto 4
    EXPECT_EQ(p.Pixel(2, 0), kInk);
    EXPECT_EQ(p.Pixel(3, 0), kInk);
    EXPECT_EQ(p.Pixel(4, 0), Rgb(9, 9, 9));
    EXPECT_EQ(p.Pixel(5, 0), Rgb(9, 9, 9));
}

TEST(Png, RoundTripAndDamage) {
    Picture p(300, 250, kBg);  // several rows of image data
    // The remainders keep the row below 250 and the colour values within a byte while i runs to
    // 299.
    for (int i = 0; i < 300; ++i)
        p.SetPixel(i, i % 250, Rgb(i % 256, 255 - i % 256, 7));
    std::vector<uint8_t> bytes = EncodePng(p);
    std::optional<Picture> back = DecodePng(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, p);
    bytes[40] ^= 1;  // inside the image data: the chunk's CRC no longer matches
    EXPECT_FALSE(DecodePng(bytes).has_value());
    // Three bytes are shorter than the PNG signature of eight; the decoder must answer with an
    // empty result here too.
    EXPECT_FALSE(DecodePng({1, 2, 3}).has_value());
}
