/*
 * Pixel operations on 32- and 24-bit bitmaps: masks copied into alpha, template frames and stamps
 * decoded and stretched, colour balance and contrast handed to the row routines, mirroring and
 * JPEG conversions. Masked loading runs DecodePicture on both entries, sizes them with Fit, then
 * applies the mask. ApplyMask calls MaskToAlpha only once sizes match. The 24-bit mirror chooses
 * an SSSE3 shuffle path at run time when the build has it and a byte-swap loop otherwise.
 */
#include "core/picutil.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/codec.h"
#include "core/errors.h"
#include "core/rowops.h"
#include "core/transform.h"

// The shuffle version in optimised builds; unoptimised (sanitizer) builds check the plain one.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__OPTIMIZE__)
#define MV_SSSE3_MIRROR 1
#include <immintrin.h>
#else
#define MV_SSSE3_MIRROR 0
#endif

namespace mv {

namespace {

// In-place use (src is dst) is left alone; otherwise dst is resized only when its size differs.
void SizeLike(const Bitmap24& src, Bitmap24& dst) {
    if (&src != &dst && (dst.width() != src.width() || dst.height() != src.height())) {
        dst.resize(src.width(), src.height());
    }
}

MV_TARGET_CLONES
void SetAlphaFromIntensity(uint32_t* __restrict d, const uint32_t* __restrict s,
                           std::size_t count) {
    // Each 64-pixel chunk first prefetches both rows at four offsets, 1024, 1088, 1152 and 1216,
    // then rewrites its pixels.
    constexpr std::size_t kChunk = 64;  // pixels
    for (std::size_t first = 0; first < count; first += kChunk) {
        for (std::size_t b = 0; b < kChunk * 4; b += 64) {
            rowops::PrefetchAt(d + first, static_cast<std::ptrdiff_t>(1024 + b));
            rowops::PrefetchAt(s + first, static_cast<std::ptrdiff_t>(1024 + b));
        }
        const std::size_t last = first + kChunk < count ? first + kChunk : count;
        for (std::size_t i = first; i < last; ++i) {
            // Keeps dst's RGB and replaces only the top byte; e.g. a white mask pixel gives (61 +
            // 174 + 21) × 255 >> 8 = 255, fully opaque.
            d[i] = (d[i] & 0x00FFFFFFu) | (uint32_t{Intensity(s[i])} << 24);
        }
    }
}

void MirrorRowsPlain(Bitmap24& bmp) {
    const int w = bmp.width();
    for (int y = 0; y < bmp.height(); ++y) {
        uint8_t* a = bmp.row(y);
        // b starts at the last pixel and the pointers meet in the middle, so an odd width leaves
        // the centre pixel where it is; callers pass widths of 2 or more.
        uint8_t* b = a + 3 * static_cast<std::size_t>(w - 1);
        for (; a < b; a += 3, b -= 3) {
            std::swap(a[0], b[0]);
            std::swap(a[1], b[1]);
            std::swap(a[2], b[2]);
        }
    }
}

#if MV_SSSE3_MIRROR
// Byte shuffles that reverse the order of 16 pixels (48 bytes, three vectors): output vector k
// is the OR of source vector m shuffled by kReverse[k][m] (0x80 clears a byte).
struct ReverseMasks {
    alignas(16) uint8_t m[3][3][16];
    constexpr ReverseMasks() : m{} {
        for (int j = 0; j < 48; ++j) {
            // Output byte j reads source byte 45 - 3(j / 3) + j % 3: pixel j / 3 comes from pixel
            // 15 - j / 3 with its channel order kept. For example, j = 0 reads byte 45 and j = 47
            // reads byte 2.
            const int from = 45 - 3 * (j / 3) + j % 3;
            // A byte comes from exactly one of the three source vectors; the other two masks hold
            // 0x80, which the shuffle turns into zero, so ORing the three results assembles it.
            for (int v = 0; v < 3; ++v) m[j / 16][v][j % 16] = from / 16 == v ? from % 16 : 0x80;
        }
    }
};
constexpr ReverseMasks kReverse;

__attribute__((target("ssse3"))) inline void Reverse16(const uint8_t* src, __m128i out[3]) {
    const __m128i in[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32))};
    for (int k = 0; k < 3; ++k) {
        __m128i acc = _mm_setzero_si128();
        for (int v = 0; v < 3; ++v) {
            const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(kReverse.m[k][v]));
            acc = _mm_or_si128(acc, _mm_shuffle_epi8(in[v], mask));
        }
        out[k] = acc;
    }
}

