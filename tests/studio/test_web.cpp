// The web and help tabs, against a small server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include "platform/webbrowser.h"
#include "studio/basicmainform_action.h"
#include "tests/platform/webserver.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

// The two counters and whether the back and forward buttons are enabled.
struct State {
    int back, forward;
    bool backOn, forwardOn;
    bool operator==(const State&) const = default;
};

void PrintTo(const State& s, std::ostream* os) {
    *os << "{back " << s.back << ", forward " << s.forward << ", back button " << s.backOn
        << ", forward button " << s.forwardOn << "}";
}

class WebTabTest : public StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        ASSERT_TRUE(server.running());
        previousServer_ = qgetenv("MIRVANE_WEB_SERVER");
        qputenv("MIRVANE_WEB_SERVER", server.url("/").toString().toUtf8());
        SetOpenExternalHook([this](const QUrl& url) { external << url; });
    }
    void TearDown() override {
        SetOpenExternalHook({});
        qputenv("MIRVANE_WEB_SERVER", previousServer_);
        StudioTest::TearDown();
    }
    // Runs the step and waits until the browser has shown its page.
    template <class F>
    void Complete(WebBrowser* browser, F&& step) {
        QSignalSpy done(browser, &WebBrowser::documentComplete);
        step();
        ASSERT_TRUE(done.count() > 0 || done.wait(8000));
    }
    static State Of(const TestForm& f) {
        return {f.FWebBackCount, f.FWebForwardCount, f.SpdBtn_GoBack->isEnabled(),
                f.SpdBtn_GoBefore->isEnabled()};
    }

    TestWebServer server;
    QList<QUrl> external;
    QByteArray previousServer_;
};

