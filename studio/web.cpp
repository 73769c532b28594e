// Web and help tabs: the maker's home page with back, forward, refresh and close, and the
// help page installed beside the program.
#include <QBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <QStyle>
#include <QToolButton>

#include "platform/guards.h"
#include "platform/webbrowser.h"
#include "platform/webstrip.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"

namespace mv {

// Each menu, button, browser and tab event reaches its handler through Guarded.
void TfrmBasicMainForm_Action::BuildWebControls() {
    TeMunu_Web = menuBar()->addAction(QStringLiteral("  连接主站  "));
    TeMunu_Web->setObjectName(QStringLiteral("TeMunu_Web"));
    TeMunu_Help = menuBar()->addAction(QStringLiteral("  帮助 "));
    TeMunu_Help->setObjectName(QStringLiteral("TeMunu_Help"));
    connect(TeMunu_Web, &QAction::triggered, this, [this] { Guarded(this, [&] { TeMunu_WebClick(); }); });
    connect(TeMunu_Help, &QAction::triggered, this, [this] { Guarded(this, [&] { TeMunu_HelpClick(); }); });

    auto* web = new QVBoxLayout(TePgCon_Sheet_Web);
    web->setContentsMargins(0, 0, 0, 0);
    web->setSpacing(0);
    TeTransparentPanel1 = new QWidget(TePgCon_Sheet_Web);
    TeTransparentPanel1->setObjectName(QStringLiteral("TeTransparentPanel1"));
    TeTransparentPanel1->setFixedHeight(34);
    auto* bar = new QHBoxLayout(TeTransparentPanel1);
    bar->setContentsMargins(4, 2, 4, 2);
    SpdBtn_Close = SpeedButton(TeTransparentPanel1, "SpdBtn_Close", QStyle::SP_DialogCloseButton, QStringLiteral("关闭主站"));
    SpdBtn_GoBack = SpeedButton(TeTransparentPanel1, "SpdBtn_GoBack", QStyle::SP_ArrowBack, QStringLiteral("向前"));
    SpdBtn_GoBefore = SpeedButton(TeTransparentPanel1, "SpdBtn_GoBefore", QStyle::SP_ArrowForward, QStringLiteral("向后"));
    TeEffectSpeedButton1 = SpeedButton(TeTransparentPanel1, "TeEffectSpeedButton1", QStyle::SP_BrowserReload, QStringLiteral("刷新"));
    // Back and forward start disabled. Web_MainDocumentComplete and the click handlers turn them
    // on from the page counters.
    SpdBtn_GoBack->setEnabled(false);
    SpdBtn_GoBefore->setEnabled(false);
    AALabel1 = GradientLabel(TeTransparentPanel1, "AALabel1",
                            QStringLiteral("Mirvane 数码相片工作室 —— 欢迎访问我们的主站"));
    // From left to right the bar holds close, back, forward and refresh, then a gap. The label
    // takes stretch 1 and fills the rest of the fixed 34-pixel bar.
    for (QToolButton* b : {SpdBtn_Close, SpdBtn_GoBack, SpdBtn_GoBefore, TeEffectSpeedButton1})
        bar->addWidget(b);
    bar->addSpacing(12);
    bar->addWidget(AALabel1, 1);
    web->addWidget(TeTransparentPanel1);
    Web_Main = new WebBrowser(TePgCon_Sheet_Web);
    Web_Main->setObjectName(QStringLiteral("Web_Main"));
    web->addWidget(Web_Main, 1);

    auto* help = new QVBoxLayout(TabSht_Help);
    help->setContentsMargins(0, 0, 0, 0);
    Web_Help = new WebBrowser(TabSht_Help);
    Web_Help->setObjectName(QStringLiteral("Web_Help"));
    help->addWidget(Web_Help);

    BindClick(SpdBtn_Close, &TfrmBasicMainForm_Action::SpdBtn_CloseClick);
    BindClick(SpdBtn_GoBack, &TfrmBasicMainForm_Action::SpdBtn_GoBackClick);
    BindClick(SpdBtn_GoBefore, &TfrmBasicMainForm_Action::SpdBtn_GoBeforeClick);
    BindClick(TeEffectSpeedButton1, &TfrmBasicMainForm_Action::TeEffectSpeedButton1Click);
    connect(Web_Main, &WebBrowser::documentComplete, this,
            [this] { Guarded(this, [&] { Web_MainDocumentComplete(); }); });
    // The sheets' OnShow: every showing of either tab navigates anew.
    connect(TePgCon_Main, &QTabWidget::currentChanged, this, [this](int index) {
        // An index of -1 gives a null widget, which matches neither sheet.
        QWidget* shown = TePgCon_Main->widget(index);
        if (shown == TePgCon_Sheet_Web) Guarded(this, [&] { TePgCon_Sheet_WebShow(); });
        if (shown == TabSht_Help) Guarded(this, [&] { TabSht_HelpShow(); });
    });
}

QString TfrmBasicMainForm_Action::HomePageAddress() const {
    return MakerServer() + QStringLiteral("index.html");
}

void TfrmBasicMainForm_Action::OpenHomePage() { Web_Main->navigate(HomePageAddress()); }

void TfrmBasicMainForm_Action::TeMunu_WebClick() {
    const int web = TePgCon_Main->indexOf(TePgCon_Sheet_Web);
    TePgCon_Main->setTabVisible(web, true);
    OpenHomePage();
    // Showing the sheet runs its OnShow, which comes back here once more.
    TePgCon_Main->setCurrentIndex(web);
    // In the nested call from the tab's OnShow, the tab is already current, so no signal fires and
    // the recursion stops at one level. These resets run after both navigations start, so the
    // first completed load raises the back count only to 1, and back stays off.
    SpdBtn_GoBefore->setEnabled(false);
    SpdBtn_GoBack->setEnabled(false);
    FWebBackCount = 0;
    FWebForwardCount = 0;
}

void TfrmBasicMainForm_Action::TePgCon_Sheet_WebShow() { TeMunu_WebClick(); }

void TfrmBasicMainForm_Action::SpdBtn_GoBackClick() {
    // Nothing when the browser has no earlier page: the counters stay.
    if (!Web_Main->canGoBack()) return;
    // Back count drops twice here and rises once when the page arrives. From 2 it goes to 1, which
    // disables back, then to 0, and the load brings it to 1. From 3 it ends at 2 and back stays
    // on.
    --FWebBackCount;
    FWebWentBack = true;
    if (FWebBackCount == 1) SpdBtn_GoBack->setEnabled(false);
    Web_Main->goBack();
    ++FWebForwardCount;
    SpdBtn_GoBefore->setEnabled(true);
    --FWebBackCount;
}

// The completed load raises the back count, which turns back on once it passes 1.
void TfrmBasicMainForm_Action::SpdBtn_GoBeforeClick() {
    if (!Web_Main->canGoForward()) return;
    Web_Main->goForward();
    FWebWentForward = true;
    --FWebForwardCount;
    if (FWebForwardCount == 0) SpdBtn_GoBefore->setEnabled(false);
}

void TfrmBasicMainForm_Action::Web_MainDocumentComplete() {
    // Each finished load counts one page. A load that came from neither back nor forward drops the
    // forward count to 0.
    ++FWebBackCount;
    if (FWebBackCount > 1) SpdBtn_GoBack->setEnabled(true);
    if (FWebWentForward || FWebWentBack) {
        FWebWentForward = false;
        FWebWentBack = false;
    } else {
        SpdBtn_GoBefore->setEnabled(false);
        FWebForwardCount = 0;
    }
}

void TfrmBasicMainForm_Action::TeEffectSpeedButton1Click() { Web_Main->refresh(); }

void TfrmBasicMainForm_Action::SpdBtn_CloseClick() {
    // The web tab stays visible after this.
    TePgCon_Main->setCurrentWidget(TePgCon_Sheet_Edit);
}

void TfrmBasicMainForm_Action::TabSht_HelpShow() {
    // The path is FProgramDir joined directly to the file name, with no separator added. Each
    // showing of the help tab loads the page again.
    Web_Help->navigate(QUrl::fromLocalFile(FProgramDir + QString::fromLatin1(files::HelpPage)));
}

// Showing the tab runs TabSht_HelpShow through currentChanged. If the tab is already current, no
// signal fires and nothing reloads.
void TfrmBasicMainForm_Action::TeMunu_HelpClick() { TePgCon_Main->setCurrentWidget(TabSht_Help); }

}  // namespace mv
