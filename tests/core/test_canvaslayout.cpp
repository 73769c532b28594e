#include <gtest/gtest.h>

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
        EXPECT_EQ(scale.X(0), 0);
    }
    // A canvas of no size carries everything to nothing.
    EXPECT_EQ(CanvasScale(0, 0, true).Rect({600, 600, 1024, 768}), IntRect{});
}

}  // namespace
}  // namespace mv
