// The print window "打印": a preview of the page and printing it on the current printer.
#pragma once
#include <QDialog>

#include "core/bitmap.h"

class QPushButton;

namespace mv {

class ImageView;
class PrinterDevice;
class TFrmPrinterMain;

class TFrmPrintMap : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPrintMap(TFrmPrinterMain* owner);

    void FormShow();
    void TeBtn_PrintOkClick();  // 打印
    void TeButton1Click();      // 打印机设置...
    void TeBtn_PrintNoClick();  // 取消
    void FormCloseQuery();

    // The page as it goes to the printer: the canvas with the shown pictures at scale 1.
    Bitmap32 RenderPage();

    ImageView* ImgView_PrintMap = nullptr;
    QPushButton* TeButton1 = nullptr;
    QPushButton* TeBtn_PrintOk = nullptr;
    QPushButton* TeBtn_PrintNo = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    // The printer for a job or the setup, with one installed since the start found now;
    // null, after saying so, while there is none: unreachable is said when the print system
    // does not answer.
    PrinterDevice* PrinterInEffect(const QString& unreachable);

    TFrmPrinterMain* owner_;
};

}  // namespace mv
