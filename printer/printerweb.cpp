// The main-site, partner-site and help sheets: the maker's home page, the partner page the
// maker's server names, and the help page beside the program.
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/guards.h"
#include "platform/httpget.h"
#include "platform/webbrowser.h"
#include "platform/webstrip.h"
#include "printer/printermain.h"

namespace mv {

namespace {

// A sheet with a strip of four buttons and a label over a browser.
QWidget* BrowserSheet(const char* name, WebBrowser*& browser, const char* browserName,
                      std::array<QToolButton*, 4>& buttons, std::array<const char*, 4> names,
                      QLabel** label, const char* labelName) {
    // Laid out top to bottom. When names[0] is set, a strip comes first: close, back, forward and
    // refresh buttons, with the label taking the rest of the row. The browser then takes all the
    // remaining height. Without names, as for the help sheet, the buttons and label are left
    // untouched and only the browser is made.
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(name));
    auto* root = new QVBoxLayout(sheet);
    root->setContentsMargins(2, 2, 2, 2);
    root->setSpacing(2);
    if (names[0]) {
        auto* strip = new QHBoxLayout;
        strip->setSpacing(2);
        const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogCloseButton, QStyle::SP_ArrowBack,
                                                QStyle::SP_ArrowForward, QStyle::SP_BrowserReload};
        const QString hints[] = {QStringLiteral("关闭"), QStringLiteral("后退"),
                                 QStringLiteral("前进"), QStringLiteral("刷新")};
        for (int i = 0; i < 4; ++i) {
            buttons[i] = SpeedButton(sheet, names[i], icons[i], hints[i]);
            strip->addWidget(buttons[i]);
        }
        // Back and forward start disabled; the documentComplete handlers in BuildWebSheets turn
        // them on once the browser has history.
        buttons[1]->setEnabled(false);
        buttons[2]->setEnabled(false);
        *label = GradientLabel(sheet, labelName, QStringLiteral("Mirvane 打印排版 —— 欢迎访问我们的主站"));
        strip->addSpacing(8);
        strip->addWidget(*label, 1);
        root->addLayout(strip);
    }
    browser = new WebBrowser(sheet);
    browser->setObjectName(QString::fromLatin1(browserName));
    root->addWidget(browser, 1);
    return sheet;
}

}  // namespace

// Adds the main, partner and help sheets as tabs after the layout sheet. The partner tab starts
// hidden, and only TeSht_WebShow shows it. Needs TePageCon, so BuildUi must run first.
void TFrmPrinterMain::BuildWebSheets() {
    std::array<QToolButton*, 4> main{}, partner{}, none{};
    TeSht_Web = BrowserSheet("TeSht_Web", Web_Main, "Web_Main", main,
                             {"SpdBtn_Close", "SpdBtn_GoBack", "SpdBtn_GoBefore", "TeEffectSpeedButton1"},
                             &AALabel1, "AALabel1");
    TabSht_OtsWeb = BrowserSheet("TabSht_OtsWeb", OhtWeb, "OhtWeb", partner,
                                 {"TeEffectSpeedButton4", "SpdBtn_OtsGoBack", "SpdBtn_OtsGoBefore",
                                  "TeEffectSpeedButton5"},
                                 &LabAA_otsWeb, "LabAA_otsWeb");
    QLabel* noLabel = nullptr;
    TabSht_Help = BrowserSheet("TabSht_Help", Web_help, "Web_help", none, {nullptr, nullptr, nullptr, nullptr},
                               &noLabel, nullptr);
    // Only the back and forward buttons are kept as members; close and refresh are reached through
    // the local arrays and wired below.
    SpdBtn_GoBack = main[1];
    SpdBtn_GoBefore = main[2];
    SpdBtn_OtsGoBack = partner[1];
    SpdBtn_OtsGoBefore = partner[2];
    TePageCon->addTab(TeSht_Web, QStringLiteral("主站"));
    TePageCon->addTab(TabSht_OtsWeb, QStringLiteral("合作网站"));
    TePageCon->addTab(TabSht_Help, QStringLiteral("帮助"));
    TePageCon->setTabVisible(TePageCon->indexOf(TabSht_OtsWeb), false);

    // One HTTP client, used for the partner-site request, with a 15000 ms timeout.
    HttpCon = std::make_unique<NetHttpClient>();
    HttpCon->setUserAgent("Mozilla/3.0 (compatible)");
    HttpCon->setAccept("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    HttpCon->setTimeoutMs(15000);

    auto guarded = [this](void (TFrmPrinterMain::*handler)()) {
        return [this, handler] { Guarded(this, [&] { (this->*handler)(); }); };
    };
    connect(main[0], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::SpdBtn_CloseClick));
    // Both sheets' close buttons go to the same handler, which returns to the layout sheet.
    connect(partner[0], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::SpdBtn_CloseClick));
    connect(main[1], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::SpdBtn_GoBackClick));
    connect(main[2], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::SpdBtn_GoBeforeClick));
    connect(main[3], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::TeEffectSpeedButton1Click));
    connect(partner[1], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::SpdBtn_OtsGoBackClick));
    connect(partner[2], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::SpdBtn_OtsGoBeforeClick));
    connect(partner[3], &QToolButton::clicked, this, guarded(&TFrmPrinterMain::TeEffectSpeedButton5Click));
    // Back and forward follow each browser's own history.
    connect(Web_Main, &WebBrowser::documentComplete, this, [this] {
        SpdBtn_GoBack->setEnabled(Web_Main->canGoBack());
        SpdBtn_GoBefore->setEnabled(Web_Main->canGoForward());
    });
    connect(OhtWeb, &WebBrowser::documentComplete, this, [this] {
        SpdBtn_OtsGoBack->setEnabled(OhtWeb->canGoBack());
        SpdBtn_OtsGoBefore->setEnabled(OhtWeb->canGoForward());
    });
    // Showing a sheet loads it. Each switch to the main-site tab reloads the home page and asks
    // the server for the partner site again; each switch to the help tab loads the help page.
    connect(TePageCon, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* shown = TePageCon->widget(index);
        if (shown == TeSht_Web) Guarded(this, [&] { TeSht_WebShow(); });
        if (shown == TabSht_Help) Guarded(this, [&] { TabSht_HelpShow(); });
    });
}

