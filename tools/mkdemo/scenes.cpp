/*
 * Paints the demo's procedural photographs (a mountain lake by day or at sunset, a city at dusk,
 * cosmos flowers, an alpine meadow and a lighthouse on a coast) and a cartoon portrait for
 * stickers. Most scenes first fill a float Canvas pixel by pixel from gradients, value and ridged
 * noise and per-column height profiles such as mountain crests or a rock edge, then convert it to
 * a QImage for QPainter details, read the result back with fromImage and end with Canvas::finish
 * for grain and vignette. Every random choice comes from the seed, through Rng or the noise
 * functions. DrawScene picks the scene; DrawStickerPortrait draws at four times the size and
 * scales down.
 */
#include "tools/mkdemo/scenes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/mkdemo/raster.h"

namespace demo {

namespace {

constexpr float kPi = 3.14159265358979f;

// One gradient stop: position t and its colour.
struct Stop {
    float t;
    Rgbf c;
};

// Stops must be non-empty and in rising t. Before the first stop the first colour is returned,
// after the last the last; between two stops the blend is eased with Smooth. With stops at 0 and
// 0.45, t = 0.225 lies half-way and yields an even mix.
Rgbf Gradient(std::initializer_list<Stop> stops, float t) {
    const Stop* prev = stops.begin();
    if (t <= prev->t) return prev->c;
    for (const Stop* s = stops.begin() + 1; s != stops.end(); ++s) {
        if (t <= s->t)
            return Mix(prev->c, s->c, Smooth(0.f, 1.f, (t - prev->t) / (s->t - prev->t)));
        prev = s;
    }
    return prev->c;
}

// Ridged noise: sharp crests like eroded mountains.
float Ridge1(float x, uint32_t seed, int octaves) {
    float sum = 0.f, amp = 1.f, norm = 0.f;
    for (int o = 0; o < octaves; ++o) {
        // 1 - |2n - 1| peaks at 1 where the noise crosses 0.5 and falls to 0 at its extremes;
        // squaring narrows the peaks into crests. Each octave halves the amplitude and raises the
        // frequency by 2.07.
        const float n = 1.f - std::fabs(2.f * Noise1(x, seed + 71u * o) - 1.f);
        sum += amp * n * n;
        norm += amp;
        amp *= 0.5f;
        x = x * 2.07f + 1.3f;
    }
    return sum / norm;
}

// How much a mountain face at `depth` pixels below the crest at column x turns towards the
// light (+1 from the right, -1 from the left): the crest's slope measured over a span that
// widens with depth, so faces grow broad and run down diagonally.
float FaceLight(const std::vector<float>& ridge, int x, float depth, float lightDir) {
    const int n = static_cast<int>(ridge.size());
    // The span grows with depth: 50 pixels below the crest gives r = 32, a slope over 64 columns.
    const int r = 2 + static_cast<int>(depth * 0.6f);
    const int a = std::clamp(x - r, 0, n - 1), b = std::clamp(x + r, 0, n - 1);
    // When both ends clamp to the same column (a one-column ridge) there is no slope: neutral
    // light, and no division by zero.
    if (a == b) return 0.5f;
    const float slope = (ridge[b] - ridge[a]) / static_cast<float>(b - a);
    // A flat crest gives 0.5; the slope scaled by 0.9 and signed by lightDir moves it towards 0 or
    // 1, clamped.
    return Clamp01(0.5f + 0.9f * slope * lightDir);
}

QColor ToColor(Rgbf c, float a = 1.f) {
    // Channels and alpha are clamped because QColor::fromRgbF accepts only [0, 1].
    return QColor::fromRgbF(Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(a));
}

void DrawPine(QPainter& p, float x, float base, float height, QColor col, Rng& rng) {
    // Seven to ten tiers; every rng draw here and below advances the caller's generator, so later
    // trees depend on this order.
    const int tiers = 7 + rng.below(4);
    const float width = height * rng.range(0.30f, 0.38f);
    QPainterPath path;
    // Trunk: 3% of the height wide and 12% tall, standing on `base`.
    path.addRect(
        QRectF(x - height * 0.015f, base - height * 0.12f, height * 0.03f, height * 0.12f));
    for (int i = 0; i < tiers; ++i) {
        const float t0 = static_cast<float>(i) / tiers;
        // Tier bottoms climb from 8% of the height up towards 94%, each tier 26% tall and
        // narrowing to about 15% of the full width near the top, so tiers overlap.
        const float yBottom = base - height * (0.08f + 0.86f * t0);
        const float yTop = yBottom - height * 0.26f;
        const float half = width * 0.5f * (1.f - 0.85f * t0) * rng.range(0.85f, 1.1f);
        QPolygonF poly;
        poly << QPointF(x - half, yBottom) << QPointF(x - half * 0.4f, yBottom - height * 0.05f)
             << QPointF(x + rng.range(-0.01f, 0.01f) * height, yTop)
             << QPointF(x + half * 0.4f, yBottom - height * 0.05f) << QPointF(x + half, yBottom);
        path.addPolygon(poly);
    }
    // Simplifying merges the overlapping tiers and trunk into one outline so the fill has no
    // seams.
    p.fillPath(path.simplified(), col);
}

// ---------------------------------------------------------------------------------------
// Mountains over a lake.

QImage Lake(int w, int h, uint32_t seed, bool sunset) {
    Canvas c(w, h);
    const float s = static_cast<float>(std::min(w, h));
    // Horizon at 60% of the height; the sun sits 17% of the height above it, right of centre.
    const int hy = static_cast<int>(0.60f * h);
    const float sunX = 0.64f * w, sunY = hy - 0.17f * h, sunR = 0.032f * s;

    // Every palette colour comes in a day and a sunset variant chosen by `sunset`.
    const Rgbf top = Rgb(sunset ? 0x231b4au : 0x2a4d84u);
    const Rgbf mid = Rgb(sunset ? 0x7a3d74u : 0x88a9cdu);
    const Rgbf low = Rgb(sunset ? 0xe6674au : 0xf2c48eu);
    const Rgbf horizon = Rgb(sunset ? 0xffb45eu : 0xffe2aau);
    const Rgbf glow = Rgb(sunset ? 0xffd49au : 0xfff2cfu);
    const Rgbf cloudLit = Rgb(sunset ? 0xff9d6cu : 0xffd9b0u);
    const Rgbf cloudShade = Rgb(sunset ? 0x5b3560u : 0x8c8fb0u);
    const Rgbf mountain[4] = {
        Rgb(sunset ? 0x8a5e80u : 0x8f98b8u), Rgb(sunset ? 0x5e3c60u : 0x66739au),
        Rgb(sunset ? 0x3a2540u : 0x3f4c6eu), Rgb(sunset ? 0x1d1424u : 0x1f2a3au)};
    // Ranges run from far (0) to near (3): nearer ones are lower, have finer detail and less haze.
    const float heights[4] = {0.32f, 0.22f, 0.14f, 0.075f};
    const float freq[4] = {2.2f, 3.0f, 4.2f, 7.0f};
    const float haze[4] = {0.55f, 0.42f, 0.30f, 0.18f};

    std::vector<float> ridge[4];
    for (int i = 0; i < 4; ++i) {
        // Crests are sampled with a spare column on each side and read at x + 1.
        ridge[i].resize(w + 2);
        for (int x = 0; x < w + 2; ++x) {
            const float fx = static_cast<float>(x) / s * freq[i] + 10.f * i;
            const float r = i < 2 ? Ridge1(fx, seed + 11u * i, 6) : Fbm1(fx, 6, seed + 11u * i);
            // A crest is a y coordinate: hy minus between 0.35 and 1.25 times the range's height
            // share. Range 0 with r = 0.5 at h = 768 puts it near 460 - 0.32 * 768 * 0.8, about
            // 263.
            ridge[i][x] = hy - h * heights[i] * (0.35f + 0.9f * r);
        }
    }

    // Clouds cover only the sky rows, evaluated every 2 pixels; nine times the vertical frequency
    // against 2.6 horizontally stretches them into streaks.
    const CoarseField clouds(
        w, hy, 2, [&](float x, float y) { return Fbm2(x / s * 2.6f, y / s * 9.f, 5, seed + 900); });
    // Snow reaches between 1.4% and about 5% of the height below the crest, varying along the
    // range.
    std::vector<float> snowLine(w);
    for (int x = 0; x < w; ++x)
        snowLine[x] = 0.035f * h * (0.4f + Fbm2(x / s * 10.f, 0.f, 3, seed));
    for (int y = 0; y < hy; ++y) {
        Rgbf* row = c.row(y);
        const float t = static_cast<float>(y) / hy;
        const Rgbf sky = Gradient({{0.f, top}, {0.45f, mid}, {0.82f, low}, {1.f, horizon}}, t);
        for (int x = 0; x < w; ++x) {
            const float dx = (x - sunX) / s, dy = (y - sunY) / s;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float sunGlow = std::exp(-d * 6.5f) * 0.42f + std::exp(-d * 26.f) * 0.5f;
            int layer = -1;
            // Tested nearest first, so the first crest above y belongs to the range that hides
            // those behind it; -1 means sky.
            for (int i = 3; i >= 0; --i)
                if (y >= ridge[i][x + 1]) {
                    layer = i;
                    break;
                }
            Rgbf col;
            if (layer < 0) {
                col = sky;
                // Clouds fade in over the top third of the sky and out towards the horizon.
                const float cl = Smooth(0.50f, 0.78f, clouds.at(x, y)) * Smooth(0.05f, 0.35f, t) *
                                 (1.f - Smooth(0.75f, 0.98f, t));
                const float lit = std::exp(-d * 3.f);
                col =
                    Mix(col, Mix(cloudShade, cloudLit, Clamp01(lit * 1.4f + t * 0.3f)), cl * 0.85f);
                col = col + glow * sunGlow;
                // The reversed edges make Smooth 1 inside 80% of the sun's radius and fade to 0 at
                // its rim.
                if (d * s < sunR) col = Mix(col, Rgb(0xfffbeeu), Smooth(sunR, sunR * 0.8f, d * s));
            } else {
                const float top0 = ridge[layer][x + 1];
                const float depth = y - top0;
                const float light = FaceLight(ridge[layer], x + 1, depth, 1.f);
                // Shifting the gully noise by depth times the face's light makes the streaks slant
                // down the faces instead of hanging straight.
                const float gully = Fbm2((x + depth * (light - 0.5f) * 1.4f) / s * 28.f,
                                         depth / s * 5.f, 3, seed + 300 + layer) -
                                    0.5f;
                Rgbf base = mountain[layer] * (0.82f + 0.36f * light + 0.22f * gully);
                if (layer == 0) {
                    const float line = snowLine[x];
                    // Full snow down to 60% of the snow line, none past it; the gully term lets
                    // snow run deeper in some streaks.
                    const float snow = Smooth(line, line * 0.6f, depth + gully * 0.02f * h);
                    const Rgbf snowCol = Mix(low, Rgb(0xfff6eeu), 0.55f) * (0.72f + 0.32f * light);
                    base = Mix(base, snowCol, snow * 0.8f);
                }
                // Mist grows from the crest down to the horizon, on top of the range's fixed haze.
                const float mist = Smooth(top0, static_cast<float>(hy), static_cast<float>(y));
                col = Mix(base, Mix(low, horizon, 0.5f), haze[layer] * (0.45f + 0.55f * mist));
                // Sun glow on the rock weakens from 0.35 on the farthest range to 0.11 on the
                // nearest.
                col = col + glow * (sunGlow * (0.35f - 0.08f * layer));
            }
            row[x] = col;
        }
    }

    // Water: the scene above mirrored, rippled, darkened towards the viewer.
    const Rgbf deep = Rgb(sunset ? 0x1a1028u : 0x16263au);
    for (int y = hy; y < h; ++y) {
        Rgbf* row = c.row(y);
        const float dy = static_cast<float>(y - hy);
        const float depth = dy / (h - hy);
        for (int x = 0; x < w; ++x) {
            // The vertical ripple frequency drops from 60 to 30 towards the viewer, so ripples
            // widen as they come nearer.
            const float rip = Noise2(x / s * 6.f, dy / s * (60.f - 30.f * depth), seed + 77) - 0.5f;
            const float xo = rip * (1.5f + dy * 0.08f);
            const int sx = std::clamp(static_cast<int>(x + xo), 0, w - 1);
            // The mirrored row is slightly compressed and only ever one of the rows above hy,
            // which the sky pass has already painted; this pass must come after it.
            const int sy =
                std::clamp(static_cast<int>(hy - 1 - dy * 1.02f + rip * dy * 0.05f), 0, hy - 1);
            // The reflection is darker than the scene it mirrors and blends towards the deep
            // colour with distance from the horizon.
            Rgbf col = c.row(sy)[sx] * 0.80f;
            col = Mix(col, deep, 0.15f + 0.55f * depth);
            const float band = 0.03f * s + dy * 0.22f;
            // The glitter path is a Gaussian column under the sun that widens with distance from
            // the horizon; sparse noise breaks it into sparkles.
            const float g = std::exp(-((x - sunX) / band) * ((x - sunX) / band));
            const float sparkle =
                Smooth(0.62f, 0.8f, Noise2(x / s * 90.f, dy / s * 400.f, seed + 5));
            col = col + glow * (g * sparkle * (0.9f - 0.6f * depth));
            col = col * (1.f + 0.025f * std::sin(dy * 0.5f + rip * 9.f));
            row[x] = col;
        }
    }

    // Dark pine shore in the foreground.
    QImage img = c.toImage();
    {
        // The painter writes into img and is destroyed at the end of the block, before img is read
        // back into the canvas.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor land = ToColor(Mix(mountain[3], Rgb(0x0b120fu), 0.5f));
        QPainterPath shore;
        // The shore runs from 80% of the height on the left edge in a curve down to the bottom at
        // 36% of the width.
        shore.moveTo(0, h);
        shore.lineTo(0, h * 0.80f);
        shore.cubicTo(w * 0.10f, h * 0.79f, w * 0.22f, h * 0.86f, w * 0.36f, h * 1.0f);
        shore.closeSubpath();
        p.fillPath(shore, land);
        // Trees stand on the shore: find the shore's height under each one.
        auto shoreY = [&](float x) {
            // Samples 201 points along the shore outline, skipping the straight left and bottom
            // edges by their coordinates, and returns the y of the point nearest in x; h when none
            // qualifies.
            float best = static_cast<float>(h), dist = 1e9f;
            for (int i = 0; i <= 200; ++i) {
                const QPointF q = shore.pointAtPercent(i / 200.0);
                if (q.y() < h * 0.79f || q.y() > h - 1.0 || q.x() <= 0.0) continue;
                if (std::fabs(q.x() - x) < dist)
                    dist = std::fabs(q.x() - x), best = static_cast<float>(q.y());
            }
            return best;
        };
        Rng rng(seed + 4242);
        for (int i = 0; i < 24; ++i) {
            const float fx = rng.range(-0.02f, 0.24f);
            const float x = fx * w;
            // Trees stand between 2% left of the picture and 24% of its width; x is kept at 1 or
            // more because the left edge points are skipped. The ground is at least 80% of the
            // height and sunk 1.2% further, and trees nearer the left edge are taller.
            const float ground = std::max(shoreY(std::max(x, 1.f)), h * 0.80f) + 0.012f * h;
            DrawPine(p, x, ground, h * rng.range(0.14f, 0.30f) * (1.1f - fx), land, rng);
        }
    }
    // Copies the painted shore back so finish grains and vignettes it with the rest.
    c.fromImage(img);
    c.finish(seed, 0.018f, 0.35f);
    return c.toImage();
}

// ---------------------------------------------------------------------------------------
// City at dusk.

QImage CityDusk(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    const float s = static_cast<float>(std::min(w, h));
    // Horizon at two thirds of the height; the afterglow centres at 38% of the width.
    const int hy = static_cast<int>(0.66f * h);
    const float glowX = 0.38f * w;
    Rng rng(seed);
    for (int y = 0; y < hy; ++y) {
        Rgbf* row = c.row(y);
        const float t = static_cast<float>(y) / hy;
        const Rgbf sky = Gradient({{0.f, Rgb(0x0f1538u)},
                                   {0.38f, Rgb(0x36296au)},
                                   {0.70f, Rgb(0xa94a7eu)},
                                   {0.90f, Rgb(0xf08a5du)},
                                   {1.f, Rgb(0xffc47au)}},
                                  t);
        for (int x = 0; x < w; ++x) {
            Rgbf col = sky;
            const float dx = (x - glowX) / s, dy = (y - hy) / s;
            // Weighting dx by 0.3 makes the glow an ellipse wider than tall, centred on the
            // horizon.
            col = col +
                  Rgb(0xffb070u) * (0.35f * std::exp(-std::sqrt(dx * dx * 0.3f + dy * dy) * 4.f));
            const float streak =
                Smooth(0.55f, 0.75f, Fbm2(x / s * 1.2f, y / s * 14.f, 5, seed + 3)) *
                Smooth(0.25f, 0.6f, t) * (1.f - Smooth(0.85f, 1.f, t));
            col = Mix(col, Rgb(0xf7a08au), streak * 0.5f);
            // Only the upper half of the sky gets stars: noise sampled at nearly pixel frequency
            // passes 0.985 only at sparse points, and brightness fades to 0 at half height.
            if (t < 0.5f && (Noise2(x * 0.9f, y * 0.9f, seed + 8) > 0.985f))
                col = col + Rgb(0xffffffu) * (0.6f * (1.f - t * 2.f));
            row[x] = col;
        }
    }
    QImage img = c.toImage();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        struct Layer {
            uint32_t col;
            float hMin, hMax, wMin, wMax, lit;
        };
        // Three layers, back to front: farther ones lighter and shorter with no windows, nearer
        // ones darker and taller; `lit` is the chance that a window slot is lit.
        const Layer layers[3] = {{0x5d4c82u, 0.06f, 0.20f, 0.035f, 0.08f, 0.0f},
                                 {0x33294fu, 0.10f, 0.32f, 0.04f, 0.09f, 0.12f},
                                 {0x161327u, 0.14f, 0.46f, 0.05f, 0.11f, 0.38f}};
        for (int li = 0; li < 3; ++li) {
            const Layer& L = layers[li];
            // Each row starts slightly left of the edge so no gap shows there.
            float x = -rng.range(0.f, 0.05f) * w;
            while (x < w) {
                const float bw = rng.range(L.wMin, L.wMax) * w;
                float bh = rng.range(L.hMin, L.hMax) * h;
                // Middle-layer buildings starting between 68% and 78% of the width are cut to 60%
                // so the tower stands clear of them.
                if (li == 1 && x > 0.68f * w && x < 0.78f * w) bh *= 0.6f;
                // The rectangle reaches 2 pixels below the horizon to cover the seam with the
                // water.
                const QRectF r(x, hy - bh, bw, bh + 2);
                const QColor col = QColor::fromRgb(L.col);
                QPainterPath b;
                b.addRect(r);
                // Roof styles: 0 flat, 1 a narrower block on top, 2 a gable, 3 a mast with a red
                // light.
                const int roof = rng.below(4);
                if (roof == 1)
                    b.addRect(QRectF(x + bw * 0.2f, hy - bh - 0.03f * h, bw * 0.6f, 0.03f * h + 1));
                if (roof == 2) {
                    QPolygonF tri;
                    tri << QPointF(x, hy - bh) << QPointF(x + bw * 0.5f, hy - bh - 0.05f * h)
                        << QPointF(x + bw, hy - bh);
                    b.addPolygon(tri);
                }
                p.fillPath(b.simplified(), col);
                if (roof == 3) {
                    p.setPen(QPen(col, std::max(1.f, 0.003f * s)));
                    p.drawLine(QPointF(x + bw * 0.5f, hy - bh),
                               QPointF(x + bw * 0.5f, hy - bh - 0.06f * h));
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(255, 80, 60));
                    p.drawEllipse(QPointF(x + bw * 0.5f, hy - bh - 0.06f * h), 0.003f * s,
                                  0.003f * s);
                }
                // Warm rim on the sides that face the afterglow.
                QLinearGradient rim(r.left(), 0, r.left() + bw * 0.35f, 0);
                QColor rc = QColor::fromRgb(0xff9a6a);
                rc.setAlphaF(0.10f + 0.06f * li);
                rim.setColorAt(0, rc);
                rim.setColorAt(1, QColor(0, 0, 0, 0));
                // Only buildings whose centre lies right of the glow get the rim, brightest on
                // their left side and fading across 35% of the width.
                if (x + bw * 0.5f > glowX) p.fillRect(r, rim);
                if (L.lit > 0) {
                    const float ww = 0.0065f * s, wh = 0.010f * s;
                    // Window rows are two window heights apart, columns 2.1 widths apart, kept
                    // inside the building's face.
                    for (float wy = hy - bh + wh * 1.2f; wy < hy - wh; wy += wh * 2.f)
                        for (float wx = x + ww; wx < x + bw - ww * 1.5f; wx += ww * 2.1f) {
                            // A draw is taken for every window slot, lit or not, so changing the
                            // grid shifts every later random value.
                            if (rng.unit() > L.lit) continue;
                            const int k = rng.below(6);
                            QColor wc = k < 3   ? QColor(255, 212, 128)
                                        : k < 5 ? QColor(255, 238, 196)
                                                : QColor(170, 214, 255);
                            // The middle layer's windows all use one dim alpha; the front layer's
                            // vary.
                            wc.setAlphaF(li == 1 ? 0.45f : rng.range(0.7f, 1.f));
                            p.fillRect(QRectF(wx, wy, ww, wh), wc);
                        }
                }
                // The next building overlaps by up to 1% of the width or leaves a gap of up to
                // 0.4%.
                x += bw + rng.range(-0.01f, 0.004f) * w;
            }
            // The tower is drawn after the middle layer and before the front one, which covers its
            // foot.
            if (li == 1) {
                // A broadcast tower with two spheres.
                const float tx = 0.73f * w, tb = static_cast<float>(hy);
                const QColor col = QColor::fromRgb(0x2a2244);
                p.setPen(Qt::NoPen);
                p.setBrush(col);
                QPolygonF legs;
                legs << QPointF(tx - 0.035f * s, tb) << QPointF(tx - 0.006f * s, tb - 0.30f * h)
                     << QPointF(tx + 0.006f * s, tb - 0.30f * h) << QPointF(tx + 0.035f * s, tb);
                p.drawPolygon(legs);
                p.drawRect(QRectF(tx - 0.005f * s, tb - 0.55f * h, 0.01f * s, 0.27f * h));
                p.drawEllipse(QPointF(tx, tb - 0.28f * h), 0.03f * s, 0.03f * s);
                p.drawEllipse(QPointF(tx, tb - 0.45f * h), 0.02f * s, 0.02f * s);
                p.setPen(QPen(col, 0.003f * s));
                p.drawLine(QPointF(tx, tb - 0.55f * h), QPointF(tx, tb - 0.62f * h));
                p.setPen(Qt::NoPen);
                QRadialGradient lg(QPointF(tx, tb - 0.62f * h), 0.012f * s);
                lg.setColorAt(0, QColor(255, 90, 80, 230));
                lg.setColorAt(1, QColor(255, 90, 80, 0));
                p.setBrush(lg);
                p.drawEllipse(QPointF(tx, tb - 0.62f * h), 0.012f * s, 0.012f * s);
                p.setBrush(QColor(255, 200, 150, 170));
                // Nine lights in a row across the lower sphere.
                for (int k = 0; k < 9; ++k)
                    p.drawEllipse(QPointF(tx - 0.024f * s + k * 0.006f * s, tb - 0.28f * h),
                                  0.0018f * s, 0.0018f * s);
            }
        }
        // Embankment with a row of lamps.
        p.fillRect(QRectF(0, hy - 0.004f * h, w, 0.012f * h), QColor(12, 10, 24));
        // Lamps every 4.5% of the width along the embankment strip.
        for (float lx = 0.02f * w; lx < w; lx += 0.045f * w) {
            QRadialGradient lg(QPointF(lx, hy - 0.006f * h), 0.012f * s);
            lg.setColorAt(0, QColor(255, 220, 150, 255));
            lg.setColorAt(0.25, QColor(255, 190, 110, 140));
            lg.setColorAt(1, QColor(255, 170, 90, 0));
            p.setBrush(lg);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(lx, hy - 0.006f * h), 0.012f * s, 0.012f * s);
        }
    }
    // The painted city goes back into the canvas because the water below mirrors it pixel by
    // pixel.
    c.fromImage(img);

    // Water starts a little below the horizon so the embankment strip stays untouched.
    for (int y = hy + static_cast<int>(0.008f * h); y < h; ++y) {
        Rgbf* row = c.row(y);
        const float dy = static_cast<float>(y - hy);
        const float depth = dy / (h - hy);
        // One shift per row makes whole rows wobble sideways, on top of the per-pixel ripple.
        const float rowShift = (Noise1(dy * 0.45f, seed + 21) - 0.5f) * (2.f + dy * 0.10f);
        for (int x = 0; x < w; ++x) {
            const float rip = Noise2(x / s * 14.f, dy / s * 90.f, seed + 23) - 0.5f;
            const int sx =
                std::clamp(static_cast<int>(x + rowShift + rip * (2.f + dy * 0.05f)), 0, w - 1);
            Rgbf acc{};
            for (int k = 0; k < 3; ++k) {
                // The mirror is compressed to 75% and averages three rows 2 pixels apart, smearing
                // the lights vertically; it reads only rows above hy.
                const int sy =
                    std::clamp(static_cast<int>(hy - 2 - dy * 0.75f - k * 2.f), 0, hy - 1);
                acc = acc + c.row(sy)[sx];
            }
            // The average of three samples, darkened to 72%.
            Rgbf col = acc * (0.72f / 3.f);
            col = Mix(col, Rgb(0x0b0c22u), 0.12f + 0.5f * depth);
            row[x] = col;
        }
    }
    c.finish(seed, 0.02f, 0.4f);
    return c.toImage();
}

