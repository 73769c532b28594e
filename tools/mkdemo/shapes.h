// Drawing primitives shared by the frames and the stamps.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include "tools/mkdemo/raster.h"

namespace demo {

constexpr float kPi = 3.14159265358979f;

// The CJK face every Chinese caption is drawn with.
QFont CjkFont(float pixelSize, bool bold = false);

QPainterPath HeartPath(QPointF centre, float size);  // size = width of the heart
QPainterPath StarPath(QPointF centre, float outer, float inner, int points, float rotation = 0.f);
QPainterPath SuperEllipse(QPointF centre, float a, float b, float n);
// A rectangle whose edges wander by up to `amp` outwards and inwards, like torn paper.
QPainterPath TornRect(const QRectF& r, float amp, float step, uint32_t seed);
// A rectangle with semicircular bites along its edges, like a postage stamp.
QPainterPath PerforatedRect(const QRectF& r, float holeRadius, float pitch);

// Fills img (ARGB32_Premultiplied) with fn(x, y) as 0xAARRGGBB (straight alpha). Pixels
// inside `skip` stay transparent: the part of a frame its window cuts away anyway.
template <typename Fn>
void FillPixels(QImage& img, Fn&& fn, QRect skip = QRect()) {
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const bool rowSkips = !skip.isEmpty() && y >= skip.top() && y <= skip.bottom();
        for (int x = 0; x < img.width(); ++x) {
            if (rowSkips && x == skip.left()) {
                for (; x <= skip.right(); ++x) line[x] = 0;
                --x;
                continue;
            }
            line[x] = qPremultiply(fn(x, y));
        }
    }
}
// Makes the inside of path transparent (antialiased).
void Cut(QPainter& p, const QPainterPath& path);

// Decorations.
void DrawBlossom(QPainter& p, QPointF c, float r, QColor petal, QColor centre, float rotation,
                 int petals = 5, bool notched = false);
void DrawLeaf(QPainter& p, QPointF base, float length, float angle, QColor col);
void DrawSnowflake(QPainter& p, QPointF c, float r, QColor col, float rotation);
void DrawBalloon(QPainter& p, QPointF c, float r, QColor col, float stringLength);
void DrawGlossyHeart(QPainter& p, QPointF c, float size, QColor col);
void DrawGlossyStar(QPainter& p, QPointF c, float r, QColor col);

inline QColor Hex(uint32_t rgb, int alpha = 255) {
    return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, alpha);
}

}  // namespace demo
