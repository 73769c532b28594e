// Base layer of the studio's main window: settings, picture list, skin and edit views.
// Start-up and shutdown run through virtual operations that the later layers override,
// each override running the inherited one first. Construct, then call FormCreate().
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bitmap.h"
#include "core/canvaslayout.h"
#include "core/container.h"
#include "core/picutil.h"
#include "core/table.h"
#include "platform/imageview.h"
#include "platform/userfolders.h"
#include "studio/editcanvas.h"
#include "studio/pictures.h"
#include "studio/scratchfiles.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QTabWidget;
class QLineEdit;
class QCheckBox;

namespace mv {

class ThemeEngine;
class IniFile;

class TfrmBasicMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmBasicMainForm(QWidget* parent = nullptr);
    ~TfrmBasicMainForm() override;

    // OnCreate: runs InitMainWindow. A step that fails ends the sequence there; its message
    // is shown and the window still opens with the parts that did not load disabled.
    void FormCreate();

    // Virtual operations, in the order the base layer declares them.
    virtual void InitMainWindow();
    virtual void ApplySkin();
    virtual void InitDone();
    virtual void InitState();
    virtual void LoadTemplates();
    virtual void LoadStartFrame();
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void SaveExtraSettings();
    virtual void ExitProgram();
    virtual void ShowLastPicture();
    virtual void ShowNextPicture();
    virtual void ShowPrevPicture();
    virtual void ShowFirstPicture();
    virtual void ArrangeHengThumbs();
    virtual void ArrangeShuThumbs();

    // Start-up pieces.
    void WriteInstallKey();
    void LoadFrameTypes();
    void SetEditPaintStages();
    void SetCustomPaintStage(ImageView* view);
    void PaintCheckerboard(ImageView* view, QImage& buffer);

    // Edit views.
    void ResetEditViews(int width, int height);
    void AddHengLayer(ImageView* view, BitmapLayer*& layer);
    void AddShuLayer(ImageView* view, BitmapLayer*& layer);
    // A start frame as its container holds it: the picture and its grey mask (JPEG bytes).
    struct FrameEntry {
        std::vector<uint8_t> picture;
        std::vector<uint8_t> mask;
    };
    void BuildEditLayers(const FrameEntry& heng, const FrameEntry& shu);
    // The portrait frame left for after the first paint (BuildEditLayers), if any.
    std::optional<FrameEntry> FPendingShuFrame;
    // Gives the portrait view that frame.
    void LoadPendingShuFrame();
    std::vector<std::function<void()>> FAfterShown;
    // Place the picture layer and give the frame layer the masked frame, stretched to the
    // canvas already (LoadMaskedFrame).
    void LoadHengFrame(BitmapLayer*& frameLayer, BitmapLayer*& pictureLayer, Bitmap32 frame,
                       int width, int height);
    void LoadShuFrame(BitmapLayer*& frameLayer, BitmapLayer*& pictureLayer, Bitmap32 frame,
                      int width, int height);
    static void ApplyMask(Bitmap32& picture, const Bitmap32& mask) { mv::ApplyMask(picture, mask); }
    void SelectHengLayer(Layer* layer) { SelectLayer(Heng, layer); }
    void SelectShuLayer(Layer* layer) { SelectLayer(Shu, layer); }
    // Makes layer (or nothing) the selected layer of that editor.
    void SelectLayer(EditCanvas& canvas, Layer* layer);
    // The opening the picture of an edit view is fitted to: the same part of the canvas on
    // every screen.
    QRectF PictureWindow(bool landscape) const;
    // Puts an edit view's picture layer where the picture it holds goes: covering the
    // opening at its own proportions, centred on it, as far as the canvas reaches.
    void PlacePictureLayer(BitmapLayer* layer, bool landscape);
    // Places and sizes laid out for the base canvas, carried over to an edit view's canvas.
    CanvasScale EditScale(bool landscape) const;

    // Sample sheet: shows entry page (1-based) of the sample container.
    void ShowSamplePage(int page);
    QLabel* Img_Sample = nullptr;
    QLabel* Lab_Sample_Total = nullptr;
    QPushButton* Btn_Sample_First = nullptr;
    QPushButton* Btn_Sample_Prev = nullptr;
    QPushButton* Btn_Sample_Next = nullptr;
    QPushButton* Btn_Sample_Last = nullptr;

