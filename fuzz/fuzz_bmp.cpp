// BMP decoding: both decoders accept the same files and agree on the pixels; a decoded
// picture written to a file (and to memory) reads back the same.
#include "core/codec.h"
#include "core/errors.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    mv::Bitmap32 argb;
    mv::Bitmap24 rgb;
    bool argbOk = true, rgbOk = true;
    try {
        argb = mv::DecodeBmp(data, size);
    } catch (const mv::FormatError&) {
        argbOk = false;
    }
    try {
        rgb = mv::DecodeBmp24(data, size);
    } catch (const mv::FormatError&) {
        rgbOk = false;
    }
    FUZZ_CHECK(argbOk == rgbOk);
    if (!argbOk) return 0;
    FUZZ_CHECK(mv::ToBitmap24(argb) == rgb);

    const std::vector<uint8_t> encoded = mv::EncodeBmp32(argb);
    FUZZ_CHECK(mv::DecodeBmp(encoded.data(), encoded.size()) == argb);
    const std::string path32 = mv::fuzz::ScratchPath("back32.bmp");
    mv::WriteBmp32File(path32, argb);
    FUZZ_CHECK(mv::ReadBmpFile(path32) == argb);
    const std::string path24 = mv::fuzz::ScratchPath("back24.bmp");
    mv::WriteBmp24File(path24, rgb);
    const std::vector<uint8_t> file24 = mv::ReadFileBytes(path24);
    FUZZ_CHECK(file24 == mv::EncodeBmp24(rgb));
    FUZZ_CHECK(mv::DecodeBmp24(file24.data(), file24.size()) == rgb);
    return 0;
}
