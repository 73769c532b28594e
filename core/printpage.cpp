#include "core/printpage.h"

#include <algorithm>
#include <cmath>

#include "core/errors.h"

namespace mv {

namespace {

// a * b / c to the nearest integer, halves to even; the product in 64 bits.
int ScaleRound(long long a, long long b, long long c) {
    return static_cast<int>(std::nearbyint(static_cast<double>(a * b) / static_cast<double>(c)));
}

void SampleTable(int srcSize, int destSize, std::vector<int>& first, std::vector<uint16_t>& w) {
    first.resize(static_cast<std::size_t>(destSize));
    w.resize(static_cast<std::size_t>(destSize));
    const double step = static_cast<double>(srcSize) / destSize;
    for (int d = 0; d < destSize; ++d) {
        double s = (d + 0.5) * step - 0.5;
        s = std::clamp(s, 0.0, static_cast<double>(srcSize - 1));
        int i = static_cast<int>(s);
        int weight = static_cast<int>(std::lround((s - i) * 256.0));
        if (i >= srcSize - 1) {
            i = std::max(0, srcSize - 2);
            weight = srcSize > 1 ? 256 : 0;
        }
        first[d] = i;
        w[d] = static_cast<uint16_t>(weight);
    }
}

// Two pixels mixed per channel: b's share is w / 256. Red and blue travel together, green
// and alpha together; no channel overflows into the next.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w)) &
                        0xFF00FF00u;
    return rb | ag;
}

}  // namespace

PixelSize PlacedPictureSize(int width, int height, int times, int pageWidth, int pageHeight) {
    if (width <= 0 || height <= 0 || times <= 0) return {};
    const long long w = static_cast<long long>(width) * times;
    const long long h = static_cast<long long>(height) * times;
    if (pageWidth <= 0 || pageHeight <= 0 || (w <= pageWidth && h <= pageHeight))
        return {static_cast<int>(w), static_cast<int>(h)};
    // Share of the other side from the picture's own pixels, so `times` adds no rounding.
    auto share = [](long long other, long long extent, long long limiting) {
        return static_cast<int>(std::max(1LL, (2 * other * extent + limiting) / (2 * limiting)));
    };
    if (static_cast<long long>(width) * pageHeight >= static_cast<long long>(height) * pageWidth)
        return {pageWidth, share(height, pageWidth, width)};
    return {share(width, pageHeight, height), pageHeight};
}

IntRect FitToPage(const IntRect& src, const IntRect& page) {
    const int srcW = src.width(), srcH = src.height();
    const int pageW = page.width(), pageH = page.height();
    if (srcW <= 0 || srcH <= 0 || pageW <= 20 || pageH <= 0) return {};
    int tw = pageW - 20;
    int th = ScaleRound(tw, srcH, srcW);
    if (th > pageH) {
        if (pageH <= 20) return {};
        th = pageH - 20;
        tw = ScaleRound(th, srcW, srcH);
    }
    IntRect dest;
    dest.left = (pageW - tw) / 2;
    dest.top = (pageH - th) / 2;
    dest.right = dest.left + tw;
    dest.bottom = dest.top + th;
    return dest;
}

LinearStretch::LinearStretch(const Bitmap32& src, int destWidth, int destHeight)
    : src_(src), destWidth_(destWidth), destHeight_(destHeight) {
    if (src.empty() || destWidth <= 0 || destHeight <= 0)
        throw Error("Cannot stretch an empty picture");
    SampleTable(src.width(), destWidth, x0_, xw_);
    SampleTable(src.height(), destHeight, y0_, yw_);
}

void LinearStretch::Tile(int x, int y, int w, int h, Bitmap32& tile) const {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > destWidth_ || y + h > destHeight_)
        throw Error("Tile outside the stretched picture");
    if (tile.width() != w || tile.height() != h) tile.resize(w, h);
    if (w == 0 || h == 0) return;
    // The source columns this tile reads; each row is first mixed vertically over them, then
    // each output pixel takes one horizontal mix (the page is enlarged, so that is cheaper
    // than mixing four pixels per output pixel).
    const int first = x0_[x];
    const int last = std::min(x0_[x + w - 1] + 1, src_.width() - 1);
    std::vector<uint32_t> mixed(static_cast<std::size_t>(last - first + 2));
    for (int ty = 0; ty < h; ++ty) {
        const int sy = y0_[y + ty];
        const uint32_t wy = yw_[y + ty];
        const uint32_t* r0 = src_.row(sy);
        const uint32_t* r1 = src_.row(std::min(sy + 1, src_.height() - 1));
        for (int sx = first; sx <= last; ++sx) mixed[sx - first] = Mix(r0[sx], r1[sx], wy);
        mixed[last - first + 1] = mixed[last - first];  // the edge column repeats
        const uint32_t* m = mixed.data();
        uint32_t* out = tile.row(ty);
        for (int tx = 0; tx < w; ++tx) {
            const int i = x0_[x + tx] - first;
            out[tx] = Mix(m[i], m[i + 1], xw_[x + tx]);
        }
    }
}

}  // namespace mv
