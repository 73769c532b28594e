/*
 * Keeps the effects of the tabs as one fixed array of name and function pairs, and finds an effect
 * by name. Each function calls one or more routines from the effects library on a 24-bit picture.
 * The lookup scans the array and feeds both apply-by-name overloads. The 32-bit overload converts
 * the layer to 24 bits, runs the same function, then converts the result back.
 */
#include "core/effecttable.h"

#include "core/effects.h"

namespace mv {

namespace {

constexpr Color kYellow = RgbColor(255, 255, 0);

const std::array<TXEffect, kTXEffectCount> kEffects = {{
    {"灰3", [](Bitmap24& b) { GrayMax(b); }},
    {"灰2", [](Bitmap24& b) { GrayWeighted(b); }},
    {"灰1", [](Bitmap24& b) { GrayAverage(b); }},
    {"老照片",
     [](Bitmap24& b) {
         // Grey first, so the yellow tint and then the red boost work on a neutral picture; AddRed
         // with limit 200 raises red by 30 only where it is below 200.
         GrayWeighted(b);
         Tint(b, kYellow);
         AddRed(b, 200);
     }},
    {"油画效果", [](Bitmap24& b) { OilPaint(b); }},
    {"偏黄", [](Bitmap24& b) { Tint(b, kYellow); }},
    {"偏红", [](Bitmap24& b) { Tint(b, RgbColor(255, 0, 0)); }},
    {"偏绿", [](Bitmap24& b) { Tint(b, RgbColor(0, 128, 0)); }},
    {"偏蓝", [](Bitmap24& b) { Tint(b, RgbColor(0, 0, 255)); }},
    {"加红", [](Bitmap24& b) { AddRed(b, 200); }},
    {"减红", [](Bitmap24& b) { ReduceRed(b); }},
    {"加绿", [](Bitmap24& b) { AddGreen(b); }},
    {"减绿", [](Bitmap24& b) { ReduceGreen(b); }},
    {"加蓝", [](Bitmap24& b) { AddBlue(b, 200); }},
    {"减蓝", [](Bitmap24& b) { ReduceBlue(b); }},
    {"彩色浮雕", [](Bitmap24& b) { ColorRelief(b); }},
    {"加亮", [](Bitmap24& b) { AdjustBrightness(b, 10); }},
    {"底片", [](Bitmap24& b) { Negative(b); }},
    {"减亮", [](Bitmap24& b) { AdjustBrightness(b, -10); }},
    {"加对比度", [](Bitmap24& b) { AdjustContrast(b, 10); }},
    {"减对比度", [](Bitmap24& b) { AdjustContrast(b, -10); }},
    {"高清黑白",
     [](Bitmap24& b) {
         // Contrast is raised after the grey pass, so all three channels stay equal.
         GrayAverage(b);
         AdjustContrast(b, 30);
     }},
    {"高清彩色", [](Bitmap24& b) { AdjustContrast(b, 30); }},
    {"RBG", [](Bitmap24& b) { ChannelsRBG(b); }},
    {"BGR", [](Bitmap24& b) { ChannelsBGR(b); }},
    {"BRG", [](Bitmap24& b) { ChannelsBRG(b); }},
    {"GRB", [](Bitmap24& b) { ChannelsGRB(b); }},
    {"GBR", [](Bitmap24& b) { ChannelsGBR(b); }},
}};

}  // namespace

const std::array<TXEffect, kTXEffectCount>& TXEffects() { return kEffects; }

const TXEffect* FindTXEffect(std::string_view name) {
    // Linear scan in table order that returns the first byte-for-byte match, with no case folding.
    for (const TXEffect& e : kEffects)
        if (name == e.name) return &e;
    return nullptr;
}

bool ApplyTXByName(std::string_view name, Bitmap24& bmp) {
    const TXEffect* effect = FindTXEffect(name);
    if (!effect) return false;
    effect->apply(bmp);
    return true;
}

bool ApplyTXByName(std::string_view name, Bitmap32& bmp) {
    const TXEffect* effect = FindTXEffect(name);
    // An empty bitmap is refused before any conversion, so bmp stays untouched.
    if (!effect || bmp.empty()) return false;
    Bitmap24 work = ToBitmap24(bmp);
    effect->apply(work);
    // The conversion back cannot restore the alpha that the 24-bit step dropped.
    bmp = ToBitmap32(work);
    return true;
}

}  // namespace mv
