// JPEG decoding: the 24- and 32-bit decoders agree, a decode to cover a smaller size covers
// it, and a decoded picture encodes and decodes again at its size.
#include "core/codec.h"
#include "core/errors.h"
#include "fuzz/fuzz_check.h"

namespace {

// Width x height of the first frame header, 0 when there is none. Under AddressSanitizer
// setting up a 100-megapixel picture alone takes seconds (the ordinary build takes
// milliseconds to refuse the same few bytes): such sizes are left to the codec tests.
std::size_t DeclaredPixels(const uint8_t* data, std::size_t size) {
    std::size_t i = 2;  // after SOI; segments are walked as libjpeg walks them
    while (i + 1 < size) {
        if (data[i] != 0xFF) {  // stray bytes before a marker are skipped
            ++i;
            continue;
        }
        const uint8_t m = data[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (m == 0xD9 || m == 0xDA || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            if (m == 0xD9 || m == 0xDA) return 0;  // no frame header before the scan
            continue;
        }
        if (i + 2 > size) return 0;
        const std::size_t length = (data[i] << 8) | data[i + 1];
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            if (i + 7 > size) return 0;
            const std::size_t h = (data[i + 3] << 8) | data[i + 4];
            const std::size_t w = (data[i + 5] << 8) | data[i + 6];
            return w * h;
        }
        i += length;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (DeclaredPixels(data, size) > (std::size_t{1} << 24)) return 0;
    mv::Bitmap24 picture;
    try {
        picture = mv::DecodeJpeg(data, size);
    } catch (const mv::FormatError&) {
        bool refused = false;
        try {
            mv::DecodeJpeg32(data, size);
        } catch (const mv::FormatError&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        try {
            mv::DecodeJpeg32(data, size, 40, 30);
        } catch (const mv::FormatError&) {
        }
        return 0;
    }
    {
        const int w = picture.width(), h = picture.height();
        const int minW = w / 3 + 1, minH = h / 5 + 1;
        const mv::Bitmap32 scaled = mv::DecodeJpeg32(data, size, minW, minH);
        FUZZ_CHECK(scaled.width() >= minW && scaled.height() >= minH);
        FUZZ_CHECK(scaled.width() <= w && scaled.height() <= h);
    }
    // The extra passes only on pictures a small input can really carry, to stay fast.
    if (static_cast<std::size_t>(picture.width()) * picture.height() > (std::size_t{1} << 22))
        return 0;
    FUZZ_CHECK(mv::DecodeJpeg32(data, size) == mv::ToBitmap32(picture));
    const std::vector<uint8_t> again = mv::EncodeJpeg(picture, 75);
    const mv::Bitmap24 back = mv::DecodeJpeg(again.data(), again.size());
    FUZZ_CHECK(back.width() == picture.width() && back.height() == picture.height());
    return 0;
}
