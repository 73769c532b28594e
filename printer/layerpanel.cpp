// The layer panel: delete, first size, size and position from the boxes, photo sizes, flips,
// quarter turns, and aligning the ticked pictures to the current one.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <cmath>

#include "core/printpage.h"
#include "core/transform.h"
#include "platform/messagebox.h"
#include "printer/printermain.h"

namespace mv {

namespace {

// Upper bound for the width and height boxes; ReadBox accepts sizes from 1 up to this value.
constexpr int kMaxSize = 100000;
// Positions may range from minus this value to plus it, so a picture can sit partly or wholly off
// the page.
constexpr int kMaxPosition = 100000;

}  // namespace

// SelectLayer returns early when asked for the layer that is already current, so clearing first
// forces the frame to reattach to the layer's new rectangle and the boxes to refresh. The index is
// read before clearing: with no current layer CurrentIndex would return -1.
void TFrmPrinterMain::Reselect() {
    const int index = CurrentIndex();
    SelectLayer(nullptr);
    if (index >= 0) SelectLayer(FPictures[index].layer);
}

// The trimmed text is parsed, so " 12 " reads as 12. Empty, non-numeric or out-of-range input
// shows a notice with the untrimmed text and the allowed range, puts focus on the box and returns
// false. On failure value may hold 0 or the out-of-range number, and callers must not use it.
bool TFrmPrinterMain::ReadBox(QLineEdit* box, int low, int high, int& value) {
    bool ok = false;
    const QString text = box->text().trimmed();
    value = text.toInt(&ok);
    if (ok && value >= low && value <= high) return true;
    MessageBox::notice(this, QStringLiteral("“%1”不是 %2 到 %3 之间的整数")
                                 .arg(box->text())
                                 .arg(low)
                                 .arg(high));
    box->setFocus();
    return false;
}

void TFrmPrinterMain::RemovePicture(int index) {
    // Copied because the erase below invalidates references into FPictures.
    PagePicture picture = FPictures[index];
    // The frame must let go of the layer before that layer leaves the view.
    if (picture.layer == FCurrentLayer) SelectLayer(nullptr);
    FPictures.erase(FPictures.begin() + index);
    {
        // No neighbour becomes current behind the user's back: nothing is chosen afterwards.
        const QSignalBlocker quiet(TeList_Map);
        // Record and list row are removed at the same index, so FPictures and TeList_Map rows stay
        // aligned.
        delete TeList_Map->takeItem(index);
        TeList_Map->setCurrentRow(-1);
    }
    ImgView->removeLayer(picture.layer);
    ShowPictureInfo();
    emit pageChanged();
}

void TFrmPrinterMain::TeButton1Click() {
    const int index = CurrentIndex();
    if (index < 0) return;
    RemovePicture(index);
    SelectLayer(nullptr);
}

// An index of 0 or more means FCurrentLayer is that picture's layer, so the location below is safe
// to set.
void TFrmPrinterMain::TeButton2Click() {
    const int index = CurrentIndex();
    if (index < 0) return;
    // The first placement's rule on the bitmap as it lies now: after a quarter turn the
    // turned picture must fit the page.
    const Bitmap32& bitmap = FPictures[index].layer->bitmap();
    const QSize canvas = ImgView->canvasSize();
    const PixelSize first = PlacedPictureSize(
        bitmap.width(), bitmap.height(), FPictures[index].times, canvas.width(), canvas.height());
    Ed_Map_W->setText(QString::number(first.width));
    Ed_Map_H->setText(QString::number(first.height));
    // Integer division happens before the conversion, and the picture's top-left corner, not its
    // centre, goes to the page centre: a 3975×2887 page gives left 1987, top 1443.
    const double left = canvas.width() / 2, top = canvas.height() / 2;
    FCurrentLayer->setLocation(QRectF(left, top, first.width, first.height));
    Reselect();
    emit pageChanged();
}

// Keeps the top-left corner and replaces only the width and height.
void TFrmPrinterMain::ApplySize(int width, int height) {
    const QRectF c = FCurrentLayer->location();
    FCurrentLayer->setLocation(QRectF(c.left(), c.top(), width, height));
    Reselect();
    ShowLayerStatus();
    emit pageChanged();
}

void TFrmPrinterMain::Btn_EditXYClick() {
    if (!FCurrentLayer) return;
    int w = 0, h = 0;
    // Short-circuit: if the width box fails, the height box is not read and nothing changes.
    if (!ReadBox(Ed_Map_W, 1, kMaxSize, w) || !ReadBox(Ed_Map_H, 1, kMaxSize, h)) return;
    ApplySize(w, h);
}

void TFrmPrinterMain::TeButton5Click() {
    if (!FCurrentLayer) return;
    int x = 0, y = 0;
    if (!ReadBox(Ed_Map_X, -kMaxPosition, kMaxPosition, x) ||
        !ReadBox(Ed_Map_Y, -kMaxPosition, kMaxPosition, y))
        return;
    const QRectF c = FCurrentLayer->location();
    // Truncation drops fractions left by frame drags, so a width of 250.7 becomes 250.
    FCurrentLayer->setLocation(QRectF(x, y, std::trunc(c.width()), std::trunc(c.height())));
    Reselect();
    ShowLayerStatus();
    emit pageChanged();
}

void TFrmPrinterMain::PhotoSize(int longSide, int shortSide) {
    if (!FCurrentLayer) return;
    int w = 0, h = 0;
    if (!ReadBox(Ed_Map_W, 1, kMaxSize, w) || !ReadBox(Ed_Map_H, 1, kMaxSize, h)) return;
    // Orientation comes from the boxes, and a square counts as landscape. Boxes of 600×900 are
    // portrait, so the picture becomes 1350 wide and 1800 high.
    const bool portrait = h > w;
    Ed_Map_H->setText(QString::number(portrait ? longSide : shortSide));
    Ed_Map_W->setText(QString::number(portrait ? shortSide : longSide));
    ApplySize(portrait ? shortSide : longSide, portrait ? longSide : shortSide);
}

void TFrmPrinterMain::Btn_4Click() { PhotoSize(1800, 1350); }

void TFrmPrinterMain::Btn_5Click() { PhotoSize(1920, 1440); }

void TFrmPrinterMain::Flip(bool horizontal) {
    // Only bitmap layers can be flipped; any other current layer, or none, does nothing.
    auto* layer = qobject_cast<BitmapLayer*>(FCurrentLayer);
    if (!layer) return;
    if (horizontal)
        FlipHorizontal(layer->bitmap());
    else
        FlipVertical(layer->bitmap());
    // The pixels were flipped in place, so the layer is told to repaint. Its rectangle stays the
    // same.
    layer->changed();
    ShowLayerBounds();
    emit pageChanged();
}

void TFrmPrinterMain::TeButton7Click() { Flip(true); }

void TFrmPrinterMain::TeButton6Click() { Flip(false); }

void TFrmPrinterMain::Rotate(bool clockwise) {
    auto* layer = qobject_cast<BitmapLayer*>(FCurrentLayer);
    if (!layer) return;
    layer->setBitmap(clockwise ? Rotate90Clockwise(layer->bitmap())
                               : Rotate90CounterClockwise(layer->bitmap()));
    // Width and height swap around the same centre. A 400×300 rectangle centred at (500,500)
    // becomes (350,300)–(650,700), which is 300 wide and 400 high.
    const QRectF c = layer->location();
    const QPointF centre = c.center();
    const double hw = c.width() / 2, hh = c.height() / 2;
    const QRectF turned(QPointF(centre.x() - hh, centre.y() - hw),
                        QPointF(centre.x() + hh, centre.y() + hw));
    // When the selection frame holds this layer, the frame gets the new rectangle; otherwise the
    // layer itself does.
    if (FSelectionFrame && FSelectionFrame->childLayer() == layer)
        FSelectionFrame->setLocation(turned);
    else
        layer->setLocation(turned);
    ShowLayerBounds();
    ShowLayerStatus();
    emit pageChanged();
}

void TFrmPrinterMain::TeButton3Click() { Rotate(true); }

void TFrmPrinterMain::TeButton4Click() { Rotate(false); }

// The current picture is the reference. Every other picture that is shown and ticked in the list,
// matched by row index, gets rule(current, its own rectangle). The current picture and any
// unticked or hidden picture keep their places. Nothing happens when no picture is current.
void TFrmPrinterMain::Align(QRectF (*rule)(const QRectF& current, const QRectF& other)) {
    const int current = CurrentIndex();
    if (current < 0) return;
    const QRectF c = FCurrentLayer->location();
    for (int i = 0; i < static_cast<int>(FPictures.size()); ++i) {
        if (i == current || !FPictures[i].shown) continue;
        if (TeList_Map->item(i)->checkState() != Qt::Checked) continue;
        Layer* layer = FPictures[i].layer;
        layer->setLocation(rule(c, layer->location()));
    }
    emit pageChanged();
}

void TFrmPrinterMain::TeButton10Click() {
    Align([](const QRectF& c, const QRectF& o) { return QRectF(o.left(), c.top(), o.width(), o.height()); });
}

void TFrmPrinterMain::TeButton11Click() {
    Align([](const QRectF& c, const QRectF& o) {
        // Matches bottoms: with current top 100 and height 200 (bottom 300), a picture 50 high
        // gets top 250.
        return QRectF(o.left(), c.bottom() - o.height(), o.width(), o.height());
    });
}

void TFrmPrinterMain::TeButton8Click() {
    Align([](const QRectF& c, const QRectF& o) { return QRectF(c.left(), o.top(), o.width(), o.height()); });
}

void TFrmPrinterMain::TeButton9Click() {
    Align([](const QRectF& c, const QRectF& o) {
        // Matches right edges by subtracting the other picture's own width from the current right
        // edge.
        return QRectF(c.right() - o.width(), o.top(), o.width(), o.height());
    });
}

void TFrmPrinterMain::TeButton12Click() {
    // Copies the current picture's height and keeps each other picture's position and width.
    Align([](const QRectF& c, const QRectF& o) { return QRectF(o.left(), o.top(), o.width(), c.height()); });
}

void TFrmPrinterMain::TeButton13Click() {
    // Copies the current picture's width and keeps each other picture's position and height.
    Align([](const QRectF& c, const QRectF& o) { return QRectF(o.left(), o.top(), c.width(), o.height()); });
}

}  // namespace mv
