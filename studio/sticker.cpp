// Photo-sticker tab: the camera, saving stickers, the list of saved stickers and its viewer.
#include <QBoxLayout>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/codec.h"
#include "core/errors.h"
#include "core/savepicture.h"
#include "platform/bitmapimage.h"
#include "platform/capturedevice.h"
#include "platform/guards.h"
#include "platform/messagebox.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"
#include "studio/sticker.h"

namespace mv {

// ---- the viewer ----

TFrm_ShowDTT::TFrm_ShowDTT(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // The viewer is a frameless window of fixed size: a panel fills it, the label shows the
    // picture from its top-left corner in a 320 by 240 area, and the OK button sits under it.
    setObjectName(QStringLiteral("Frm_ShowDTT"));
    setWindowTitle(QStringLiteral("显示大头贴"));
    setGeometry(412, 31, 353, 305);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(0, 0, 353, 305);
    Img_ShowDTT = new QLabel(panel);
    Img_ShowDTT->setObjectName(QStringLiteral("Img_ShowDTT"));
    Img_ShowDTT->setGeometry(19, 23, 320, 240);
    Img_ShowDTT->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TeButton1 = new QPushButton(QStringLiteral("确定"), panel);
    TeButton1->setObjectName(QStringLiteral("TeButton1"));
    TeButton1->setGeometry(136, 272, 75, 25);
    connect(TeButton1, &QPushButton::clicked, this, [this] { TeButton1Click(); });
}

// close() is called on a window that is never set to delete itself here, so the one viewer built
// in BuildStickerControls is only hidden and is shown again by the next double-click.
void TFrm_ShowDTT::TeButton1Click() { close(); }

// ---- controls ----

void TfrmBasicMainForm_Action::BuildStickerControls() {
    // Every control is a child of the tab and is then placed in one of two layouts: a row under
    // the canvas, or the right column.
    QWidget* tab = TeTabSheet_DTT;
    // Under the canvas: the camera buttons, the two boxes and the tip.
    auto* canvasBox = qobject_cast<QBoxLayout*>(Img_DTT_Main->parentWidget()->layout());
    auto* row = new QHBoxLayout;
    TeBtn_DTT_Start = CommandButton(tab, "TeBtn_DTT_Start", QStringLiteral("拍照"), QStringLiteral("开始拍照"));
    TeBtn_DTT_End = CommandButton(tab, "TeBtn_DTT_End", QStringLiteral("结束"), QStringLiteral("拍照结束"));
    // End stays disabled until a capture starts; TeBtn_DTT_StartClick enables it, and
    // TeBtn_DTT_EndClick disables it again.
    TeBtn_DTT_End->setEnabled(false);
    TeBtn_DTT_Save = CommandButton(tab, "TeBtn_DTT_Save", QStringLiteral("保存"), QStringLiteral("保存大头贴"));
    TeChk_DTTJX = new QCheckBox(QStringLiteral("水平镜像"), tab);
    TeChk_DTTJX->setObjectName(QStringLiteral("TeChk_DTTJX"));
    TeChk_DTTJX->setToolTip(QStringLiteral("图片水平镜像"));
    TeChk_DTTJX->setAccessibleDescription(QStringLiteral("图片水平镜像"));
    // Ticked, as mirroring starts on.
    TeChk_DTTJX->setChecked(true);
    TeLabel21 = new QLabel(QStringLiteral("拍照开始后可按回车键结束。"), tab);
    TeLabel21->setObjectName(QStringLiteral("TeLabel21"));
    row->addWidget(TeBtn_DTT_Start);
    row->addWidget(TeBtn_DTT_End);
    row->addWidget(TeBtn_DTT_Save);
    row->addWidget(TeChk_DTTJX);
    row->addWidget(TeLabel21, 1);
    canvasBox->addLayout(row);
    // The capture panel lies under the canvas; the canvas itself is the preview.
    DTT_Map_Pnl = new QWidget(Img_DTT_Main->parentWidget());
    DTT_Map_Pnl->setObjectName(QStringLiteral("DTT_Map_Pnl"));
    // This is a 320 by 240 panel in the canvas's group box. It is lowered beneath the canvas and
    // hidden, and is shown only while the camera runs.
    DTT_Map_Pnl->setGeometry(67, 12, 320, 240);
    DTT_Map_Pnl->lower();
    DTT_Map_Pnl->hide();

    // The right column: the saved stickers above the template pages.
    auto* side = qobject_cast<QBoxLayout*>(TePageCon_DTT->parentWidget()->layout()->itemAt(1)->layout());
    TeListBox_DTT = new QListWidget(tab);
    TeListBox_DTT->setObjectName(QStringLiteral("TeListBox_DTT"));
    TeListBox_DTT->setSelectionMode(QAbstractItemView::SingleSelection);
    TeListBox_DTT->setFixedHeight(120);
    auto* buttons = new QHBoxLayout;
    TeBtn_DTTPrint = CommandButton(tab, "TeBtn_DTTPrint", QStringLiteral("打印"), QStringLiteral("打印选中的大头贴"));
    TeBtn_DTTDelAllFile = CommandButton(tab, "TeBtn_DTTDelAllFile", QStringLiteral("全部删除"), QStringLiteral("删除全部图片"));
    TeBtn_DTTDelFile = CommandButton(tab, "TeBtn_DTTDelFile", QStringLiteral("删除"), QStringLiteral("删除选中的图片"));
    buttons->addWidget(TeBtn_DTTPrint);
    buttons->addWidget(TeBtn_DTTDelAllFile);
    buttons->addWidget(TeBtn_DTTDelFile);
    // The list and its button row are inserted at positions 0 and 1, so they sit above whatever
    // the column already holds.
    side->insertWidget(0, TeListBox_DTT);
    side->insertLayout(1, buttons);

    Tme_DTT = new QTimer(this);
    Tme_DTT->setObjectName(QStringLiteral("Tme_DTT"));
    // The timer runs every 100 ms, so the preview takes at most ten camera frames a second.
    Tme_DTT->setInterval(100);
    connect(Tme_DTT, &QTimer::timeout, this, [this] { Guarded(this, [&] { Tme_DTTTimer(); }); });

    // The viewer is made once, as a child of the main window, and reused for every double-click.
    frm_ShowDTT = new TFrm_ShowDTT(this);

    BindClick(TeBtn_DTT_Start, &TfrmBasicMainForm_Action::TeBtn_DTT_StartClick);
    BindClick(TeBtn_DTT_End, &TfrmBasicMainForm_Action::TeBtn_DTT_EndClick);
    BindClick(TeBtn_DTT_Save, &TfrmBasicMainForm_Action::TeBtn_DTT_SaveClick);
    BindClick(TeBtn_DTTPrint, &TfrmBasicMainForm_Action::TeBtn_DTTPrintClick);
    BindClick(TeBtn_DTTDelFile, &TfrmBasicMainForm_Action::TeBtn_DTTDelFileClick);
    BindClick(TeBtn_DTTDelAllFile, &TfrmBasicMainForm_Action::TeBtn_DTTDelAllFileClick);
    // This uses clicked rather than toggled, so the setChecked(true) above does not run the
    // handler while the controls are built.
    connect(TeChk_DTTJX, &QCheckBox::clicked, this, [this] { Guarded(this, [&] { TeChk_DTTJXClick(); }); });
    connect(TeListBox_DTT, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded(this, [&] { TeListBox_DTTDblClick(); }); });
}

