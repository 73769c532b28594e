/*
 * Tests the picture effects on Bitmap24, and weighted grey also on Bitmap32. A table of routines,
 * each with one input and one expected colour, runs on several sizes, on an empty picture and on
 * mixed pixels, where every pixel must equal its own 1 x 1 result. Weighted grey is checked
 * against a long double evaluation for all 2^24 colours. OilPaint and ColorRelief keep the border,
 * and their inner pixels are traced back to original neighbours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/effects.h"

#include "tests/core/pictures.h"

namespace mv {
namespace {

using testpics::Filled;
using testpics::Random;

// Row padding must stay zero: files and comparisons see it.
bool PaddingIsZero(const Bitmap24& bmp) {
    // For each row, scans from the end of the pixel bytes, at width * 3, up to the stride. With no
    // padding the inner loop runs zero times.
    for (int y = 0; y < bmp.height(); ++y)
        for (std::size_t i = static_cast<std::size_t>(bmp.width()) * 3; i < bmp.stride(); ++i)
            if (bmp.row(y)[i] != 0) return false;
    return true;
}

// One routine as a callable, with the single input colour and the colour every pixel must have
// afterwards, both in 0xRRGGBB form.
struct PixelCase {
    const char* name;
    std::function<void(Bitmap24&)> apply;
    uint32_t in;
    uint32_t out;
};

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// Built once on first use and shared by the three tests that follow.
const std::vector<PixelCase>& PixelCases() {
    // Worked values: weighted grey is 0.3 R + 0.59 G + 0.11 B, so blue 50 gives 5.5 and then 6,
    // and red 100 gives 30. Tint scales each channel by tint / 255 and truncates, so 100 * 128 /
    // 255 gives 50. The Add and Reduce cases change a channel only on their side of the limit, and
    // all results clamp to 0..255. Contrast keeps 128 fixed.
    static const std::vector<PixelCase> cases = {
        {"GrayWeighted 5.5 to even", GrayWeighted, Rgb(0, 0, 50), Rgb(6, 6, 6)},
        {"GrayWeighted 3.5 just below", GrayWeighted, Rgb(0, 5, 5), Rgb(3, 3, 3)},
        {"GrayWeighted white", GrayWeighted, Rgb(255, 255, 255), Rgb(255, 255, 255)},
        {"GrayWeighted weights", GrayWeighted, Rgb(100, 0, 0), Rgb(30, 30, 30)},
        {"GrayAverage truncates", GrayAverage, Rgb(1, 1, 2), Rgb(1, 1, 1)},
        {"GrayAverage white", GrayAverage, Rgb(255, 255, 255), Rgb(255, 255, 255)},
        {"GrayAverageCopy", GrayAverageCopy, Rgb(10, 20, 60), Rgb(30, 30, 30)},
        {"GrayMax", GrayMax, Rgb(10, 200, 30), Rgb(200, 200, 200)},
        {"Brightness +10", [](Bitmap24& b) { AdjustBrightness(b, 10); }, Rgb(250, 0, 100),
         Rgb(255, 10, 110)},
        {"Brightness -10 clamps at 0", [](Bitmap24& b) { AdjustBrightness(b, -10); },
         Rgb(3, 10, 255), Rgb(0, 0, 245)},
        {"Brightness +300", [](Bitmap24& b) { AdjustBrightness(b, 300); }, Rgb(0, 1, 2),
         Rgb(255, 255, 255)},
        {"Brightness -300", [](Bitmap24& b) { AdjustBrightness(b, -300); }, Rgb(255, 254, 1),
         Rgb(0, 0, 0)},
        {"BrightnessCopy -10", [](Bitmap24& b) { AdjustBrightnessCopy(b, -10); }, Rgb(3, 100, 255),
         Rgb(0, 90, 245)},
        {"BrightnessCopy +10", [](Bitmap24& b) { AdjustBrightnessCopy(b, 10); }, Rgb(250, 0, 7),
         Rgb(255, 10, 17)},
        {"Tint yellow", [](Bitmap24& b) { Tint(b, RgbColor(255, 255, 0)); }, Rgb(200, 100, 50),
         Rgb(200, 100, 0)},
        {"Tint red", [](Bitmap24& b) { Tint(b, RgbColor(255, 0, 0)); }, Rgb(200, 100, 50),
         Rgb(200, 0, 0)},
        {"Tint dark green", [](Bitmap24& b) { Tint(b, RgbColor(0, 128, 0)); }, Rgb(255, 255, 255),
         Rgb(0, 128, 0)},
        {"Tint dark green truncates", [](Bitmap24& b) { Tint(b, RgbColor(0, 128, 0)); },
         Rgb(9, 100, 9), Rgb(0, 50, 0)},
        {"Tint blue", [](Bitmap24& b) { Tint(b, RgbColor(0, 0, 255)); }, Rgb(200, 100, 50),
         Rgb(0, 0, 50)},
        {"AddRed below limit", [](Bitmap24& b) { AddRed(b, 200); }, Rgb(199, 150, 100),
         Rgb(229, 150, 100)},
        {"AddRed at limit", [](Bitmap24& b) { AddRed(b, 200); }, Rgb(200, 10, 10),
         Rgb(200, 10, 10)},
        {"AddRed saturates", [](Bitmap24& b) { AddRed(b, 256); }, Rgb(250, 250, 250),
         Rgb(255, 250, 250)},
        {"ReduceRed", ReduceRed, Rgb(11, 50, 50), Rgb(1, 50, 50)},
        {"ReduceRed at 10", ReduceRed, Rgb(10, 50, 50), Rgb(10, 50, 50)},
        {"AddGreen", AddGreen, Rgb(244, 244, 244), Rgb(244, 254, 244)},
        {"AddGreen at 245", AddGreen, Rgb(0, 245, 0), Rgb(0, 245, 0)},
        {"ReduceGreen", ReduceGreen, Rgb(11, 11, 11), Rgb(11, 1, 11)},
        {"AddBlue", [](Bitmap24& b) { AddBlue(b, 200); }, Rgb(199, 199, 199), Rgb(199, 199, 229)},
        {"AddBlue at limit", [](Bitmap24& b) { AddBlue(b, 200); }, Rgb(0, 0, 200), Rgb(0, 0, 200)},
        {"ReduceBlue", ReduceBlue, Rgb(11, 11, 11), Rgb(11, 11, 1)},
        {"Negative", Negative, Rgb(0, 100, 255), Rgb(255, 155, 0)},
        {"GRB", ChannelsGRB, Rgb(1, 2, 3), Rgb(2, 1, 3)},
        {"GBR", ChannelsGBR, Rgb(1, 2, 3), Rgb(2, 3, 1)},
        {"BRG", ChannelsBRG, Rgb(1, 2, 3), Rgb(3, 1, 2)},
        {"BGR", ChannelsBGR, Rgb(1, 2, 3), Rgb(3, 2, 1)},
        {"RBG", ChannelsRBG, Rgb(1, 2, 3), Rgb(1, 3, 2)},
        {"Contrast +10", [](Bitmap24& b) { AdjustContrast(b, 10); }, Rgb(255, 200, 50),
         Rgb(255, 205, 44)},
        {"Contrast -10", [](Bitmap24& b) { AdjustContrast(b, -10); }, Rgb(255, 0, 120),
         Rgb(246, 10, 120)},
        {"Contrast 0", [](Bitmap24& b) { AdjustContrast(b, 0); }, Rgb(12, 200, 77),
         Rgb(12, 200, 77)},
        {"Contrast 128 +1000", [](Bitmap24& b) { AdjustContrast(b, 1000); }, Rgb(128, 128, 128),
         Rgb(128, 128, 128)},
        {"Contrast 128 -1000", [](Bitmap24& b) { AdjustContrast(b, -1000); }, Rgb(128, 127, 129),
         Rgb(128, 128, 128)},
        {"Contrast +1000 saturates", [](Bitmap24& b) { AdjustContrast(b, 1000); },
         Rgb(129, 127, 200), Rgb(136, 120, 255)},
    };
    return cases;
}

// Every per-pixel routine on pictures of several sizes (odd widths have row padding).
TEST(PixelEffects, TableOfCases) {
    // Widths 17 and 21 run past one 16-pixel block, so both the block loop and its remainder are
    // exercised.
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 3}, {5, 3}, {17, 2}, {21, 1}};
    for (const PixelCase& c : PixelCases()) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(size[0]) + "x" +
                         std::to_string(size[1]));
            Bitmap24 bmp = Filled(size[0], size[1], c.in);
            c.apply(bmp);
            ASSERT_EQ(bmp.width(), size[0]);
            ASSERT_EQ(bmp.height(), size[1]);
            for (int y = 0; y < bmp.height(); ++y)
                for (int x = 0; x < bmp.width(); ++x)
                    ASSERT_EQ(bmp.rgb(x, y), c.out) << "at " << x << "," << y;
            EXPECT_TRUE(PaddingIsZero(bmp));
        }
    }
}

// A default Bitmap24 has no pixels. Every routine, both area effects included, must accept it and
// leave it empty.
TEST(PixelEffects, EmptyPictureStaysEmpty) {
    for (const PixelCase& c : PixelCases()) {
        Bitmap24 bmp;
        c.apply(bmp);
        EXPECT_TRUE(bmp.empty()) << c.name;
    }
    Bitmap24 bmp;
    OilPaint(bmp, 1);
    ColorRelief(bmp);
    EXPECT_TRUE(bmp.empty());
}

// Rows of different pixels: a routine must treat each pixel on its own, whatever its
// position in a row (the block loops work on 16 pixels at a time).
TEST(PixelEffects, MixedPixelsMatchSinglePixels) {
    // A row of 37 pixels is two full 16-pixel blocks plus a 5-pixel remainder.
    const Bitmap24 src = Random(37, 3, 7);
    for (const PixelCase& c : PixelCases()) {
        SCOPED_TRACE(c.name);
        Bitmap24 whole = src;
        c.apply(whole);
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                // The reference is the same routine applied to a 1 x 1 picture of that colour, so
                // any mixing between pixels shows up as a mismatch.
                Bitmap24 one = Filled(1, 1, src.rgb(x, y));
                c.apply(one);
                ASSERT_EQ(whole.rgb(x, y), one.rgb(0, 0)) << "at " << x << "," << y;
            }
        EXPECT_TRUE(PaddingIsZero(whole));
    }
}

// The integer shortcut must agree with the extended-precision evaluation for every colour,
// on 24-bit pixels and on 32-bit ones (printed pages), whose alpha stays as it was.
TEST(PixelEffects, GrayWeightedMatchesExtendedEvaluationForAllColours) {
    // Pixel (x, y) gets colour y * 4096 + x, so each of the 2^24 colours appears once. Bytes are
    // written blue, green, red from the low byte up. In 32-bit pixels the fourth byte gets x * 7,
    // truncated to 8 bits, and must come back unchanged.
    auto check = [](auto& bmp, int step, auto gray) {
        auto bytes = [&](int y) { return reinterpret_cast<uint8_t*>(bmp.row(y)); };
        for (int y = 0; y < 4096; ++y) {
            uint8_t* p = bytes(y);
            for (int x = 0; x < 4096; ++x, p += step) {
                const uint32_t v = static_cast<uint32_t>(y) * 4096 + x;  // 0xRRGGBB
                p[0] = static_cast<uint8_t>(v);
                p[1] = static_cast<uint8_t>(v >> 8);
                p[2] = static_cast<uint8_t>(v >> 16);
                if (step == 4) p[3] = static_cast<uint8_t>(x * 7);
            }
        }
        gray(bmp);
        long mismatches = 0;
        for (int y = 0; y < 4096; ++y) {
            const uint8_t* p = bytes(y);
            for (int x = 0; x < 4096; ++x, p += step) {
                const uint32_t v = static_cast<uint32_t>(y) * 4096 + x;
                // The decimal weights are not exact in long double, so a sum that is 3.5 on paper
                // need not be a true tie. The table case expects 3 for green 5 and blue 5, and the
                // integer routine must land on the same side for every colour.
                const long double sum = static_cast<long double>(v >> 16) * 0.3L +
                                        static_cast<long double>((v >> 8) & 0xFF) * 0.59L +
                                        static_cast<long double>(v & 0xFF) * 0.11L;
                // nearbyintl uses the current rounding mode, which defaults to round half to even,
                // so an exact 5.5 gives 6.
                const auto expected = static_cast<uint8_t>(std::nearbyintl(sum));
                if (p[0] != expected || p[1] != expected || p[2] != expected ||
                    (step == 4 && p[3] != static_cast<uint8_t>(x * 7)))
                    ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << step * 8 << "-bit";
    };
    Bitmap24 bmp24(4096, 4096);
    check(bmp24, 3, [](Bitmap24& b) { GrayWeighted(b); });
    Bitmap32 bmp32(4096, 4096);
    check(bmp32, 4, [](Bitmap32& b) { GrayWeighted32(b); });
}

// TintInto resizes the 2 x 9 destination to the source's 7 x 3 and matches Tint done in place. The
// source stays equal to a fresh Random picture made with the same arguments.
TEST(PixelEffects, TintIntoSizesTheDestinationAndKeepsTheSource) {
    const Bitmap24 src = Random(7, 3, 21);
    Bitmap24 dst(2, 9);
    TintInto(src, dst, RgbColor(255, 128, 0));
    ASSERT_EQ(dst.width(), 7);
    ASSERT_EQ(dst.height(), 3);
    Bitmap24 inPlace = src;
    Tint(inPlace, RgbColor(255, 128, 0));
    EXPECT_EQ(dst, inPlace);
    EXPECT_EQ(src, Random(7, 3, 21));
}

// With a width or height below 3, no pixel has all eight neighbours, so both area effects leave
// every pixel as it was.
TEST(AreaEffects, SmallPicturesAreUnchanged) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {2, 7}, {7, 2}, {1, 5}};
    for (const auto& size : sizes) {
        const Bitmap24 src = Random(size[0], size[1], 3);
        Bitmap24 oil = src, relief = src;
        OilPaint(oil, 42);
        ColorRelief(relief);
        EXPECT_EQ(oil, src) << size[0] << "x" << size[1];
        EXPECT_EQ(relief, src) << size[0] << "x" << size[1];
    }
}

// Every neighbourhood holds one colour v, so any choice OilPaint makes gives v, and ColorRelief
// gives v + v + v - 2v = v.
TEST(AreaEffects, OneColourPictureIsUnchanged) {
    const Bitmap24 src = Filled(9, 6, Rgb(12, 130, 250));
    Bitmap24 oil = src, relief = src;
    OilPaint(oil, 5);
    ColorRelief(relief);
    EXPECT_EQ(oil, src);
    EXPECT_EQ(relief, src);
}

// Pixels all different, so each result names the neighbour it came from.
TEST(AreaEffects, OilPaintTakesEachPixelFromItsOriginalNeighbourhood) {
    // Both coordinates are below 256, so colour (x, y, 77) is unique per pixel. The red and green
    // of a result therefore name the source pixel.
    const int w = 67, h = 61;
    Bitmap24 src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src.setRgb(x, y, Rgb(x, y, 77));
    Bitmap24 bmp = src;
    OilPaint(bmp, 12345);
    int counts[9] = {};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t v = bmp.rgb(x, y);
            ASSERT_EQ(v & 0xFF, 77u);
            const int dx = static_cast<int>(v >> 16) - x,
                      dy = static_cast<int>((v >> 8) & 0xFF) - y;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                ASSERT_EQ(v, src.rgb(x, y)) << "border " << x << "," << y;
                continue;
            }
            ASSERT_TRUE(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) << x << "," << y;
            // Index (dy + 1) * 3 + dx + 1: 0 is up-left and 4 is the pixel itself.
            ++counts[(dy + 1) * 3 + dx + 1];
        }
    }
    const int inner = (w - 2) * (h - 2);  // 3905, about 434 per neighbour
    for (int k = 0; k < 9; ++k) {
        // With inner / 9 = 433, each of the nine choices must occur more than 324 and fewer than
        // 541 times, which is close to an even spread.
        EXPECT_GT(counts[k], inner / 9 * 3 / 4) << "neighbour " << k;
        EXPECT_LT(counts[k], inner / 9 * 5 / 4) << "neighbour " << k;
    }
    // The same second argument repeats the result exactly, and another value changes it.
    Bitmap24 again = src;
    OilPaint(again, 12345);
    EXPECT_EQ(again, bmp);
    Bitmap24 other = src;
    OilPaint(other, 999);
    EXPECT_NE(other, bmp);
}

// Only the centre (1, 1) has a full neighbourhood. Its inputs (0, 0), (1, 0), (0, 2) and (2, 2)
// get distinct colours.
TEST(AreaEffects, ColorReliefOnKnownPixels) {
    Bitmap24 bmp = Filled(3, 3, Rgb(1, 2, 3));
    bmp.setRgb(0, 0, Rgb(0, 200, 10));
    bmp.setRgb(1, 0, Rgb(0, 100, 20));
    bmp.setRgb(0, 2, Rgb(10, 50, 30));
    bmp.setRgb(2, 2, Rgb(200, 0, 5));
    const Bitmap24 src = bmp;
    ColorRelief(bmp);
    // R: 0 + 0 + 10 - 400 -> 0; G: 200 + 100 + 50 - 0 -> 255; B: 10 + 20 + 30 - 10 = 50.
    EXPECT_EQ(bmp.rgb(1, 1), Rgb(0, 255, 50));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) {
                EXPECT_EQ(bmp.rgb(x, y), src.rgb(x, y)) << x << "," << y;
            }
}

// Larger picture against the formula read from an untouched copy: every row must see the
// original rows above and below, not results.
TEST(AreaEffects, ColorReliefReadsOnlyTheOriginal) {
    // bmp is changed in place, so reading already-written results from the row above would break
    // this formula computed on src.
    const Bitmap24 src = Random(23, 9, 11);
    Bitmap24 bmp = src;
    ColorRelief(bmp);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            if (x == 0 || y == 0 || x == src.width() - 1 || y == src.height() - 1) {
                ASSERT_EQ(bmp.rgb(x, y), src.rgb(x, y));
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                // Shifting by 8 * c bits selects blue for 0, green for 1 and red for 2.
                auto at = [&](int dx, int dy) {
                    return static_cast<int>((src.rgb(x + dx, y + dy) >> (8 * c)) & 0xFF);
                };
                const int v = std::clamp(at(-1, -1) + at(0, -1) + at(-1, 1) - 2 * at(1, 1), 0, 255);
                ASSERT_EQ(static_cast<int>((bmp.rgb(x, y) >> (8 * c)) & 0xFF), v)
                    << x << "," << y << " channel " << c;
            }
        }
    }
    EXPECT_TRUE(PaddingIsZero(bmp));
}

}  // namespace
}  // namespace mv
