/*
 * Manages pixel memory and the two bitmap layouts. AllocatePixelMemory returns zeroed memory:
 * blocks under 4 MiB come from calloc, and larger ones come from an anonymous mapping aligned to 2
 * MiB with huge-page advice, unless this is a sanitizer build. FreePixelMemory must receive the
 * same byte count, because that count decides both the release path and the length unmapped.
 * Bitmap32 holds one packed 32-bit pixel per pixel, while Bitmap24 holds B, G, R bytes in rows
 * padded to four bytes. Every resize passes CheckPictureSize first, and conversion and stretching
 * work row by row.
 */
#include "core/bitmap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "core/errors.h"
#include "core/rowops.h"

namespace mv {

namespace {

// Blocks of kHugeFrom bytes or more are mapped, and kHugePage is both the alignment and the
// rounding unit for them.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeFrom = std::size_t{4} << 20;

// Sanitizer builds keep every block on the heap, where the checker sees overruns (gcc says
// so with __SANITIZE_ADDRESS__, clang with __has_feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MV_ADDRESS_SANITIZER)
constexpr bool kMapLargeBlocks = false;
#else
constexpr bool kMapLargeBlocks = true;
#endif

// Rounds up to a multiple of 2 MiB; for example, 5 MiB becomes 6 MiB and 4 MiB stays 4 MiB.
std::size_t MappedSize(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

// Both paths return zeroed memory (calloc and anonymous mappings), which the fill-0 shortcut in
// Bitmap32::resize relies on; a zero-byte request still gets a one-byte block, so the result is
// never null.
void* AllocatePixelMemory(std::size_t bytes) {
    if (!kMapLargeBlocks || bytes < kHugeFrom) {
        void* p = std::calloc(bytes ? bytes : 1, 1);
        if (p == nullptr) throw std::bad_alloc();
        return p;
    }
    // Map one huge page more than needed and trim both ends to a 2 MiB boundary.
    const std::size_t size = MappedSize(bytes);
    // The extra huge page guarantees that a 2 MiB boundary with size bytes after it lies inside
    // the mapping.
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    // If raw is already aligned, nothing is cut at the front and the whole spare 2 MiB is cut at
    // the tail; otherwise the head and tail cuts together remove exactly kHugePage.
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + size;
    if (start + size + kHugePage > tail)
        ::munmap(reinterpret_cast<void*>(tail), start + size + kHugePage - tail);
    void* p = reinterpret_cast<void*>(aligned);
    ::madvise(p, size, MADV_HUGEPAGE);  // only advice; failure changes nothing
    return p;
}

// The bytes value must match the allocation: it picks free or munmap and recomputes the same
// rounded length that stayed mapped.
void FreePixelMemory(void* p, std::size_t bytes) noexcept {
    if (!kMapLargeBlocks || bytes < kHugeFrom) {
        std::free(p);
    } else {
        ::munmap(p, MappedSize(bytes));
    }
}

// Zero width or height passes. The short-circuit bound checks run before the multiplication, so
// the product only ever sees values up to 2^31 - 1.
void CheckPictureSize(long long width, long long height) {
    // Both factors are ints in practice, so the product cannot overflow 64 bits.
    if (width < 0 || height < 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) >
            kMaxPixels) {
        throw Error("Invalid picture size " + std::to_string(width) + " x " +
                    std::to_string(height));
    }
}

Bitmap32::Bitmap32(int width, int height, uint32_t fill) { resize(width, height, fill); }

// The new vector is built before the swap, so a size error or bad_alloc leaves the old pixels and
// dimensions as they were.
void Bitmap32::resize(int width, int height, uint32_t fill) {
    CheckPictureSize(width, height);
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // Zero is what fresh pixel memory holds: writing it again would touch every page.
    std::vector<uint32_t, PixelAllocator<uint32_t>> pixels =
        fill == 0 ? std::vector<uint32_t, PixelAllocator<uint32_t>>(count)
                  : std::vector<uint32_t, PixelAllocator<uint32_t>>(count, fill);
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
}

Bitmap24::Bitmap24(int width, int height) { resize(width, height); }

void Bitmap24::resize(int width, int height) {
    CheckPictureSize(width, height);
    // Rows are padded to a multiple of four bytes; for example, width 5 gives 15 bytes and a
    // stride of 16, while width 4 gives exactly 12.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    std::vector<uint8_t, PixelAllocator<uint8_t>> bytes(stride * height);
    bytes_.swap(bytes);
    width_ = width;
    height_ = height;
    stride_ = stride;
}

// Bytes are stored B, G, R, so the result is 0x00RRGGBB.
uint32_t Bitmap24::rgb(int x, int y) const {
    const uint8_t* p = row(y) + static_cast<std::size_t>(x) * 3;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

// The top byte of rgb is ignored, so multiplying a grey level by 0x010101 sets all three channels
// to that level.
void Bitmap24::setRgb(int x, int y, uint32_t rgb) {
    uint8_t* p = row(y) + static_cast<std::size_t>(x) * 3;
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
}

namespace {

// Each output pixel becomes 0xFFRRGGBB, with alpha forced opaque.
MV_TARGET_CLONES
void Widen(const Bitmap24& src, Bitmap32& out) {
    const int w = src.width();
    for (int y = 0; y < src.height(); ++y) {
        const uint8_t* __restrict s = src.row(y);
        uint32_t* __restrict d = out.row(y);
        for (int x = 0; x < w; ++x) {
            d[x] = 0xFF000000u | (uint32_t{s[3 * x + 2]} << 16) | (uint32_t{s[3 * x + 1]} << 8) |
                   s[3 * x];
        }
    }
}

// Drops the top byte of each pixel; the padding bytes at row ends are left as resize zeroed them.
MV_TARGET_CLONES
void Narrow(const Bitmap32& src, Bitmap24& out) {
    const int w = src.width();
    for (int y = 0; y < src.height(); ++y) {
        const uint32_t* __restrict s = src.row(y);
        uint8_t* __restrict d = out.row(y);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = s[x];
            d[3 * x] = static_cast<uint8_t>(p);
            d[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            d[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
    }
}

}  // namespace

Bitmap32 ToBitmap32(const Bitmap24& src) {
    Bitmap32 out(src.width(), src.height());
    Widen(src, out);
    return out;
}

Bitmap24 ToBitmap24(const Bitmap32& src) {
    Bitmap24 out(src.width(), src.height());
    Narrow(src, out);
    return out;
}

// Target pixel x takes source pixel x * srcW / dstW (integer division), rows likewise: the
// mapping of a plain nearest-neighbour stretch that keeps both edges inside the source.
Bitmap32 StretchNearest(const Bitmap32& src, int width, int height) {
    // An empty source still yields a target-sized bitmap, and the 64-bit products keep x * srcW
    // from overflowing; for example, shrinking 1000 to 804 sends x = 803 to 803000 / 804 = 998.
    Bitmap32 out(width, height);
    if (out.empty() || src.empty()) return out;
    std::vector<uint32_t> xmap(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        xmap[x] = static_cast<uint32_t>(static_cast<uint64_t>(x) * src.width() / width);
    }
    int prevSy = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<uint64_t>(y) * src.height() / height);
        uint32_t* d = out.row(y);
        // When enlarging vertically, consecutive target rows share a source row, so the finished
        // previous row is copied instead of gathered again; prevSy starts at -1, so row 0 is
        // always gathered.
        if (sy == prevSy) {
            const uint32_t* prev = out.row(y - 1);
            std::copy(prev, prev + width, d);
            continue;
        }
        const uint32_t* s = src.row(sy);
        for (int x = 0; x < width; ++x) d[x] = s[xmap[x]];
        prevSy = sy;
    }
    return out;
}

}  // namespace mv
