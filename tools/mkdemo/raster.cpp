/*
 * Implements the raster helpers declared in raster.h: one-dimensional value noise, moving pixels
 * between the float Canvas and 32-bit QImages, the photographic finish, plane and image blurs, and
 * the splitting and recombining of picture-and-mask pairs. BlurPlane is the one blur core: below
 * sigma 2.5 it runs an exact separable Gaussian (GaussPlane), above that three running-sum box
 * passes (BoxLine on rows, an inline column pass). BlurImage splits an image into four byte
 * planes, blurs each through BlurPlane and repacks them, first shrinking the image when sigma
 * exceeds 6. SplitLayer uses BlurPlane both for the soft mask and for colours pulled in from the
 * surroundings; Composite later puts such a picture over a background through its mask.
 */
#include "tools/mkdemo/raster.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace demo {

namespace {

// Running-sum box blur of one line (src and dst distinct), edges clamped.
void BoxLine(const float* src, float* dst, int n, int stride, int r) {
    // An empty line writes nothing. The first window is centred on index 0 with out-of-range
    // indices clamped to the edge, so for n = 5, r = 2 the start sum is src0 + src0 + src0 + src1
    // + src2.
    if (n <= 0) return;
    // Each output is the mean of exactly 2r+1 samples, edge copies included.
    const float inv = 1.f / static_cast<float>(2 * r + 1);
    float acc = 0.f;
    for (int i = -r; i <= r; ++i) acc += src[std::clamp(i, 0, n - 1) * stride];
    for (int i = 0; i < n; ++i) {
        dst[i * stride] = acc * inv;
        // Slide the window one step: add the sample entering on the right and drop the one leaving
        // on the left, each clamped like the initial sum, so the edge copies counted at the start
        // are removed again in matching number.
        const int add = std::min(i + r + 1, n - 1);
        const int sub = std::max(i - r, 0);
        acc += src[add * stride] - src[sub * stride];
    }
}

}  // namespace

// Eases between the lattice values at floor(x) and floor(x)+1 with Fade, so the curve is
// continuous and flat at each lattice point; the lattice row is fixed at y = 0. The result lies in
// the range of the table values, [0, 1).
float Noise1(float x, uint32_t seed) {
    const float fx = std::floor(x);
    const int32_t ix = static_cast<int32_t>(fx);
    return Mix(detail::HashF(ix, 0, seed), detail::HashF(ix + 1, 0, seed), detail::Fade(x - fx));
}

// Each octave uses its own seed (steps of 131), a frequency 2.1 times higher and an offset so
// octaves do not line up at the origin. Dividing by the sum of amplitudes keeps the result in
// Noise1's range: with gain 0.5 and three octaves, norm is 1 + 0.5 + 0.25 = 1.75.
float Fbm1(float x, int octaves, uint32_t seed, float gain) {
    float sum = 0.f, amp = 1.f, norm = 0.f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise1(x, seed + 131u * o);
        norm += amp;
        amp *= gain;
        x = x * 2.1f + 3.3f;
    }
    return sum / norm;
}

