/*
 * Base main window for the picture editor. It builds the form, hooks both edit views and the
 * sample-sheet buttons, and runs the start-up steps of InitMainWindow in order under
 * StartupGuarded. Each step that completes sets a flag such as FSettingsLoaded, FPictureListLoaded
 * or FEditLayersBuilt. DisableUnloaded turns each part of the window on or off from those flags,
 * and FormClose writes back only what was loaded into a folder found writable. The landscape
 * canvas Heng and the portrait canvas Shu each hold picture, frame and overlay layers plus one
 * rubber band that follows the selected layer. Several steps and handlers are empty here.
 */
#include "studio/basicmainform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <QTabWidget>
#include <QTemporaryFile>
#include <cstring>
#include <utility>

#include "core/codec.h"
#include "core/errors.h"
#include "core/picturelist.h"
#include "core/picutil.h"
#include "platform/bitmapimage.h"
#include "platform/firstpaint.h"
#include "platform/guards.h"
#include "platform/inifile.h"
#include "platform/messagebox.h"
#include "platform/registry.h"
#include "platform/screeninfo.h"
#include "platform/skin.h"
#include "platform/theme.h"
#include "studio/framelibrary.h"
#include "studio/scratchfiles.h"

namespace mv {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kCheckerColors[2] = {0xFFFFFFFF, 0xFFB0B0B0};
// SelectLayer switches the band between these two values. Attached adds LOB_VISIBLE and
// LOB_MOUSE_EVENTS to the LOB_NO_UPDATE that both share.
constexpr uint32_t kBandAttached = LOB_VISIBLE | LOB_MOUSE_EVENTS | LOB_NO_UPDATE;  // $B0000000
constexpr uint32_t kBandDetached = LOB_NO_UPDATE;                                     // $10000000
// StoredSkin keeps a stored style within 0 to 20.
constexpr int kSkinCount = 21;

QRectF ToRectF(const IntRect& r) {
    // Builds the rectangle from corners, so {0, 0, 100, 50} becomes a QRectF 100 wide and 50 high.
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

}  // namespace

TfrmBasicMainForm::TfrmBasicMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmBasicMainForm_Action"));
    TeEng_Main = new ThemeEngine(this);
    TeEng_Main->setObjectName(QStringLiteral("TeEng_Main"));
    BuildForm();
    DTT.FrmHover = DTT.YZhHover = -1;

    // The member-function pointers let one lambda hook either view. Mouse-down handlers run inside
    // Guarded. Paint-stage handlers are called directly with the view's buffer.
    auto hookView = [this](ImageView* view, auto mouse, auto stage) {
        connect(view, &ImageView::mouseDown, this,
                [this, mouse](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y, Layer* l) {
                    Guarded(this, [&] { (this->*mouse)(b, s, x, y, l); });
                });
        connect(view, &ImageView::paintStage, this,
                [this, stage](ImageView* v, QImage& buffer, int n) { (this->*stage)(v, buffer, n); });
    };
    hookView(ImgView_Main_Edit_Img, &TfrmBasicMainForm::ImgView_Main_Edit_ImgMouseDown,
             &TfrmBasicMainForm::ImgView_Main_Edit_ImgPaintStage);
    hookView(ImgView_EditShu, &TfrmBasicMainForm::ImgView_EditShuMouseDown,
             &TfrmBasicMainForm::ImgView_EditShuPaintStage);
    // target is evaluated at click time, so Prev and Next use the current FSamplePage.
    // ShowSamplePage clamps the result: Prev on page 1 asks for 0 and gets 1.
    auto page = [this](QPushButton* button, auto target) {
        connect(button, &QPushButton::clicked, this,
                [this, target] { Guarded(this, [&] { ShowSamplePage(target()); }); });
    };
    page(Btn_Sample_First, [] { return 1; });
    page(Btn_Sample_Prev, [this] { return FSamplePage - 1; });
    page(Btn_Sample_Next, [this] { return FSamplePage + 1; });
    // With no sample set, Last asks for page 0, and ShowSamplePage returns without doing anything.
    page(Btn_Sample_Last, [this] { return FSampleSet ? FSampleSet->Count() : 0; });
    connect(Btn_Pic_Load, &QAbstractButton::clicked, this,
            [this] { Guarded(this, [&] { Btn_Pic_LoadClick(); }); });
}

TfrmBasicMainForm::~TfrmBasicMainForm() = default;

void TfrmBasicMainForm::Step(const char* name) {
    if (StepHook) StepHook(name);
}

void TfrmBasicMainForm::FormCreate() {
    StartupGuarded([this] { InitMainWindow(); });
    // Runs whether or not start-up succeeded, so a step that threw leaves its flag false and its
    // controls disabled.
    DisableUnloaded();
}

