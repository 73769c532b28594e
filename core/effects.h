// Per-pixel picture effects on 24-bit bitmaps (the weighted grey also on 32-bit ones).
#pragma once
#include <cstdint>

#include "core/bitmap.h"

namespace mv {

// Colour values as the class library gives them: 0x00BBGGRR.
using Color = uint32_t;
inline constexpr Color RgbColor(uint8_t r, uint8_t g, uint8_t b) {
    return r | (g << 8) | (b << 16);
}

void GrayAverageCopy(Bitmap24& bmp);               // replaces bmp by a grey copy
void GrayAverage(Bitmap24& bmp);                   // (R + G + B) div 3
void GrayWeighted(Bitmap24& bmp);                  // 0.3 R + 0.59 G + 0.11 B, extended precision
void GrayWeighted32(Bitmap32& bmp);                // the same on 32-bit pixels, alpha kept
void GrayMax(Bitmap24& bmp);                       // max(R, G, B)
void AdjustBrightnessCopy(Bitmap24& bmp, int n);   // clamp(c + n, 0, 255) into a copy
void AdjustBrightness(Bitmap24& bmp, int n);       // clamp(c + n, 0, 255)
void ChannelsGRB(Bitmap24& bmp);
void ChannelsGBR(Bitmap24& bmp);
void ChannelsBRG(Bitmap24& bmp);
void ChannelsBGR(Bitmap24& bmp);
void ChannelsRBG(Bitmap24& bmp);
void Negative(Bitmap24& bmp);
void TintInto(const Bitmap24& src, Bitmap24& dst, Color color);
void Tint(Bitmap24& bmp, Color color);
void AddRed(Bitmap24& bmp, int limit);     // R + 30 where R < limit (saturating)
void ReduceRed(Bitmap24& bmp);             // R - 10 where R > 10
void AddGreen(Bitmap24& bmp);              // G + 10 where G < 245
void ReduceGreen(Bitmap24& bmp);
void AddBlue(Bitmap24& bmp, int limit);
void ReduceBlue(Bitmap24& bmp);
void OilPaint(Bitmap24& bmp);                  // seeded from the clock
void OilPaint(Bitmap24& bmp, uint32_t seed);   // reproducible
void ColorRelief(Bitmap24& bmp);
void AdjustContrast(Bitmap24& bmp, int n);

}  // namespace mv
