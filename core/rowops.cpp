#include "core/rowops.h"

#include <cstring>

namespace mv::rowops {

namespace {

// Applies op(byte, lane 0..47) over n bytes: whole 48-byte blocks first, then the tail (whose
// first byte is again lane 0). The in-place and the two-buffer case are separate loops so
// each vectorises without alias checks.
template <class Op>
inline void Blocks48(uint8_t* d, const uint8_t* s, std::size_t n, Op op) {
    std::size_t i = 0;
    if (d == s) {
        for (; i + 48 <= n; i += 48) {
            PrefetchAhead(d + i);
            for (int j = 0; j < 48; ++j) d[i + j] = op(d[i + j], j);
        }
    } else {
        uint8_t* __restrict dr = d;
        const uint8_t* __restrict sr = s;
        for (; i + 48 <= n; i += 48) {
            PrefetchAhead(sr + i);
            for (int j = 0; j < 48; ++j) dr[i + j] = op(sr[i + j], j);
        }
    }
    for (int j = 0; i < n; ++i, ++j) d[i] = op(s[i], j);
}

template <class RowFn>
inline void ForEachRow(const Bitmap24& src, Bitmap24& dst, RowFn fn) {
    const std::size_t n = static_cast<std::size_t>(src.width()) * 3;
    for (int y = 0; y < src.height(); ++y) fn(dst.row(y), src.row(y), n);
}

}  // namespace

// The lanes are copied to locals: a byte store through d could otherwise alias them, and the
// compiler would reload them every pixel instead of vectorising. The bodies are branch-free
// and stay in 8 or 16 bits, so they become saturating byte and 16-bit vector operations.

MV_TARGET_CLONES
void SatAddSub(const Bitmap24& src, Bitmap24& dst, const Lanes48& add, const Lanes48& sub) {
    const Lanes48 a = add, b = sub;
    ForEachRow(src, dst, [&](uint8_t* d, const uint8_t* s, std::size_t n) {
        Blocks48(d, s, n, [&](uint8_t c, int j) -> uint8_t {
            const uint8_t room = static_cast<uint8_t>(255 - a.v[j]);
            const uint8_t t = static_cast<uint8_t>((c < room ? c : room) + a.v[j]);
            return static_cast<uint8_t>(t > b.v[j] ? t - b.v[j] : 0);
        });
    });
}

MV_TARGET_CLONES
void AddWhereAtMost(Bitmap24& bmp, const Lanes48& add, const Lanes48& lim) {
    const Lanes48 a = add, l = lim;
    ForEachRow(bmp, bmp, [&](uint8_t* d, const uint8_t* s, std::size_t n) {
        Blocks48(d, s, n, [&](uint8_t c, int j) -> uint8_t {
            const uint8_t inc = a.v[j] & static_cast<uint8_t>(0 - (c <= l.v[j]));
            const uint8_t room = static_cast<uint8_t>(255 - inc);
            return static_cast<uint8_t>((c < room ? c : room) + inc);
        });
    });
}

MV_TARGET_CLONES
void SubWhereAbove(Bitmap24& bmp, const Lanes48& sub, const Lanes48& thr) {
    const Lanes48 a = sub, t = thr;
    ForEachRow(bmp, bmp, [&](uint8_t* d, const uint8_t* s, std::size_t n) {
        Blocks48(d, s, n, [&](uint8_t c, int j) -> uint8_t {
            return static_cast<uint8_t>(c - (a.v[j] & static_cast<uint8_t>(0 - (c > t.v[j]))));
        });
    });
}

// (x + 1 + (x >> 8)) >> 8 equals x div 255 for every x up to 255 * 255.
MV_TARGET_CLONES
void MulDiv255(const Bitmap24& src, Bitmap24& dst, const Lanes48& mul) {
    const Lanes48 m = mul;
    ForEachRow(src, dst, [&](uint8_t* d, const uint8_t* s, std::size_t n) {
        Blocks48(d, s, n, [&](uint8_t c, int j) -> uint8_t {
            const uint16_t x = static_cast<uint16_t>(c * m.v[j]);
            return static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
        });
    });
}

// d = (|128 - c| * |n|) div 128, computed as the high half of (|128 - c| * 256) * (2 |n|) in
// 16 bits. Beyond |n| = 127 * 128 every channel away from 128 already ends at 0, 255 or 128,
// so |n| is capped there and both factors fit.
template <bool kAway>
inline uint8_t ContrastByte(uint8_t c, uint16_t m2) {
    const bool high = c >= 128;
    const auto a = static_cast<uint16_t>(high ? c - 128 : 128 - c);
    const auto delta =
        static_cast<uint16_t>((static_cast<uint32_t>(static_cast<uint16_t>(a << 8)) * m2) >> 16);
    int16_t v;
    if constexpr (kAway) {
        v = static_cast<int16_t>(high ? c + delta : c - delta);
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
    } else {
        v = static_cast<int16_t>(high ? c - delta : c + delta);
        v = high ? (v < 128 ? 128 : v) : (v > 128 ? 128 : v);
    }
    return static_cast<uint8_t>(v);
}

// The same rule for every byte, so a plain loop over the row (full-width vectors).
template <bool kAway>
inline void ContrastRows(const Bitmap24& src, Bitmap24& dst, uint16_t m2) {
    ForEachRow(src, dst, [&](uint8_t* d, const uint8_t* s, std::size_t len) {
        if (d == s) {
            std::size_t i = 0;
            for (; i + 64 <= len; i += 64) {
                PrefetchAhead(d + i);
                for (int j = 0; j < 64; ++j) d[i + j] = ContrastByte<kAway>(d[i + j], m2);
            }
            for (; i < len; ++i) d[i] = ContrastByte<kAway>(d[i], m2);
        } else {
            uint8_t* __restrict dr = d;
            const uint8_t* __restrict sr = s;
            std::size_t i = 0;
            for (; i + 64 <= len; i += 64) {
                PrefetchAhead(sr + i);
                for (int j = 0; j < 64; ++j) dr[i + j] = ContrastByte<kAway>(sr[i + j], m2);
            }
            for (; i < len; ++i) dr[i] = ContrastByte<kAway>(sr[i], m2);
        }
    });
}

MV_TARGET_CLONES
void Contrast(const Bitmap24& src, Bitmap24& dst, int n) {
    const int magnitude = n >= 0 ? (n > 16256 ? 16256 : n) : (n < -16256 ? 16256 : -n);
    const auto m2 = static_cast<uint16_t>(2 * magnitude);
    if (n >= 0) {
        ContrastRows<true>(src, dst, m2);
    } else {
        ContrastRows<false>(src, dst, m2);
    }
}

MV_TARGET_CLONES
void Invert(Bitmap24& bmp) {
    ForEachRow(bmp, bmp, [](uint8_t* d, const uint8_t*, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<uint8_t>(~d[i]);
    });
}

}  // namespace mv::rowops
