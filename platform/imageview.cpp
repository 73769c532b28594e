/*
 * Shows a Bitmap32 canvas at a scale, centred while it fits and scrolled otherwise, with Layers
 * drawn over it in list order: the last is painted on top and hit-tested first. Each layer's
 * location is in canvas pixels when it is scaled, and in widget pixels when it is not.
 * RubberBandLayer draws a dashed frame with eight handles, alone or following a child layer, and
 * the view drives its drags from mouse events. Painting composes into a back buffer and copies
 * only the exposed area out. A layer reports its destruction to the view, and the view deletes all
 * its layers on clear and in its destructor.
 */
#include "platform/imageview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/bitmapimage.h"

namespace mv {

namespace {

// Half size of the frame's handle squares and the grab distance around its edges.
constexpr int kHandle = 3;
// Measured in widget pixels, whatever the scale.
constexpr double kGrab = 5.0;
// Area repainted around a layer so the frame's handles are covered too.
constexpr double kUpdateMargin = kHandle + 3;

// ANDs every pixel, so the top (alpha) byte stays 0xFF only if each pixel is fully opaque; an
// empty row counts as opaque.
bool RowOpaque(const uint32_t* p, int n) {
    uint32_t acc = 0xFFFFFFFFu;
    for (int x = 0; x < n; ++x) acc &= p[x];
    return (acc >> 24) == 0xFFu;
}

// Right and bottom edges are excluded: a rect from 0 to 10 contains 9.5 but not 10, so
// neighbouring rects never both claim a point.
bool HalfOpenContains(const QRectF& r, QPointF p) {
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

}  // namespace

// ---------------------------------------------------------------------------- BitmapCache

const QImage& BitmapCache::get(const Bitmap32& bitmap, bool opaque) {
    // The key is the buffer address, size and opaque flag, so edits made in place to the same
    // buffer are not seen; owners must call invalidate, as changed() and canvasChanged() do.
    if (valid_ && data_ == bitmap.data() && width_ == bitmap.width() &&
        height_ == bitmap.height() && opaque_ == opaque) {
        return image_;
    }
    const int w = bitmap.width();
    const int h = bitmap.height();
    // A request for opaque skips the scan; otherwise the scan stops at the first row holding any
    // translucent pixel.
    bool allOpaque = opaque;
    if (!allOpaque) {
        allOpaque = true;
        for (int y = 0; y < h && allOpaque; ++y) allOpaque = RowOpaque(bitmap.row(y), w);
    }
    if (allOpaque) {
        // Opaque pixels draw as a plain copy; RGB32 tells QPainter so.
        if (image_.format() != QImage::Format_RGB32 || image_.width() != w ||
            image_.height() != h) {
            // The image is reused when its format and size already match, so repeated conversions
            // do not reallocate.
            image_ = QImage(w, h, QImage::Format_RGB32);
        }
        for (int y = 0; y < h; ++y) {
            const uint32_t* s = bitmap.row(y);
            auto* d = reinterpret_cast<uint32_t*>(image_.scanLine(y));
            // Alpha is forced to 0xFF, including when the caller asked for opaque on pixels that
            // are not.
            for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
        }
    } else {
        // Translucent bitmaps are converted to premultiplied ARGB, the form QPainter blends
        // directly.
        image_ = WrapBitmap(bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    data_ = bitmap.data();
    width_ = w;
    height_ = h;
    opaque_ = opaque;
    valid_ = true;
    return image_;
}

// ---------------------------------------------------------------------------- Layer

Layer::Layer(ImageView* view) : QObject(view), view_(view) {}

// The view's destructor and clearLayers delete layers while the view is alive, so it can drop this
// one from its list.
Layer::~Layer() {
    if (view_) view_->layerDestroyed(this);
}

// A linear search; -1 once the layer is no longer in the view's list.
int Layer::index() const {
    const auto& layers = view_->layers_;
    const auto it = std::find(layers.begin(), layers.end(), this);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

void Layer::bringToFront() { view_->moveToFront(this); }

// Unchanged options cause no repaint; setVisible and setMouseEvents both come through here.
void Layer::setLayerOptions(uint32_t options) {
    if (options == options_) return;
    options_ = options;
    update();
}

void Layer::setVisible(bool on) {
    setLayerOptions(on ? options_ | LOB_VISIBLE : options_ & ~LOB_VISIBLE);
}

void Layer::setMouseEvents(bool on) {
    setLayerOptions(on ? options_ | LOB_MOUSE_EVENTS : options_ & ~LOB_MOUSE_EVENTS);
}

QRectF Layer::location() const { return location_; }

// The old widget rect is repainted as well as the new one, so no frame trail is left behind.
void Layer::setLocation(const QRectF& location) {
    if (location == location_) return;
    const QRectF old = widgetRect();
    location_ = location;
    view_->updateWidgetRect(old);
    update();
}

bool Layer::scaled() const { return scaled_; }

void Layer::setScaled(bool on) {
    if (on == scaled_) return;
    const QRectF old = widgetRect();
    scaled_ = on;
    view_->updateWidgetRect(old);
    update();
}

// A scaled rect is mapped with the view's scale and offset; for example, at scale 2 with offset
// (10,5), the rect (3,4,5,6) becomes (16,13,10,12). An unscaled rect is already in widget pixels.
QRectF Layer::toWidget(const QRectF& r, bool scaledRect) const {
    if (!scaledRect) return r;
    const double s = view_->scale();
    const QPointF o = view_->offset();
    return QRectF(o.x() + r.left() * s, o.y() + r.top() * s, r.width() * s, r.height() * s);
}

QRectF Layer::widgetRect() const { return toWidget(location(), scaled()); }

bool Layer::contains(QPointF canvasPos) const {
    if (scaled()) return HalfOpenContains(location().normalized(), canvasPos);
    // An unscaled location is in widget pixels, so the canvas point is converted before the test.
    return HalfOpenContains(location().normalized(), view_->canvasToWidget(canvasPos));
}

void Layer::update() { view_->updateWidgetRect(widgetRect()); }

void Layer::paint(QPainter&, const QRectF&) {}

// ---------------------------------------------------------------------------- BitmapLayer

BitmapLayer::BitmapLayer(ImageView* view) : Layer(view) {}

// A new bitmap may reuse the old address, so the cache is always dropped.
void BitmapLayer::setBitmap(Bitmap32 bitmap) {
    bitmap_ = std::move(bitmap);
    changed();
}

void BitmapLayer::changed() {
    cache_.invalidate();
    update();
}

void BitmapLayer::setDrawMode(DrawMode mode) {
    if (mode == drawMode_) return;
    drawMode_ = mode;
    update();
}

void BitmapLayer::setSmooth(bool on) {
    if (on == smooth_) return;
    smooth_ = on;
    update();
}

// target is the widget rect when painting the view and the location when rendering to a bitmap;
// the image is stretched to fill it. The smoothing hint is reset so later layers do not inherit
// it.
void BitmapLayer::paint(QPainter& painter, const QRectF& target) {
    if (bitmap_.empty() || target.isEmpty()) return;
    const QImage& image = cache_.get(bitmap_, drawMode_ == DrawMode::Opaque);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    painter.drawImage(target, image, QRectF(image.rect()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// ---------------------------------------------------------------------------- RubberBandLayer

RubberBandLayer::RubberBandLayer(ImageView* view) : Layer(view) {}

// The old frame is repainted before the change. When the band lets go of its child without taking
// another, it takes over the child's scaling and place. Any drag in progress is cancelled.
void RubberBandLayer::setChildLayer(Layer* child) {
    if (child == child_) return;
    update();
    if (child_ && !child) {
        // Keep the frame where it was when it lets go of its layer.
        const bool wasScaled = child_->scaled();
        const QRectF where = child_->location();
        child_ = nullptr;
        // Qualified calls write the band's own fields; the overrides would forward to a child.
        Layer::setScaled(wasScaled);
        Layer::setLocation(where);
    }
    child_ = child;
    dragState_ = DragNone;
    update();
}

void RubberBandLayer::childDestroyed() {
    // Called from the child's destructor: only its Layer part is still there.
    const bool wasScaled = child_->Layer::scaled();
    const QRectF where = child_->Layer::location();
    child_ = nullptr;
    Layer::setScaled(wasScaled);
    // From here the band stands alone where its child was.
    Layer::setLocation(where);
    dragState_ = DragNone;
    update();
}

// With a child, the band's location and scaling are the child's; its own fields count only when it
// is alone.
QRectF RubberBandLayer::location() const { return child_ ? child_->location() : Layer::location(); }

void RubberBandLayer::setLocation(const QRectF& location) {
    if (child_) {
        child_->setLocation(location);
        update();
    } else {
        Layer::setLocation(location);
    }
}

bool RubberBandLayer::scaled() const { return child_ ? child_->scaled() : Layer::scaled(); }

bool RubberBandLayer::contains(QPointF canvasPos) const {
    // The band is hit through its grab zones in widget pixels, so it catches points up to kGrab
    // outside its frame and none in its interior beyond them.
    return dragStateAt(view()->canvasToWidget(canvasPos)) != DragNone;
}

// p is in widget pixels. For a frame from 100 to 200 wide, x=103 and y=150 gives dl=3, so the
// result is DragLeft. On a frame from 100 to 104 wide, x=102 ties at 2, and left wins because
// right needs a strict less. Corners are checked before single edges.
RubberBandLayer::DragState RubberBandLayer::dragStateAt(QPointF p) const {
    const QRectF r = widgetRect().normalized();
    if (p.x() < r.left() - kGrab || p.x() > r.right() + kGrab || p.y() < r.top() - kGrab ||
        p.y() > r.bottom() + kGrab) {
        return DragNone;
    }
    const double dl = std::abs(p.x() - r.left()), dr = std::abs(p.x() - r.right());
    const double dt = std::abs(p.y() - r.top()), db = std::abs(p.y() - r.bottom());
    // On a frame narrower than the grab zone the nearer edge wins.
    const bool left = dl <= kGrab && dl <= dr;
    const bool right = dr <= kGrab && dr < dl;
    const bool top = dt <= kGrab && dt <= db;
    const bool bottom = db <= kGrab && db < dt;
    if (top && left) return DragTopLeft;
    if (top && right) return DragTopRight;
    if (bottom && left) return DragBottomLeft;
    if (bottom && right) return DragBottomRight;
    if (left) return DragLeft;
    if (right) return DragRight;
    if (top) return DragTop;
    if (bottom) return DragBottom;
    return DragMove;
}

QPointF RubberBandLayer::toLayerCoords(QPointF widgetPos) const {
    return scaled() ? view()->widgetToCanvas(widgetPos) : widgetPos;
}

bool RubberBandLayer::beginDrag(QPointF widgetPos) {
    const DragState state = dragStateAt(widgetPos);
    if (state == DragNone) return false;
    dragState_ = state;
    // Stored in layer units (canvas pixels when scaled), so later deltas match the location.
    dragStart_ = toLayerCoords(widgetPos);
    dragStartLocation_ = location();
    return true;
}

void RubberBandLayer::dragTo(QPointF widgetPos, Qt::KeyboardModifiers modifiers) {
    if (dragState_ == DragNone) return;
    // The delta always runs from the drag's start and is applied to the location at the start, so
    // steps do not accumulate rounding.
    const QPointF d = toLayerCoords(widgetPos) - dragStart_;
    const QRectF old = dragStartLocation_;
    if (dragState_ == DragMove) {
        setLocation(old.translated(d));
        emit moved();
        return;
    }
    const DragState s = dragState_;
    const bool l = s == DragLeft || s == DragTopLeft || s == DragBottomLeft;
    const bool r = s == DragRight || s == DragTopRight || s == DragBottomRight;
    const bool t = s == DragTop || s == DragTopLeft || s == DragTopRight;
    const bool b = s == DragBottom || s == DragBottomLeft || s == DragBottomRight;
    double left = old.left(), right = old.right(), top = old.top(), bottom = old.bottom();
    // Only the dragged edges move, each clamped to keep the minimum size. With left=10, right=50
    // and minWidth_=8, dragging left by 45 stops at min(55, 42)=42.
    if (l) left = std::min(left + d.x(), right - minWidth_);
    if (r) right = std::max(right + d.x(), left + minWidth_);
    if (t) top = std::min(top + d.y(), bottom - minHeight_);
    if (b) bottom = std::max(bottom + d.y(), top + minHeight_);
    QRectF next(QPointF(left, top), QPointF(right, bottom));
    // Listeners see the start rect and the proposed one before it is applied.
    emit resizing(this, old, next, static_cast<int>(s), modifiers);
    setLocation(next);
    emit moved();
}

void RubberBandLayer::paint(QPainter& painter, const QRectF& target) {
    const QRectF n = target.normalized();
    // Snapped to whole pixels; x1 and y1 are the last pixel inside, never left of or above x0 and
    // y0.
    const int x0 = qRound(n.left()), y0 = qRound(n.top());
    const int x1 = std::max(x0, qRound(n.right()) - 1), y1 = std::max(y0, qRound(n.bottom()) - 1);
    const QRect frame(QPoint(x0, y0), QPoint(x1, y1));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    // With a 1-pixel pen, drawRect covers one pixel more than the rect, so shrinking by one puts
    // the outline exactly on x0..x1 and y0..y1.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    QPen dash(Qt::black, 1, Qt::CustomDashLine);
    dash.setDashPattern({3, 3});
    // Black 3-on-3 dashes over the solid white line keep the frame visible on any background.
    painter.setPen(dash);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Four corners, then the edge midpoints, each with a square of 2*kHandle centred on it.
    const QPoint handles[8] = {{x0, y0}, {cx, y0}, {x1, y0}, {x1, cy},
                               {x1, y1}, {cx, y1}, {x0, y1}, {x0, cy}};
    for (const QPoint& h : handles) {
        painter.drawRect(QRect(h.x() - kHandle, h.y() - kHandle, 2 * kHandle, 2 * kHandle));
    }
    painter.restore();
}

// ---------------------------------------------------------------------------- ImageView

ImageView::ImageView(QWidget* parent) : QAbstractScrollArea(parent) {
    // Every paint covers its whole exposed rectangle: no background fill first.
    viewport()->setAutoFillBackground(false);
    // Together with the lines around it, Qt clears nothing before paintEvent.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Tracking reports moves with no button held, for the hover cursor and mouseMove.
    viewport()->setMouseTracking(true);
}

// Each deleted layer erases itself through layerDestroyed, so the loop empties the list; clearing_
// suppresses the per-layer repaints.
ImageView::~ImageView() {
    clearing_ = true;
    while (!layers_.empty()) delete layers_.back();
}

void ImageView::setBitmap(Bitmap32 bitmap) {
    canvas_ = std::move(bitmap);
    canvasChanged();
}

void ImageView::bitmapChanged() { canvasChanged(); }

void ImageView::setCanvasSize(int width, int height, uint32_t fill) {
    canvas_ = Bitmap32(width, height, fill);
    canvasChanged();
}

// The scroll bars follow the canvas size, and the cache is dropped because the new canvas may
// reuse the same address.
void ImageView::canvasChanged() {
    canvasCache_.invalidate();
    updateScrollBars();
    viewport()->update();
}

void ImageView::setScale(double scale) {
    // Zero, negative, NaN and infinite scales are ignored; NaN fails the first test.
    if (!(scale > 0) || !std::isfinite(scale) || scale == scale_) return;
    scale_ = scale;
    updateScrollBars();
    viewport()->update();
}

Layer* ImageView::layerAt(int index) const {
    if (index < 0 || index >= layerCount()) return nullptr;
    return layers_[static_cast<std::size_t>(index)];
}

void ImageView::adoptLayer(Layer* layer) {
    // The new layer goes on top: painted last and hit first.
    layers_.push_back(layer);
    layer->update();
}

void ImageView::clearLayers() {
    clearing_ = true;
    while (!layers_.empty()) delete layers_.back();
    clearing_ = false;
    dragBand_ = nullptr;
    viewport()->update();
}

void ImageView::removeLayer(Layer* layer) {
    // Layers not held by this view are left alone.
    if (std::find(layers_.begin(), layers_.end(), layer) != layers_.end()) delete layer;
}

void ImageView::layerDestroyed(Layer* layer) {
    // A band that follows the dying layer is released and keeps its frame in place; a drag on the
    // layer ends.
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
    if (dragBand_.data() == layer) dragBand_ = nullptr;
    for (Layer* other : layers_) {
        if (auto* band = qobject_cast<RubberBandLayer*>(other); band && band->child_ == layer) {
            band->childDestroyed();
        }
    }
    if (!clearing_) viewport()->update();
}

void ImageView::moveToFront(Layer* layer) {
    const auto it = std::find(layers_.begin(), layers_.end(), layer);
    if (it == layers_.end()) return;
    layers_.erase(it);
    // Moving a layer to the end puts it on top.
    layers_.push_back(layer);
    layer->update();
}

void ImageView::updateWidgetRect(const QRectF& rect) {
    // The margin covers the handles that stick out of a frame; toAlignedRect rounds outwards.
    const QRectF r =
        rect.normalized().adjusted(-kUpdateMargin, -kUpdateMargin, kUpdateMargin, kUpdateMargin);
    viewport()->update(r.toAlignedRect());
}

Layer* ImageView::hitTest(QPointF canvasPos) const {
    // Top-most first; hidden layers and those without mouse events are passed over.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        Layer* layer = *it;
        if (!layer->visible() || !layer->mouseEvents()) continue;
        if (layer->contains(canvasPos)) return layer;
    }
    return nullptr;
}

QPointF ImageView::offset() const {
    const QSize vs = viewport()->size();
    const double dw = canvas_.width() * scale_;
    const double dh = canvas_.height() * scale_;
    // Centred while it fits, scrolled otherwise.
    const double x = dw <= vs.width() ? std::floor((vs.width() - dw) / 2)
                                      : -double(horizontalScrollBar()->value());
    const double y = dh <= vs.height() ? std::floor((vs.height() - dh) / 2)
                                       : -double(verticalScrollBar()->value());
    return QPointF(x, y);
}

QPointF ImageView::widgetToCanvas(QPointF widgetPos) const {
    return (widgetPos - offset()) / scale_;
}

QPointF ImageView::canvasToWidget(QPointF canvasPos) const { return canvasPos * scale_ + offset(); }

QRectF ImageView::canvasRect() const {
    return QRectF(offset(), QSizeF(canvas_.width() * scale_, canvas_.height() * scale_));
}

void ImageView::setFirstStageCustom(bool on) {
    if (on == firstStageCustom_) return;
    firstStageCustom_ = on;
    viewport()->update();
}

void ImageView::updateScrollBars() {
    const QSize vs = viewport()->size();
    // The range is the drawn size minus the viewport, or 0 when the canvas fits. A 1000-pixel
    // canvas at scale 1.5 in a 600-pixel viewport gives 0..900, with single steps of 30.
    const int dw = static_cast<int>(std::ceil(canvas_.width() * scale_));
    const int dh = static_cast<int>(std::ceil(canvas_.height() * scale_));
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(0, dw - vs.width()));
    h->setPageStep(std::max(1, vs.width()));
    h->setSingleStep(std::max(1, vs.width() / 20));
    v->setRange(0, std::max(0, dh - vs.height()));
    v->setPageStep(std::max(1, vs.height()));
    v->setSingleStep(std::max(1, vs.height() / 20));
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// offset() reads the scroll bar values itself, so a repaint is all that is needed.
void ImageView::scrollContentsBy(int, int) { viewport()->update(); }

void ImageView::paintEvent(QPaintEvent* event) {
    QWidget* vp = viewport();
    const QSize vs = vp->size();
    if (vs.isEmpty()) return;
    // The back buffer follows the viewport size, so a resize reallocates it.
    if (backBuffer_.size() != vs || backBuffer_.format() != QImage::Format_ARGB32_Premultiplied) {
        backBuffer_ = QImage(vs, QImage::Format_ARGB32_Premultiplied);
    }
    const QRect exposed = event->rect() & QRect(QPoint(), vs);
    if (exposed.isEmpty()) return;

    if (firstStageCustom_) {
        emit paintStage(this, backBuffer_, 0);
        // A paintStage handler may have replaced the buffer; it is brought back to the viewport's
        // size and format.
        if (backBuffer_.size() != vs ||
            backBuffer_.format() != QImage::Format_ARGB32_Premultiplied) {
            backBuffer_ = backBuffer_.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .copy(QRect(QPoint(), vs));
        }
    }
    {
        QPainter p(&backBuffer_);
        p.setClipRect(exposed);
        if (!firstStageCustom_) {
            // Source mode writes the colour with its alpha, so old buffer pixels cannot blend
            // through.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(exposed, palette().color(QPalette::Window));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (!canvas_.empty()) {
            const QImage& image = canvasCache_.get(canvas_, true);
            p.drawImage(canvasRect(), image, QRectF(image.rect()));
        }
        const QRectF exposedF(exposed);
        for (Layer* layer : layers_) {
            if (!layer->visible()) continue;
            const QRectF r = layer->widgetRect();
            const QRectF reach = r.normalized().adjusted(-kUpdateMargin, -kUpdateMargin,
                                                         kUpdateMargin, kUpdateMargin);
            // Layers whose rect, widened by the handle margin, misses the exposed area are
            // skipped.
            if (!reach.intersects(exposedF)) continue;
            layer->paint(p, r);
        }
    }
    QPainter out(vp);
    out.setCompositionMode(QPainter::CompositionMode_Source);
    // Only the exposed area is copied, replacing the viewport's pixels outright.
    out.drawImage(exposed.topLeft(), backBuffer_, exposed);
}

// Renders at canvas size and scale 1: the canvas, then each visible layer that renders to a
// bitmap, at its location rather than its widget rect. An empty canvas gives an empty result.
Bitmap32 ImageView::renderToBitmap() {
    Bitmap32 out(canvas_.width(), canvas_.height(), 0);
    if (out.empty()) return out;
    // The canvas is drawn opaque over every pixel, so the result is opaque: painting into
    // RGB32 over the same memory takes QPainter's fast paths and leaves alpha at 0xFF.
    QImage target(reinterpret_cast<uchar*>(out.data()), out.width(), out.height(),
                  static_cast<qsizetype>(out.width()) * 4, QImage::Format_RGB32);
    QPainter p(&target);
    p.drawImage(0, 0, canvasCache_.get(canvas_, true));
    for (Layer* layer : layers_) {
        if (!layer->visible() || !layer->rendersToBitmap()) continue;
        layer->paint(p, layer->location());
    }
    p.end();
    return out;
}

void ImageView::pressAt(QMouseEvent* event) {
    const QPointF wp = event->position();
    const QPointF cp = widgetToCanvas(wp);
    // A mouseDown handler may delete the layer; the QPointer becomes null then, and the layer is
    // neither dragged nor passed on.
    QPointer<Layer> hit = hitTest(cp);
    if (hit) {
        // The layer hears of the press before the view, as its owner expects.
        emit hit->mouseDown(hit.data(), event->button(), event->modifiers(), cp);
        if (hit && event->button() == Qt::LeftButton) {
            // A drag starts only on a left press that lands in one of the band's grab zones.
            if (auto* band = qobject_cast<RubberBandLayer*>(hit.data());
                band && band->beginDrag(wp)) {
                dragBand_ = band;
            }
        }
    }
    // The view's signal carries widget pixel coordinates, floored.
    emit mouseDown(event->button(), event->modifiers(), static_cast<int>(std::floor(wp.x())),
                   static_cast<int>(std::floor(wp.y())), hit.data());
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    pressAt(event);
    event->accept();
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is handled as one more press.
    pressAt(event);
    event->accept();
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF wp = event->position();
    // During a drag the band follows the pointer and the cursor keeps its shape.
    if (dragBand_) {
        dragBand_->dragTo(wp, event->modifiers());
    } else {
        updateHoverCursor(wp);
    }
    emit mouseMove(event->modifiers(), static_cast<int>(std::floor(wp.x())),
                   static_cast<int>(std::floor(wp.y())), hitTest(widgetToCanvas(wp)));
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    // Only the left button ends a drag; other releases leave it running.
    if (dragBand_ && event->button() == Qt::LeftButton) {
        dragBand_->endDrag();
        dragBand_ = nullptr;
        updateHoverCursor(event->position());
    }
    event->accept();
}

void ImageView::updateHoverCursor(QPointF widgetPos) {
    // The shape comes from the drag state of the top-most band under the pointer; any other layer,
    // or none, restores the default cursor.
    auto* band = qobject_cast<RubberBandLayer*>(hitTest(widgetToCanvas(widgetPos)));
    const RubberBandLayer::DragState state =
        band ? band->dragStateAt(widgetPos) : RubberBandLayer::DragNone;
    switch (state) {
        case RubberBandLayer::DragNone:
            viewport()->unsetCursor();
            break;
        case RubberBandLayer::DragMove:
            viewport()->setCursor(Qt::SizeAllCursor);
            break;
        case RubberBandLayer::DragLeft:
        case RubberBandLayer::DragRight:
            viewport()->setCursor(Qt::SizeHorCursor);
            break;
        case RubberBandLayer::DragTop:
        case RubberBandLayer::DragBottom:
            viewport()->setCursor(Qt::SizeVerCursor);
            break;
        case RubberBandLayer::DragTopLeft:
        case RubberBandLayer::DragBottomRight:
            viewport()->setCursor(Qt::SizeFDiagCursor);
            break;
        case RubberBandLayer::DragTopRight:
        case RubberBandLayer::DragBottomLeft:
            viewport()->setCursor(Qt::SizeBDiagCursor);
            break;
    }
}

void ImageView::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    // Only the vertical wheel delta is passed. A handler that sets handled stops the default
    // scrolling.
    emit mouseWheel(event->angleDelta().y(), event->modifiers(), event->position().toPoint(),
                    handled);
    if (handled) {
        event->accept();
    } else {
        QAbstractScrollArea::wheelEvent(event);
    }
}

}  // namespace mv