// ---------------------------------------------------------------------------------------
// Cosmos flowers.

void DrawCosmos(QPainter& p, QPointF c, float r, float rot, QColor petal, QColor deep, Rng& rng) {
    // Eight petals at even angles with a little jitter; each is built along +x in local
    // coordinates with a notched tip, then turned and moved onto the flower.
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        const float a = rot + i * 2.f * kPi / n + rng.range(-0.08f, 0.08f);
        const float len = r * rng.range(0.9f, 1.05f);
        const float wid = r * 0.42f;
        QPainterPath path;
        path.moveTo(0, 0);
        path.cubicTo(len * 0.25f, -wid * 0.55f, len * 0.8f, -wid * 0.75f, len, -wid * 0.42f);
        path.lineTo(len * 0.93f, -wid * 0.2f);
        path.lineTo(len * 1.0f, 0);
        path.lineTo(len * 0.93f, wid * 0.2f);
        path.lineTo(len, wid * 0.42f);
        path.cubicTo(len * 0.8f, wid * 0.75f, len * 0.25f, wid * 0.55f, 0, 0);
        QTransform tr;
        tr.translate(c.x(), c.y());
        tr.rotateRadians(a);
        const QPainterPath petalPath = tr.map(path);
        // Each petal shades from `deep` at the centre to a lighter petal colour at radius r.
        QRadialGradient g(c, r);
        g.setColorAt(0.0, deep);
        g.setColorAt(0.35, petal.darker(108));
        g.setColorAt(1.0, petal.lighter(112));
        p.fillPath(petalPath, g);
        // Light from the upper left, shade on the far edge of each petal.
        QLinearGradient lg(c + QPointF(-r, -r), c + QPointF(r, r));
        lg.setColorAt(0, QColor(255, 255, 255, 50));
        lg.setColorAt(1, QColor(0, 0, 0, 40));
        p.fillPath(petalPath, lg);
        QColor vein = deep;
        vein.setAlpha(60);
        p.setPen(QPen(vein, r * 0.012f));
        // Five faint veins fan out from the centre along each petal.
        for (int v = -2; v <= 2; ++v) {
            QPainterPath vp;
            vp.moveTo(0, 0);
            vp.quadTo(len * 0.5f, v * wid * 0.12f, len * 0.92f, v * wid * 0.16f);
            p.drawPath(tr.map(vp));
        }
        p.setPen(Qt::NoPen);
    }
    // The disc has 22% of the petal radius, with a soft dark ring around it.
    const float cr = r * 0.22f;
    QRadialGradient shadow(c, cr * 1.8f);
    shadow.setColorAt(0.5, QColor(60, 0, 20, 90));
    shadow.setColorAt(1, QColor(60, 0, 20, 0));
    p.setBrush(shadow);
    p.drawEllipse(c, cr * 1.8f, cr * 1.8f);
    QRadialGradient disk(c - QPointF(cr * 0.3f, cr * 0.3f), cr * 1.2f);
    disk.setColorAt(0, QColor(255, 226, 90));
    disk.setColorAt(0.7, QColor(240, 170, 20));
    disk.setColorAt(1, QColor(190, 110, 10));
    p.setBrush(disk);
    p.drawEllipse(c, cr, cr);
    // Ninety dots on a golden-angle spiral whose radius grows with the square root of the index,
    // which spreads them evenly over the disc; every third dot is dark.
    for (int i = 0; i < 90; ++i) {
        const float rr = cr * 0.95f * std::sqrt((i + 0.5f) / 90.f);
        const float a = i * 2.39996f;
        const QPointF q = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        p.setBrush(i % 3 ? QColor(255, 236, 120) : QColor(170, 90, 10));
        p.drawEllipse(q, cr * 0.06f, cr * 0.06f);
    }
}

