/*
 * Modal dialog that picks a paper size as canvas pixels. FormShow sets both results back to 0 and
 * selects the first row on every show. OK copies the selected row of kSizes into FMapWidth and
 * FMapHeight, then accepts. Cancel rejects and leaves both at 0. The box lists only the first row,
 * so the table's other rows are never chosen.
 */
#include "printer/printmapsize.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mv {

namespace {

struct PaperSize {
    int width, height;
};
// Rows 1 to 4 have no entry in the box.
constexpr PaperSize kSizes[] = {{3990, 2892}, {3420, 2496}, {2757, 2064}, {2000, 1400}, {1800, 1350}};

}  // namespace

TFrmPrintMapSize::TFrmPrintMapSize(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFrmPrintMapSize"));
    setWindowTitle(QStringLiteral("打印纸大小选择"));
    auto* root = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("纸张大小："), this));
    // Not editable: typed text would leave no row and a 0 x 0 page.
    Btn_MapSizeLst = new QComboBox(this);
    Btn_MapSizeLst->setObjectName(QStringLiteral("Btn_MapSizeLst"));
    Btn_MapSizeLst->setEditable(false);
    Btn_MapSizeLst->addItem(QStringLiteral("A4 纸(210X297毫米)"));
    row->addWidget(Btn_MapSizeLst, 1);
    root->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("TeButton1"));
    // Enter presses OK.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("TeButton2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { TeButton1Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { TeButton2Click(); });
    setModal(true);
}

void TFrmPrintMapSize::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFrmPrintMapSize::FormShow() {
    // Without this reset, a Cancel after an earlier OK would still report the old size.
    FMapWidth = 0;
    FMapHeight = 0;
    Btn_MapSizeLst->setCurrentIndex(0);
}

void TFrmPrintMapSize::TeButton1Click() {
    const int row = Btn_MapSizeLst->currentIndex();
    // currentIndex is -1 when the box has no current item. That case, or a row outside the table,
    // accepts with both sizes left at 0. Row 0 gives 3990 x 2892.
    if (row >= 0 && row < static_cast<int>(std::size(kSizes))) {
        FMapWidth = kSizes[row].width;
        FMapHeight = kSizes[row].height;
    }
    accept();
}

void TFrmPrintMapSize::TeButton2Click() { reject(); }

}  // namespace mv