TEST_F(WebTabTest, HistoryCountersFollowTheDocuments) {
    TestForm& f = Start();
    const int web = f.TePgCon_Main->indexOf(f.TePgCon_Sheet_Web);
    QSignalSpy loads(f.Web_Main, &WebBrowser::loadStarted);

    // From another tab the menu item navigates twice (its own call and the sheet's OnShow).
    Complete(f.Web_Main, [&] { f.TeMunu_Web->trigger(); });
    EXPECT_EQ(loads.count(), 2);
    EXPECT_EQ(f.TePgCon_Main->currentIndex(), web);
    EXPECT_TRUE(f.Web_Main->toPlainText().contains(QStringLiteral("首页")));
    EXPECT_EQ(Of(f), (State{1, 0, false, false}));

    Complete(f.Web_Main, [&] { emit f.Web_Main->anchorClicked(QUrl("link.html")); });
    EXPECT_EQ(Of(f), (State{2, 0, true, false}));

    // Back: 2 -> 1 disables back, forward gets 1, then 0 until the page completes.
    QSignalSpy done(f.Web_Main, &WebBrowser::documentComplete);
    f.SpdBtn_GoBack->click();
    EXPECT_EQ(Of(f), (State{0, 1, false, true}));
    ASSERT_TRUE(done.wait(8000));
    EXPECT_EQ(Of(f), (State{1, 1, false, true}));
    EXPECT_TRUE(f.Web_Main->toPlainText().contains(QStringLiteral("首页")));

    Complete(f.Web_Main, [&] { f.SpdBtn_GoBefore->click(); });
    EXPECT_EQ(Of(f), (State{2, 0, true, false}));
    EXPECT_TRUE(f.Web_Main->toPlainText().contains(QStringLiteral("第二页")));

    // Refresh counts through its document only.
    Complete(f.Web_Main, [&] { f.TeEffectSpeedButton1->click(); });
    EXPECT_EQ(Of(f), (State{3, 0, true, false}));

    // Forward with nothing ahead does nothing; the counters stay.
    f.SpdBtn_GoBefore->setEnabled(true);
    f.SpdBtn_GoBefore->click();
    EXPECT_EQ(f.FWebForwardCount, 0);
    EXPECT_FALSE(f.Web_Main->isLoading());

    // The menu item while the tab is shown: one navigation and a reset.
    loads.clear();
    Complete(f.Web_Main, [&] { f.TeMunu_Web->trigger(); });
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(Of(f), (State{1, 0, false, false}));

    // Close, then the tab again: home once more and the counts restart.
    f.SpdBtn_CloseClick();
    EXPECT_EQ(f.TePgCon_Main->currentWidget(), f.TePgCon_Sheet_Edit);
    Complete(f.Web_Main, [&] { f.TePgCon_Main->setCurrentIndex(web); });
    EXPECT_EQ(Of(f), (State{1, 0, false, false}));
    EXPECT_TRUE(external.isEmpty());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A server whose pages are read at once (here local files) counts like one on the network:
// the home page is counted after the reset, so the second page enables back.
TEST_F(WebTabTest, PagesReadAtOnceCountAfterTheReset) {
    QDir().mkpath(Path("site"));
    for (const auto& [name, html] : {std::pair{"index.html", "<p>首页</p><a href=\"link.html\">下一页</a>"},
                                     std::pair{"link.html", "<p>第二页</p>"}}) {
        QFile page(Path(QStringLiteral("site/") + name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QByteArray(html));
    }
    qputenv("MIRVANE_WEB_SERVER", QUrl::fromLocalFile(Path("site/")).toString().toUtf8());
    TestForm& f = Start();

    Complete(f.Web_Main, [&] { f.TeMunu_Web->trigger(); });
    QTest::qWait(20);  // the second navigation's page, too
    EXPECT_EQ(Of(f), (State{1, 0, false, false}));
    Complete(f.Web_Main, [&] { emit f.Web_Main->anchorClicked(QUrl("link.html")); });
    EXPECT_EQ(Of(f), (State{2, 0, true, false}));
    Complete(f.Web_Main, [&] { f.SpdBtn_GoBack->click(); });
    EXPECT_EQ(Of(f), (State{1, 1, false, true}));
    EXPECT_TRUE(f.Web_Main->toPlainText().contains(QStringLiteral("首页")));
    Complete(f.Web_Main, [&] { f.SpdBtn_GoBefore->click(); });
    EXPECT_EQ(Of(f), (State{2, 0, true, false}));
    EXPECT_TRUE(f.Web_Main->toPlainText().contains(QStringLiteral("第二页")));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(WebTabTest, UnreachableServerShowsTheErrorPageInTheTab) {
    qputenv("MIRVANE_WEB_SERVER", "http://127.0.0.1:1/");
    TestForm& f = Start();
    Complete(f.Web_Main, [&] { f.TeMunu_Web->trigger(); });
    EXPECT_TRUE(f.Web_Main->toPlainText().contains(QStringLiteral("无法显示此网页")));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(WebTabTest, HelpShowsTheInstalledPageAndReloadsOnlyWhenShownAgain) {
    TestForm& f = Start();
    QSignalSpy loads(f.Web_Help, &WebBrowser::loadStarted);
    Complete(f.Web_Help, [&] { f.TeMunu_Help->trigger(); });
    EXPECT_EQ(f.TePgCon_Main->currentWidget(), f.TabSht_Help);
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(f.Web_Help->currentUrl(), QUrl::fromLocalFile(ProgramDir() + "help/help.html"));
    EXPECT_FALSE(f.Web_Help->lastLoadFailed());
    EXPECT_FALSE(f.Web_Help->toPlainText().trimmed().isEmpty());

    f.TeMunu_Help->trigger();  // already shown: nothing
    EXPECT_EQ(loads.count(), 1);

    // A missing page is the browser's own error page in the tab.
    ASSERT_TRUE(QFile::remove(Path("help/help.html")));
    f.TePgCon_Main->setCurrentWidget(f.TePgCon_Sheet_Edit);
    Complete(f.Web_Help, [&] { f.TeMunu_Help->trigger(); });
    EXPECT_EQ(loads.count(), 2);
    EXPECT_TRUE(f.Web_Help->lastLoadFailed());
    EXPECT_TRUE(f.Web_Help->toPlainText().contains(QStringLiteral("无法显示此网页")));
    EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
}  // namespace mv
