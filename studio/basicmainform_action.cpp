/*
 * Adds the action layer's own start-up, shutdown and window handlers. The constructor wires the
 * About item, the sticker view's mouse and paint signals and the three stamp size lists, builds
 * each tab's controls, and creates the camera-settings form. InitMainWindow, InitState,
 * LoadStartFrame, SaveExtraSettings and FormClose each call the inherited operation first and then
 * add this layer's work. LoadStartFrame is where the remembered picture is reopened and the
 * sticker canvas is built. SaveExtraSettings then writes back the picture row selected at
 * shutdown.
 */
#include "studio/basicmainform_action.h"
#include "studio/dttsetup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <utility>

#include "core/codec.h"
#include "core/errors.h"
#include "platform/guards.h"
#include "platform/inifile.h"
#include "studio/flash.h"
#include "studio/pictures.h"
#include "studio/scratchfiles.h"

namespace mv {

TfrmBasicMainForm_Action::TfrmBasicMainForm_Action(QWidget* parent)
    : TfrmBasicMainForm_DB(parent) {
    QAction* about = menuBar()->addAction(QStringLiteral(" 关于"));
    about->setObjectName(QStringLiteral("TeMunu_About"));
    connect(about, &QAction::triggered, this, [this] { Guarded(this, [&] { TeMunu_AboutClick(); }); });

    // Mouse-down runs inside Guarded, but the paint-stage handler is connected directly without
    // it.
    connect(Img_DTT_Main, &ImageView::mouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y, Layer* l) {
                Guarded(this, [&] { Img_DTT_MainMouseDown(b, s, x, y, l); });
            });
    connect(Img_DTT_Main, &ImageView::paintStage, this,
            [this](ImageView* v, QImage& buffer, int n) { Img_DTT_MainPaintStage(v, buffer, n); });
    BuildTextSheets();
    BuildPictureList();
    BuildEffectSheets();
    BindBrowsers();
    connect(ChkBox_DTT, &QCheckBox::clicked, this, [this] { Guarded(this, [&] { ChkBox_DTTClick(); }); });
    // The size lists are paired with their handlers so that one loop can connect all three.
    const std::pair<QComboBox*, void (TfrmBasicMainForm_Action::*)()> sizeLists[] = {
        {ComB_YingZhang_Scale, &TfrmBasicMainForm_Action::ComB_YingZhang_ScaleChange},
        {ComB_YingZhang_ScaleShu, &TfrmBasicMainForm_Action::ComB_YingZhang_ScaleShuChange},
        {ComB_YZhDTT_Scale, &TfrmBasicMainForm_Action::ComB_YZhDTT_ScaleChange}};
    for (const auto& [list, handler] : sizeLists)
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, handler = handler] { Guarded(this, [&] { (this->*handler)(); }); });
    BuildSaveControls();
    BuildStickerControls();
    BuildWebControls();
    FrmDTTSetUp = new TFrmDTTSetUp(this);
}

// ---- start-up ----

void TfrmBasicMainForm_Action::InitMainWindow() {
    TfrmBasicMainForm_DB::InitMainWindow();
    Step("ShowWindow");
    setWindowState(windowState() | Qt::WindowMaximized);
    // When the scratch folder took no file at start-up, the sticker file is left as it is.
    if (!FScratchWritable) return;  // said at start: the folder keeps what it has
    // The sticker canvas was built from the file the last run left; refresh it for the next.
    // The copy replaces the old file in one step, so a missing sample never loses it.
    const QString last = Scratch(files::DTTTempBmp);
    const QString fresh = last + QStringLiteral(".new");
    // Any leftover ".new" file is removed first, because QFile::copy does not overwrite an
    // existing file.
    QFile::remove(fresh);
    // The old file is replaced only if both the copy and the rename succeed. A failed copy touches
    // nothing, and a failed rename removes only the new copy.
    if (QFile::copy(QString::fromLatin1(files::SampleBmp), fresh) &&
        std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(last).constData()) != 0)
        QFile::remove(fresh);
}

void TfrmBasicMainForm_Action::InitState() {
    TfrmBasicMainForm_DB::InitState();
    // Labels are looked up by object name, and any name with no matching label is skipped.
    for (const char* name : {"TeLab_YZh_X", "TeLab_YZh_Y", "TeLab_YZhDTT_X", "TeLab_YZhDTT_Y",
                             "TeLab_Text_X", "TeLab_Text_Y", "TeLab_DTTText_X", "TeLab_DTTText_Y"})
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->clear();
    if (auto* move = findChild<QPushButton*>(QStringLiteral("btn_YingZhang_Move")))
        move->setEnabled(false);

    FTextFont = {QFont(QStringLiteral("宋体"), 26), QColor(Qt::red)};
    FDTTTextFont = {QFont(QStringLiteral("宋体"), 12), QColor(Qt::red)};
    ShowTextFonts();

    SetDTTSetUpDefault();
    FDTTSlot = 0;
    FDTTSaved = false;
    FCameraStarted = false;
    // A value of -1 means no thumbnail is hovered and no effect slot is chosen.
    FDTTHover = FYZhDTTHover = -1;
    FDTTTXSlot = -1;
    // No effect applied yet this run.
    if (FScratchWritable) QFile::remove(Scratch(files::TempTXBmp));
    FTXHistory.clear();
    FWebBackCount = FWebForwardCount = 0;
    FWebWentBack = FWebWentForward = false;
}

