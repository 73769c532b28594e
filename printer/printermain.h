// The print layout program's main window: one page of picture layers, the picture list with
// the layer panel, the print window, and the web and help sheets.
#pragma once
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "platform/imageview.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QGroupBox;
class QTabWidget;
class QToolButton;

namespace mv {

class PrinterDevice;
class ThemeEngine;
class TFrmPrintMapSize;
class TFrmPrintMap;
class WebBrowser;
class NetHttpClient;
struct ListedFile;

// One picture on the page: its list name, layer, shown flag and the size it was first given.
struct PagePicture {
    QString path;
    QString name;
    BitmapLayer* layer = nullptr;
    bool shown = true;
    QSizeF firstSize;
    // The multiple of its pixel size the picture was placed at (1 or 2) before the page's
    // limit; "复原" places the bitmap as it now lies, turned or not, by the same rule.
    int times = 2;
};

// A main window, so assistive tools see a window named by its caption, as the studio's.
class TFrmPrinterMain : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr const char* kNoPrinter = "没有发现能够使用的打印机";
    static constexpr const char* kNoPrintSystem = "无法连接打印系统（CUPS）";
    static constexpr const char* kJobTitle = "MirvaneV2.0Tavoset";

    // The printer is the program's; tests hand in a fake. A relative list path and the list's
    // relative lines are read against startFolder, the folder the program was started in
    // (empty: the working folder).
    TFrmPrinterMain(PrinterDevice* printer, QStringList arguments, QString startFolder = {},
                    QWidget* parent = nullptr);
    ~TFrmPrinterMain() override;

    // The create event: the whole start-up sequence.
    void FormCreate();
    void FormDestroy();

    // Start-up (in this order).
    void InitLayoutWindow();
    void CreateLayoutLists();
    void ChooseViewScale();
    void DetectPrinter();
    void LoadStartPictures();
    void RegisterPrinterPath();
    void LoadOpenList(int width, int height, const QString& fileName);
    void ApplyPrinterSkin();

    // Page and pictures.
    void SelectLayer(Layer* layer);
    void AddListedPicture(const QString& fileName);
    void AddSamplePicture(const QString& fileName);
    void ShowLayerBounds();
    void ShowLayerStatus();

    // Handlers of the page.
    void PictureLayerMouseDown(Layer* layer, Qt::MouseButton button);
    void ImgViewMouseDown(Qt::MouseButton button, Layer* hit);
    void ImgViewMouseMove();
    void ImgViewMouseWheel(int delta, bool& handled);
    void SelectionResizing(QRectF oldLocation, QRectF& newLocation, int dragState,
                           Qt::KeyboardModifiers shift);
    void TeList_MapClick();
    void TeChkBox_ShowClick();
    void Btn_NewPrintClick();
    void Btn_OpenMapClick();

    // Layer panel.
    void TeButton1Click();   // 删除
    void TeButton2Click();   // 复原
    void Btn_EditXYClick();  // 修改 (size)
    void TeButton5Click();   // 修改 (position)
    void Btn_4Click();
    void Btn_5Click();
    void TeButton7Click();  // 水平翻转
    void TeButton6Click();  // 垂直翻转
    void TeButton3Click();  // 顺时旋转
    void TeButton4Click();  // 逆时旋转
    void TeButton10Click();  // 上
    void TeButton11Click();  // 下
    void TeButton8Click();   // 左
    void TeButton9Click();   // 右
    void TeButton12Click();  // 长
    void TeButton13Click();  // 宽

    // Tool bar: print, main site, help.
    void TeSpeedButton3Click();
    void TeSpeedButton2Click();
    void TeSpeedButton1Click();

    // Web and help sheets.
    void TeSht_WebShow();
    void OpenHomePage();
    // The partner-site reply's lines; empty when the request failed.
    QStringList FetchPartnerSite();
    void SpdBtn_CloseClick();
    void TeEffectSpeedButton1Click();
    void TeEffectSpeedButton5Click();
    void SpdBtn_GoBackClick();
    void SpdBtn_GoBeforeClick();
    void SpdBtn_OtsGoBackClick();
    void SpdBtn_OtsGoBeforeClick();
    void TabSht_HelpShow();
    // The maker's server: MIRVANE_WEB_SERVER when set, ending in "/".
    QString WebServer() const;

