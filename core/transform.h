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
// Mirrored about the main diagonal (pixel x, y comes from y, x), and about the other one.
Bitmap32 Transpose(const Bitmap32& src);
Bitmap32 Transverse(const Bitmap32& src);

// The stored pixels of a picture with an Exif orientation (1..8, core/exif.h) turned upright;
// any other value leaves them as they are.
Bitmap32 Upright(Bitmap32 stored, int orientation);

}  // namespace mv
