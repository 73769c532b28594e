// The skin step both programs share: one style (a theme file stored as an entry of the skin
// container) shown through the theme engine with a hue shift.
#pragma once
#include <QString>

namespace mv {

class ThemeEngine;

// What a style index the container does not hold gives.
enum class BadSkinStyle {
    UseFirst,  // show entry 0
    Refuse,    // throw ListIndexError and change nothing
};

// Opens the container read-only, extracts the style to a private temporary file (removed
// again), loads it into the engine and sets the hue shift (degrees, taken modulo 360).
// Returns the style shown. Errors (missing container, unreadable theme) change nothing.
int ApplySkinStyle(ThemeEngine& engine, const QString& container, int style, int hue,
                   BadSkinStyle bad = BadSkinStyle::UseFirst);

// Hue shift in 0..359.
int NormalHue(int degrees);

}  // namespace mv