bool TfrmBasicMainForm::StartupGuarded(const std::function<void()>& work) {
    // A std::exception keeps its message. Any other exception is reported as "Unknown exception".
    // The text stays in StartupError, is shown once, and false tells the caller the work failed.
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        StartupError = QString::fromUtf8(e.what());
    } catch (...) {
        StartupError = QStringLiteral("Unknown exception");
    }
    MessageBox::notice(this, StartupError);
    return false;
}

void TfrmBasicMainForm::DisableUnloaded() {
    // Views without layers and browsers without tables must not be reachable.
    const bool editReady = FTemplatesLoaded && FEditLayersBuilt;
    const bool stickerReady = FTemplatesLoaded && FStickerCanvasBuilt;
    for (QTabWidget* tabs : {TePageCon_Frame, TePageCon_FrameShu})
        for (int i = 0; i < tabs->count(); ++i) tabs->setTabEnabled(i, editReady);
    for (int i = 0; i < TePageCon_DTT->count(); ++i) TePageCon_DTT->setTabEnabled(i, stickerReady);
    ChkBox_DTT->setEnabled(stickerReady);
    ImgView_Main_Edit_Img->setEnabled(FEditLayersBuilt);
    ImgView_EditShu->setEnabled(FEditLayersBuilt);
    Img_DTT_Main->setEnabled(FStickerCanvasBuilt);
    for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu})
        list->setEnabled(FPictureListLoaded);
    // These buttons work on the list and the edit layers together, so they need both loaded.
    for (QPushButton* b : {Btn_Pic_Load, TeBtn_DeleteFile, TeButton1, TeButton28, TeButton29,
                           TeButton30})
        b->setEnabled(FPictureListLoaded && FEditLayersBuilt);
}

// ---- start-up sequence ----

void TfrmBasicMainForm::InitMainWindow() {
    // StepHook is told each step's name before the step runs, so the last name it sees is the step
    // that failed. The order carries data forward: FProgramDir feeds CheckWritableFolders, FKept
    // feeds SettingsPath in LoadSettings, FZorvStyle feeds InitState, FCurrSkin feeds ApplySkin,
    // and the frame types must exist before LoadStartFrame selects FCurrType.
    Step("ProgramDir");
    FProgramDir = ProgramFolder();
    CheckWritableFolders();
    Step("LoadSettings");
    LoadSettings();
    Step("InitState");
    InitState();
    Step("SetEditPaintStages");
    SetEditPaintStages();
    Step("WriteInstallKey");
    WriteInstallKey();
    Step("ApplySkin");
    ApplySkin();
    Step("LoadFrameTypes");
    LoadFrameTypes();
    Step("LoadTemplates");
    LoadTemplates();
    Step("LoadStartFrame");
    LoadStartFrame();
    Step("InitDone");
    InitDone();
}

void TfrmBasicMainForm::InitDone() {}

