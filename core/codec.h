// JPEG (libjpeg with our own error manager) and BMP codecs: BMP reading is in core/bmp.h,
// writing here (24 and 32 bits, uncompressed).
// Damaged or truncated files raise mv::FormatError; pictures above kMaxPixels are refused
// before memory is taken. JPEG pictures come upright: the orientation of an Exif block is
// applied after decoding (core/exif.h); a missing or unreadable one leaves them as stored.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/bmp.h"

namespace mv {

Bitmap24 DecodeJpeg(const uint8_t* data, std::size_t size);
Bitmap24 ReadJpegFile(const std::string& fileName);
// The same pictures straight into a 32-bit bitmap (alpha 255), without a 24-bit copy.
Bitmap32 DecodeJpeg32(const uint8_t* data, std::size_t size);
Bitmap32 ReadJpegFile32(const std::string& fileName);
// For a picture that is only shown at up to minWidth x minHeight: decoded at the smallest
// libjpeg scale M/8 (M = 1..8) whose output, ceil(width * M / 8) x ceil(height * M / 8),
// covers that size in both directions once upright, which costs a fraction of the whole
// decode. A picture no larger than that comes whole, pixel for pixel as above. The size cap
// applies to the file's own size: libjpeg's work and buffers grow with it whatever the output.
Bitmap32 DecodeJpeg32(const uint8_t* data, std::size_t size, int minWidth, int minHeight);
Bitmap32 ReadJpegFile32(const std::string& fileName, int minWidth, int minHeight);
// The M of that scale for a width x height picture; 8 (whole) when no smaller scale covers
// the size or gives a smaller output.
int JpegScaleFor(int width, int height, int minWidth, int minHeight);
// Baseline, 4:2:0, the given quality.
std::vector<uint8_t> EncodeJpeg(const Bitmap24& bmp, int quality = 90);
void WriteJpegFile(const std::string& fileName, const Bitmap24& bmp, int quality = 90);

std::vector<uint8_t> EncodeBmp24(const Bitmap24& bmp);
std::vector<uint8_t> EncodeBmp32(const Bitmap32& bmp);
void WriteBmp24File(const std::string& fileName, const Bitmap24& bmp);
void WriteBmp32File(const std::string& fileName, const Bitmap32& bmp);

// JPEG or BMP by content (SOI marker or "BM").
Bitmap32 ReadPictureFile(const std::string& fileName);
// The same, JPEGs decoded to cover minWidth x minHeight as ReadJpegFile32 does, bitmaps
// whole; with the file's own size upright, which the pixels may be smaller than.
struct ScaledPicture {
    Bitmap32 pixels;
    int fileWidth = 0;
    int fileHeight = 0;
};
ScaledPicture ReadPictureFileScaled(const std::string& fileName, int minWidth, int minHeight);

// Whole-file helpers; FileError names the file.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
// Writes through a temporary file beside the target and renames it.
void WriteFileAtomic(const std::string& fileName, const uint8_t* data, std::size_t size);
// True when both names lead to one existing file: the same path, another path to it, a
// symbolic or a hard link. Tools refuse to write their output over their input.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace mv
