// Flips and quarter turns of 32-bit bitmaps, shared by both programs.
#pragma once
#include "core/bitmap.h"

namespace mv {

// Mirror in place: left-right and upside down.
void FlipHorizontal(Bitmap32& bmp);
void FlipVertical(Bitmap32& bmp);

// A new bitmap turned by 90 degrees; width and height swap.
Bitmap32 Rotate90Clockwise(const Bitmap32& src);
Bitmap32 Rotate90CounterClockwise(const Bitmap32& src);

}  // namespace mv
