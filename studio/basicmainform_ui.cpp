// The main window's widget tree, built in one place. Behaviour lives in the layer classes.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/guards.h"
#include "studio/basicmainform.h"

namespace mv {

namespace {

// Captions of the 21 style entries; index i pairs with kStyleHandlers[i], and BuildForm names that
// action TeMenu_File_Style followed by i + 1 in two digits.
const char* const kStyleCaptions[21] = {
    "风格一", "风格二", "风格三", "风格四", "风格五", "风格六", "风格七",
    "风格八", "风格九", "风格十", "风格十一", "风格十二", "风格十三", "风格十四",
    "风格十五", "风格十六", "风格十七", "风格十八", "风格十九", "风格二十", "风格二十一"};

using Handler = void (TfrmBasicMainForm::*)();
// Member-function pointers let one loop connect all 21 style actions; the order must match
// kStyleCaptions, since entry i is called for the action captioned kStyleCaptions[i].
const Handler kStyleHandlers[21] = {
    &TfrmBasicMainForm::TeMenu_File_Style01Click,
    &TfrmBasicMainForm::TeMenu_File_Style02Click,
    &TfrmBasicMainForm::TeMenu_File_Style03Click,
    &TfrmBasicMainForm::TeMenu_File_Style04Click,
    &TfrmBasicMainForm::TeMenu_File_Style05Click,
    &TfrmBasicMainForm::TeMenu_File_Style06Click,
    &TfrmBasicMainForm::TeMenu_File_Style07Click,
    &TfrmBasicMainForm::TeMenu_File_Style08Click,
    &TfrmBasicMainForm::TeMenu_File_Style09Click,
    &TfrmBasicMainForm::TeMenu_File_Style10Click,
    &TfrmBasicMainForm::TeMenu_File_Style11Click,
    &TfrmBasicMainForm::TeMenu_File_Style12Click,
    &TfrmBasicMainForm::TeMenu_File_Style13Click,
    &TfrmBasicMainForm::TeMenu_File_Style14Click,
    &TfrmBasicMainForm::TeMenu_File_Style15Click,
    &TfrmBasicMainForm::TeMenu_File_Style16Click,
    &TfrmBasicMainForm::TeMenu_File_Style17Click,
    &TfrmBasicMainForm::TeMenu_File_Style18Click,
    &TfrmBasicMainForm::TeMenu_File_Style19Click,
    &TfrmBasicMainForm::TeMenu_File_Style20Click,
    &TfrmBasicMainForm::TeMenu_File_Style21Click,
};
// Seven hue handlers indexed by d / 30 - 1 for d = 30, 60, ..., 210, so 30 maps to index 0 and 210
// to index 6.
const Handler kHueHandlers[7] = {
    &TfrmBasicMainForm::TeMenu_File_Skin30Click,
    &TfrmBasicMainForm::TeMenu_File_Skin60Click,
    &TfrmBasicMainForm::TeMenu_File_Skin90Click,
    &TfrmBasicMainForm::TeMenu_File_Skin120Click,
    &TfrmBasicMainForm::TeMenu_File_Skin150Click,
    &TfrmBasicMainForm::TeMenu_File_Skin180Click,
    &TfrmBasicMainForm::TeMenu_File_Skin210Click,
};

// Sets the object name and returns the same pointer with its own type, so creating, naming and
// assigning to a member fit in one expression.
template <class W>
W* Named(W* w, const char* name) {
    // The names passed in are plain ASCII identifiers, so Latin-1 decoding keeps them unchanged.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The page is made without a parent; addTab reparents it into the tab widget, which then owns it.
// The page is returned so callers can fill it.
QWidget* Sheet(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* w = Named(new QWidget, name);
    tabs->addTab(w, caption);
    return w;
}

// Makes a named label owned by parent; callers place it with setGeometry, because the template
// sheets have no layout.
QLabel* Caption(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = Named(new QLabel(text, parent), name);
    return l;
}

// Top of the row of controls below the thumbnail cells of a template sheet.
constexpr int kBelowCells = 356;

// "印章大小：" and its drop-down list of size ratios.
QComboBox* StampSizeList(QWidget* sheet, const char* name, int start) {
    // The caption label is neither named nor kept; the sheet owns it.
    auto* label = new QLabel(QStringLiteral("印章大小："), sheet);
    // Placed 4 pixels below kBelowCells so the 16-pixel label sits centred beside the 24-pixel
    // list: (24 - 16) / 2 = 4.
    label->setGeometry(8, kBelowCells + 4, 70, 16);
    auto* list = Named(new QComboBox(sheet), name);
    // The start argument indexes this order: 0 is "1.0", 1 is "0.75", 2 is "0.5", 3 is "0.25".
    list->addItems({QStringLiteral("1.0"), QStringLiteral("0.75"), QStringLiteral("0.5"),
                    QStringLiteral("0.25")});
    list->setCurrentIndex(start);
    list->setToolTip(QStringLiteral("印章大小比例"));
    list->setGeometry(78, kBelowCells, 70, 24);
    return list;
}

}  // namespace

// Builds every widget of the window, stores the ones the layer classes use in members and connects
// the menu actions; those members stay null until this has run.
void TfrmBasicMainForm::BuildForm() {
    setWindowTitle(QStringLiteral("Mirvane V2.0 Lumoset"));
    resize(1024, 720);

    // Menus.
    auto* bar = Named(menuBar(), "TeMenu_Main");
    // Menu tree: 文件 holds 皮肤, which holds the 风格 and 色度 submenus; a separator and 退出 follow inside
    // 文件.
    TeMenu_File = Named(bar->addMenu(QStringLiteral("  文件  ")), "TeMenu_File");
    TeMenu_File_Skin = Named(TeMenu_File->addMenu(QStringLiteral("皮肤")), "TeMenu_File_Skin");
    TeMenu_File_Style = Named(TeMenu_File_Skin->addMenu(QStringLiteral("风格")), "TeMenu_File_Style");
    for (int i = 0; i < 21; ++i) {
        QAction* a = TeMenu_File_Style->addAction(QString::fromUtf8(kStyleCaptions[i]));
        // Object names run from TeMenu_File_Style01 to TeMenu_File_Style21: arg pads i + 1 to two
        // digits with '0', so i = 0 gives "01".
        a->setObjectName(QStringLiteral("TeMenu_File_Style%1").arg(i + 1, 2, 10, QChar('0')));
        // The handler pointer is copied into the lambda, so each action keeps its own entry after
        // the loop moves on.
        connect(a, &QAction::triggered, this,
                [this, handler = kStyleHandlers[i]] { Guarded(this, [&] { (this->*handler)(); }); });
    }
    TeMenu_temp = Named(TeMenu_File_Skin->addMenu(QStringLiteral("色度")), "TeMenu_temp");
    // Seven steps of 30 degrees, one for each kHueHandlers entry.
    for (int d = 30; d <= 210; d += 30) {
        QAction* a = TeMenu_temp->addAction(QStringLiteral("%1度").arg(d));
        // The 30-degree action is named File_Skin30; the other six are named TeMenu_File_Skin
        // followed by the degree, e.g. TeMenu_File_Skin60.
        a->setObjectName(d == 30 ? QStringLiteral("File_Skin30")
                                 : QStringLiteral("TeMenu_File_Skin%1").arg(d));
        connect(a, &QAction::triggered, this,
                [this, handler = kHueHandlers[d / 30 - 1]] {
                    Guarded(this, [&] { (this->*handler)(); });
                });
    }
    // The separator sets 退出 apart from the skin submenu.
    TeMenu_File->addSeparator();
    TeMenu_File_Exit = Named(TeMenu_File->addAction(QStringLiteral("退出")), "TeMenu_File_Exit");
    connect(TeMenu_File_Exit, &QAction::triggered, this,
            [this] { Guarded(this, [&] { TeMenu_File_ExitClick(); }); });

    // Main page control.
    TePgCon_Main = Named(new QTabWidget(this), "TePgCon_Main");
    // In document mode the tab widget draws no frame around its pages.
    TePgCon_Main->setDocumentMode(true);
    // The main window takes ownership of the page control.
    setCentralWidget(TePgCon_Main);
    TePgCon_Sheet_Edit = Sheet(TePgCon_Main, "TePgCon_Sheet_Edit", QStringLiteral("数码相片处理"));
    // A second photo sheet with the same caption; it receives the portrait layout built below.
    TePgCon_Sheet_EditShu =
        Sheet(TePgCon_Main, "TePgCon_Sheet_EditShu", QStringLiteral("数码相片处理"));
    TeTabSheet_DTT = Sheet(TePgCon_Main, "TeTabSheet_DTT", QStringLiteral("大头贴DIY"));
    TePgCon_Sheet_View = Sheet(TePgCon_Main, "TePgCon_Sheet_View", QStringLiteral("欣赏"));
    TabSht_Help = Sheet(TePgCon_Main, "TabSht_Help", QStringLiteral("帮助"));
    TePgCon_Sheet_Web = Sheet(TePgCon_Main, "TePgCon_Sheet_Web", QStringLiteral("主站"));
    // Shipped state: the portrait sheet shows only when a portrait picture is open; the
    // sample sheet is never shown.
    TePgCon_Main->setTabVisible(TePgCon_Main->indexOf(TePgCon_Sheet_EditShu), false);
    // indexOf looks up each sheet's current position, so hiding still finds the right tab if the
    // tab order changes.
    TePgCon_Main->setTabVisible(TePgCon_Main->indexOf(TePgCon_Sheet_View), false);

    // One edit sheet: the view in its group box, the template tabs and the picture list.
    struct EditSheet {
        // The image view inside the sheet's group box.
        ImageView* view;
        QTabWidget* tabs;
        QListWidget* list;
        QVBoxLayout* side;
        QPushButton* buttons[3];  // load, delete, delete all
        // The four template pages of tabs, in the order 画框, 印章, 特效, 文字.
        QWidget* sheets[4];
    };
    // Captures nothing and takes every object name as an argument, so the landscape and portrait
    // sheets get the same layout under different names; the result is returned by value and the
    // caller copies it into members.
    auto buildEdit = [](QWidget* sheet, const char* viewName, const char* tabsName,
                        const char* const sheetNames[4], const char* listName,
                        const char* const buttonNames[3]) {
        // The row becomes the sheet's layout: the group box with the view on the left, the
        // 340-pixel side column on the right.
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(6, 6, 6, 6);
        auto* box = new QGroupBox(sheet);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(2, 2, 2, 2);
        auto* view = Named(new ImageView(box), viewName);
        boxLayout->addWidget(view);
        // Stretch 1 gives all spare width to the view, since the widgets of the side column have a
        // fixed width.
        row->addWidget(box, 1);

        // Created without a parent; row->addLayout(side) further down takes ownership.
        auto* side = new QVBoxLayout;
        auto* tabs = Named(new QTabWidget(sheet), tabsName);
        const QString captions[4] = {QStringLiteral("画框"), QStringLiteral("印章"),
                                     QStringLiteral("特效"), QStringLiteral("文字")};
        QWidget* sheets[4];
        // sheetNames[i] names the page captioned captions[i], so callers must list the names in
        // caption order.
        for (int i = 0; i < 4; ++i) sheets[i] = Sheet(tabs, sheetNames[i], captions[i]);
        tabs->setFixedWidth(340);
        // Stretch 3 against the list's 1 gives the template tabs three quarters of the spare
        // height.
        side->addWidget(tabs, 3);
        auto* list = Named(new QListWidget(sheet), listName);
        list->setFixedWidth(340);
        // Style-sheet rules the view looked up while it was still being constructed miss its
        // item padding until it is polished; rows laid out before that (a row's place asked
        // for before the window shows) would keep the shorter pitch under taller rows.
        list->ensurePolished();
        side->addWidget(list, 1);
        auto* buttons = new QHBoxLayout;
        const QString labels[3] = {QStringLiteral("载入"), QStringLiteral("删除"),
                                   QStringLiteral("全部删除")};
        // buttons starts zeroed and the loop below fills it; sheets copies the local array.
        EditSheet edit{view, tabs, list, side, {}, {sheets[0], sheets[1], sheets[2], sheets[3]}};
        for (int i = 0; i < 3; ++i) {
            edit.buttons[i] = Named(new QPushButton(labels[i], sheet), buttonNames[i]);
            buttons->addWidget(edit.buttons[i]);
        }
        // The button row goes under the picture list in the side column.
        side->addLayout(buttons);
        row->addLayout(side);
        return edit;
    };

    static const char* const hengSheets[4] = {"TeZorvFrm_Sheet", "TeYingZhangFrm_Sheet",
                                              "TeTeXiaoFrm_Sheet", "Te_TextFrm_Sheet"};
    static const char* const hengButtons[3] = {"Btn_Pic_Load", "TeBtn_DeleteFile", "TeButton1"};
    EditSheet heng = buildEdit(TePgCon_Sheet_Edit, "ImgView_Main_Edit_Img", "TePageCon_Frame",
                               hengSheets, "TePic_Main_list", hengButtons);
    // The struct only carries the results; the widgets live on as children of the sheet, and these
    // members are the references that last.
    ImgView_Main_Edit_Img = heng.view;
    TePageCon_Frame = heng.tabs;
    TePic_Main_list = heng.list;
    Btn_Pic_Load = heng.buttons[0];
    TeBtn_DeleteFile = heng.buttons[1];
    TeButton1 = heng.buttons[2];
    TeZorvFrm_Sheet = heng.sheets[0];
    TeYingZhangFrm_Sheet = heng.sheets[1];
    TeTeXiaoFrm_Sheet = heng.sheets[2];
    Te_TextFrm_Sheet = heng.sheets[3];

    static const char* const shuSheets[4] = {"TeTabSheet1", "TeTabSheet2", "TeTabSheet3",
                                             "TeTabSheet9"};
    static const char* const shuButtons[3] = {"TeButton28", "TeButton29", "TeButton30"};
    // Same builder with the portrait names; heng and shu differ only in object names and in the
    // sheet they fill.
    EditSheet shu = buildEdit(TePgCon_Sheet_EditShu, "ImgView_EditShu", "TePageCon_FrameShu",
                              shuSheets, "TePic_Main_listShu", shuButtons);
    ImgView_EditShu = shu.view;
    TePageCon_FrameShu = shu.tabs;
    TePic_Main_listShu = shu.list;
    TeButton28 = shu.buttons[0];
    TeButton29 = shu.buttons[1];
    TeButton30 = shu.buttons[2];
    TeTabSheet1 = shu.sheets[0];
    TeTabSheet2 = shu.sheets[1];
    TeTabSheet3 = shu.sheets[2];
    TeTabSheet9 = shu.sheets[3];

    // The template sheets place their controls themselves: the thumbnail browsers sit at fixed
    // positions from the top, the controls of the tab below them.
    CBox_FrameType = Named(new QComboBox(TeZorvFrm_Sheet), "CBox_FrameType");
    // Index 0 is 普通, 1 is Q版, 2 is 艺术.
    CBox_FrameType->addItems({QStringLiteral("普通"), QStringLiteral("Q版"), QStringLiteral("艺术")});
    // Absolute geometry, as the template sheet has no layout: x 8 at kBelowCells, 160 wide.
    CBox_FrameType->setGeometry(8, kBelowCells, 160, 24);
    Img_Shu02 = Named(new QLabel(TeZorvFrm_Sheet), "Img_Shu02");
    Img_Shu02->setGeometry(120, 3, 28, 22);
    // Hidden from the start; only its position is set here.
    Img_Shu02->hide();
    // Start index 1 selects "0.75" for both the landscape and the portrait stamp tab.
    ComB_YingZhang_Scale = StampSizeList(TeYingZhangFrm_Sheet, "ComB_YingZhang_Scale", 1);
    ComB_YingZhang_ScaleShu = StampSizeList(TeTabSheet2, "ComB_YingZhang_ScaleShu", 1);
    {
        QWidget* yzh = TeYingZhangFrm_Sheet;
        // The X and Y labels follow the size list, which ends at 78 + 70 = 148, on the same row
        // and with the same 4-pixel offset as its caption.
        Caption(yzh, "TeLab_YZh_X", QStringLiteral("X"))->setGeometry(160, kBelowCells + 4, 36, 16);
        Caption(yzh, "TeLab_YZh_Y", QStringLiteral("Y"))->setGeometry(198, kBelowCells + 4, 36, 16);
        // No member keeps this button; the stamp sheet owns it.
        Named(new QPushButton(QStringLiteral("移动"), yzh), "btn_YingZhang_Move")
            ->setGeometry(238, kBelowCells, 56, 24);
    }
    // The text sheets are filled by the action layer (text.cpp).

    // Photo-sticker sheet: the sticker view and its template tabs.
    {
        // The sticker sheet follows the edit layout but has no picture list or buttons; its group
        // box layout keeps the default margins.
        auto* row = new QHBoxLayout(TeTabSheet_DTT);
        row->setContentsMargins(6, 6, 6, 6);
        auto* box = new QGroupBox(TeTabSheet_DTT);
        auto* boxLayout = new QVBoxLayout(box);
        Img_DTT_Main = Named(new ImageView(box), "Img_DTT_Main");
        boxLayout->addWidget(Img_DTT_Main);
        row->addWidget(box, 1);
        auto* side = new QVBoxLayout;
        ChkBox_DTT = Named(new QCheckBox(QStringLiteral("大头贴"), TeTabSheet_DTT), "ChkBox_DTT");
        // Starts checked.
        ChkBox_DTT->setChecked(true);
        side->addWidget(ChkBox_DTT);
        TePageCon_DTT = Named(new QTabWidget(TeTabSheet_DTT), "TePageCon_DTT");
        TePageCon_DTT->setFixedWidth(340);
        // The four pages are added in the same caption order as on the edit sheets.
        TeTabSheet4 = Sheet(TePageCon_DTT, "TeTabSheet4", QStringLiteral("画框"));
        TeTabSheet5 = Sheet(TePageCon_DTT, "TeTabSheet5", QStringLiteral("印章"));
        // Start index 2 selects "0.5" here, unlike the "0.75" of the photo stamp tabs.
        ComB_YZhDTT_Scale = StampSizeList(TeTabSheet5, "ComB_YZhDTT_Scale", 2);
        Caption(TeTabSheet5, "TeLab_YZhDTT_X", QStringLiteral("X"))
            ->setGeometry(160, kBelowCells + 4, 36, 16);
        Caption(TeTabSheet5, "TeLab_YZhDTT_Y", QStringLiteral("Y"))
            ->setGeometry(198, kBelowCells + 4, 36, 16);
        TeTabSheet6 = Sheet(TePageCon_DTT, "TeTabSheet6", QStringLiteral("特效"));
        TeTabSheet7 = Sheet(TePageCon_DTT, "TeTabSheet7", QStringLiteral("文字"));
        // With no list below, the tabs take all spare height of the side column.
        side->addWidget(TePageCon_DTT, 1);
        row->addLayout(side);
    }
    // Sample sheet: a picture, its page label and four page buttons.
    {
        // Unlike the template sheets, this sheet uses a layout.
        auto* v = new QVBoxLayout(TePgCon_Sheet_View);
        Img_Sample = Named(new QLabel(TePgCon_Sheet_View), "Img_Sample");
        Img_Sample->setAlignment(Qt::AlignCenter);
        // Keeps the picture area at least 320 x 240 even when no picture is set.
        Img_Sample->setMinimumSize(320, 240);
        v->addWidget(Img_Sample, 1);
        auto* row = new QHBoxLayout;
        Lab_Sample_Total = Named(new QLabel(TePgCon_Sheet_View), "Lab_Sample_Total");
        row->addWidget(Lab_Sample_Total, 1);
        // Each entry pairs a member's address with its object name, so one loop can create, name
        // and store all four buttons.
        const std::pair<QPushButton**, const char*> buttons[] = {
            {&Btn_Sample_First, "Btn_Sample_First"}, {&Btn_Sample_Prev, "Btn_Sample_Prev"},
            {&Btn_Sample_Next, "Btn_Sample_Next"}, {&Btn_Sample_Last, "Btn_Sample_Last"}};
        const QString captions[] = {QStringLiteral("最前"), QStringLiteral("上翻"),
                                    QStringLiteral("下翻"), QStringLiteral("最后")};
        for (int i = 0; i < 4; ++i) {
            *buttons[i].first = Named(new QPushButton(captions[i], TePgCon_Sheet_View),
                                      buttons[i].second);
            // The buttons line up to the right of the page label, which takes the spare width with
            // stretch 1.
            row->addWidget(*buttons[i].first);
        }
        v->addLayout(row);
    }
}

}  // namespace mv