// Swaps reversed 16-pixel blocks from both ends towards the middle; the rest goes one pixel
// at a time.
__attribute__((target("ssse3"))) void MirrorRowsSsse3(Bitmap24& bmp) {
    const int w = bmp.width();
    for (int y = 0; y < bmp.height(); ++y) {
        uint8_t* left = bmp.row(y);
        uint8_t* right = left + 3 * static_cast<std::size_t>(w);
        // 96 bytes are two 16-pixel blocks, so the left and right blocks never overlap; both are
        // read before either is stored.
        while (right - left >= 96) {
            right -= 48;
            __m128i a[3], b[3];
            Reverse16(left, a);
            Reverse16(right, b);
            for (int k = 0; k < 3; ++k) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(right + 16 * k), a[k]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(left + 16 * k), b[k]);
            }
            left += 48;
        }
        // The middle of fewer than 32 pixels is swapped one pixel at a time, as in
        // MirrorRowsPlain.
        for (uint8_t* b = right - 3; left < b; left += 3, b -= 3) {
            std::swap(left[0], b[0]);
            std::swap(left[1], b[1]);
            std::swap(left[2], b[2]);
        }
    }
}
#endif

}  // namespace

void CheckBitmapParams(Bitmap32* dst, const Bitmap32* src) {
    if (src == nullptr) throw Error("The source is nil");
    if (dst == nullptr) throw Error("Destination is nil");
    // Like a size change of the bitmap library: only a new size drops the pixels.
    if (dst->width() != src->width() || dst->height() != src->height()) {
        dst->resize(src->width(), src->height());
    }
}

void MaskToAlpha(Bitmap32& dst, const Bitmap32& src) {
    // Resizing dst here would throw its picture away; callers stretch the mask first.
    if (dst.width() != src.width() || dst.height() != src.height()) {
        throw Error("Mask size " + std::to_string(src.width()) + " x " +
                    std::to_string(src.height()) + " differs from picture size " +
                    std::to_string(dst.width()) + " x " + std::to_string(dst.height()));
    }
    CheckBitmapParams(&dst, &src);
    SetAlphaFromIntensity(dst.data(), src.data(), src.pixelCount());
}

void MirrorHorizontal(Bitmap32& bmp) { FlipHorizontal(bmp); }

void ApplyMask(Bitmap32& picture, const Bitmap32& mask) {
    if (mask.width() == picture.width() && mask.height() == picture.height()) {
        MaskToAlpha(picture, mask);
    } else {
        // StretchNearest gives a temporary mask of the picture's size.
        MaskToAlpha(picture, StretchNearest(mask, picture.width(), picture.height()));
    }
}

Bitmap32 DecodePicture(const uint8_t* data, std::size_t size, const std::string& what) {
    try {
        // JPEG is known by its FF D8 start bytes and BMP by "BM"; a FormatError from either
        // decoder is rethrown with what in front.
        if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg32(data, size);
        if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size);
        throw FormatError("Unknown picture format");
    } catch (const FormatError& e) {
        throw FormatError(what + ": " + e.what());
    }
}