    // Skin.
    void LoadSkinStyle(int index);
    // The style index (0..20) and hue shift the settings file names.
    struct SkinChoice {
        int style;
        int hue;
    };
    static SkinChoice StoredSkin(const IniFile& ini);
    // Shows the stored skin of the program in programDir before the window is built, so
    // no widget is styled twice; failures are left to ApplySkin.
    static void ShowStoredSkin(ThemeEngine& engine, const QString& programDir);
    ThemeEngine* TeEng_Main = nullptr;

    // Called at the start of every start-up step with the step's name (tests record and
    // inject failures through it).
    std::function<void(const char* step)> StepHook;
    // The message of the step that failed at start-up, empty when all ran.
    QString StartupError;
    // Runs a piece of start-up; a failure is kept as StartupError and shown. False then.
    bool StartupGuarded(const std::function<void()>& work);
    // Start-up work for what is off screen at the first paint runs right behind that paint
    // (at once when the window is already shown), in the order given. Where no window is
    // shown RunAfterShown runs it by hand.
    void AfterShown(std::function<void()> work);
    void RunAfterShown();

    // ---- state fields ----
    // The three editors. The fields of each are reachable under their own names below.
    EditCanvas Heng;
    EditCanvas Shu;
    EditCanvas DTT;
    Layer*& FSelHengLayer = Heng.Selected;
    Layer*& FSelShuLayer = Shu.Selected;
    BitmapLayer*& FDTTFrmLayer = DTT.FrmLayer;
    BitmapLayer*& FDTTPicLayer = DTT.PicLayer;
    BitmapLayer*& FDTTYZhLayer = DTT.YZhLayer;
    BitmapLayer*& FDTTTextLayer = DTT.TextLayer;
    BitmapLayer*& FHengFrmLayer = Heng.FrmLayer;
    BitmapLayer*& FHengPicLayer = Heng.PicLayer;
    BitmapLayer*& FHengYZhLayer = Heng.YZhLayer;
    BitmapLayer*& FHengTextLayer = Heng.TextLayer;
    BitmapLayer*& FShuFrmLayer = Shu.FrmLayer;
    BitmapLayer*& FShuPicLayer = Shu.PicLayer;
    BitmapLayer*& FShuYZhLayer = Shu.YZhLayer;
    BitmapLayer*& FShuTextLayer = Shu.TextLayer;
    bool& FHengTextShown = Heng.TextShown;
    bool& FShuTextShown = Shu.TextShown;
    bool& FDTTTextShown = DTT.TextShown;
    bool& FDTTYZhShown = DTT.YZhShown;
    bool FCameraOn = false;
    bool& FHengYZhShown = Heng.YZhShown;
    bool& FShuYZhShown = Shu.YZhShown;
    std::unique_ptr<Tmirvane> FSampleSet;
    int FSamplePage = 0;
    Tmirvane* FCurFramePics = nullptr;
    Tmirvane* FCurFrameThumbs = nullptr;
    Tmirvane* FCurFrameMasks = nullptr;
    std::unique_ptr<Tmirvane> FFrameHengPics, FFrameHengThumbs, FFrameHengMasks;
    std::unique_ptr<Tmirvane> FFrameShuPics, FFrameShuThumbs, FFrameShuMasks;
    std::unique_ptr<Tmirvane> FYZhPics, FYZhMasks, FYZhThumbs;
    std::unique_ptr<Tmirvane> FDTTPics, FDTTMasks, FDTTThumbs;
    int& FYZhSlot = Heng.YZhSlot;
    int& FYZhShuSlot = Shu.YZhSlot;
    int& FYZhDTTSlot = DTT.YZhSlot;
    QString FProgramDir;
    IniFile* FIniFile = nullptr;  // valid only while the settings are read or written
    // Keyed by the exact path: names that differ in letter case are different files here.
    std::map<QString, CachedListPicture> FPictureCache;
    int& FFrmHover = Heng.FrmHover;
    int& FFrmShuHover = Shu.FrmHover;
    int& FYZhHover = Heng.YZhHover;
    int& FYZhShuHover = Shu.YZhHover;
    int& FDTTHover = DTT.FrmHover;
    int& FYZhDTTHover = DTT.YZhHover;
    int& FZorvFrm = Heng.FrmSlot;
    int& FZorvFrmShu = Shu.FrmSlot;
    double FViewScale = 0;
    int FSkinTemp = 0;
    int FCurrPic = 0;
    int& FCurrPage = Heng.FrmPage;
    int& FCurrPageShu = Shu.FrmPage;
    int& FYZhPage = Heng.YZhPage;
    int& FYZhShuPage = Shu.YZhPage;
    int& FYZhDTTPage = DTT.YZhPage;
    int& FDTTPage = DTT.FrmPage;
    int& FTXPage = Heng.TXPage;
    int& FTXShuPage = Shu.TXPage;
    int& FDTTTXPage = DTT.TXPage;
    int FCurrType = 0;
    int FZorvStyle = 1;
    int FCurrSkin = -1;
    QString FFrameSetName;
    int FCanvasWidth = 0, FCanvasHeight = 0;
    int FScreenWidth = 0, FScreenHeight = 0;
    RubberBandLayer*& FHengRubberBand = Heng.Band;
    RubberBandLayer*& FShuRubberBand = Shu.Band;

