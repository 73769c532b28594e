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
#include <tuple>

#include "platform/guards.h"
#include "printer/printermain.h"
#include "platform/screeninfo.h"

namespace mv {

namespace {

// Tool-bar icons drawn here, so the program needs no image files.
QIcon DrawIcon(int kind) {
    // Each kind draws on a 32-by-32 transparent pixmap with the same dark blue two-pixel pen.
    // Kinds 0 to 3 are the new-page, open, print and main-site shapes; any other value, 4
    // included, falls to the help circle.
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
            // The help glyph is a "?" drawn as text in a thicker white pen, centred in a 24-by-24
            // box inside the circle.
            p.setPen(QPen(Qt::white, 3));
            p.drawText(QRect(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
            break;
    }
    return QIcon(pm);
}

// The hint is the button's text, tool tip and accessible name alike, so the bar and assistive
// tools show one caption. The object name is what other code and tests find the button by. Each
// button joins the bar as it is made, so the order of calls sets the order on the bar.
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

// Stacks the tool bar, the tab widget with the print-layout sheet, and the status strip top to
// bottom with no margins, so the layout sheet is the first tab. BuildWebSheets adds its tabs to
// TePageCon, so it can only run after this.
void TFrmPrinterMain::BuildUi() {
    setObjectName(QStringLiteral("TFrmPrinterMain"));
    setWindowTitle(QStringLiteral("Mirvane2.0 Tavoset"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* root = new QVBoxLayout(central);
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
    // Stretch 1 gives the tab widget all the height the tool bar and status strip leave.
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
    // The panel's fixed 202 pixels are the width the group box's style sheet and the Ignored size
    // policies below are fitted to; the view beside it takes stretch 1 and grows with the window
    // instead.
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
    // Connects a button's click to a handler member through Guarded. The member-pointer form lets
    // the table below and the tool-bar buttons share one wiring path.
    auto forward = [this](QAbstractButton* b, void (TFrmPrinterMain::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
    };
    // An Ignored horizontal policy and a 10-pixel minimum keep long captions such as 顺时旋转 from
    // widening a column, so the grid can share out its six columns by stretch alone.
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
    TeChkBox_Show = new QCheckBox(QStringLiteral("显示"), TeGBox_MapInfo);
    TeChkBox_Show->setObjectName(QStringLiteral("TeChkBox_Show"));
    // Row 0: the check box fills columns 3 to 5 beside 删除, which spans columns 0 to 2.
    g->addWidget(TeChkBox_Show, 0, 3, 1, 3);
    QLabel* hint = label("TeLabel5", QStringLiteral("列表中选中，完成对齐操作"));
    hint->setWordWrap(true);
    g->addWidget(hint, 1, 0, 1, 6);
    // A row of two captioned number boxes.
    auto boxes = [&](int row, const char* l1, const QString& c1, const char* e1, const char* l2,
                     const QString& c2, const char* e2) {
        QLineEdit* first = edit(e1);
        QLineEdit* second = edit(e2);
        g->addWidget(label(l1, c1), row, 0);
        g->addWidget(first, row, 1, 1, 2);
        g->addWidget(label(l2, c2), row, 3);
        g->addWidget(second, row, 4, 1, 2);
        return std::pair{first, second};
    };
    // The 长 box is made first and tied to Ed_Map_H, the 宽 box to Ed_Map_W; the tie order must
    // match the order the boxes are returned in.
    std::tie(Ed_Map_H, Ed_Map_W) =
        boxes(3, "TeLabel1", QStringLiteral("长："), "Ed_Map_H", "TeLabel2", QStringLiteral("宽："), "Ed_Map_W");
    std::tie(Ed_Map_X, Ed_Map_Y) =
        boxes(5, "TeLabel3", QStringLiteral("X ："), "Ed_Map_X", "TeLabel4", QStringLiteral("Y ："), "Ed_Map_Y");
    // One table row: object name, UTF-8 caption, grid row, first column, column span, and the
    // handler the click goes to.
    struct PanelButton {
        const char* name;
        const char* caption;
        int row, column, span;
        void (TFrmPrinterMain::*handler)();
    };
    // Buttons sit on rows 0, 2, 4, 6, 7 and 8; rows 1, 3 and 5 hold the hint and the two rows of
    // edit boxes. Each row fills all six columns: row 2 is six single-column buttons, row 6 is
    // 2+2+2, and row 0 is 删除's three plus the check box's three.
    const PanelButton panelButtons[] = {
        {"TeButton1", "删除", 0, 0, 3, &TFrmPrinterMain::TeButton1Click},
        {"TeButton10", "上", 2, 0, 1, &TFrmPrinterMain::TeButton10Click},
        {"TeButton11", "下", 2, 1, 1, &TFrmPrinterMain::TeButton11Click},
        {"TeButton8", "左", 2, 2, 1, &TFrmPrinterMain::TeButton8Click},
        {"TeButton9", "右", 2, 3, 1, &TFrmPrinterMain::TeButton9Click},
        {"TeButton12", "长", 2, 4, 1, &TFrmPrinterMain::TeButton12Click},
        {"TeButton13", "宽", 2, 5, 1, &TFrmPrinterMain::TeButton13Click},
        {"TeButton2", "复原", 4, 0, 3, &TFrmPrinterMain::TeButton2Click},
        {"Btn_EditXY", "修改", 4, 3, 3, &TFrmPrinterMain::Btn_EditXYClick},
        {"Btn_4", "4寸", 6, 0, 2, &TFrmPrinterMain::Btn_4Click},
        {"Btn_5", "5寸", 6, 2, 2, &TFrmPrinterMain::Btn_5Click},
        {"TeButton5", "修改", 6, 4, 2, &TFrmPrinterMain::TeButton5Click},
        {"TeButton7", "水平翻转", 7, 0, 3, &TFrmPrinterMain::TeButton7Click},
        {"TeButton6", "垂直翻转", 7, 3, 3, &TFrmPrinterMain::TeButton6Click},
        {"TeButton3", "顺时旋转", 8, 0, 3, &TFrmPrinterMain::TeButton3Click},
        {"TeButton4", "逆时旋转", 8, 3, 3, &TFrmPrinterMain::TeButton4Click},
    };
    for (const PanelButton& pb : panelButtons) {
        // The captions are narrow UTF-8 literals, so fromUtf8 is what turns them into the right
        // Chinese text.
        QPushButton* b = button(pb.name, QString::fromUtf8(pb.caption));
        g->addWidget(b, pb.row, pb.column, 1, pb.span);
        forward(b, pb.handler);
    }
    // Equal stretch on all six columns makes a one-column button about a sixth of the panel and a
    // three-column button about half.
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
    // Each label's maximum width is also its stretch factor, so spare room is shared 268:180:500
    // until a label reaches its cap. panelNo names them TeSatBar_Panel1 to 3 in this order.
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

    forward(Btn_NewPrint, &TFrmPrinterMain::Btn_NewPrintClick);
    forward(Btn_OpenMap, &TFrmPrinterMain::Btn_OpenMapClick);
    forward(TeSpeedButton3, &TFrmPrinterMain::TeSpeedButton3Click);
    forward(TeSpeedButton2, &TFrmPrinterMain::TeSpeedButton2Click);
    forward(TeSpeedButton1, &TFrmPrinterMain::TeSpeedButton1Click);
    // clicked fires on the user's click but not on setChecked, so when code sets the box to show a
    // picture's flag, the handler does not run again.
    connect(TeChkBox_Show, &QCheckBox::clicked, this,
            [this] { Guarded(this, [&] { TeChkBox_ShowClick(); }); });
    // Whatever moves the list's chosen entry (a click, arrow keys, Home/End, typing a name)
    // makes that picture current; a click also re-chooses the entry already chosen.
    connect(TeList_Map, &QListWidget::currentRowChanged, this,
            [this] { Guarded(this, [&] { TeList_MapClick(); }); });
    // A click on the entry already chosen leaves the row unchanged, so only itemClicked catches
    // it. A click that does change the row fires both signals, and TeList_MapClick runs twice.
    connect(TeList_Map, &QListWidget::itemClicked, this,
            [this] { Guarded(this, [&] { TeList_MapClick(); }); });

    // Only the button and the hit layer are passed on from the view's mouse-down; the modifiers
    // and coordinates are dropped.
    connect(ImgView, &ImageView::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int, int, Layer* hit) {
                Guarded(this, [&] { ImgViewMouseDown(button, hit); });
            });
    connect(ImgView, &ImageView::mouseMove, this,
            [this](Qt::KeyboardModifiers, int, int, Layer*) { ImgViewMouseMove(); });
    // handled is passed by reference, so ImgViewMouseWheel can tell the view whether it used the
    // wheel step.
    connect(ImgView, &ImageView::mouseWheel, this,
            [this](int delta, Qt::KeyboardModifiers, QPoint, bool& handled) {
                ImgViewMouseWheel(delta, handled);
            });

    // The window keeps one size; the page view takes what is left of it.
    const bool wide = ScreenInfo::size().width() >= 1024;
    // Screens at least 1024 pixels wide get an 873-by-634 window, narrower ones 800 by 560. The
    // side panel keeps its 202 pixels either way, so only the page view shrinks.
    setFixedSize(wide ? QSize(873, 634) : QSize(800, 560));
}

}  // namespace mv
