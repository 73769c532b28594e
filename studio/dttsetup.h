// The camera effect settings dialog. It edits the main window's record of camera effect
// settings and previews them on the camera picture; the main window makes it at start and
// no command opens it.
#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QWidget;

namespace mv {

class TfrmBasicMainForm_Action;

class TFrmDTTSetUp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDTTSetUp(TfrmBasicMainForm_Action* form);

    // Copies the record into the controls and remembers it for "取消".
    void FormShow();
    void BtnDefaultClick();  // "默认值"
    void BtnOkClick();       // "确定"
    void BtnCancelClick();   // "取消"

    QCheckBox* ChkBox_Mirror = nullptr;
    QRadioButton* RadBtn_Color = nullptr;
    QRadioButton* RadBtn_BlackWhite = nullptr;
    QRadioButton* RadBtn_Original = nullptr;
    QSlider* TrkBar_Bright = nullptr;
    QSlider* TrkBar_Contrast = nullptr;
    QSlider* TrkBar_Red = nullptr;
    QSlider* TrkBar_Green = nullptr;
    QSlider* TrkBar_Blue = nullptr;
    QWidget* Pnl_Bright = nullptr;    // shown in colour and black-and-white mode
    QWidget* Pnl_Contrast = nullptr;  // colour mode only
    QWidget* Pnl_Colors = nullptr;    // colour mode only

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Record {
        bool mirror, color, original;
        int bright, contrast, red, green, blue;
    };
    Record Read() const;
    void Write(const Record& r);
    // Every change of a control goes to the record at once and is previewed.
    void ControlChanged();
    void ShowPanels();

    TfrmBasicMainForm_Action* form_;
    Record shown_{};
    bool loading_ = false;
};

}  // namespace mv