    // The template tables and their data-source links.
    MemTable FFrameTable;  // the table the name CDS_Frame starts on
    MemTable* CDS_Frame = &FFrameTable;
    MemTable CDS_FramePTHeng, CDS_FramePTShu, CDS_YZh, CDS_YZHShu, CDS_DTT, CDS_YZhDTT, CDS_TX,
        CDS_TXShu, CDS_DTTTX;
    DataSource DS_Frame, DS_FramePTHeng, DS_FramePTShu, DS_YZh, DS_YZHShu, DS_DTT, DS_YZhDTT,
        DS_TX, DS_TXShu, DS_DTTTX;

    // ---- components ----
    QTabWidget* TePgCon_Main = nullptr;
    QWidget* TePgCon_Sheet_Edit = nullptr;
    QWidget* TePgCon_Sheet_EditShu = nullptr;
    QWidget* TeTabSheet_DTT = nullptr;
    QWidget* TePgCon_Sheet_View = nullptr;
    QWidget* TabSht_Help = nullptr;
    QWidget* TePgCon_Sheet_Web = nullptr;
    // Template tab sheets: landscape frames, stamps, effects, text; portrait the same;
    // sticker frames, stamps, effects, text.
    QWidget* TeZorvFrm_Sheet = nullptr;
    QWidget* TeYingZhangFrm_Sheet = nullptr;
    QWidget* TeTeXiaoFrm_Sheet = nullptr;
    QWidget* Te_TextFrm_Sheet = nullptr;
    QWidget* TeTabSheet1 = nullptr;
    QWidget* TeTabSheet2 = nullptr;
    QWidget* TeTabSheet3 = nullptr;
    QWidget* TeTabSheet9 = nullptr;
    QWidget* TeTabSheet4 = nullptr;
    QWidget* TeTabSheet5 = nullptr;
    QWidget* TeTabSheet6 = nullptr;
    QWidget* TeTabSheet7 = nullptr;
    // Stamp size lists "印章大小：".
    QComboBox* ComB_YingZhang_Scale = nullptr;
    QComboBox* ComB_YingZhang_ScaleShu = nullptr;
    QComboBox* ComB_YZhDTT_Scale = nullptr;
    QTabWidget* TePageCon_Frame = nullptr;
    QTabWidget* TePageCon_FrameShu = nullptr;
    QTabWidget* TePageCon_DTT = nullptr;
    ImageView*& ImgView_Main_Edit_Img = Heng.View;
    ImageView*& ImgView_EditShu = Shu.View;
    ImageView*& Img_DTT_Main = DTT.View;
    QComboBox* CBox_FrameType = nullptr;
    QListWidget* TePic_Main_list = nullptr;
    QListWidget* TePic_Main_listShu = nullptr;
    // Under each picture list: load, delete ticked, delete all (pictures.cpp).
    QPushButton* Btn_Pic_Load = nullptr;
    QPushButton* TeBtn_DeleteFile = nullptr;
    QPushButton* TeButton1 = nullptr;
    QPushButton* TeButton28 = nullptr;
    QPushButton* TeButton29 = nullptr;
    QPushButton* TeButton30 = nullptr;
    QLabel* Img_Shu02 = nullptr;
    QComboBox* TeEd_Text = nullptr;  // the landscape text box (text.cpp)
    QCheckBox* ChkBox_DTT = nullptr;
    QMenu* TeMenu_File = nullptr;
    QMenu* TeMenu_File_Skin = nullptr;
    QMenu* TeMenu_File_Style = nullptr;
    QMenu* TeMenu_temp = nullptr;
    QAction* TeMenu_File_Exit = nullptr;

