// The three effects sheets: previews of the shown page's effects, apply with or without
// stacking, the restore cells, and the photo sticker's last effect kept in "TempTX.bmp".
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <algorithm>

#include "core/codec.h"
#include "core/effecttable.h"
#include "platform/bitmapimage.h"
#include "platform/guards.h"
#include "studio/basicmainform_action.h"
#include "studio/pictures.h"
#include "studio/scratchfiles.h"
#include "studio/thumbbrowser.h"

namespace mv {

namespace {

using Form = TfrmBasicMainForm_Action;

// A picture layer holds a picture: not empty, and not wiped clear (as "只显示画框" leaves it).
bool HasPicture(const BitmapLayer* layer) {
    if (!layer) return false;
    const Bitmap32& b = layer->bitmap();
    return std::any_of(b.data(), b.data() + b.pixelCount(), [](uint32_t p) { return p >> 24; });
}

void ShowIn(QLabel* cell, const Bitmap32& picture) {
    cell->setPixmap(QPixmap::fromImage(WrapBitmap(picture).copy()));
}

}  // namespace

void Form::BuildEffectSheets() {
    TXBrowser->Apply = [this](int slot) { ApplyTX(slot); };
    TXShuBrowser->Apply = [this](int slot) { ApplyTXShu(slot); };
    DTTTXBrowser->Apply = [this](int slot) { ApplyDTTTX(slot); };
    TXBrowser->Preview = [this] { PreviewTX(); };
    TXShuBrowser->Preview = [this] { PreviewTXShu(); };
    DTTTXBrowser->Preview = [this] { PreviewDTTTX(); };
    Img_TxNullDblClickHook = [this] { Img_TxNullDblClick(); };
    Img_TxShuNullDblClickHook = [this] { Img_TxShuNullDblClick(); };
    Img_DTTTxNullDblClickHook = [this] { Img_DTTTxNullDblClick(); };
    // A sticker stamp goes over the sticker as its last effect left it.
    AfterYZhDTTApply = [this] {
        if (FDTTTXSlot != -1) RestoreDTTTXPicture(FDTTTXSlot);
    };

    struct Sheet {
        ThumbBrowser* browser;
        QCheckBox*& box;
        const char* name;
        void (Form::*show)();
    };
    const Sheet sheets[3] = {
        {TXBrowser, TeChkBox_MutiTX, "TeChkBox_MutiTX", &Form::TeTeXiaoFrm_SheetShow},
        {TXShuBrowser, TeChkBox_MutiTXShu, "TeChkBox_MutiTXShu", &Form::TeTabSheet3Show},
        {DTTTXBrowser, TeChkBox_MutiDTTTX, "TeChkBox_MutiDTTTX", &Form::TeTabSheet6Show}};
    for (const Sheet& s : sheets) {
        s.box = new QCheckBox(QStringLiteral("效果叠加  （选择之后特效将产生叠加）"), s.browser->Sheet());
        s.box->setObjectName(QString::fromLatin1(s.name));
        s.box->setToolTip(QStringLiteral("选择之后特效叠加作用"));
        s.box->setGeometry(8, 362, 320, 22);
        // The sheet's OnShow, whatever shows it.
        s.browser->Shown = [this, show = s.show] { (this->*show)(); };
    }
    // Entries removed from the lists ("删除", "全部删除") may take the current picture with
    // them: previews on screen go back to what stays current.
    for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu}) {
        for (ThumbBrowser* browser : {TXBrowser, TXShuBrowser}) {
            auto stale = [browser] { browser->PreviewWhenShown(); };
            connect(list->model(), &QAbstractItemModel::rowsRemoved, browser, stale);
            connect(list->model(), &QAbstractItemModel::modelReset, browser, stale);
        }
    }
}

void Form::ApplyTXByName(const QString& name, Bitmap32& bitmap) {
    mv::ApplyTXByName(name.toStdString(), bitmap);
}

// ---- previews ----

void Form::PreviewEditTX(ThumbBrowser& browser, QListWidget* list, const QStringList& names,
                         QSize size) {
    browser.Previewed();
    // Without an open picture, or with none selected, the sample stands in.
    const Bitmap32* current = FCurrPic > 0 ? CachedPicture(list) : nullptr;
    const Bitmap32 sample = current ? Bitmap32() : ReadPictureFile(files::TXSampleJpg);
    const Bitmap32 base =
        StretchNearest(current ? *current : sample, size.width(), size.height());
    ShowIn(browser.NoneCell(), base);
    for (int slot = 0; slot < 7 && slot < names.size(); ++slot) {
        if (names[slot].isEmpty()) continue;  // the cell keeps what it had
        Bitmap32 preview = base;
        ApplyTXByName(names[slot], preview);
        ShowIn(browser.Cell(slot + 1), preview);
    }
}

void Form::PreviewTX() {
    PreviewEditTX(*TXBrowser, TePic_Main_list, TXPageNames, QSize(80, 60));
}