QImage Flowers(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    const float s = static_cast<float>(std::min(w, h));
    // Background noise is evaluated every 4 pixels; its detail is coarse enough for interpolation.
    const CoarseField field(
        w, h, 4, [&](float x, float y) { return Fbm2(x / s * 1.6f, y / s * 1.6f, 4, seed); });
    for (int y = 0; y < h; ++y) {
        Rgbf* row = c.row(y);
        for (int x = 0; x < w; ++x) {
            const float n = field.at(x, y);
            // The diagonal runs from 0 at the top left to 1 at the bottom right and takes the
            // ground from light to dark green.
            const float diag = Clamp01((x / float(w) + y / float(h)) * 0.5f);
            Rgbf col = Mix(Rgb(0xd7e39au), Rgb(0x2c5526u), Smooth(0.1f, 0.9f, diag));
            col = Mix(col, Rgb(0x1d3d1cu), Smooth(0.45f, 0.75f, n) * 0.6f);
            // Reversed edges: low noise values add pale patches, mostly towards the top left.
            col = Mix(col, Rgb(0xf2f0b6u), Smooth(0.55f, 0.3f, n) * 0.35f * (1.f - diag));
            row[x] = col;
        }
    }
    QImage img = c.toImage();
    Rng rng(seed);
    {
        // Out-of-focus light and flowers behind the subject.
        QImage back(w, h, QImage::Format_ARGB32_Premultiplied);
        // Background bokeh and flowers are painted on a transparent layer so they can be blurred
        // as a whole.
        back.fill(Qt::transparent);
        QPainter p(&back);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            const QPointF q(rng.range(0, w), rng.range(0, h * 0.8f));
            const float r = rng.range(0.015f, 0.07f) * s;
            QRadialGradient g(q, r);
            const QColor col = i % 3 ? QColor(255, 250, 210) : QColor(220, 255, 200);
            QColor a = col, b = col;
            a.setAlphaF(rng.range(0.10f, 0.28f));
            // The rim near the circle's edge is 1.5 times as opaque as its inside, like
            // out-of-focus highlights.
            b.setAlphaF(a.alphaF() * 1.5f);
            g.setColorAt(0, a);
            g.setColorAt(0.85, a);
            g.setColorAt(0.95, b);
            g.setColorAt(1, QColor(0, 0, 0, 0));
            p.setBrush(g);
            p.drawEllipse(q, r, r);
        }
        for (int i = 0; i < 5; ++i) {
            const QPointF q(rng.range(0.05f, 0.95f) * w, rng.range(0.05f, 0.9f) * h);
            DrawCosmos(p, q, rng.range(0.07f, 0.11f) * s, rng.range(0, kPi),
                       i % 2 ? QColor(250, 200, 220) : QColor(236, 120, 170), QColor(190, 40, 110),
                       rng);
        }
        // The painter must end before the layer is blurred and drawn.
        p.end();
        QPainter q(&img);
        // At 768 pixels sigma is about 9.2, so BlurImage takes its shrinking path.
        q.drawImage(0, 0, BlurImage(back, 0.012f * s));
    }
    struct Bloom {
        float x, y, r;
        QColor petal, deep;
        float blur;
    };
    // Three arrangements, chosen by the seed.
    const Bloom layouts[3][3] = {
        {{0.66f, 0.80f, 0.15f, QColor(214, 36, 116), QColor(120, 10, 60), 0.004f},
         {0.34f, 0.44f, 0.24f, QColor(243, 128, 170), QColor(176, 30, 96), 0.f},
         {0.73f, 0.33f, 0.17f, QColor(252, 226, 236), QColor(214, 96, 140), 0.f}},
        {{0.30f, 0.78f, 0.14f, QColor(252, 226, 236), QColor(214, 96, 140), 0.004f},
         {0.64f, 0.46f, 0.25f, QColor(214, 36, 116), QColor(120, 10, 60), 0.f},
         {0.24f, 0.30f, 0.15f, QColor(243, 128, 170), QColor(176, 30, 96), 0.f}},
        {{0.80f, 0.28f, 0.13f, QColor(243, 128, 170), QColor(176, 30, 96), 0.004f},
         {0.50f, 0.58f, 0.26f, QColor(252, 226, 236), QColor(214, 96, 140), 0.f},
         {0.18f, 0.74f, 0.16f, QColor(214, 36, 116), QColor(120, 10, 60), 0.f}}};
    // The seed picks one of three layouts; in each, the bloom listed first is slightly out of
    // focus.
    for (const Bloom& b : layouts[seed % 3]) {
        QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF cpos(b.x * w, b.y * h);
        const float r = b.r * s;
        // Stem leaving the picture downwards.
        QPainterPath stem;
        stem.moveTo(cpos);
        // The stem ends four radii below the flower's centre, out of the picture for most
        // positions.
        stem.cubicTo(cpos + QPointF(-0.1f * r, 1.2f * r), cpos + QPointF(0.3f * r, 2.f * r),
                     cpos + QPointF(0.1f * r, 4.f * r));
        p.setPen(QPen(QColor(70, 120, 50), r * 0.07f, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stem);
        p.setPen(Qt::NoPen);
        DrawCosmos(p, cpos, r, rng.range(0, kPi), b.petal, b.deep, rng);
        // The flower layer must be finished before it is copied into the shadow.
        p.end();
        // A soft shadow lifts the flower off the background.
        QImage sh(w, h, QImage::Format_ARGB32_Premultiplied);
        sh.fill(Qt::transparent);
        {
            QPainter sp(&sh);
            // The shadow is the flower offset down and right; SourceIn keeps its shape and
            // replaces its colour with a translucent dark green.
            sp.drawImage(QPointF(0.01f * s, 0.015f * s), layer);
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(sh.rect(), QColor(10, 30, 10, 110));
        }
        QPainter q(&img);
        q.drawImage(0, 0, BlurImage(sh, 0.012f * s));
        // Shadow first, then the flower, so the shadow shows only beside it.
        q.drawImage(0, 0, b.blur > 0 ? BlurImage(layer, b.blur * s) : layer);
    }
    c.fromImage(img);
    c.finish(seed, 0.012f, 0.3f);
    return c.toImage();
}

