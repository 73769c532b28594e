// A photo-like test picture made in code: broad colour gradients, mid-size shapes, fine
// texture and a little sensor noise, so codecs and effects see realistic data.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/bitmap.h"

namespace mv::bench {

inline Bitmap24 MakePhoto(int w, int h) {
    Bitmap24 bmp(w, h);
    // sin(a + b) split into row and column tables keeps this fast for big pictures.
    auto table = [](int n, double period, double phase) {
        std::vector<float> s(n), c(n);
        for (int i = 0; i < n; ++i) {
            s[i] = static_cast<float>(std::sin(i / period + phase));
            c[i] = static_cast<float>(std::cos(i / period + phase));
        }
        return std::pair{s, c};
    };
    const auto [sx1, cx1] = table(w, 0.18 * w, 0.3);
    const auto [sy1, cy1] = table(h, 0.27 * h, 1.1);
    const auto [sx2, cx2] = table(w, 23.0, 0.0);
    const auto [sy2, cy2] = table(h, 31.0, 2.0);
    const auto [sx3, cx3] = table(w, 3.1, 0.5);
    uint32_t noise = 0x2545F491u;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = bmp.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const float broad = sx1[x] * cy1[y] + cx1[x] * sy1[y];   // sin(x/a + y/b)
            const float broad2 = cx1[x] * cy1[y] - sx1[x] * sy1[y];  // cos(x/a + y/b)
            const float shapes = sx2[x] * cy2[y];
            const float fine = sx3[x] * sy2[y] * 0.5f;
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const float n = static_cast<float>(static_cast<int>(noise & 15) - 8);
            const float v[3] = {120 + 70 * broad2 + 25 * shapes + 8 * fine + n,
                                125 + 60 * broad + 30 * shapes * broad2 + 8 * fine + n,
                                130 + 75 * broad * broad2 + 20 * shapes + 6 * fine + n};
            for (int c = 0; c < 3; ++c) {
                const float t = v[c] < 0 ? 0 : (v[c] > 255 ? 255 : v[c]);
                p[c] = static_cast<uint8_t>(t);
            }
        }
    }
    return bmp;
}

}  // namespace mv::bench
