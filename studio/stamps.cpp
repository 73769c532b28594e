// Stamps: a small picture with its mask as a movable layer, at the size of the tab's size
// list; re-applied in place when the size changes; "取消印章".
#include <QComboBox>
#include <cmath>

#include "core/errors.h"
#include "core/picutil.h"
#include "platform/guards.h"
#include "studio/basicmainform_action.h"

namespace mv {

int TfrmBasicMainForm_Action::ListPercent(const QComboBox* list) {
    static constexpr int kPercent[] = {100, 75, 50, 25};
    const int i = list->currentIndex();
    return i >= 0 && i < 4 ? kPercent[i] : 100;
}

double TfrmBasicMainForm_Action::YZhDTTScale(int index) {
    switch (index) {
        case 0: return 0.5;
        case 1: return 0.4;
        case 2: return 0.3;
        case 3: return 0.1;
        default: return 0.2;
    }
}

void TfrmBasicMainForm_Action::ApplyStampOn(ThumbBrowser& browser, EditCanvas& canvas,
                                            int percent, int slot) {
    BusyCursor busy;
    if (!browser.SlotShown(slot)) throw ListIndexError(slot);
    if (!FYZhPics || !FYZhMasks || !canvas.YZhLayer)
        throw Error("The stamp templates are not loaded");
    const int entry = browser.EntryOf(slot);
    // Built in full first: a failure changes neither the layer nor the chosen cell.
    Bitmap32 stamp = LoadMaskedStamp(FYZhPics->ReadEntry(entry), FYZhMasks->ReadEntry(entry),
                                     percent);
    browser.Select(slot);
    BitmapLayer* layer = canvas.YZhLayer;
    SelectLayer(canvas, nullptr);
    canvas.YZhShown = true;
    layer->setVisible(true);
    // The stamp keeps its top-left corner and takes its new size in canvas pixels.
    const QPointF topLeft = layer->location().topLeft();
    const QSizeF size(stamp.width(), stamp.height());
    layer->setBitmap(std::move(stamp));
    layer->setDrawMode(BitmapLayer::DrawMode::Blend);
    layer->setScaled(true);
    layer->setLocation(QRectF(topLeft, size));
    SelectLayer(canvas, layer);
}

void TfrmBasicMainForm_Action::ApplyYZh(int slot) {
    ApplyStampOn(*YZhBrowser, Heng, ListPercent(ComB_YingZhang_Scale), slot);
}

void TfrmBasicMainForm_Action::ApplyYZhShu(int slot) {
    ApplyStampOn(*YZhShuBrowser, Shu, ListPercent(ComB_YingZhang_ScaleShu), slot);
}

void TfrmBasicMainForm_Action::ApplyYZhDTT(int slot) {
    const int percent =
        static_cast<int>(std::lround(YZhDTTScale(ComB_YZhDTT_Scale->currentIndex()) * 100));
    ApplyStampOn(*YZhDTTBrowser, DTT, percent, slot);
}

void TfrmBasicMainForm_Action::CancelStamp(EditCanvas& canvas) {
    BusyCursor busy;
    canvas.YZhSlot = -1;
    if (!canvas.YZhLayer) return;
    canvas.YZhLayer->setVisible(false);
    canvas.YZhShown = false;
    SelectLayer(canvas, nullptr);
    canvas.View->viewport()->update();
}

}  // namespace mv
