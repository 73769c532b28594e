#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/effects.h"
#include "core/effecttable.h"
#include "pictures.h"

namespace mv {
namespace {

using testpics::Random;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// The pixel R 100, G 150, B 180 through each name, worked out by hand from the routines'
// rules (oil painting draws at random and is tested below).
struct NameCase {
    const char* name;
    uint32_t out;
};
constexpr uint32_t kIn = Rgb(100, 150, 180);
constexpr NameCase kNameCases[] = {
    {"灰3", Rgb(180, 180, 180)},      {"灰2", Rgb(138, 138, 138)},  // 30 + 88.5 + 19.8
    {"灰1", Rgb(143, 143, 143)},                                    // 430 div 3
    {"老照片", Rgb(168, 138, 0)},  // grey 138, yellow tint, red + 30
    {"偏黄", Rgb(100, 150, 0)},       {"偏红", Rgb(100, 0, 0)},
    {"偏绿", Rgb(0, 75, 0)},  // 150 * 128 div 255
    {"偏蓝", Rgb(0, 0, 180)},         {"加红", Rgb(130, 150, 180)},
    {"减红", Rgb(90, 150, 180)},      {"加绿", Rgb(100, 160, 180)},
    {"减绿", Rgb(100, 140, 180)},     {"加蓝", Rgb(100, 150, 210)},
    {"减蓝", Rgb(100, 150, 170)},     {"加亮", Rgb(110, 160, 190)},
    {"底片", Rgb(155, 105, 75)},      {"减亮", Rgb(90, 140, 170)},
    {"加对比度", Rgb(98, 151, 184)},  {"减对比度", Rgb(102, 149, 176)},
    {"高清黑白", Rgb(146, 146, 146)},  // grey 143, then 143 + 15 * 30 div 128
    {"高清彩色", Rgb(94, 155, 192)},  {"RBG", Rgb(100, 180, 150)},
    {"BGR", Rgb(180, 150, 100)},      {"BRG", Rgb(180, 100, 150)},
    {"GRB", Rgb(150, 100, 180)},      {"GBR", Rgb(150, 180, 100)},
};

TEST(EffectTable, HoldsTheTwentyEightNamesInDispatchOrder) {
    const std::vector<std::string> expected = {
        "灰3",      "灰2",      "灰1",  "老照片", "油画效果", "偏黄",     "偏红",
        "偏绿",     "偏蓝",     "加红", "减红",   "加绿",     "减绿",     "加蓝",
        "减蓝",     "彩色浮雕", "加亮", "底片",   "减亮",     "加对比度", "减对比度",
        "高清黑白", "高清彩色", "RBG",  "BGR",    "BRG",      "GRB",      "GBR"};
    std::vector<std::string> names;
    for (const TXEffect& e : TXEffects()) names.push_back(e.name);
    EXPECT_EQ(names, expected);
    for (const std::string& name : expected) EXPECT_EQ(FindTXEffect(name)->name, name);
}

// Both forms of the dispatcher; the layer form turns half-transparent pixels opaque.
TEST(EffectTable, EachNameGivesItsPixel) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.name);
        Bitmap24 bmp = testpics::Filled(5, 3, kIn);
        EXPECT_TRUE(ApplyTXByName(c.name, bmp));
        EXPECT_EQ(bmp, testpics::Filled(5, 3, c.out));

        Bitmap32 layer(2, 1, 0xFF000000u | kIn);
        layer.at(1, 0) = 0x40000000u | kIn;
        EXPECT_TRUE(ApplyTXByName(c.name, layer));
        EXPECT_EQ(layer.at(0, 0), 0xFF000000u | c.out);
        EXPECT_EQ(layer.at(1, 0), 0xFF000000u | c.out);
    }
}

// Colour relief: the centre of a 3 x 3 picture is up-left + up + down-left - 2 down-right,
// per channel and limited to 0..255; the border keeps its pixels.
TEST(EffectTable, ColourReliefOnThreeByThree) {
    Bitmap24 bmp = testpics::Filled(3, 3, kIn);
    bmp.setRgb(2, 2, Rgb(10, 100, 200));
    Bitmap24 expected = bmp;
    expected.setRgb(1, 1, Rgb(255, 250, 140));  // 300 - 20, 450 - 200, 540 - 400
    EXPECT_TRUE(ApplyTXByName("彩色浮雕", bmp));
    EXPECT_EQ(bmp, expected);
}

// Oil painting draws at random: every inner pixel takes one of its original neighbours,
// the border stays.
TEST(EffectTable, OilPaintingTakesNeighbours) {
    const int w = 21, h = 17;
    Bitmap24 src(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src.setRgb(x, y, (x << 16) | (y << 8) | 99);
    Bitmap32 layer = ToBitmap32(src);
    ASSERT_TRUE(ApplyTXByName("油画效果", layer));
    int moved = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = layer.at(x, y);
            const int sx = (v >> 16) & 0xFF, sy = (v >> 8) & 0xFF;
            ASSERT_EQ(v >> 24, 0xFFu);
            ASSERT_EQ(v & 0xFF, 99u);
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                ASSERT_EQ(sx * 1000 + sy, x * 1000 + y) << x << "," << y;
            } else {
                ASSERT_LE(std::abs(sx - x), 1) << x << "," << y;
                ASSERT_LE(std::abs(sy - y), 1) << x << "," << y;
                moved += sx != x || sy != y;
            }
        }
    EXPECT_GT(moved, 0);
}

TEST(EffectTable, UnknownNamesChangeNothing) {
    const Bitmap24 src = Random(6, 5, 11);
    Bitmap32 layer = ToBitmap32(src);
    layer.at(2, 2) = 0x40123456;  // alpha kept too: nothing was converted
    const Bitmap32 before = layer;
    // A near miss, a name with a trailing blank, a gloss, the empty name.
    for (const char* name : {"灰4", "灰1 ", "grey 1", "", "Gbr"}) {
        SCOPED_TRACE(name);
        Bitmap24 bmp = src;
        EXPECT_FALSE(ApplyTXByName(name, bmp));
        EXPECT_EQ(bmp, src);
        EXPECT_FALSE(ApplyTXByName(name, layer));
        EXPECT_EQ(layer, before);
        EXPECT_EQ(FindTXEffect(name), nullptr);
    }
    Bitmap32 empty;
    EXPECT_FALSE(ApplyTXByName("底片", empty));
    EXPECT_TRUE(empty.empty());
}

// Applied twice an effect works on its own result: contrast grows, a negative comes back.
TEST(EffectTable, StackingTwiceAppliesTwice) {
    const Bitmap24 src = Random(16, 8, 5);
    Bitmap32 once = ToBitmap32(src), twice = once;
    ApplyTXByName("加对比度", once);
    ApplyTXByName("加对比度", twice);
    ApplyTXByName("加对比度", twice);
    Bitmap24 expected = src;
    AdjustContrast(expected, 10);
    EXPECT_EQ(once, ToBitmap32(expected));
    AdjustContrast(expected, 10);
    EXPECT_EQ(twice, ToBitmap32(expected));
    EXPECT_NE(twice, once);

    Bitmap32 negative = ToBitmap32(src);
    ApplyTXByName("底片", negative);
    ApplyTXByName("底片", negative);
    EXPECT_EQ(negative, ToBitmap32(src));
}

}  // namespace
}  // namespace mv
