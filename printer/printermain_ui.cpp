// The main window's widget tree, built in one place.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/guards.h"
#include "printer/printermain.h"
#include "platform/screeninfo.h"

namespace mv {

namespace {

// Tool-bar icons drawn here, so the program needs no image files.
QIcon DrawIcon(int kind) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 120), 2));
    switch (kind) {
        case 0:  // new page
            p.setBrush(Qt::white);
            p.drawRect(7, 4, 18, 24);
            p.drawLine(11, 11, 21, 11);
            p.drawLine(11, 16, 21, 16);
            break;
        case 1:  // open picture
            p.setBrush(QColor(250, 220, 120));
            p.drawRect(4, 9, 24, 18);
            p.setBrush(QColor(110, 170, 230));
            p.drawEllipse(QPoint(16, 18), 5, 5);
            break;
        case 2:  // print
            p.setBrush(QColor(220, 220, 225));
            p.drawRect(4, 12, 24, 11);
            p.setBrush(Qt::white);
            p.drawRect(9, 4, 14, 8);
            p.drawRect(9, 20, 14, 8);
            break;
        case 3:  // main site
            p.setBrush(QColor(120, 190, 240));
            p.drawEllipse(QPoint(16, 16), 12, 12);
            p.drawLine(4, 16, 28, 16);
            p.drawEllipse(QPoint(16, 16), 5, 12);
            break;
        default:  // help
            p.setBrush(QColor(120, 200, 140));
            p.drawEllipse(QPoint(16, 16), 12, 12);
            p.setPen(QPen(Qt::white, 3));
            p.drawText(QRect(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
            break;
    }
    return QIcon(pm);
}

QToolButton* ToolButton(QToolBar* bar, const char* name, const QString& hint, int icon) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(DrawIcon(icon));
    b->setText(hint);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
}

}  // namespace