    // ---- handlers ----
    void TeMenu_File_ExitClick();
    // Style items 1..21 and hue items 30..210 of the skin menu.
    void TeMenu_File_Style01Click() { StyleItemClick(1); }
    void TeMenu_File_Style02Click() { StyleItemClick(2); }
    void TeMenu_File_Style03Click() { StyleItemClick(3); }
    void TeMenu_File_Style04Click() { StyleItemClick(4); }
    void TeMenu_File_Style05Click() { StyleItemClick(5); }
    void TeMenu_File_Style06Click() { StyleItemClick(6); }
    void TeMenu_File_Style07Click() { StyleItemClick(7); }
    void TeMenu_File_Style08Click() { StyleItemClick(8); }
    void TeMenu_File_Style09Click() { StyleItemClick(9); }
    void TeMenu_File_Style10Click() { StyleItemClick(10); }
    void TeMenu_File_Style11Click() { StyleItemClick(11); }
    void TeMenu_File_Style12Click() { StyleItemClick(12); }
    void TeMenu_File_Style13Click() { StyleItemClick(13); }
    void TeMenu_File_Style14Click() { StyleItemClick(14); }
    void TeMenu_File_Style15Click() { StyleItemClick(15); }
    void TeMenu_File_Style16Click() { StyleItemClick(16); }
    void TeMenu_File_Style17Click() { StyleItemClick(17); }
    void TeMenu_File_Style18Click() { StyleItemClick(18); }
    void TeMenu_File_Style19Click() { StyleItemClick(19); }
    void TeMenu_File_Style20Click() { StyleItemClick(20); }
    void TeMenu_File_Style21Click() { StyleItemClick(21); }
    void TeMenu_File_Skin30Click() { HueItemClick(30); }
    void TeMenu_File_Skin60Click() { HueItemClick(60); }
    void TeMenu_File_Skin90Click() { HueItemClick(90); }
    void TeMenu_File_Skin120Click() { HueItemClick(120); }
    void TeMenu_File_Skin150Click() { HueItemClick(150); }
    void TeMenu_File_Skin180Click() { HueItemClick(180); }
    void TeMenu_File_Skin210Click() { HueItemClick(210); }
    void StyleItemClick(int item);
    void HueItemClick(int degrees);
    void HengLayerMouseDown(Layer* sender);
    void ShuLayerMouseDown(Layer* sender);
    void ImgView_Main_Edit_ImgMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                        int x, int y, Layer* layer);
    void ImgView_EditShuMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                  int y, Layer* layer);
    void ImgView_Main_Edit_ImgPaintStage(ImageView* sender, QImage& buffer, int stage);
    void ImgView_EditShuPaintStage(ImageView* sender, QImage& buffer, int stage);
    virtual void Btn_Pic_LoadClick();

    // Parts of the start-up that loaded; the rest of the window is disabled after a failure.
    bool FSettingsLoaded = false;
    bool FPictureListLoaded = false;
    bool FTemplatesLoaded = false;
    bool FEditLayersBuilt = false;
    bool FStickerCanvasBuilt = false;
    // Where this run keeps its files: the program and current folders while they take
    // files, else the user's own folders (decided at start-up).
    KeptFiles FKept;
    // Whether a place for the settings, and one for the picture list and scratch files,
    // took a file at start-up. What cannot be kept is said once, then not written.
    bool FSettingsWritable = true;
    bool FScratchWritable = true;
    // The notice for folders that cannot be made; empty when both were.
    static QString UnwritableFoldersMessage(const QString& settingsDir, bool settingsWritable,
                                            const QString& scratchDir, bool scratchWritable);
    // Where a scratch file of this run lies.
    QString Scratch(files::ScratchName file) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    virtual void FormClose();
    // Runs a start-up step: reports it to StepHook first.
    void Step(const char* name);
    // Disables what a failed start-up left without data.
    virtual void DisableUnloaded();

    QString SettingsPath() const;
    // The folder of the running program, with a trailing separator.
    virtual QString ProgramFolder() const;
    // Tries to create a file in folder (permissions alone do not tell: root writes anyway).
    virtual bool FolderWritable(const QString& folder) const;
    // Makes a folder of the user's own; raises mv::FileError naming it when it cannot.
    virtual void MakeUserFolder(const QString& folder) const;
    void CheckWritableFolders();
    // The selection rules of a mouse-down in an editor's view.
    void ApplyClickRules(EditCanvas& canvas, Layer* clicked);
    void LoadFrameInto(EditCanvas& canvas, Bitmap32 frame, int width, int height, bool landscape);
    BitmapLayer* NewEditLayer(ImageView* view, bool landscape,
                              void (TfrmBasicMainForm::*handler)(Layer*));

private:
    void BuildForm();
    bool closing_ = false;
};

}  // namespace mv
