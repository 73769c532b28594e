// The paper size window "打印纸大小选择".
#pragma once
#include <QDialog>

class QComboBox;

namespace mv {

class TFrmPrintMapSize : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmPrintMapSize(QWidget* parent = nullptr);

    // The chosen size in canvas pixels; 0 until OK is pressed.
    int FMapWidth = 0;
    int FMapHeight = 0;
    QComboBox* Btn_MapSizeLst = nullptr;

    void FormShow();
    void TeButton1Click();  // 确定
    void TeButton2Click();  // 取消

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace mv
