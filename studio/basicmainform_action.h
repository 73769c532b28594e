// Action layer: the window that is created and shown, with the handlers of every tab.
#pragma once
#include <QColor>
#include <QPersistentModelIndex>
#include <QFont>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/capturedevice.h"
#include "platform/processrunner.h"
#include "platform/wallpaper.h"
#include "platform/dialogs.h"
#include "studio/basicmainform_db.h"
#include "studio/pictures.h"
#include "studio/cellhandlers.h"

class QAbstractButton;
class QFileDialog;
class QListWidgetItem;
class QTimer;
class QToolButton;

namespace mv {

class TfrmFlash;
class TFrm_ShowDTT;
class TFrmDTTSetUp;
class WebBrowser;
class ColorPanel;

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
    // thumbnail pages, hover and double-click (browsing.cpp): one-line forwarders to the
    // nine browsers, bound from one list per tab in BindBrowsers().
    void ShowYZhPage(int page) override { YZhBrowser->ShowPage(page); }
    void ShowYZhShuPage(int page) override { YZhShuBrowser->ShowPage(page); }
    void ShowDTTPage(int page) override { DTTBrowser->ShowPage(page); }
    void ShowTXPage(int page) override { TXBrowser->ShowPage(page); }
    void ShowTXShuPage(int page) override { TXShuBrowser->ShowPage(page); }
    void ShowDTTTXPage(int page) override { DTTTXBrowser->ShowPage(page); }
    void ShowYZhDTTPage(int page) override { YZhDTTBrowser->ShowPage(page); }
    void ArrangeHengThumbs() override;
    void ArrangeShuThumbs() override;
    void FrmFirstPage() { FrmBrowser->First(); }
    void FrmPrevPage() { FrmBrowser->Prev(); }
    void FrmNextPage() { FrmBrowser->Next(); }
    void FrmLastPage() { FrmBrowser->Last(); }
    void FrmShuFirstPage() { FrmShuBrowser->First(); }
    void FrmShuPrevPage() { FrmShuBrowser->Prev(); }
    void FrmShuNextPage() { FrmShuBrowser->Next(); }
    void FrmShuLastPage() { FrmShuBrowser->Last(); }
    void TeBtn_FrmFirstClick() { FrmFirstPage(); }
    void TeBtn_FrmPreClick() { FrmPrevPage(); }
    void TeBtn_FrmNextClick() { FrmNextPage(); }
    void TeBtn_FrmLastClick() { FrmLastPage(); }
    void TeBtn_FrmShuFirstClick() { FrmShuFirstPage(); }
    void TeBtn_FrmShuPreClick() { FrmShuPrevPage(); }
    void TeBtn_FrmShuNextClick() { FrmShuNextPage(); }
    void TeBtn_FrmShuLastClick() { FrmShuLastPage(); }
    MV_PAGE_BUTTONS(TeBtn_YZh, YZhBrowser)
    MV_PAGE_BUTTONS(TeBtn_YZhShu, YZhShuBrowser)
    MV_PAGE_BUTTONS(TeBtn_YZhDTT, YZhDTTBrowser)
    MV_PAGE_BUTTONS(TeBtn_DTT, DTTBrowser)
    MV_PAGE_BUTTONS(TeBtn_TX, TXBrowser)
    MV_PAGE_BUTTONS(TeBtn_TXShu, TXShuBrowser)
    MV_PAGE_BUTTONS(TeBtn_DTTTx, DTTTXBrowser)
    void SelectFrmItem(int slot) { FrmBrowser->Select(slot); }
    void SelectFrmShuItem(int slot) { FrmShuBrowser->Select(slot); }
    void SelectDTTItem(int slot) { DTTBrowser->Select(slot); }
    void SelectYZhItem(int slot) { YZhBrowser->Select(slot); }
    void SelectYZhShuItem(int slot) { YZhShuBrowser->Select(slot); }
    void SelectYZhDTTItem(int slot) { YZhDTTBrowser->Select(slot); }
    void HighlightFrmThumb(int cell) { FrmBrowser->Highlight(cell); }
    void HighlightFrmShuThumb(int cell) { FrmShuBrowser->Highlight(cell); }
    void HighlightDTTThumb(int cell) { DTTBrowser->Highlight(cell); }
    void HighlightYZhThumb(int cell) { YZhBrowser->Highlight(cell); }
    void HighlightYZhShuThumb(int cell) { YZhShuBrowser->Highlight(cell); }
    void HighlightYZhDTTThumb(int cell) { YZhDTTBrowser->Highlight(cell); }
    void RestoreFrmThumb() { FrmBrowser->Restore(); }
    void RestoreFrmShuThumb() { FrmShuBrowser->Restore(); }
    void RestoreDTTThumb() { DTTBrowser->Restore(); }
    void RestoreYZhThumb() { YZhBrowser->Restore(); }
    void RestoreYZhShuThumb() { YZhShuBrowser->Restore(); }
    void RestoreYZhDTTThumb() { YZhDTTBrowser->Restore(); }
    void TeZorvFrm_SheetMouseMove() { RestoreFrmThumb(); }
    void TeTabSheet1MouseMove() { RestoreFrmShuThumb(); }
    void TeTabSheet4MouseMove() { RestoreDTTThumb(); }
    void TeYingZhangFrm_SheetMouseMove() { RestoreYZhThumb(); }
    void TeTabSheet2MouseMove() { RestoreYZhShuThumb(); }
    void TeTabSheet5MouseMove() { RestoreYZhDTTThumb(); }
    // Img_Frm01MouseMove .. Img_Frm11MouseMove, Img_Frm01DblClick .. Img_Frm11DblClick, and
    // the same for Img_FrmShu, Img_DTT (01..12), Img_YZh, Img_YZhShu and Img_YZhDTT.
    MV_EACH_CELL_11(MV_HOVER_CELL, Img_Frm, HighlightFrmThumb, FrmBrowser)
    MV_EACH_CELL_11(MV_HOVER_CELL, Img_FrmShu, HighlightFrmShuThumb, FrmShuBrowser)
    MV_EACH_CELL_12(MV_HOVER_CELL, Img_DTT, HighlightDTTThumb, DTTBrowser)
    MV_EACH_CELL_11(MV_HOVER_CELL, Img_YZh, HighlightYZhThumb, YZhBrowser)
    MV_EACH_CELL_11(MV_HOVER_CELL, Img_YZhShu, HighlightYZhShuThumb, YZhShuBrowser)
    MV_EACH_CELL_11(MV_HOVER_CELL, Img_YZhDTT, HighlightYZhDTTThumb, YZhDTTBrowser)
    // Img_Tx01DblClick .. Img_Tx07DblClick, Img_TxShu01DblClick .., Img_DTTTx01DblClick ..:
    // they reach the effect browsers' Apply hook (effects.cpp).
    MV_EACH_CELL_7(MV_DBLCLICK_CELL, Img_Tx, TXBrowser)
    MV_EACH_CELL_7(MV_DBLCLICK_CELL, Img_TxShu, TXShuBrowser)
    MV_EACH_CELL_7(MV_DBLCLICK_CELL, Img_DTTTx, DTTTXBrowser)
    // The effect tabs' restore cells; effects.cpp fills the hooks.
    std::function<void()> Img_TxNullDblClickHook, Img_TxShuNullDblClickHook,
        Img_DTTTxNullDblClickHook;