QString TFrmPrinterMain::WebServer() const { return MakerServer(); }

void TFrmPrinterMain::TeSpeedButton2Click() { TePageCon->setCurrentWidget(TeSht_Web); }

void TFrmPrinterMain::TeSpeedButton1Click() { TePageCon->setCurrentWidget(TabSht_Help); }

void TFrmPrinterMain::SpdBtn_CloseClick() { TePageCon->setCurrentWidget(TeSht_PrintEdit); }

void TFrmPrinterMain::OpenHomePage() { Web_Main->navigate(WebServer() + QStringLiteral("index.html")); }

QStringList TFrmPrinterMain::FetchPartnerSite() {
    const HttpReply reply = HttpCon->get(QUrl(WebServer() + QStringLiteral("printerotsweb.asp")));
    // A failed request, or a status outside 200..299 such as 404 or 302, gives an empty list,
    // which TeSht_WebShow treats like a short answer.
    if (!reply.ok || reply.status < 200 || reply.status > 299) return {};
    QStringList lines =
        QString::fromUtf8(reply.body).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // A body ending in a newline yields a trailing empty element; dropping it keeps "a\nb\nc\n" at
    // three lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's end
    return lines;
}

void TFrmPrinterMain::TeSht_WebShow() {
    OpenHomePage();
    const QStringList lines = FetchPartnerSite();
    // Only a full answer with a web address counts; anything else leaves the sheet alone.
    if (lines.size() < 3 || lines[0].trimmed().toUpper() == QLatin1String("NULL")) return;
    // StrictMode rejects a malformed address rather than repairing it. After that, only an http or
    // https address with a host reaches the browser.
    const QUrl address(lines[0].trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https")))
        return;
    // The tab is made visible before the browser navigates; its caption comes from lines[1] and
    // the label from lines[2].
    const int index = TePageCon->indexOf(TabSht_OtsWeb);
    TePageCon->setTabVisible(index, true);
    OhtWeb->navigate(address);
    // Shown as it stands: "&" is no shortcut marker here.
    TePageCon->setTabText(index, QString(lines[1]).replace(QLatin1Char('&'), QStringLiteral("&&")));
    LabAA_otsWeb->setText(lines[2]);
}

void TFrmPrinterMain::TabSht_HelpShow() {
    // FProgramDir is joined with no separator, so it must end in a slash; the page is
    // help/help.html beneath it.
    Web_help->navigate(QUrl::fromLocalFile(FProgramDir + QStringLiteral("help/help.html")));
}

void TFrmPrinterMain::TeEffectSpeedButton1Click() { Web_Main->refresh(); }

void TFrmPrinterMain::TeEffectSpeedButton5Click() { OhtWeb->refresh(); }

void TFrmPrinterMain::SpdBtn_GoBackClick() { Web_Main->goBack(); }

void TFrmPrinterMain::SpdBtn_GoBeforeClick() { Web_Main->goForward(); }

void TFrmPrinterMain::SpdBtn_OtsGoBackClick() { OhtWeb->goBack(); }

void TFrmPrinterMain::SpdBtn_OtsGoBeforeClick() { OhtWeb->goForward(); }

}  // namespace mv
