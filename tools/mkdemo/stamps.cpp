/*
 * Renders the fixed set of sticker stamps: each entry in MakeStamps' table selects one drawing
 * routine, which paints onto a transparent square of side kStampSize. The routines use the shared
 * shapes and work in fractions of S, so they scale with kStampSize. The two seal routines end the
 * painter and then darken their own pixels with a noise texture. MakeStamps then adds an offset
 * blurred shadow under each drawing and hands the result to SplitLayer along with its name.
 */
#include "tools/mkdemo/stamps.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

#include "tools/mkdemo/shapes.h"

namespace demo {

namespace {

constexpr float S = kStampSize;

// Ink that did not take everywhere: the look of a hand-pressed seal.
void InkTexture(QImage& img, uint32_t seed) {
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const float n = Fbm2(x / 3.f, y / 3.f, 3, seed);
            // A noise value below 0.2 dims the pixel to 0.55. Otherwise the factor is 0.75 plus a
            // quarter of Smooth's result, rising as n passes from 0.22 to 0.32. With n = 0.1, a
            // pixel of alpha 200 becomes 110.
            const float k = Smooth(0.22f, 0.32f, n) * 0.25f + 0.75f;
            const float m = n < 0.2f ? 0.55f : k;
            const QRgb v = line[x];  // premultiplied: scale all four channels alike
            line[x] = qRgba(static_cast<int>(qRed(v) * m), static_cast<int>(qGreen(v) * m),
                            static_cast<int>(qBlue(v) * m), static_cast<int>(qAlpha(v) * m));
        }
    }
}

// The heart is shifted 6 px down, which lowers its drawn shape within the square.
void Heart(QPainter& p) { DrawGlossyHeart(p, QPointF(S / 2, S / 2 + 6), S * 0.8f, Hex(0xe53950)); }

