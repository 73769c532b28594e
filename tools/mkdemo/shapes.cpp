/*
 * Builds the reusable vector shapes and decorations that the stamps and frames draw. Path builders
 * (heart, star, superellipse, torn and perforated rectangles) return a QPainterPath in the
 * caller's coordinates and keep no state. The Draw* helpers paint straight onto a caller's
 * QPainter, each between save() and restore() so the caller's pen, brush and composition mode come
 * back unchanged. Cut punches antialiased transparent holes into whatever the painter has already
 * drawn.
 */
#include "tools/mkdemo/shapes.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace demo {

// Pixel size is rounded and clamped to at least 1, so a request of 0.3 still yields a 1-pixel
// font. Hinting is turned off so glyph outlines scale evenly with the size and don't snap to the
// pixel grid.
QFont CjkFont(float pixelSize, bool bold) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPainterPath HeartPath(QPointF c, float size) {
    // s is half the width: the lobes reach c.x ± s, so the heart is exactly `size` wide. The tip
    // sits at c.y + 0.95s and the dip between the lobes at c.y − 0.55s. The four cubics run tip →
    // left lobe → dip → right lobe → tip, mirrored about x = c.x.
    const float s = size / 2.f;
    QPainterPath p;
    p.moveTo(c.x(), c.y() + s * 0.95f);
    p.cubicTo(c.x() - s * 0.2f, c.y() + s * 0.75f, c.x() - s, c.y() + s * 0.25f, c.x() - s,
              c.y() - s * 0.3f);
    p.cubicTo(c.x() - s, c.y() - s * 0.85f, c.x() - s * 0.35f, c.y() - s * 1.05f, c.x(),
              c.y() - s * 0.55f);
    p.cubicTo(c.x() + s * 0.35f, c.y() - s * 1.05f, c.x() + s, c.y() - s * 0.85f, c.x() + s,
              c.y() - s * 0.3f);
    p.cubicTo(c.x() + s, c.y() + s * 0.25f, c.x() + s * 0.2f, c.y() + s * 0.75f, c.x(),
              c.y() + s * 0.95f);
    p.closeSubpath();
    return p;
}

QPainterPath StarPath(QPointF c, float outer, float inner, int points, float rotation) {
    QPolygonF poly;
    // Emits 2·points vertices, alternating outer and inner radius, each π/points apart; the −π/2
    // offset puts the first outer point straight up on the y-down canvas. With points = 5 a vertex
    // falls every 36°.
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation - kPi / 2 + i * kPi / points;
        const float r = i % 2 ? inner : outer;
        poly << QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r);
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

QPainterPath SuperEllipse(QPointF c, float a, float b, float n) {
    QPolygonF poly;
    const int steps = 720;
    for (int i = 0; i < steps; ++i) {
        const float t = i * 2.f * kPi / steps;
        const float ct = std::cos(t), st = std::sin(t);
        // Signed powers of cos and sin with exponent 2/n satisfy |x/a|^n + |y/b|^n = 1: n = 2
        // gives an ellipse and larger n a squarer shape. The 720 steps place a vertex every half
        // degree.
        const float x = a * std::copysign(std::pow(std::fabs(ct), 2.f / n), ct);
        const float y = b * std::copysign(std::pow(std::fabs(st), 2.f / n), st);
        poly << QPointF(c.x() + x, c.y() + y);
    }
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

QPainterPath TornRect(const QRectF& r, float amp, float step, uint32_t seed) {
    QPolygonF poly;
    auto edge = [&](QPointF a, QPointF b, QPointF outward, uint32_t s) {
        const float len = static_cast<float>(std::hypot(b.x() - a.x(), b.y() - a.y()));
        // Each edge gets at least 2 samples, about `step` pixels apart: a 60-pixel edge with step
        // 3 gives 20. Since t stops short of 1, every corner is emitted once, as the first point
        // of the edge that starts there.
        const int n = std::max(2, static_cast<int>(len / step));
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / n;
            // Both noise terms are centred on 0.5, so a value of 0.5 leaves the point on the
            // straight edge. The Fbm1 term varies slowly (one unit per 6·step of length) and makes
            // the broad tear, while the Noise1 term adds finer jitter at 0.8·amp.
            const float d = (Fbm1(t * len / (step * 6.f), 3, s) - 0.5f) * 2.f * amp +
                            (Noise1(t * len / step * 0.9f, s + 5) - 0.5f) * amp * 0.8f;
            poly << QPointF(a.x() + (b.x() - a.x()) * t + outward.x() * d,
                            a.y() + (b.y() - a.y()) * t + outward.y() * d);
        }
    };
    // Edges are walked clockwise so the points form one closed outline, each edge with its own
    // seed so no two sides repeat the same tear.
    edge(r.topLeft(), r.topRight(), {0, -1}, seed);
    edge(r.topRight(), r.bottomRight(), {1, 0}, seed + 1);
    edge(r.bottomRight(), r.bottomLeft(), {0, 1}, seed + 2);
    edge(r.bottomLeft(), r.topLeft(), {-1, 0}, seed + 3);
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return p;
}