// ---------------------------------------------------------------------------------------
// Alpine meadow.

QImage Meadow(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    const float s = static_cast<float>(std::min(w, h));
    // Horizon at 55% of the height; peaks rise above it, hills sit just above it, the field begins
    // below it.
    const float hy = 0.55f * h;
    std::vector<float> peak(w + 2), hill(w + 2), field(w + 2);
    for (int x = 0; x < w + 2; ++x) {
        peak[x] = hy - h * (0.08f + 0.30f * Ridge1(x / s * 1.8f + 3.f, seed + 1, 7));
        hill[x] = hy - h * (0.02f + 0.09f * Fbm1(x / s * 3.f, 5, seed + 2));
        field[x] = hy + h * (0.06f + 0.05f * Fbm1(x / s * 1.5f, 4, seed + 3));
    }
    // Cloud density is also read this far below each sky pixel, so the field is made taller by
    // that distance.
    const int cloudShadow = static_cast<int>(0.02f * s);
    const CoarseField clouds(w, static_cast<int>(hy) + cloudShadow + 2, 2, [&](float x, float y) {
        return Fbm2(x / s * 2.6f, y / s * 5.2f, 6, seed + 70);
    });
    std::vector<float> snowLines(w);
    for (int x = 0; x < w; ++x)
        snowLines[x] = 0.09f * h * (0.5f + Fbm2(x / s * 5.f, 0.f, 4, seed + 61));
    for (int y = 0; y < h; ++y) {
        Rgbf* row = c.row(y);
        const float t = Clamp01(y / hy);
        const Rgbf sky =
            Gradient({{0.f, Rgb(0x2b66bdu)}, {0.6f, Rgb(0x6fa8e0u)}, {1.f, Rgb(0xc5e2f5u)}}, t);
        for (int x = 0; x < w; ++x) {
            Rgbf col;
            // Bands are tested nearest first: field, then hills, then peaks; anything above the
            // peaks is sky.
            if (y >= field[x + 1]) {
                // d runs from 0 at the field's edge to nearly 1 at the bottom, darkening the grass
                // towards the viewer.
                const float d = (y - field[x + 1]) / (h - field[x + 1] + 1.f);
                const float n = Fbm2(x / s * 8.f, y / s * 8.f, 4, seed + 40);
                col = Mix(Rgb(0x8cc152u), Rgb(0x3e7a22u), Clamp01(d * 0.9f + (n - 0.5f) * 0.6f));
                // Grass noise 300 across and 30 down gives thin vertical strokes.
                const float grass = Noise2(x / s * 300.f, y / s * 30.f, seed + 41);
                col = col * (0.88f + 0.2f * grass);
            } else if (y >= hill[x + 1]) {
                const float n = Fbm2(x / s * 14.f, y / s * 14.f, 4, seed + 50);
                col = Mix(Rgb(0x3f6e3au), Rgb(0x24442au), Smooth(0.4f, 0.65f, n));
                // Haze at the top of the hills fades to nothing at the field's edge.
                col =
                    Mix(col, Rgb(0x9fc0d0u), 0.25f * (1.f - Smooth(hill[x + 1], field[x + 1], y)));
            } else if (y >= peak[x + 1]) {
                const float depth = y - peak[x + 1];
                // Light comes from the left, opposite to the lake scene.
                const float light = FaceLight(peak, x + 1, depth, -1.f);
                const float gully = Fbm2((x - depth * (light - 0.5f) * 1.4f) / s * 26.f,
                                         depth / s * 5.f, 4, seed + 60) -
                                    0.5f;
                const Rgbf rock = Rgb(0x5d687eu) * (0.75f + 0.45f * light + 0.3f * gully);
                const float snowLine = snowLines[x];
                // Full snow down to 70% of the snow line, none beyond 110%, rough along the
                // gullies.
                const float snow =
                    Smooth(snowLine * 1.1f, snowLine * 0.7f, depth + gully * 0.05f * h);
                const Rgbf snowCol =
                    Mix(Rgb(0xa9b9d8u), Rgb(0xfbfdffu), Smooth(0.35f, 0.65f, light)) *
                    (0.96f + 0.1f * gully);
                col = Mix(rock, snowCol, snow);
                // Haze grows from 30% at the crest to 60% at the horizon.
                col = Mix(col, Rgb(0xb9d6eeu), 0.30f + 0.3f * Smooth(peak[x + 1], hy, y));
            } else {
                col = sky;
                const float density = clouds.at(x, y);
                const float cl = Smooth(0.46f, 0.66f, density) * Smooth(0.0f, 0.25f, t) *
                                 (1.f - Smooth(0.55f, 0.9f, t));
                // Thinner cloud below a point means its underside: shade it.
                const float under = clouds.at(x, y + cloudShadow) - density;
                const Rgbf cloud =
                    Mix(Rgb(0xffffffu), Rgb(0xa9b7cbu), Clamp01(-under * 12.f + 0.2f));
                col = Mix(col, cloud, cl);
            }
            row[x] = col;
        }
    }
    QImage img = c.toImage();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        Rng rng(seed + 9);
        const QColor petals[5] = {QColor(255, 224, 70), QColor(255, 255, 255),
                                  QColor(186, 140, 230), QColor(240, 80, 70), QColor(255, 180, 60)};
        // Flowers scatter between the field's edge and the bottom; unit^0.7 pushes them towards
        // the viewer, and nearer flowers are bigger and more opaque.
        for (int i = 0; i < 2600; ++i) {
            const float x = rng.range(0, w);
            // The crest index is clamped into the sampled columns.
            const float f = field[std::clamp(static_cast<int>(x) + 1, 0, w + 1)];
            const float v = std::pow(static_cast<float>(rng.unit()), 0.7f);
            const float y = f + (h - f) * v;
            const float r = s * (0.0015f + 0.008f * v * v) * rng.range(0.6f, 1.2f);
            QColor col = petals[rng.below(5)];
            col.setAlphaF(0.55f + 0.45f * v);
            p.setBrush(col);
            p.drawEllipse(QPointF(x, y), r * 1.2f, r);
        }
        // Grass blades along the bottom edge.
        for (int i = 0; i < 900; ++i) {
            const float x = rng.range(0, w);
            const float y = h - rng.range(0.f, 0.12f) * h;
            // Blades shrink with height above the bottom, reaching zero at 15% of the height;
            // since they start at most 12% up, each keeps at least a fifth of its length.
            const float len = rng.range(0.02f, 0.06f) * s * (1.f - (h - y) / (0.15f * h));
            p.setPen(QPen(QColor(48, 100, 30, 180), std::max(1.f, s * 0.0025f)));
            p.drawLine(QPointF(x, y), QPointF(x + rng.range(-0.3f, 0.3f) * len, y - len));
        }
    }
    c.fromImage(img);
    c.finish(seed, 0.014f, 0.25f);
    return c.toImage();
}

