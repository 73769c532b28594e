// The effects of the effects tabs by name: one table shared by the landscape, portrait and
// photo-sticker sheets and the benchmarks. Names are UTF-8, as the index texts read at the edge.
#pragma once
#include <array>
#include <string_view>

#include "core/bitmap.h"

namespace mv {

struct TXEffect {
    const char* name;
    void (*apply)(Bitmap24& bmp);  // the effect's routines in their order
};

inline constexpr int kTXEffectCount = 28;

// The 28 effects in dispatch order.
const std::array<TXEffect, kTXEffectCount>& TXEffects();
// nullptr for a name not in the table (names are compared exactly).
const TXEffect* FindTXEffect(std::string_view name);

// Applies the effect to a 24-bit picture; false (and bmp unchanged) for an unknown name.
bool ApplyTXByName(std::string_view name, Bitmap24& bmp);
// The same on a layer bitmap: the picture goes through 24 bits, so the result is opaque, as
// a picture passed through a 24-bit file would be. Unknown names and empty bitmaps leave bmp
// unchanged.
bool ApplyTXByName(std::string_view name, Bitmap32& bmp);

}  // namespace mv