void Star(QPainter& p) {
    QRadialGradient glow(QPointF(S / 2, S / 2), S * 0.5f);
    glow.setColorAt(0, QColor(255, 236, 150, 150));
    glow.setColorAt(1, QColor(255, 236, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(S / 2, S / 2), S * 0.5f, S * 0.5f);
    // The outline below uses the same centre, radius and 0.48 inner ratio as DrawGlossyStar, so
    // the stroke lies exactly on the edge of the fill.
    DrawGlossyStar(p, QPointF(S / 2, S / 2 + 8), S * 0.44f, Hex(0xffc107));
    p.setPen(QPen(Hex(0xb26a00), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(StarPath(QPointF(S / 2, S / 2 + 8), S * 0.44f, S * 0.44f * 0.48f, 5));
}

void Flower(QPainter& p) {
    DrawLeaf(p, QPointF(S / 2, S / 2), S * 0.46f, 0.6f, Hex(0x4caf50));
    DrawLeaf(p, QPointF(S / 2, S / 2), S * 0.42f, 2.6f, Hex(0x43a047));
    DrawBlossom(p, QPointF(S / 2, S / 2), S * 0.38f, Hex(0xf06292), Hex(0xffca28), 0.2f, 8, true);
    DrawBlossom(p, QPointF(S / 2, S / 2), S * 0.2f, Hex(0xf8bbd0), Hex(0xffca28), 0.6f, 8, true);
}

void Sun(QPainter& p) {
    const QPointF c(S / 2, S / 2);
    p.setPen(Qt::NoPen);
    // Twelve rays, 30° apart, alternate between 0.48·S and 0.42·S long. Each base spans ±0.16 rad
    // at radius 0.3·S, the same radius as the disc drawn over them, which hides where the rays
    // start.
    for (int i = 0; i < 12; ++i) {
        const float a = i * kPi / 6;
        QPolygonF ray;
        ray << c + QPointF(std::cos(a - 0.16f), std::sin(a - 0.16f)) * (S * 0.3f)
            << c + QPointF(std::cos(a), std::sin(a)) * (S * (i % 2 ? 0.42f : 0.48f))
            << c + QPointF(std::cos(a + 0.16f), std::sin(a + 0.16f)) * (S * 0.3f);
        p.setBrush(i % 2 ? Hex(0xffb300) : Hex(0xff8f00));
        p.drawPolygon(ray);
    }
    QRadialGradient g(c - QPointF(S * 0.08f, S * 0.1f), S * 0.4f);
    g.setColorAt(0, Hex(0xfff59d));
    g.setColorAt(1, Hex(0xffc107));
    p.setBrush(g);
    p.drawEllipse(c, S * 0.3f, S * 0.3f);
    p.setBrush(Hex(0x5d4037));
    p.drawEllipse(c + QPointF(-S * 0.1f, -S * 0.05f), S * 0.03f, S * 0.04f);
    p.drawEllipse(c + QPointF(S * 0.1f, -S * 0.05f), S * 0.03f, S * 0.04f);
    p.setBrush(QColor(255, 110, 110, 120));
    p.drawEllipse(c + QPointF(-S * 0.17f, S * 0.06f), S * 0.05f, S * 0.035f);
    p.drawEllipse(c + QPointF(S * 0.17f, S * 0.06f), S * 0.05f, S * 0.035f);
    p.setPen(QPen(Hex(0x5d4037), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in 1/16 degree: the arc runs from 200° to 340°, the lower part of the ellipse,
    // and draws the smile.
    p.drawArc(QRectF(c.x() - S * 0.11f, c.y() - S * 0.04f, S * 0.22f, S * 0.16f), 200 * 16,
              140 * 16);
}

void Balloons(QPainter& p) {
    DrawBalloon(p, QPointF(S * 0.34f, S * 0.32f), S * 0.17f, Hex(0xe53935), S * 0.36f);
    DrawBalloon(p, QPointF(S * 0.66f, S * 0.3f), S * 0.16f, Hex(0x1e88e5), S * 0.38f);
    // The yellow balloon is drawn last, so it sits in front where it overlaps the other two.
    DrawBalloon(p, QPointF(S * 0.5f, S * 0.42f), S * 0.17f, Hex(0xfdd835), S * 0.26f);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xf06292));
    QPolygonF bow;
    // Two triangles share the point (0.5·S, 0.86·S) and form a bow where the strings end.
    bow << QPointF(S * 0.5f, S * 0.86f) << QPointF(S * 0.42f, S * 0.82f)
        << QPointF(S * 0.42f, S * 0.9f);
    p.drawPolygon(bow);
    bow.clear();
    bow << QPointF(S * 0.5f, S * 0.86f) << QPointF(S * 0.58f, S * 0.82f)
        << QPointF(S * 0.58f, S * 0.9f);
    p.drawPolygon(bow);
}

void SquareSeal(QPainter& p, QImage& img, const QString& text, uint32_t seed) {
    const QRectF r(S * 0.12f, S * 0.12f, S * 0.76f, S * 0.76f);
    // The red fill has a torn edge. The cream frame and the character inside are drawn on plain
    // straight lines, 12 px inside the rectangle.
    const QPainterPath outer = TornRect(r, 2.5f, 3.f, seed);
    p.fillPath(outer, Hex(0xc8161d));
    p.setPen(QPen(Hex(0xfff4ec), 5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(12, 12, -12, -12));
    p.setPen(Hex(0xfff4ec));
    p.setFont(CjkFont(S * 0.5f, true));
    p.drawText(r, Qt::AlignCenter, text);
    // The painter must be ended before InkTexture writes pixels straight into the image. The fixed
    // seed gives the same ink texture on every run.
    p.end();
    InkTexture(img, seed);
}

void RoundSeal(QPainter& p, QImage& img, const QString& text, uint32_t seed) {
    const QPointF c(S / 2, S / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xc8161d));
    p.drawEllipse(c, S * 0.4f, S * 0.4f);
    p.setPen(QPen(Hex(0xfff4ec), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, S * 0.34f, S * 0.34f);
    p.setPen(Hex(0xfff4ec));
    p.setFont(CjkFont(S * 0.38f, true));
    // The text is centred in the whole square rather than in the disc; both share the centre S/2.
    p.drawText(QRectF(0, 0, S, S), Qt::AlignCenter, text);
    p.end();
    InkTexture(img, seed);
}

void Bubble(QPainter& p) {
    QPainterPath b;
    b.addRoundedRect(QRectF(S * 0.08f, S * 0.14f, S * 0.84f, S * 0.56f), S * 0.2f, S * 0.2f);
    QPolygonF tail;
    tail << QPointF(S * 0.3f, S * 0.66f) << QPointF(S * 0.22f, S * 0.9f)
         << QPointF(S * 0.48f, S * 0.68f);
    QPainterPath t;
    t.addPolygon(tail);
    // Uniting the tail with the rounded box gives one outline, so the stroke runs around both
    // without a seam where they join.
    b = b.united(t);
    p.setPen(QPen(Hex(0x37474f), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Hex(0xffffff));
    p.drawPath(b);
    p.setPen(Hex(0xe91e63));
    p.setFont(CjkFont(S * 0.24f, true));
    p.drawText(QRectF(S * 0.08f, S * 0.14f, S * 0.84f, S * 0.56f), Qt::AlignCenter,
               QStringLiteral("你好!"));
}

void Crown(QPainter& p) {
    QPolygonF c;
    c << QPointF(S * 0.14f, S * 0.72f) << QPointF(S * 0.1f, S * 0.3f)
      << QPointF(S * 0.32f, S * 0.5f) << QPointF(S * 0.5f, S * 0.22f)
      << QPointF(S * 0.68f, S * 0.5f) << QPointF(S * 0.9f, S * 0.3f)
      << QPointF(S * 0.86f, S * 0.72f);
    QLinearGradient g(0, S * 0.2f, 0, S * 0.8f);
    g.setColorAt(0, Hex(0xfff176));
    g.setColorAt(0.5, Hex(0xffc107));
    g.setColorAt(1, Hex(0xc77c02));
    p.setPen(QPen(Hex(0x9a6700), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    // The band is drawn after the crown polygon with the same pen and brush, covering the
    // polygon's lower edge.
    p.drawPolygon(c);
    p.drawRoundedRect(QRectF(S * 0.13f, S * 0.7f, S * 0.74f, S * 0.1f), 6, 6);
    p.setPen(Qt::NoPen);
    const QColor gems[3] = {Hex(0xe53935), Hex(0x1e88e5), Hex(0x43a047)};
    for (int i = 0; i < 3; ++i) {
        // Each gem's gradient centre is 4 px up and left of the gem, putting the light spot on its
        // upper left.
        QRadialGradient gg(QPointF(S * (0.3f + 0.2f * i) - 4, S * 0.6f - 4), S * 0.06f);
        gg.setColorAt(0, gems[i].lighter(170));
        gg.setColorAt(1, gems[i]);
        p.setBrush(gg);
        p.drawEllipse(QPointF(S * (0.3f + 0.2f * i), S * 0.6f), S * 0.05f, S * 0.05f);
    }
    p.setBrush(Hex(0xfff8e1));
    for (const QPointF& q :
         {QPointF(S * 0.1f, S * 0.3f), QPointF(S * 0.5f, S * 0.22f), QPointF(S * 0.9f, S * 0.3f)})
        p.drawEllipse(q, S * 0.04f, S * 0.04f);
}

void Rainbow(QPainter& p) {
    const QColor bands[6] = {Hex(0xef5350), Hex(0xffa726), Hex(0xffee58),
                             Hex(0x66bb6a), Hex(0x42a5f5), Hex(0xab47bc)};
    const QPointF c(S / 2, S * 0.7f);
    for (int i = 0; i < 6; ++i) {
        // Radii step down by 0.045·S while the pen is 0.048·S wide, so neighbouring bands overlap
        // slightly and leave no gap. The arc runs from the left end over the top to the right, and
        // flat caps end each band square at c.y.
        const float r = S * (0.44f - 0.045f * i);
        QPainterPath arc;
        arc.moveTo(c.x() - r, c.y());
        arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180, -180);
        p.setPen(QPen(bands[i], S * 0.048f, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
    }
    p.setPen(Qt::NoPen);
    for (int side = 0; side < 2; ++side) {
        const QPointF q(side ? S * 0.78f : S * 0.22f, S * 0.72f);
        p.setBrush(QColor(180, 200, 220));
        for (const QPointF& o :
             {QPointF(-0.1, 0.03), QPointF(0, -0.04), QPointF(0.1, 0.03), QPointF(0, 0.05)})
            p.drawEllipse(q + o * S + QPointF(2, 3), S * 0.09f, S * 0.07f);
        p.setBrush(Qt::white);
        for (const QPointF& o :
             {QPointF(-0.1, 0.03), QPointF(0, -0.04), QPointF(0.1, 0.03), QPointF(0, 0.05)})
            p.drawEllipse(q + o * S, S * 0.09f, S * 0.07f);
    }
}

void Bow(QPainter& p) {
    const QPointF c(S / 2, S / 2);
    QLinearGradient g(0, S * 0.25f, 0, S * 0.75f);
    g.setColorAt(0, Hex(0xff8fb3));
    g.setColorAt(1, Hex(0xd81b60));
    p.setPen(QPen(Hex(0xad1457), 3));
    p.setBrush(g);
    // side = −1 and +1 mirror the loop and the tail across the centre line. The knot ellipse is
    // drawn after the loop so it covers the point where the two loops meet.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath loop;
        loop.moveTo(c);
        loop.cubicTo(c + QPointF(side * S * 0.2f, -S * 0.35f),
                     c + QPointF(side * S * 0.48f, -S * 0.2f), c + QPointF(side * S * 0.42f, 0));
        loop.cubicTo(c + QPointF(side * S * 0.48f, S * 0.2f),
                     c + QPointF(side * S * 0.2f, S * 0.3f), c);
        p.drawPath(loop);
        QPainterPath tail;
        tail.moveTo(c + QPointF(side * S * 0.03f, S * 0.02f));
        tail.lineTo(c + QPointF(side * S * 0.22f, S * 0.42f));
        tail.lineTo(c + QPointF(side * S * 0.14f, S * 0.38f));
        tail.lineTo(c + QPointF(side * S * 0.1f, S * 0.44f));
        tail.closeSubpath();
        p.drawPath(tail);
    }
    p.drawEllipse(c, S * 0.08f, S * 0.08f);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(c + QPointF(-S * 0.26f, -S * 0.12f), S * 0.06f, S * 0.03f);
}

void Clover(QPainter& p) {
    const QPointF c(S / 2, S * 0.46f);
    p.setPen(QPen(Hex(0x2e7d32), 7, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stem;
    stem.moveTo(c);
    stem.quadTo(c + QPointF(S * 0.02f, S * 0.25f), c + QPointF(S * 0.14f, S * 0.42f));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        // The four leaves are hearts rotated by 45° + 90°·i around c. A heart of size 0.3·S has
        // its tip 0.95 × 0.15·S below its centre, at −0.0275·S, so every tip ends near c.
        p.rotate(45 + 90 * i);
        QRadialGradient g(QPointF(0, -S * 0.2f), S * 0.24f);
        g.setColorAt(0, Hex(0x81c784));
        g.setColorAt(1, Hex(0x2e7d32));
        p.setBrush(g);
        p.drawPath(HeartPath(QPointF(0, -S * 0.17f), S * 0.3f).translated(0, 0));
        p.restore();
    }
}

void Cake(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Hex(0xeceff1));
    p.drawEllipse(QPointF(S / 2, S * 0.84f), S * 0.42f, S * 0.07f);
    QLinearGradient g(0, S * 0.45f, 0, S * 0.82f);
    g.setColorAt(0, Hex(0xffccbc));
    g.setColorAt(1, Hex(0xf48fb1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(S * 0.16f, S * 0.46f, S * 0.68f, S * 0.36f), 14, 14);
    p.setBrush(Hex(0xffffff));
    QPainterPath icing;
    icing.moveTo(S * 0.16f, S * 0.52f);
    // Eight scallops, each 0.085·S wide, cover the cake top from 0.16·S to 0.84·S. The control
    // points alternate between 0.6·S and 0.66·S so the drips differ in length. The path then
    // closes back along the top edge at 0.46·S.
    for (int i = 0; i < 8; ++i) {
        const float x = S * (0.16f + 0.085f * i);
        icing.quadTo(x + S * 0.04f, S * (i % 2 ? 0.66f : 0.6f), x + S * 0.085f, S * 0.54f);
    }
    icing.lineTo(S * 0.84f, S * 0.46f);
    icing.lineTo(S * 0.16f, S * 0.46f);
    icing.closeSubpath();
    p.drawPath(icing);
    p.setBrush(Hex(0xe53935));
    for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(S * (0.26f + 0.16f * i), S * 0.5f), 9, 9);
    p.setBrush(Hex(0x42a5f5));
    p.drawRoundedRect(QRectF(S * 0.47f, S * 0.24f, S * 0.06f, S * 0.22f), 4, 4);
    QRadialGradient flame(QPointF(S / 2, S * 0.18f), S * 0.08f);
    flame.setColorAt(0, Hex(0xfffde7));
    flame.setColorAt(0.5, Hex(0xffca28));
    flame.setColorAt(1, QColor(255, 120, 0, 0));
    p.setBrush(flame);
    p.drawEllipse(QPointF(S / 2, S * 0.18f), S * 0.06f, S * 0.09f);
}

void Moon(QPainter& p) {
    const QPointF c(S * 0.48f, S / 2);
    QPainterPath moon;
    moon.addEllipse(c, S * 0.36f, S * 0.36f);
    QPainterPath bite;
    bite.addEllipse(c + QPointF(S * 0.2f, -S * 0.12f), S * 0.3f, S * 0.3f);
    QRadialGradient g(c - QPointF(S * 0.15f, 0), S * 0.45f);
    g.setColorAt(0, Hex(0xfffde7));
    g.setColorAt(1, Hex(0xffd54f));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // Subtracting the offset bite disc from the moon disc leaves a crescent open to the upper
    // right.
    p.drawPath(moon.subtracted(bite));
    p.setPen(QPen(Hex(0x8d6e63), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - S * 0.22f, c.y() - S * 0.02f, S * 0.1f, S * 0.06f), 200 * 16,
              140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 120, 110));
    p.drawEllipse(c + QPointF(-S * 0.14f, S * 0.1f), S * 0.04f, S * 0.03f);
    DrawGlossyStar(p, QPointF(S * 0.78f, S * 0.62f), S * 0.09f, Hex(0xffeb3b));
    DrawGlossyStar(p, QPointF(S * 0.7f, S * 0.82f), S * 0.06f, Hex(0xffeb3b));
    p.setPen(Hex(0x5c6bc0));
    p.setFont(CjkFont(S * 0.1f, true));
    p.drawText(QRectF(S * 0.62f, S * 0.2f, S * 0.36f, S * 0.14f), Qt::AlignCenter,
               QStringLiteral("Zzz"));
}

}  // namespace

std::vector<StampItem> MakeStamps() {
    struct Def {
        const char* name;
        int kind;
    };
    // Each kind equals its index, and the switch below maps each kind to one drawing routine. The
    // names are copied into the output with each image.
    const Def defs[14] = {{"爱心", 0},      {"星星", 1},   {"花朵", 2},    {"太阳", 3},
                          {"气球", 4},      {"福字印", 5}, {"双喜印", 6},  {"你好", 7},
                          {"皇冠", 8},      {"彩虹", 9},   {"蝴蝶结", 10}, {"四叶草", 11},
                          {"生日蛋糕", 12}, {"晚安", 13}};
    std::vector<StampItem> out;
    for (int i = 0; i < 14; ++i) {
        QImage layer(kStampSize, kStampSize, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            // The painter lives in its own scope so it is destroyed, and painting finishes, before
            // the layer is read for the shadow.
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            switch (defs[i].kind) {
                case 0:
                    Heart(p);
                    break;
                case 1:
                    Star(p);
                    break;
                case 2:
                    Flower(p);
                    break;
                case 3:
                    Sun(p);
                    break;
                case 4:
                    Balloons(p);
                    break;
                case 5:
                    // The seals get the layer itself because they end the painter and then edit
                    // the pixels directly.
                    SquareSeal(p, layer, QStringLiteral("福"), 501);
                    break;
                case 6:
                    RoundSeal(p, layer, QStringLiteral("囍"), 502);
                    break;
                case 7:
                    Bubble(p);
                    break;
                case 8:
                    Crown(p);
                    break;
                case 9:
                    Rainbow(p);
                    break;
                case 10:
                    Bow(p);
                    break;
                case 11:
                    Clover(p);
                    break;
                case 12:
                    Cake(p);
                    break;
                case 13:
                    Moon(p);
                    break;
            }
        }
        // A soft shadow under the shape, then a soft mask edge.
        QImage shadow(layer.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter sp(&shadow);
            // SourceIn keeps only the pixels the shifted layer covered and gives them the 80-alpha
            // black. The shadow is the stamp's silhouette, 3 px right and 5 px down, with its
            // alpha scaled by 80/255.
            sp.drawImage(QPointF(3, 5), layer);
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shadow.rect(), QColor(0, 0, 0, 80));
        }
        QImage withShadow = BlurImage(shadow, 3.f);
        {
            QPainter wp(&withShadow);
            // Drawing the layer over the blurred shadow leaves the shadow visible only around the
            // shape's lower-right edges.
            wp.drawImage(0, 0, layer);
        }
        out.push_back({QString::fromUtf8(defs[i].name), SplitLayer(withShadow, 1.4f)});
    }
    return out;
}

}  // namespace demo
