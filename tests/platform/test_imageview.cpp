/*
 * Tests ImageView and its layers in a shown 400x300 viewport with no frame or scroll bars. It
 * covers hit testing and layer order, presses reaching a layer before the view, viewport-to-canvas
 * mapping, RubberBandLayer moves and resizes, paint stages, rendering and repainting after edits.
 * A canvas smaller than the viewport is centred: a w x h canvas at scale s starts at ((400 -
 * w*s)/2, (300 - h*s)/2), so 200x100 at scale 1 sits at (100, 100). A larger canvas scrolls
 * instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "platform/imageview.h"

namespace {

using mv::BitmapLayer;
using mv::ImageView;
using mv::Layer;
using mv::RubberBandLayer;

// Rectangles as left, top, right, bottom.
QRectF R(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); }

// Sends the event straight to the widget. The button is held on every event but the release. A
// move reports NoButton as the button that changed but keeps it in the held set.
void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

// A drag is one press, a single move to the end point and a release there, all with the same
// modifiers.
void Drag(ImageView& view, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {}) {
    SendMouse(view.viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
    SendMouse(view.viewport(), QEvent::MouseMove, to, Qt::LeftButton, modifiers);
    SendMouse(view.viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton, modifiers);
}

class ImageViewTest : public ::testing::Test {
  protected:
    // With no frame and no scroll bars the viewport is exactly 400x300, which the centring
    // arithmetic in the tests relies on.
    void SetUp() override {
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_EQ(view.viewport()->size(), QSize(400, 300));
    }

    // Every layer gets a 4x4 bitmap of one colour. A scaled layer is placed in canvas coordinates,
    // an unscaled one in viewport pixels.
    BitmapLayer* addLayer(QRectF location, uint32_t colour = 0xFF000000, bool scaled = true) {
        auto* layer = view.addLayer<BitmapLayer>();
        layer->setBitmap(mv::Bitmap32(4, 4, colour));
        layer->setScaled(scaled);
        layer->setLocation(location);
        return layer;
    }

    // Grabs what the viewport actually paints and reads one pixel of it.
    QRgb screenPixel(int x, int y) { return view.viewport()->grab().toImage().pixel(x, y); }

    ImageView view;
};

TEST_F(ImageViewTest, HitTestTakesTopMostVisibleLayerWithMouseEvents) {
    view.setCanvasSize(200, 100, 0xFFFFFFFF);  // shown at (100, 100), scale 1
    BitmapLayer* bottom = addLayer({0, 0, 100, 100});
    BitmapLayer* small = addLayer({0, 0, 50, 50});
    BitmapLayer* hidden = addLayer({0, 0, 100, 100});
    hidden->setVisible(false);
    BitmapLayer* deaf = addLayer({0, 0, 100, 100});
    deaf->setMouseEvents(false);
    auto* band = view.addLayer<RubberBandLayer>();
    band->setLayerOptions(mv::LOB_NO_UPDATE);  // detached selection frame
    band->setScaled(true);
    band->setLocation({0, 0, 100, 100});
    // Not scaled: in viewport pixels, so canvas (150, 50) is viewport (250, 150).
    BitmapLayer* overlay = addLayer({240, 140, 20, 20}, 0xFF000000, false);

    EXPECT_EQ(view.layerCount(), 6);
    // All four bitmap layers and the band cover (10, 10). hidden and deaf are skipped, and so is
    // the band with only LOB_NO_UPDATE, which leaves small as the topmost.
    EXPECT_EQ(view.hitTest({10, 10}), small);
    EXPECT_EQ(view.hitTest({60, 60}), bottom);
    // The layer starts at 0 and is 50 wide, so x = 50 falls outside: right and bottom edges are
    // exclusive.
    EXPECT_EQ(view.hitTest({50, 10}), bottom);  // right edge is outside
    EXPECT_EQ(view.hitTest({150, 50}), overlay);
    // Canvas (120, 90) is on the canvas but under no layer.
    EXPECT_EQ(view.hitTest({120, 90}), nullptr);

    bottom->bringToFront();
    // bringToFront gives bottom the last index, 5. The others move down by one, so small goes from
    // 1 to 0.
    EXPECT_EQ(bottom->index(), 5);
    EXPECT_EQ(small->index(), 0);
    EXPECT_EQ(view.hitTest({10, 10}), bottom);

    // Attached and switched on, the frame takes presses on its layer and its handles.
    band->setChildLayer(small);
    band->setLayerOptions(mv::LOB_VISIBLE | mv::LOB_MOUSE_EVENTS | mv::LOB_NO_UPDATE);
    band->bringToFront();
    EXPECT_EQ(view.hitTest({10, 10}), band);
    EXPECT_EQ(view.hitTest({52, 52}), band);  // the corner handle reaches past the layer
    band->setChildLayer(nullptr);
    band->setLayerOptions(mv::LOB_NO_UPDATE);
    // Once the band is detached and switched off it no longer counts, and bottom, now on top, wins
    // again.
    EXPECT_EQ(view.hitTest({10, 10}), bottom);

    view.removeLayer(bottom);
    EXPECT_EQ(view.layerCount(), 5);
    // With bottom removed, small is again the topmost layer at (10, 10).
    EXPECT_EQ(view.hitTest({10, 10}), small);
    view.clearLayers();
    EXPECT_EQ(view.layerCount(), 0);
    EXPECT_EQ(view.hitTest({10, 10}), nullptr);
}

TEST_F(ImageViewTest, PressReachesTheLayerBeforeTheView) {
    view.setCanvasSize(200, 100, 0xFFFFFFFF);
    BitmapLayer* layer = addLayer(R(20, 10, 80, 60));
    std::vector<std::string> order;
    // A non-null sentinel, so the test can tell that the view signal sent nullptr rather than
    // never ran.
    Layer* viewLayer = reinterpret_cast<Layer*>(1);
    QPoint viewPos;
    QPointF layerPos;
    QObject::connect(layer, &Layer::mouseDown,
                     [&](Layer* l, Qt::MouseButton b, Qt::KeyboardModifiers, QPointF pos) {
                         EXPECT_EQ(l, layer);
                         EXPECT_EQ(b, Qt::RightButton);
                         layerPos = pos;
                         order.push_back("layer");
                     });
    QObject::connect(&view, &ImageView::mouseDown,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y, Layer* l) {
                         viewLayer = l;
                         viewPos = QPoint(x, y);
                         order.push_back("view");
                     });

    SendMouse(view.viewport(), QEvent::MouseButtonPress, {130, 120}, Qt::RightButton);
    EXPECT_EQ(order, (std::vector<std::string>{"layer", "view"}));
    EXPECT_EQ(viewLayer, layer);
    EXPECT_EQ(viewPos, QPoint(130, 120));
    // The view reports viewport (130, 120), but the layer gets the canvas point (30, 20), since
    // the canvas starts at (100, 100).
    EXPECT_EQ(layerPos, QPointF(30, 20));

    order.clear();
    // (5, 5) lies off the canvas, so no layer is signalled and the view reports nullptr.
    SendMouse(view.viewport(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(order, (std::vector<std::string>{"view"}));
    EXPECT_EQ(viewLayer, nullptr);
}

TEST_F(ImageViewTest, ScaledLayersMapBetweenViewportAndCanvas) {
    view.setCanvasSize(500, 400, 0xFFFFFFFF);
    view.setScale(0.6);  // 300 x 240, centred in 400 x 300 at (50, 30)
    EXPECT_EQ(view.canvasRect(), QRectF(50, 30, 300, 240));
    // (110 - 50) / 0.6 = 100 and (150 - 30) / 0.6 = 200.
    EXPECT_EQ(view.widgetToCanvas(QPoint(110, 150)), QPointF(100, 200));
    EXPECT_EQ(view.canvasToWidget({100, 200}), QPointF(110, 150));
    // The round trip must come back within 1e-9, even for points off the canvas.
    for (const QPoint p : {QPoint(0, 0), QPoint(53, 77), QPoint(399, 299)}) {
        const QPointF back = view.canvasToWidget(view.widgetToCanvas(p));
        EXPECT_NEAR(back.x(), p.x(), 1e-9);
        EXPECT_NEAR(back.y(), p.y(), 1e-9);
    }

    BitmapLayer* layer = addLayer(R(100, 200, 200, 300), 0xFFFF0000);
    // Canvas (100, 200) maps to (50 + 100 * 0.6, 30 + 200 * 0.6) = (110, 150), and 100 canvas
    // units become 60 pixels.
    EXPECT_EQ(layer->widgetRect(), QRectF(110, 150, 60, 60));
    EXPECT_EQ(view.hitTest(view.widgetToCanvas(QPoint(111, 151))), layer);
    EXPECT_EQ(screenPixel(112, 152), qRgb(255, 0, 0));
    EXPECT_EQ(screenPixel(168, 208), qRgb(255, 0, 0));
    // Pixels two inside the layer's edge are red; two outside, the white canvas shows.
    EXPECT_EQ(screenPixel(108, 152), qRgb(255, 255, 255));  // canvas left of the layer
    EXPECT_EQ(screenPixel(172, 152), qRgb(255, 255, 255));

    // Larger than the viewport: scrolled instead of centred.
    view.setCanvasSize(1000, 1000, 0xFFFFFFFF);
    // 1000 at scale 0.6 is 600 pixels, so the scroll range is 600 less the viewport's 400 wide,
    // and 600 less 300 high.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 600 - 400);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 600 - 300);
    view.horizontalScrollBar()->setValue(120);
    view.verticalScrollBar()->setValue(60);
    // Scrolling by (120, 60) puts scaled canvas (120, 60) at viewport (0, 0), which is canvas (120
    // / 0.6, 60 / 0.6) = (200, 100).
    EXPECT_EQ(view.widgetToCanvas(QPoint(0, 0)), QPointF(200, 100));
    // The layer's scaled position (60, 120) less the scroll offsets.
    EXPECT_EQ(layer->widgetRect(), QRectF(60 - 120, 120 - 60, 60, 60));
}

TEST_F(ImageViewTest, RubberBandMovesAndResizesItsLayer) {
    view.setCanvasSize(400, 200, 0xFFFFFFFF);
    view.setScale(0.5);  // 200 x 100 at (100, 100)
    // At scale 0.5 the 400x200 canvas is 200x100 at (100, 100). Canvas (100, 50) to (300, 150)
    // therefore appears at (150, 125), 100x50 in size.
    BitmapLayer* child = addLayer(R(100, 50, 300, 150));
    auto* band = view.addLayer<RubberBandLayer>();
    band->setMinWidth(40);
    band->setMinHeight(30);
    band->setChildLayer(child);
    band->setLayerOptions(0xB0000000);
    int moves = 0;
    QObject::connect(band, &RubberBandLayer::moved, [&] { ++moves; });
    int childPresses = 0;
    QObject::connect(child, &Layer::mouseDown, [&] { ++childPresses; });
    std::vector<int> states;
    QRectF seenOld;
    QObject::connect(
        band, &RubberBandLayer::resizing,
        [&](RubberBandLayer*, QRectF old, QRectF& next, int state, Qt::KeyboardModifiers mods) {
            states.push_back(state);
            seenOld = old;
            if (mods & Qt::ShiftModifier) next.setHeight(next.width());
        });

    // Inside: moves by the canvas delta (viewport delta / scale).
    EXPECT_EQ(child->widgetRect(), QRectF(150, 125, 100, 50));
    // A viewport drag of (20, 10) at scale 0.5 is (40, 20) on the canvas, which moves the child
    // from (100, 50) to (140, 70).
    Drag(view, {200, 150}, {220, 160});
    EXPECT_EQ(child->location(), QRectF(140, 70, 200, 100));
    EXPECT_EQ(band->location(), child->location());
    EXPECT_EQ(childPresses, 0);  // the frame took the press
    EXPECT_GE(moves, 1);
    EXPECT_TRUE(states.empty());  // moving is not resizing

    // Right edge dragged far to the left: stops at the minimum width.
    Drag(view, {270, 160}, {170, 160});
    EXPECT_EQ(child->location(), QRectF(140, 70, 40, 100));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], RubberBandLayer::DragRight);
    EXPECT_EQ(seenOld, QRectF(140, 70, 200, 100));

    // Bottom-right corner with Shift: the handler's change is applied.
    const QPointF corner = child->widgetRect().bottomRight();
    // The corner drag adds 60 to the width, 40 to 100, and 10 to the height. The Shift handler
    // then sets the height to the width, giving 100x100.
    Drag(view, corner, corner + QPointF(30, 5), Qt::ShiftModifier);
    EXPECT_EQ(states.back(), RubberBandLayer::DragBottomRight);
    EXPECT_EQ(child->location(), QRectF(140, 70, 100, 100));

    // Top edge dragged down past the bottom keeps the minimum height.
    const QRectF w = child->widgetRect();
    // Dragging down 200 viewport pixels moves 400 canvas units, far past the bottom at 170. The
    // height stops at 30 with the bottom kept, so the top lands at 140.
    Drag(view, {w.center().x(), w.top()}, {w.center().x(), w.top() + 200});
    EXPECT_EQ(states.back(), RubberBandLayer::DragTop);
    EXPECT_EQ(child->location(), QRectF(140, 140, 100, 30));
}

TEST_F(ImageViewTest, RubberBandLetsGoOfADeletedLayer) {
    view.setCanvasSize(200, 100, 0xFFFFFFFF);
    BitmapLayer* child = addLayer(R(10, 10, 60, 60));
    auto* band = view.addLayer<RubberBandLayer>();
    band->setChildLayer(child);
    band->setLayerOptions(0xB0000000);
    // Viewport (130, 130) is canvas (30, 30), inside the child, so the band starts a move.
    SendMouse(view.viewport(), QEvent::MouseButtonPress, {130, 130}, Qt::LeftButton);
    view.removeLayer(child);  // deleted in the middle of a drag
    EXPECT_EQ(band->childLayer(), nullptr);
    EXPECT_EQ(view.layerCount(), 1);
    SendMouse(view.viewport(), QEvent::MouseMove, {150, 150}, Qt::LeftButton);
    SendMouse(view.viewport(), QEvent::MouseButtonRelease, {150, 150}, Qt::LeftButton);
    // The band keeps the child's last rectangle, (10, 10) to (60, 60). The rest of the drag
    // changes nothing.
    EXPECT_EQ(band->location(), QRectF(10, 10, 50, 50));
    band->setLayerOptions(mv::LOB_NO_UPDATE);
    EXPECT_EQ(view.hitTest({20, 20}), nullptr);
    view.viewport()->grab();  // paints without touching the deleted layer
}

TEST_F(ImageViewTest, CustomFirstStagePaintsTheBackground) {
    view.setCanvasSize(100, 100, 0xFF0000FF);  // blue, at (150, 100)
    std::vector<int> stages;
    QObject::connect(&view, &ImageView::paintStage, [&](ImageView* v, QImage& buffer, int stage) {
        EXPECT_EQ(v, &view);
        EXPECT_EQ(buffer.size(), QSize(400, 300));
        stages.push_back(stage);
        buffer.fill(qRgb(0, 255, 0));
    });

    // Without the custom first stage, the area around the canvas shows the palette's window colour
    // and paintStage is not emitted.
    EXPECT_EQ(screenPixel(5, 5), view.palette().color(QPalette::Window).rgb());
    EXPECT_TRUE(stages.empty());

    view.setFirstStageCustom(true);
    const QImage shot = view.viewport()->grab().toImage();
    ASSERT_FALSE(stages.empty());
    // With setFirstStageCustom only stage 0 is emitted, and its buffer covers the whole viewport.
    for (int s : stages) EXPECT_EQ(s, 0);
    EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(399, 299), qRgb(0, 255, 0));
    // The canvas is painted after stage 0, so the blue canvas covers the green fill.
    EXPECT_EQ(shot.pixel(200, 150), qRgb(0, 0, 255));  // the canvas is drawn over it
}

TEST_F(ImageViewTest, RenderBlendsVisibleLayersAtScaleOne) {
    view.setCanvasSize(4, 2, 0xFFFFFFFF);
    view.setScale(2.5);
    auto* half = view.addLayer<BitmapLayer>();
    half->setBitmap(mv::Bitmap32(2, 1, 0x80FF0000));  // half-transparent red, stretched
    half->setDrawMode(BitmapLayer::DrawMode::Blend);
    half->setScaled(true);
    half->setLocation({0, 0, 4, 2});
    // Opaque drawing ignores alpha: a fully transparent blue shows as blue.
    BitmapLayer* opaque = addLayer(R(3, 0, 4, 2), 0x000000FF);
    BitmapLayer* hidden = addLayer({0, 0, 4, 2}, 0xFF00FF00);
    hidden->setVisible(false);
    auto* band = view.addLayer<RubberBandLayer>();
    band->setChildLayer(half);
    band->setLayerOptions(0xB0000000);

    // renderToBitmap ignores the view's 2.5 scale and returns the 4x2 canvas size.
    const mv::Bitmap32 out = view.renderToBitmap();
    ASSERT_EQ(out.width(), 4);
    ASSERT_EQ(out.height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const uint32_t p = out.at(x, y);
            EXPECT_EQ(p >> 24, 0xFFu) << x << "," << y;
            EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);
            // Half-transparent red over white keeps red at 255 and brings green and blue to about
            // 127. The hidden green layer and the rubber band leave no mark.
            EXPECT_NEAR(int((p >> 8) & 0xFF), 127, 1);
            EXPECT_NEAR(int(p & 0xFF), 127, 1);
        }
        // The opaque layer paints column 3 pure blue even though its alpha is 0.
        EXPECT_EQ(out.at(3, y), 0xFF0000FFu);
    }
    // addLayer never sets a draw mode, so Opaque is the default.
    EXPECT_EQ(opaque->drawMode(), BitmapLayer::DrawMode::Opaque);
}

TEST_F(ImageViewTest, ScreenFollowsBitmapChanges) {
    view.setCanvasSize(100, 100, 0xFFFFFFFF);  // at (150, 100)
    auto* layer = view.addLayer<BitmapLayer>();
    layer->setBitmap(mv::Bitmap32(10, 10, 0x80FF0000));
    layer->setDrawMode(BitmapLayer::DrawMode::Blend);
    layer->setScaled(true);
    layer->setLocation({0, 0, 50, 50});
    // With the canvas at (150, 100), viewport (160, 110) is canvas (10, 10), inside the layer.
    const QRgb blended = screenPixel(160, 110);
    EXPECT_EQ(qRed(blended), 255);
    EXPECT_NEAR(qGreen(blended), 127, 1);

    layer->bitmap().at(1, 1) = 0xFF00FF00;  // pixel (1, 1) covers viewport (155..159, 105..109)
    // The bitmap was edited in place; changed() is called before the screen is read back.
    layer->changed();
    EXPECT_EQ(screenPixel(157, 107), qRgb(0, 255, 0));
    // The neighbouring bitmap pixel (0, 0) still shows the blended red.
    EXPECT_EQ(qRed(screenPixel(152, 102)), 255);

    view.bitmap().at(90, 90) = 0xFF000000;
    view.bitmapChanged();
    // Canvas (90, 90) is viewport (240, 190). The edit to the canvas bitmap shows after
    // bitmapChanged.
    EXPECT_EQ(screenPixel(240, 190), qRgb(0, 0, 0));
}

}  // namespace