// ---------------------------------------------------------------------------------------
// Lighthouse on the coast.

QImage Lighthouse(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    const float s = static_cast<float>(std::min(w, h));
    const int hy = static_cast<int>(0.56f * h);
    const bool tall = h > w;
    // A separate generator places the tower, so it does not depend on the later draws for painted
    // details.
    Rng place(seed * 7919u + 1u);
    // The tower stands between 60% and 72% of the width, or between 52% and 64% in a portrait
    // picture.
    const float tx = ((tall ? 0.52f : 0.60f) + 0.12f * static_cast<float>(place.unit())) * w;
    const float rockTop = (tall ? 0.70f : 0.72f) * h;
    // The outcrop's upper edge: a rough mound under the tower that drops into the sea on the
    // left and runs out of the picture on the right.
    std::vector<float> edge(w + 2);
    for (int x = 0; x < w + 2; ++x) {
        const float u = (x - tx) / s;
        // Distance from the tower lowers the edge, so the mound is highest under the tower.
        float e = rockTop + h * 0.06f * Fbm1(x / s * 9.f, 5, seed + 31) + std::fabs(u) * 0.06f * h;
        const float drop = (tx - 0.16f * s) - x;
        // Left of the tower the edge falls away as a parabola into the sea.
        if (drop > 0) e += drop * drop / (0.05f * s);
        edge[x] = e;
    }
    const CoarseField clouds(
        w, hy, 2, [&](float x, float y) { return Fbm2(x / s * 1.5f, y / s * 6.f, 6, seed + 1); });
    for (int y = 0; y < h; ++y) {
        Rgbf* row = c.row(y);
        for (int x = 0; x < w; ++x) {
            Rgbf col;
            // Rock wins over sky and sea wherever the pixel lies below the outcrop's edge.
            if (y >= edge[x + 1]) {
                const float depth = y - edge[x + 1];
                const float light = FaceLight(edge, x + 1, depth, -1.f);
                const float n = Fbm2(x / s * 18.f, y / s * 18.f, 5, seed + 7);
                // Cracks are thin lines where the noise passes close to 0.5.
                const float crack = Smooth(
                    0.025f, 0.0f, std::fabs(Fbm2(x / s * 9.f, y / s * 5.f, 3, seed + 8) - 0.5f));
                const float lichen =
                    Smooth(0.62f, 0.75f, Fbm2(x / s * 30.f, y / s * 30.f, 3, seed + 10));
                col = Mix(Rgb(0x8a7f70u), Rgb(0x4b443du),
                          Clamp01(n * 0.9f + (1.f - light) * 0.6f - 0.2f));
                col = Mix(col, Rgb(0x8d8a5au), lichen * 0.35f);
                col = col * (1.f - 0.3f * crack) * (1.f - 0.35f * Smooth(0.f, 0.25f * h, depth));
                // A pale rim within 3 pixels of the edge.
                col = Mix(col, Rgb(0xd9cdb5u), Smooth(3.f, 0.f, depth) * 0.35f);
            } else if (y < hy) {
                const float t = static_cast<float>(y) / hy;
                col = Gradient(
                    {{0.f, Rgb(0x2f72bfu)}, {0.7f, Rgb(0x8cc0e8u)}, {1.f, Rgb(0xdaf0fbu)}}, t);
                const float cl =
                    Smooth(0.55f, 0.8f, clouds.at(x, y)) * (1.f - Smooth(0.7f, 1.f, t));
                col = Mix(col, Rgb(0xffffffu), cl * 0.9f);
            } else {
                const float d = static_cast<float>(y - hy) / (h - hy);
                col = Gradient(
                    {{0.f, Rgb(0x2a6a9cu)}, {0.45f, Rgb(0x1f7f99u)}, {1.f, Rgb(0x2ea6a6u)}}, d);
                // The wave frequency falls from 120 at the horizon to about 5.7 at the bottom, so
                // waves grow towards the viewer.
                const float k = 6.f / (0.05f + d);
                const float wave = Fbm2(x / s * k * 0.25f, (y - hy) / s * k, 3, seed + 2);
                col = col * (0.85f + 0.3f * wave);
                col = Mix(col, Rgb(0xeaf8ffu), Smooth(0.72f, 0.85f, wave) * (0.3f + 0.5f * d));
                // A bright strip just at the horizon.
                col = Mix(col, Rgb(0xd6eef6u), Smooth(0.02f, 0.0f, d) * 0.5f);
                // Surf along the rock.
                const float near = edge[x + 1] - y;
                const float foam = Smooth(0.035f * h, 0.f, near) *
                                   Smooth(0.45f, 0.7f,
                                          Fbm2(x / s * 40.f, y / s * 60.f, 3, seed + 9) +
                                              0.25f * Smooth(0.02f * h, 0.f, near));
                col = Mix(col, Rgb(0xf4fbffu), foam * 0.9f);
            }
            row[x] = col;
        }
    }
    QImage img = c.toImage();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        Rng rng(seed + 5);
        // Distant sail.
        QPolygonF sail;
        const float sx = 0.22f * w, sy = hy - 0.002f * h;
        sail << QPointF(sx, sy) << QPointF(sx, sy - 0.035f * s) << QPointF(sx + 0.018f * s, sy);
        p.setBrush(QColor(250, 250, 245));
        p.drawPolygon(sail);
        p.setBrush(QColor(60, 60, 70));
        p.drawRect(QRectF(sx - 0.012f * s, sy, 0.034f * s, 0.004f * s));

        // The tower.
        const float base = edge[static_cast<int>(tx) + 1] + 0.03f * h,
                    top = (tall ? 0.24f : 0.22f) * h;
        // The tower tapers from a tenth of the short side at its foot to 6.8% at the top.
        const float wb = 0.10f * s, wt = 0.068f * s;
        QPainterPath tower;
        tower.moveTo(tx - wb / 2, base);
        tower.lineTo(tx - wt / 2, top);
        tower.lineTo(tx + wt / 2, top);
        tower.lineTo(tx + wb / 2, base);
        tower.closeSubpath();
        p.fillPath(tower, QColor(243, 240, 232));
        p.save();
        // Stripes and shading are clipped to the tower outline; save and restore drop the clip
        // afterwards.
        p.setClipPath(tower);
        for (int k = 0; k < 4; ++k) {
            // Four red bands at even steps down the tower.
            const float y0 = top + (base - top) * (0.08f + k * 0.24f);
            p.fillRect(QRectF(tx - wb, y0, 2 * wb, (base - top) * 0.12f), QColor(196, 40, 40));
        }
        QLinearGradient shade(tx - wb / 2, 0, tx + wb / 2, 0);
        shade.setColorAt(0, QColor(255, 255, 255, 70));
        shade.setColorAt(0.35, QColor(255, 255, 255, 0));
        shade.setColorAt(0.7, QColor(0, 0, 0, 40));
        shade.setColorAt(1, QColor(0, 0, 0, 110));
        p.fillRect(QRectF(tx - wb, top, 2 * wb, base - top), shade);
        p.restore();
        p.setBrush(QColor(60, 50, 45));
        p.drawRoundedRect(QRectF(tx - 0.012f * s, base - 0.05f * s, 0.024f * s, 0.05f * s), 3, 3);
        // Gallery, lantern and dome.
        p.setBrush(QColor(40, 40, 46));
        p.drawRect(QRectF(tx - wt * 0.75f, top - 0.01f * s, wt * 1.5f, 0.012f * s));
        const float lb = top - 0.01f * s, lt = lb - 0.05f * s;
        QRadialGradient lamp(QPointF(tx, (lb + lt) / 2), 0.04f * s);
        lamp.setColorAt(0, QColor(255, 250, 200));
        lamp.setColorAt(1, QColor(255, 210, 90));
        p.setBrush(lamp);
        p.drawRect(QRectF(tx - wt * 0.38f, lt, wt * 0.76f, lb - lt));
        p.setPen(QPen(QColor(40, 40, 46), std::max(1.f, 0.004f * s)));
        // Three bars across the lantern and one rail above the gallery.
        for (int k = -1; k <= 1; ++k)
            p.drawLine(QPointF(tx + k * wt * 0.19f, lt), QPointF(tx + k * wt * 0.19f, lb));
        p.drawLine(QPointF(tx - wt * 0.7f, lb - 0.018f * s),
                   QPointF(tx + wt * 0.7f, lb - 0.018f * s));
        p.setPen(Qt::NoPen);
        QPainterPath dome;
        dome.moveTo(tx - wt * 0.5f, lt);
        dome.quadTo(tx, lt - 0.06f * s, tx + wt * 0.5f, lt);
        dome.closeSubpath();
        p.setBrush(QColor(170, 30, 34));
        p.drawPath(dome);
        p.setPen(QPen(QColor(40, 40, 46), std::max(1.f, 0.004f * s)));
        p.drawLine(QPointF(tx, lt - 0.03f * s), QPointF(tx, lt - 0.05f * s));
        // Gulls.
        p.setPen(QPen(QColor(50, 55, 65), std::max(1.f, 0.004f * s), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Four gulls, each two curved strokes meeting at its centre.
        for (int i = 0; i < 4; ++i) {
            const QPointF g(rng.range(0.1f, 0.5f) * w, rng.range(0.12f, 0.35f) * h);
            const float gs = rng.range(0.012f, 0.022f) * s;
            QPainterPath gull;
            gull.moveTo(g + QPointF(-gs, -gs * 0.2f));
            gull.quadTo(g + QPointF(-gs * 0.5f, -gs * 0.6f), g);
            gull.quadTo(g + QPointF(gs * 0.5f, -gs * 0.6f), g + QPointF(gs, -gs * 0.2f));
            p.drawPath(gull);
        }
    }
    c.fromImage(img);
    c.finish(seed, 0.014f, 0.28f);
    return c.toImage();
}

}  // namespace

