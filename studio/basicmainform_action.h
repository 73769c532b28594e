// Action layer: the window that is created and shown, with the handlers of every tab.
#pragma once
#include <QColor>
#include <QFont>
#include <QStringList>

#include "platform/dialogs.h"
#include "studio/basicmainform_db.h"
#include "studio/pictures.h"

namespace mv {

class TfrmFlash;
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
    // frames (frames.cpp)

    // stamps (stamps.cpp)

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
    const Bitmap32* CachedPicture(QListWidget* list);
    void DeleteTickedPictures(QListWidget* list);
    void RestorePicturePlace(EditCanvas& canvas, bool landscape);
    void SelectPictureLayer(EditCanvas& canvas);
    // Opens the first selected picture of the landscape (or portrait) list by its shape.
    void OpenPicture(bool fromShu);
    void BrowsePicture(PictureStep step);

    // save, wallpaper and full screen (save.cpp)

    // photo-sticker camera and saved stickers (sticker.cpp)

    // print hand-off (handoff.cpp)

    // web and help tabs (web.cpp)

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
    void BuildPictureList();
    void BuildTextSheets();
    void ShowFont(TextTab tab);
    // The editor, font, picture size and shadow offset of a text tab.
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