// Channels are clamped to [0, 1] and rounded to bytes, alpha forced to 255; for example 0.5 gives
// 0.5 * 255 + 0.5 = 128.
QImage Canvas::toImage() const {
    QImage img(w_, h_, QImage::Format_RGB32);
    for (int y = 0; y < h_; ++y) {
        const Rgbf* s = row(y);
        auto* d = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < w_; ++x) {
            const int r = static_cast<int>(Clamp01(s[x].r) * 255.f + 0.5f);
            const int g = static_cast<int>(Clamp01(s[x].g) * 255.f + 0.5f);
            const int b = static_cast<int>(Clamp01(s[x].b) * 255.f + 0.5f);
            d[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return img;
}

// Only the overlap of the two sizes is copied; canvas pixels outside the image keep their old
// values.
void Canvas::fromImage(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < h_ && y < img.height(); ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        Rgbf* d = row(y);
        for (int x = 0; x < w_ && x < img.width(); ++x)
            d[x] = {((s[x] >> 16) & 255) / 255.f, ((s[x] >> 8) & 255) / 255.f,
                    (s[x] & 255) / 255.f};
    }
}

// The squared distance from the centre is divided by the squared half-diagonal, so it is 0 at the
// centre and 1 at a corner. Darkening starts at 0.25 of that (half-way out) and reaches the full
// `vignette` at the corners: with 0.35 a corner keeps 65% of its brightness.
void Canvas::finish(uint32_t seed, float grain, float vignette) {
    const float cx = w_ * 0.5f, cy = h_ * 0.5f;
    const float inv = 1.f / (cx * cx + cy * cy);
    for (int y = 0; y < h_; ++y) {
        Rgbf* p = row(y);
        for (int x = 0; x < w_; ++x) {
            const float dx = x - cx, dy = y - cy;
            const float v = 1.f - vignette * Smooth(0.25f, 1.f, (dx * dx + dy * dy) * inv);
            // Two hash values per pixel, minus 1, give noise in (-1, 1) around zero; the same
            // amount is added to all three channels, so the grain changes brightness only. Results
            // may leave [0, 1]; toImage clamps them.
            const float n = (detail::HashF(x, y, seed) +
                             detail::HashF(x + 7, y + 3, seed ^ 0x5bd1e995u) - 1.f) *
                            grain;
            p[x].r = p[x].r * v + n;
            p[x].g = p[x].g * v + n;
            p[x].b = p[x].b * v + n;
        }
    }
}

// A true Gaussian for small blurs, where three boxes would spread too far.
void GaussPlane(std::vector<float>& p, int w, int h, float sigma) {
    // The kernel reaches three standard deviations, at least one tap each side: sigma 1.5 gives r
    // = 5 and 11 taps.
    const int r = std::max(1, static_cast<int>(std::ceil(sigma * 3.f)));
    std::vector<float> k(2 * r + 1);
    float sum = 0.f;
    // Unnormalised Gaussian weights; the next loop divides by their sum so a flat plane stays
    // unchanged.
    for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-0.5f * i * i / (sigma * sigma));
    for (float& v : k) v /= sum;
    // `line` holds one row padded by r clamped edge copies on each side, so the horizontal pass
    // needs no bounds checks.
    std::vector<float> tmp(p.size()), line(static_cast<size_t>(w) + 2 * r);
    for (int y = 0; y < h; ++y) {
        const float* s = p.data() + static_cast<size_t>(y) * w;
        for (int i = 0; i < w + 2 * r; ++i) line[i] = s[std::clamp(i - r, 0, w - 1)];
        float* d = tmp.data() + static_cast<size_t>(y) * w;
        std::fill(d, d + w, 0.f);
        // The horizontal convolution is written as a sum of shifted copies of the padded row, each
        // scaled by one tap, into tmp.
        for (int i = 0; i <= 2 * r; ++i) {
            const float kk = k[i];
            const float* src = line.data() + i;
            for (int x = 0; x < w; ++x) d[x] += kk * src[x];
        }
    }
    // Vertical pass from tmp back into p, clamping row indices at the top and bottom edges.
    for (int y = 0; y < h; ++y) {
        float* d = p.data() + static_cast<size_t>(y) * w;
        std::fill(d, d + w, 0.f);
        for (int i = -r; i <= r; ++i) {
            const float* s = tmp.data() + static_cast<size_t>(std::clamp(y + i, 0, h - 1)) * w;
            const float kk = k[i + r];
            for (int x = 0; x < w; ++x) d[x] += kk * s[x];
        }
    }
}

