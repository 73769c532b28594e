/*
 * Renders the picture-frame templates: fourteen designs each for landscape and portrait frames,
 * plus fourteen photo-sticker designs. MakeFrames fills a Ctx with the canvas size, the unit u,
 * the picture rectangle and the window the designs open. It then hands a copy with its own seed
 * and variant to Render for each design. A design function paints an ARGB layer, leaving the
 * middle for FillAround to skip, cuts its opening with Cut after drawing what lies under the rim,
 * and returns the mask softness. Render splits the layer into picture and mask with SplitLayer and
 * throws std::logic_error when the mask opens anything the picture does not cover.
 */
#include "tools/mkdemo/frames.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/mkdemo/shapes.h"

namespace demo {

namespace {

// How far a frame's border reaches over the picture's edge, in frame pixels: enough that no
// canvas shows between them once the frame and the picture are carried over to a screen.
constexpr int kOverlap = 8;

// Shared geometry of one frame, in frame pixels. For a landscape frame, picture and keep are
// 112..916 x 84..684; win is 8 pixels in, at 120..908 x 92..676; skip is a further 12u in, at
// 132..896 x 104..664. Designs size everything in units of u.
struct Ctx {
    int w = 0, h = 0;
    // 1 for both frame kinds and for stickers; Film and Stamp on stickers get 0.59375.
    float u = 1.f;   // one pixel of a 768-high landscape frame
    QRectF keep;     // where the picture goes (stickers: the middle the designs keep clear)
    QRectF win;      // the usual window: inside the picture, its edge under the border
    QRectF skip;     // inside every design's window: left unpainted
    QRectF picture;  // what the picture under the frame covers
    // 0 or 1, picking a design's alternative palette; for frames, 1 means the portrait kind.
    int variant = 0;
    // Differs per design and per kind, so each design gets its own noise and its own random
    // layout.
    uint32_t seed = 1;
    // True only for portrait frames; a 320 x 240 sticker is wide.
    bool tall() const { return h > w; }
    QPointF centre() const { return keep.center(); }
};

// Everything a design needs: the layer to paint and the softness of the mask edge.
struct Design {
    // MakeFrames picks the entry by Ctx::variant.
    const char* names[2];  // landscape name, portrait name
    // Paints into a transparent layer of the frame's size and returns the softness that Render
    // passes to SplitLayer.
    float (*draw)(QImage& layer, const Ctx& c);
};

// Fills a frame's layer but for `skip`, which must lie inside the window.
template <typename Fn>
void FillAround(QImage& layer, const QRectF& skip, Fn&& fn) {
    // Clearing first leaves the skipped rectangle transparent. A skipped area that lay outside the
    // later cut would stay a transparent hole in the border.
    layer.fill(Qt::transparent);
    FillPixels(layer, fn, skip.toAlignedRect());
}

// Fills a frame's layer; the middle is left out, the window takes it anyway.
template <typename Fn>
void Fill(QImage& layer, const Ctx& c, Fn&& fn) {
    // Skips c.skip, which MakeFrames places inside every window.
    FillAround(layer, c.skip, std::forward<Fn>(fn));
}

QPainterPath RoundRect(const QRectF& r, float radius) {
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QRgb Shade(Rgbf c, float k, float a = 1.f) {
    return qRgba(static_cast<int>(Clamp01(c.r * k) * 255.f + 0.5f),
                 static_cast<int>(Clamp01(c.g * k) * 255.f + 0.5f),
                 static_cast<int>(Clamp01(c.b * k) * 255.f + 0.5f),
                 static_cast<int>(Clamp01(a) * 255.f + 0.5f));
}

// Blends a towards b by t (t = 0 gives a) and packs the result with Shade at unit brightness.
QRgb MixRgb(Rgbf a, Rgbf b, float t, float alpha = 1.f) { return Shade(Mix(a, b, t), 1.f, alpha); }

// A soft drop shadow of `shape` drawn under whatever the painter draws next.
void DropShadow(QPainter& p, const QPainterPath& shape, QPointF offset, float blur, int alpha,
                QSize size) {
    // The shadow is drawn into its own image at the offset, blurred there and drawn at the origin,
    // so size must be the layer's size. Calling this before drawing the shape itself leaves the
    // shadow underneath.
    QImage sh(size, QImage::Format_ARGB32_Premultiplied);
    sh.fill(Qt::transparent);
    {
        QPainter sp(&sh);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.fillPath(shape.translated(offset), QColor(0, 0, 0, alpha));
    }
    // One colour: blurring the alpha alone is enough.
    std::vector<float> a = AlphaPlane(sh);
    BlurPlane(a, size.width(), size.height(), blur);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(sh.scanLine(y));
        // Row y of the blurred plane starts at y * width. Every pixel becomes black, with the
        // blurred coverage as its alpha.
        const float* src = a.data() + static_cast<size_t>(y) * size.width();
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba(0, 0, 0, static_cast<int>(Clamp01(src[x]) * 255.f + 0.5f));
    }
    p.drawImage(0, 0, sh);
}

// Places `count` decorations at random spots of the border, away from `avoid`.
template <typename Fn>
void Scatter(Rng& rng, const Ctx& c, const QRectF& avoid, int count, float minSize, float maxSize,
             Fn&& draw) {
    int placed = 0;
    // Gives up after count * 40 tries, so when avoid covers most of the frame fewer than count
    // items are drawn; count 46 allows at most 1840 tries. Each try picks a size and a centre
    // anywhere on the canvas and drops the try if the square around it touches avoid. Draw lambdas
    // that pull from the same rng shift every later choice.
    for (int tries = 0; placed < count && tries < count * 40; ++tries) {
        const float size = static_cast<float>(rng.range(minSize, maxSize));
        const QPointF q(rng.range(0, c.w), rng.range(0, c.h));
        const QRectF box(q.x() - size / 2, q.y() - size / 2, size, size);
        if (box.intersects(avoid)) continue;
        draw(q, size);
        ++placed;
    }
}

// ---------------------------------------------------------------------------------------
// 1. A mat with a thin frame.

float ClassicMat(QImage& layer, const Ctx& c) {
    // Variant 1 is the dark mat with a light moulding, used for portrait frames.
    const bool dark = c.variant == 1;
    const Rgbf mat = Rgb(dark ? 0x24262bu : 0xf5f1e8u);
    Fill(layer, c, [&](int x, int y) {
        // Fine grain on a scale of 3u, shading the mat by 5 percent of the noise's distance from
        // 0.5.
        const float n = Fbm2(x / (3.f * c.u), y / (3.f * c.u), 2, c.seed) - 0.5f;
        return Shade(mat, 1.f + 0.05f * n);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // The moulding covers the outer 26u of every side.
    const float fb = 26.f * c.u;  // outer frame moulding
    const QRectF outer(0, 0, c.w, c.h), inner = outer.adjusted(fb, fb, -fb, -fb);
    const QColor frameLight = dark ? Hex(0xe4e6ea) : Hex(0x4a4440);
    const QColor frameDark = dark ? Hex(0x8a8f98) : Hex(0x141210);
    // Paints one side of the moulding as a trapezoid from the canvas edge to the inner edge,
    // shaded dark, light, dark across its depth from a to b.
    auto side = [&](QPolygonF poly, QPointF a, QPointF b) {
        QLinearGradient g(a, b);
        g.setColorAt(0, frameDark);
        g.setColorAt(0.45, frameLight);
        g.setColorAt(1, frameDark);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(poly);
    };
    // Top, bottom, left, right in turn. Each gradient runs inwards over fb, and neighbouring
    // trapezoids meet on the diagonals from outer to inner corner.
    side(QPolygonF{outer.topLeft(), outer.topRight(), inner.topRight(), inner.topLeft()},
         QPointF(0, 0), QPointF(0, fb));
    side(
        QPolygonF{outer.bottomLeft(), outer.bottomRight(), inner.bottomRight(), inner.bottomLeft()},
        QPointF(0, c.h), QPointF(0, c.h - fb));
    side(QPolygonF{outer.topLeft(), outer.bottomLeft(), inner.bottomLeft(), inner.topLeft()},
         QPointF(0, 0), QPointF(fb, 0));
    side(QPolygonF{outer.topRight(), outer.bottomRight(), inner.bottomRight(), inner.topRight()},
         QPointF(c.w, 0), QPointF(c.w - fb, 0));
    // Shadow the moulding throws on the mat.
    for (int i = 0; i < 10; ++i) {
        // Ten nested outlines step 1.2u inwards while alpha falls from 28 to 10, so the shadow is
        // darkest against the moulding.
        p.setPen(QPen(QColor(0, 0, 0, 28 - 2 * i), 1.5f * c.u));
        p.setBrush(Qt::NoBrush);
        p.drawRect(
            inner.adjusted(i * 1.2f * c.u, i * 1.2f * c.u, -i * 1.2f * c.u, -i * 1.2f * c.u));
    }
    // The mat's bevel and a fine line around it.
    p.setPen(QPen(dark ? Hex(0xc0c4cc) : Hex(0xb8913e), 2.f * c.u));
    p.drawRect(c.win.adjusted(-16 * c.u, -16 * c.u, 16 * c.u, 16 * c.u));
    p.setPen(Qt::NoPen);
    p.setBrush(dark ? Hex(0x5b5f66) : Hex(0xffffff));
    p.drawRect(c.win.adjusted(-6 * c.u, -6 * c.u, 6 * c.u, 6 * c.u));
    Cut(p, RoundRect(c.win, 1.f));
    // Mask softness for this design.
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 2. An oval window in velvet with a gilt rim.

QPainterPath Flourish(float u) {
    // A curl in corner coordinates, starting at (8u, 8u). VelvetOval mirrors it into each corner
    // and puts a dot over that start.
    QPainterPath f;
    f.moveTo(8 * u, 8 * u);
    f.cubicTo(60 * u, 10 * u, 90 * u, 30 * u, 70 * u, 52 * u);
    f.cubicTo(58 * u, 64 * u, 40 * u, 52 * u, 50 * u, 40 * u);
    f.moveTo(8 * u, 8 * u);
    f.cubicTo(10 * u, 50 * u, 28 * u, 80 * u, 48 * u, 66 * u);
    f.cubicTo(60 * u, 56 * u, 52 * u, 40 * u, 40 * u, 48 * u);
    f.moveTo(20 * u, 20 * u);
    f.cubicTo(50 * u, 24 * u, 30 * u, 40 * u, 24 * u, 30 * u);
    return f;
}

// The gradient spans area and reflects beyond it, so a path larger than area repeats the gold
// banding; a smaller area gives tighter bands.
void GildedStroke(QPainter& p, const QPainterPath& path, float width, QRectF area) {
    QLinearGradient g(area.topLeft(), area.bottomRight());
    g.setSpread(QGradient::ReflectSpread);
    g.setColorAt(0.0, Hex(0x8a6a1f));
    g.setColorAt(0.25, Hex(0xf6dc8a));
    g.setColorAt(0.5, Hex(0xae8628));
    g.setColorAt(0.75, Hex(0xf3d47c));
    g.setColorAt(1.0, Hex(0x8a6a1f));
    p.setPen(QPen(QBrush(g), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

float VelvetOval(QImage& layer, const Ctx& c) {
    // Variant 1 takes the second base colour, for portrait frames.
    const Rgbf base = Rgb(c.variant ? 0x5c1326u : 0x1d4a3au);
    // Broad nap on a 90u scale, held in a CoarseField and read per pixel with at().
    const CoarseField field(c.w, c.h, 4, [&](float x, float y) {
        return Fbm2(x / (90.f * c.u), y / (90.f * c.u), 3, c.seed);
    });
    // The oval fits the window; the rectangle it holds is left unpainted.
    const float n = 4.f, f = std::pow(2.f, 1.f / n);
    const float a = c.win.width() / 2, b = c.win.height() / 2;
    const QPointF ctr = c.win.center();
    const QRectF held(ctr.x() - a / f, ctr.y() - b / f, 2 * a / f, 2 * b / f);
    // Shrunk by 3 more pixels, so the unpainted area stays inside the oval's antialiased edge.
    FillAround(layer, held.adjusted(3, 3, -3, -3), [&](int x, int y) {
        const float nap = field.at(x, y);
        const float fine = Noise2(x / (1.5f * c.u), y / (1.5f * c.u), c.seed + 3) - 0.5f;
        // A faint damask lattice.
        const float dx = std::fmod(x / c.u + 1000.f, 64.f) - 32.f,
                    dy = std::fmod(y / c.u + 1000.f, 64.f) - 32.f;
        const float motif = Smooth(20.f, 14.f, std::fabs(dx) + std::fabs(dy)) *
                            Smooth(8.f, 12.f, std::fabs(dx) + std::fabs(dy));
        return Shade(base, 0.75f + 0.5f * nap + 0.06f * fine + 0.12f * motif);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // Inner shadow of the velvet around the opening.
    for (int i = 0; i < 8; ++i) {
        p.setPen(QPen(QColor(0, 0, 0, 22), 3.f * c.u));
        p.setBrush(Qt::NoBrush);
        p.drawPath(SuperEllipse(ctr, a + (14 + 3 * i) * c.u, b + (14 + 3 * i) * c.u, n));
    }
    // The gilt rim is centred 8u outside the oval and is 15u wide, so it spans from about the
    // oval's edge to 15.5u beyond it. A dark line follows at 16u.
    GildedStroke(p, SuperEllipse(ctr, a + 8 * c.u, b + 8 * c.u, n), 15.f * c.u,
                 QRectF(0, 0, c.w / 3.f, c.h / 3.f));
    p.setPen(QPen(Hex(0x5a4210), 1.6f * c.u));
    p.drawPath(SuperEllipse(ctr, a + 16 * c.u, b + 16 * c.u, n));
    // The opening is cut after the rim. The dark line drawn after the cut lies just outside it, on
    // the rim's inner edge.
    Cut(p, SuperEllipse(ctr, a, b, n));
    p.setPen(QPen(Hex(0x3a2a08, 200), 2.f * c.u));
    p.drawPath(SuperEllipse(ctr, a + 1 * c.u, b + 1 * c.u, n));
    // Flourishes in the corners.
    const QPainterPath fl = Flourish(c.u * (c.tall() ? 1.05f : 1.2f));
    for (int k = 0; k < 4; ++k) {
        QTransform t;
        // k % 2 mirrors across the width and k / 2 across the height, so k = 0 is top left, 1 top
        // right, 2 bottom left and 3 bottom right. For k = 1 the local start (8u, 8u) lands at (w
        // - 8u, 8u).
        t.translate(k % 2 ? c.w : 0, k / 2 ? c.h : 0);
        t.scale(k % 2 ? -1 : 1, k / 2 ? -1 : 1);
        GildedStroke(p, t.map(fl), 4.f * c.u, QRectF(0, 0, 80 * c.u, 80 * c.u));
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xe9c866));
        p.drawEllipse(t.map(QPointF(8 * c.u, 8 * c.u)), 6 * c.u, 6 * c.u);
    }
    // Mask softness for this design.
    return 1.2f * c.u;
}

// ---------------------------------------------------------------------------------------
// 3. Hearts and lace.

float Hearts(QImage& layer, const Ctx& c) {
    // Variant 1 takes the second pair of colours.
    const Rgbf top = Rgb(c.variant ? 0xe9d8ffu : 0xffdbe6u);
    const Rgbf bottom = Rgb(c.variant ? 0xb79be8u : 0xff98b5u);
    const CoarseField field(c.w, c.h, 4, [&](float x, float y) {
        return Fbm2(x / (120.f * c.u), y / (120.f * c.u), 3, c.seed);
    });
    Fill(layer, c, [&](int x, int y) {
        // t runs from 0 at the top-left corner to 1 at the bottom-right. Noise bends the blend,
        // and Clamp01 keeps it in range.
        const float t = (static_cast<float>(x) / c.w + static_cast<float>(y) / c.h) * 0.5f;
        const float n = field.at(x, y) - 0.5f;
        return MixRgb(top, bottom, Clamp01(t + 0.25f * n));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(c.seed);
    // Indexed 0 to 3 through rng.below(4); tones[1] is the same translucent white in both
    // variants.
    const QColor tones[4] = {c.variant ? Hex(0x8e5cd9) : Hex(0xe8365d), Hex(0xffffff, 220),
                             c.variant ? Hex(0xc7a6ff) : Hex(0xff6f91),
                             c.variant ? Hex(0x6a3fb5) : Hex(0xc2185b)};
    // 46 hearts from 12u to 34u, kept clear of the window plus 14u and each turned by up to 25
    // degrees. Their rotation and tone come from the same rng as their placement.
    Scatter(rng, c, c.win.adjusted(-14 * c.u, -14 * c.u, 14 * c.u, 14 * c.u), 46, 12 * c.u,
            34 * c.u, [&](QPointF q, float size) {
                p.save();
                p.translate(q);
                p.rotate(rng.range(-25, 25));
                DrawGlossyHeart(p, QPointF(0, 0), size, tones[rng.below(4)]);
                p.restore();
            });
    // Lace: a white scalloped band round the window with punched holes.
    const QRectF lace = c.win.adjusted(-12 * c.u, -12 * c.u, 12 * c.u, 12 * c.u);
    QPainterPath band = RoundRect(lace, 40 * c.u);
    const float pitch = 20 * c.u;
    QPainterPath bumps;
    // Puts n + 1 circles of radius 10u from a to b, with n = floor(len / pitch), so both ends get
    // a circle and the gaps are at least pitch. A length of 700u gives n = 35 and circles exactly
    // 20u apart.
    auto bumpRow = [&](QPointF a, QPointF b) {
        const float len = static_cast<float>(QLineF(a, b).length());
        const int n = static_cast<int>(len / pitch);
        for (int i = 0; i <= n; ++i)
            bumps.addEllipse(a + (b - a) * (static_cast<float>(i) / n), 10 * c.u, 10 * c.u);
    };
    // Rows run only along the straight part of each side, 30u in from the lace's corners.
    const QRectF inner = lace.adjusted(30 * c.u, 30 * c.u, -30 * c.u, -30 * c.u);
    bumpRow(QPointF(inner.left(), lace.top()), QPointF(inner.right(), lace.top()));
    bumpRow(QPointF(inner.left(), lace.bottom()), QPointF(inner.right(), lace.bottom()));
    bumpRow(QPointF(lace.left(), inner.top()), QPointF(lace.left(), inner.bottom()));
    bumpRow(QPointF(lace.right(), inner.top()), QPointF(lace.right(), inner.bottom()));
    band = band.united(bumps);
    // The shadow is drawn before the band so that it lies under it.
    DropShadow(p, band, QPointF(2 * c.u, 3 * c.u), 4 * c.u, 70, layer.size());
    p.fillPath(band, QColor(255, 255, 255, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(tones[2]);
    // Dots along the top and bottom only, starting 40u in from the ends. They are painted in
    // tones[2], not cut through.
    const QRectF holes = lace.adjusted(-2 * c.u, -2 * c.u, 2 * c.u, 2 * c.u);
    for (float x = holes.left() + 40 * c.u; x < holes.right() - 40 * c.u; x += pitch) {
        p.drawEllipse(QPointF(x + pitch / 2, holes.top() + 3 * c.u), 2.2f * c.u, 2.2f * c.u);
        p.drawEllipse(QPointF(x + pitch / 2, holes.bottom() - 3 * c.u), 2.2f * c.u, 2.2f * c.u);
    }
    // Cutting after the lace removes the band's inner part, so the lace begins at the window's
    // edge; the dashed line drawn next sits 4u outside it.
    Cut(p, RoundRect(c.win, 30 * c.u));
    p.setPen(QPen(tones[0], 2.5f * c.u, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-4 * c.u, -4 * c.u, 4 * c.u, 4 * c.u), 32 * c.u));
    // A pair of big hearts in the lower right corner.
    const QPointF hc(c.w - 52 * c.u, c.h - 48 * c.u);
    DrawGlossyHeart(p, hc + QPointF(-30 * c.u, 6 * c.u), 58 * c.u, tones[3]);
    DrawGlossyHeart(p, hc + QPointF(6 * c.u, -4 * c.u), 74 * c.u, tones[0]);
    return 1.2f * c.u;
}

// ---------------------------------------------------------------------------------------
// 4. A marble arch.

float MarbleArch(QImage& layer, const Ctx& c) {
    // Variant 1 is the sandstone palette, with veins drawn at 0.35 strength.
    const bool sand = c.variant == 1;
    const Rgbf light = Rgb(sand ? 0xe2cba3u : 0xf3f0eau), vein = Rgb(sand ? 0xa9825au : 0x8f8a84u);
    // The vein phase is smooth: work it out coarsely, sharpen it per pixel.
    const CoarseField phase(c.w, c.h, 3, [&](float x, float y) {
        const float fx = x / (300.f * c.u), fy = y / (300.f * c.u);
        // A diagonal ramp plus warped noise. sin(phase * pi) turns it into t in 0..1, and the
        // veins follow where t is near 0.
        return fx * 2.f + fy * 1.2f + Fbm2(fx * 2.f, fy * 2.f, 4, c.seed, 0.5f) * 6.f;
    });
    const CoarseField clouds(c.w, c.h, 2, [&](float x, float y) {
        return Fbm2(x / (50.f * c.u), y / (50.f * c.u), 4, c.seed + 5);
    });
    const QRectF w = c.win;
    // The arch's crown touches the window's top; its shoulders are lower, on the window's sides.
    const float apex = w.top(), rise = c.keep.top() - 36.f * c.u;
    QRectF underArch = c.skip;
    underArch.setTop(apex + rise + 3 * c.u);
    FillAround(layer, underArch, [&](int x, int y) {
        const float t = 0.5f + 0.5f * std::sin(phase.at(x, y) * kPi);
        // (1 - t) to the 10th power gives thin veins and its cube a softer halo. t = 0 gives 0.55
        // + 0.15 = 0.70 before the sand factor; t = 0.5 gives only about 0.019.
        const float k = 1.f - t, k3 = k * k * k, k10 = k3 * k3 * k3 * k;
        const float veins = (k10 * 0.55f + k3 * 0.15f) * (sand ? 0.35f : 1.f);
        const float cloud = clouds.at(x, y) - 0.5f;
        const float grain = Noise2(x / (1.5f * c.u), y / (1.5f * c.u), c.seed + 4) - 0.5f;
        return Shade(Mix(light, vein, veins), 1.f + 0.06f * cloud + (sand ? 0.1f : 0.03f) * grain);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // The arch is the top of an ellipse whose half-width a is 1.3 times the window's, so the
    // window's sides cut it before its widest point. k is the ellipse's relative height there, and
    // b solves b - b * k = rise. Landscape: hw = 394, a = 512.2, k = 0.639, b = 48 / 0.361 = 133,
    // cy = 92 + 133 = 225.
    const float hw = w.width() / 2, a = hw * 1.3f;
    const float k = std::sqrt(1.f - (hw / a) * (hw / a));
    const float b = rise / (1.f - k), cy = apex + b;
    QPolygonF arch;
    // 121 samples across the window's width; the window's two bottom corners then close the
    // opening's outline.
    for (int i = 0; i <= 120; ++i) {
        const float x = w.left() + w.width() * i / 120.f;
        const float t = (x - w.center().x()) / a;
        arch << QPointF(x, cy - b * std::sqrt(1.f - t * t));
    }
    arch << w.bottomRight() << w.bottomLeft();
    QPainterPath window;
    window.addPolygon(arch);
    window.closeSubpath();
    // Pillars with fluting on both sides.
    const QColor flute = sand ? Hex(0x7a5a38, 70) : Hex(0x5a5650, 60);
    // Side 0 spans from 12u off the left edge to 14u before the window, and side 1 mirrors it on
    // the right. Each gets a shaded shaft, flutes every 12u and a band above and below.
    for (int side = 0; side < 2; ++side) {
        const float x0 = side ? w.right() + 14 * c.u : 12 * c.u;
        const float x1 = side ? c.w - 12 * c.u : w.left() - 14 * c.u;
        QLinearGradient g(x0, 0, x1, 0);
        g.setColorAt(0, QColor(0, 0, 0, 50));
        g.setColorAt(0.3, QColor(255, 255, 255, 40));
        g.setColorAt(1, QColor(0, 0, 0, 60));
        p.fillRect(QRectF(x0, w.top() + 40 * c.u, x1 - x0, c.h - w.top() - 80 * c.u), g);
        p.setPen(QPen(flute, 2.5f * c.u));
        for (float x = x0 + 10 * c.u; x < x1 - 6 * c.u; x += 12 * c.u)
            p.drawLine(QPointF(x, w.top() + 52 * c.u), QPointF(x, c.h - 52 * c.u));
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(x0 - 6 * c.u, w.top() + 26 * c.u, x1 - x0 + 12 * c.u, 16 * c.u),
                   Hex(sand ? 0x9c7a52 : 0xb9b3a8, 200));
        p.fillRect(QRectF(x0 - 6 * c.u, c.h - 46 * c.u, x1 - x0 + 12 * c.u, 18 * c.u),
                   Hex(sand ? 0x9c7a52 : 0xb9b3a8, 200));
    }
    // Moulding round the opening and a keystone.
    QPainterPath edge;
    edge.addPolygon(arch);
    edge.closeSubpath();
    // A 22u stroke of the arch's outline, used only as the shape of the moulding's shadow.
    QPainterPath ring = QPainterPathStroker(QPen(Qt::black, 22 * c.u)).createStroke(edge);
    DropShadow(p, ring, QPointF(3 * c.u, 4 * c.u), 5 * c.u, 90, layer.size());
    // The gilt edge straddles the arch's outline; the Cut right after it removes its inner half
    // and leaves 7u on the marble.
    GildedStroke(p, edge, 14 * c.u, QRectF(0, 0, c.w / 4.f, c.h / 4.f));
    Cut(p, window);
    // Drawn after the Cut, the keystone's lower 8u lie over the top of the opening.
    const QPointF top(w.center().x(), apex);
    QPolygonF key;
    key << QPointF(top.x() - 24 * c.u, apex - 22 * c.u)
        << QPointF(top.x() + 24 * c.u, apex - 22 * c.u)
        << QPointF(top.x() + 17 * c.u, apex + 8 * c.u)
        << QPointF(top.x() - 17 * c.u, apex + 8 * c.u);
    QLinearGradient kg(top.x() - 24 * c.u, 0, top.x() + 24 * c.u, 0);
    kg.setColorAt(0, Hex(sand ? 0xcfb085 : 0xe8e4dc));
    kg.setColorAt(1, Hex(sand ? 0x9c7a52 : 0xb4aea4));
    p.setPen(QPen(Hex(0x6a5a40, 160), 1.5f * c.u));
    p.setBrush(kg);
    p.drawPolygon(key);
    return 1.2f * c.u;
}

// ---------------------------------------------------------------------------------------
// 5. A strip of film.

float Film(QImage& layer, const Ctx& c) {
    // Variant 1 takes the second base colour.
    const Rgbf base = Rgb(c.variant ? 0x2a1c10u : 0x141414u);
    const CoarseField field(c.w, c.h, 2, [&](float x, float y) {
        return Fbm2(x / (40.f * c.u), y / (40.f * c.u), 3, c.seed);
    });
    Fill(layer, c,
         [&](int x, int y) { return Shade(base, 1.f + 0.25f * (field.at(x, y) - 0.5f)); });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // Portrait frames run the film upright, with holes down the left and right margins; other
    // frames run it across, with holes in the top and bottom margins.
    const bool vertical = c.tall();
    const float along = vertical ? c.h : c.w;
    // band is the margin's width on the side with the holes: the window's left for upright film,
    // its top otherwise.
    const float band = vertical ? c.win.left() : c.win.top();
    // Photo stickers are small: their holes are drawn bolder to read at that size.
    const float holeScale = c.w < 400 ? 1.6f : 1.f;
    const float holeLong = 30 * c.u * holeScale, holeShort = 21 * c.u * holeScale;
    // Holes repeat every 1.75 hole lengths, starting half a pitch in. A landscape frame gets holes
    // 30 long and 52.5 apart, the first centred at 26.25.
    const float pitch = holeLong * 1.75f;
    const QColor hole = c.variant ? Hex(0xf4e7cf) : Hex(0xeeeae2);
    p.setPen(Qt::NoPen);
    for (float t = pitch * 0.5f; t < along; t += pitch) {
        for (int side = 0; side < 2; ++side) {
            // Each row is centred 0.42 of the margin from its edge: with a landscape margin of 92,
            // that is 38.6 from the top and from the bottom. On a sticker u = 0.59375, so holes
            // are 28.5 long and the margin is 26.
            const float across = side ? (vertical ? c.w : c.h) - band * 0.42f : band * 0.42f;
            const QRectF r =
                vertical ? QRectF(across - holeShort / 2, t - holeLong / 2, holeShort, holeLong)
                         : QRectF(t - holeLong / 2, across - holeShort / 2, holeLong, holeShort);
            p.setBrush(hole);
            p.drawRoundedRect(r, 4 * c.u, 4 * c.u);
        }
    }
    p.setPen(Hex(0xf0a830));
    // The font size never drops below 9, which matters on stickers.
    p.setFont(CjkFont(std::max<float>(9.f, 13.f * c.u), true));
    const QString marks[] = {QStringLiteral("MIRVANE 200"), QStringLiteral("▸ 12"),
                             QStringLiteral("12A"), QStringLiteral("▸ 13")};
    // Marks sit at 12, 37, 62 and 87 percent of the length. Upright film gets them turned 90
    // degrees in the right margin; film running across gets them on a baseline 0.08 of the margin
    // above the bottom.
    for (int i = 0; i < 4; ++i) {
        const float t = along * (0.12f + 0.25f * i);
        p.save();
        if (vertical) {
            p.translate(c.w - band * 0.86f, t);
            p.rotate(90);
            p.drawText(QPointF(0, 0), marks[i]);
        } else {
            p.drawText(QPointF(t, c.h - band * 0.08f), marks[i]);
        }
        p.restore();
    }
    Cut(p, RoundRect(c.win, 10 * c.u));
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 6. Torn kraft paper with tape.

float TornPaper(QImage& layer, const Ctx& c) {
    // Variant 1 takes the second kraft tone.
    const Rgbf kraft = Rgb(c.variant ? 0x9c7b58u : 0xbf9663u);
    const CoarseField field(c.w, c.h, 2, [&](float x, float y) {
        return Fbm2(x / (60.f * c.u), y / (60.f * c.u), 4, c.seed + 1);
    });
    Fill(layer, c, [&](int x, int y) {
        // Noise stretched 40u along x and 1.5u along y gives horizontal fibres; specks darken
        // where the fine noise is highest.
        const float fib = Noise2(x / (40.f * c.u), y / (1.5f * c.u), c.seed) - 0.5f;
        const float n = field.at(x, y) - 0.5f;
        const float speck =
            Smooth(0.86f, 0.95f, Noise2(x / (2.f * c.u), y / (2.f * c.u), c.seed + 2));
        return Shade(kraft, 1.f + 0.12f * n + 0.06f * fib - 0.25f * speck);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // A white sheet with a torn edge 26u outside the window, drawn under its own shadow.
    const QPainterPath white = TornRect(c.win.adjusted(-26 * c.u, -26 * c.u, 26 * c.u, 26 * c.u),
                                        9 * c.u, 4 * c.u, c.seed + 10);
    DropShadow(p, white, QPointF(2 * c.u, 3 * c.u), 5 * c.u, 110, layer.size());
    // The image is not cleared when created. Fill clears it before painting, and only the part
    // inside the torn outline is drawn onto the layer.
    QImage paper(layer.size(), QImage::Format_ARGB32_Premultiplied);
    Fill(paper, c,
         [&](int x, int y) { return Shade(Rgb(0xfbf8f1u), 1.f - 0.04f * field.at(x, y)); });
    p.save();
    p.setClipPath(white);
    p.drawImage(0, 0, paper);
    p.restore();
    // The torn edge wanders up to 1.4 times its amplitude: it stays within the window.
    Cut(p, TornRect(c.win.adjusted(6 * c.u, 6 * c.u, -6 * c.u, -6 * c.u), 4 * c.u, 3 * c.u,
                    c.seed + 20));
    // Tape across two corners, kept clear of the picture.
    auto tape = [&](QPointF centre, float angle) {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        const float L = 96 * c.u, H = 30 * c.u;
        QPainterPath t = TornRect(QRectF(-L / 2, -H / 2, L, H), 2 * c.u, 2.5f * c.u,
                                  c.seed + static_cast<uint32_t>(angle + 100));
        p.fillPath(t, QColor(236, 224, 190, 200));
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.f * c.u));
        p.drawLine(QPointF(-L / 2 + 4 * c.u, -H / 2 + 4 * c.u),
                   QPointF(L / 2 - 4 * c.u, -H / 2 + 4 * c.u));
        p.restore();
    };
    // Placed just beyond keep's top-left and bottom-right corners, 46u and 34u outwards.
    tape(c.keep.topLeft() + QPointF(-46 * c.u, -34 * c.u), -45);
    tape(c.keep.bottomRight() + QPointF(46 * c.u, 34 * c.u), -45);
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 7. A postage stamp on an envelope.

float Stamp(QImage& layer, const Ctx& c) {
    // Variant 1, used for portrait frames and for the sticker, is the airmail envelope.
    const bool airmail = c.variant == 1;
    const Rgbf env = Rgb(airmail ? 0xf3efe6u : 0xcbb08au);
    const CoarseField field(c.w, c.h, 2, [&](float x, float y) {
        return Fbm2(x / (50.f * c.u), y / (50.f * c.u), 3, c.seed);
    });
    Fill(layer, c, [&](int x, int y) {
        const float n = field.at(x, y) - 0.5f;
        if (airmail) {
            // Red and blue diagonal stripes along the envelope's edge.
            const float d =
                std::min<float>({static_cast<float>(x), static_cast<float>(y),
                                 static_cast<float>(c.w - x), static_cast<float>(c.h - y)});
            if (d < 14 * c.u) {
                // Diagonal bands 24u wide repeat in fours: band 0 takes the first stripe colour,
                // band 2 the second, and bands 1 and 3 keep the envelope. With u = 1, x + y = 50
                // falls in band 2.
                const int k = static_cast<int>(std::floor((x + y) / (24.f * c.u))) & 3;
                if (k == 0) return Shade(Rgb(0xc62b2bu), 1.f + 0.05f * n);
                if (k == 2) return Shade(Rgb(0x1f4e9cu), 1.f + 0.05f * n);
            }
        }
        return Shade(env, 1.f + 0.08f * n);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // The airmail stamp stands further in, so the stripes show all round it.
    const float inset = (airmail ? 20.f : 14.f) * c.u;
    const QRectF stamp(inset, inset, c.w - 2 * inset, c.h - 2 * inset);
    const float hole = 6.5f * c.u, pitch = 21.f * c.u;
    // Shadow first, then the perforated sheet over it.
    const QPainterPath sheet = PerforatedRect(stamp, hole, pitch);
    DropShadow(p, sheet, QPointF(2 * c.u, 3 * c.u), 3 * c.u, 100, layer.size());
    p.fillPath(sheet, Hex(0xfdfcf8));
    // The sheet's printable area, 6u inside the holes; it is used only to bound the text margin
    // below.
    const QRectF inner =
        stamp.adjusted(hole + 6 * c.u, hole + 6 * c.u, -hole - 6 * c.u, -hole - 6 * c.u);
    p.setPen(QPen(Hex(airmail ? 0x1f4e9c : 0x8b2f2f), 2.f * c.u));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.win.adjusted(-5 * c.u, -5 * c.u, 5 * c.u, 5 * c.u));
    Cut(p, RoundRect(c.win, 1.f));
    // Denomination and caption in the lower margin.
    const float margin = inner.bottom() - c.win.bottom() - 5 * c.u;
    if (margin > 14 * c.u) {
        p.setPen(Hex(airmail ? 0x1f4e9c : 0x8b2f2f));
        p.setFont(CjkFont(std::min<float>(margin * 0.8f, 30.f * c.u), true));
        const QRectF row(c.win.left(), c.win.bottom() + 4 * c.u, c.win.width(), margin);
        p.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                   airmail ? QStringLiteral("航空 120分") : QStringLiteral("80分"));
        p.setFont(CjkFont(std::min<float>(margin * 0.6f, 22.f * c.u)));
        p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("美好时光 · 纪念"));
    }
    // Postmark in the upper right, clear of the picture.
    const float r = 46 * c.u;
    const QPointF pm(c.w - r - 6 * c.u, r + 6 * c.u);
    // The postmark is drawn only when its centre lies more than r + 6u from keep's top-right
    // corner.
    if (QLineF(pm, c.keep.topRight()).length() > r + 6 * c.u) {
        const QColor ink(40, 40, 60, 170);
        p.setPen(QPen(ink, 2.5f * c.u));
        p.drawEllipse(pm, r, r);
        p.drawEllipse(pm, r * 0.66f, r * 0.66f);
        p.setFont(CjkFont(r * 0.26f, true));
        p.drawText(QRectF(pm.x() - r, pm.y() - r * 0.2f, 2 * r, r * 0.4f), Qt::AlignCenter,
                   QStringLiteral("2024.05.20"));
    }
    // Mask softness for this design.
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 8. A mitred wooden frame.

float Wood(QImage& layer, const Ctx& c) {
    // Variant 1 is the darker walnut, used for portrait frames.
    const bool walnut = c.variant == 1;
    const Rgbf lightWood = Rgb(walnut ? 0x6b4428u : 0xc48a52u),
               darkWood = Rgb(walnut ? 0x3a2414u : 0x8d5a2bu);
    const QRectF w = c.win;
    // The margin widths on each side. Each pixel is measured in those widths from every edge, so 1
    // means the window's edge, and it belongs to the piece whose side it is relatively nearest.
    const float L = w.left(), T = w.top(), R = c.w - w.right(), B = c.h - w.bottom();
    // Grain warp for the horizontal and the vertical pieces of the moulding.
    const CoarseField warpH(c.w, c.h, 2, [&](float x, float y) {
        return Fbm2(x / (180.f * c.u), y / (40.f * c.u), 4, c.seed) * 6.f;
    });
    const CoarseField warpV(c.w, c.h, 2, [&](float x, float y) {
        return Fbm2(y / (180.f * c.u), x / (40.f * c.u), 4, c.seed) * 6.f;
    });
    Fill(layer, c, [&](int x, int y) {
        const float dl = x / L, dr = (c.w - x) / R, dt = y / T, db = (c.h - y) / B;
        bool horizontal = false;
        float along, across, light, t;
        // Top or bottom wins when its relative distance is smaller, which splits the corners along
        // the lines from canvas corner to window corner, the same lines the mitres are drawn on.
        // Landscape pixel (60, 30): dl = 0.5 and dt = 0.33, so it belongs to the top piece.
        if (std::min<float>(dt, db) < std::min<float>(dl, dr)) {
            horizontal = true;
            along = static_cast<float>(x);
            across = static_cast<float>(y);
            // Lighting per piece: top brightest, then left, right and bottom.
            light = dt < db ? 1.12f : 0.82f;
            t = dt < db ? dt : db;
        } else {
            along = static_cast<float>(y);
            across = static_cast<float>(x);
            light = dl < dr ? 1.04f : 0.9f;
            t = dl < dr ? dl : dr;
        }
        const float warp = horizontal ? warpH.at(x, y) : warpV.at(x, y);
        // Rings run across the piece every 5u, bent by the warp field of the piece's orientation.
        const float rings = 0.5f + 0.5f * std::sin(across / (5.f * c.u) + warp);
        const float fibre = Noise2(along / (30.f * c.u), across / (0.8f * c.u), c.seed + 1) - 0.5f;
        Rgbf col = Mix(lightWood, darkWood, rings * 0.7f + 0.2f * fibre);
        // A moulded profile: raised outer lip, a cove, then a bead next to the opening.
        const float profile = 1.f + 0.18f * std::cos(t * kPi * 2.2f) - 0.1f * Smooth(0.7f, 1.f, t);
        return Shade(col, light * profile);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // Mitre joints.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.5f * c.u));
    p.drawLine(QPointF(0, 0), w.topLeft());
    p.drawLine(QPointF(c.w, 0), w.topRight());
    p.drawLine(QPointF(0, c.h), w.bottomLeft());
    p.drawLine(QPointF(c.w, c.h), w.bottomRight());
    p.setPen(QPen(QColor(0, 0, 0, 70), 3.f * c.u));
    p.setBrush(Qt::NoBrush);
    // A dark line round the outer edge of the moulding.
    p.drawRect(QRectF(1.5f * c.u, 1.5f * c.u, c.w - 3 * c.u, c.h - 3 * c.u));
    // A gilt slip inside the moulding.
    GildedStroke(p, RoundRect(w.adjusted(-5 * c.u, -5 * c.u, 5 * c.u, 5 * c.u), 1.f), 8 * c.u,
                 QRectF(0, 0, c.w / 3.f, c.h / 3.f));
    Cut(p, RoundRect(w, 1.f));
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 9. Flowers in the corners on a watercolour wash.

float Floral(QImage& layer, const Ctx& c) {
    // Variant 1 swaps both wash colours.
    const Rgbf paper = Rgb(0xfff8f0u), wash1 = Rgb(c.variant ? 0xd9e8d4u : 0xfde0e6u),
               wash2 = Rgb(c.variant ? 0xe3dcf5u : 0xe6f1dcu);
    const CoarseField f1(c.w, c.h, 3, [&](float x, float y) {
        return Fbm2(x / (200.f * c.u), y / (200.f * c.u), 5, c.seed);
    });
    const CoarseField f2(c.w, c.h, 3, [&](float x, float y) {
        return Fbm2(x / (160.f * c.u), y / (160.f * c.u), 5, c.seed + 7);
    });
    // Paper is blended towards two washes where their broad noise fields rise, with fine grain on
    // top.
    Fill(layer, c, [&](int x, int y) {
        const float n1 = f1.at(x, y), n2 = f2.at(x, y);
        Rgbf col = Mix(paper, wash1, Smooth(0.45f, 0.7f, n1));
        col = Mix(col, wash2, Smooth(0.5f, 0.72f, n2) * 0.8f);
        return Shade(col,
                     1.f + 0.03f * (Noise2(x / (2.f * c.u), y / (2.f * c.u), c.seed + 2) - 0.5f));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(c.seed);
    const QColor petals[3] = {c.variant ? Hex(0xb39ddb) : Hex(0xf48fb1),
                              c.variant ? Hex(0xffffff) : Hex(0xffccbc),
                              c.variant ? Hex(0x9575cd) : Hex(0xec407a)};
    const QColor leaf = Hex(0x6a9a4a);
    // Garlands grow from two corners along the middle of the margins; whatever reaches into
    // the opening is cut with it, so the flowers seem tucked under the picture.
    auto garland = [&](QPointF corner, QPointF dirA, QPointF dirB) {
        const float lenA =
            static_cast<float>(std::fabs(QPointF::dotProduct(dirA, QPointF(c.w, c.h)))) * 0.42f;
        const float lenB =
            static_cast<float>(std::fabs(QPointF::dotProduct(dirB, QPointF(c.w, c.h)))) * 0.42f;
        for (int e = 0; e < 2; ++e) {
            const QPointF dir = e ? dirB : dirA;
            const QPointF side = e ? dirA : dirB;
            const float len = e ? lenB : lenA;
            // Leaves sit at t = (i + 0.5) / 7, alternately 0.6 radians either side of the arm, and
            // shrink along it.
            for (int i = 0; i < 7; ++i) {
                const float t = (i + 0.5f) / 7.f;
                const QPointF q = corner + dir * (len * t) + side * (rng.range(-10, 10) * c.u);
                DrawLeaf(
                    p, q, rng.range(30, 46) * c.u * (1.1f - 0.5f * t),
                    std::atan2(dir.y(), dir.x()) + (i % 2 ? 0.6f : -0.6f) + rng.range(-0.3f, 0.3f),
                    leaf);
            }
            // Blossoms sit at t = (i + 1) / 7 and shrink from about 25u to 13u.
            for (int i = 0; i < 6; ++i) {
                const float t = (i + 1.f) / 7.f;
                const QPointF q = corner + dir * (len * t) + side * (rng.range(-8, 8) * c.u);
                DrawBlossom(p, q, (28.f - 18.f * t) * c.u * rng.range(0.85f, 1.1f),
                            petals[rng.below(3)], Hex(0xffc93c), rng.range(0, 6.28f), 5, true);
            }
        }
        DrawBlossom(p, corner, 34 * c.u, petals[2], Hex(0xffc93c), rng.range(0, 6.28f), 5, true);
        DrawBlossom(p, corner + (dirA + dirB) * (18 * c.u), 20 * c.u, petals[1], Hex(0xffc93c),
                    0.4f, 5, true);
    };
    const QRectF k = c.keep;
    // Garlands start at the middle of the top-left and bottom-right corner areas of the margin:
    // (60, 46) for a landscape frame.
    garland(QPointF(c.win.left() / 2, c.win.top() / 2), QPointF(1, 0), QPointF(0, 1));
    garland(QPointF(c.w - (c.w - c.win.right()) / 2, c.h - (c.h - c.win.bottom()) / 2),
            QPointF(-1, 0), QPointF(0, -1));
    // Petals drifting along the other edges.
    Scatter(rng, c, c.win.adjusted(-6 * c.u, -6 * c.u, 6 * c.u, 6 * c.u), 24, 10 * c.u, 18 * c.u,
            [&](QPointF q, float size) {
                p.save();
                p.translate(q);
                p.rotate(rng.range(0, 360));
                QColor col = petals[rng.below(3)];
                col.setAlpha(200);
                p.setPen(Qt::NoPen);
                p.setBrush(col);
                p.drawEllipse(QPointF(0, 0), size * 0.5f, size * 0.28f);
                p.restore();
            });
    // The opening is rounded by 28u, with a line drawn 7u outside it.
    Cut(p, RoundRect(c.win, 28 * c.u));
    p.setPen(QPen(Hex(0x8fb07a, 180), 2.f * c.u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-7 * c.u, -7 * c.u, 7 * c.u, 7 * c.u), 34 * c.u));
    // Two blossoms over the line, overlapping the window's edge but not the picture.
    DrawBlossom(p, QPointF(k.left() - 30 * c.u, k.top() - 24 * c.u), 24 * c.u, petals[0],
                Hex(0xffc93c), 0.3f, 5, true);
    DrawBlossom(p, QPointF(k.right() + 30 * c.u, k.bottom() + 24 * c.u), 24 * c.u, petals[1],
                Hex(0xffc93c), 0.9f, 5, true);
    // A softer mask edge than the mat, film or wood designs.
    return 2.5f * c.u;
}

// ---------------------------------------------------------------------------------------
// 10. Night sky with a crescent moon.

float NightSky(QImage& layer, const Ctx& c) {
    // Variant 1 takes the second pair of sky colours.
    const Rgbf top = Rgb(c.variant ? 0x07121fu : 0x0b1033u),
               bottom = Rgb(c.variant ? 0x1d3b5cu : 0x33205cu);
    const CoarseField field(c.w, c.h, 3, [&](float x, float y) {
        return Fbm2(x / (220.f * c.u), y / (220.f * c.u), 5, c.seed);
    });
    Fill(layer, c, [&](int x, int y) {
        const float t = static_cast<float>(y) / c.h;
        const float neb = field.at(x, y);
        Rgbf col = Mix(top, bottom, t);
        col = Mix(col, Rgb(c.variant ? 0x2f7f9au : 0x7a3fa0u), Smooth(0.55f, 0.8f, neb) * 0.45f);
        // Stars appear only where the fine noise passes about 0.965. Adding white can push
        // channels past 1, which Shade clamps.
        const float star =
            Smooth(0.965f, 0.99f, Noise2(x / (1.3f * c.u), y / (1.3f * c.u), c.seed + 5));
        return Shade(col + Rgb(0xffffffu) * star, 1.f);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(c.seed);
    // 26 sparkles from 8u to 26u, clear of the window plus 4u; each is a glow with a four-pointed
    // star.
    Scatter(rng, c, c.win.adjusted(-4 * c.u, -4 * c.u, 4 * c.u, 4 * c.u), 26, 8 * c.u, 26 * c.u,
            [&](QPointF q, float size) {
                QRadialGradient g(q, size * 0.5f);
                g.setColorAt(0, QColor(255, 255, 240, 230));
                g.setColorAt(0.2, QColor(255, 250, 220, 120));
                g.setColorAt(1, QColor(255, 250, 220, 0));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawEllipse(q, size * 0.5f, size * 0.5f);
                p.setBrush(QColor(255, 255, 245));
                p.drawPath(StarPath(q, size * 0.42f, size * 0.07f, 4));
            });
    Cut(p, RoundRect(c.win, 26 * c.u));
    // Moon in the top right corner, glowing over the window edge.
    const QPointF mc(c.w - 60 * c.u, 52 * c.u);
    const float mr = 34 * c.u;
    {
        QRadialGradient glow(mc, mr * 2.2f);
        glow.setColorAt(0, QColor(255, 244, 200, 110));
        glow.setColorAt(1, QColor(255, 244, 200, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        QPainterPath gp;
        gp.addEllipse(mc, mr * 2.2f, mr * 2.2f);
        // The glow is drawn after the Cut, so the window is subtracted from it; otherwise it would
        // paint back over part of the opening. Landscape: the centre is (964, 52), and the glow
        // radius of 74.8 reaches the window's top-right corner 68.8 away.
        p.drawPath(gp.subtracted(RoundRect(c.win, 26 * c.u)));
        QPainterPath moon;
        moon.addEllipse(mc, mr, mr);
        QPainterPath bite;
        bite.addEllipse(mc + QPointF(mr * 0.45f, -mr * 0.3f), mr * 0.9f, mr * 0.9f);
        QRadialGradient mg(mc - QPointF(mr * 0.4f, 0), mr * 1.2f);
        mg.setColorAt(0, Hex(0xfffbe6));
        mg.setColorAt(1, Hex(0xf2d98a));
        p.setBrush(mg);
        // The crescent is the moon's disc less a disc of 0.9 its radius, shifted right and up.
        p.drawPath(moon.subtracted(bite));
    }
    p.setPen(QPen(QColor(170, 200, 255, 110), 3.f * c.u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-5 * c.u, -5 * c.u, 5 * c.u, 5 * c.u), 30 * c.u));
    return 2.5f * c.u;
}

// ---------------------------------------------------------------------------------------
// 11. Chinese red lacquer with gold meanders and couplets.

void Meander(QPainter& p, const QRectF& band, float unit) {
    // A running square spiral ("回" pattern) along the four sides of `band`.
    auto cell = [&](QPointF o, float s) {
        // One square spiral cell of side s, starting at its lower-left corner.
        QPainterPath m;
        m.moveTo(o.x(), o.y() + s);
        m.lineTo(o.x(), o.y());
        m.lineTo(o.x() + s, o.y());
        m.lineTo(o.x() + s, o.y() + s);
        m.lineTo(o.x() + s * 0.3f, o.y() + s);
        m.lineTo(o.x() + s * 0.3f, o.y() + s * 0.35f);
        m.lineTo(o.x() + s * 0.7f, o.y() + s * 0.35f);
        m.lineTo(o.x() + s * 0.7f, o.y() + s * 0.7f);
        p.drawPath(m);
    };
    // Cells step 1.25 s along the top and bottom rows. The side columns start one step down and
    // stop one step before the bottom row, so the corners are not drawn twice.
    const float s = unit;
    for (float x = band.left(); x + s <= band.right(); x += s * 1.25f) {
        cell(QPointF(x, band.top()), s);
        cell(QPointF(x, band.bottom() - s), s);
    }
    for (float y = band.top() + s * 1.25f; y + s <= band.bottom() - s * 1.25f; y += s * 1.25f) {
        cell(QPointF(band.left(), y), s);
        cell(QPointF(band.right() - s, y), s);
    }
}

// A cloud scroll of size r around c, stroked with the current pen and closed by a base line.
void CloudCurl(QPainter& p, QPointF c, float r) {
    QPainterPath cl;
    cl.moveTo(c + QPointF(-r * 1.6f, r * 0.4f));
    cl.cubicTo(c + QPointF(-r * 1.6f, -r * 0.5f), c + QPointF(-r * 0.6f, -r * 0.8f),
               c + QPointF(-r * 0.4f, 0));
    cl.cubicTo(c + QPointF(-r * 0.3f, r * 0.5f), c + QPointF(-r * 1.0f, r * 0.5f),
               c + QPointF(-r * 0.9f, 0));
    cl.moveTo(c + QPointF(-r * 0.4f, 0));
    cl.cubicTo(c + QPointF(-r * 0.2f, -r * 1.2f), c + QPointF(r * 1.2f, -r * 1.2f),
               c + QPointF(r * 0.9f, 0));
    cl.cubicTo(c + QPointF(r * 0.8f, r * 0.6f), c + QPointF(r * 0.1f, r * 0.5f),
               c + QPointF(r * 0.2f, 0));
    cl.moveTo(c + QPointF(r * 0.9f, 0));
    cl.cubicTo(c + QPointF(r * 1.6f, -r * 0.4f), c + QPointF(r * 2.0f, r * 0.3f),
               c + QPointF(r * 1.6f, r * 0.5f));
    cl.moveTo(c + QPointF(-r * 1.6f, r * 0.4f));
    cl.lineTo(c + QPointF(r * 1.6f, r * 0.5f));
    p.drawPath(cl);
}

// Variant 1 takes the deeper reds and the second pair of couplets.
float ChineseRed(QImage& layer, const Ctx& c) {
    const Rgbf red = Rgb(c.variant ? 0x8e0c18u : 0xb0141fu),
               deep = Rgb(c.variant ? 0x5a0610u : 0x7a0a14u);
    const CoarseField field(c.w, c.h, 4, [&](float x, float y) {
        return Fbm2(x / (150.f * c.u), y / (150.f * c.u), 4, c.seed);
    });
    Fill(layer, c, [&](int x, int y) {
        const float n = field.at(x, y);
        const float fine = Noise2(x / (2.f * c.u), y / (2.f * c.u), c.seed + 1) - 0.5f;
        return Shade(Mix(red, deep, Smooth(0.35f, 0.75f, n)), 1.f + 0.04f * fine);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold = Hex(0xe8c25a);
    p.setPen(QPen(gold, 2.2f * c.u, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The patterned band sits 26u outside the window; the meander runs 4u inside it, in cells of
    // 14u.
    const QRectF band = c.win.adjusted(-26 * c.u, -26 * c.u, 26 * c.u, 26 * c.u);
    Meander(p, band.adjusted(4 * c.u, 4 * c.u, -4 * c.u, -4 * c.u), 14 * c.u);
    p.setPen(QPen(gold, 2.f * c.u));
    p.drawRect(band);
    p.drawRect(band.adjusted(-6 * c.u, -6 * c.u, 6 * c.u, 6 * c.u));
    // Auspicious clouds in the corners.
    p.setPen(QPen(gold, 2.6f * c.u, Qt::SolidLine, Qt::RoundCap));
    const float cr = 16 * c.u;
    // Three corners only; the bottom right holds the seal.
    CloudCurl(p, QPointF(band.left() / 2 + 2 * c.u, band.top() / 2 + 2 * c.u), cr);
    CloudCurl(p, QPointF(c.w - (c.w - band.right()) / 2, band.top() / 2 + 2 * c.u), cr);
    CloudCurl(p, QPointF(band.left() / 2 + 2 * c.u, c.h - (c.h - band.bottom()) / 2), cr);
    // Couplets down the two long margins.
    const QString left = c.variant ? QStringLiteral("金玉满堂") : QStringLiteral("吉祥如意");
    const QString right = c.variant ? QStringLiteral("福寿安康") : QStringLiteral("花好月圆");
    // Tall frames write each couplet across the top and bottom margins, wide ones down the left
    // and right. Landscape: band.left = 94, margin 86, font size min(53.3, 44) = 44, and the four
    // characters sit at y = 384 + (i - 1.5) * 55, from 301.5 to 466.5.
    const bool sideways = c.tall();
    const float margin = sideways ? band.top() - 8 * c.u : band.left() - 8 * c.u;
    const float fs = std::min<float>(margin * 0.62f, 44.f * c.u);
    p.setFont(CjkFont(fs, true));
    p.setPen(gold);
    for (int side = 0; side < 2; ++side) {
        const QString& text = side ? right : left;
        for (int i = 0; i < text.size(); ++i) {
            const float along = (sideways ? c.w : c.h) * 0.5f + (i - 1.5f) * fs * 1.25f;
            const float across =
                side ? (sideways ? c.h : c.w) - margin / 2 - 4 * c.u : margin / 2 + 4 * c.u;
            const QPointF q = sideways ? QPointF(along, across) : QPointF(across, along);
            p.drawText(QRectF(q.x() - fs, q.y() - fs * 0.62f, 2 * fs, fs * 1.24f), Qt::AlignCenter,
                       text.mid(i, 1));
        }
    }
    // A gold seal with 福 in the lower right corner.
    const float ss = std::min<float>(c.w - band.right(), c.h - band.bottom()) * 0.72f;
    const QRectF seal(c.w - ss - 8 * c.u, c.h - ss - 8 * c.u, ss, ss);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawRoundedRect(seal, 5 * c.u, 5 * c.u);
    p.setPen(Shade(red, 0.9f));
    p.setFont(CjkFont(ss * 0.72f, true));
    p.drawText(seal, Qt::AlignCenter, QStringLiteral("福"));
    // The opening is cut last, apart from the gold border drawn 2u outside it.
    Cut(p, RoundRect(c.win, 1.f));
    p.setPen(QPen(gold, 3.f * c.u));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.win.adjusted(-2 * c.u, -2 * c.u, 2 * c.u, 2 * c.u));
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 12. An instant photo pinned to cork.

float Instant(QImage& layer, const Ctx& c) {
    // Variant 1 takes the second board colour.
    const Rgbf cork = Rgb(c.variant ? 0x9aa7b3u : 0xb98a55u);
    const CoarseField field(c.w, c.h, 2, [&](float x, float y) {
        return Fbm2(x / (40.f * c.u), y / (40.f * c.u), 3, c.seed + 1);
    });
    Fill(layer, c, [&](int x, int y) {
        const float n = Noise2(x / (2.5f * c.u), y / (2.5f * c.u), c.seed);
        const float m = field.at(x, y);
        return Shade(cork, 0.8f + 0.35f * n * m + 0.2f * m);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF w = c.win;
    // The card's side border is 38u, less where the margin is narrower.
    const float side = std::min<float>(38.f * c.u, w.left() - 6 * c.u);
    // The card top is side above the window but never nearer the edge than 6u. Its bottom is set
    // separately, 12 percent of the lower margin from the edge. Landscape: x from 82 to 946, top
    // at 54, bottom at 768 - 11.04 = 756.96.
    const QRectF card(w.left() - side, std::max<float>(6.f * c.u, w.top() - side),
                      w.width() + 2 * side, 0);
    QRectF cardR = card;
    cardR.setBottom(c.h - std::max<float>(6.f * c.u, (c.h - w.bottom()) * 0.12f));
    QPainterPath cardPath;
    cardPath.addRect(cardR);
    DropShadow(p, cardPath, QPointF(4 * c.u, 7 * c.u), 8 * c.u, 140, layer.size());
    QLinearGradient g(cardR.topLeft(), cardR.bottomRight());
    g.setColorAt(0, Hex(0xfefefb));
    g.setColorAt(1, Hex(0xeeebe3));
    p.fillPath(cardPath, g);
    // Handwritten caption in the wide lower margin.
    const float lower = cardR.bottom() - w.bottom();
    p.save();
    p.translate(w.center().x(), w.bottom() + lower * 0.55f);
    p.rotate(-2);
    p.setPen(Hex(0x2c3e75));
    QFont f = CjkFont(std::min<float>(lower * 0.6f, 34.f * c.u));
    f.setItalic(true);
    p.setFont(f);
    p.drawText(QRectF(-w.width() / 2, -lower / 2, w.width(), lower), Qt::AlignCenter,
               c.variant ? QStringLiteral("旅行的意义") : QStringLiteral("美好时光"));
    p.restore();
    // Inner shade of the opening.
    p.setPen(QPen(QColor(0, 0, 0, 40), 2.f * c.u));
    p.setBrush(Qt::NoBrush);
    p.drawRect(w.adjusted(-1 * c.u, -1 * c.u, 1 * c.u, 1 * c.u));
    Cut(p, RoundRect(w, 1.f));
    // A push pin at the top.
    const QPointF pin(w.center().x(), (cardR.top() + w.top()) / 2);
    const float pr = std::min<float>(13.f * c.u, (w.top() - cardR.top()) * 0.45f);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(pin + QPointF(3 * c.u, 4 * c.u), pr, pr);
    QRadialGradient pg(pin - QPointF(pr * 0.35f, pr * 0.35f), pr * 1.3f);
    pg.setColorAt(0, c.variant ? Hex(0x9fd0ff) : Hex(0xff8a80));
    pg.setColorAt(1, c.variant ? Hex(0x1565c0) : Hex(0xc62828));
    p.setBrush(pg);
    p.drawEllipse(pin, pr, pr);
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 13. Party: bunting, balloons and confetti.

float Party(QImage& layer, const Ctx& c) {
    // Variant 1 takes the second pair of background colours.
    const Rgbf a = Rgb(c.variant ? 0xa1c4fdu : 0xffe56bu),
               b = Rgb(c.variant ? 0xf6b7d9u : 0xffa04du);
    Fill(layer, c, [&](int x, int y) {
        // The blend is weighted 0.4 across and 0.6 down.
        return MixRgb(
            a, b,
            Clamp01((static_cast<float>(x) / c.w * 0.4f + static_cast<float>(y) / c.h * 0.6f)));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(c.seed);
    const QColor bright[6] = {Hex(0xe53935), Hex(0x1e88e5), Hex(0x43a047),
                              Hex(0x8e24aa), Hex(0xfdd835), Hex(0xff7043)};
    // 220 pieces from 6u to 14u, clear of the window plus 2u. When below(3) is nonzero a strip is
    // drawn, otherwise a dot.
    Scatter(rng, c, c.win.adjusted(-2 * c.u, -2 * c.u, 2 * c.u, 2 * c.u), 220, 6 * c.u, 14 * c.u,
            [&](QPointF q, float size) {
                p.save();
                p.translate(q);
                p.rotate(rng.range(0, 360));
                p.setPen(Qt::NoPen);
                p.setBrush(bright[rng.below(6)]);
                if (rng.below(3))
                    p.drawRect(QRectF(-size / 2, -size / 4, size, size / 2));
                else
                    p.drawEllipse(QPointF(0, 0), size / 3, size / 3);
                p.restore();
            });
    Cut(p, RoundRect(c.win, 18 * c.u));
    p.setPen(QPen(Qt::white, 7 * c.u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(
        RoundRect(c.win.adjusted(-3.5f * c.u, -3.5f * c.u, 3.5f * c.u, 3.5f * c.u), 21 * c.u));
    // Bunting across the top.
    const float y0 = c.win.top() * 0.28f, sag = c.win.top() * 0.22f;
    auto stringY = [&](float x) {
        const float t = x / c.w;
        return y0 + sag * 4.f * t * (1 - t);
    };
    p.setPen(QPen(Hex(0x6d4c41), 1.5f * c.u));
    QPainterPath line;
    line.moveTo(0, stringY(0));
    for (int x = 0; x <= c.w; x += 8) line.lineTo(x, stringY(static_cast<float>(x)));
    p.drawPath(line);
    // Flags are at most 40u long and end 4u above keep, measured from the string's lowest point:
    // landscape gives 84 - 25.8 - 20.2 - 4 = 34.
    const float fw = 30 * c.u, fl = std::min<float>(c.keep.top() - y0 - sag - 4 * c.u, 40.f * c.u);
    int k = 0;
    // Flags every 1.25 flag widths, with colours cycling through the six.
    for (float x = fw * 0.6f; x < c.w - fw * 0.5f; x += fw * 1.25f, ++k) {
        QPolygonF flag;
        flag << QPointF(x - fw / 2, stringY(x - fw / 2)) << QPointF(x + fw / 2, stringY(x + fw / 2))
             << QPointF(x, stringY(x) + fl);
        p.setPen(Qt::NoPen);
        p.setBrush(bright[k % 6]);
        p.drawPolygon(flag);
    }
    // Balloons rising from the lower left and upper right corners.
    const float br = std::min<float>(30.f * c.u, c.keep.left() * 0.4f);
    DrawBalloon(p, QPointF(c.keep.left() * 0.45f, c.h - 130 * c.u), br, bright[0], 80 * c.u);
    DrawBalloon(p, QPointF(c.keep.left() * 0.25f + br * 0.3f, c.h - 200 * c.u), br * 0.9f,
                bright[1], 150 * c.u);
    DrawBalloon(p, QPointF(c.w - c.keep.left() * 0.45f, c.h * 0.35f), br, bright[3], 90 * c.u);
    return 1.f * c.u;
}

// ---------------------------------------------------------------------------------------
// 14. Frost and snowflakes.

float Snow(QImage& layer, const Ctx& c) {
    // Variant 1 is the night palette with the greeting.
    const bool night = c.variant == 1;
    const Rgbf top = Rgb(night ? 0x0e2748u : 0xe4f3ffu),
               bottom = Rgb(night ? 0x24507eu : 0x9ccaf0u);
    Fill(layer, c, [&](int x, int y) {
        const float t = static_cast<float>(y) / c.h;
        const float frost = Fbm2(x / (24.f * c.u), y / (24.f * c.u), 4, c.seed);
        Rgbf col = Mix(top, bottom, t);
        col = Mix(col, Rgb(0xffffffu), Smooth(0.55f, 0.8f, frost) * (night ? 0.18f : 0.5f));
        return Shade(col, 1.f);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(c.seed);
    // 40 flakes from 16u to 60u, clear of the window plus 6u, with random opacity and turn.
    Scatter(rng, c, c.win.adjusted(-6 * c.u, -6 * c.u, 6 * c.u, 6 * c.u), 40, 16 * c.u, 60 * c.u,
            [&](QPointF q, float size) {
                DrawSnowflake(p, q, size / 2,
                              QColor(255, 255, 255, static_cast<int>(rng.range(170, 255))),
                              rng.range(0, 1.f));
            });
    // A translucent frosted band with a torn edge, 22u outside the window and drawn before the
    // cut.
    const QPainterPath frostBand = TornRect(
        c.win.adjusted(-22 * c.u, -22 * c.u, 22 * c.u, 22 * c.u), 9 * c.u, 5 * c.u, c.seed + 3);
    p.fillPath(frostBand, QColor(255, 255, 255, night ? 90 : 150));
    // Only variant 1, the portrait frame, carries the greeting in the lower margin.
    if (night) {
        p.setPen(Hex(0xf5d07a));
        p.setFont(CjkFont(std::min<float>(30.f * c.u, (c.h - c.win.bottom()) * 0.55f), true));
        p.drawText(
            QRectF(0, c.win.bottom() + 18 * c.u, c.w - 30 * c.u, c.h - c.win.bottom() - 18 * c.u),
            Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("圣诞快乐"));
    }
    Cut(p, TornRect(c.win.adjusted(6 * c.u, 6 * c.u, -6 * c.u, -6 * c.u), 4 * c.u, 4 * c.u,
                    c.seed + 4));
    // The softest mask edge of the fourteen frame designs.
    return 3.f * c.u;
}

// Fourteen designs in the order their templates are numbered; names[0] is used for landscape
// frames and names[1] for portrait frames.
const Design kFrameDesigns[14] = {
    {{"简约白框", "简约黑框"}, ClassicMat}, {{"典雅椭圆", "酒红椭圆"}, VelvetOval},
    {{"心心相印", "紫色心语"}, Hearts},     {{"罗马拱门", "砂岩拱门"}, MarbleArch},
    {{"怀旧胶片", "复古胶片"}, Film},       {{"手撕纸边", "牛皮纸边"}, TornPaper},
    {{"邮票记忆", "航空邮票"}, Stamp},      {{"原木相框", "胡桃木框"}, Wood},
    {{"花语", "春日花语"}, Floral},         {{"星空", "银河"}, NightSky},
    {{"中国红", "金玉满堂"}, ChineseRed},   {{"拍立得", "旅行日记"}, Instant},
    {{"欢乐派对", "生日派对"}, Party},      {{"冬日雪花", "圣诞雪夜"}, Snow},
};

// ---------------------------------------------------------------------------------------
// Photo-sticker frames: bolder and cuter, 320 x 240.

float StickerBear(QImage& layer, const Ctx& c) {
    const float u = c.u;  // one sticker pixel
    const Rgbf fur = Rgb(0xa8744au);
    Fill(layer, c, [&](int x, int y) {
        const float n = Noise2(x / (1.2f * u), y / (1.2f * u), c.seed) - 0.5f;
        const float m = Fbm2(x / (30.f * u), y / (30.f * u), 3, c.seed + 1) - 0.5f;
        return Shade(fur, 1.f + 0.12f * n + 0.15f * m);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // Stickers cut first and decorate afterwards, so ears, paws and the heart may cover the
    // window's edge. The dashed line runs 4u outside the window.
    Cut(p, RoundRect(c.win, 22 * u));
    p.setPen(QPen(Hex(0xf6e3c8), 3 * u, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-4 * u, -4 * u, 4 * u, 4 * u), 25 * u));
    p.setPen(Qt::NoPen);
    for (int side = 0; side < 2; ++side) {
        const QPointF ear(side ? c.w - 24 * u : 24 * u, 14 * u);
        p.setBrush(Hex(0x8a5a34));
        p.drawEllipse(ear, 22 * u, 22 * u);
        p.setBrush(Hex(0xf4b8a8));
        p.drawEllipse(ear, 12 * u, 12 * u);
        const QPointF paw(side ? c.w - 22 * u : 22 * u, c.h - 16 * u);
        p.setBrush(Hex(0x8a5a34));
        p.drawEllipse(paw, 20 * u, 15 * u);
        p.setBrush(Hex(0xf4d0b8));
        p.drawEllipse(paw + QPointF(0, 3 * u), 9 * u, 7 * u);
        for (int t = -1; t <= 1; ++t)
            p.drawEllipse(paw + QPointF(t * 8 * u, -8 * u), 3.5f * u, 3.5f * u);
    }
    p.setBrush(Hex(0xe84a5f));
    p.drawPath(HeartPath(QPointF(c.w / 2, c.h - 14 * u), 18 * u));
    return 0.8f * u;
}

float StickerCat(QImage& layer, const Ctx& c) {
    const float u = c.u;
    const Rgbf fur = Rgb(0xf2a65au);
    Fill(layer, c, [&](int x, int y) {
        const float stripe =
            0.5f + 0.5f * std::sin((x * 0.8f + y * 0.3f) / (6.f * u) +
                                   4.f * Fbm2(x / (40.f * u), y / (40.f * u), 3, c.seed));
        // Stripes run diagonally every 6u, wavered by broad noise, and the ramp sharpens them into
        // bands.
        return MixRgb(fur, Rgb(0xd97a2bu), Smooth(0.6f, 0.9f, stripe));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 20 * u));
    p.setPen(Qt::NoPen);
    for (int side = 0; side < 2; ++side) {
        const float x = side ? c.w - 34 * u : 34 * u, dir = side ? -1.f : 1.f;
        QPolygonF ear;
        ear << QPointF(x - dir * 26 * u, 30 * u) << QPointF(x - dir * 22 * u, -4 * u)
            << QPointF(x + dir * 6 * u, 24 * u);
        p.setBrush(Hex(0xd97a2b));
        p.drawPolygon(ear);
        QPolygonF inner;
        inner << QPointF(x - dir * 20 * u, 24 * u) << QPointF(x - dir * 18 * u, 6 * u)
              << QPointF(x - dir * 4 * u, 21 * u);
        p.setBrush(Hex(0xffc1cc));
        p.drawPolygon(inner);
        p.setPen(QPen(Hex(0x5d4037), 1.6f * u, Qt::SolidLine, Qt::RoundCap));
        for (int k = -1; k <= 1; ++k) {
            // Three whiskers per side around 55 percent of the height, fanning by 4u.
            const float y = c.h * 0.55f + k * 9 * u;
            const float x0 = side ? c.w - 4 * u : 4 * u, x1 = side ? c.w - 36 * u : 36 * u;
            p.drawLine(QPointF(x0, y + k * 4 * u), QPointF(x1, y));
        }
        p.setPen(Qt::NoPen);
    }
    // Paw prints along the bottom.
    p.setBrush(QColor(255, 255, 255, 210));
    for (int i = 0; i < 5; ++i) {
        // Five prints across the bottom, every other one 3u lower.
        const QPointF q(c.w * (0.18f + 0.16f * i), c.h - 12 * u + (i % 2) * 3 * u);
        p.drawEllipse(q, 5 * u, 4 * u);
        for (int t = -1; t <= 1; ++t)
            p.drawEllipse(q + QPointF(t * 4.5f * u, -6 * u), 2 * u, 2 * u);
    }
    return 0.8f * u;
}

float StickerRainbow(QImage& layer, const Ctx& c) {
    const float u = c.u;
    // Fills the whole layer directly, without Fill, so no area is skipped.
    layer.fill(Hex(0xcdeeff));
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bands[6] = {Hex(0xef5350), Hex(0xffa726), Hex(0xffee58),
                             Hex(0x66bb6a), Hex(0x42a5f5), Hex(0xab47bc)};
    // Six nested rounded rectangles from 27u down to 4.5u outside the window, each rounded by 22u
    // plus its distance so the bands stay even. The Cut then opens the window inside the innermost
    // band.
    for (int i = 0; i < 6; ++i) {
        const float d = (6 - i) * 4.5f * u;
        p.setPen(Qt::NoPen);
        p.setBrush(bands[i]);
        p.drawPath(RoundRect(c.win.adjusted(-d, -d, d, d), 22 * u + d));
    }
    Cut(p, RoundRect(c.win, 22 * u));
    auto cloud = [&](QPointF q, float s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 30));
        for (const QPointF& o :
             {QPointF(-1, 0.2), QPointF(0, -0.3), QPointF(1, 0.2), QPointF(0, 0.4)})
            p.drawEllipse(q + o * s + QPointF(1.5f * u, 2 * u), s * 0.75f, s * 0.6f);
        p.setBrush(Qt::white);
        for (const QPointF& o :
             {QPointF(-1, 0.2), QPointF(0, -0.3), QPointF(1, 0.2), QPointF(0, 0.4)})
            p.drawEllipse(q + o * s, s * 0.75f, s * 0.6f);
    };
    cloud(QPointF(22 * u, 18 * u), 12 * u);
    cloud(QPointF(c.w - 22 * u, c.h - 16 * u), 12 * u);
    cloud(QPointF(c.w - 18 * u, 14 * u), 8 * u);
    return 0.8f * u;
}

float StickerStrawberry(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        // 10u checks: pixels odd in both column and row take the strongest tone, pixels odd in one
        // take the middle tone, and the rest the palest.
        const bool a = (static_cast<int>(x / (10.f * u)) & 1) != 0,
                   b = (static_cast<int>(y / (10.f * u)) & 1) != 0;
        return a && b ? qRgb(244, 143, 177) : (a || b ? qRgb(250, 200, 216) : qRgb(255, 245, 248));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 16 * u));
    p.setPen(QPen(Qt::white, 4 * u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-2 * u, -2 * u, 2 * u, 2 * u), 18 * u));
    // A berry of size s centred at q and turned by angle, with nine seeds and a five-pointed top.
    auto berry = [&](QPointF q, float s, float angle) {
        p.save();
        p.translate(q);
        p.rotate(angle);
        QPainterPath body;
        body.moveTo(0, s * 0.6f);
        body.cubicTo(-s * 0.7f, s * 0.1f, -s * 0.55f, -s * 0.5f, 0, -s * 0.4f);
        body.cubicTo(s * 0.55f, -s * 0.5f, s * 0.7f, s * 0.1f, 0, s * 0.6f);
        QRadialGradient g(QPointF(-s * 0.15f, -s * 0.15f), s * 0.8f);
        g.setColorAt(0, Hex(0xff6b6b));
        g.setColorAt(1, Hex(0xc62828));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(body);
        p.setBrush(Hex(0xffeb99));
        for (int i = 0; i < 9; ++i)
            p.drawEllipse(QPointF((i % 3 - 1) * s * 0.2f, (i / 3) * s * 0.22f - s * 0.15f),
                          s * 0.03f, s * 0.05f);
        p.setBrush(Hex(0x43a047));
        p.drawPath(StarPath(QPointF(0, -s * 0.42f), s * 0.3f, s * 0.1f, 5));
        p.restore();
    };
    berry(QPointF(19 * u, 17 * u), 28 * u, -20);
    berry(QPointF(c.w - 19 * u, c.h - 17 * u), 28 * u, 20);
    berry(QPointF(c.w - 16 * u, 14 * u), 20 * u, 25);
    berry(QPointF(16 * u, c.h - 14 * u), 20 * u, -15);
    return 0.8f * u;
}

float StickerBubbles(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        return MixRgb(Rgb(0x7fd8f0u), Rgb(0x4f8fe8u),
                      static_cast<float>(y) / c.h * 0.8f + static_cast<float>(x) / c.w * 0.2f);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 22 * u));
    Rng rng(c.seed);
    // Drawn after the Cut and kept off keep only, so bubbles may cover the 8u strip of window
    // around keep, but never keep itself.
    Scatter(rng, c, c.keep, 26, 8 * u, 30 * u, [&](QPointF q, float size) {
        const float r = size / 2;
        QRadialGradient g(q, r);
        g.setColorAt(0, QColor(255, 255, 255, 30));
        g.setColorAt(0.8, QColor(255, 255, 255, 70));
        g.setColorAt(1, QColor(255, 255, 255, 200));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(q, r, r);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(q + QPointF(-r * 0.4f, -r * 0.4f), r * 0.18f, r * 0.12f);
    });
    return 0.8f * u;
}

float StickerHearts(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        return MixRgb(Rgb(0xff8fabu), Rgb(0xff4d7au), static_cast<float>(x + y) / (c.w + c.h));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 20 * u));
    p.setPen(QPen(Qt::white, 3 * u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-1.5f * u, -1.5f * u, 1.5f * u, 1.5f * u), 21 * u));
    // A chain of small hearts all round.
    const QRectF ring =
        c.win.adjusted(-c.win.left() / 2, -c.win.top() / 2, c.win.left() / 2, c.win.top() / 2);
    const float pitch = 22 * u;
    int k = 0;
    auto put = [&](QPointF q) {
        DrawGlossyHeart(p, q, 14 * u, k++ % 2 ? Hex(0xffffff) : Hex(0xd81b60));
    };
    // Rows every 22 along the top and bottom, then columns between them; k alternates the two
    // colours in drawing order.
    for (float x = ring.left(); x <= ring.right(); x += pitch) {
        put(QPointF(x, ring.top()));
        put(QPointF(x, ring.bottom()));
    }
    for (float y = ring.top() + pitch; y < ring.bottom() - pitch / 2; y += pitch) {
        put(QPointF(ring.left(), y));
        put(QPointF(ring.right(), y));
    }
    DrawGlossyHeart(p, QPointF(c.w - 20 * u, c.h - 20 * u), 34 * u, Hex(0xe53950));
    return 0.8f * u;
}

float StickerStars(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        const float n = Fbm2(x / (60.f * u), y / (60.f * u), 4, c.seed);
        return MixRgb(Rgb(0x3a1c71u), Rgb(0x7b3fa8u),
                      Clamp01(static_cast<float>(y) / c.h * 0.6f + n * 0.5f));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 18 * u));
    Rng rng(c.seed);
    // Centres are kept so that each star's size box misses keep; drawn after the Cut, stars may
    // lie on the window's slack.
    Scatter(rng, c, c.keep, 34, 6 * u, 22 * u, [&](QPointF q, float size) {
        DrawGlossyStar(p, q, size / 2, rng.below(3) ? Hex(0xffd54f) : Hex(0xffffff));
    });
    DrawGlossyStar(p, QPointF(20 * u, 18 * u), 16 * u, Hex(0xffca28));
    return 0.8f * u;
}

float StickerCandy(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        // Diagonal stripes 12u wide alternate by the parity of floor((x + y) / 12u).
        const int k = static_cast<int>(std::floor((x + y) / (12.f * u)));
        return (k & 1) ? qRgb(255, 255, 255) : qRgb(255, 128, 171);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 20 * u));
    p.setPen(QPen(Hex(0xff4081), 3 * u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-1.5f * u, -1.5f * u, 1.5f * u, 1.5f * u), 21 * u));
    auto lolly = [&](QPointF q, float r, QColor col, float stickAngle) {
        p.setPen(QPen(Hex(0xfafafa), 4 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(q, q + QPointF(std::cos(stickAngle), std::sin(stickAngle)) * (r * 2.2f));
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawEllipse(q, r, r);
        p.setPen(QPen(Qt::white, r * 0.22f, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath spiral;
        for (int i = 0; i <= 60; ++i) {
            const float t = i / 60.f, a = t * 4.f * kPi, rr = r * 0.85f * t;
            const QPointF s = q + QPointF(std::cos(a) * rr, std::sin(a) * rr);
            if (i == 0)
                spiral.moveTo(s);
            else
                spiral.lineTo(s);
        }
        p.drawPath(spiral);
    };
    lolly(QPointF(20 * u, 18 * u), 15 * u, Hex(0x7c4dff), 2.3f);
    lolly(QPointF(c.w - 20 * u, c.h - 18 * u), 15 * u, Hex(0x00bfa5), -0.8f);
    return 0.8f * u;
}

float StickerComic(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        // Halftone dots that grow towards the corners.
        const float cell = 7.f * u;
        // Each 7u cell has a dot at its centre whose radius grows with the distance from the
        // canvas centre, from 0 there to half a cell at the corners.
        const float cx = (std::floor(x / cell) + 0.5f) * cell,
                    cy = (std::floor(y / cell) + 0.5f) * cell;
        const float d = std::hypot(x - cx, y - cy);
        const float corner =
            std::hypot(x - c.w / 2.f, y - c.h / 2.f) / std::hypot(c.w / 2.f, c.h / 2.f);
        const float r = cell * 0.5f * corner;
        return d < r ? qRgb(255, 112, 67) : qRgb(255, 230, 90);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 1.f));
    p.setPen(QPen(Hex(0x212121), 4 * u));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.win.adjusted(-2 * u, -2 * u, 2 * u, 2 * u));
    // A burst in the top right with a shout.
    const QPointF bc(c.w - 30 * u, 22 * u);
    QPolygonF burst;
    Rng rng(c.seed);
    for (int i = 0; i < 24; ++i) {
        // 24 points alternating between radius 27u and 16u, jittered by 0.85 to 1.1 and stretched
        // 1.25 times across.
        const float a = i * kPi / 12,
                    r = (i % 2 ? 16.f : 27.f) * u * static_cast<float>(rng.range(0.85, 1.1));
        burst << bc + QPointF(std::cos(a) * r * 1.25f, std::sin(a) * r);
    }
    QPainterPath bp;
    bp.addPolygon(burst);
    bp.closeSubpath();
    // The burst may reach over the window's edge, never over the picture.
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, c.w, c.h));
    QPainterPath keepPath;
    keepPath.addRect(c.keep.adjusted(-2 * u, -2 * u, 2 * u, 2 * u));
    // Clipped to the canvas less keep grown by 2u, so the burst and its word may cover the
    // window's slack but not keep.
    p.setClipPath(outside.subtracted(keepPath));
    p.setPen(QPen(Hex(0x212121), 2.5f * u));
    p.setBrush(Hex(0xffffff));
    p.drawPath(bp);
    p.setPen(Hex(0xe53935));
    p.setFont(CjkFont(19 * u, true));
    p.drawText(QRectF(bc.x() - 24 * u, bc.y() - 14 * u, 48 * u, 28 * u), Qt::AlignCenter,
               QStringLiteral("哇!"));
    return 0.8f * u;
}

float StickerWreath(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        return Shade(Rgb(0xeaf5df),
                     1.f + 0.06f * (Fbm2(x / (40.f * u), y / (40.f * u), 3, c.seed) - 0.5f));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // A superellipse of exponent 4 through keep's corners grown by 4u: a = (116 + 4) * 2^(1/4) =
    // 142.7 and b = (86 + 4) * 2^(1/4) = 107.
    const float n = 4.f, f = std::pow(2.f, 1.f / n);
    const float a = (c.keep.width() / 2 + 4 * u) * f, b = (c.keep.height() / 2 + 4 * u) * f;
    const QPointF ctr = c.centre();
    Rng rng(c.seed);
    const QColor petals[3] = {Hex(0xf06292), Hex(0xffffff), Hex(0xffb74d)};
    // Returns the point on that curve at angle t, pushed out by grow; the signed power 2 / n keeps
    // each quadrant's sign.
    auto onRing = [&](float t, float grow) {
        const float ct = std::cos(t), st = std::sin(t);
        return ctr + QPointF((a + grow) * std::copysign(std::pow(std::fabs(ct), 2.f / n), ct),
                             (b + grow) * std::copysign(std::pow(std::fabs(st), 2.f / n), st));
    };
    // Leaves and buds round the oval, tucked under the opening's edge.
    for (int i = 0; i < 64; ++i) {
        const float t = i * 2.f * kPi / 64;
        DrawLeaf(p, onRing(t, 2 * u), rng.range(11, 16) * u, t + kPi / 2 + rng.range(-0.6f, 0.6f),
                 Hex(0x558b2f));
    }
    for (int i = 0; i < 20; ++i) {
        const float t = i * 2.f * kPi / 20 + 0.1f;
        DrawBlossom(p, onRing(t, 5 * u), rng.range(6, 8) * u, petals[i % 3], Hex(0xffd54f),
                    rng.range(0, 6.f));
    }
    // Cut on the same curve only after the leaves and buds are drawn.
    Cut(p, SuperEllipse(ctr, a, b, n));
    // Bigger blossoms fill the four corners.
    for (int k = 0; k < 4; ++k) {
        // Corner blossoms sit 17 from the sides and 15 from the top and bottom.
        const QPointF q(k % 2 ? c.w - 17 * u : 17 * u, k / 2 ? c.h - 15 * u : 15 * u);
        DrawLeaf(p, q, 18 * u, k % 2 ? kPi * 0.9f : 0.1f, Hex(0x558b2f));
        DrawBlossom(p, q, 13 * u, petals[k % 3], Hex(0xffd54f), k * 0.7f);
    }
    return 0.8f * u;
}

float StickerSakura(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int, int y) {
        return MixRgb(Rgb(0xfff0f5u), Rgb(0xf8c8dcu), static_cast<float>(y) / c.h);
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Cut(p, RoundRect(c.win, 14 * u));
    p.setPen(QPen(Hex(0xf48fb1), 2 * u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-3 * u, -3 * u, 3 * u, 3 * u), 16 * u));
    auto branch = [&](QPointF from, QPointF to, QPointF bend) {
        QPainterPath b;
        b.moveTo(from);
        b.quadTo(bend, to);
        p.setPen(QPen(Hex(0x6d4c41), 4 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(b);
        // Seeded by the branch's start x (0 or the width), so the two branches differ.
        Rng rng(c.seed + static_cast<uint32_t>(from.x()));
        for (int i = 1; i <= 6; ++i) {
            const float t = i / 6.5f;
            // Blossoms sit on the quadratic curve at t = i / 6.5, short of its end at t = 1.
            const QPointF q = from * ((1 - t) * (1 - t)) + bend * (2 * t * (1 - t)) + to * (t * t);
            DrawBlossom(p, q + QPointF(rng.range(-4, 4) * u, rng.range(-4, 4) * u),
                        rng.range(6, 10) * u, i % 2 ? Hex(0xf8bbd0) : Hex(0xfce4ec), Hex(0xe91e63),
                        rng.range(0, 6.f), 5, true);
        }
    };
    branch(QPointF(0, 6 * u), QPointF(c.w * 0.55f, 10 * u), QPointF(c.w * 0.2f, 20 * u));
    branch(QPointF(c.w, c.h - 8 * u), QPointF(c.w * 0.5f, c.h - 10 * u),
           QPointF(c.w * 0.8f, c.h - 22 * u));
    Rng rng(c.seed);
    // 18 petals clear of keep, drawn after the Cut, so they may lie on the window's slack.
    Scatter(rng, c, c.keep, 18, 5 * u, 9 * u, [&](QPointF q, float size) {
        p.save();
        p.translate(q);
        p.rotate(rng.range(0, 360));
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xf48fb1, 220));
        p.drawEllipse(QPointF(0, 0), size * 0.5f, size * 0.3f);
        p.restore();
    });
    return 0.8f * u;
}

float StickerFriends(QImage& layer, const Ctx& c) {
    const float u = c.u;
    Fill(layer, c, [&](int x, int y) {
        return Shade(Rgb(0xfff59du),
                     1.f + 0.05f * (Fbm2(x / (30.f * u), y / (30.f * u), 3, c.seed) - 0.5f));
    });
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    Rng rng(c.seed);
    // Drawn before the Cut and kept clear of the whole window.
    Scatter(rng, c, c.win, 22, 6 * u, 14 * u, [&](QPointF q, float size) {
        p.setPen(QPen(rng.below(2) ? Hex(0x42a5f5) : Hex(0xef5350), 1.6f * u));
        p.setBrush(Qt::NoBrush);
        p.drawPath(StarPath(q, size / 2, size / 4, 5, static_cast<float>(rng.range(0, 1))));
    });
    Cut(p, RoundRect(c.win, 16 * u));
    p.setPen(QPen(Hex(0x42a5f5), 3 * u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundRect(c.win.adjusted(-1.5f * u, -1.5f * u, 1.5f * u, 1.5f * u), 17 * u));
    // A ribbon banner along the bottom edge, below the open area.
    const float top = c.keep.bottom() + 2 * u, bot = c.h - 3 * u;
    const float bw = 150 * u;
    const QRectF body(c.w / 2 - bw / 2, top, bw, bot - top);
    for (int side = 0; side < 2; ++side) {
        const float x = side ? body.right() - 4 * u : body.left() + 4 * u, d = side ? 1.f : -1.f;
        QPolygonF tail;
        tail << QPointF(x, top + 4 * u) << QPointF(x + d * 28 * u, top + 4 * u)
             << QPointF(x + d * 20 * u, (top + bot) / 2 + 2 * u) << QPointF(x + d * 28 * u, bot)
             << QPointF(x, bot);
        p.setPen(Qt::NoPen);
        p.setBrush(Hex(0xc62828));
        p.drawPolygon(tail);
    }
    p.setBrush(Hex(0xe53935));
    p.drawRect(body);
    p.setPen(Qt::white);
    p.setFont(CjkFont((bot - top) * 0.78f, true));
    p.drawText(body, Qt::AlignCenter, QStringLiteral("好朋友 · 一起玩"));
    return 0.8f * u;
}

// variant is passed on to the reused frame designs; Stamp gets 1 for its airmail look.
struct StickerDesign {
    const char* name;
    float (*draw)(QImage& layer, const Ctx& c);
    int variant;
};

// Film and Stamp are frame designs drawn at sticker geometry; MakeFrames gives them their own u.
const StickerDesign kStickerDesigns[14] = {
    {"小熊", StickerBear, 0},    {"猫咪", StickerCat, 0},
    {"彩虹", StickerRainbow, 0}, {"草莓", StickerStrawberry, 0},
    {"泡泡", StickerBubbles, 0}, {"爱心", StickerHearts, 0},
    {"星光", StickerStars, 0},   {"糖果", StickerCandy, 0},
    {"漫画", StickerComic, 0},   {"花环", StickerWreath, 0},
    {"胶片", Film, 0},           {"邮票", Stamp, 1},
    {"樱花", StickerSakura, 0},  {"好朋友", StickerFriends, 0},
};

// Paints one design into a transparent premultiplied layer, splits it with the design's softness,
// and checks every mask pixel before returning picture and mask.
PictureAndMask Render(float (*draw)(QImage&, const Ctx&), const Ctx& c, const char* name) {
    QImage layer(c.w, c.h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const float soften = draw(layer, c);
    PictureAndMask pm = SplitLayer(layer, soften);
    // The border covers the picture's edge: nothing opens outside the picture less the
    // overlap, and the canvas beyond the picture stays hidden.
    const QRect picture = c.picture.toAlignedRect();
    const QRect inner = picture.adjusted(kOverlap, kOverlap, -kOverlap, -kOverlap);
    for (int y = 0; y < c.h; ++y) {
        const uchar* m = pm.mask.constScanLine(y);
        for (int x = 0; x < c.w; ++x) {
            // Mask values below 128 count as open and must lie within the picture less kOverlap;
            // outside the picture, values must be at least 250. Landscape: x = 115 lies in the
            // picture (112..915) but not in inner, so its mask must be at least 128, and x = 100
            // must be at least 250. On stickers the picture is the whole canvas, so only the first
            // rule applies.
            const bool opens = m[x] < 128 && !inner.contains(x, y);
            // The first offending pixel throws, and the message names the frame, the mask value
            // and the position.
            if (opens || (m[x] < 250 && !picture.contains(x, y)))
                throw std::logic_error(std::string("frame \"") + name +
                                       "\" leaves the picture's edge open (mask " +
                                       std::to_string(m[x]) + " at " + std::to_string(x) + "," +
                                       std::to_string(y) + ")");
        }
    }
    return pm;
}

}  // namespace

// Canvas size for each kind; any other value gives an empty size.
QSize FrameSize(FrameKind kind) {
    switch (kind) {
        case FrameKind::Landscape:
            return {1024, 768};
        case FrameKind::Portrait:
            return {768, 1024};
        case FrameKind::Sticker:
            return {320, 240};
    }
    return {};
}

// Landscape pictures are 804 x 600 with borders of 112 and 84 pixels; portrait is the same turned;
// on stickers the picture covers the whole canvas.
QRectF PictureRect(FrameKind kind) {
    switch (kind) {
        case FrameKind::Landscape:
            return QRectF(QPointF(112, 84), QPointF(916, 684));
        case FrameKind::Portrait:
            return QRectF(QPointF(84, 112), QPointF(684, 916));
        case FrameKind::Sticker:
            return QRectF(0, 0, 320, 240);
    }
    return {};
}

// Builds the base Ctx for kind, then renders each of its 14 designs with a copy that carries its
// own seed and, for stickers, its variant.
std::vector<FrameItem> MakeFrames(FrameKind kind) {
    const QSize size = FrameSize(kind);
    Ctx c;
    c.w = size.width();
    c.h = size.height();
    c.picture = PictureRect(kind);
    std::vector<FrameItem> out;
    if (kind == FrameKind::Sticker) {
        // The camera picture fills the sticker; the designs open a window in its middle.
        c.u = c.h / 240.f;
        c.keep = QRectF(QPointF(44, 34), QPointF(276, 206));
        const float slack = 8.f * c.u;
        c.win = c.keep.adjusted(-slack, -slack, slack, slack);
        c.skip = c.keep.adjusted(3, 3, -3, -3);
        for (int i = 0; i < 14; ++i) {
            const StickerDesign& d = kStickerDesigns[i];
            Ctx ci = c;
            ci.variant = d.variant;
            // Seeds run 3000, 3017, 3034 and so on.
            ci.seed = 3000u + 17u * i;
            // The picture-frame designs reused here count in 768-high units.
            if (d.draw == Film || d.draw == Stamp) ci.u = c.h / 768.f * 1.9f;
            out.push_back({QString::fromUtf8(d.name), Render(d.draw, ci, d.name)});
        }
        return out;
    }
    // 768 / 768 = 1 for both frame kinds.
    c.u = std::min<float>(c.w, c.h) / 768.f;
    c.keep = c.picture;
    // The window lies kOverlap inside the picture, so the border covers the picture's outer 8
    // pixels.
    c.win = c.keep.adjusted(kOverlap, kOverlap, -kOverlap, -kOverlap);
    // Deep enough in for the roundest corner and the most ragged edge of a window.
    c.skip = c.win.adjusted(12 * c.u, 12 * c.u, -12 * c.u, -12 * c.u);
    // Portrait frames take each design's variant 1 and its second name.
    c.variant = kind == FrameKind::Portrait ? 1 : 0;
    for (int i = 0; i < 14; ++i) {
        const Design& d = kFrameDesigns[i];
        Ctx ci = c;
        // Landscape seeds are 1000 + 31 * i and portrait ones are 500 higher, so design 3 gets
        // 1093 and 1593.
        ci.seed = 1000u + 31u * i + (kind == FrameKind::Portrait ? 500u : 0u);
        const char* name = d.names[c.variant];
        out.push_back({QString::fromUtf8(name), Render(d.draw, ci, name)});
    }
    return out;
}

}  // namespace demo