QPainterPath PerforatedRect(const QRectF& r, float holeRadius, float pitch) {
    QPainterPath p;
    p.addRect(r);
    QPainterPath holes;
    auto row = [&](QPointF a, QPointF b) {
        const float len = static_cast<float>(std::hypot(b.x() - a.x(), b.y() - a.y()));
        // Rounding len/pitch sets the hole count, and i runs from 0 to n inclusive so both corners
        // get a hole. For a 100-pixel edge with pitch 12, n = 8 and 9 holes land 12.5 px apart.
        // Corner holes come from two rows and overlap, which the subtraction absorbs.
        const int n = std::max(1, static_cast<int>(std::lround(len / pitch)));
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            holes.addEllipse(QPointF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t),
                             holeRadius, holeRadius);
        }
    };
    row(r.topLeft(), r.topRight());
    row(r.bottomLeft(), r.bottomRight());
    row(r.topLeft(), r.bottomLeft());
    row(r.topRight(), r.bottomRight());
    // The holes are centred on the edge line, so about half of each one lies outside the rectangle
    // and the subtraction leaves semicircular bites.
    return p.subtracted(holes);
}

void Cut(QPainter& p, const QPainterPath& path) {
    p.save();
    // Clear mode makes every covered pixel transparent whatever the fill colour, with partial
    // coverage at antialiased edges. save/restore puts the caller's composition mode back.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(path, Qt::black);
    p.restore();
}

void DrawBlossom(QPainter& p, QPointF c, float r, QColor petal, QColor centre, float rotation,
                 int petals, bool notched) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < petals; ++i) {
        const float a = rotation + i * 2.f * kPi / petals;
        QPainterPath pp;
        // Each petal is built at the origin pointing along +x and then rotated into place.
        // Blossoms with more than 6 petals get narrower petals (0.34r instead of 0.62r) so they
        // don't pile up.
        const float len = r, wid = r * (petals > 6 ? 0.34f : 0.62f);
        pp.moveTo(0, 0);
        pp.cubicTo(len * 0.3f, -wid * 0.9f, len * 0.95f, -wid * 0.8f, len, -wid * 0.15f);
        // The notch pulls the tip inward to 0.86·len, giving the petal a V-shaped end.
        if (notched) pp.lineTo(len * 0.86f, 0);
        pp.lineTo(len, wid * 0.15f);
        pp.cubicTo(len * 0.95f, wid * 0.8f, len * 0.3f, wid * 0.9f, 0, 0);
        QTransform tr;
        tr.translate(c.x(), c.y());
        tr.rotateRadians(a);
        // The gradient is in canvas coordinates, centred on the blossom, so every petal is darker
        // near the middle and lighter at its tip whatever its angle.
        QRadialGradient g(c, r);
        g.setColorAt(0, petal.darker(118));
        g.setColorAt(0.5, petal);
        g.setColorAt(1, petal.lighter(110));
        p.setBrush(g);
        p.drawPath(tr.map(pp));
    }
    QRadialGradient cg(c - QPointF(r * 0.06f, r * 0.06f), r * 0.28f);
    cg.setColorAt(0, centre.lighter(130));
    cg.setColorAt(1, centre);
    p.setBrush(cg);
    p.drawEllipse(c, r * 0.22f, r * 0.22f);
    p.restore();
}

void DrawLeaf(QPainter& p, QPointF base, float length, float angle, QColor col) {
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3f, -length * 0.28f, length * 0.75f, -length * 0.22f, length, 0);
    leaf.cubicTo(length * 0.75f, length * 0.22f, length * 0.3f, length * 0.28f, 0, 0);
    QTransform tr;
    tr.translate(base.x(), base.y());
    tr.rotateRadians(angle);
    p.save();
    p.setPen(Qt::NoPen);
    // The gradient runs across the leaf's width between two mapped points, so one side is light
    // and the other dark at any rotation. The midrib stops at 0.85·length, short of the tip.
    QLinearGradient g(tr.map(QPointF(0, -length * 0.2f)), tr.map(QPointF(0, length * 0.2f)));
    g.setColorAt(0, col.lighter(120));
    g.setColorAt(1, col.darker(120));
    p.setBrush(g);
    p.drawPath(tr.map(leaf));
    p.setPen(QPen(col.darker(140), std::max(0.6f, length * 0.025f)));
    p.drawLine(tr.map(QPointF(0, 0)), tr.map(QPointF(length * 0.85f, 0)));
    p.restore();
}