void BlurPlane(std::vector<float>& p, int w, int h, float sigma) {
    // Non-positive sigma or an empty plane leaves p untouched.
    if (sigma <= 0.f || w <= 0 || h <= 0) return;
    if (sigma < 2.5f) return GaussPlane(p, w, h, sigma);
    // Three box passes of width 2r+1 each add a variance of ((2r+1)^2 - 1) / 12; giving each pass
    // a third of sigma^2 needs width sqrt(4 sigma^2 + 1). For sigma 4 that is about 8.06, so r =
    // round(3.53) = 4 and boxes 9 wide.
    const float ideal = std::sqrt(12.f * sigma * sigma / 3.f + 1.f);
    const int r = std::max(1, static_cast<int>(std::lround((ideal - 1.f) * 0.5f)));
    const float inv = 1.f / static_cast<float>(2 * r + 1);
    // acc keeps one running column sum per x, so the vertical box pass walks memory row by row.
    std::vector<float> tmp(p.size()), acc(w);
    // Each pass filters rows from p into tmp, then columns from tmp back into p, so p holds the
    // result after every pass.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            BoxLine(p.data() + static_cast<size_t>(y) * w, tmp.data() + static_cast<size_t>(y) * w,
                    w, 1, r);
        // Columns all at once, row by row: contiguous and vectorisable.
        auto src = [&](int y) {
            return tmp.data() + static_cast<size_t>(std::clamp(y, 0, h - 1)) * w;
        };
        std::fill(acc.begin(), acc.end(), 0.f);
        // Prime each column sum with rows -r..r, rows above the top clamped to row 0.
        for (int y = -r; y <= r; ++y) {
            const float* s = src(y);
            for (int x = 0; x < w; ++x) acc[x] += s[x];
        }
        for (int y = 0; y < h; ++y) {
            float* d = p.data() + static_cast<size_t>(y) * w;
            const float* add = src(y + r + 1);
            const float* sub = src(y - r);
            for (int x = 0; x < w; ++x) {
                // Write row y, then slide every column window down by one row, as BoxLine does
                // along a line.
                d[x] = acc[x] * inv;
                acc[x] += add[x] - sub[x];
            }
        }
    }
}

// Converting to the premultiplied format guarantees the alpha byte sits in the top 8 bits of each
// pixel; the plane is row-major, width times height.
std::vector<float> AlphaPlane(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<float> a(static_cast<size_t>(img.width()) * img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        float* d = a.data() + static_cast<size_t>(y) * img.width();
        for (int x = 0; x < img.width(); ++x) d[x] = (s[x] >> 24) / 255.f;
    }
    return a;
}

QImage BlurImage(const QImage& src, float sigma) {
    // Wide blurs lose nothing when done on a reduced copy.
    if (sigma > 6.f) {
        // The shrink factor is sigma/3 rounded down, at most 4: sigma 9 blurs a third-size copy
        // with sigma 3; sigma 30 gives factor 4 and sigma 7.5, which recurses once more with
        // factor 2.
        const int f = std::min(4, static_cast<int>(sigma / 3.f));
        const QImage small =
            src.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(std::max(1, src.width() / f), std::max(1, src.height() / f),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return BlurImage(small, sigma / f)
            .scaled(src.width(), src.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Premultiplied channels weight each colour by its alpha, so transparent pixels spread no
    // colour into their neighbours when blurred.
    const QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<float> ch[4];
    for (auto& c : ch) c.resize(n);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            // k runs over the bytes from lowest to highest; all four, alpha included, are blurred
            // the same way.
            for (int k = 0; k < 4; ++k) ch[k][i] = static_cast<float>((s[x] >> (8 * k)) & 255);
        }
    }
    for (auto& c : ch) BlurPlane(c, w, h, sigma);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k)
                v |= static_cast<uint32_t>(std::clamp(ch[k][i] + 0.5f, 0.f, 255.f)) << (8 * k);
            d[x] = v;
        }
    }
    return out;
}

