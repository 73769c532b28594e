/*
 * Checks the conversions between the mv bitmap types and QImage. WrapBitmap must give a QImage
 * that writes into the bitmap's own memory. BitmapFromImage must turn premultiplied and 24-bit
 * images into straight ARGB, and ImageFromBitmap24 must read 24-bit rows despite their padding.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/bitmapimage.h"

namespace {

TEST(BitmapImage, WrapSharesMemoryAndConversionsKeepChannels) {
    mv::Bitmap32 bitmap(3, 2, 0xFF000000);
    QImage wrapped = mv::WrapBitmap(bitmap);
    ASSERT_EQ(wrapped.format(), QImage::Format_ARGB32);
    ASSERT_EQ(wrapped.size(), QSize(3, 2));
    wrapped.setPixel(2, 1, qRgba(0x12, 0x34, 0x56, 0x78));  // no copy: lands in the bitmap
    // qRgba(0x12, 0x34, 0x56, 0x78) reads back as 0x78123456: alpha in the top byte, then red,
    // green and blue, the same layout as QImage's ARGB32.
    EXPECT_EQ(bitmap.at(2, 1), 0x78123456u);
    EXPECT_EQ(static_cast<const void*>(wrapped.constBits()), bitmap.data());
    mv::Bitmap32 empty;
    EXPECT_TRUE(mv::WrapBitmap(empty).isNull());

    // Premultiplied and 24-bit sources come back as straight ARGB.
    QImage pm(2, 1, QImage::Format_ARGB32_Premultiplied);
    pm.setPixel(0, 0, qPremultiply(qRgba(200, 100, 50, 128)));
    pm.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const mv::Bitmap32 straight = mv::BitmapFromImage(pm);
    // Un-premultiplying at alpha 128 rounds, so the colour channels may be one off.
    EXPECT_EQ(straight.at(0, 0) >> 24, 128u);
    EXPECT_NEAR(int((straight.at(0, 0) >> 16) & 0xFF), 200, 1);
    EXPECT_NEAR(int((straight.at(0, 0) >> 8) & 0xFF), 100, 1);
    EXPECT_NEAR(int(straight.at(0, 0) & 0xFF), 50, 1);
    QImage rgb(1, 1, QImage::Format_RGB888);
    rgb.setPixel(0, 0, qRgb(1, 2, 3));
    EXPECT_EQ(mv::BitmapFromImage(rgb).at(0, 0), 0xFF010203u);
    EXPECT_TRUE(mv::BitmapFromImage(QImage()).empty());

    mv::Bitmap24 b24(3, 1);  // rows padded to 12 bytes
    b24.setRgb(0, 0, 0x112233);
    b24.setRgb(2, 0, 0xA0B0C0);
    const QImage from24 = mv::ImageFromBitmap24(b24);
    EXPECT_EQ(from24.pixel(0, 0), 0xFF112233u);
    // The middle pixel was never set and reads back as opaque black. A 24-bit source carries no
    // alpha, so every pixel comes out with alpha 0xFF.
    EXPECT_EQ(from24.pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(from24.pixel(2, 0), 0xFFA0B0C0u);
}

}  // namespace