    // frames (frames.cpp)
    void ApplyFrm(int slot);
    void ApplyFrmShu(int slot);
    void ApplyDTTFrame(int slot);
    // The frame of entry in pics/masks, masked and stretched to the canvas, into its frame
    // layer; a failure changes nothing.
    void BuildFrameLayer(const std::vector<uint8_t>& picture, const std::vector<uint8_t>& mask,
                         BitmapLayer* layer, int width, int height);
    void Img_NoFrmDblClick();
    void Img_NoFrmShuDblClick();
    void ChkBox_DTTClick();

    // stamps (stamps.cpp)
    void ApplyYZh(int slot);
    void ApplyYZhShu(int slot);
    void ApplyYZhDTT(int slot);
    static double YZhDTTScale(int index);
    void ApplyYZhByIndex(int slot) { ApplyByIndex(*YZhBrowser, slot); }
    void ApplyYZhShuByIndex(int slot) { ApplyByIndex(*YZhShuBrowser, slot); }
    void ApplyYZhDTTByIndex(int slot) { ApplyByIndex(*YZhDTTBrowser, slot); }
    void ComB_YingZhang_ScaleChange() { ApplyYZhByIndex(FYZhSlot); }
    void ComB_YingZhang_ScaleShuChange() { ApplyYZhShuByIndex(FYZhShuSlot); }
    void ComB_YZhDTT_ScaleChange() { ApplyYZhDTTByIndex(FYZhDTTSlot); }
    void Img_YZh_NullDblClick() { CancelStamp(Heng); }
    void Img_NoShuFrmDblClick() { CancelStamp(Shu); }
    void Img_YZhDTTNullDblClick() { CancelStamp(DTT); }
    // Runs after a sticker stamp was applied by a double-click; effects.cpp sets it to put
    // the last sticker effect back (RestoreDTTTXPicture).
    std::function<void()> AfterYZhDTTApply;

