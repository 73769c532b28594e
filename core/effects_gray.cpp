// Grey conversions.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/effects.h"
#include "core/rowops.h"

namespace mv {

namespace {

// 0.3 R + 0.59 G + 0.11 B in x87 extended precision, each step rounded to nearest, then
// rounded to an integer with ties to even (the default rounding mode). At exact decimal ties
// the weights' representation errors decide, so only this evaluation gives the right answer.
uint8_t GrayExtended(unsigned r, unsigned g, unsigned b) {
    const long double v = static_cast<long double>(r) * 0.3L + static_cast<long double>(g) * 0.59L +
                          static_cast<long double>(b) * 0.11L;
    return static_cast<uint8_t>(std::rintl(v));
}

inline uint8_t* RowBytes(Bitmap24& bmp, int y) { return bmp.row(y); }
inline uint8_t* RowBytes(Bitmap32& bmp, int y) { return reinterpret_cast<uint8_t*>(bmp.row(y)); }

// Away from ties (30 R + 59 G + 11 B ending in 50) the extended sum is close enough to the
// decimal value that rounding it equals (s + 50) div 100; the tests check every colour. The
// vector pass writes that and marks ties, which a second look settles from a copy of the row.
// kStep bytes per pixel, blue, green and red first; a fourth byte (alpha) is left as it is.
template <int kStep, class Bmp>
[[gnu::always_inline]] inline void GrayWeightedRows(Bmp& bmp) {
    const int w = bmp.width();
    const std::size_t n = static_cast<std::size_t>(w) * kStep;
    const std::size_t words = (static_cast<std::size_t>(w) + 7) / 8;
    std::vector<uint8_t> original(n);
    std::vector<uint8_t> ties(words * 8, 0);
    for (int y = 0; y < bmp.height(); ++y) {
        std::memcpy(original.data(), RowBytes(bmp, y), n);
        uint8_t* __restrict row = RowBytes(bmp, y);
        const uint8_t* __restrict p = original.data();
        uint8_t* __restrict tie = ties.data();
        // The row itself is in cache after the copy; fetch the next one meanwhile.
        const uint8_t* next = y + 1 < bmp.height() ? RowBytes(bmp, y + 1) : p;
        rowops::InChunks(w, next, kStep, 0, [&](int first, int last) {
            for (int x = first; x < last; ++x) {
                // 16-bit lanes: s <= 25550, and q = s div 100 as (s * 5243) >> 19, exact there.
                const auto s = static_cast<uint16_t>(11 * p[kStep * x] + 59 * p[kStep * x + 1] +
                                                     30 * p[kStep * x + 2] + 50);
                const auto q = static_cast<uint16_t>(
                    static_cast<uint16_t>((static_cast<uint32_t>(s) * 5243u) >> 16) >> 3);
                tie[x] = static_cast<uint16_t>(q * 100) == s;
                row[kStep * x] = static_cast<uint8_t>(q);
                row[kStep * x + 1] = static_cast<uint8_t>(q);
                row[kStep * x + 2] = static_cast<uint8_t>(q);
            }
        });
        for (std::size_t k = 0; k < words; ++k) {
            uint64_t any;
            std::memcpy(&any, tie + 8 * k, 8);
            for (; any != 0; any &= any - 1) {  // one step per marked pixel (little-endian)
                const std::size_t x = 8 * k + static_cast<std::size_t>(__builtin_ctzll(any)) / 8;
                const uint8_t v = GrayExtended(p[kStep * x + 2], p[kStep * x + 1], p[kStep * x]);
                row[kStep * x] = v;
                row[kStep * x + 1] = v;
                row[kStep * x + 2] = v;
            }
        }
    }
}

MV_TARGET_CLONES
void GrayWeightedImpl(Bitmap24& bmp) { GrayWeightedRows<3>(bmp); }

MV_TARGET_CLONES
void GrayWeightedImpl(Bitmap32& bmp) { GrayWeightedRows<4>(bmp); }

MV_TARGET_CLONES
void GrayAverageImpl(Bitmap24& bmp) {
    const int w = bmp.width();
    for (int y = 0; y < bmp.height(); ++y) {
        uint8_t* p = bmp.row(y);
        rowops::InChunks(w, p, 3, 1024, [&](int first, int last) {
            for (int x = first; x < last; ++x) {
                const auto v = static_cast<uint8_t>((p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3u);
                p[3 * x] = v;
                p[3 * x + 1] = v;
                p[3 * x + 2] = v;
            }
        });
    }
}

MV_TARGET_CLONES
void GrayMaxImpl(Bitmap24& bmp) {
    const int w = bmp.width();
    for (int y = 0; y < bmp.height(); ++y) {
        uint8_t* p = bmp.row(y);
        rowops::InChunks(w, p, 3, 1024, [&](int first, int last) {
            for (int x = first; x < last; ++x) {
                const uint8_t b = p[3 * x], g = p[3 * x + 1], r = p[3 * x + 2];
                uint8_t m = b > g ? b : g;
                m = m > r ? m : r;
                p[3 * x] = m;
                p[3 * x + 1] = m;
                p[3 * x + 2] = m;
            }
        });
    }
}

}  // namespace

// The copy the caller's reference receives is not observable here: the bitmap is replaced
// by its grey version.
void GrayAverageCopy(Bitmap24& bmp) { GrayAverageImpl(bmp); }
void GrayAverage(Bitmap24& bmp) { GrayAverageImpl(bmp); }
void GrayWeighted(Bitmap24& bmp) { GrayWeightedImpl(bmp); }
void GrayWeighted32(Bitmap32& bmp) { GrayWeightedImpl(bmp); }
void GrayMax(Bitmap24& bmp) { GrayMaxImpl(bmp); }

}  // namespace mv
