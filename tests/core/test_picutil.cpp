/*
 * Tests the pixel helpers: mask to alpha, the parameter check, colour balance and contrast into a
 * second bitmap, mirroring, conversion between 24-bit and 32-bit, size limits, nearest-neighbour
 * stretching, and frames and stamps built from encoded picture and mask bytes. Bitmaps come from
 * Filled and Random, or are filled by hand, and each expected pixel is computed in the test from
 * the rule being checked.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/codec.h"
#include "core/effects.h"
#include "core/errors.h"
#include "core/picutil.h"

#include "tests/core/pictures.h"

namespace mv {
namespace {

// Packs 0xRRGGBB with no alpha byte, as the 24-bit bitmaps store it.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

using testpics::Filled;
using testpics::Random;

// Returns the message of a thrown Error, or "(no error)", so a missing throw fails as a wrong
// message; any other exception passes through.
template <class F>
std::string MessageOf(F f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(MaskToAlpha, IntensityBecomesAlphaAndColoursStay) {
    Bitmap32 picture(3, 2);
    Bitmap32 mask(3, 2);
    const uint32_t masks[] = {Argb(0, 255, 255, 255), Argb(255, 0, 0, 0),   Argb(7, 128, 128, 128),
                              Argb(255, 255, 0, 0),   Argb(255, 0, 255, 0), Argb(255, 0, 0, 255)};
    // The alpha is (61r + 174g + 21b) >> 8 of the mask, with the mask's own alpha ignored. Pure
    // red gives 255*61 = 15555, >> 8 = 60; grey 128 gives 128*256 >> 8 = 128. The picture's alpha
    // of 9 is replaced.
    const uint8_t alphas[] = {255, 0, 128, 60, 173, 20};  // 61/174/21 weights, >> 8
    for (int i = 0; i < 6; ++i) {
        picture.data()[i] = Argb(9, 10 + i, 20 + i, 30 + i);
        mask.data()[i] = masks[i];
    }
    MaskToAlpha(picture, mask);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(picture.data()[i], Argb(alphas[i], 10 + i, 20 + i, 30 + i)) << i;
    }
}

// A 3x4 mask has the picture's pixel count but is transposed, and it is still refused. After both
// throws the picture is unchanged.
TEST(MaskToAlpha, SizeMismatchIsAnErrorAndLeavesThePicture) {
    const Bitmap32 original(4, 3, Argb(255, 1, 2, 3));
    Bitmap32 picture = original;
    EXPECT_THROW(MaskToAlpha(picture, Bitmap32(3, 4, 0xFFFFFFFF)), Error);
    EXPECT_THROW(MaskToAlpha(picture, Bitmap32()), Error);
    EXPECT_EQ(picture, original);
}

// A null source is reported even when the destination is null as well. A destination of the wrong
// size takes the source's size, and one of the right size keeps its pixels.
TEST(CheckBitmapParams, SourceIsTestedFirstThenDestinationGetsItsSize) {
    Bitmap32 src(5, 3), dst;
    EXPECT_EQ(MessageOf([] { CheckBitmapParams(nullptr, nullptr); }), "The source is nil");
    EXPECT_EQ(MessageOf([&] { CheckBitmapParams(&dst, nullptr); }), "The source is nil");
    EXPECT_EQ(MessageOf([&] { CheckBitmapParams(nullptr, &src); }), "Destination is nil");
    CheckBitmapParams(&dst, &src);
    EXPECT_EQ(dst.width(), 5);
    EXPECT_EQ(dst.height(), 3);
    // Same size: the pixels stay.
    dst.at(4, 2) = 0x12345678;
    CheckBitmapParams(&dst, &src);
    EXPECT_EQ(dst.at(4, 2), 0x12345678u);
}

// Each offset is added to its channel and clamped to 0..255: 230+50 gives 255, 30-50 gives 0, and
// 128+127 gives 255. The destination is resized to the source, and zero offsets give an exact
// copy.
TEST(ColorBalanceInto, OffsetsSaturateAndZeroCopies) {
    const Bitmap24 src = Filled(5, 3, Rgb(230, 10, 30));
    Bitmap24 dst(1, 1);  // sized to the source
    ColorBalanceInto(src, dst, 50, 0, -50);
    ASSERT_EQ(dst.width(), 5);
    ASSERT_EQ(dst.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.rgb(x, y), Rgb(255, 10, 0));

    const Bitmap24 random = Random(19, 4, 1);
    Bitmap24 copy;
    ColorBalanceInto(random, copy, 0, 0, 0);
    EXPECT_EQ(copy, random);
    ColorBalanceInto(Filled(2, 2, Rgb(1, 254, 128)), copy, 300, -300, 127);
    EXPECT_EQ(copy, Filled(2, 2, Rgb(255, 0, 255)));
    ColorBalanceInto(Filled(2, 2, Rgb(1, 254, 128)), copy, -1, 1, -128);
    EXPECT_EQ(copy, Filled(2, 2, Rgb(0, 255, 0)));
}

TEST(ContrastInto, RuleAndAgreementWithAdjustContrast) {
    Bitmap24 dst;
    // 0 and 128 stay where they are and 200 goes to 255 at +100, while -200 pulls every channel to
    // 128, so 128 is the fixed point.
    ContrastInto(Filled(3, 1, Rgb(0, 200, 128)), dst, 100);
    EXPECT_EQ(dst, Filled(3, 1, Rgb(0, 255, 128)));
    ContrastInto(Filled(3, 2, Rgb(0, 255, 77)), dst, -200);
    EXPECT_EQ(dst, Filled(3, 2, Rgb(128, 128, 128)));

    const Bitmap24 src = Random(21, 5, 2);
    ContrastInto(src, dst, 0);
    EXPECT_EQ(dst, src);
    // ContrastInto must match AdjustContrast applied in place, for these amounts and for the
    // out-of-range 500.
    for (int n : {10, -10, 30, -77, 500}) {
        ContrastInto(src, dst, n);
        Bitmap24 inPlace = src;
        AdjustContrast(inPlace, n);
        EXPECT_EQ(dst, inPlace) << n;
    }
}

TEST(MirrorHorizontal, MirrorsRowsAndTwiceIsIdentity) {
    const Bitmap24 src = Random(5, 3, 4);
    Bitmap24 bmp = src;
    MirrorHorizontal(bmp);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(bmp.rgb(x, y), src.rgb(4 - x, y));
    MirrorHorizontal(bmp);
    EXPECT_EQ(bmp, src);

    // Widths around the 16-pixel blocks that are swapped from both ends.
    for (int w : {1, 2, 16, 17, 31, 32, 33, 47, 48, 64, 95, 96, 100}) {
        // The width is also the seed, so each width gets different pixels.
        const Bitmap24 one = Random(w, 4, static_cast<uint32_t>(w));
        Bitmap24 m = one;
        MirrorHorizontal(m);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(m.rgb(x, y), one.rgb(w - 1 - x, y)) << w;
        MirrorHorizontal(m);
        EXPECT_EQ(m, one) << w;
    }
    const Bitmap24 narrow = Random(1, 6, 6);
    Bitmap24 m = narrow;
    MirrorHorizontal(m);
    EXPECT_EQ(m, narrow);
    Bitmap24 empty;
    MirrorHorizontal(empty);
    EXPECT_TRUE(empty.empty());
}

// Widening sets alpha to 0xFF, and narrowing drops it, giving back the source exactly.
TEST(BitmapConversions, RoundTripAndOpaque) {
    const Bitmap24 src = Random(7, 3, 8);
    const Bitmap32 wide = ToBitmap32(src);
    ASSERT_EQ(wide.width(), 7);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(wide.at(x, y), 0xFF000000u | src.rgb(x, y));
    EXPECT_EQ(ToBitmap24(wide), src);
}

TEST(BitmapSize, RefusesNegativeAndHugeSizes) {
    EXPECT_THROW(Bitmap24(-1, 5), Error);
    EXPECT_THROW(Bitmap32(20000, 20000), Error);
    EXPECT_THROW(CheckPictureSize(100001, 1000), Error);
    EXPECT_NO_THROW(CheckPictureSize(10000, 10000));
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16, while 4
    // pixels take exactly 12.
    EXPECT_EQ(Bitmap24(5, 2).stride(), 16u);
    EXPECT_EQ(Bitmap24(4, 2).stride(), 12u);
}

// A target pixel takes the source pixel at x*srcW/dstW and y*srcH/dstH, truncated. For example x=6
// in 7 from 3 gives 18/7 = 2, and y=4 in 5 from 2 gives 8/5 = 1. A zero width gives an empty
// bitmap.
TEST(StretchNearest, MapsTargetPixelToSourceByIntegerRatio) {
    Bitmap32 src(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.at(x, y) = static_cast<uint32_t>(y * 10 + x);
    const Bitmap32 big = StretchNearest(src, 7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(big.at(x, y), static_cast<uint32_t>((y * 2 / 5) * 10 + x * 3 / 7))
                << x << "," << y;
    const Bitmap32 small = StretchNearest(src, 2, 1);
    EXPECT_EQ(small.at(0, 0), 0u);
    EXPECT_EQ(small.at(1, 0), 1u);
    EXPECT_EQ(StretchNearest(src, 3, 2), src);
    EXPECT_TRUE(StretchNearest(src, 0, 4).empty());
}

// Left half white, right half black: the frame's alpha follows it.
std::vector<uint8_t> HalfMask(int w, int h) {
    // Returned as 24-bit BMP bytes, because the masked loaders take encoded masks.
    Bitmap24 mask(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) mask.setRgb(x, y, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) mask.setRgb(x, y, 0xFFFFFF);
    return EncodeBmp24(mask);
}

// Masks smaller than, equal to and larger than the picture all end up at the 32x24 canvas. Column
// 3 is on the white half and column 28 on the black half. The red level is allowed 6 either way
// for the JPEG encoding.
TEST(MaskedTemplates, FrameAndMaskOfAnySizeAreStretchedToTheCanvas) {
    const std::vector<uint8_t> picture = EncodeJpeg(Filled(16, 8, Rgb(200, 40, 40)));
    for (const auto& [mw, mh] : {std::pair{16, 8}, std::pair{4, 2}, std::pair{40, 30}}) {
        SCOPED_TRACE(mw);
        const Bitmap32 frame = LoadMaskedFrame(picture, HalfMask(mw, mh), 32, 24);
        ASSERT_EQ(frame.width(), 32);
        ASSERT_EQ(frame.height(), 24);
        for (int y = 0; y < 24; y += 5) {
            EXPECT_EQ(frame.at(3, y) >> 24, 255u);
            EXPECT_EQ(frame.at(28, y) >> 24, 0u);
        }
        EXPECT_NEAR(static_cast<int>((frame.at(3, 3) >> 16) & 0xFF), 200, 6) << "colour stays";
    }
    // Unreadable mask bytes give FormatError, and an unreadable picture's message starts with
    // "picture:".
    EXPECT_THROW(LoadMaskedFrame(picture, {'x', 'y'}, 32, 24), FormatError);
    EXPECT_EQ(MessageOf([&] { LoadMaskedFrame({1, 2, 3}, HalfMask(4, 2), 8, 8); }),
              "picture: Unknown picture format");
}

// A mask of the picture's size is applied before the stretch: the pixels must be those of
// stretching both first, growing, shrinking or keeping the size.
TEST(MaskedTemplates, SameSizeMaskGivesThePixelsOfStretchingBothFirst) {
    // A fixed seed gives the same noise each run, and random pixels make any misplaced mask pixel
    // show.
    std::mt19937 random(7);
    Bitmap24 picture(40, 30), mask(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            picture.setRgb(x, y, random() & 0xFFFFFF);
            mask.setRgb(x, y, random() & 0xFFFFFF);
        }
    const std::vector<uint8_t> p = EncodeBmp24(picture), m = EncodeBmp24(mask);
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{25, 17}, std::pair{40, 30}}) {
        SCOPED_TRACE(w);
        Bitmap32 expected = StretchNearest(DecodeBmp(p.data(), p.size()), w, h);
        ApplyMask(expected, StretchNearest(DecodeBmp(m.data(), m.size()), w, h));
        EXPECT_EQ(LoadMaskedFrame(p, m, w, h), expected);
    }
}

// Sizes are truncated: 75% of 150 is 112.5 and gives 112, and 25% gives 37. Zero percent gives an
// empty stamp.
TEST(MaskedTemplates, StampSizesAreWholePercentagesOfThePicture) {
    const std::vector<uint8_t> picture = EncodeBmp24(Filled(200, 150, Rgb(0, 0, 255)));
    const struct {
        int percent, w, h;
    } cases[] = {{100, 200, 150}, {75, 150, 112}, {50, 100, 75}, {25, 50, 37},
                 {30, 60, 45},    {10, 20, 15},   {0, 0, 0}};
    for (const auto& c : cases) {
        const Bitmap32 stamp = LoadMaskedStamp(picture, HalfMask(200, 150), c.percent);
        EXPECT_EQ(stamp.width(), c.w) << c.percent;
        EXPECT_EQ(stamp.height(), c.h) << c.percent;
        if (c.w > 0) {
            EXPECT_EQ(stamp.at(0, 0) >> 24, 255u);
            EXPECT_EQ(stamp.at(c.w - 1, 0) >> 24, 0u);
        }
    }
    // A mask of its own size is scaled by the same percentage, then fitted to the stamp.
    const Bitmap32 odd = LoadMaskedStamp(picture, HalfMask(20, 10), 50);
    EXPECT_EQ(odd.width(), 100);
    EXPECT_EQ(odd.at(10, 10) >> 24, 255u);
    EXPECT_EQ(odd.at(90, 10) >> 24, 0u);
}

// Whole pixels are swapped, alpha included. Row 1 holds pixels 3, 4 and 5, so its right end now
// carries pixel 3 and its alpha of 30.
TEST(MaskedTemplates, MirrorOf32BitRowsKeepsAlpha) {
    Bitmap32 bmp(3, 2);
    for (int i = 0; i < 6; ++i) bmp.data()[i] = Argb(i * 10, i, i, i);
    MirrorHorizontal(bmp);
    EXPECT_EQ(bmp.at(0, 0), Argb(20, 2, 2, 2));
    EXPECT_EQ(bmp.at(2, 1), Argb(30, 3, 3, 3));
    EXPECT_EQ(bmp.at(1, 1), Argb(40, 4, 4, 4));
}

}  // namespace
}  // namespace mv
