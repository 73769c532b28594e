// Exif orientation: any bytes give one of the eight orientations, and the same bytes as the
// APP1 block of a small sound JPEG never make its decode fail: the picture comes out as
// stored, turned as the reader said.
#include "core/codec.h"
#include "core/errors.h"
#include "core/exif.h"
#include "core/transform.h"
#include "fuzz/fuzz_check.h"

namespace {

struct Plain {
    std::vector<uint8_t> jpeg;
    mv::Bitmap32 pixels;
};

const Plain& PlainJpeg() {
    static const Plain plain = [] {
        mv::Bitmap24 bmp(3, 2);
        for (int i = 0; i < 6; ++i) bmp.setRgb(i % 3, i / 3, 0x2A1B0Cu * (i + 1));
        Plain p;
        p.jpeg = mv::EncodeJpeg(bmp, 90);
        p.pixels = mv::DecodeJpeg32(p.jpeg.data(), p.jpeg.size());
        return p;
    }();
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int orientation = mv::ExifOrientation(data, size);
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);
    if (size > 0xFFFF - 2) return 0;  // no room in one segment

    const Plain& plain = PlainJpeg();
    std::vector<uint8_t> jpeg(plain.jpeg.begin(), plain.jpeg.begin() + 2);  // SOI
    const std::size_t length = size + 2;
    jpeg.insert(jpeg.end(), {0xFF, 0xE1, static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length)});
    jpeg.insert(jpeg.end(), data, data + size);
    jpeg.insert(jpeg.end(), plain.jpeg.begin() + 2, plain.jpeg.end());
    mv::Bitmap32 decoded;
    try {
        decoded = mv::DecodeJpeg32(jpeg.data(), jpeg.size());
    } catch (const mv::Error&) {
        FUZZ_CHECK(!"an APP1 block made a sound JPEG fail");
    }
    FUZZ_CHECK(decoded == mv::Upright(plain.pixels, orientation));
    return 0;
}
