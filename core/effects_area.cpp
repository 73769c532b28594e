// Effects that read a pixel's neighbours: oil painting and colour relief. Both work in place
// and keep the original of the row above in a small buffer, so every result is computed from
// the unchanged input picture without copying the whole bitmap.
#include <chrono>
#include <cstring>
#include <vector>

#include "core/effects.h"
#include "core/rowops.h"

namespace mv {

namespace {

constexpr int kGenerators = 16;

// Sixteen xorshift32 generators side by side, so a row's draws come from one vector loop
// instead of a serial chain. Each draw is uniform in 0..8 (multiply-shift of 16 bits).
struct NeighbourDraws {
    uint32_t state[kGenerators];
    explicit NeighbourDraws(uint32_t seed) {
        uint32_t z = seed;
        for (uint32_t& s : state) {  // splitmix32 spreads one seed over the generators
            z += 0x9E3779B9u;
            uint32_t t = z;
            t = (t ^ (t >> 16)) * 0x85EBCA6Bu;
            t = (t ^ (t >> 13)) * 0xC2B2AE35u;
            t ^= t >> 16;
            s = t ? t : 0x6D2B79F5u;
        }
    }
    void Fill(uint8_t* out, std::size_t count) {  // count: a multiple of kGenerators
        uint32_t s[kGenerators];
        std::memcpy(s, state, sizeof s);
        for (std::size_t i = 0; i < count; i += kGenerators) {
            for (int l = 0; l < kGenerators; ++l) {
                uint32_t x = s[l];
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                s[l] = x;
                out[i + l] = static_cast<uint8_t>(((x >> 16) * 9) >> 16);
            }
        }
        std::memcpy(state, s, sizeof s);
    }
};

MV_TARGET_CLONES
void OilPaintImpl(Bitmap24& bmp, uint32_t seed) {
    const int w = bmp.width(), h = bmp.height();
    const std::size_t n = static_cast<std::size_t>(w) * 3;
    const std::size_t inner = static_cast<std::size_t>(w - 2);
    std::vector<uint8_t> above(bmp.row(0), bmp.row(0) + n), current(n);
    std::vector<uint8_t> picks((inner + kGenerators - 1) / kGenerators * kGenerators);
    NeighbourDraws draws(seed);
    for (int y = 1; y < h - 1; ++y) {
        uint8_t* out = bmp.row(y);
        std::memcpy(current.data(), out, n);
        draws.Fill(picks.data(), picks.size());
        // Neighbour k, row-major from the top left, of pixel x starts at
        // source[k] + 3 * (x - 1) + shift[k].
        const uint8_t* rows[3] = {above.data(), current.data(), bmp.row(y + 1)};
        const uint8_t* source[9];
        std::size_t shift[9];
        for (int k = 0; k < 9; ++k) {
            source[k] = rows[k / 3];
            shift[k] = static_cast<std::size_t>(k % 3) * 3;
        }
        const uint8_t* pick = picks.data();  // pick[x - 1] for x = 1 .. w - 2
        int x = 1;
        // Four-byte moves; the fourth byte lands on the next pixel, which is written next.
        for (; x < w - 2; ++x) {
            const unsigned k = pick[x - 1];
            std::memcpy(out + 3 * x, source[k] + 3 * (x - 1) + shift[k], 4);
        }
        const unsigned k = pick[x - 1];
        std::memcpy(out + 3 * x, source[k] + 3 * (x - 1) + shift[k], 3);
        above.swap(current);
    }
}

// Weights [1 1 0 / 0 0 0 / 1 0 -2] over each channel, limited to 0..255; borders keep theirs.
MV_TARGET_CLONES
void ColorReliefImpl(Bitmap24& bmp) {
    const int h = bmp.height();
    const std::size_t n = static_cast<std::size_t>(bmp.width()) * 3;
    std::vector<uint8_t> above(bmp.row(0), bmp.row(0) + n), current(n);
    for (int y = 1; y < h - 1; ++y) {
        std::memcpy(current.data(), bmp.row(y), n);
        uint8_t* __restrict out = bmp.row(y);
        const uint8_t* __restrict up = above.data();
        const uint8_t* __restrict down = bmp.row(y + 1);
        // Row y + 1 was asked for during the row before; ask for row y + 2 chunk by chunk.
        const uint8_t* ahead = bmp.row(y + 2 < h ? y + 2 : y + 1);
        for (std::size_t first = 3; first < n - 3; first += 192) {
            for (std::size_t b = 0; b < 192; b += 64) {
                rowops::PrefetchAt(ahead, static_cast<std::ptrdiff_t>(first + b));
            }
            const std::size_t last = first + 192 < n - 3 ? first + 192 : n - 3;
            for (std::size_t i = first; i < last; ++i) {
                const int v = up[i - 3] + up[i] + down[i - 3] - 2 * down[i + 3];
                out[i] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
        }
        above.swap(current);
    }
}

}  // namespace

void OilPaint(Bitmap24& bmp) {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    OilPaint(bmp, static_cast<uint32_t>(ticks ^ (ticks >> 32)));
}

void OilPaint(Bitmap24& bmp, uint32_t seed) {
    if (bmp.width() >= 3 && bmp.height() >= 3) OilPaintImpl(bmp, seed);
}

void ColorRelief(Bitmap24& bmp) {
    if (bmp.width() >= 3 && bmp.height() >= 3) ColorReliefImpl(bmp);
}

}  // namespace mv