void TfrmBasicMainForm_Action::SetDTTSetUpDefault() {
    // These values match the field initialisers in the header, so a reset returns the settings to
    // their start-of-run state.
    FDTTMirror = true;
    FDTTColor = true;
    FDTTOriginal = false;
    FDTTBright = 20;
    FDTTContrast = 50;
    FDTTRed = 18;
    FDTTGreen = 4;
    FDTTBlue = 4;
}

void TfrmBasicMainForm_Action::LoadStartFrame() {
    TfrmBasicMainForm_DB::LoadStartFrame();
    TeEd_Text->setEditText(QStringLiteral("请在这里输入文字。"));
    // FCurrPic is 1-based, so a stored value of 3 selects row 2 in both lists. This happens only
    // when a landscape frame slot is also set.
    if (FCurrPic > 0 && FZorvFrm >= 0) {
        for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu})
            if (QListWidgetItem* item = list->item(FCurrPic - 1)) item->setSelected(true);
    }
    // From here on, SaveExtraSettings reads the selected row back instead of writing the stored
    // FCurrPic unchanged.
    FCurrPicRestored = true;
    Img_Shu02->show();
    if (FCurrPic > 0 && TePic_Main_list->count() > 0) {
        // A damaged remembered picture is named once; the sticker canvas and the rest of
        // start-up go on without it.
        Guarded(this, [&] {
            try {
                CacheSelectedPicture();
            } catch (...) {
                // Not opened, so not the current picture either.
                for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu})
                    ReselectOpened(list);
                throw;
            }
            for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu}) MarkOpened(list);
            const int heng = TePgCon_Main->indexOf(TePgCon_Sheet_Edit);
            const int shu = TePgCon_Main->indexOf(TePgCon_Sheet_EditShu);
            // The browsers show the pages their fields name; a page field holds the page
            // shown, and a page already shown is not filled again.
            if (FZorvStyle == 1) {
                FZorvFrmShu = 0;
                if (std::exchange(FCurrPageShu, 1) != 1) ShowFrmShuPage(FCurrPageShu);
                LoadHengPicture(FHengPicLayer);
                TePgCon_Main->setTabVisible(shu, false);
                TePgCon_Main->setTabVisible(heng, true);
                TePgCon_Main->setCurrentIndex(heng);
            } else if (FZorvStyle == 0) {
                // In portrait style, the landscape slot and page move to the portrait fields, and
                // landscape resets to slot 0, page 1. For example, page 3 makes the portrait page
                // 3, and the landscape page is refilled as page 1. A style other than 0 or 1
                // leaves the tabs untouched.
                FZorvFrmShu = FZorvFrm;
                const int shownShu = std::exchange(FCurrPageShu, FCurrPage);
                FZorvFrm = 0;
                const int shown = std::exchange(FCurrPage, 1);
                if (FCurrPageShu != shownShu) ShowFrmShuPage(FCurrPageShu);
                if (shown != 1) ShowFrmPage(FCurrPage);
                LoadShuPicture(FShuPicLayer);
                TePgCon_Main->setTabVisible(heng, false);
                TePgCon_Main->setTabVisible(shu, true);
                TePgCon_Main->setCurrentIndex(shu);
            }
        });
    }
    // A canvas width of 1280 gives a sticker scale of 1.2, while a width of 800 gives 1.0.
    FDTTScale = FCanvasWidth >= 1024 ? 1.2 : 1.0;
    BuildStartDTTCanvas();
}

// ---- shutdown ----

void TfrmBasicMainForm_Action::SaveExtraSettings() {
    TfrmBasicMainForm_DB::SaveExtraSettings();
    if (FCurrPicRestored) {
        const int row = FirstSelectedRow(TePic_Main_list);
        // Row 0 is stored as 1, and no selection is stored as -1.
        FCurrPic = row >= 0 ? row + 1 : -1;
    }
    const QString ui = QString::fromLatin1(files::SettingsSection);
    FIniFile->writeInteger(ui, "CurrPic", FCurrPic);
    // The page and frame slot are always written as 1 and 0, whatever was shown.
    FIniFile->writeInteger(ui, "CurrPage", 1);
    FIniFile->writeInteger(ui, "ZorvFrm", 0);
}

void TfrmBasicMainForm_Action::FormClose() {
    TfrmBasicMainForm_DB::FormClose();
    // Any running sticker capture is ended as the window closes.
    TeBtn_DTT_EndClick();
    // The camera preview is not connected while no capture window exists.
    FCapWnd = 0;
}

// ---- single instance and About ----

void TfrmBasicMainForm_Action::WMActivateInstance(int message) {
    // Other messages are ignored. The matching message restores a minimised window and brings it
    // to the front.
    if (message != kActivateMessage) return;
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TfrmBasicMainForm_Action::TeMunu_AboutClick() {
    // Without an About box, the click does nothing.
    if (frmflash) frmflash->ShowModal();
}

}  // namespace mv
