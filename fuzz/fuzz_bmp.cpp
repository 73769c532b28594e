// BMP decoding, every kind (palettes, RLE8 and RLE4, bit fields, OS/2 core headers): both
// decoders accept the same files and agree on the pixels; files without alpha give opaque
// pixels; a decoded picture written to a file (and to memory) reads back the same; under the
// sanitizers, the picture is the only large block a decoder takes.
#include "core/codec.h"
#include "core/errors.h"
#include "fuzz/fuzz_check.h"

// The sanitizers' allocation hooks; absent from plain builds.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t),
    void (*free_hook)(const volatile void*)) __attribute__((weak));

namespace {

// Blocks of this size and more taken while a decoder runs. A row of millions of pixels fits
// in a few bytes of RLE data, so any buffer that grows with the picture shows here.
constexpr std::size_t kLargeBlock = std::size_t{64} << 10;
bool g_watching = false;
std::size_t g_largeBlocks = 0, g_largeBytes = 0;

void OnMalloc(const volatile void*, std::size_t size) {
    if (g_watching && size >= kLargeBlock) {
        ++g_largeBlocks;
        g_largeBytes = size;
    }
}
void OnFree(const volatile void*) {}

bool Watchable() {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                               __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return hooked;
}

std::size_t PictureBytes(const mv::Bitmap32& b) { return b.pixelCount() * 4; }
std::size_t PictureBytes(const mv::Bitmap24& b) { return b.byteCount(); }

// Runs decode; a picture it returns was its only large block, and a refusal took at most one.
template <class Picture, class Decode>
bool DecodeWatched(Decode decode, Picture& out) {
    const bool watch = Watchable();
    g_largeBlocks = g_largeBytes = 0;
    g_watching = watch;
    bool ok = true;
    try {
        out = decode();
    } catch (const mv::FormatError&) {
        ok = false;
    }
    g_watching = false;
    if (!watch) return ok;
    FUZZ_CHECK(g_largeBlocks <= 1);
    if (ok && g_largeBlocks == 1) FUZZ_CHECK(g_largeBytes == PictureBytes(out));
    return ok;
}

uint32_t Get(const uint8_t* data, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | data[at + i];
    return v;
}

// Width x height the headers declare, 0 when they are too short to say. A few bytes of RLE
// data may declare 100 megapixels, which take seconds under AddressSanitizer: such sizes
// are left to the codec tests.
uint64_t DeclaredPixels(const uint8_t* data, std::size_t size) {
    if (size < 26) return 0;
    if (Get(data, 14, 4) == 12) return uint64_t{Get(data, 18, 2)} * Get(data, 20, 2);
    const int64_t w = static_cast<int32_t>(Get(data, 18, 4));
    const int64_t h = static_cast<int32_t>(Get(data, 22, 4));
    return static_cast<uint64_t>(w < 0 ? -w : w) * static_cast<uint64_t>(h < 0 ? -h : h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (DeclaredPixels(data, size) > (uint64_t{1} << 22)) return 0;
    mv::Bitmap32 argb;
    mv::Bitmap24 rgb;
    const bool argbOk = DecodeWatched([&] { return mv::DecodeBmp(data, size); }, argb);
    const bool rgbOk = DecodeWatched([&] { return mv::DecodeBmp24(data, size); }, rgb);
    FUZZ_CHECK(argbOk == rgbOk);
    if (!argbOk) return 0;
    FUZZ_CHECK(mv::ToBitmap24(argb) == rgb);
    // Palettes, 24 bits and 16 bits without an alpha mask give opaque pixels (a file that
    // decodes holds its whole header).
    const uint32_t header = Get(data, 14, 4);
    const bool core = header == 12;
    const uint32_t bits = core ? Get(data, 24, 2) : Get(data, 28, 2);
    const bool alphaMask =
        !core && bits == 16 && Get(data, 30, 4) == 3 && header >= 56 && Get(data, 66, 4);
    if (bits <= 8 || bits == 24 || (bits == 16 && !alphaMask)) {
        for (std::size_t i = 0; i < argb.pixelCount(); ++i)
            FUZZ_CHECK(argb.data()[i] >> 24 == 0xFF);
    }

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
