// Frames: the frame of a thumbnail cell, its mask as alpha, over the landscape, portrait or
// photo-sticker picture; "只显示画框" and the "大头贴" switch.
#include <QCheckBox>
#include <QListWidget>

#include "core/errors.h"
#include "core/picutil.h"
#include "platform/guards.h"
#include "studio/basicmainform_action.h"

namespace mv {

void TfrmBasicMainForm_Action::BuildFrameLayer(const std::vector<uint8_t>& picture,
                                               const std::vector<uint8_t>& mask,
                                               BitmapLayer* layer, int width, int height) {
    // Built in full before the layer is touched: a failure leaves the old frame.
    Bitmap32 frame = LoadMaskedFrame(picture, mask, width, height);
    layer->setBitmap(std::move(frame));
    layer->setDrawMode(BitmapLayer::DrawMode::Blend);
    layer->setLocation(QRectF(0, 0, width, height));
    layer->setScaled(true);
}

void TfrmBasicMainForm_Action::ApplyFrameOn(ThumbBrowser& browser, Tmirvane* pics,
                                            Tmirvane* masks, EditCanvas& canvas, int slot) {
    BusyCursor busy;
    if (!browser.SlotShown(slot)) throw ListIndexError(slot);
    if (!pics || !masks || !canvas.FrmLayer) throw Error("The frame templates are not loaded");
    const int entry = browser.EntryOf(slot);
    const QSize size = canvas.View->canvasSize();
    BuildFrameLayer(pics->ReadEntry(entry), masks->ReadEntry(entry), canvas.FrmLayer,
                    size.width(), size.height());
    // A frame chosen before the start frame came is not replaced by it.
    if (&canvas == &Shu) FPendingShuFrame.reset();
    browser.Select(slot);
}

void TfrmBasicMainForm_Action::ApplyFrm(int slot) {
    ApplyFrameOn(*FrmBrowser, FCurFramePics, FCurFrameMasks, Heng, slot);
}

void TfrmBasicMainForm_Action::ApplyFrmShu(int slot) {
    ApplyFrameOn(*FrmShuBrowser, FFrameShuPics.get(), FFrameShuMasks.get(), Shu, slot);
}

void TfrmBasicMainForm_Action::ApplyDTTFrame(int slot) {
    BusyCursor busy;
    if (!DTTBrowser->SlotShown(slot)) throw ListIndexError(slot);
    if (!FDTTPics || !FDTTMasks) throw Error("The photo-sticker frames are not loaded");
    // Unticked "大头贴" only records the cell; ticking it later shows that cell's frame.
    if (ChkBox_DTT->isChecked()) {
        const int entry = DTTBrowser->EntryOf(slot);
        BuildDTTFrameLayer(kDTTWidth, kDTTHeight, FDTTPics->ReadEntry(entry),
                           FDTTMasks->ReadEntry(entry));
    }
    SelectDTTItem(slot);
}

namespace {

// The picture layer keeps its size and place but shows nothing.
void ClearPicture(BitmapLayer* layer) {
    if (!layer) return;
    const Bitmap32& old = layer->bitmap();
    layer->setBitmap(Bitmap32(old.width(), old.height(), 0));
}

}  // namespace

void TfrmBasicMainForm_Action::Img_NoFrmDblClick() {
    TePic_Main_list->clearSelection();
    ClearPicture(FHengPicLayer);
    SelectHengLayer(nullptr);
}

void TfrmBasicMainForm_Action::Img_NoFrmShuDblClick() {
    TePic_Main_listShu->clearSelection();
    ClearPicture(FShuPicLayer);
    SelectShuLayer(nullptr);
}

void TfrmBasicMainForm_Action::ChkBox_DTTClick() {
    BusyCursor busy;
    if (ChkBox_DTT->isChecked()) {
        const int slot = std::max(FDTTSlot, 0);
        if (DTTBrowser->SlotShown(slot)) ApplyDTTFrame(slot);
    } else {
        ClearPicture(FDTTFrmLayer);
    }
}

}  // namespace mv
