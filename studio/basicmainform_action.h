// Action layer: the window that is created and shown, with the handlers of every tab.
#pragma once
#include <QColor>
#include <QFont>
#include <QStringList>

#include "studio/basicmainform_db.h"

namespace mv {

class TfrmFlash;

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

    // Photo-sticker canvas.
    void BuildStartDTTCanvas();
    void BuildDTTCanvas(int width, int height, const QString& frameFile, const QString& maskFile);
    void BuildDTTFrameLayer(int width, int height, const QString& frameFile,
                            const QString& maskFile);
    void AddDTTLayer(ImageView* view, BitmapLayer*& layer);
    void SelectDTTLayer(Layer* layer);
    void DTTLayerMouseDown(Layer* sender);
    void Img_DTT_MainMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y,
                               Layer* layer);
    void Img_DTT_MainPaintStage(ImageView* sender, QImage& buffer, int stage);

    // ---- fields of this layer ----
    quintptr FCapWnd = 0;
    Layer* FSelDTTLayer = nullptr;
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
    int FDTTSlot = 0;
    bool FDTTSaved = false;
    RubberBandLayer* FDTTRubberBand = nullptr;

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
