#include "core/canvaslayout.h"

#include <algorithm>
#include <cmath>

namespace mv {

namespace {

bool WideScreen(int screenWidth) { return screenWidth >= 1024; }

int Carry(int value, int canvas, int base) {
    return static_cast<int>(std::lround(static_cast<double>(value) * canvas / base));
}

}  // namespace

CanvasScale::CanvasScale(int screenWidth, int screenHeight, bool landscape) {
    const bool wide = WideScreen(screenWidth);
    const int baseLong = wide ? 1024 : 800, baseShort = wide ? 768 : 600;
    // A negative size counts as none.
    canvasWidth_ = std::max(0, landscape ? screenWidth : screenHeight);
    canvasHeight_ = std::max(0, landscape ? screenHeight : screenWidth);
    baseWidth_ = landscape ? baseLong : baseShort;
    baseHeight_ = landscape ? baseShort : baseLong;
}

int CanvasScale::X(int baseX) const { return Carry(baseX, canvasWidth_, baseWidth_); }

int CanvasScale::Y(int baseY) const { return Carry(baseY, canvasHeight_, baseHeight_); }

IntRect CanvasScale::Rect(const IntRect& base) const {
    return {X(base.left), Y(base.top), X(base.right), Y(base.bottom)};
}

IntRect StandardPictureRect(int screenWidth, int screenHeight, bool landscape) {
    const IntRect heng =
        WideScreen(screenWidth) ? IntRect{112, 84, 916, 684} : IntRect{88, 65, 712, 534};
    const IntRect base = landscape ? heng : IntRect{heng.top, heng.left, heng.bottom, heng.right};
    return CanvasScale(screenWidth, screenHeight, landscape).Rect(base);
}

}  // namespace mv
