// The layered bitmap view: a scrollable, zoomable canvas bitmap with layers drawn over it
// (bitmap layers and the rubber-band selection frame), custom paint stages and rendering
// of the canvas with its layers at scale 1.
#pragma once
#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <cstdint>
#include <vector>

#include "core/bitmap.h"

class QPainter;

namespace mv {

// Layer option bits.
constexpr uint32_t LOB_VISIBLE = 0x80000000;
constexpr uint32_t LOB_GDI_OVERLAY = 0x40000000;
constexpr uint32_t LOB_MOUSE_EVENTS = 0x20000000;
// Kept for callers that set it; our layers always repaint their own area when they change,
// so a stale frame can never stay on screen.
constexpr uint32_t LOB_NO_UPDATE = 0x10000000;

class ImageView;
class RubberBandLayer;

class Layer : public QObject {
    Q_OBJECT
  public:
    explicit Layer(ImageView* view);
    ~Layer() override;

    ImageView* view() const { return view_; }
    int index() const;  // 0 = bottom
    void bringToFront();

    uint32_t layerOptions() const { return options_; }
    void setLayerOptions(uint32_t options);
    bool visible() const { return (options_ & LOB_VISIBLE) != 0; }
    void setVisible(bool on);
    bool mouseEvents() const { return (options_ & LOB_MOUSE_EVENTS) != 0; }
    void setMouseEvents(bool on);

    // In canvas pixels when scaled(), else in viewport pixels.
    virtual QRectF location() const;
    virtual void setLocation(const QRectF& location);
    virtual bool scaled() const;
    void setScaled(bool on);

    // The layer's rectangle in viewport pixels.
    QRectF widgetRect() const;
    // True when a press at this canvas point belongs to the layer.
    virtual bool contains(QPointF canvasPos) const;

    void update();  // repaints the layer's area

  signals:
    void mouseDown(mv::Layer* layer, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   QPointF canvasPos);

  protected:
    friend class ImageView;
    // Draws the layer into target (viewport pixels on screen, canvas pixels when rendering).
    virtual void paint(QPainter& painter, const QRectF& target);
    // False for layers that are not part of the picture (the selection frame).
    virtual bool rendersToBitmap() const { return true; }
    QRectF toWidget(const QRectF& r, bool scaledRect) const;

  private:
    ImageView* view_;
    uint32_t options_ = LOB_VISIBLE | LOB_MOUSE_EVENTS;
    QRectF location_;
    bool scaled_ = false;
};

// Converts a bitmap to the cached form QPainter draws fastest, only when it changed.
class BitmapCache {
  public:
    const QImage& get(const Bitmap32& bitmap, bool opaque);
    void invalidate() { valid_ = false; }

  private:
    QImage image_;
    const void* data_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    bool valid_ = false;
};

class BitmapLayer : public Layer {
    Q_OBJECT
  public:
    enum class DrawMode { Opaque, Blend };

    explicit BitmapLayer(ImageView* view);

    // After changing the pixels through this reference call changed(); a new size or a new
    // buffer is noticed without it.
    Bitmap32& bitmap() { return bitmap_; }
    const Bitmap32& bitmap() const { return bitmap_; }
    void setBitmap(Bitmap32 bitmap);
    void changed();

    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode mode);
    // Linear stretch instead of nearest neighbour.
    bool smooth() const { return smooth_; }
    void setSmooth(bool on);

  protected:
    void paint(QPainter& painter, const QRectF& target) override;

  private:
    Bitmap32 bitmap_;
    DrawMode drawMode_ = DrawMode::Opaque;
    bool smooth_ = false;
    BitmapCache cache_;
};

class RubberBandLayer : public Layer {
    Q_OBJECT
  public:
    // Values of the dragState argument of resizing().
    enum DragState {
        DragNone = 0,
        DragMove,
        DragLeft,
        DragTop,
        DragRight,
        DragBottom,
        DragTopLeft,
        DragTopRight,
        DragBottomLeft,
        DragBottomRight
    };

    explicit RubberBandLayer(ImageView* view);

    void setChildLayer(Layer* child);
    Layer* childLayer() const { return child_; }
    double minWidth() const { return minWidth_; }
    void setMinWidth(double w) { minWidth_ = w; }
    double minHeight() const { return minHeight_; }
    void setMinHeight(double h) { minHeight_ = h; }

