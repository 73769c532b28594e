// Action layer: the window that is created and shown, with the handlers of every tab.
#pragma once
#include <QColor>
#include <QFont>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/capturedevice.h"
#include "platform/processrunner.h"
#include "platform/wallpaper.h"
#include "studio/basicmainform_db.h"

class QFileDialog;
class QTimer;
class QToolButton;

namespace mv {

class TfrmFlash;
class TFrm_ShowDTT;
class TFrmDTTSetUp;
class WebBrowser;

// A text font as the text tabs use it: face, size and colour travel together.
struct TextFont {
    QFont Font;
    QColor Color;
};

class TfrmBasicMainForm_Action : public TfrmBasicMainForm_DB {
    Q_OBJECT
public:
    explicit TfrmBasicMainForm_Action(QWidget* parent = nullptr);

    void InitMainWindow() override;
    void InitState() override;
    void LoadStartFrame() override;
    void SaveExtraSettings() override;
    void Btn_Pic_LoadClick() override;

    // Single instance: the window's class name and its activation message.
    static constexpr const char* kWindowClass = "Mirvane";
    static constexpr int kActivateMessage = 0x1400;
    void WMActivateInstance(int message);
    void TeMunu_AboutClick();
    TfrmFlash* frmflash = nullptr;  // the About box, created by the program entry

    // Camera effect settings.
    void SetDTTSetUpDefault();

    // Current picture.
    void CacheSelectedPicture();
    void LoadHengPicture(BitmapLayer*& layer);
    void LoadShuPicture(BitmapLayer*& layer);

    // Photo-sticker canvas (stickercanvas.cpp). Frames arrive as the bytes of the picture
    // and mask entries.
    static constexpr int kDTTWidth = 320;
    static constexpr int kDTTHeight = 240;
    void BuildStartDTTCanvas();
    void BuildDTTCanvas(int width, int height, const std::vector<uint8_t>& frame,
                        const std::vector<uint8_t>& mask);
    void BuildDTTFrameLayer(int width, int height, const std::vector<uint8_t>& frame,
                            const std::vector<uint8_t>& mask);
    void AddDTTLayer(ImageView* view, BitmapLayer*& layer);
    void SelectDTTLayer(Layer* layer) { SelectLayer(DTT, layer); }
    // Loads a picture file into the camera picture layer, mirrored when FDTTMirror is set.
    void LoadDTTPicture(const QString& fileName);
    void DTTLayerMouseDown(Layer* sender);
    void Img_DTT_MainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                               Layer* layer);
    void Img_DTT_MainPaintStage(ImageView* sender, QImage& buffer, int stage);

    // ---- one section per feature file of the action layer ----
    // frames (frames.cpp)

    // stamps (stamps.cpp)

    // text and phrases (text.cpp)

    // effects (effects.cpp)

    // picture list and browsing (pictures.cpp)

    // save, wallpaper and full screen (save.cpp)
    static constexpr double kHengFullScreenScale = 0.82;
    static constexpr double kShuFullScreenScale = 0.63;
    void BuildSaveControls();
    void FlattenViewToFile(ImageView* view);
    void SavePictureAs(ImageView* view);
    void Btn_Pic_SaveClick();
    void TeButton38Click();
    void TeBtn_WallPaperClick();
    void TeBtn_FullScreenClick();
    void TeButton37Click();
    void EnterFullScreen(ImageView* view, double scale);
    void ShowFullScreen(int width, int height, const QString& fileName);
    void AddFullScreenLayer(int width, int height, const QString& fileName);
    void SetFullScreenPaintStage();
    void PaintFullScreenBackground(QImage& buffer);
    void ImgView_EditFullScreenPaintStage(ImageView* sender, QImage& buffer, int stage);
    void FormKeyDown(int key);
    bool eventFilter(QObject* watched, QEvent* event) override;
    static void ClearToWhite(ImageView* view);
    // Empties the name field, so that the next save starts with an empty name.
    static void ClearDialogName(QFileDialog* dialog);
    // The picture scale of full screen: the command's own, less when the picture would
    // take more than 90 % of the screen.
    static double FullScreenScale(QSize picture, QSize screen, double scale);
    ProcessRunner* Runner();
    QPushButton* Btn_Pic_Save = nullptr;
    QPushButton* TeBtn_WallPaper = nullptr;
    QPushButton* TeBtn_FullScreen = nullptr;
    QPushButton* TeButton38 = nullptr;
    QPushButton* TeButton37 = nullptr;
    QFileDialog* TeSavePic_Dlg = nullptr;
    QWidget* FrmFullScreen = nullptr;  // frameless top-level window of the full-screen view
    ImageView* ImgView_EditFullScreen = nullptr;
    double FFullScreenScale = kHengFullScreenScale;
    // Tests put fakes here; empty means the desktop's own setter and real processes.
    std::unique_ptr<WallpaperSetter> FWallpaperSetter;
    std::unique_ptr<ProcessRunner> FProcessRunner;