void DrawSnowflake(QPainter& p, QPointF c, float r, QColor col, float rotation) {
    p.save();
    p.setPen(QPen(col, std::max(0.8f, r * 0.09f), Qt::SolidLine, Qt::RoundCap));
    // Six arms, 60° apart. Each arm has two pairs of side branches at ±45°: longer ones (0.32r) at
    // 0.45r along the arm and shorter ones (0.22r) at 0.72r.
    for (int i = 0; i < 6; ++i) {
        const float a = rotation + i * kPi / 3;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c, c + d * r);
        for (float t : {0.45f, 0.72f}) {
            const QPointF m = c + d * (r * t);
            const float bl = r * (t < 0.5f ? 0.32f : 0.22f);
            for (int side = -1; side <= 1; side += 2) {
                const float b = a + side * kPi / 4;
                p.drawLine(m, m + QPointF(std::cos(b), std::sin(b)) * bl);
            }
        }
    }
    p.restore();
}

void DrawBalloon(QPainter& p, QPointF c, float r, QColor col, float stringLength) {
    p.save();
    p.setPen(QPen(QColor(120, 120, 120, 200), std::max(0.8f, r * 0.03f)));
    // The string is drawn before the body so the body covers its top. It starts at 1.2r below the
    // centre, and its two control points swing it left then right.
    QPainterPath str;
    str.moveTo(c.x(), c.y() + r * 1.2f);
    str.cubicTo(c.x() - r * 0.3f, c.y() + r * 1.2f + stringLength * 0.3f, c.x() + r * 0.3f,
                c.y() + r * 1.2f + stringLength * 0.6f, c.x(), c.y() + r * 1.2f + stringLength);
    p.setBrush(Qt::NoBrush);
    p.drawPath(str);
    p.setPen(Qt::NoPen);
    QRadialGradient g(c - QPointF(r * 0.35f, r * 0.4f), r * 1.4f);
    g.setColorAt(0, col.lighter(150));
    g.setColorAt(0.5, col);
    g.setColorAt(1, col.darker(135));
    p.setBrush(g);
    // The body reaches 1.1r below the centre, and the knot triangle spans 1.08r to 1.24r, bridging
    // the body to the string's start at 1.2r.
    p.drawEllipse(c, r * 0.88f, r * 1.1f);
    QPolygonF knot;
    knot << QPointF(c.x(), c.y() + r * 1.08f) << QPointF(c.x() - r * 0.12f, c.y() + r * 1.24f)
         << QPointF(c.x() + r * 0.12f, c.y() + r * 1.24f);
    p.setBrush(col.darker(130));
    p.drawPolygon(knot);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(c + QPointF(-r * 0.35f, -r * 0.5f), r * 0.14f, r * 0.24f);
    p.restore();
}

void DrawGlossyHeart(QPainter& p, QPointF c, float size, QColor col) {
    p.save();
    p.setPen(Qt::NoPen);
    const QPainterPath heart = HeartPath(c, size);
    // The gradient centre is moved up and left of the middle, so the light falls on the upper-left
    // lobe, where the white highlight ellipse also sits.
    QRadialGradient g(c + QPointF(-size * 0.18f, -size * 0.22f), size * 0.75f);
    g.setColorAt(0, col.lighter(140));
    g.setColorAt(0.6, col);
    g.setColorAt(1, col.darker(130));
    p.setBrush(g);
    p.drawPath(heart);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(c + QPointF(-size * 0.24f, -size * 0.22f), size * 0.09f, size * 0.06f);
    p.restore();
}

void DrawGlossyStar(QPainter& p, QPointF c, float r, QColor col) {
    p.save();
    p.setPen(Qt::NoPen);
    // As with the heart, the highlight centre is moved up and left. The star's inner radius is
    // 0.48 of the outer.
    QRadialGradient g(c + QPointF(-r * 0.2f, -r * 0.25f), r * 1.1f);
    g.setColorAt(0, col.lighter(150));
    g.setColorAt(0.55, col);
    g.setColorAt(1, col.darker(125));
    p.setBrush(g);
    p.drawPath(StarPath(c, r, r * 0.48f, 5));
    p.restore();
}

}  // namespace demo
