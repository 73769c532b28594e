/*
 * Tests WebBrowser against a local Python HTTP server, started by TestWebServer, and against pages
 * written to temporary folders. The fixture replaces the open-external hook, so each address the
 * browser hands to the user's own browser is appended to external instead of opened. Step runs an
 * action and waits for documentComplete. The tests then read the page through toPlainText and
 * check currentUrl, the back and forward state and lastLoadFailed. Link clicks are simulated by
 * emitting anchorClicked on the browser.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>

#include "platform/webbrowser.h"
#include "webserver.h"

namespace {

class WebBrowserTest : public ::testing::Test {
  protected:
    // A server that never reported its port fails each test here at once. The hook is cleared in
    // TearDown so that nothing appends to this fixture's list once the fixture is gone.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        mv::SetOpenExternalHook([this](const QUrl& url) { external.append(url); });
    }
    void TearDown() override { mv::SetOpenExternalHook({}); }

    // Navigates (or runs the step) and waits for the page.
    template <class F>
    bool Step(F&& f) {
        // The spy exists before f runs, so a documentComplete emitted inside f is counted;
        // otherwise the test waits up to 8 s for it. True also covers a load that ended in the
        // error page.
        QSignalSpy spy(&browser, &mv::WebBrowser::documentComplete);
        f();
        return spy.count() == 1 || spy.wait(8000);
    }
    QString Text() const { return browser.toPlainText(); }

    TestWebServer server;
    mv::WebBrowser browser;
    QList<QUrl> external;
};

TEST_F(WebBrowserTest, NavigatesFollowsLinksAndWalksTheHistory) {
    EXPECT_FALSE(browser.canGoBack());
    // With no history, these do nothing and start no load.
    browser.goBack();  // nothing to go to: no load, no signal
    browser.goForward();
    EXPECT_FALSE(browser.isLoading());

    QSignalSpy started(&browser, &mv::WebBrowser::loadStarted);
    ASSERT_TRUE(Step([&] { browser.navigate(server.url(QStringLiteral("/index.html")).toString()); }));
    ASSERT_EQ(started.count(), 1);
    // loadStarted carries the address being loaded.
    EXPECT_EQ(started[0][0].toUrl(), server.url(QStringLiteral("/index.html")));
    EXPECT_TRUE(Text().contains(QStringLiteral("首页")));
    EXPECT_FALSE(browser.lastLoadFailed());

    // A relative link resolves against the current page.
    ASSERT_TRUE(Step([&] { emit browser.anchorClicked(QUrl(QStringLiteral("link.html"))); }));
    EXPECT_TRUE(Text().contains(QStringLiteral("第二页")));
    EXPECT_EQ(browser.currentUrl(), server.url(QStringLiteral("/link.html")));
    EXPECT_TRUE(browser.canGoBack());
    EXPECT_FALSE(browser.canGoForward());

    ASSERT_TRUE(Step([&] { browser.goBack(); }));
    EXPECT_TRUE(Text().contains(QStringLiteral("首页")));
    EXPECT_TRUE(browser.canGoForward());
    ASSERT_TRUE(Step([&] { browser.goForward(); }));
    EXPECT_TRUE(Text().contains(QStringLiteral("第二页")));
    ASSERT_TRUE(Step([&] { browser.refresh(); }));
    EXPECT_TRUE(Text().contains(QStringLiteral("第二页")));
    // Every address was on the test server, so nothing went outside.
    EXPECT_TRUE(external.isEmpty());
}

// After a redirect the history holds the final address; relative links resolve against it.
TEST_F(WebBrowserTest, RedirectKeepsTheFinalAddress) {
    ASSERT_TRUE(Step([&] { browser.navigate(server.url(QStringLiteral("/moved"))); }));
    EXPECT_TRUE(Text().contains(QStringLiteral("搬家了")));
    // After /moved, the browser reports the address it was sent on to, not the one asked for.
    EXPECT_EQ(browser.currentUrl(), server.url(QStringLiteral("/sub/page.html")));
    ASSERT_TRUE(Step([&] { emit browser.anchorClicked(QUrl(QStringLiteral("next.html"))); }));
    // next.html resolves inside /sub/, taken from the final address.
    EXPECT_TRUE(Text().contains(QStringLiteral("子目录第二页"))) << Text().toStdString();
    EXPECT_FALSE(browser.lastLoadFailed());
    ASSERT_TRUE(Step([&] { browser.goBack(); }));
    // Going back lands on the final address; /moved itself is not what the history holds.
    EXPECT_EQ(browser.currentUrl(), server.url(QStringLiteral("/sub/page.html")));
}

TEST_F(WebBrowserTest, OtherSitesAndDownloadsGoToTheUsersBrowser) {
    ASSERT_TRUE(Step([&] { browser.navigate(server.url(QStringLiteral("/index.html"))); }));
    QSignalSpy spy(&browser, &mv::WebBrowser::documentComplete);

    // Another host goes outside at once, before emit returns.
    emit browser.anchorClicked(QUrl(QStringLiteral("http://other.invalid/x.html")));
    ASSERT_EQ(external.size(), 1);
    EXPECT_EQ(external[0], QUrl(QStringLiteral("http://other.invalid/x.html")));

    // A download on the same server reaches the hook only later, from the event loop, so the test
    // polls up to 100 × 50 ms.
    emit browser.anchorClicked(QUrl(QStringLiteral("file.zip")));
    for (int i = 0; i < 100 && external.size() < 2; ++i) QTest::qWait(50);
    ASSERT_EQ(external.size(), 2);
    EXPECT_EQ(external[1], server.url(QStringLiteral("/file.zip")));

    // From a web page, neither a javascript: link nor a file: link is loaded or handed outside.
    emit browser.anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    emit browser.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    QTest::qWait(200);
    EXPECT_EQ(external.size(), 2);
    // Nothing was loaded since the spy was made, and the page, address and history are as they
    // were after the first load.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(Text().contains(QStringLiteral("首页")));
    EXPECT_EQ(browser.currentUrl(), server.url(QStringLiteral("/index.html")));
    EXPECT_FALSE(browser.canGoBack());
}

TEST_F(WebBrowserTest, FailedLoadsShowAChineseErrorPage) {
    // Nothing listens on this port, so the connection is refused.
    const quint16 closedPort = ClosedPort();
    // A short timeout, so the /slow case fails as a timeout well within Step's wait.
    browser.setTimeoutMs(800);

    // A missing page, a refused connection, a timeout, the server's /big page and a missing local
    // file must each end in the error page.
    const QUrl cases[] = {
        server.url(QStringLiteral("/missing.html")),
        QUrl(QStringLiteral("http://127.0.0.1:%1/index.html").arg(closedPort)),
        server.url(QStringLiteral("/slow")),
        server.url(QStringLiteral("/big")),
        QUrl::fromLocalFile(QStringLiteral("/nonexistent/help/help.html")),
    };
    for (const QUrl& url : cases) {
        ASSERT_TRUE(Step([&] { browser.navigate(url); })) << url.toString().toStdString();
        EXPECT_TRUE(browser.lastLoadFailed()) << url.toString().toStdString();
        EXPECT_TRUE(Text().contains(QStringLiteral("无法显示此网页"))) << url.toString().toStdString();
    }
    // The error page keeps its place in the history, as the page it stands for.
    EXPECT_TRUE(browser.canGoBack());
}

TEST_F(WebBrowserTest, LocalPagesOpenAndTheirWebLinksGoOutside) {
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("help.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<html><body><p>使用帮助</p></body></html>").toUtf8());
    page.close();
    QFile two(dir.filePath(QStringLiteral("two.html")));
    ASSERT_TRUE(two.open(QIODevice::WriteOnly));
    two.write("<html><body><p>Page two</p></body></html>");
    two.close();

    // navigate also takes a plain local path.
    ASSERT_TRUE(Step([&] { browser.navigate(page.fileName()); }));
    EXPECT_TRUE(Text().contains(QStringLiteral("使用帮助")));
    EXPECT_FALSE(browser.lastLoadFailed());

    // A web link on a local page goes outside.
    emit browser.anchorClicked(server.url(QStringLiteral("/index.html")));
    ASSERT_EQ(external.size(), 1);
    // two.html resolves against the local page's folder.
    ASSERT_TRUE(Step([&] { emit browser.anchorClicked(QUrl(QStringLiteral("two.html"))); }));
    EXPECT_TRUE(Text().contains(QStringLiteral("Page two")));

    // A local picture goes outside unread: even one that cannot be read leaves no error page
    // and no history entry behind.
    emit browser.anchorClicked(QUrl(QStringLiteral("missing.jpg")));
    ASSERT_EQ(external.size(), 2);
    EXPECT_EQ(external[1], QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.jpg"))));
    EXPECT_FALSE(browser.lastLoadFailed());
    EXPECT_TRUE(Text().contains(QStringLiteral("Page two")));
    // The picture link neither changed the address nor added a forward entry.
    EXPECT_EQ(browser.currentUrl(), QUrl::fromLocalFile(two.fileName()));
    EXPECT_FALSE(browser.canGoForward());
}

// Pages come in the charset they declare: the Content-Type header first, then the page's
// meta; the GB family through GB18030; UTF-8 when nothing is said.
TEST_F(WebBrowserTest, PagesAreReadInTheirDeclaredCharset) {
    // The emoji lies outside GBK and needs GB18030's four-byte form, so that page only reads right
    // if GB names are decoded as GB18030.
    const struct {
        const char* path;
        QString text;
    } cases[] = {
        {"/gbk-header.html", QStringLiteral("简体中文网页")},
        {"/gb2312-meta.html", QStringLiteral("简体中文网页")},
        {"/gb18030-equiv.html", QStringLiteral("简体中文网页 \U0001F600")},
        {"/header-over-meta.html", QStringLiteral("简体中文网页")},
        {"/big5-header.html", QStringLiteral("繁體中文網頁")},
        {"/no-charset.html", QStringLiteral("简体中文网页")},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Step([&] { browser.navigate(server.url(QString::fromLatin1(c.path))); })) << c.path;
        EXPECT_FALSE(browser.lastLoadFailed()) << c.path;
        // trimmed drops the blanks and line ends that toPlainText may put around the paragraph.
        EXPECT_EQ(Text().trimmed(), c.text) << c.path;
    }
}

// A page read at once is still reported after navigate() has returned, and a newer load
// drops the report of the one it replaced.
TEST_F(WebBrowserTest, LocalPagesAreReportedFromTheEventLoop) {
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("a.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>A</p></body></html>");
    page.close();

    QSignalSpy done(&browser, &mv::WebBrowser::documentComplete);
    // The local page can be read at once, but navigate must not report it before returning; the
    // second navigate replaces it before the event loop runs.
    browser.navigate(page.fileName());
    browser.navigate(QStringLiteral("gopher://127.0.0.1/x"));  // an address it cannot load
    EXPECT_EQ(done.count(), 0);
    ASSERT_TRUE(done.wait(2000));
    // The extra 50 ms shows that the report for a.html does not arrive late.
    QTest::qWait(50);
    ASSERT_EQ(done.count(), 1);
    // The one report is for the address that could not be loaded, and it counts as failed.
    EXPECT_EQ(done[0][0].toUrl(), QUrl(QStringLiteral("gopher://127.0.0.1/x")));
    EXPECT_TRUE(browser.lastLoadFailed());
}

}  // namespace
