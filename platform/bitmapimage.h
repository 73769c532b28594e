// Bridges between the core's bitmaps and QImage.
#pragma once
#include <QImage>

#include "core/bitmap.h"

namespace mv {

// A QImage over the bitmap's own memory (Format_ARGB32, no copy). Valid while the bitmap
// keeps its size; a null image for an empty bitmap.
QImage WrapBitmap(Bitmap32& bitmap);
// The same, read-only.
QImage WrapBitmap(const Bitmap32& bitmap);

// Copies any QImage into a straight-alpha 32-bit bitmap.
Bitmap32 BitmapFromImage(const QImage& image);

// Copies a 24-bit bitmap into an opaque Format_RGB32 image.
QImage ImageFromBitmap24(const Bitmap24& bitmap);

}  // namespace mv
