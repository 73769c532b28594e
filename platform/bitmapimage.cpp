/*
 * Moves pixels between the core's bitmaps and QImage. The two WrapBitmap overloads share the
 * bitmap's memory at four bytes a pixel, while BitmapFromImage and ImageFromBitmap24 copy into a
 * new object row by row. An empty or null input gives an empty result in each direction.
 */
#include "platform/bitmapimage.h"

#include <cstring>

namespace mv {

QImage WrapBitmap(Bitmap32& bitmap) {
    if (bitmap.empty()) return QImage();
    return QImage(reinterpret_cast<uchar*>(bitmap.data()), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.width()) * 4, QImage::Format_ARGB32);
}

QImage WrapBitmap(const Bitmap32& bitmap) {
    if (bitmap.empty()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(bitmap.data()), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.width()) * 4, QImage::Format_ARGB32);
}

Bitmap32 BitmapFromImage(const QImage& image) {
    if (image.isNull()) return Bitmap32();
    // Converts only when the image is not already ARGB32; src must live until the rows below are
    // copied.
    const QImage src = image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32);
    Bitmap32 out(src.width(), src.height());
    const std::size_t rowBytes = static_cast<std::size_t>(src.width()) * 4;
    // Reading through constScanLine for each row makes the copy independent of QImage's line
    // stride.
    for (int y = 0; y < src.height(); ++y) std::memcpy(out.row(y), src.constScanLine(y), rowBytes);
    return out;
}

QImage ImageFromBitmap24(const Bitmap24& bitmap) {
    if (bitmap.empty()) return QImage();
    QImage out(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    const int w = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        const uint8_t* s = bitmap.row(y);
        auto* d = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The bytes at offsets 2, 1 and 0 become red, green and blue of Format_RGB32, so the
            // source is read in blue-green-red order, and alpha is forced to 0xFF.
            d[x] = 0xFF000000u | (uint32_t{s[3 * x + 2]} << 16) | (uint32_t{s[3 * x + 1]} << 8) |
                   s[3 * x];
        }
    }
    return out;
}

}  // namespace mv
