// Picture utilities: mask to alpha, colour balance, contrast, mirror and JPEG conversions.
#pragma once
#include <string>
#include <vector>

#include "core/bitmap.h"

namespace mv {

// "The source is nil" / "Destination is nil"; then dst takes src's size.
void CheckBitmapParams(Bitmap32* dst, const Bitmap32* src);
// Intensity (61 R + 174 G + 21 B) >> 8 of each src pixel becomes dst's alpha.
// Pictures of different sizes are an error (callers stretch first).
void MaskToAlpha(Bitmap32& dst, const Bitmap32& src);
inline uint8_t Intensity(uint32_t argb) {
    return static_cast<uint8_t>((((argb >> 16) & 0xFF) * 61 + ((argb >> 8) & 0xFF) * 174 +
                                 (argb & 0xFF) * 21) >> 8);
}

// The picture's alpha := the mask's intensity (white opaque, black transparent). A mask of
// another size is stretched onto the picture first.
void ApplyMask(Bitmap32& picture, const Bitmap32& mask);

// A JPEG or BMP picture by its content (SOI marker or "BM"); what names the picture in errors.
Bitmap32 DecodePicture(const uint8_t* data, std::size_t size, const std::string& what);

// Template pictures come as a picture and a grey mask of one base name; the bytes are the two
// container entries. A frame is stretched to width x height with the mask (stretched the same
// way) as its alpha.
Bitmap32 LoadMaskedFrame(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& mask,
                         int width, int height);
// A stamp keeps its own proportions at a whole percentage of its size: w x p div 100.
Bitmap32 LoadMaskedStamp(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& mask,
                         int percent);

// dst is sized to src; an offset of 0 copies that channel.
void ColorBalanceInto(const Bitmap24& src, Bitmap24& dst, int dR, int dG, int dB);
void ContrastInto(const Bitmap24& src, Bitmap24& dst, int n);
void MirrorHorizontal(Bitmap24& bmp);
void MirrorHorizontal(Bitmap32& bmp);

void LoadJpegToBitmap(const std::string& fileName, Bitmap24& bmp);

// A JPEG made from a bitmap file with the defaults (quality 90, colour, baseline).
class JpegImage {
public:
    explicit JpegImage(Bitmap24 picture, int quality = 90)
        : picture_(std::move(picture)), quality_(quality) {}
    const Bitmap24& Picture() const { return picture_; }
    int Quality() const { return quality_; }
    std::vector<uint8_t> Encode() const;
    void SaveToFile(const std::string& fileName) const;

private:
    Bitmap24 picture_;
    int quality_;
};
JpegImage LoadBitmapAsJpeg(const std::string& fileName);

}  // namespace mv