    // text and phrases (text.cpp)
    // One text tab's controls.
    struct TextSheet {
        QComboBox* Type = nullptr;  // phrase category
        QComboBox* Text = nullptr;  // the text, typed or picked
        QPushButton* FontButton = nullptr;
        QLabel* FontName = nullptr;
        QLabel* FontSize = nullptr;
        ColorPanel* Color = nullptr;  // its colour is the text colour
        QPushButton* OK = nullptr;
        QPushButton* Clear = nullptr;
    };
    enum TextTab { kTextHeng, kTextShu, kTextDTT };
    TextSheet TextSheets[3];
    FontDialog TeFontDlg_Text;
    ColorDialog TeColorDlg_Text;
    void TeBtn_Text_FontClick() { ChooseTextFont(kTextHeng); }
    void TeButton24Click() { ChooseTextFont(kTextShu); }
    void TeBtn_DTT_FontClick() { ChooseTextFont(kTextDTT); }
    void TeLab_Text_FontColorClick() { ChooseTextColor(kTextHeng); }
    void TeLab_Text_FontColorShuClick() { ChooseTextColor(kTextShu); }
    void TeLab_DTTText_FontColorClick() { ChooseTextColor(kTextDTT); }
    void TeBtn_Text_OKClick() { RenderText(kTextHeng); }
    void TeBtn_Text_OKShuClick() { RenderText(kTextShu); }
    void TeBtn_DTTText_OKClick() { RenderText(kTextDTT); }
    void TeButton2Click() { ClearText(kTextHeng); }
    void TeButton27Click() { ClearText(kTextShu); }
    void TeButton19Click() { ClearText(kTextDTT); }
    void ComBox_TextTypeChange() { TextTypeChange(kTextHeng); }
    void ComBox_TextTypeShuChange() { TextTypeChange(kTextShu); }
    void ComBox_DTTTextTypeChange() { TextTypeChange(kTextDTT); }
    // Draws the tab's text into its text layer and selects the layer.
    void RenderText(TextTab tab);
    void ClearText(TextTab tab);
    void ChooseTextFont(TextTab tab);
    void ChooseTextColor(TextTab tab);
    void TextTypeChange(TextTab tab);
    // The fonts' names and sizes into the labels, their colour into the panels.
    void ShowTextFonts();

    // effects (effects.cpp)
    // The effect of that name on a picture; an unknown name leaves it unchanged.
    static void ApplyTXByName(const QString& name, Bitmap32& bitmap);
    void PreviewTX();
    void PreviewTXShu();
    void PreviewDTTTX();
    void ApplyTX(int slot);
    void ApplyTXShu(int slot);
    void ApplyDTTTX(int slot);
    // Puts the sticker as it was after its last effect back into the picture layer.
    void RestoreDTTTXPicture(int txSlot);
    void TeTeXiaoFrm_SheetShow();
    void TeTabSheet3Show();
    void TeTabSheet6Show();
    void Img_TxNullDblClick();
    void Img_TxShuNullDblClick();
    void Img_DTTTxNullDblClick();
    QCheckBox* TeChkBox_MutiTX = nullptr;
    QCheckBox* TeChkBox_MutiTXShu = nullptr;
    QCheckBox* TeChkBox_MutiDTTTX = nullptr;

