// Photo-like scenes drawn from gradients, noise and shapes. Every scene works at any size
// and orientation; the same size and seed give the same picture.
#pragma once
#include <QImage>
#include <cstdint>

namespace demo {

enum class Scene {
    Lake,        // mountains over a still lake at golden hour
    LakeSunset,  // the same lake at a red sunset
    CityDusk,    // skyline at dusk with lit windows over a river
    Flowers,     // cosmos flowers before a soft green background
    Meadow,      // snowy peaks over an alpine meadow at noon
    Lighthouse,  // a lighthouse on rocks by the sea
};

QImage DrawScene(Scene scene, int w, int h, uint32_t seed);

// A friendly drawn portrait for the photo-sticker sample (any size, drawn at 4x and reduced).
QImage DrawStickerPortrait(int w, int h);

}  // namespace demo
