// The page: pictures as layers, selection with the sizing frame, the mouse and wheel on the
// page view, the picture list, the show box, new page and opening pictures.
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "core/codec.h"
#include "core/errors.h"
#include "core/printpage.h"
#include "platform/guards.h"
#include "printer/printermain.h"
#include "printer/printmapsize.h"

namespace mv {

namespace {

// Wheel zoom never goes above this; the lower limit is the start scale FViewScale.
constexpr double kMaxScale = 20.0;

// The name is put in the local file-system encoding. A picture that decodes to nothing becomes a
// FormatError whose message starts with that name.
Bitmap32 ReadPicture(const QString& fileName) {
    const std::string native = QFile::encodeName(fileName).toStdString();
    // By content, not by name: a JPEG called .bmp still opens, a text file is refused.
    Bitmap32 bmp = ReadPictureFile(native);
    if (bmp.empty()) throw FormatError(native + ": the picture is empty");
    return bmp;
}

// Truncates toward zero, so 12.9 shows as 12 and -3.7 as -3.
QString Whole(double v) { return QString::number(static_cast<long long>(std::trunc(v))); }

void WriteBounds(const TFrmPrinterMain& f, const QRectF& r) {
    f.Ed_Map_W->setText(Whole(r.width()));
    f.Ed_Map_H->setText(Whole(r.height()));
    f.Ed_Map_X->setText(Whole(r.left()));
    f.Ed_Map_Y->setText(Whole(r.top()));
}

// The arguments fill the placeholders in the order left, top, height, width.
QString StatusText(const QRectF& r) {
    return QStringLiteral("X：%1  Y:%2  长:%3  宽:%4")
        .arg(Whole(r.left()), Whole(r.top()), Whole(r.height()), Whole(r.width()));
}

}  // namespace

// Linear search by layer pointer. It returns -1 when nothing is current or the current layer
// belongs to no record, such as the selection frame.
int TFrmPrinterMain::CurrentIndex() const {
    for (std::size_t i = 0; i < FPictures.size(); ++i)
        if (FPictures[i].layer == FCurrentLayer) return static_cast<int>(i);
    return -1;
}

void TFrmPrinterMain::StartPage(int width, int height) {
    // Deselecting first detaches the frame before the layers go. The frame pointer is then
    // dropped, so the next selection builds a new frame.
    SelectLayer(nullptr);
    FSelectionFrame = nullptr;
    FCurrentLayer = nullptr;
    ImgView->clearLayers();
    FPictures.clear();
    {
        // Blocked so that clearing the list fires no row handler while the records are already
        // empty.
        const QSignalBlocker quiet(TeList_Map);
        TeList_Map->clear();
    }
    ImgView->setScale(FViewScale);
    // Negative sizes are clamped to 0.
    ImgView->setCanvasSize(std::max(0, width), std::max(0, height), 0xFFFFFFFFu);
    ShowPictureInfo();
    emit pageChanged();
}

void TFrmPrinterMain::ShowPictureInfo() {
    // With nothing current, the list's row is used instead, so a row picked for a hidden picture
    // still fills the boxes.
    const int index = FCurrentLayer ? CurrentIndex() : TeList_Map->currentRow();
    // The range check also covers the -1 that CurrentIndex and currentRow give for "none", in
    // which case the boxes and panel 3 are emptied.
    if (index < 0 || index >= static_cast<int>(FPictures.size())) {
        for (QLineEdit* e : {Ed_Map_W, Ed_Map_H, Ed_Map_X, Ed_Map_Y}) e->clear();
        TeSatBar_Panel3->clear();
        return;
    }
    const QRectF r = FPictures[index].layer->location();
    WriteBounds(*this, r);
    TeSatBar_Panel3->setText(StatusText(r));
}

void TFrmPrinterMain::SelectLayer(Layer* layer) {
    // This early return is why Reselect clears the selection first.
    if (layer == FCurrentLayer) return;
    if (FSelectionFrame) {
        FSelectionFrame->setChildLayer(nullptr);
        FSelectionFrame->setVisible(false);
        FSelectionFrame->setMouseEvents(false);
    }
    FCurrentLayer = layer;
    if (!layer) {
        ShowPictureInfo();
        return;
    }
    if (FSelectionFrame) {
        // A reused frame is raised above pictures that were added since it was made.
        FSelectionFrame->bringToFront();
    } else {
        // Built on the first selection and kept afterwards, so its two connections are made only
        // once.
        FSelectionFrame = ImgView->addLayer<RubberBandLayer>();
        FSelectionFrame->setObjectName(QStringLiteral("FSelectionFrame"));
        FSelectionFrame->setMinWidth(1);
        FSelectionFrame->setMinHeight(1);
        // newLoc is passed by reference, so SelectionResizing can replace the rectangle the frame
        // is about to take.
        connect(FSelectionFrame, &RubberBandLayer::resizing, this,
                [this](RubberBandLayer*, QRectF oldLoc, QRectF& newLoc, int state,
                       Qt::KeyboardModifiers mods) { SelectionResizing(oldLoc, newLoc, state, mods); });
        connect(FSelectionFrame, &RubberBandLayer::moved, this, [this] {
            ShowLayerStatus();
            ShowLayerBounds();
        });
    }
    FSelectionFrame->setChildLayer(layer);
    FSelectionFrame->setVisible(true);
    FSelectionFrame->setMouseEvents(true);
    // The box always tells whether the selected picture shows, from the first selection on.
    const int index = CurrentIndex();
    if (index >= 0) TeChkBox_Show->setChecked(FPictures[index].shown);
    ShowPictureInfo();
}

QPointF TFrmPrinterMain::PlacementPoint() const {
    const QRect r = ImgView->viewport()->rect();
    // Integer centre of the viewport: a rect spanning 0..799 gives (0+799+1)/2 = 400. The point is
    // then mapped to the canvas and floored to whole pixels.
    const QPointF p = ImgView->widgetToCanvas(
        QPointF((r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2));
    return QPointF(std::floor(p.x()), std::floor(p.y()));
}

void TFrmPrinterMain::AddPicture(const QString& fileName, bool halveWide) {
    // Read first: a file that fails leaves the page and its lists as they were.
    Bitmap32 picture = ReadPicture(fileName);
    auto* layer = ImgView->addLayer<BitmapLayer>();
    // Only sample or opened pictures wider than 1600 get 1, and every listed picture gets 2. For
    // example, a sample 2000 wide gets 1.
    const int times = halveWide && picture.width() > 1600 ? 1 : 2;
    const QSize canvas = ImgView->canvasSize();
    const PixelSize size = PlacedPictureSize(picture.width(), picture.height(), times,
                                             canvas.width(), canvas.height());
    const double hw = size.width / 2.0, hh = size.height / 2.0;
    // The bitmap is moved only after its width and height have been used above.
    layer->setBitmap(std::move(picture));
    layer->setDrawMode(BitmapLayer::DrawMode::Blend);
    // A selected frame stays on top of the new picture.
    if (FSelectionFrame) FSelectionFrame->bringToFront();

    PagePicture record;
    record.path = fileName;
    // Either separator counts, so "a\b\c.jpg" and "a/b/c.jpg" both give "c.jpg". The copy keeps
    // fileName itself unchanged for record.path.
    const QStringList pieces = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    record.name = pieces.isEmpty() ? fileName : pieces.last();
    record.layer = layer;
    record.times = times;
    {
        // The new picture is not in the page's records yet; it is selected below.
        const QSignalBlocker quiet(TeList_Map);
        auto* item = new QListWidgetItem(record.name, TeList_Map);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        TeList_Map->setCurrentRow(TeList_Map->count() - 1);
    }

    const QPointF p = PlacementPoint();
    layer->setScaled(true);
    // Centred on the view's centre: an 800×600 picture at point (1000,700) spans
    // (600,400)–(1400,1000).
    layer->setLocation(QRectF(QPointF(p.x() - hw, p.y() - hh), QPointF(p.x() + hw, p.y() + hh)));
    connect(layer, &Layer::mouseDown, this,
            [this](Layer* l, Qt::MouseButton button, Qt::KeyboardModifiers, QPointF) {
                PictureLayerMouseDown(l, button);
            });
    record.firstSize = layer->location().size();
    FPictures.push_back(record);
    // Called after the push, so CurrentIndex finds the new record and the show box follows it.
    SelectLayer(layer);
    ShowLayerBounds();
    emit pageChanged();
}

void TFrmPrinterMain::AddListedPicture(const QString& fileName) { AddPicture(fileName, false); }

void TFrmPrinterMain::AddSamplePicture(const QString& fileName) {
    BusyCursor busy;
    AddPicture(fileName, true);
}

void TFrmPrinterMain::ShowLayerBounds() {
    if (FCurrentLayer) WriteBounds(*this, FCurrentLayer->location());
}

void TFrmPrinterMain::ShowLayerStatus() {
    if (FCurrentLayer) TeSatBar_Panel3->setText(StatusText(FCurrentLayer->location()));
}

void TFrmPrinterMain::PictureLayerMouseDown(Layer* layer, Qt::MouseButton) {
    SelectLayer(layer);
    // Whatever the button, the list follows, so the panel acts on this picture.
    const int index = CurrentIndex();
    if (index >= 0) TeList_Map->setCurrentRow(index);
}

// Only the left button acts, and only while a picture is current. A hidden current picture is
// deselected, and a click that hits no layer clears the selection.
void TFrmPrinterMain::ImgViewMouseDown(Qt::MouseButton button, Layer* hit) {
    if (button != Qt::LeftButton || !FCurrentLayer) return;
    const int index = CurrentIndex();
    if (index >= 0) {
        TeList_Map->setCurrentRow(index);
        const PagePicture& picture = FPictures[index];
        // This is the already current layer, so SelectLayer returns at once; the calls around it
        // sync the list row, the show box and the boxes.
        SelectLayer(picture.layer);
        if (!picture.shown) SelectLayer(nullptr);
        TeChkBox_Show->setChecked(picture.shown);
        ShowLayerBounds();
    }
    if (!hit) SelectLayer(nullptr);
}

void TFrmPrinterMain::ImgViewMouseMove() {
    if (!FCurrentLayer) return;
    ShowLayerStatus();
    ShowLayerBounds();
}

void TFrmPrinterMain::ImgViewMouseWheel(int delta, bool& handled) {
    if (delta == 0) return;
    // Marked handled only for a nonzero delta; a zero delta leaves the flag as the caller set it.
    handled = true;
    const double scale = ImgView->scale();
    if (delta < 0) {
        // Rolling toward the user (negative delta) zooms in by a factor of 1.1, so 0.15 becomes
        // 0.165, up to 20. The other way zooms out by the same factor, never below the start
        // scale.
        ImgView->setScale(std::min(kMaxScale, scale * 1.1));
    } else {
        ImgView->setScale(std::max(FViewScale, scale / 1.1));
    }
}

void TFrmPrinterMain::SelectionResizing(QRectF oldLocation, QRectF& newLocation, int dragState,
                                        Qt::KeyboardModifiers shift) {
    // Without Ctrl the frame's own rectangle stands. With Ctrl the dragged edges set half-sizes
    // about the old centre, so the opposite edges move by the same amount.
    if (!(shift & Qt::ControlModifier)) return;
    const double cx = (oldLocation.left() + oldLocation.right()) / 2;
    const double cy = (oldLocation.top() + oldLocation.bottom()) / 2;
    double hw = oldLocation.width() / 2, hh = oldLocation.height() / 2;
    // The edges each handle drags: left, top, right, bottom.
    struct Edges {
        bool left, top, right, bottom;
    };
    Edges e{};
    switch (dragState) {
        case RubberBandLayer::DragLeft: e = {true, false, false, false}; break;
        case RubberBandLayer::DragTop: e = {false, true, false, false}; break;
        case RubberBandLayer::DragRight: e = {false, false, true, false}; break;
        case RubberBandLayer::DragBottom: e = {false, false, false, true}; break;
        case RubberBandLayer::DragTopLeft: e = {true, true, false, false}; break;
        case RubberBandLayer::DragTopRight: e = {false, true, true, false}; break;
        case RubberBandLayer::DragBottomLeft: e = {true, false, false, true}; break;
        case RubberBandLayer::DragBottomRight: e = {false, false, true, true}; break;
        default: return;  // moving, not sizing
    }
    // Old (100,100)–(300,200) has centre (200,150). Dragging the right edge to 350 gives hw 150,
    // so the new rectangle is (50,100)–(350,200).
    if (e.left) hw = cx - newLocation.left();
    if (e.right) hw = newLocation.right() - cx;
    if (e.top) hh = cy - newLocation.top();
    if (e.bottom) hh = newLocation.bottom() - cy;
    // A half-size of at least 2 keeps the rectangle at least 4 pixels wide and high.
    hw = std::max(2.0, hw);
    hh = std::max(2.0, hh);
    newLocation = QRectF(QPointF(cx - hw, cy - hh), QPointF(cx + hw, cy + hh));
}

void TFrmPrinterMain::TeList_MapClick() {
    const int index = TeList_Map->currentRow();
    if (index < 0 || index >= static_cast<int>(FPictures.size())) return;
    PagePicture& picture = FPictures[index];
    SelectLayer(picture.layer);
    ShowLayerBounds();
    // The boxes were filled while the picture was selected, so a hidden picture still shows its
    // numbers after it is deselected.
    if (!picture.shown) SelectLayer(nullptr);
    TeChkBox_Show->setChecked(picture.shown);
}

void TFrmPrinterMain::TeChkBox_ShowClick() {
    const int index = TeList_Map->currentRow();
    if (index < 0 || index >= static_cast<int>(FPictures.size())) return;
    PagePicture& picture = FPictures[index];
    // Ticking makes the picture visible and selects it. Unticking hides it only while a picture is
    // current; CurrentIndex is not compared with the list row here.
    if (TeChkBox_Show->isChecked()) {
        picture.shown = true;
        picture.layer->setVisible(true);
        SelectLayer(picture.layer);
    } else if (FCurrentLayer) {
        picture.shown = false;
        SelectLayer(nullptr);
        picture.layer->setVisible(false);
    } else {
        // Nothing current: the picture keeps showing, so the box must say so.
        TeChkBox_Show->setChecked(picture.shown);
    }
    emit pageChanged();
}

void TFrmPrinterMain::Btn_NewPrintClick() {
    if (FrmPrintMapSize->exec() != QDialog::Accepted) return;
    BusyCursor busy;
    FLayoutPageWidth = FrmPrintMapSize->FMapWidth;
    FLayoutPageHeight = FrmPrintMapSize->FMapHeight;
    // The page is 15 narrower and 5 shorter than the chosen size, so 3990×2892 gives the 3975×2887
    // used at start-up.
    StartPage(FLayoutPageWidth - 15, FLayoutPageHeight - 5);  // empties the boxes and panel 3
    TeChkBox_Show->setChecked(false);
}

void TFrmPrinterMain::Btn_OpenMapClick() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("打开图片"), QString(),
        QStringLiteral("All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;"
                       "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"));
    // A cancelled dialog returns an empty name.
    if (file.isEmpty()) return;
    BusyCursor busy;
    // Opened pictures follow the sample rule for width, not the listed-picture rule.
    AddPicture(file, true);
}

}  // namespace mv
