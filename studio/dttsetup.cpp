// Camera effect settings: the record's operations and the dialog that edits it.
#include "studio/dttsetup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "core/codec.h"
#include "core/effects.h"
#include "core/picutil.h"
#include "platform/guards.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"

namespace mv {

// ---- the record ----

void TfrmBasicMainForm_Action::SetDTTOriginal() {
    // Original mode: no colour flag and all five adjustments zero, so ApplyDTTSetUp changes
    // nothing but the mirroring; FDTTMirror is left as it is.
    FDTTColor = false;
    FDTTOriginal = true;
    FDTTBright = FDTTContrast = FDTTRed = FDTTGreen = FDTTBlue = 0;
}

// Black-and-white mode zeroes contrast and the colour adjustments but leaves FDTTBright, which
// ControlChanged sets right after.
void TfrmBasicMainForm_Action::SetDTTBlackWhite() {
    FDTTColor = false;
    FDTTOriginal = false;
    FDTTContrast = FDTTRed = FDTTGreen = FDTTBlue = 0;
}

// Reads the picture file and mirrors it if FDTTMirror is set, then applies the mode. Original adds
// nothing. Colour runs colour balance, brightness and contrast in that order. Black-and-white runs
// gray averaging, then brightness. A brightness or contrast of zero is skipped, and the result is
// converted to 32 bits.
Bitmap32 TfrmBasicMainForm_Action::ApplyDTTSetUp(const QString& fileName) {
    Bitmap24 picture = ToBitmap24(ReadPictureFile(NativePath(fileName)));
    if (FDTTMirror) MirrorHorizontal(picture);
    if (!FDTTOriginal) {
        if (FDTTColor) {
            // Colour balance writes into a second bitmap of the same size, which then replaces the
            // picture.
            Bitmap24 balanced(picture.width(), picture.height());
            ColorBalanceInto(picture, balanced, FDTTRed, FDTTGreen, FDTTBlue);
            picture = std::move(balanced);
            // Brightness runs after the balance and before contrast, so contrast works on the
            // brightened values.
            if (FDTTBright != 0) AdjustBrightnessCopy(picture, FDTTBright);
            if (FDTTContrast != 0) {
                Bitmap24 contrasted(picture.width(), picture.height());
                ContrastInto(picture, contrasted, FDTTContrast);
                picture = std::move(contrasted);
            }
        } else {
            GrayAverageCopy(picture);
            if (FDTTBright != 0) AdjustBrightnessCopy(picture, FDTTBright);
        }
    }
    return ToBitmap32(picture);
}

// ---- the dialog ----

namespace {

// Builds one labelled slider row and appends it to into: caption, optional colour chip, the slider
// with stretch, then a value label that is rewritten on each valueChanged of the slider.
QSlider* Track(QWidget* parent, const char* name, int min, int max, QBoxLayout* into,
               const QString& caption, const QString& swatch = {}) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, parent);
    label->setMinimumWidth(44);
    row->addWidget(label);
    if (!swatch.isEmpty()) {
        auto* chip = new QLabel(parent);
        chip->setFixedSize(14, 14);
        // swatch is a style sheet colour, e.g. "#ff0000" gives "background:#ff0000;".
        chip->setStyleSheet(QStringLiteral("background:%1;").arg(swatch));
        row->addWidget(chip);
    }
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setRange(min, max);
    slider->setAccessibleName(caption);
    row->addWidget(slider, 1);
    auto* value = new QLabel(parent);
    value->setMinimumWidth(30);
    QObject::connect(slider, &QSlider::valueChanged, value,
                     [value](int v) { value->setText(QString::number(v)); });
    row->addWidget(value);
    into->addLayout(row);
    return slider;
}

}  // namespace

