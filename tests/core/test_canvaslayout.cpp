#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "core/canvaslayout.h"

namespace mv {

void PrintTo(const IntRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// The standard picture rectangle covers the same part of the canvas on every screen; a
// 1024 x 768 or 800 x 600 screen keeps the rectangles it was laid out with.
TEST(CanvasLayout, StandardPictureRectFollowsTheCanvas) {
    const struct {
        int w, h;
        IntRect heng, shu;
    } cases[] = {
        {1024, 768, {112, 84, 916, 684}, {84, 112, 684, 916}},
        {1280, 1024, {140, 112, 1145, 912}, {112, 140, 912, 1145}},
        {1366, 768, {149, 84, 1222, 684}, {84, 149, 684, 1222}},
        {1920, 1080, {210, 118, 1718, 962}, {118, 210, 962, 1718}},
        {800, 600, {88, 65, 712, 534}, {65, 88, 534, 712}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(StandardPictureRect(c.w, c.h, true), c.heng);
        EXPECT_EQ(StandardPictureRect(c.w, c.h, false), c.shu);
    }
}

// Lengths laid out for the base canvas: its full width and height reach the canvas's, along
// the turned axes in the portrait view.
TEST(CanvasLayout, LengthsCarryOverAlongTheirOwnAxis) {
    const struct {
        int w, h;
        bool landscape;
        int baseWidth, baseHeight, sixty, canvasWidth, canvasHeight;
    } cases[] = {
        {1024, 768, true, 1024, 768, 60, 1024, 768},
        {1024, 768, false, 768, 1024, 60, 768, 1024},
        {1920, 1080, true, 1024, 768, 84, 1920, 1080},    // 60 x 1.40625
        {1920, 1080, false, 768, 1024, 113, 1080, 1920},  // 60 x 1.875
        {1280, 1024, false, 768, 1024, 75, 1024, 1280},
        {800, 600, true, 800, 600, 60, 800, 600},
        {640, 480, true, 800, 600, 48, 640, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.landscape ? " heng" : " shu"));
        const CanvasScale scale(c.w, c.h, c.landscape);
        EXPECT_EQ(scale.canvasWidth(), c.canvasWidth);
        EXPECT_EQ(scale.canvasHeight(), c.canvasHeight);
        EXPECT_EQ(scale.X(c.baseWidth), c.canvasWidth);
        EXPECT_EQ(scale.Y(c.baseHeight), c.canvasHeight);
        EXPECT_EQ(scale.Y(60), c.sixty);
        EXPECT_EQ(scale.X(c.baseWidth / 2), c.canvasWidth / 2);
        const BaseCanvas base = BaseCanvasFor(c.w, c.landscape);
        EXPECT_EQ(base.width, c.baseWidth);
        EXPECT_EQ(base.height, c.baseHeight);
    }
    // A canvas of no size carries everything to nothing.
    EXPECT_EQ(CanvasScale(0, 0, true).Rect({600, 600, 1024, 768}), IntRect{});
}

// A picture keeps its proportions: it covers the standard rectangle and is centred on it, the
// rest lying under the frame; the layer holds the part within the canvas. A picture of the
// rectangle's shape (the canvas's, but for rounding) fills it exactly, as every picture did
// before.
TEST(CanvasLayout, PlacePictureCoversTheRectangleAtThePicturesProportions) {
    const bool H = true, S = false;
    const struct {
        int w, h;
        bool landscape;
        int pw, ph;
        IntRect picture;
    } cases[] = {
        // Filled exactly.
        {1024, 768, H, 800, 600, {112, 84, 916, 684}},
        {800, 600, H, 4000, 3000, {88, 65, 712, 534}},
        {1280, 960, H, 800, 600, {140, 105, 1145, 855}},
        {1024, 768, S, 600, 800, {84, 112, 684, 916}},
        {1280, 960, S, 600, 800, {105, 140, 855, 1145}},
        {1366, 768, H, 1600, 900, {149, 84, 1222, 684}},
        {1920, 1080, H, 1920, 1080, {210, 118, 1718, 962}},
        {1920, 1080, S, 900, 1600, {118, 210, 962, 1718}},
        {1024, 768, H, 0, 0, {112, 84, 916, 684}},
        // Wider than the rectangle: its height met, reaching past it left and right.
        {1024, 768, H, 1200, 800, {64, 84, 964, 684}},
        {1024, 768, H, 1600, 900, {-19, 84, 1048, 684}},
        {1024, 768, H, 1022, 600, {2, 84, 1024, 684}},  // moved a pixel left, into the canvas
        {1280, 1024, H, 800, 600, {109, 112, 1176, 912}},
        {800, 600, S, 1200, 800, {-168, 88, 768, 712}},
        {1920, 1080, S, 500, 500, {-214, 210, 1294, 1718}},
        // Taller: its width met, reaching past it above and below.
        {1920, 1080, H, 800, 600, {210, -25, 1718, 1106}},
        {1366, 768, H, 800, 600, {149, -18, 1222, 787}},
        {1920, 1080, H, 3000, 2000, {210, 38, 1718, 1043}},
        {1024, 768, H, 500, 500, {112, -18, 916, 786}},
        {1024, 768, H, 600, 800, {112, -152, 916, 920}},
        {1920, 1080, S, 600, 800, {-25, 210, 1106, 1718}},
        {1366, 768, S, 600, 800, {-18, 149, 787, 1222}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.landscape ? " heng " : " shu ")
                                        << c.pw << "x" << c.ph);
        const PicturePlacement p = PlacePicture(c.pw, c.ph, c.w, c.h, c.landscape);
        EXPECT_EQ(p.picture, c.picture);
        const IntRect opening = StandardPictureRect(c.w, c.h, c.landscape);
        EXPECT_TRUE(p.picture.left <= opening.left && p.picture.top <= opening.top &&
                    p.picture.right >= opening.right && p.picture.bottom >= opening.bottom);
        // Centred, but for rounding and a move into the canvas of up to two pixels.
        EXPECT_LE(std::abs(p.picture.left + p.picture.right - opening.left - opening.right), 5);
        EXPECT_LE(std::abs(p.picture.top + p.picture.bottom - opening.top - opening.bottom), 5);
        if (p.picture != opening) {  // proportions kept to the pixel
            EXPECT_LE(std::abs(static_cast<double>(p.picture.width()) * c.ph / c.pw -
                               p.picture.height()),
                      1.0);
        }
        const int cw = c.landscape ? c.w : c.h, ch = c.landscape ? c.h : c.w;
        const IntRect onCanvas{std::max(p.picture.left, 0), std::max(p.picture.top, 0),
                               std::min(p.picture.right, cw), std::min(p.picture.bottom, ch)};
        EXPECT_EQ(p.layer, onCanvas);
        // A layer of that size is put back at the same place ("复原").
        EXPECT_EQ(PlacePicture(p.layer.width(), p.layer.height(), c.w, c.h, c.landscape).layer,
                  p.layer);
    }
}

// The layer's pixels are the picture at its place, from the canvas's edge on.
TEST(CanvasLayout, PictureLayerPixelsAreThePartOnTheCanvas) {
    Bitmap32 photo(1600, 900);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1600; ++x) photo.at(x, y) = static_cast<uint32_t>(y << 16 | x);
    const PicturePlacement p = PlacePicture(1600, 900, 1024, 768, true);
    ASSERT_EQ(p.picture, (IntRect{-19, 84, 1048, 684}));
    const Bitmap32 layer = PictureLayerPixels(photo, p);
    ASSERT_EQ(layer.width(), 1024);
    ASSERT_EQ(layer.height(), 600);
    // Layer column x is column x + 19 of the picture stretched to 1067 x 600.
    for (const int x : {0, 511, 1023})
        for (const int y : {0, 599}) {
            const uint32_t want = static_cast<uint32_t>((y * 900 / 600) << 16 | (x + 19) * 1600 / 1067);
            EXPECT_EQ(layer.at(x, y), want) << x << ", " << y;
        }
    // A long strip's whole stretch would be hundreds of millions of pixels: only the
    // canvas's part is made.
    Bitmap32 strip(2000, 1);
    for (int x = 0; x < 2000; ++x) strip.at(x, 0) = static_cast<uint32_t>(x);
    const PicturePlacement onCanvas = PlacePicture(2000, 1, 1024, 768, true);
    ASSERT_EQ(onCanvas.layer, (IntRect{0, 84, 1024, 684}));
    const Bitmap32 part = PictureLayerPixels(strip, onCanvas);
    ASSERT_EQ(part.width(), 1024);
    ASSERT_EQ(part.height(), 600);
    const int64_t from = -onCanvas.picture.left, across = onCanvas.picture.width();
    for (const int x : {0, 512, 1023})
        EXPECT_EQ(part.at(x, 599), static_cast<uint32_t>((x + from) * 2000 / across)) << x;
    // Filling the rectangle exactly is a plain stretch.
    const PicturePlacement fill = PlacePicture(800, 600, 1024, 768, true);
    EXPECT_EQ(PictureLayerPixels(photo, fill), StretchNearest(photo, 804, 600));
}