// ---- camera ----

void TfrmBasicMainForm_Action::TeBtn_DTT_StartClick() {
    // A second Start while capturing does nothing, so only one device is ever held in FCapture.
    if (FCameraOn) return;
    BusyCursor busy;
    // The device is owned locally until start() succeeds; on failure the unique_ptr frees it. An
    // empty error text falls back to the generic no-camera message.
    std::unique_ptr<CaptureDevice> device = CaptureFactory ? CaptureFactory() : CreateCaptureDevice();
    QString error;
    if (!device || !device->start(&error)) {
        MessageBox::notice(this, error.isEmpty() ? QStringLiteral("没有发现摄像头！！！") : error);
        return;
    }
    FCapture = std::move(device);
    // A failure the device reports by itself ends the capture through CameraFailed, as a failed
    // grab in the timer does.
    connect(FCapture.get(), &CaptureDevice::failed, this,
            [this](const QString& reason) { CameraFailed(reason); });
    // FCapWnd holds the device's address as a number while capturing and is reset to 0 when the
    // capture ends.
    FCapWnd = reinterpret_cast<quintptr>(FCapture.get());
    FDTTSaved = false;
    FCameraStarted = true;
    ChkBox_DTTClick();
    // The timer starts before FCameraOn is set. This is safe because timer ticks are only
    // delivered from the event loop, after this handler returns.
    Tme_DTT->start();
    FCameraOn = true;
    DTT_Map_Pnl->show();
    DTT_Map_Pnl->lower();
    TeListBox_DTT->setFocus();
    TeBtn_DTT_Start->setEnabled(false);
    TeBtn_DTT_End->setEnabled(true);
}

