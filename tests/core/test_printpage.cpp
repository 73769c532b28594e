/*
 * Checks PlacedPictureSize against a table of pixel sizes, multipliers and page sizes, each row
 * run under its own trace name. The rows cover a scaled size that fits, one side limiting,
 * rounding, a zero page and a zero picture.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "core/printpage.h"

namespace mv {

// gtest finds this function through the mv namespace and uses it to print a PixelSize as "w x h"
// when an expectation fails.
void PrintTo(const PixelSize& s, std::ostream* os) { *os << s.width << " x " << s.height; }

namespace {

// Twice (or once) the pixel size while that fits the 3975 x 2887 page; else the largest size
// of the same proportions that fits, the limiting side on the page's edge.
TEST(PlacedPictureSize, TimesThePixelSizeUnlessThatLeavesThePage) {
    const struct {
        const char* name;
        int w, h, times, pageW, pageH;
        PixelSize placed;
    } cases[] = {
        {"small at twice", 320, 240, 2, 3975, 2887, {640, 480}},
        {"just fits at twice", 1987, 1443, 2, 3975, 2887, {3974, 2886}},
        {"exactly the page", 3975, 2887, 1, 3975, 2887, {3975, 2887}},
        {"camera photo, width limits", 6000, 4000, 2, 3975, 2887, {3975, 2650}},
        {"same photo turned, height limits", 4000, 6000, 2, 3975, 2887, {1925, 2887}},
        {"one pixel too wide", 1988, 100, 2, 3975, 2887, {3975, 200}},
        {"height alone too large", 100, 1444, 2, 3975, 2887, {200, 2887}},
        {"pixel size too wide", 4000, 1000, 1, 3975, 2887, {3975, 994}},
        {"a half rounds up", 2000, 1400, 2, 3975, 2887, {3975, 2783}},
        {"page's own proportions", 7950, 5774, 1, 3975, 2887, {3975, 2887}},
        {"a thread keeps one pixel", 100000, 1, 2, 3975, 2887, {3975, 1}},
        {"empty page limits nothing", 6000, 4000, 2, 0, 0, {12000, 8000}},
        {"empty picture", 0, 4000, 2, 3975, 2887, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelSize s = PlacedPictureSize(c.w, c.h, c.times, c.pageW, c.pageH);
        EXPECT_EQ(s, c.placed);
        // A page width of zero or less bounds nothing, so the fit check is skipped for it. For
        // example, 6000 x 4000 at twice on the 3975 page is 12000 x 8000, so the width limits and
        // the height becomes 8000*3975/12000 = 2650.
        EXPECT_TRUE(c.pageW <= 0 || (s.width <= c.pageW && s.height <= c.pageH));
    }
}

}  // namespace
}  // namespace mv
