/*
 * Works out where a picture goes on a canvas whose size comes from a fixed base design (1024 x 768
 * from 1024 pixels wide up, else 800 x 600) scaled to the screen, turned sideways when not
 * landscape. StandardPictureRect scales the base opening through CanvasScale. PlacePicture sizes
 * the picture to cover that opening, centres it there and clips it to the canvas.
 * PictureLayerPixels then stretches only the clipped part, and SheetFit gives a separate portrait
 * factor.
 */
#include "core/canvaslayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mv {

namespace {

// Rounds to nearest: 112 on a 1280 canvas over a 1024 base gives 140. Each base here is 600 or
// more, so the division never meets zero.
int Carry(int value, int canvas, int base) {
    return static_cast<int>(std::lround(static_cast<double>(value) * canvas / base));
}

// How far apart two proportions are, as a factor of at least 1.
double ShapeDistance(double a, double b) { return std::max(a / b, b / a); }

}  // namespace

// The choice of base depends only on the width passed in, not on the orientation.
BaseCanvas BaseCanvasFor(int screenWidth, bool landscape) {
    const bool wide = screenWidth >= 1024;
    const int baseLong = wide ? 1024 : 800, baseShort = wide ? 768 : 600;
    return landscape ? BaseCanvas{baseLong, baseShort} : BaseCanvas{baseShort, baseLong};
}

// In portrait the screen's sides are swapped, so the canvas is always measured along the base's
// own axes.
CanvasScale::CanvasScale(int screenWidth, int screenHeight, bool landscape) {
    const BaseCanvas base = BaseCanvasFor(screenWidth, landscape);
    // A negative size counts as none.
    canvasWidth_ = std::max(0, landscape ? screenWidth : screenHeight);
    canvasHeight_ = std::max(0, landscape ? screenHeight : screenWidth);
    baseWidth_ = base.width;
    baseHeight_ = base.height;
}

int CanvasScale::X(int baseX) const { return Carry(baseX, canvasWidth_, baseWidth_); }

int CanvasScale::Y(int baseY) const { return Carry(baseY, canvasHeight_, baseHeight_); }

IntRect CanvasScale::Rect(const IntRect& base) const {
    return {X(base.left), Y(base.top), X(base.right), Y(base.bottom)};
}

IntRect StandardPictureRect(int screenWidth, int screenHeight, bool landscape) {
    const IntRect heng =
        screenWidth >= 1024 ? IntRect{112, 84, 916, 684} : IntRect{88, 65, 712, 534};
    // Portrait swaps the x and y of every edge, so the opening turns with the base canvas.
    const IntRect base = landscape ? heng : IntRect{heng.top, heng.left, heng.bottom, heng.right};
    return CanvasScale(screenWidth, screenHeight, landscape).Rect(base);
}

namespace {

// Moves [from, to) inside [0, extent) when it fits there, else keeps it; the part inside.
void KeepInside(int& from, int& to, int extent, int& inFrom, int& inTo) {
    // Only a span no longer than the extent is shifted, by the smaller move that brings both ends
    // inside; a longer span stays centred and is clipped.
    if (to - from <= extent) {
        const int shift = from < 0 ? -from : to > extent ? extent - to : 0;
        from += shift;
        to += shift;
    }
    inFrom = std::max(from, 0);
    inTo = std::min(to, extent);
}

}  // namespace

PicturePlacement PlacePicture(int pictureWidth, int pictureHeight, int screenWidth,
                              int screenHeight, bool landscape) {
    const IntRect opening = StandardPictureRect(screenWidth, screenHeight, landscape);
    const int ow = opening.width(), oh = opening.height();
    if (pictureWidth <= 0 || pictureHeight <= 0 || ow <= 0 || oh <= 0) return {opening, opening};
    // One side meets the opening's exactly, the other reaches past it.
    const double shape = static_cast<double>(pictureWidth) / pictureHeight;
    int w = ow, h = oh;
    // Covering, not fitting: on an 804 x 600 opening a 2000 x 1000 picture becomes 1200 x 600. The
    // max guards against rounding going below the opening.
    if (shape * oh > ow) {
        w = std::max(ow, static_cast<int>(std::lround(oh * shape)));
    } else {
        h = std::max(oh, static_cast<int>(std::lround(ow / shape)));
    }
    // Decided on the rounded size, so the layer's own size gives its place back.
    if (100 * (w - ow) <= ow && 100 * (h - oh) <= oh) return {opening, opening};
    // Centred on the opening: the 1200-wide picture above starts 198 left of it, at -86 for a left
    // of 112. On a 1024 canvas it is too wide to shift, so the layer is 0 to 1024.
    PicturePlacement p;
    p.picture.left = opening.left - (w - ow) / 2;
    p.picture.top = opening.top - (h - oh) / 2;
    p.picture.right = p.picture.left + w;
    p.picture.bottom = p.picture.top + h;
    const CanvasScale canvas(screenWidth, screenHeight, landscape);
    KeepInside(p.picture.left, p.picture.right, canvas.canvasWidth(), p.layer.left, p.layer.right);
    KeepInside(p.picture.top, p.picture.bottom, canvas.canvasHeight(), p.layer.top,
               p.layer.bottom);
    return p;
}

Bitmap32 PictureLayerPixels(const Bitmap32& picture, const PicturePlacement& placement) {
    const IntRect& whole = placement.picture;
    const IntRect& layer = placement.layer;
    if (layer == whole) return StretchNearest(picture, whole.width(), whole.height());
    // Only the part on the canvas is stretched: the whole of a long strip may be many times
    // the canvas.
    Bitmap32 out(layer.width(), layer.height());
    if (out.empty() || picture.empty()) return out;
    const uint64_t dx = static_cast<uint64_t>(layer.left - whole.left);
    const uint64_t dy = static_cast<uint64_t>(layer.top - whole.top);
    const uint64_t ww = static_cast<uint64_t>(whole.width());
    const uint64_t wh = static_cast<uint64_t>(whole.height());
    // Each output column's source column, (x + dx) * picture width / whole width, in 64 bits,
    // since the product can pass 32 bits for large pictures.
    std::vector<uint32_t> xmap(static_cast<std::size_t>(out.width()));
    for (int x = 0; x < out.width(); ++x)
        xmap[x] = static_cast<uint32_t>((x + dx) * static_cast<uint64_t>(picture.width()) / ww);
    for (int y = 0; y < out.height(); ++y) {
        const uint32_t* s =
            picture.row(static_cast<int>((y + dy) * static_cast<uint64_t>(picture.height()) / wh));
        uint32_t* d = out.row(y);
        for (int x = 0; x < out.width(); ++x) d[x] = s[xmap[x]];
    }
    return out;
}

double SheetFit(int screenWidth, int screenHeight, bool landscape) {
    if (landscape || screenWidth <= 0 || screenHeight <= 0) return 1.0;
    return 1.0 / ShapeDistance(static_cast<double>(screenWidth) / screenHeight, 4.0 / 3.0);
}

}  // namespace mv
