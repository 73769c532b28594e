// Small raster helpers of the demo generator: a deterministic random source, value noise,
// float colour planes, blurs, and the conversions to the core's bitmaps.
#pragma once
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/bitmap.h"

namespace demo {

// splitmix64: the same numbers on every machine, unlike the standard distributions.
class Rng {
  public:
    constexpr explicit Rng(uint64_t seed) : s_(seed) {}
    constexpr uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    constexpr double unit() {
        return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    }
    constexpr double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    constexpr int below(int n) { return static_cast<int>(unit() * n); }

  private:
    uint64_t s_;
};

inline float Mix(float a, float b, float t) { return a + (b - a) * t; }

namespace detail {
// Lattice values from two table look-ups: much cheaper than hashing every corner.
struct NoiseTables {
    static constexpr int N = 1024;
    uint16_t perm[N] = {};
    float value[N] = {};
    constexpr NoiseTables() {
        Rng rng(0x5eed);
        for (int i = 0; i < N; ++i) perm[i] = static_cast<uint16_t>(i);
        for (int i = N - 1; i > 0; --i) std::swap(perm[i], perm[rng.below(i + 1)]);
        for (int i = 0; i < N; ++i) value[i] = static_cast<float>(rng.unit());
    }
};
inline constexpr NoiseTables kNoiseTables{};
constexpr const NoiseTables& Tables() { return kNoiseTables; }
inline float HashF(int32_t x, int32_t y, uint32_t seed) {
    const NoiseTables& t = Tables();
    const uint32_t sx = seed * 0x9E3779B1u, sy = seed * 0x85EBCA77u;
    return t.value[(t.perm[(static_cast<uint32_t>(x) + (sx >> 16)) & (NoiseTables::N - 1)] +
                    static_cast<uint32_t>(y) + (sy >> 16)) &
                   (NoiseTables::N - 1)];
}
inline float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }
}  // namespace detail

// Smooth value noise in [0, 1] and its fractal sum.
inline float Noise2(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float tx = detail::Fade(x - fx), ty = detail::Fade(y - fy);
    const detail::NoiseTables& t = detail::Tables();
    constexpr uint32_t M = detail::NoiseTables::N - 1;
    const uint32_t sx = (seed * 0x9E3779B1u) >> 16, sy = (seed * 0x85EBCA77u) >> 16;
    const uint32_t p0 =
        t.perm[(static_cast<uint32_t>(ix) + sx) & M] + sy + static_cast<uint32_t>(iy);
    const uint32_t p1 =
        t.perm[(static_cast<uint32_t>(ix) + 1 + sx) & M] + sy + static_cast<uint32_t>(iy);
    const float a = t.value[p0 & M], b = t.value[p1 & M];
    const float c = t.value[(p0 + 1) & M], d = t.value[(p1 + 1) & M];
    return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}
inline float Fbm2(float x, float y, int octaves, uint32_t seed, float gain = 0.5f) {
    float sum = 0.f, amp = 1.f, norm = 0.f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise2(x, y, seed + 101u * o);
        norm += amp;
        amp *= gain;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
    }
    return sum / norm;
}

float Noise1(float x, uint32_t seed);
float Fbm1(float x, int octaves, uint32_t seed, float gain = 0.5f);

inline float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
inline float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// A smooth field evaluated on a coarse grid and interpolated: for noise whose finest
// detail is several `step`s wide, the same picture at a fraction of the cost.
class CoarseField {
  public:
    template <typename Fn>
    CoarseField(int w, int h, int step, Fn&& fn)
        : step_(step),
          inv_(1.f / static_cast<float>(step)),
          gw_(w / step + 2),
          gh_(h / step + 2),
          v_(static_cast<size_t>(gw_) * gh_) {
        for (int gy = 0; gy < gh_; ++gy)
            for (int gx = 0; gx < gw_; ++gx)
                v_[static_cast<size_t>(gy) * gw_ + gx] =
                    fn(static_cast<float>(gx * step), static_cast<float>(gy * step));
    }
    float at(int x, int y) const {
        const int gx = x / step_, gy = y / step_;
        const float tx = static_cast<float>(x - gx * step_) * inv_,
                    ty = static_cast<float>(y - gy * step_) * inv_;
        const float* r0 = v_.data() + static_cast<size_t>(gy) * gw_ + gx;
        const float* r1 = r0 + gw_;
        return Mix(Mix(r0[0], r0[1], tx), Mix(r1[0], r1[1], tx), ty);
    }

  private:
    int step_;
    float inv_;
    int gw_, gh_;
    std::vector<float> v_;
};

struct Rgbf {
    float r = 0, g = 0, b = 0;
};
inline Rgbf Rgb(QColor c) { return {float(c.redF()), float(c.greenF()), float(c.blueF())}; }
inline Rgbf Rgb(uint32_t hex) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f};
}
inline Rgbf Mix(Rgbf a, Rgbf b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)};
}
inline Rgbf operator*(Rgbf a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgbf operator+(Rgbf a, Rgbf b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// A float RGB picture for scenes built pixel by pixel.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }
    Rgbf* row(int y) { return px_.data() + static_cast<size_t>(y) * w_; }
    const Rgbf* row(int y) const { return px_.data() + static_cast<size_t>(y) * w_; }
    Rgbf& at(int x, int y) { return row(y)[x]; }

    QImage toImage() const;             // Format_RGB32
    void fromImage(const QImage& img);  // same size
    // Film grain and a gentle vignette: what makes a drawing read as a photograph.
    void finish(uint32_t seed, float grain, float vignette);

  private:
    int w_, h_;
    std::vector<Rgbf> px_;
};

// Blurs a single float plane in place, close to a Gaussian of the given standard deviation:
// exact for small ones, three box passes for wide ones.
void BlurPlane(std::vector<float>& p, int w, int h, float sigma);
// Blurs a QImage (any format; the result is ARGB32_Premultiplied).
QImage BlurImage(const QImage& img, float sigma);

// The alpha channel of an image as a float plane in [0, 1].
std::vector<float> AlphaPlane(const QImage& img);

// Separates a drawn layer (alpha = opacity) into a picture and a grey mask:
// the mask is the alpha softened by `soften`; the picture carries the layer's colours and,
// where the layer is transparent, colours pulled in from the nearby opaque parts so that a
// soft mask edge never reveals a foreign fringe.
struct PictureAndMask {
    QImage picture;  // RGB32
    QImage mask;     // Grayscale8, white = opaque
};
PictureAndMask SplitLayer(const QImage& layer, float soften);

// Composites picture over background through the mask (all the same size).
QImage Composite(const QImage& background, const QImage& picture, const QImage& mask);

// Area-averaged down-scaling to a thumbnail.
QImage Thumbnail(const QImage& img, int w, int h);

mv::Bitmap24 ToBitmap24(const QImage& img);

}  // namespace demo
