// The print program's skin: one style of "Skin/Skin.vlix" with a hue shift.
#pragma once

namespace mv {

class ThemeEngine;

// An index outside the container gives its entry 0; the hue is taken modulo 360.
void ApplySkinStyle(ThemeEngine& engine, int index, int hue);

}  // namespace mv