// pa is the layer's alpha in [0, 1], one float per pixel.
PictureAndMask SplitLayer(const QImage& layer, float soften) {
    const QImage img = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    const size_t n = static_cast<size_t>(w) * h;
    std::vector<float> pa(n);
    constexpr float k255 = 1.f / 255.f;
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            pa[static_cast<size_t>(y) * w + x] = static_cast<float>(s[x] >> 24) * k255;
    }

    // Colours pulled in from the surroundings, worked out on a quarter-size copy: near the
    // layer's edge the local colour, farther in a broad average.
    const int f = 4, sw = (w + f - 1) / f, sh = (h + f - 1) / f;
    // acc sums premultiplied red, green, blue and alpha over each 4x4 block; blocks on the right
    // and bottom edges may be only partly covered because sw and sh round up.
    const size_t sn = static_cast<size_t>(sw) * sh;
    std::vector<uint32_t> acc(sn * 4, 0);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        uint32_t* row = acc.data() + static_cast<size_t>(y / f) * sw * 4;
        for (int x = 0; x < w; ++x) {
            uint32_t* a = row + static_cast<size_t>(x / f) * 4;
            a[0] += (s[x] >> 16) & 255;
            a[1] += (s[x] >> 8) & 255;
            a[2] += s[x] & 255;
            a[3] += s[x] >> 24;
        }
    }
    std::array<std::vector<float>, 4> small;
    for (auto& c : small) c.resize(sn);
    // Dividing by 255 * 16 turns block sums into averages in [0, 1]; a partly covered edge block
    // averages as if its missing pixels were transparent.
    const float norm = 1.f / (255.f * f * f);
    double sum[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < sn; ++i)
        for (int k = 0; k < 4; ++k)
            sum[k] += small[k][i] = static_cast<float>(acc[i * 4 + k]) * norm;
    // Premultiplied colour sums divided by the alpha sum give the alpha-weighted straight colour
    // of the whole layer, the last-resort fill; a fully transparent layer falls back to black.
    const Rgbf mean =
        sum[3] > 0 ? Rgbf{float(sum[0] / sum[3]), float(sum[1] / sum[3]), float(sum[2] / sum[3])}
                   : Rgbf{};
    auto blurred = [&](float sigma) {
        std::array<std::vector<float>, 4> out = small;
        for (auto& c : out) BlurPlane(c, sw, sh, sigma);
        return out;
    };
    const auto nearFill = blurred(1.5f);
    // The near fill blurs by 1.5 quarter-size pixels, about 6 full pixels; the far one by max(w,
    // h)/24 full pixels, so for a 1024-wide layer sigma is 1024/24/4, about 10.7 on the small
    // grid.
    const auto farFill = blurred(std::max(w, h) / 24.f / f);
    // Bilinear lookup on the quarter-size grid, mapping pixel centres to block centres and
    // clamping at the grid edges.
    auto sample = [&](const std::array<std::vector<float>, 4>& pl, int x, int y, float out[4]) {
        const float fx = std::clamp((x + 0.5f) / f - 0.5f, 0.f, sw - 1.f);
        const float fy = std::clamp((y + 0.5f) / f - 0.5f, 0.f, sh - 1.f);
        const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
        const float tx = fx - x0, ty = fy - y0;
        for (int k = 0; k < 4; ++k) {
            const float* p = pl[k].data();
            const float a =
                Mix(p[static_cast<size_t>(y0) * sw + x0], p[static_cast<size_t>(y0) * sw + x1], tx);
            const float b =
                Mix(p[static_cast<size_t>(y1) * sw + x0], p[static_cast<size_t>(y1) * sw + x1], tx);
            out[k] = Mix(a, b, ty);
        }
    };

    std::vector<float> mask = pa;
    // The mask is the layer's alpha softened by `soften`; the picture itself is never blurred.
    BlurPlane(mask, w, h, soften);

    PictureAndMask out{QImage(w, h, QImage::Format_RGB32), QImage(w, h, QImage::Format_Grayscale8)};
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        auto* d = reinterpret_cast<uint32_t*>(out.picture.scanLine(y));
        uchar* m = out.mask.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            m[x] = static_cast<uchar>(Clamp01(mask[i]) * 255.f + 0.5f);
            // Fully opaque pixels keep the layer's colour as is: at alpha 1 premultiplied and
            // straight colours are equal.
            if (pa[i] >= 1.f) {
                d[x] = s[x] | 0xFF000000u;
                continue;
            }
            Rgbf fill = mean;
            float v[4];
            // Pixels with no alpha whose mask also rounds to 0 take the block value without
            // interpolation: the near fill where its block alpha exceeds 0.02, else the far fill,
            // and the global mean where even that is below 0.0005. Dividing by the block alpha
            // turns premultiplied averages back into straight colour.
            if (m[x] == 0 && pa[i] == 0.f) {
                // Deep inside the window: never seen, any smooth colour will do.
                const size_t si = static_cast<size_t>(y / f) * sw + x / f;
                const auto& pl = nearFill[3][si] > 0.02f ? nearFill : farFill;
                if (pl[3][si] > 0.0005f) {
                    const float k = 1.f / pl[3][si];
                    fill = {pl[0][si] * k, pl[1][si] * k, pl[2][si] * k};
                }
                d[x] = 0xFF000000u | (static_cast<int>(Clamp01(fill.r) * 255.f + 0.5f) << 16) |
                       (static_cast<int>(Clamp01(fill.g) * 255.f + 0.5f) << 8) |
                       static_cast<int>(Clamp01(fill.b) * 255.f + 0.5f);
                continue;
            }
            // Every other pixel uses the interpolated near fill, falls back to the far fill, and
            // finally to the mean.
            sample(nearFill, x, y, v);
            if (v[3] > 0.02f) {
                fill = Rgbf{v[0], v[1], v[2]} * (1.f / v[3]);
            } else {
                sample(farFill, x, y, v);
                if (v[3] > 0.0005f) fill = Rgbf{v[0], v[1], v[2]} * (1.f / v[3]);
            }
            // The mask carries the opacity, so the picture wants the straight colour; only
            // where the layer is (almost) empty does the pulled-in colour take over.
            Rgbf col = fill;
            // Partial alpha: the layer's colour is un-premultiplied by dividing by 255 * alpha and
            // blended over the fill with weight min(1, 8 * alpha), so alpha 0.05 keeps 40% of the
            // layer colour and any alpha of 0.125 or more keeps all of it.
            if (pa[i] > 0.f) {
                const float k = 1.f / (255.f * pa[i]), wgt = std::min(1.f, pa[i] * 8.f);
                col = Mix(fill,
                          Rgbf{((s[x] >> 16) & 255) * k, ((s[x] >> 8) & 255) * k, (s[x] & 255) * k},
                          wgt);
            }
            const int r = static_cast<int>(Clamp01(col.r) * 255.f + 0.5f);
            const int g = static_cast<int>(Clamp01(col.g) * 255.f + 0.5f);
            const int b = static_cast<int>(Clamp01(col.b) * 255.f + 0.5f);
            d[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

// The output takes the picture's size; background and mask are read row by row at the same
// coordinates.
QImage Composite(const QImage& background, const QImage& picture, const QImage& mask) {
    const QImage bg = background.convertToFormat(QImage::Format_RGB32);
    const QImage pic = picture.convertToFormat(QImage::Format_RGB32);
    const QImage msk = mask.convertToFormat(QImage::Format_Grayscale8);
    QImage out(pic.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto* b = reinterpret_cast<const uint32_t*>(bg.constScanLine(y));
        const auto* p = reinterpret_cast<const uint32_t*>(pic.constScanLine(y));
        const uchar* m = msk.constScanLine(y);
        auto* d = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t a = m[x], ia = 255 - a;
            uint32_t v = 0xFF000000u;
            for (int k = 0; k < 24; k += 8)
                v |= ((((p[x] >> k) & 255) * a + ((b[x] >> k) & 255) * ia + 127) / 255) << k;
            d[x] = v;
        }
    }
    return out;
}

// The result is exactly w by h; the aspect ratio is not kept.
QImage Thumbnail(const QImage& img, int w, int h) {
    return img.convertToFormat(QImage::Format_RGB32)
        .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// BGR888 rows are packed three bytes per pixel, and each row's width * 3 bytes are copied into the
// bitmap row.
mv::Bitmap24 ToBitmap24(const QImage& src) {
    const QImage img = src.convertToFormat(QImage::Format_BGR888);
    mv::Bitmap24 bmp(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(bmp.row(y), img.constScanLine(y), static_cast<size_t>(img.width()) * 3);
    return bmp;
}

}  // namespace demo
