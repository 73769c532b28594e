// JPEG decoding: the 24- and 32-bit decoders agree, and a decoded picture encodes and
// decodes again at its size.
#include "core/codec.h"
#include "core/errors.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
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
        return 0;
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