// The main form is both the parent and the holder of the record; every field the dialog edits
// lives in form_.
TFrmDTTSetUp::TFrmDTTSetUp(TfrmBasicMainForm_Action* form) : QDialog(form), form_(form) {
    setObjectName(QStringLiteral("FrmDTTSetUp"));
    setWindowTitle(QStringLiteral("摄像头效果设置"));
    resize(287, 336);
    auto* v = new QVBoxLayout(this);
    ChkBox_Mirror = new QCheckBox(QStringLiteral("翻转"), this);
    ChkBox_Mirror->setObjectName(QStringLiteral("ChkBox_Mirror"));
    v->addWidget(ChkBox_Mirror);
    auto* modes = new QHBoxLayout;
    // The group makes the three mode buttons exclusive.
    auto* group = new QButtonGroup(this);
    RadBtn_Color = new QRadioButton(QStringLiteral("彩色"), this);
    RadBtn_BlackWhite = new QRadioButton(QStringLiteral("黑白"), this);
    RadBtn_Original = new QRadioButton(QStringLiteral("原色"), this);
    RadBtn_Color->setObjectName(QStringLiteral("RadBtn_Color"));
    RadBtn_BlackWhite->setObjectName(QStringLiteral("RadBtn_BlackWhite"));
    RadBtn_Original->setObjectName(QStringLiteral("RadBtn_Original"));
    for (QRadioButton* b : {RadBtn_Color, RadBtn_BlackWhite, RadBtn_Original}) {
        group->addButton(b);
        modes->addWidget(b);
    }
    v->addLayout(modes);

    Pnl_Bright = new QWidget(this);
    auto* bright = new QVBoxLayout(Pnl_Bright);
    // Slider ranges are brightness -10 to 50, contrast 0 to 200 and each colour -50 to 50; QSlider
    // clamps a record value outside these when FormShow sets it, e.g. a brightness of 60 shows as
    // 50.
    TrkBar_Bright = Track(Pnl_Bright, "TrkBar_Bright", -10, 50, bright, QStringLiteral("亮度"));
    v->addWidget(Pnl_Bright);
    Pnl_Contrast = new QWidget(this);
    auto* contrast = new QVBoxLayout(Pnl_Contrast);
    TrkBar_Contrast = Track(Pnl_Contrast, "TrkBar_Contrast", 0, 200, contrast, QStringLiteral("对比度"));
    v->addWidget(Pnl_Contrast);
    Pnl_Colors = new QWidget(this);
    auto* colors = new QVBoxLayout(Pnl_Colors);
    TrkBar_Red = Track(Pnl_Colors, "TrkBar_Red", -50, 50, colors, QStringLiteral("红"), QStringLiteral("#ff0000"));
    TrkBar_Green = Track(Pnl_Colors, "TrkBar_Green", -50, 50, colors, QStringLiteral("绿"), QStringLiteral("#00ff00"));
    TrkBar_Blue = Track(Pnl_Colors, "TrkBar_Blue", -50, 50, colors, QStringLiteral("蓝"), QStringLiteral("#0000ff"));
    v->addWidget(Pnl_Colors);
    v->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* def = new QPushButton(QStringLiteral("默认值"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    def->setObjectName(QStringLiteral("Btn_Default"));
    ok->setObjectName(QStringLiteral("Btn_OK"));
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    for (QPushButton* b : {def, ok, cancel}) buttons->addWidget(b);
    v->addLayout(buttons);
    connect(def, &QPushButton::clicked, this, [this] { Guarded(this, [&] { BtnDefaultClick(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { Guarded(this, [&] { BtnOkClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Guarded(this, [&] { BtnCancelClick(); }); });

    auto changed = [this] { Guarded(this, [&] { ControlChanged(); }); };
    connect(ChkBox_Mirror, &QCheckBox::toggled, this, changed);
    for (QRadioButton* b : {RadBtn_Color, RadBtn_BlackWhite, RadBtn_Original})
        connect(b, &QRadioButton::toggled, this, [changed](bool on) {
            if (on) changed();
        });
    for (QSlider* s : {TrkBar_Bright, TrkBar_Contrast, TrkBar_Red, TrkBar_Green, TrkBar_Blue})
        connect(s, &QSlider::valueChanged, this, changed);
}

// The field order follows Record: mirror, color, original, then bright, contrast, red, green,
// blue.
TFrmDTTSetUp::Record TFrmDTTSetUp::Read() const {
    return {form_->FDTTMirror, form_->FDTTColor, form_->FDTTOriginal, form_->FDTTBright,
            form_->FDTTContrast, form_->FDTTRed, form_->FDTTGreen, form_->FDTTBlue};
}

void TFrmDTTSetUp::Write(const Record& r) {
    form_->FDTTMirror = r.mirror;
    form_->FDTTColor = r.color;
    form_->FDTTOriginal = r.original;
    form_->FDTTBright = r.bright;
    form_->FDTTContrast = r.contrast;
    form_->FDTTRed = r.red;
    form_->FDTTGreen = r.green;
    form_->FDTTBlue = r.blue;
}

// The base class runs first, then FormShow, so each showing reloads the controls from the record.
void TFrmDTTSetUp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Guarded(this, [&] { FormShow(); });
}

// loading_ blocks ControlChanged while the controls are set one by one; without it the first
// change would write the record from half-loaded controls and overwrite values not yet copied. For
// the mode, original wins over color, and with both false black-and-white is chosen.
void TFrmDTTSetUp::FormShow() {
    shown_ = Read();
    loading_ = true;
    ChkBox_Mirror->setChecked(shown_.mirror);
    (shown_.original ? RadBtn_Original : shown_.color ? RadBtn_Color : RadBtn_BlackWhite)
        ->setChecked(true);
    TrkBar_Bright->setValue(shown_.bright);
    TrkBar_Contrast->setValue(shown_.contrast);
    TrkBar_Red->setValue(shown_.red);
    TrkBar_Green->setValue(shown_.green);
    TrkBar_Blue->setValue(shown_.blue);
    loading_ = false;
    ShowPanels();
}

// Original hides all three panels, black-and-white shows only brightness, colour shows all three.
void TFrmDTTSetUp::ShowPanels() {
    Pnl_Bright->setVisible(!RadBtn_Original->isChecked());
    Pnl_Contrast->setVisible(RadBtn_Color->isChecked());
    Pnl_Colors->setVisible(RadBtn_Color->isChecked());
}

void TFrmDTTSetUp::ControlChanged() {
    // Set while FormShow or BtnDefaultClick fill the controls.
    if (loading_) return;
    ShowPanels();
    // The values of the chosen mode, as "确定" stores them.
    form_->FDTTMirror = ChkBox_Mirror->isChecked();
    // Only the chosen mode's sliders reach the record; in black-and-white the contrast and colour
    // sliders keep their positions but the record gets zeros.
    if (RadBtn_Original->isChecked()) {
        form_->SetDTTOriginal();
    } else if (RadBtn_BlackWhite->isChecked()) {
        form_->SetDTTBlackWhite();
        form_->FDTTBright = TrkBar_Bright->value();
    } else {
        // Colour mode copies all five sliders.
        form_->FDTTColor = true;
        form_->FDTTOriginal = false;
        form_->FDTTBright = TrkBar_Bright->value();
        form_->FDTTContrast = TrkBar_Contrast->value();
        form_->FDTTRed = TrkBar_Red->value();
        form_->FDTTGreen = TrkBar_Green->value();
        form_->FDTTBlue = TrkBar_Blue->value();
    }
    // Previewed on the camera picture.
    if (form_->FDTTPicLayer)
        form_->FDTTPicLayer->setBitmap(form_->ApplyDTTSetUp(form_->Scratch(files::DTTTempBmp)));
}

// Loads the defaults (mirror on, colour, brightness 10, contrast 3, red 18, green and blue 0) with
// loading_ set, then one ControlChanged writes them and previews once instead of once per control.
void TFrmDTTSetUp::BtnDefaultClick() {
    loading_ = true;
    ChkBox_Mirror->setChecked(true);
    RadBtn_Color->setChecked(true);
    TrkBar_Bright->setValue(10);
    TrkBar_Contrast->setValue(3);
    TrkBar_Red->setValue(18);
    TrkBar_Green->setValue(0);
    TrkBar_Blue->setValue(0);
    loading_ = false;
    ControlChanged();
}

void TFrmDTTSetUp::BtnOkClick() {
    // The record already holds the controls from the live updates; this writes them once more
    // before accept closes the dialog.
    ControlChanged();
    accept();
}

void TFrmDTTSetUp::BtnCancelClick() {
    // Puts back every field read when the dialog was shown, undoing each live write of
    // ControlChanged.
    Write(shown_);
    // The preview of the discarded values goes with them.
    if (form_->FDTTPicLayer) form_->LoadDTTPicture(form_->Scratch(files::DTTTempBmp));
    // reject closes the dialog only after the record is restored.
    reject();
}

}  // namespace mv