    // photo-sticker camera and saved stickers (sticker.cpp)
    void BuildStickerControls();
    void TeBtn_DTT_StartClick();
    void TeBtn_DTT_EndClick();
    void Tme_DTTTimer();
    void TeChk_DTTJXClick();
    void TeBtn_DTT_SaveClick();
    void SaveDTTPictureAs(ImageView* view);
    void TeListBox_DTTDblClick();
    void TeBtn_DTTDelFileClick();
    void TeBtn_DTTDelAllFileClick();
    // Ends the capture as "结束" does, then tells why, once.
    void CameraFailed(const QString& reason);
    QPushButton* TeBtn_DTT_Start = nullptr;
    QPushButton* TeBtn_DTT_End = nullptr;
    QPushButton* TeBtn_DTT_Save = nullptr;
    QCheckBox* TeChk_DTTJX = nullptr;
    QLabel* TeLabel21 = nullptr;
    QWidget* DTT_Map_Pnl = nullptr;
    QListWidget* TeListBox_DTT = nullptr;
    QPushButton* TeBtn_DTTDelAllFile = nullptr;
    QPushButton* TeBtn_DTTDelFile = nullptr;
    QTimer* Tme_DTT = nullptr;
    QFileDialog* TeSaveDTTPic_Dlg = nullptr;
    TFrm_ShowDTT* frm_ShowDTT = nullptr;
    std::unique_ptr<CaptureDevice> FCapture;
    // Makes the camera at each start; empty means MIRVANE_CAMERA decides.
    std::function<std::unique_ptr<CaptureDevice>()> CaptureFactory;

    // print hand-off (handoff.cpp)
    void TeButton7Click();
    void TeButton40Click();
    void TeBtn_DTTPrintClick();
    void PrintView(ImageView* view);
    // Writes "OpenList.txt" and starts program (relative to the current folder) with it.
    void HandOff(const QString& program, const std::vector<std::string>& pictures);
    QPushButton* TeButton7 = nullptr;
    QPushButton* TeButton40 = nullptr;
    QPushButton* TeBtn_DTTPrint = nullptr;

    // camera effect settings (dttsetup.cpp)
    void SetDTTOriginal();
    void SetDTTBlackWhite();
    Bitmap32 ApplyDTTSetUp(const QString& fileName);
    TFrmDTTSetUp* FrmDTTSetUp = nullptr;  // made at start; nothing opens it

    // web and help tabs (web.cpp)
    void BuildWebControls();
    QString HomePageAddress() const;
    void OpenHomePage();
    void TeMunu_WebClick();
    void TePgCon_Sheet_WebShow();
    void SpdBtn_GoBackClick();
    void SpdBtn_GoBeforeClick();
    void TeEffectSpeedButton1Click();
    void SpdBtn_CloseClick();
    void Web_MainDocumentComplete();
    void TabSht_HelpShow();
    void TeMunu_HelpClick();
    QAction* TeMunu_Web = nullptr;
    QAction* TeMunu_Help = nullptr;
    QWidget* TeTransparentPanel1 = nullptr;
    QToolButton* SpdBtn_Close = nullptr;
    QToolButton* SpdBtn_GoBack = nullptr;
    QToolButton* SpdBtn_GoBefore = nullptr;
    QToolButton* TeEffectSpeedButton1 = nullptr;
    QLabel* AALabel1 = nullptr;
    WebBrowser* Web_Main = nullptr;
    WebBrowser* Web_Help = nullptr;

    // ---- fields of this layer ----
    quintptr FCapWnd = 0;
    Layer*& FSelDTTLayer = DTT.Selected;
    int FWebBackCount = 0;
    int FWebForwardCount = 0;
    bool FWebWentBack = false;
    bool FWebWentForward = false;
    double FDTTScale = 1.0;
    int FDTTTXSlot = -1;
    QStringList FTXHistory;
    bool FDTTMirror = true;
    bool FDTTColor = true;
    bool FDTTOriginal = false;
    int FDTTBright = 20;
    int FDTTContrast = 50;
    int FDTTRed = 18;
    int FDTTGreen = 4;
    int FDTTBlue = 4;
    bool FCameraStarted = false;
    TextFont FTextFont;
    TextFont FDTTTextFont;
    int& FDTTSlot = DTT.FrmSlot;
    bool FDTTSaved = false;
    RubberBandLayer*& FDTTRubberBand = DTT.Band;

protected:
    void FormClose() override;

private:
    void LoadPictureInto(QListWidget* list, BitmapLayer*& layer, bool landscape);
    void ShowFont(const TextFont& font, const char* name, const char* size, const char* color);
    // False until the start-up has re-selected the stored picture row; until then the
    // stored "CurrPic" is written back unchanged.
    bool FCurrPicRestored = false;
};

}  // namespace mv
