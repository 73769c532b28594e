// The photo-sticker canvas: a 320 x 240 view with its camera picture, frame, text and stamp
// layers and its own selection.
#include <QCheckBox>
#include <QFile>

#include "core/codec.h"
#include "core/errors.h"
#include "core/picutil.h"
#include "platform/guards.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"

namespace mv {

// Builds the photo-sticker canvas for the current frame record. The view is cleared, then layers
// are added in this order: the camera picture (the last saved camera picture, or the sample), the
// frame, and the empty FDTTTextLayer and FDTTYZhLayer. BuildStartDTTCanvas sets
// FStickerCanvasBuilt only after BuildDTTCanvas returns, so any exception leaves it false. Clicks
// on the two added layers select them through DTTLayerMouseDown, and clicks on the view go to
// ApplyClickRules with the canvas state DTT.
void TfrmBasicMainForm_Action::BuildStartDTTCanvas() {
    FStickerCanvasBuilt = false;
    if (!CDS_DTT.Active() || !FDTTPics || !FDTTMasks)
        throw Error("The photo-sticker frames are not loaded");
    // The frame and its mask are read in memory: no scratch files are left behind.
    const int i = CDS_DTT.RecNo() - 1;
    // RecNo is 1-based and ReadEntry takes a 0-based index, so record 3 reads frame and mask entry
    // 2.
    BuildDTTCanvas(kDTTWidth, kDTTHeight, FDTTPics->ReadEntry(i), FDTTMasks->ReadEntry(i));
    FStickerCanvasBuilt = true;
}

void TfrmBasicMainForm_Action::BuildDTTCanvas(int width, int height,
                                              const std::vector<uint8_t>& frame,
                                              const std::vector<uint8_t>& mask) {
    Img_DTT_Main->clearLayers();
    // The view's layers and DTT's record of them are reset together before the new stack is built.
    DTT.ForgetLayers();
    SetCustomPaintStage(Img_DTT_Main);
    Img_DTT_Main->setScale(FDTTScale);
    Img_DTT_Main->setCanvasSize(width, height, 0xFFFFFFFF);

    FDTTPicLayer = Img_DTT_Main->addLayer<BitmapLayer>();
    FDTTPicLayer->setDrawMode(BitmapLayer::DrawMode::Blend);
    FDTTPicLayer->setLocation(QRectF(0, 0, width, height));
    FDTTPicLayer->setScaled(true);
    // A first run (or a lost camera picture) starts from the sample.
    const QString last = Scratch(files::DTTTempBmp);
    FDTTPicLayer->setBitmap(
        ReadPictureFile(QFile::exists(last) ? NativePath(last) : std::string(files::SampleBmp)));

    // The frame layer always exists, so ticking "大头贴" later has a layer to fill.
    FDTTFrmLayer = Img_DTT_Main->addLayer<BitmapLayer>();
    FDTTFrmLayer->setDrawMode(BitmapLayer::DrawMode::Blend);
    FDTTFrmLayer->setLocation(QRectF(0, 0, width, height));
    FDTTFrmLayer->setScaled(true);
    // Fills the frame only when the box is ticked; otherwise the layer stays in place with no
    // picture.
    BuildDTTFrameLayer(width, height, frame, mask);
    AddDTTLayer(Img_DTT_Main, FDTTTextLayer);
    AddDTTLayer(Img_DTT_Main, FDTTYZhLayer);
}

void TfrmBasicMainForm_Action::BuildDTTFrameLayer(int width, int height,
                                                  const std::vector<uint8_t>& frame,
                                                  const std::vector<uint8_t>& mask) {
    // Also returns when the frame layer was never made, so ticking the box before the canvas
    // exists does nothing.
    if (!ChkBox_DTT->isChecked() || !FDTTFrmLayer) return;
    Bitmap32 masked = LoadMaskedFrame(frame, mask, width, height);
    FDTTFrmLayer->setBitmap(std::move(masked));
    FDTTFrmLayer->setDrawMode(BitmapLayer::DrawMode::Blend);
    FDTTFrmLayer->setLocation(QRectF(0, 0, width, height));
    FDTTFrmLayer->setScaled(true);
}

void TfrmBasicMainForm_Action::AddDTTLayer(ImageView* view, BitmapLayer*& layer) {
    layer = view->addLayer<BitmapLayer>();
    // If any step after addLayer throws, the new layer is removed and the caller's reference is
    // set to null before rethrowing. The reference therefore never names a layer that was removed.
    try {
        layer->setBitmap(Bitmap32());
        layer->setDrawMode(BitmapLayer::DrawMode::Blend);
        // Starts empty at the lower right, from (200, 160) to (kDTTWidth, kDTTHeight). On the 320
        // x 240 canvas that is a 120 x 80 box.
        layer->setLocation(QRectF(QPointF(200, 160), QPointF(kDTTWidth, kDTTHeight)));
        layer->setScaled(true);
        connect(layer, &Layer::mouseDown, this,
                [this](Layer* sender, Qt::MouseButton, Qt::KeyboardModifiers, QPointF) {
                    Guarded(this, [&] { DTTLayerMouseDown(sender); });
                });
    } catch (...) {
        view->removeLayer(layer);
        layer = nullptr;
        throw;
    }
}

void TfrmBasicMainForm_Action::LoadDTTPicture(const QString& fileName) {
    // A picture that cannot be read leaves the one shown before.
    Bitmap32 picture = ReadPictureFile(NativePath(fileName));
    // The picture is read and mirrored before the layer check, so a read error still throws when
    // there is no layer; with no layer the picture is dropped.
    if (FDTTMirror) MirrorHorizontal(picture);
    if (!FDTTPicLayer) return;
    FDTTPicLayer->setBitmap(std::move(picture));
    // Stretched over the whole canvas whatever the picture's own size, because the layer is
    // scaled.
    FDTTPicLayer->setLocation(QRectF(0, 0, kDTTWidth, kDTTHeight));
}

void TfrmBasicMainForm_Action::DTTLayerMouseDown(Layer* sender) {
    // A click with no sender layer is ignored.
    if (sender) SelectDTTLayer(sender);
}

void TfrmBasicMainForm_Action::Img_DTT_MainMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int,
                                                     int, Layer* layer) {
    ApplyClickRules(DTT, layer);
}

void TfrmBasicMainForm_Action::Img_DTT_MainPaintStage(ImageView* sender, QImage& buffer, int) {
    PaintCheckerboard(sender, buffer);
}

}  // namespace mv