void Form::PreviewTXShu() {
    PreviewEditTX(*TXShuBrowser, TePic_Main_listShu, TXShuPageNames, QSize(60, 80));
}

void Form::PreviewDTTTX() {
    DTTTXBrowser->Previewed();
    // Without a sticker canvas its tab is disabled and its failure already reported.
    if (!FStickerCanvasBuilt) return;
    // The restore cell shows the last camera picture (or the sample), the effect cells show
    // the effects on the sample.
    const Bitmap32 sample = ReadPictureFile(files::SampleBmp);
    const Bitmap32 shown = FCameraStarted ? ReadPictureFile(NativePath(Scratch(files::DTTTempBmp))) : sample;
    ShowIn(DTTTXBrowser->NoneCell(), StretchNearest(shown, 80, 60));
    const Bitmap32 base = StretchNearest(sample, 80, 60);
    for (int slot = 0; slot < 7 && slot < DTTTXPageNames.size(); ++slot) {
        if (DTTTXPageNames[slot].isEmpty()) continue;
        Bitmap32 preview = base;
        ApplyTXByName(DTTTXPageNames[slot], preview);
        ShowIn(DTTTXBrowser->Cell(slot + 1), preview);
    }
}

void Form::TeTeXiaoFrm_SheetShow() {
    BusyCursor busy;
    PreviewTX();
}

void Form::TeTabSheet3Show() {
    BusyCursor busy;
    PreviewTXShu();
}

void Form::TeTabSheet6Show() {
    BusyCursor busy;
    PreviewDTTTX();
}

// ---- applying ----

void Form::ApplyEditTX(EditCanvas& canvas, QCheckBox* stacking, const QStringList& names,
                       int slot, void (Form::*reload)(BitmapLayer*&)) {
    if (FZorvStyle != 0 && FZorvStyle != 1) return;
    if (slot < 0 || slot >= names.size() || names[slot].isEmpty()) return;
    // No picture in the layer (none opened, or only the frame shown): nothing to change.
    if (!HasPicture(canvas.PicLayer)) return;
    BusyCursor busy;
    // Without stacking the effect replaces the one before: start from the picture itself.
    if (!stacking->isChecked()) (this->*reload)(canvas.PicLayer);
    Bitmap32 result = canvas.PicLayer->bitmap();
    ApplyTXByName(names[slot], result);
    canvas.PicLayer->setBitmap(std::move(result));
}

void Form::ApplyTX(int slot) {
    ApplyEditTX(Heng, TeChkBox_MutiTX, TXPageNames, slot, &Form::LoadHengPicture);
}

void Form::ApplyTXShu(int slot) {
    ApplyEditTX(Shu, TeChkBox_MutiTXShu, TXShuPageNames, slot, &Form::LoadShuPicture);
}

void Form::ApplyDTTTX(int slot) {
    if (slot < 0 || slot >= DTTTXPageNames.size() || DTTTXPageNames[slot].isEmpty()) return;
    if (!HasPicture(FDTTPicLayer)) return;
    BusyCursor busy;
    // A saved sticker first gets its stamp back, over the picture of the effect before (if
    // there was one: "TempTX.bmp" holds nothing else).
    if (FDTTSaved) {
        if (FYZhDTTSlot == -1) {
            LoadDTTPicture(Scratch(files::DTTTempBmp));
        } else {
            ApplyYZhDTTByIndex(FYZhDTTSlot);
        }
    }
    if (!TeChkBox_MutiDTTTX->isChecked()) LoadDTTPicture(Scratch(files::DTTTempBmp));
    Bitmap32 result = FDTTPicLayer->bitmap();
    ApplyTXByName(DTTTXPageNames[slot], result);
    // Kept on disk first, so the layer and "TempTX.bmp" never disagree.
    const QString tx = Scratch(files::TempTXBmp);
    WritingFile(tx, [&] { WriteBmp32File(NativePath(tx), result); });
    FDTTPicLayer->setBitmap(std::move(result));
    FDTTTXSlot = slot;
}

void Form::RestoreDTTTXPicture(int txSlot) {
    if (txSlot == -1 || !FDTTPicLayer) return;
    // As it was saved: mirrored already when the camera picture was.
    FDTTPicLayer->setBitmap(ReadPictureFile(NativePath(Scratch(files::TempTXBmp))));
    FDTTPicLayer->setLocation(QRectF(0, 0, kDTTWidth, kDTTHeight));
}

// ---- restore cells ----

void Form::Img_TxNullDblClick() {
    BusyCursor busy;
    LoadHengPicture(FHengPicLayer);
}

void Form::Img_TxShuNullDblClick() {
    BusyCursor busy;
    LoadShuPicture(FShuPicLayer);
}

void Form::Img_DTTTxNullDblClick() {
    BusyCursor busy;
    LoadDTTPicture(Scratch(files::DTTTempBmp));
    FDTTTXSlot = -1;  // a stamp placed now goes over the plain sticker
}

}  // namespace mv