    // While attached these are the child's.
    QRectF location() const override;
    void setLocation(const QRectF& location) override;
    bool scaled() const override;
    bool contains(QPointF canvasPos) const override;

    // What a press at this viewport point would do.
    DragState dragStateAt(QPointF widgetPos) const;
    bool isDragging() const { return dragState_ != DragNone; }

  signals:
    // Before a resize is applied; a handler may change newLocation.
    void resizing(mv::RubberBandLayer* layer, QRectF oldLocation, QRectF& newLocation,
                  int dragState, Qt::KeyboardModifiers modifiers);
    // After the frame (and its child) moved or changed size.
    void moved();

  protected:
    friend class ImageView;
    void paint(QPainter& painter, const QRectF& target) override;
    bool rendersToBitmap() const override { return false; }
    bool beginDrag(QPointF widgetPos);
    void dragTo(QPointF widgetPos, Qt::KeyboardModifiers modifiers);
    void endDrag() { dragState_ = DragNone; }
    void childDestroyed();

  private:
    QPointF toLayerCoords(QPointF widgetPos) const;

    Layer* child_ = nullptr;
    double minWidth_ = 1.0;
    double minHeight_ = 1.0;
    DragState dragState_ = DragNone;
    QPointF dragStart_;
    QRectF dragStartLocation_;
};

class ImageView : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    // The canvas. After changing its pixels through bitmap() call bitmapChanged().
    Bitmap32& bitmap() { return canvas_; }
    const Bitmap32& bitmap() const { return canvas_; }
    void setBitmap(Bitmap32 bitmap);
    void bitmapChanged();
    void setCanvasSize(int width, int height, uint32_t fill);
    QSize canvasSize() const { return QSize(canvas_.width(), canvas_.height()); }

    double scale() const { return scale_; }
    void setScale(double scale);

    template <class L>
    L* addLayer() {
        auto* layer = new L(this);
        adoptLayer(layer);
        return layer;
    }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    Layer* layerAt(int index) const;
    void clearLayers();
    void removeLayer(Layer* layer);

    // The top-most visible layer with mouse events that holds the point, or null.
    Layer* hitTest(QPointF canvasPos) const;
    QPointF widgetToCanvas(QPoint widgetPos) const { return widgetToCanvas(QPointF(widgetPos)); }
    QPointF widgetToCanvas(QPointF widgetPos) const;
    QPointF canvasToWidget(QPointF canvasPos) const;
    // The canvas's rectangle in viewport pixels.
    QRectF canvasRect() const;

    // When custom, paintStage(..., 0) paints the background instead of the clearing.
    void setFirstStageCustom(bool on);
    bool firstStageCustom() const { return firstStageCustom_; }

    // The canvas with its visible layers at scale 1 (the selection frame not drawn).
    Bitmap32 renderToBitmap();

  signals:
    // Positions are viewport pixels; layer is the one that took the press (or null).
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y,
                   mv::Layer* layer);
    void mouseMove(Qt::KeyboardModifiers modifiers, int x, int y, mv::Layer* layer);
    // Wheel over the view; set handled to stop the default scrolling.
    void mouseWheel(int delta, Qt::KeyboardModifiers modifiers, QPoint pos, bool& handled);
    // The handler draws into backBuffer (the viewport's size); it must not resize it.
    void paintStage(mv::ImageView* view, QImage& backBuffer, int stage);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    friend class Layer;
    friend class RubberBandLayer;
    void adoptLayer(Layer* layer);
    void layerDestroyed(Layer* layer);
    void moveToFront(Layer* layer);
    void updateWidgetRect(const QRectF& rect);
    void updateScrollBars();
    void canvasChanged();
    QPointF offset() const;
    void pressAt(QMouseEvent* event);
    void updateHoverCursor(QPointF widgetPos);

    Bitmap32 canvas_;
    BitmapCache canvasCache_;
    double scale_ = 1.0;
    std::vector<Layer*> layers_;
    bool firstStageCustom_ = false;
    QImage backBuffer_;
    QPointer<RubberBandLayer> dragBand_;
    bool clearing_ = false;
};

}  // namespace mv
