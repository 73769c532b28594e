#include <gtest/gtest.h>

#include "core/transform.h"
#include "tests/core/samplefiles.h"

namespace mv {
namespace {

// Each pixel holds its own position, so any misplaced pixel shows.
Bitmap32 Numbered(int w, int h) {
    Bitmap32 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.at(x, y) = 0xFF000000u | (uint32_t(y) << 12) | uint32_t(x);
    return bmp;
}

TEST(Transform, FlipsMirrorEveryPixel) {
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {4, 4}, {1, 7}, {130, 67}}) {
        const Bitmap32 src = Numbered(w, h);
        Bitmap32 lr = src, ud = src;
        FlipHorizontal(lr);
        FlipVertical(ud);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(lr.at(x, y), src.at(w - 1 - x, y)) << w << "x" << h;
                ASSERT_EQ(ud.at(x, y), src.at(x, h - 1 - y)) << w << "x" << h;
            }
        FlipHorizontal(lr);
        FlipVertical(ud);
        EXPECT_EQ(lr, src);
        EXPECT_EQ(ud, src);
    }
    Bitmap32 empty;
    FlipHorizontal(empty);
    FlipVertical(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Transform, QuarterTurnsSwapSizeAndMoveCorners) {
    // Sizes across the 64-pixel tiles, odd and one-pixel edges.
    for (auto [w, h] : {std::pair{3, 2}, {1, 9}, {64, 64}, {200, 65}, {65, 129}}) {
        const Bitmap32 src = Numbered(w, h);
        const Bitmap32 cw = Rotate90Clockwise(src);
        const Bitmap32 ccw = Rotate90CounterClockwise(src);
        ASSERT_EQ(cw.width(), h);
        ASSERT_EQ(cw.height(), w);
        ASSERT_EQ(ccw.width(), h);
        ASSERT_EQ(ccw.height(), w);
        // Clockwise: the top-left corner goes to the top-right, the bottom-left to the top-left.
        EXPECT_EQ(cw.at(h - 1, 0), src.at(0, 0));
        EXPECT_EQ(cw.at(0, 0), src.at(0, h - 1));
        EXPECT_EQ(ccw.at(0, w - 1), src.at(0, 0));
        EXPECT_EQ(ccw.at(0, 0), src.at(w - 1, 0));
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < h; ++x) {
                ASSERT_EQ(cw.at(x, y), src.at(y, h - 1 - x));
                ASSERT_EQ(ccw.at(x, y), src.at(w - 1 - y, x));
            }
        EXPECT_EQ(Rotate90CounterClockwise(cw), src);
        EXPECT_EQ(Rotate90Clockwise(Rotate90Clockwise(cw)), Rotate90CounterClockwise(src));
    }
    EXPECT_TRUE(Rotate90Clockwise(Bitmap32()).empty());
}

// Each of the eight Exif orientations undone: the stored pixels, laid out as the tag defines,
// come back as the upright picture. Any other value leaves the pixels alone.
TEST(Transform, UprightUndoesEveryExifOrientation) {
    for (auto [w, h] : {std::pair{3, 2}, {1, 5}, {65, 130}, {200, 63}}) {
        const Bitmap32 upright = Numbered(w, h);
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " orientation " << orientation);
            const Bitmap32 stored = samples::StoredAs(upright, orientation);
            EXPECT_EQ(Upright(stored, orientation), upright);
        }
        const Bitmap32 sideways = samples::StoredAs(upright, 6);
        for (int other : {0, 9, -1, 0x106})
            EXPECT_EQ(Upright(sideways, other), sideways) << other;
    }
}

}  // namespace
}  // namespace mv
