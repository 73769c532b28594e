// Small pictures with known pixels for the picture tests.
#pragma once
#include <random>

#include "core/bitmap.h"

namespace mv::testpics {

inline Bitmap24 Filled(int w, int h, uint32_t rgb) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setRgb(x, y, rgb);
    return bmp;
}

inline Bitmap24 Random(int w, int h, uint32_t seed) {
    std::mt19937 gen(seed);
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setRgb(x, y, gen() & 0xFFFFFF);
    return bmp;
}

}  // namespace mv::testpics