    // State the other windows and tests read.
    const std::vector<PagePicture>& Pictures() const { return FPictures; }
    int CurrentIndex() const;
    Layer* CurrentLayer() const { return FCurrentLayer; }
    RubberBandLayer* SelectionFrame() const { return FSelectionFrame; }
    int FLayoutPageWidth = 0;
    int FLayoutPageHeight = 0;
    int FSkinIndex = -1;
    int FSkinHue = -1;
    double FViewScale = 0.15;
    QString FProgramDir;
    int FPrinterDpiX = 0;
    QString FPrinterName;
    bool FHasPrinter = false;
    // False when the print system did not answer as printers were looked for.
    bool FPrintSystemReachable = true;
    PrinterDevice* Printer() const { return printer_; }
    // Refreshes the two printer panels from the current printer.
    void ShowPrinterStatus();
    // Where the help page is looked for; the executable's folder unless a test sets it.
    virtual QString ProgramFolder() const;

    // Widgets under the names the programs' other parts and tests use.
    QToolButton* Btn_NewPrint = nullptr;
    QToolButton* Btn_OpenMap = nullptr;
    QToolButton* TeSpeedButton3 = nullptr;
    QToolButton* TeSpeedButton2 = nullptr;
    QToolButton* TeSpeedButton1 = nullptr;
    QTabWidget* TePageCon = nullptr;
    QWidget* TeSht_PrintEdit = nullptr;
    ImageView* ImgView = nullptr;
    QListWidget* TeList_Map = nullptr;
    QGroupBox* TeGBox_MapInfo = nullptr;
    QCheckBox* TeChkBox_Show = nullptr;
    QLineEdit* Ed_Map_W = nullptr;
    QLineEdit* Ed_Map_H = nullptr;
    QLineEdit* Ed_Map_X = nullptr;
    QLineEdit* Ed_Map_Y = nullptr;
    QLabel* TeSatBar_Panel1 = nullptr;
    QLabel* TeSatBar_Panel2 = nullptr;
    QLabel* TeSatBar_Panel3 = nullptr;
    QWidget* TeSht_Web = nullptr;
    QWidget* TabSht_OtsWeb = nullptr;
    QWidget* TabSht_Help = nullptr;
    WebBrowser* Web_Main = nullptr;
    WebBrowser* OhtWeb = nullptr;
    WebBrowser* Web_help = nullptr;
    QLabel* AALabel1 = nullptr;
    QLabel* LabAA_otsWeb = nullptr;
    QToolButton* SpdBtn_GoBack = nullptr;
    QToolButton* SpdBtn_GoBefore = nullptr;
    QToolButton* SpdBtn_OtsGoBack = nullptr;
    QToolButton* SpdBtn_OtsGoBefore = nullptr;
    std::unique_ptr<NetHttpClient> HttpCon;
    ThemeEngine* TeEng_Main = nullptr;
    TFrmPrintMapSize* FrmPrintMapSize = nullptr;
    TFrmPrintMap* FrmPrintMap = nullptr;

  signals:
    void pageChanged();

  private:
    void BuildUi();
    void BuildWebSheets();
    void StartPage(int width, int height);
    // Adds one picture at twice its pixel size, or with halveWide at its pixel size when over
    // 1600 pixels wide; in either case no larger than the page allows.
    void AddPicture(const QString& fileName, bool halveWide);
    QPointF PlacementPoint() const;
    void Reselect();
    // The edit boxes and status panel 3 describe the picture the panel acts on: the current
    // one, else the list's chosen entry (a hidden or deselected picture); empty without one.
    void ShowPictureInfo();
    void RemovePicture(int index);
    // The number in an edit box within low..high; else a message and false.
    bool ReadBox(QLineEdit* box, int low, int high, int& value);
    void ApplySize(int width, int height);
    void PhotoSize(int longSide, int shortSide);
    void Rotate(bool clockwise);
    void Flip(bool horizontal);
    void Align(QRectF (*rule)(const QRectF& current, const QRectF& other));
    // One box: the lead, then the pictures that could not be read, capped.
    void ShowPictureErrors(const QString& lead, const QList<ListedFile>& errors);

    PrinterDevice* printer_;
    QStringList arguments_;
    QString startFolder_;
    std::vector<PagePicture> FPictures;
    Layer* FCurrentLayer = nullptr;
    RubberBandLayer* FSelectionFrame = nullptr;
};

}  // namespace mv
