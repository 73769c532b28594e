// Whole-picture kernels shared by the effects and utilities. A 24-bit row is handled as
// width * 3 bytes (the padding is never touched). Per-channel parameters repeat every 3 bytes,
// so they are laid out over 48 bytes (16 pixels) and the block loops vectorise.
//
// Kernels are compiled for AVX2 and SSSE3 besides the x86-64 baseline and picked at load time
// (target_clones): those have the byte shuffles that pixel-interleaved loops need. Unoptimised
// builds keep one plain version.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/bitmap.h"

#ifndef MV_TARGET_CLONES  // -DMV_TARGET_CLONES= builds the baseline version alone
#if defined(__x86_64__) && defined(__GNUC__) && defined(__OPTIMIZE__)
#define MV_TARGET_CLONES __attribute__((target_clones("avx2", "ssse3", "default")))
#else
#define MV_TARGET_CLONES
#endif
#endif

namespace mv::rowops {

// On the machines measured the hardware prefetcher falls behind loops that do more than copy;
// asking for the bytes 1 KiB ahead keeps them at memory speed. Calls spaced at most 64 bytes
// apart touch every line. The address is formed as an integer: it may lie past the picture.
inline void PrefetchAt(const void* p, std::ptrdiff_t offset) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + offset));
}
inline void PrefetchAhead(const void* p) { PrefetchAt(p, 1024); }

// Items [0, count) in chunks of 64: body(first, last) after prefetching the chunk's bytes in
// a stream of bytesPerItem bytes per item, moved by ahead bytes. Each chunk's loop still
// vectorises.
template <class Body>
inline void InChunks(int count, const uint8_t* stream, std::size_t bytesPerItem,
                     std::ptrdiff_t ahead, Body body) {
    constexpr int kChunk = 64;
    for (int first = 0; first < count; first += kChunk) {
        const std::size_t at = static_cast<std::size_t>(first) * bytesPerItem;
        for (std::size_t b = 0; b < kChunk * bytesPerItem; b += 64) {
            PrefetchAt(stream, static_cast<std::ptrdiff_t>(at + b) + ahead);
        }
        body(first, count - first < kChunk ? count : first + kChunk);
    }
}

struct Lanes48 {
    alignas(16) uint8_t v[48];
    Lanes48(uint8_t b, uint8_t g, uint8_t r) {
        for (int i = 0; i < 48; i += 3) {
            v[i] = b;
            v[i + 1] = g;
            v[i + 2] = r;
        }
    }
};

// dst = min(255, src + add) - sub, floored at 0 (per channel). dst may be src.
void SatAddSub(const Bitmap24& src, Bitmap24& dst, const Lanes48& add, const Lanes48& sub);
// c := min(255, c + add) where c <= lim (per channel).
void AddWhereAtMost(Bitmap24& bmp, const Lanes48& add, const Lanes48& lim);
// c := c - sub where c > thr (per channel; sub <= thr + 1).
void SubWhereAbove(Bitmap24& bmp, const Lanes48& sub, const Lanes48& thr);
// dst = src * mul div 255 (per channel). dst may be src.
void MulDiv255(const Bitmap24& src, Bitmap24& dst, const Lanes48& mul);
// The contrast rule of AdjustContrast and ContrastInto. dst may be src.
void Contrast(const Bitmap24& src, Bitmap24& dst, int n);
void Invert(Bitmap24& bmp);

}  // namespace mv::rowops
