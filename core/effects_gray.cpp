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

// The pixel layouts the weighted grey works on. 24-bit rows hold blue, green and red bytes;
// 32-bit rows hold 0xAARRGGBB words, handled whole so the loop vectorises, alpha kept.
struct Bgr24 {
    using Bitmap = Bitmap24;
    using Unit = uint8_t;
    static constexpr int kUnits = 3;  // per pixel
    static unsigned B(const Unit* p, int x) { return p[3 * x]; }
    static unsigned G(const Unit* p, int x) { return p[3 * x + 1]; }
    static unsigned R(const Unit* p, int x) { return p[3 * x + 2]; }
    static void Put(Unit* row, const Unit*, int x, uint8_t v) {
        row[3 * x] = v;
        row[3 * x + 1] = v;
        row[3 * x + 2] = v;
    }
};
struct Argb32 {
    using Bitmap = Bitmap32;
    using Unit = uint32_t;
    static constexpr int kUnits = 1;
    static unsigned B(const Unit* p, int x) { return p[x] & 0xFFu; }
    static unsigned G(const Unit* p, int x) { return (p[x] >> 8) & 0xFFu; }
    static unsigned R(const Unit* p, int x) { return (p[x] >> 16) & 0xFFu; }
    static void Put(Unit* row, const Unit* p, int x, uint8_t v) {
        row[x] = (p[x] & 0xFF000000u) | v * 0x010101u;
    }
};

// Away from ties (30 R + 59 G + 11 B ending in 50) the extended sum is close enough to the
// decimal value that rounding it equals (s + 50) div 100; the tests check every colour. The
// vector pass writes that and marks ties, which a second look settles from a copy of the row.
template <class Px>
[[gnu::always_inline]] inline void GrayWeightedRows(typename Px::Bitmap& bmp) {
    using Unit = typename Px::Unit;
    const int w = bmp.width();
    const std::size_t n = static_cast<std::size_t>(w) * Px::kUnits;
    const std::size_t words = (static_cast<std::size_t>(w) + 7) / 8;
    std::vector<Unit> original(n);
    std::vector<uint8_t> ties(words * 8, 0);
    for (int y = 0; y < bmp.height(); ++y) {
        std::memcpy(original.data(), bmp.row(y), n * sizeof(Unit));
        Unit* __restrict row = bmp.row(y);
        const Unit* __restrict p = original.data();
        uint8_t* __restrict tie = ties.data();
        // The row itself is in cache after the copy; fetch the next one meanwhile.
        const void* next = y + 1 < bmp.height() ? static_cast<const void*>(bmp.row(y + 1)) : p;
        rowops::InChunks(w, static_cast<const uint8_t*>(next), Px::kUnits * sizeof(Unit), 0,
                         [&](int first, int last) {
            for (int x = first; x < last; ++x) {
                // 16-bit lanes: s <= 25550, and q = s div 100 as (s * 5243) >> 19, exact there.
                const auto s = static_cast<uint16_t>(11 * Px::B(p, x) + 59 * Px::G(p, x) + 30 * Px::R(p, x) + 50);
                const auto q = static_cast<uint16_t>(
                    static_cast<uint16_t>((static_cast<uint32_t>(s) * 5243u) >> 16) >> 3);
                tie[x] = static_cast<uint16_t>(q * 100) == s;
                Px::Put(row, p, x, static_cast<uint8_t>(q));
            }
        });
        for (std::size_t k = 0; k < words; ++k) {
            uint64_t any;
            std::memcpy(&any, tie + 8 * k, 8);
            for (; any != 0; any &= any - 1) {  // one step per marked pixel (little-endian)
                const int x = static_cast<int>(8 * k + static_cast<std::size_t>(__builtin_ctzll(any)) / 8);
                Px::Put(row, p, x, GrayExtended(Px::R(p, x), Px::G(p, x), Px::B(p, x)));
            }
        }
    }
}

MV_TARGET_CLONES
void GrayWeightedImpl(Bitmap24& bmp) { GrayWeightedRows<Bgr24>(bmp); }

MV_TARGET_CLONES
void GrayWeightedImpl(Bitmap32& bmp) { GrayWeightedRows<Argb32>(bmp); }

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