void TfrmBasicMainForm_Action::TeBtn_DTT_EndClick() {
    // The window's key filter sends every Enter here, so Enter while no capture runs returns at
    // once.
    if (!FCameraOn) return;
    Tme_DTT->stop();
    if (FCapture) {
        // The device is cut off from this window before stop(), so a failure it reports while
        // stopping no longer reaches CameraFailed.
        FCapture->disconnect(this);
        FCapture->stop();
        // It may be ending from inside its own signal; it goes with the window at the latest
        // (at exit no event loop runs after the close).
        CaptureDevice* ended = FCapture.release();
        ended->setParent(this);
        ended->deleteLater();
    }
    FCapWnd = 0;
    DTT_Map_Pnl->hide();
    FCameraOn = false;
    TeBtn_DTT_Start->setEnabled(true);
    // Save is enabled only after a capture has ended; TeBtn_DTT_SaveClick still refuses while
    // FCameraOn is set.
    TeBtn_DTT_Save->setEnabled(true);
    TeBtn_DTT_End->setEnabled(false);
    DTTTXBrowser->PreviewWhenShown();  // the restore cell shows the last camera picture
}

void TfrmBasicMainForm_Action::CameraFailed(const QString& reason) {
    // Ended first, so the timer cannot stack a box per tick behind this one.
    TeBtn_DTT_EndClick();
    MessageBox::notice(this, QStringLiteral("拍照已结束：") + reason);
}

void TfrmBasicMainForm_Action::Tme_DTTTimer() {
    // A tick already queued when the capture ended finds FCameraOn false and does nothing.
    if (!FCapture || !FCameraOn) return;
    if (!FCapture->hasFrame()) return;  // a camera takes a moment for its first picture
    const QString file = Scratch(files::DTTTempBmp);
    QString error;
    if (!FCapture->grabToFile(file, &error)) {
        CameraFailed(error);  // names the file
        return;
    }
    try {
        // Any std::exception from reading the frame back ends the capture, and the message names
        // the file that could not be read.
        LoadDTTPicture(file);
    } catch (const std::exception& e) {
        CameraFailed(QStringLiteral("无法读取") + file + QStringLiteral("：") + QString::fromStdString(e.what()));
    }
}

void TfrmBasicMainForm_Action::TeChk_DTTJXClick() {
    // The last grabbed frame is loaded again from the scratch file, so a change to the mirror
    // shows even after the capture has ended.
    FDTTMirror = TeChk_DTTJX->isChecked();
    LoadDTTPicture(Scratch(files::DTTTempBmp));
}

// ---- saving stickers ----

void TfrmBasicMainForm_Action::TeBtn_DTT_SaveClick() {
    // The sticker is still changing under the camera: no dialog, but the user learns why.
    if (FCameraOn) {
        MessageBox::notice(this, QStringLiteral("请先结束拍照（按“结束”或回车键），再保存大头贴。"));
        return;
    }
    FDTTSaved = true;
    SaveDTTPictureAs(Img_DTT_Main);
}