QImage DrawScene(Scene scene, int w, int h, uint32_t seed) {
    switch (scene) {
        case Scene::Lake:
            return Lake(w, h, seed, false);
        case Scene::LakeSunset:
            return Lake(w, h, seed, true);
        case Scene::CityDusk:
            return CityDusk(w, h, seed);
        case Scene::Flowers:
            return Flowers(w, h, seed);
        case Scene::Meadow:
            return Meadow(w, h, seed);
        case Scene::Lighthouse:
            return Lighthouse(w, h, seed);
    }
    // A Scene value outside the switch gives a null image.
    return {};
}

QImage DrawStickerPortrait(int w, int h) {
    // Drawn at four times the size and scaled down smoothly for extra edge smoothing.
    const int k = 4;
    const float W = static_cast<float>(w * k), H = static_cast<float>(h * k);
    QImage img(w * k, h * k, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QLinearGradient bg(0, 0, 0, H);
    bg.setColorAt(0, QColor(182, 222, 246));
    bg.setColorAt(1, QColor(250, 210, 224));
    p.fillRect(QRectF(0, 0, W, H), bg);
    // A fixed seed: the portrait is the same on every run.
    Rng rng(2024);
    for (int i = 0; i < 14; ++i) {
        const QPointF q(rng.range(0, W), rng.range(0, H));
        const float r = rng.range(0.04f, 0.12f) * H;
        QRadialGradient g(q, r);
        g.setColorAt(0, QColor(255, 255, 255, 90));
        g.setColorAt(0.8, QColor(255, 255, 255, 60));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.drawEllipse(q, r, r);
    }
    // Every coordinate below is in u, so the figure scales with the height.
    const float u = H / 240.f;  // drawing unit: one pixel of a 240-high sticker
    const float cx = W / 2;
    // Shoulders in a striped shirt.
    QPainterPath body;
    body.moveTo(cx - 120 * u, H);
    body.cubicTo(cx - 115 * u, 200 * u, cx - 70 * u, 188 * u, cx - 30 * u, 186 * u);
    body.lineTo(cx + 30 * u, 186 * u);
    body.cubicTo(cx + 70 * u, 188 * u, cx + 115 * u, 200 * u, cx + 120 * u, H);
    body.closeSubpath();
    p.fillPath(body, QColor(255, 138, 101));
    p.save();
    p.setClipPath(body);
    // White stripes every 16 units, clipped to the shirt.
    for (float y = 196 * u; y < H; y += 16 * u)
        p.fillRect(QRectF(0, y, W, 6 * u), QColor(255, 248, 240));
    p.restore();
    // Neck.
    p.setBrush(QColor(238, 190, 160));
    p.drawRoundedRect(QRectF(cx - 17 * u, 150 * u, 34 * u, 44 * u), 10 * u, 10 * u);
    QPainterPath collar;
    collar.moveTo(cx - 32 * u, 186 * u);
    collar.quadTo(cx, 212 * u, cx + 32 * u, 186 * u);
    collar.quadTo(cx, 200 * u, cx - 32 * u, 186 * u);
    p.fillPath(collar, QColor(255, 255, 255));
    // Hair behind the head.
    p.setBrush(QColor(74, 46, 34));
    // Hair is drawn before the ears and face so it shows only around them.
    p.drawRoundedRect(QRectF(cx - 66 * u, 40 * u, 132 * u, 130 * u), 60 * u, 60 * u);
    // Ears and face.
    p.setBrush(QColor(250, 206, 178));
    p.drawEllipse(QPointF(cx - 52 * u, 108 * u), 10 * u, 14 * u);
    p.drawEllipse(QPointF(cx + 52 * u, 108 * u), 10 * u, 14 * u);
    QRadialGradient face(QPointF(cx - 12 * u, 90 * u), 80 * u);
    face.setColorAt(0, QColor(255, 232, 214));
    face.setColorAt(1, QColor(246, 200, 170));
    p.setBrush(face);
    p.drawEllipse(QPointF(cx, 104 * u), 50 * u, 58 * u);
    // Fringe.
    QPainterPath fringe;
    fringe.moveTo(cx - 56 * u, 110 * u);
    fringe.cubicTo(cx - 60 * u, 50 * u, cx - 20 * u, 34 * u, cx + 8 * u, 36 * u);
    fringe.cubicTo(cx + 50 * u, 38 * u, cx + 62 * u, 70 * u, cx + 56 * u, 110 * u);
    fringe.cubicTo(cx + 48 * u, 84 * u, cx + 30 * u, 72 * u, cx + 14 * u, 66 * u);
    fringe.quadTo(cx + 4 * u, 80 * u, cx - 14 * u, 82 * u);
    fringe.quadTo(cx - 4 * u, 74 * u, cx - 6 * u, 66 * u);
    fringe.cubicTo(cx - 24 * u, 78 * u, cx - 44 * u, 86 * u, cx - 56 * u, 110 * u);
    p.fillPath(fringe, QColor(84, 52, 38));
    p.setPen(QPen(QColor(140, 96, 70), 3 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shine;
    shine.moveTo(cx - 30 * u, 52 * u);
    shine.quadTo(cx - 10 * u, 42 * u, cx + 14 * u, 46 * u);
    p.drawPath(shine);
    // Star clip.
    p.setPen(Qt::NoPen);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternating 12 and 5 units from the centre, starting straight up, make a
        // five-pointed star.
        const float a = -kPi / 2 + i * kPi / 5;
        const float r = (i % 2 ? 5.f : 12.f) * u;
        star << QPointF(cx + 36 * u + std::cos(a) * r, 58 * u + std::sin(a) * r);
    }
    p.setBrush(QColor(255, 208, 60));
    p.drawPolygon(star);
    // Eyes, brows, cheeks, nose, smile.
    for (int side = -1; side <= 1; side += 2) {
        const QPointF e(cx + side * 21 * u, 108 * u);
        p.setBrush(QColor(43, 29, 22));
        p.drawEllipse(e, 7.5f * u, 9.5f * u);
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(e + QPointF(2.5f * u, -3.5f * u), 2.8f * u, 2.8f * u);
        p.drawEllipse(e + QPointF(-2.5f * u, 3.f * u), 1.3f * u, 1.3f * u);
        p.setPen(QPen(QColor(96, 60, 44), 3 * u, Qt::SolidLine, Qt::RoundCap));
        // Arc angles are in sixteenths of a degree: each brow spans 30 to 150 degrees.
        p.drawArc(QRectF(e.x() - 10 * u, e.y() - 24 * u, 20 * u, 14 * u), 30 * 16, 120 * 16);
        p.setPen(Qt::NoPen);
        QRadialGradient cheek(e + QPointF(side * 8 * u, 20 * u), 12 * u);
        cheek.setColorAt(0, QColor(255, 120, 140, 120));
        cheek.setColorAt(1, QColor(255, 120, 140, 0));
        p.setBrush(cheek);
        p.drawEllipse(e + QPointF(side * 8 * u, 20 * u), 12 * u, 12 * u);
    }
    p.setPen(QPen(QColor(214, 150, 120), 2.5f * u, Qt::SolidLine, Qt::RoundCap));
    // The nose is a short arc from 200 to 340 degrees.
    p.drawArc(QRectF(cx - 5 * u, 116 * u, 10 * u, 8 * u), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    QPainterPath mouth;
    mouth.moveTo(cx - 16 * u, 134 * u);
    mouth.quadTo(cx, 138 * u, cx + 16 * u, 134 * u);
    mouth.quadTo(cx + 12 * u, 152 * u, cx, 153 * u);
    mouth.quadTo(cx - 12 * u, 152 * u, cx - 16 * u, 134 * u);
    p.fillPath(mouth, QColor(176, 48, 56));
    p.save();
    p.setClipPath(mouth);
    p.setBrush(QColor(255, 130, 140));
    p.drawEllipse(QPointF(cx, 152 * u), 9 * u, 7 * u);
    p.setBrush(QColor(255, 255, 255));
    // A strip of teeth along the top of the mouth, clipped to its outline.
    p.drawRect(QRectF(cx - 14 * u, 133 * u, 28 * u, 5 * u));
    p.restore();
    p.end();
    return img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace demo