// The portrait canvas is as tall as the screen is wide: on screens of another shape than 4:3
// its view shrinks so that the canvas takes the share of the screen it takes on a 4:3 one.
// The landscape canvas is the screen itself and keeps its share everywhere.
TEST(CanvasLayout, SheetFitKeepsTheShareOfAFourByThreeScreen) {
    const struct {
        int w, h;
        double shu;
    } cases[] = {
        {1024, 768, 1.0},        {800, 600, 1.0},          {1280, 960, 1.0},
        {1366, 768, 0.7496340},  {1920, 1080, 0.75},       {1280, 1024, 0.9375},
        {1280, 800, 0.8333333},  {768, 1024, 0.5625},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(SheetFit(c.w, c.h, true), 1.0);
        EXPECT_NEAR(SheetFit(c.w, c.h, false), c.shu, 1e-6);
        // The portrait canvas (h x w) at the fitted scale takes no more of the screen's
        // height or width than the 4:3 canvas (3 x 4) takes of its 4 x 3 screen.
        const double fit = SheetFit(c.w, c.h, false);
        EXPECT_LE(c.w * fit / c.h, 4.0 / 3.0 + 1e-9);
        EXPECT_LE(c.h * fit / c.w, 3.0 / 4.0 + 1e-9);
    }
}

}  // namespace
}  // namespace mv