void TfrmBasicMainForm_Action::SaveDTTPictureAs(ImageView* view) {
    // The dialog adds ".bmp" to a name without a picture extension: the viewer reads by
    // content, but other programs go by the extension.
    QFileDialog* dialog = SaveDialog(TeSaveDTTPic_Dlg, "TeSaveDTTPic_Dlg",
                                     QStringLiteral("保存大头贴"), {QStringLiteral("Bitmaps (*.bmp)")});
    if (dialog->exec() != QDialog::Accepted) return;
    const QString name = dialog->selectedFiles().value(0);
    if (name.isEmpty()) return;
    BusyCursor busy;
    // FlattenViewToFile restores the selection only for the Heng and Shu views. The sticker view's
    // selected layer is therefore dropped and put back here, on a failure too.
    Layer* keep = FSelDTTLayer;
    SelectDTTLayer(nullptr);
    try {
        FlattenViewToFile(view);
    } catch (...) {
        SelectDTTLayer(keep);
        // On every way out (a thrown flatten, a failed save, or success) the view is cleared to
        // white after flattening.
        ClearToWhite(view);
        throw;
    }
    SelectDTTLayer(keep);
    try {
        SavePictureFile(NativePath(name), view->bitmap());
    } catch (const Error& e) {
        ClearToWhite(view);
        MessageBox::notice(this, QStringLiteral("无法保存图片：") + name + QStringLiteral("\n") +
                                     QString::fromStdString(e.what()));
        return;
    }
    ClearToWhite(view);
    // A replaced file keeps its entry and its tick: listed twice it would print twice.
    if (!StickerEntry(name)) {
        auto* item = new QListWidgetItem(name, TeListBox_DTT);
        // Entries start unticked; the ticks are what TeBtn_DTTDelFileClick deletes.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ClearDialogName(dialog);
}

QListWidgetItem* TfrmBasicMainForm_Action::StickerEntry(const QString& fileName) const {
    const std::string file = NativePath(fileName);
    for (int i = 0; i < TeListBox_DTT->count(); ++i) {
        QListWidgetItem* item = TeListBox_DTT->item(i);
        if (item->text() == fileName || SameFile(NativePath(item->text()), file)) return item;
    }
    return nullptr;
}

// ---- the list of saved stickers ----

void TfrmBasicMainForm_Action::TeListBox_DTTDblClick() {
    // Every selected entry is shown, which is at most one because the list allows single
    // selection. A file that cannot be read throws out of here to the Guarded wrapper.
    for (int i = 0; i < TeListBox_DTT->count(); ++i) {
        QListWidgetItem* item = TeListBox_DTT->item(i);
        if (!item->isSelected()) continue;
        const Bitmap32 picture = ReadPictureFile(NativePath(item->text()));
        // copy() gives the image its own pixels, so the pixmap does not depend on picture, which
        // ends with this loop pass.
        frm_ShowDTT->Img_ShowDTT->setPixmap(QPixmap::fromImage(WrapBitmap(picture).copy()));
        frm_ShowDTT->show();
        frm_ShowDTT->raise();
    }
}

void TfrmBasicMainForm_Action::TeBtn_DTTDelFileClick() {
    // With an empty list no question is asked.
    if (TeListBox_DTT->count() < 1) return;
    if (MessageBox::confirm(this, QStringLiteral("真的要删除打钩的图片吗？")) != MessageBox::kYes)
        return;
    // The loop walks backwards so takeItem does not shift entries not yet visited. Only list
    // entries go; no file on disk is removed.
    for (int i = TeListBox_DTT->count() - 1; i >= 0; --i)
        if (TeListBox_DTT->item(i)->checkState() == Qt::Checked) delete TeListBox_DTT->takeItem(i);
}

void TfrmBasicMainForm_Action::TeBtn_DTTDelAllFileClick() {
    if (TeListBox_DTT->count() < 1) return;
    if (MessageBox::confirm(this, QStringLiteral("真的要删除所有的图片吗？")) != MessageBox::kYes)
        return;
    // Every entry goes, ticked or not.
    TeListBox_DTT->clear();
}

}  // namespace mv