namespace {

// Stretches only when the size differs: a full-screen frame usually has the canvas's size.
Bitmap32 Fit(Bitmap32 picture, int width, int height) {
    // The moved-in bitmap comes back untouched when its size already matches.
    if (picture.width() == width && picture.height() == height) return picture;
    return StretchNearest(picture, width, height);
}

int Percent(int size, int percent) {
    // Widened to long long so size × percent cannot overflow int; e.g. 640 at 150 gives 960, and 3
    // at 50 gives 1 after truncation.
    return static_cast<int>(static_cast<long long>(size) * percent / 100);
}

}  // namespace

Bitmap32 LoadMaskedFrame(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& mask,
                         int width, int height) {
    CheckPictureSize(width, height);
    Bitmap32 frame = DecodePicture(picture.data(), picture.size(), "picture");
    const Bitmap32 alpha = DecodePicture(mask.data(), mask.size(), "mask");
    // A mask of the picture's size meets the same nearest-neighbour grid: masking before the
    // stretch gives the same pixels with one stretch, over the smaller picture.
    if (alpha.width() == frame.width() && alpha.height() == frame.height()) {
        MaskToAlpha(frame, alpha);
        return Fit(std::move(frame), width, height);
    }
    // Otherwise picture and mask are each stretched to the frame's size, so ApplyMask finds equal
    // sizes.
    frame = Fit(std::move(frame), width, height);
    ApplyMask(frame, Fit(alpha, width, height));
    return frame;
}

Bitmap32 LoadMaskedStamp(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& mask,
                         int percent) {
    if (percent < 0) throw Error("Negative stamp size " + std::to_string(percent));
    const Bitmap32 p = DecodePicture(picture.data(), picture.size(), "picture");
    const Bitmap32 m = DecodePicture(mask.data(), mask.size(), "mask");
    // Picture and mask are each scaled from their own sizes; if the results differ, ApplyMask
    // stretches the mask onto the stamp.
    Bitmap32 stamp = Fit(p, Percent(p.width(), percent), Percent(p.height(), percent));
    ApplyMask(stamp, Fit(m, Percent(m.width(), percent), Percent(m.height(), percent)));
    return stamp;
}

void ColorBalanceInto(const Bitmap24& src, Bitmap24& dst, int dR, int dG, int dB) {
    SizeLike(src, dst);
    // A positive offset is added with saturation and a negative one subtracted: dR = -40 gives 0
    // to add and 40 to subtract for red. The lanes are passed in B, G, R order.
    auto up = [](int d) { return static_cast<uint8_t>(std::clamp(d, 0, 255)); };
    auto down = [](int d) { return static_cast<uint8_t>(std::clamp(d, -255, 0) * -1); };
    rowops::SatAddSub(src, dst, rowops::Lanes48(up(dB), up(dG), up(dR)),
                      rowops::Lanes48(down(dB), down(dG), down(dR)));
}

void ContrastInto(const Bitmap24& src, Bitmap24& dst, int n) {
    SizeLike(src, dst);
    rowops::Contrast(src, dst, n);
}

void MirrorHorizontal(Bitmap24& bmp) {
    // Widths 0 and 1 have nothing to swap, and the plain loop's end pointer would fall before the
    // row.
    if (bmp.width() < 2) return;
#if MV_SSSE3_MIRROR
    if (__builtin_cpu_supports("ssse3")) {
        MirrorRowsSsse3(bmp);
        return;
    }
#endif
    MirrorRowsPlain(bmp);
}

void LoadJpegToBitmap(const std::string& fileName, Bitmap24& bmp) { bmp = ReadJpegFile(fileName); }

std::vector<uint8_t> JpegImage::Encode() const { return EncodeJpeg(picture_, quality_); }

// The picture is encoded fully in memory before the atomic write, so a failed encode leaves the
// file as it was.
void JpegImage::SaveToFile(const std::string& fileName) const {
    const std::vector<uint8_t> bytes = Encode();
    WriteFileAtomic(fileName, bytes.data(), bytes.size());
}

JpegImage LoadBitmapAsJpeg(const std::string& fileName) {
    return JpegImage(ToBitmap24(ReadBmpFile(fileName)));
}

}  // namespace mv
