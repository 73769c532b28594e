/*
 * Mirrors and quarter-turns 32-bit bitmaps, and Upright picks the operation that matches an Exif
 * orientation. The flips change the bitmap in place, one row at a time. The turns and diagonal
 * mirrors build a new bitmap through Turn. Each of these passes Turn a small lambda that names the
 * source pixel for every destination pixel.
 */
#include "core/transform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace mv {

void FlipHorizontal(Bitmap32& bmp) {
    const int w = bmp.width();
    // Each row is reversed on its own, so any height works, zero included.
    for (int y = 0; y < bmp.height(); ++y) std::reverse(bmp.row(y), bmp.row(y) + w);
}

void FlipVertical(Bitmap32& bmp) {
    const int w = bmp.width();
    // One spare row is used to swap row pairs from the ends inward; an odd height leaves its
    // middle row alone, e.g. height 5 swaps rows 0 and 4, then 1 and 3.
    std::vector<uint32_t> tmp(static_cast<std::size_t>(w));
    const std::size_t bytes = tmp.size() * sizeof(uint32_t);
    for (int top = 0, bottom = bmp.height() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(tmp.data(), bmp.row(top), bytes);
        std::memcpy(bmp.row(top), bmp.row(bottom), bytes);
        std::memcpy(bmp.row(bottom), tmp.data(), bytes);
    }
}

namespace {

// Destination pixel (x, y) comes from source (mapX(x, y), mapY(x, y)); done in square tiles
// so that the column walk over the source stays in cache on full pages.
template <class Map>
Bitmap32 Turn(const Bitmap32& src, Map map) {
    // Width and height swap, so a 3x2 source gives a 2x3 destination.
    const int dw = src.height(), dh = src.width();
    Bitmap32 dst(dw, dh);
    constexpr int kTile = 64;
    for (int ty = 0; ty < dh; ty += kTile) {
        // Edge tiles are cut short by min; e.g. a width of 100 gives tiles 0..63 and 64..99.
        const int yEnd = std::min(dh, ty + kTile);
        for (int tx = 0; tx < dw; tx += kTile) {
            const int xEnd = std::min(dw, tx + kTile);
            for (int y = ty; y < yEnd; ++y) {
                uint32_t* d = dst.row(y);
                for (int x = tx; x < xEnd; ++x) {
                    const auto [sx, sy] = map(x, y);
                    d[x] = src.at(sx, sy);
                }
            }
        }
    }
    return dst;
}

struct Point {
    int x, y;
};

}  // namespace

Bitmap32 Rotate90Clockwise(const Bitmap32& src) {
    const int sh = src.height();
    // The source's bottom-left corner becomes the top-left one.
    return Turn(src, [sh](int x, int y) { return Point{y, sh - 1 - x}; });
}

Bitmap32 Rotate90CounterClockwise(const Bitmap32& src) {
    const int sw = src.width();
    // Destination (0, 0) reads source (sw - 1, 0): the top-right corner becomes the top-left one.
    return Turn(src, [sw](int x, int y) { return Point{sw - 1 - y, x}; });
}

Bitmap32 Transpose(const Bitmap32& src) {
    return Turn(src, [](int x, int y) { return Point{y, x}; });
}

Bitmap32 Transverse(const Bitmap32& src) {
    const int sw = src.width(), sh = src.height();
    // Destination (0, 0) reads the source's bottom-right corner.
    return Turn(src, [sw, sh](int x, int y) { return Point{sw - 1 - y, sh - 1 - x}; });
}

// The bitmap is a by-value parameter, so the flips change it in place and it is returned as is.
Bitmap32 Upright(Bitmap32 stored, int orientation) {
    switch (orientation) {
        case 2:
            FlipHorizontal(stored);
            return stored;
        case 3:
            // Two flips together make a half turn.
            FlipHorizontal(stored);
            FlipVertical(stored);
            return stored;
        case 4:
            FlipVertical(stored);
            return stored;
        case 5:
            return Transpose(stored);
        case 6:
            return Rotate90Clockwise(stored);
        case 7:
            return Transverse(stored);
        case 8:
            return Rotate90CounterClockwise(stored);
        default:
            return stored;
    }
}

}  // namespace mv