    // picture list and browsing (pictures.cpp)
    OpenDialog TeOpenPic_Main_Dlg;
    QPushButton* TeButton8 = nullptr;  // "复原"
    QPushButton* TeButton31 = nullptr;
    QPushButton* TeButton9 = nullptr;  // "选中图片"
    QPushButton* TeButton32 = nullptr;
    // Hidden in the shipped window and shown by nothing.
    QPushButton* Btn_Pic_First = nullptr;
    QPushButton* Btn_Pic_Pre = nullptr;
    QPushButton* Btn_Pic_Next = nullptr;
    QPushButton* Btn_Pic_Last = nullptr;
    void AddPictures();
    void TeButton28Click() { AddPictures(); }
    void TeBtn_DeleteFileClick() { DeleteTickedPictures(TePic_Main_list); }
    void TeButton29Click() { DeleteTickedPictures(TePic_Main_listShu); }
    void TeButton1Click();
    void TeButton8Click() { RestorePicturePlace(Heng, true); }
    void TeButton31Click() { RestorePicturePlace(Shu, false); }
    void TeButton9Click() { SelectPictureLayer(Heng); }
    void TeButton32Click() { SelectPictureLayer(Shu); }
    void TePic_Main_listDblClick() { OpenPicture(false); }
    void TePic_Main_listShuDblClick() { OpenPicture(true); }
    void Btn_Pic_FirstClick() { ShowFirstPicture(); }
    void Btn_Pic_PreClick() { ShowPrevPicture(); }
    void Btn_Pic_NextClick() { ShowNextPicture(); }
    void Btn_Pic_LastClick() { ShowLastPicture(); }
    void ShowFirstPicture() override { BrowsePicture(PictureStep::First); }
    void ShowPrevPicture() override { BrowsePicture(PictureStep::Prev); }
    void ShowNextPicture() override { BrowsePicture(PictureStep::Next); }
    void ShowLastPicture() override { BrowsePicture(PictureStep::Last); }
    void DeselectAllItems(QListWidget* list);
    void DeselectAllPictures() { DeselectAllItems(TePic_Main_list); }
    // The list's first selected picture, read into the cache when it is not there yet.
    const CachedListPicture* CachedPicture(QListWidget* list);
    void DeleteTickedPictures(QListWidget* list);
    void RestorePicturePlace(EditCanvas& canvas, bool landscape);
    void SelectPictureLayer(EditCanvas& canvas);
    // Opens the first selected picture of the landscape (or portrait) list by its shape. A
    // picture that cannot be read changes nothing but puts the list back on its opened entry.
    void OpenPicture(bool fromShu);
    // The entry of each list last opened, kept across insertions and removals (invalid when
    // none is or when it was removed).
    QPersistentModelIndex FOpenedEntry, FOpenedEntryShu;
    QPersistentModelIndex& OpenedEntry(QListWidget* list);
    // Marks the list's selected entry as opened; a failed open selects it again.
    void MarkOpened(QListWidget* list);
    void ReselectOpened(QListWidget* list);
    void BrowsePicture(PictureStep step);
    // The landscape previews, when the effects sheet is the one shown.
    void PreviewShownTX();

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
    // A command button whose hint is its tool tip and accessible description.
    static QPushButton* CommandButton(QWidget* parent, const char* name, const QString& caption,
                                      const QString& hint);
    // Runs a handler on click inside the guard that shows its errors.
    void BindClick(QAbstractButton* button, void (TfrmBasicMainForm_Action::*handler)());
    // The save dialog in slot, built at its first use (start-up does without it).
    QFileDialog* SaveDialog(QFileDialog*& slot, const char* name, const QString& title,
                            const QStringList& filters);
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
    QFileDialog* TeSavePic_Dlg = nullptr;  // null until the first save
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
    // The list entry of a saved sticker file, by name or by the file it names; none: nullptr.
    QListWidgetItem* StickerEntry(const QString& fileName) const;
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
    QFileDialog* TeSaveDTTPic_Dlg = nullptr;  // null until the first sticker save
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
    // Binds every browser cell, sheet, button and none cell to its named handler.
    void BindBrowsers();
    void ApplyFrameOn(ThumbBrowser& browser, Tmirvane* pics, Tmirvane* masks, EditCanvas& canvas,
                      int slot);
    void ApplyStampOn(ThumbBrowser& browser, EditCanvas& canvas, int percent, int slot);
    // Runs the double-click handler of cell slot + 1 when that cell is shown.
    void ApplyByIndex(ThumbBrowser& browser, int slot);
    void CancelStamp(EditCanvas& canvas);
    // Stamp size of a size list in whole percent.
    static int ListPercent(const QComboBox* list);

private:
    void LoadPictureInto(QListWidget* list, BitmapLayer*& layer, bool landscape);
    void BuildPictureList();
    void BuildEffectSheets();
    // Previews of an edit view's effect cells from its list's current picture.
    void PreviewEditTX(ThumbBrowser& browser, QListWidget* list, const QStringList& names,
                       QSize size);
    // Applies the effect of a cell to an edit view's picture layer.
    void ApplyEditTX(EditCanvas& canvas, QCheckBox* stacking, const QStringList& names, int slot,
                     void (TfrmBasicMainForm_Action::*reload)(BitmapLayer*&));
    void BuildTextSheets();
    void ShowFont(TextTab tab);
    // The editor, font, least picture size and shadow offset of a text tab.
    struct TextTarget {
        EditCanvas& Canvas;
        TextFont& Font;
        QSize Size;
        QPoint Shadow;
        bool Sticker;
    };
    TextTarget TextTargetOf(TextTab tab);
    // False until the start-up has re-selected the stored picture row; until then the
    // stored "CurrPic" is written back unchanged.
    bool FCurrPicRestored = false;
};

}  // namespace mv
