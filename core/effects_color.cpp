// Brightness, channel orders, negative, tints, channel shifts and contrast.
#include "core/effects.h"
#include "core/rowops.h"

namespace mv {

using rowops::Lanes48;

namespace {

uint8_t Clamp255(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// New B, G, R := old channels I0, I1, I2 (0 B, 1 G, 2 R) of each pixel. Inlined into the
// cloned functions below: clang clones no templates.
template <int I0, int I1, int I2>
[[gnu::always_inline]] inline void Reorder(Bitmap24& bmp) {
    const int w = bmp.width();
    for (int y = 0; y < bmp.height(); ++y) {
        uint8_t* p = bmp.row(y);
        rowops::InChunks(w, p, 3, 1024, [&](int first, int last) {
            for (int x = first; x < last; ++x) {
                const uint8_t c[3] = {p[3 * x], p[3 * x + 1], p[3 * x + 2]};
                p[3 * x] = c[I0];
                p[3 * x + 1] = c[I1];
                p[3 * x + 2] = c[I2];
            }
        });
    }
}

MV_TARGET_CLONES void ReorderGRB(Bitmap24& bmp) { Reorder<0, 2, 1>(bmp); }
MV_TARGET_CLONES void ReorderGBR(Bitmap24& bmp) { Reorder<2, 0, 1>(bmp); }
MV_TARGET_CLONES void ReorderBRG(Bitmap24& bmp) { Reorder<1, 2, 0>(bmp); }
MV_TARGET_CLONES void ReorderBGR(Bitmap24& bmp) { Reorder<2, 1, 0>(bmp); }
MV_TARGET_CLONES void ReorderRBG(Bitmap24& bmp) { Reorder<1, 0, 2>(bmp); }

// One channel (0 B, 1 G, 2 R) += add where it is below limit, saturating at 255.
void AddWhereBelow(Bitmap24& bmp, int channel, uint8_t add, int limit) {
    if (limit <= 0) return;
    uint8_t a[3] = {0, 0, 0}, l[3] = {0, 0, 0};
    a[channel] = add;
    l[channel] = static_cast<uint8_t>(limit > 256 ? 255 : limit - 1);
    rowops::AddWhereAtMost(bmp, Lanes48(a[0], a[1], a[2]), Lanes48(l[0], l[1], l[2]));
}

// One channel -= 10 where it is above 10.
void Reduce10(Bitmap24& bmp, int channel) {
    uint8_t sub[3] = {0, 0, 0}, thr[3] = {255, 255, 255};
    sub[channel] = 10;
    thr[channel] = 10;
    rowops::SubWhereAbove(bmp, Lanes48(sub[0], sub[1], sub[2]), Lanes48(thr[0], thr[1], thr[2]));
}

}  // namespace

// Below zero the channel stops at 0; the copy is not observable here.
void AdjustBrightnessCopy(Bitmap24& bmp, int n) { AdjustBrightness(bmp, n); }

void AdjustBrightness(Bitmap24& bmp, int n) {
    if (n == 0) return;
    const uint8_t add = n > 0 ? Clamp255(n) : 0;
    const uint8_t sub = n < 0 ? Clamp255(n < -255 ? 255 : -n) : 0;
    rowops::SatAddSub(bmp, bmp, Lanes48(add, add, add), Lanes48(sub, sub, sub));
}

void ChannelsGRB(Bitmap24& bmp) { ReorderGRB(bmp); }
void ChannelsGBR(Bitmap24& bmp) { ReorderGBR(bmp); }
void ChannelsBRG(Bitmap24& bmp) { ReorderBRG(bmp); }
void ChannelsBGR(Bitmap24& bmp) { ReorderBGR(bmp); }
void ChannelsRBG(Bitmap24& bmp) { ReorderRBG(bmp); }

void Negative(Bitmap24& bmp) { rowops::Invert(bmp); }

void TintInto(const Bitmap24& src, Bitmap24& dst, Color color) {
    if (&src != &dst && (dst.width() != src.width() || dst.height() != src.height())) {
        dst.resize(src.width(), src.height());
    }
    rowops::MulDiv255(src, dst,
                      Lanes48(static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8),
                              static_cast<uint8_t>(color)));
}

// Each pixel depends only on itself, so working in place gives what a copy would.
void Tint(Bitmap24& bmp, Color color) { TintInto(bmp, bmp, color); }

void AddRed(Bitmap24& bmp, int limit) { AddWhereBelow(bmp, 2, 30, limit); }
void ReduceRed(Bitmap24& bmp) { Reduce10(bmp, 2); }
void AddGreen(Bitmap24& bmp) { AddWhereBelow(bmp, 1, 10, 245); }
void ReduceGreen(Bitmap24& bmp) { Reduce10(bmp, 1); }
void AddBlue(Bitmap24& bmp, int limit) { AddWhereBelow(bmp, 0, 30, limit); }
void ReduceBlue(Bitmap24& bmp) { Reduce10(bmp, 0); }

void AdjustContrast(Bitmap24& bmp, int n) {
    if (n != 0) rowops::Contrast(bmp, bmp, n);
}

}  // namespace mv