void TFrmPrinterMain::BuildUi() {
    setObjectName(QStringLiteral("TFrmPrinterMain"));
    setWindowTitle(QStringLiteral("Mirvane2.0 Tavoset"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TeToolBar"));
    bar->setIconSize(QSize(24, 24));
    Btn_NewPrint = ToolButton(bar, "Btn_NewPrint", QStringLiteral("新建"), 0);
    Btn_OpenMap = ToolButton(bar, "Btn_OpenMap", QStringLiteral("打开图片"), 1);
    TeSpeedButton3 = ToolButton(bar, "TeSpeedButton3", QStringLiteral("打印"), 2);
    TeSpeedButton2 = ToolButton(bar, "TeSpeedButton2", QStringLiteral("主站"), 3);
    TeSpeedButton1 = ToolButton(bar, "TeSpeedButton1", QStringLiteral("帮助"), 4);
    root->addWidget(bar);

    TePageCon = new QTabWidget(this);
    TePageCon->setObjectName(QStringLiteral("TePageCon"));
    root->addWidget(TePageCon, 1);

    TeSht_PrintEdit = new QWidget;
    TeSht_PrintEdit->setObjectName(QStringLiteral("TeSht_PrintEdit"));
    auto* sheet = new QHBoxLayout(TeSht_PrintEdit);
    sheet->setContentsMargins(2, 2, 2, 2);
    sheet->setSpacing(3);
    ImgView = new ImageView(TeSht_PrintEdit);
    ImgView->setObjectName(QStringLiteral("ImgView"));
    sheet->addWidget(ImgView, 1);

    auto* side = new QWidget(TeSht_PrintEdit);
    side->setFixedWidth(202);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(3);
    TeList_Map = new QListWidget(side);
    TeList_Map->setObjectName(QStringLiteral("TeList_Map"));
    TeList_Map->setAccessibleName(QStringLiteral("图片列表"));
    sideLayout->addWidget(TeList_Map, 1);

    TeGBox_MapInfo = new QGroupBox(QStringLiteral("图层管理"), side);
    TeGBox_MapInfo->setObjectName(QStringLiteral("TeGBox_MapInfo"));
    // The panel is 202 pixels wide: its buttons give up the theme's minimum width.
    TeGBox_MapInfo->setStyleSheet(
        QStringLiteral("QPushButton { min-width: 0px; padding: 3px 2px; }"
                       "QLineEdit { padding: 2px 3px; }"));
    auto* g = new QGridLayout(TeGBox_MapInfo);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, TeGBox_MapInfo);
        b->setObjectName(QString::fromLatin1(name));
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumWidth(10);
        return b;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(TeGBox_MapInfo);
        e->setObjectName(QString::fromLatin1(name));
        e->setAccessibleName(QString::fromLatin1(name));
        e->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        e->setMinimumWidth(10);
        return e;
    };
    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, TeGBox_MapInfo);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // Six columns: the alignment buttons take one each, the others two or three.
    QPushButton* del = button("TeButton1", QStringLiteral("删除"));
    TeChkBox_Show = new QCheckBox(QStringLiteral("显示"), TeGBox_MapInfo);
    TeChkBox_Show->setObjectName(QStringLiteral("TeChkBox_Show"));
    g->addWidget(del, 0, 0, 1, 3);
    g->addWidget(TeChkBox_Show, 0, 3, 1, 3);
    QLabel* hint = label("TeLabel5", QStringLiteral("列表中选中，完成对齐操作"));
    hint->setWordWrap(true);
    g->addWidget(hint, 1, 0, 1, 6);
    QPushButton* up = button("TeButton10", QStringLiteral("上"));
    QPushButton* down = button("TeButton11", QStringLiteral("下"));
    QPushButton* left = button("TeButton8", QStringLiteral("左"));
    QPushButton* right = button("TeButton9", QStringLiteral("右"));
    QPushButton* sameH = button("TeButton12", QStringLiteral("长"));
    QPushButton* sameW = button("TeButton13", QStringLiteral("宽"));
    int column = 0;
    for (QPushButton* b : {up, down, left, right, sameH, sameW}) g->addWidget(b, 2, column++);
    g->addWidget(label("TeLabel1", QStringLiteral("长：")), 3, 0);
    Ed_Map_H = edit("Ed_Map_H");
    g->addWidget(Ed_Map_H, 3, 1, 1, 2);
    g->addWidget(label("TeLabel2", QStringLiteral("宽：")), 3, 3);
    Ed_Map_W = edit("Ed_Map_W");
    g->addWidget(Ed_Map_W, 3, 4, 1, 2);
    QPushButton* restore = button("TeButton2", QStringLiteral("复原"));
    QPushButton* size = button("Btn_EditXY", QStringLiteral("修改"));
    g->addWidget(restore, 4, 0, 1, 3);
    g->addWidget(size, 4, 3, 1, 3);
    g->addWidget(label("TeLabel3", QStringLiteral("X ：")), 5, 0);
    Ed_Map_X = edit("Ed_Map_X");
    g->addWidget(Ed_Map_X, 5, 1, 1, 2);
    g->addWidget(label("TeLabel4", QStringLiteral("Y ：")), 5, 3);
    Ed_Map_Y = edit("Ed_Map_Y");
    g->addWidget(Ed_Map_Y, 5, 4, 1, 2);
    QPushButton* four = button("Btn_4", QStringLiteral("4寸"));
    QPushButton* five = button("Btn_5", QStringLiteral("5寸"));
    QPushButton* move = button("TeButton5", QStringLiteral("修改"));
    g->addWidget(four, 6, 0, 1, 2);
    g->addWidget(five, 6, 2, 1, 2);
    g->addWidget(move, 6, 4, 1, 2);
    QPushButton* flipH = button("TeButton7", QStringLiteral("水平翻转"));
    QPushButton* flipV = button("TeButton6", QStringLiteral("垂直翻转"));
    QPushButton* cw = button("TeButton3", QStringLiteral("顺时旋转"));
    QPushButton* ccw = button("TeButton4", QStringLiteral("逆时旋转"));
    g->addWidget(flipH, 7, 0, 1, 3);
    g->addWidget(flipV, 7, 3, 1, 3);
    g->addWidget(cw, 8, 0, 1, 3);
    g->addWidget(ccw, 8, 3, 1, 3);
    for (int c = 0; c < 6; ++c) g->setColumnStretch(c, 1);
    sideLayout->addWidget(TeGBox_MapInfo);
    sheet->addWidget(side);
    TePageCon->addTab(TeSht_PrintEdit, QStringLiteral("打印编排"));

    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("TeSatBar"));
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(4, 1, 4, 1);
    statusLayout->setSpacing(2);
    int panelNo = 1;
    for (auto [panel, width] : {std::pair{&TeSatBar_Panel1, 268}, {&TeSatBar_Panel2, 180},
                                {&TeSatBar_Panel3, 500}}) {
        *panel = new QLabel(status);
        (*panel)->setObjectName(QStringLiteral("TeSatBar_Panel%1").arg(panelNo++));
        (*panel)->setFrameShape(QFrame::StyledPanel);
        (*panel)->setMinimumWidth(10);
        (*panel)->setMaximumWidth(width);
        statusLayout->addWidget(*panel, width);
    }
    root->addWidget(status);

    auto forward = [this](QPushButton* b, void (TFrmPrinterMain::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
    };
    forward(del, &TFrmPrinterMain::TeButton1Click);
    forward(restore, &TFrmPrinterMain::TeButton2Click);
    forward(size, &TFrmPrinterMain::Btn_EditXYClick);
    forward(move, &TFrmPrinterMain::TeButton5Click);
    forward(four, &TFrmPrinterMain::Btn_4Click);
    forward(five, &TFrmPrinterMain::Btn_5Click);
    forward(flipH, &TFrmPrinterMain::TeButton7Click);
    forward(flipV, &TFrmPrinterMain::TeButton6Click);
    forward(cw, &TFrmPrinterMain::TeButton3Click);
    forward(ccw, &TFrmPrinterMain::TeButton4Click);
    forward(up, &TFrmPrinterMain::TeButton10Click);
    forward(down, &TFrmPrinterMain::TeButton11Click);
    forward(left, &TFrmPrinterMain::TeButton8Click);
    forward(right, &TFrmPrinterMain::TeButton9Click);
    forward(sameH, &TFrmPrinterMain::TeButton12Click);
    forward(sameW, &TFrmPrinterMain::TeButton13Click);
    auto tool = [this](QToolButton* b, void (TFrmPrinterMain::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
    };
    tool(Btn_NewPrint, &TFrmPrinterMain::Btn_NewPrintClick);
    tool(Btn_OpenMap, &TFrmPrinterMain::Btn_OpenMapClick);
    tool(TeSpeedButton3, &TFrmPrinterMain::TeSpeedButton3Click);
    tool(TeSpeedButton2, &TFrmPrinterMain::TeSpeedButton2Click);
    tool(TeSpeedButton1, &TFrmPrinterMain::TeSpeedButton1Click);
    connect(TeChkBox_Show, &QCheckBox::clicked, this,
            [this] { Guarded(this, [&] { TeChkBox_ShowClick(); }); });
    connect(TeList_Map, &QListWidget::itemClicked, this,
            [this] { Guarded(this, [&] { TeList_MapClick(); }); });

    connect(ImgView, &ImageView::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int, Layer* hit) {
                Guarded(this, [&] { ImgViewMouseDown(button, hit); });
            });
    connect(ImgView, &ImageView::mouseMove, this,
            [this](Qt::KeyboardModifiers, int, int, Layer*) { ImgViewMouseMove(); });
    connect(ImgView, &ImageView::mouseWheel, this,
            [this](int delta, Qt::KeyboardModifiers, QPoint, bool& handled) {
                ImgViewMouseWheel(delta, handled);
            });

    // The window keeps one size; the page view takes what is left of it.
    const bool wide = ScreenInfo::size().width() >= 1024;
    setFixedSize(wide ? QSize(873, 634) : QSize(800, 560));
}

}  // namespace mv