QString TfrmBasicMainForm::ProgramFolder() const {
    // The trailing slash lets file names be appended directly.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

namespace {

bool SameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so two missing folders never
    // count as the same folder.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString FolderName(const QString& folder) {
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

}  // namespace

bool TfrmBasicMainForm::FolderWritable(const QString& folder) const {
    return mv::FolderWritable(folder);
}

void TfrmBasicMainForm::MakeUserFolder(const QString& folder) const { MakePrivateFolder(folder); }

QString TfrmBasicMainForm::UnwritableFoldersMessage(const QString& settingsDir,
                                                    bool settingsWritable,
                                                    const QString& scratchDir,
                                                    bool scratchWritable) {
    // When both folders fail and are the same folder after cleanPath, a single line names it once.
    // For example, "/a/" and "/a" with both unwritable give one message.
    if (!settingsWritable && !scratchWritable &&
        QDir::cleanPath(settingsDir) == QDir::cleanPath(scratchDir))
        return QStringLiteral("文件夹“%1”不能写入：设置、图片列表和临时文件都无法保存。")
            .arg(FolderName(settingsDir));
    QStringList lines;
    if (!settingsWritable)
        lines << QStringLiteral("文件夹“%1”不能写入：设置无法保存。").arg(FolderName(settingsDir));
    if (!scratchWritable)
        lines << QStringLiteral("文件夹“%1”不能写入：图片列表和临时文件无法保存。")
                     .arg(FolderName(scratchDir));
    // Empty when both are writable, and the caller then shows nothing.
    return lines.join(QLatin1Char('\n'));
}

void TfrmBasicMainForm::CheckWritableFolders() {
    // A folder that cannot be written (an installation the user does not own) leaves the
    // user's files to the user's own folders, without a word. Only a user folder that
    // cannot be made is said, once; the start-up then keeps its scratch data in memory and
    // the close writes nothing it could not keep.
    const QString current = QDir::currentPath() + QLatin1Char('/');
    const bool programWritable = FolderWritable(FProgramDir);
    // When the current folder is the program folder, the first probe's result is reused instead of
    // probing the same folder twice.
    const bool currentWritable =
        SameFolder(current, FProgramDir) ? programWritable : FolderWritable(current);
    FKept = KeepFiles(FProgramDir, programWritable, currentWritable);
    QString settingsFailed, scratchFailed;
    // Only a FileError counts as failure. failed keeps the first folder that failed, and later
    // failures do not overwrite it.
    auto made = [this](const QString& folder, QString& failed) {
        try {
            MakeUserFolder(folder);
            return true;
        } catch (const FileError&) {
            if (failed.isEmpty()) failed = folder;
            return false;
        }
    };
    // Short-circuiting means a writable program folder never creates a user settings folder. In
    // that case settingsFailed stays empty and no line is built for it.
    FSettingsWritable = programWritable || made(FKept.settings, settingsFailed);
    // The lists, scratch and DTT temp folders are made in that order, and the chain stops at the
    // first one that cannot be made.
    FScratchWritable = currentWritable || (made(FKept.lists, scratchFailed) &&
                                           made(FKept.scratch, scratchFailed) &&
                                           made(QFileInfo(Scratch(files::DTTTempBmp)).path() +
                                                    QLatin1Char('/'),
                                                scratchFailed));
    const QString message = UnwritableFoldersMessage(settingsFailed, FSettingsWritable,
                                                     scratchFailed, FScratchWritable);
    if (!message.isEmpty()) MessageBox::notice(this, message);
}

QString TfrmBasicMainForm::Scratch(files::ScratchName file) const {
    // Scratch files always live under the scratch folder KeepFiles chose.
    return FKept.scratch + QString::fromLatin1(file.name);
}

QString TfrmBasicMainForm::SettingsPath() const {
    return FKept.settings + QString::fromLatin1(files::SettingsFile);
}

TfrmBasicMainForm::SkinChoice TfrmBasicMainForm::StoredSkin(const IniFile& ini) {
    const QString ui = QString::fromLatin1(files::SettingsSection);
    // A missing CurrSkin reads as -1 and becomes 0 below. A missing SkinTemp reads as 0, which
    // ApplySkin treats as keeping the engine's current hue.
    SkinChoice choice{ini.readInteger(ui, "CurrSkin", -1), ini.readInteger(ui, "SkinTemp", 0)};
    // A style an edited file names that the window cannot use.
    if (choice.style < 0 || choice.style >= kSkinCount) choice.style = 0;
    return choice;
}

void TfrmBasicMainForm::ShowStoredSkin(ThemeEngine& engine, const QString& programDir) {
    // Only a head start: ApplySkin at its step shows the choice again and reports failures.
    try {
        const QString name = QString::fromLatin1(files::SettingsFile);
        // Assumes the current folder is writable. Any std::exception is swallowed, because
        // ApplySkin later reports failures in full.
        const KeptFiles kept = KeepFiles(programDir, mv::FolderWritable(programDir), true);
        const SkinChoice choice =
            StoredSkin(IniFile(KeptOrShipped(kept.settings + name, programDir + name)));
        ApplySkinStyle(engine, QString::fromLatin1(files::SkinSet), choice.style, choice.hue,
                       BadSkinStyle::Refuse);
    } catch (const std::exception&) {
    }
}

void TfrmBasicMainForm::LoadSettings() {
    // The user's own settings, else the installation's as the first defaults.
    IniFile ini(KeptOrShipped(SettingsPath(), FProgramDir + QString::fromLatin1(files::SettingsFile)));
    // FIniFile points at this local file only while the reads run, and it is cleared before the
    // function returns.
    FIniFile = &ini;
    const QString ui = QString::fromLatin1(files::SettingsSection);
    FCurrPage = ini.readInteger(ui, "CurrPage", 1);
    FZorvFrm = ini.readInteger(ui, "ZorvFrm", 0);
    FCurrPic = ini.readInteger(ui, "CurrPic", 0);
    FCurrType = ini.readInteger(ui, "CurrType", 0);
    const SkinChoice skin = StoredSkin(ini);
    FCurrSkin = skin.style;
    FSkinTemp = skin.hue;
    FZorvStyle = ini.readInteger(ui, "ZorvStyle", 1);
    // Values an edited file may hold that the window cannot use.
    if (FZorvStyle != 0 && FZorvStyle != 1) FZorvStyle = 1;
    if (FCurrPage < 1) FCurrPage = 1;
    if (FZorvFrm < 0 || FZorvFrm > 10) FZorvFrm = 0;
    FIniFile = nullptr;
    // Set only after every read has succeeded, so FormClose never overwrites the user's settings
    // after a failed load.
    FSettingsLoaded = true;
}

void TfrmBasicMainForm::InitState() {
    // A missing list reads as an empty one; the user's own, else the installation's.
    const QString list = QString::fromLatin1(files::PictureList);
    const std::vector<std::string> lines =
        ReadPictureList(NativePath(KeptOrShipped(FKept.lists + list, list)));
    FPictureCache.clear();
    for (const std::string& path : lines) {
        const QString line = QString::fromUtf8(path);
        // Entries that are not existing files are dropped, and the close then writes the list
        // without them.
        if (!QFileInfo(line).isFile()) continue;
        // Each entry carries a tick box of its own in each list.
        for (QListWidget* list : {TePic_Main_list, TePic_Main_listShu}) {
            auto* item = new QListWidgetItem(line, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Set after both lists are filled, which allows FormClose to write the list back.
    FPictureListLoaded = true;

    FHengYZhShown = FShuYZhShown = false;
    FSampleSet = std::make_unique<Tmirvane>(files::SampleSet);

    FYZhSlot = FYZhShuSlot = FYZhDTTSlot = -1;
    FYZhPage = FYZhShuPage = FDTTPage = FTXPage = FTXShuPage = FDTTTXPage = FYZhDTTPage = 1;
    FCurrPageShu = 1;
    FHengTextShown = FShuTextShown = FDTTTextShown = FDTTYZhShown = false;

    const QSize screen = ScreenInfo::size();
    FScreenWidth = screen.width();
    FScreenHeight = screen.height();
    FCanvasWidth = FScreenWidth;
    FCanvasHeight = FScreenHeight;
    if (FZorvStyle == 1 || FZorvStyle == 0) {
        const BaseCanvas base = BaseCanvasFor(FScreenWidth, FZorvStyle == 1);
        FCanvasWidth = base.width;
        FCanvasHeight = base.height;
        // A screen 1024 or more wide gets 0.6. Narrower screens get 0.52 for style 1 and 0.48 for
        // style 0, so an 800-wide screen with style 0 scales by 0.48.
        FViewScale = FScreenWidth >= 1024 ? 0.6 : FZorvStyle == 1 ? 0.52 : 0.48;
    }
}

void TfrmBasicMainForm::WriteInstallKey() {
    // The record is only ever written; a store that cannot be written is not reported.
    try {
        RegistryStore reg(QStringLiteral("HKEY_LOCAL_MACHINE"));
        if (reg.openKey(QStringLiteral("SOFTWARE\\Mirvane\\2.0\\Full"), true)) {
            reg.writeString(QStringLiteral("Ver"), QStringLiteral("2.000"));
            reg.writeString(QStringLiteral("Path"), FProgramDir);
            reg.closeKey();
        }
    } catch (const Error&) {
    }
}

void TfrmBasicMainForm::LoadFrameTypes() {
    CBox_FrameType->clear();
    CBox_FrameType->addItems(FrameKinds());
}

void TfrmBasicMainForm::LoadTemplates() {}

void TfrmBasicMainForm::LoadStartFrame() {
    CBox_FrameType->setCurrentIndex(FCurrType);
    // Missing tables or entry sources throw, which leaves FEditLayersBuilt false, and
    // DisableUnloaded then closes the edit views.
    if (!CDS_Frame->Active() || !CDS_FramePTShu.Active() || !FCurFramePics || !FCurFrameMasks ||
        !FFrameShuPics || !FFrameShuMasks)
        throw Error("The frame templates are not loaded");

    // Each page covers 11 frames, matching the 0 to 10 range LoadSettings allows for FZorvFrm.
    // Page 2, frame 3 gives record 11 + 3 + 1 = 15.
    const int recNo = (FCurrPage - 1) * 11 + FZorvFrm + 1;
    CDS_Frame->SetRecNo(recNo);
    // The entry index follows the record the table reports after SetRecNo, not recNo itself. It is
    // made zero-based.
    const int heng = CDS_Frame->RecNo() - 1;
    const FrameEntry hengFrame{FCurFramePics->ReadEntry(heng), FCurFrameMasks->ReadEntry(heng)};

    CDS_FramePTShu.SetRecNo(recNo);
    const int shu = CDS_FramePTShu.RecNo() - 1;
    const FrameEntry shuFrame{FFrameShuPics->ReadEntry(shu), FFrameShuMasks->ReadEntry(shu)};
    // The frames are read in memory, so a folder that cannot be written still shows them.
    // The portrait pair is left in the folder as always when it can be; nothing reads it
    // back, so a copy that cannot be written (a full disk, a folder of that name) stops
    // nothing.
    if (FScratchWritable) {
        for (const auto& [name, bytes] : {std::pair{files::TempShuJpg, &shuFrame.picture},
                                          std::pair{files::TempShuMaskJpg, &shuFrame.mask}}) {
            try {
                WriteFileAtomic(NativePath(Scratch(name)), bytes->data(), bytes->size());
            } catch (const std::exception&) {
            }
        }
    }

    // Both frames are passed in memory, so the scratch copies above do not affect what is built.
    BuildEditLayers(hengFrame, shuFrame);
    CDS_DTT.SetRecNo(1);
    if (FScratchWritable) {
        // The landscape temp files are removed only where the scratch folder can be written.
        QFile::remove(Scratch(files::TempJpg));
        QFile::remove(Scratch(files::TempMaskJpg));
    }
}

void TfrmBasicMainForm::SaveSettings() {
    IniFile ini(SettingsPath());
    const QString ui = QString::fromLatin1(files::SettingsSection);
    // Only these four keys and whatever SaveExtraSettings adds are written. SaveExtraSettings
    // reaches the file through FIniFile, which is cleared on the failure path as well as the
    // normal one.
    ini.writeInteger(ui, "SkinTemp", FSkinTemp);
    ini.writeInteger(ui, "CurrType", FCurrType);
    ini.writeInteger(ui, "CurrSkin", FCurrSkin);
    ini.writeInteger(ui, "ZorvStyle", FZorvStyle);
    FIniFile = &ini;
    try {
        SaveExtraSettings();
        ini.updateFile();
    } catch (...) {
        FIniFile = nullptr;
        throw;
    }
    FIniFile = nullptr;
}

void TfrmBasicMainForm::SaveExtraSettings() {}

void TfrmBasicMainForm::ExitProgram() { close(); }

void TfrmBasicMainForm::ShowLastPicture() {}
void TfrmBasicMainForm::ShowNextPicture() {}
void TfrmBasicMainForm::ShowPrevPicture() {}
void TfrmBasicMainForm::ShowFirstPicture() {}
void TfrmBasicMainForm::ArrangeHengThumbs() {}
void TfrmBasicMainForm::ArrangeShuThumbs() {}
void TfrmBasicMainForm::Btn_Pic_LoadClick() {}

void TfrmBasicMainForm::TeMenu_File_ExitClick() { ExitProgram(); }

// ---- shutdown ----

void TfrmBasicMainForm::closeEvent(QCloseEvent* event) {
    // closing_ makes FormClose run once even if closeEvent arrives again. The event is always
    // accepted.
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    event->accept();
}

void TfrmBasicMainForm::FormClose() {
    // A failed write is reported and the window still closes. Nothing is written that the
    // start-up did not read, so a failed start never empties the user's list or settings.
    if (FPictureListLoaded && FScratchWritable) {
        // The list and the settings are written under separate Guarded calls, so a failed list
        // write does not skip the settings. Only TePic_Main_list is read, because both lists are
        // filled with the same entries.
        Guarded(this, [&] {
            std::vector<std::string> paths;
            for (int i = 0; i < TePic_Main_list->count(); ++i)
                paths.push_back(TePic_Main_list->item(i)->text().toStdString());
            const QString list = FKept.lists + QString::fromLatin1(files::PictureList);
            WritingFile(list, [&] { WritePictureList(NativePath(list), paths); });
        });
    }
    if (FSettingsLoaded && FSettingsWritable)
        Guarded(this, [&] { WritingFile(SettingsPath(), [&] { SaveSettings(); }); });
}

// ---- sample sheet ----

void TfrmBasicMainForm::ShowSamplePage(int page) {
    // Does nothing when there is no sample set or it is empty.
    if (!FSampleSet || FSampleSet->Count() == 0) return;
    const int count = FSampleSet->Count();
    // An out-of-range page is clamped: with 5 pages, page 7 shows page 5 and disables Next and
    // Last.
    page = std::clamp(page, 1, count);
    const QString sample = Scratch(files::SampleJpg);
    // The page is extracted to a scratch file and then read back as a picture.
    WritingFile(sample, [&] { FSampleSet->ExtractToFile(page - 1, NativePath(sample)); });
    const Bitmap32 picture = ReadPictureFile(NativePath(sample));
    // copy() gives the pixmap pixels of its own, apart from picture, which is destroyed on return.
    Img_Sample->setPixmap(QPixmap::fromImage(WrapBitmap(picture).copy()));
    FSamplePage = page;
    Lab_Sample_Total->setText(QStringLiteral("当前第 %1 页 / 共 %2 页").arg(page).arg(count));
    Btn_Sample_First->setEnabled(page > 1);
    Btn_Sample_Prev->setEnabled(page > 1);
    Btn_Sample_Next->setEnabled(page < count);
    Btn_Sample_Last->setEnabled(page < count);
}

// ---- skin ----

void TfrmBasicMainForm::LoadSkinStyle(int index) {
    // A style the container lacks is refused: the previous style and index stay.
    FCurrSkin = ApplySkinStyle(*TeEng_Main, QString::fromLatin1(files::SkinSet), index,
                               TeEng_Main->deltaHue(), BadSkinStyle::Refuse);
}

void TfrmBasicMainForm::ApplySkin() {
    if (FCurrSkin < 0) FCurrSkin = 0;
    // A stored hue of 0 keeps the engine's current hue. The value ApplySkinStyle returns replaces
    // FCurrSkin.
    FCurrSkin = ApplySkinStyle(*TeEng_Main, QString::fromLatin1(files::SkinSet), FCurrSkin,
                               FSkinTemp != 0 ? FSkinTemp : TeEng_Main->deltaHue(),
                               BadSkinStyle::Refuse);
}

// The item numbers count from 1, and the style indices count from 0.
void TfrmBasicMainForm::StyleItemClick(int item) { LoadSkinStyle(item - 1); }

void TfrmBasicMainForm::HueItemClick(int degrees) {
    TeEng_Main->setDeltaHue(degrees);
    // Kept so SaveSettings writes the hue as SkinTemp.
    FSkinTemp = degrees;
}

// ---- edit views ----

void TfrmBasicMainForm::ResetEditViews(int width, int height) {
    // The selection is dropped before clearLayers, so the band never holds a layer that has been
    // removed. Band is nulled because clearLayers also removes the band.
    SelectHengLayer(nullptr);
    Heng.Band = nullptr;
    ImgView_Main_Edit_Img->clearLayers();
    Heng.ForgetLayers();
    // The table's scales are for 4:3 screens; on others each canvas keeps the share of the
    // screen it has there, so it still shows whole in its sheet.
    ImgView_Main_Edit_Img->setScale(
        static_cast<float>(FViewScale * SheetFit(FScreenWidth, FScreenHeight, true)));
    ImgView_Main_Edit_Img->setCanvasSize(width, height, kWhite);

    SelectShuLayer(nullptr);
    Shu.Band = nullptr;
    ImgView_EditShu->clearLayers();
    Shu.ForgetLayers();
    ImgView_EditShu->setScale(
        static_cast<float>((FViewScale - 0.05) * SheetFit(FScreenWidth, FScreenHeight, false)));
    // The portrait canvas swaps width and height, and its scale is 0.05 below the landscape one.
    ImgView_EditShu->setCanvasSize(height, width, kWhite);
}

BitmapLayer* TfrmBasicMainForm::NewEditLayer(ImageView* view, bool landscape,
                                             void (TfrmBasicMainForm::*handler)(Layer*)) {
    // If any setup step throws, the layer is removed, so the view keeps no half-made layer.
    auto* layer = view->addLayer<BitmapLayer>();
    try {
        layer->setBitmap(Bitmap32());
        layer->setDrawMode(BitmapLayer::DrawMode::Blend);
        // The starting place is a rectangle from (edge, edge) to the canvas size, mapped by
        // EditScale. edge is 600 when the canvas is at least 1024 wide, else 400.
        const int edge = FCanvasWidth >= 1024 ? 600 : 400;
        layer->setLocation(
            ToRectF(EditScale(landscape).Rect({edge, edge, FCanvasWidth, FCanvasHeight})));
        layer->setScaled(true);
        // The handler is a member-function pointer, which lets one routine serve both canvases.
        connect(layer, &Layer::mouseDown, this, [this, handler](Layer* sender, Qt::MouseButton, Qt::KeyboardModifiers, QPointF) {
            Guarded(this, [&] { (this->*handler)(sender); });
        });
    } catch (...) {
        view->removeLayer(layer);
        throw;
    }
    return layer;
}

void TfrmBasicMainForm::AddHengLayer(ImageView* view, BitmapLayer*& layer) {
    layer = NewEditLayer(view, true, &TfrmBasicMainForm::HengLayerMouseDown);
}

void TfrmBasicMainForm::AddShuLayer(ImageView* view, BitmapLayer*& layer) {
    layer = NewEditLayer(view, false, &TfrmBasicMainForm::ShuLayerMouseDown);
}

void TfrmBasicMainForm::BuildEditLayers(const FrameEntry& heng, const FrameEntry& shu) {
    // Stays false until every layer exists, so a failure part-way leaves the edit views disabled.
    FEditLayersBuilt = false;
    // The portrait frame is off screen at the first paint unless the portrait sheet opens:
    // it is decoded right behind that paint. Otherwise both frames decode in full before a
    // view changes.
    FPendingShuFrame.reset();
    const bool shuLater = !isVisible() && FZorvStyle != 0;
    // Both frames are decoded before ResetEditViews, so a bad frame throws while the previous
    // views are still intact.
    Bitmap32 hengFrame = LoadMaskedFrame(heng.picture, heng.mask, FScreenWidth, FScreenHeight);
    Bitmap32 shuFrame =
        shuLater ? Bitmap32() : LoadMaskedFrame(shu.picture, shu.mask, FScreenHeight, FScreenWidth);
    ResetEditViews(FScreenWidth, FScreenHeight);
    AddHengLayer(ImgView_Main_Edit_Img, FHengPicLayer);
    AddHengLayer(ImgView_Main_Edit_Img, FHengFrmLayer);
    AddShuLayer(ImgView_EditShu, FShuPicLayer);
    AddShuLayer(ImgView_EditShu, FShuFrmLayer);
    // LoadHengFrame and LoadShuFrame need the picture and frame layers to exist, so those layers
    // are added first. The YZh and text layers are added after.
    LoadHengFrame(FHengFrmLayer, FHengPicLayer, std::move(hengFrame), FScreenWidth, FScreenHeight);
    LoadShuFrame(FShuFrmLayer, FShuPicLayer, std::move(shuFrame), FScreenHeight, FScreenWidth);
    AddHengLayer(ImgView_Main_Edit_Img, FHengYZhLayer);
    AddHengLayer(ImgView_Main_Edit_Img, FHengTextLayer);
    AddShuLayer(ImgView_EditShu, FShuYZhLayer);
    AddShuLayer(ImgView_EditShu, FShuTextLayer);
    FEditLayersBuilt = true;
    ArrangeHengThumbs();
    ArrangeShuThumbs();
    if (shuLater) {
        FPendingShuFrame = shu;
        AfterShown([this] { LoadPendingShuFrame(); });
    }
}

void TfrmBasicMainForm::AfterShown(std::function<void()> work) {
    if (isVisible()) {
        work();
        return;
    }
    // Only the first queued piece registers with AfterFirstPaint, and that one callback runs the
    // whole queue.
    if (FAfterShown.empty()) AfterFirstPaint::Run(this, [this] { RunAfterShown(); });
    FAfterShown.push_back(std::move(work));
}

void TfrmBasicMainForm::RunAfterShown() {
    // Still start-up, only later: a failure is named as one and closes what it left
    // unloaded. Each piece stands alone, so the others still run.
    for (auto& work : std::exchange(FAfterShown, {}))
        if (!StartupGuarded(work)) DisableUnloaded();
}

void TfrmBasicMainForm::LoadPendingShuFrame() {
    if (!FPendingShuFrame) return;
    // The pending frame is taken and cleared before decoding, so a second call does nothing.
    const FrameEntry shu = std::move(*FPendingShuFrame);
    FPendingShuFrame.reset();
    // As a frame that fails while the window builds: the edit views close.
    FEditLayersBuilt = false;
    // If decoding throws, the flag stays false, and RunAfterShown then disables the edit views.
    Shu.FrmLayer->setBitmap(LoadMaskedFrame(shu.picture, shu.mask, FScreenHeight, FScreenWidth));
    FEditLayersBuilt = true;
}

CanvasScale TfrmBasicMainForm::EditScale(bool landscape) const {
    return CanvasScale(FScreenWidth, FScreenHeight, landscape);
}

QRectF TfrmBasicMainForm::PictureWindow(bool landscape) const {
    return ToRectF(StandardPictureRect(FScreenWidth, FScreenHeight, landscape));
}

void TfrmBasicMainForm::PlacePictureLayer(BitmapLayer* layer, bool landscape) {
    // The layer's pixels were made at their place's size, so that size gives the place back.
    const Bitmap32& picture = layer->bitmap();
    layer->setLocation(ToRectF(
        PlacePicture(picture.width(), picture.height(), FScreenWidth, FScreenHeight, landscape)
            .layer));
}

void TfrmBasicMainForm::LoadFrameInto(EditCanvas& canvas, Bitmap32 frame, int width, int height,
                                      bool landscape) {
    canvas.PicLayer->setDrawMode(BitmapLayer::DrawMode::Blend);
    // Placing depends on the picture layer's current bitmap size.
    PlacePictureLayer(canvas.PicLayer, landscape);
    canvas.PicLayer->setScaled(true);

    canvas.FrmLayer->setBitmap(std::move(frame));
    canvas.FrmLayer->setDrawMode(BitmapLayer::DrawMode::Blend);
    // The frame layer covers the whole canvas, from (0, 0) to width x height.
    canvas.FrmLayer->setLocation(QRectF(0, 0, width, height));
    canvas.FrmLayer->setScaled(true);
    // After a frame loads, the picture layer is selected.
    SelectLayer(canvas, canvas.PicLayer);
}

void TfrmBasicMainForm::LoadHengFrame(BitmapLayer*& frameLayer, BitmapLayer*& pictureLayer,
                                      Bitmap32 frame, int width, int height) {
    Heng.FrmLayer = frameLayer;
    Heng.PicLayer = pictureLayer;
    LoadFrameInto(Heng, std::move(frame), width, height, true);
}

void TfrmBasicMainForm::LoadShuFrame(BitmapLayer*& frameLayer, BitmapLayer*& pictureLayer,
                                     Bitmap32 frame, int width, int height) {
    Shu.FrmLayer = frameLayer;
    Shu.PicLayer = pictureLayer;
    LoadFrameInto(Shu, std::move(frame), width, height, false);
}

void TfrmBasicMainForm::SelectLayer(EditCanvas& canvas, Layer* layer) {
    // Selecting the current layer again does nothing.
    if (layer == canvas.Selected) return;
    // The band is detached and hidden before the selection changes. A null layer leaves it that
    // way.
    if (canvas.Band) {
        canvas.Band->setChildLayer(nullptr);
        canvas.Band->setLayerOptions(kBandDetached);
        canvas.View->viewport()->update();
    }
    canvas.Selected = layer;
    if (!layer) return;
    if (canvas.Band) {
        // An existing band is reused and brought to the front. A new one has a minimum size of 1 x
        // 1.
        canvas.Band->bringToFront();
    } else {
        canvas.Band = canvas.View->addLayer<RubberBandLayer>();
        canvas.Band->setMinWidth(1.0);
        canvas.Band->setMinHeight(1.0);
    }
    canvas.Band->setChildLayer(layer);
    canvas.Band->setLayerOptions(kBandAttached);
}

void TfrmBasicMainForm::HengLayerMouseDown(Layer* sender) {
    if (sender) SelectHengLayer(sender);
}

void TfrmBasicMainForm::ShuLayerMouseDown(Layer* sender) {
    if (sender) SelectShuLayer(sender);
}

void TfrmBasicMainForm::ApplyClickRules(EditCanvas& canvas, Layer* clicked) {
    // A hidden text layer passes the selection to the YZh layer if that is shown, else to nothing.
    // A hidden YZh layer then loses the selection. Clicking the frame layer always deselects.
    if (!canvas.TextShown && canvas.TextLayer && canvas.Selected == canvas.TextLayer)
        SelectLayer(canvas, canvas.YZhShown ? canvas.YZhLayer : nullptr);
    if (!canvas.YZhShown && canvas.YZhLayer && canvas.Selected == canvas.YZhLayer)
        SelectLayer(canvas, nullptr);
    if (clicked && clicked == canvas.FrmLayer) SelectLayer(canvas, nullptr);
}

void TfrmBasicMainForm::ImgView_Main_Edit_ImgMouseDown(Qt::MouseButton, Qt::KeyboardModifiers,
                                                       int, int, Layer* layer) {
    ApplyClickRules(Heng, layer);
}

void TfrmBasicMainForm::ImgView_EditShuMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int,
                                                 int, Layer* layer) {
    ApplyClickRules(Shu, layer);
}

void TfrmBasicMainForm::PaintCheckerboard(ImageView*, QImage& buffer) {
    const int w = buffer.width();
    // Only 32-bit buffers are painted, because each scanline is filled with whole 4-byte pixels.
    if (w <= 0 || buffer.depth() != 32) return;
    std::vector<uint32_t> rowA(w), rowB(w);
    for (int x = 0; x < w; ++x) {
        // The squares are 8 pixels. Rows with (y / 8) % 2 == 0 use rowB, so the top-left square is
        // grey.
        const int c = (x / 8) % 2;
        rowA[x] = kCheckerColors[c];
        rowB[x] = kCheckerColors[1 - c];
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < buffer.height(); ++y)
        std::memcpy(buffer.scanLine(y), ((y / 8) % 2) ? rowA.data() : rowB.data(), bytes);
}

// Both edit views have their first paint stage set to custom, which their paint-stage handlers
// fill with the checkerboard.
void TfrmBasicMainForm::SetCustomPaintStage(ImageView* view) { view->setFirstStageCustom(true); }

void TfrmBasicMainForm::SetEditPaintStages() {
    SetCustomPaintStage(ImgView_Main_Edit_Img);
    SetCustomPaintStage(ImgView_EditShu);
}

void TfrmBasicMainForm::ImgView_Main_Edit_ImgPaintStage(ImageView* sender, QImage& buffer, int) {
    PaintCheckerboard(sender, buffer);
}

void TfrmBasicMainForm::ImgView_EditShuPaintStage(ImageView* sender, QImage& buffer, int) {
    PaintCheckerboard(sender, buffer);
}

}  // namespace mv
