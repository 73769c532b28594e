// The web and help sheets against a small server on 127.0.0.1 made with Python's http.server.
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/httpget.h"
#include "platform/webbrowser.h"
#include "printerfixture.h"

namespace mv::testing {
namespace {

// Each test gets its own server process, started in SetUp and stopped in TearDown. Answer writes
// the files "status" and "reply" into the server's folder before a request, and Requests reads the
// "headers" file the server keeps in the same folder.
class WebTest : public PrinterTest {
  protected:
    void SetUp() override {
        PrinterTest::SetUp();
        // The script gets the temporary folder as its argument and writes the port it listens on
        // as its first line of output.
        server_.start("/usr/bin/python3", {PARTNER_SERVER, serverDir_.path()});
        // Waiting for output as well as for the start makes sure the port line exists before
        // readLine runs; the output wait is capped at 10 s.
        ASSERT_TRUE(server_.waitForStarted(5000) && server_.waitForReadyRead(10000));
        // A line that is not a number gives 0, which the next assertion rejects.
        port_ = server_.readLine().trimmed().toInt();
        ASSERT_GT(port_, 0);
        // The form reads this address when it fetches, not only at start: the second test changes
        // it after Start and the next fetch goes to the new port.
        qputenv("MIRVANE_WEB_SERVER", QString("http://127.0.0.1:%1").arg(port_).toUtf8());
    }
    void TearDown() override {
        PrinterTest::TearDown();
        // The variable is unset so that a later test in the same process does not inherit this
        // server's port.
        qunsetenv("MIRVANE_WEB_SERVER");
        // The server's standard input is closed first. If it has not ended within 3 s it is
        // killed, and the second wait lets the kill complete.
        server_.closeWriteChannel();
        if (!server_.waitForFinished(3000)) server_.kill();
        server_.waitForFinished(3000);
    }
    void Answer(const QByteArray& status, const QByteArray& body) {
        // An ASSERT inside this lambda returns only from the lambda, so a failed open of "status"
        // still goes on to write "reply".
        auto put = [&](const char* name, const QByteArray& bytes) {
            QFile f(serverDir_.path() + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        put("status", status);
        put("reply", body);
    }
    QByteArray Requests() {
        QFile f(serverDir_.path() + "/headers");
        // No headers file yet gives an empty array. Each logged request ends with "--\n", which
        // the first test counts.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Leaves the main-site sheet and shows it again, which makes one request.
    void ShowMainSite() {
        form_->TePageCon->setCurrentWidget(form_->TeSht_PrintEdit);
        form_->TeSpeedButton2->click();
    }
    bool PartnerShown() const {
        // The partner sheet counts as shown when its tab is visible, not when it is current.
        return form_->TePageCon->isTabVisible(form_->TePageCon->indexOf(form_->TabSht_OtsWeb));
    }
    QString PartnerCaption() const {
        return form_->TePageCon->tabText(form_->TePageCon->indexOf(form_->TabSht_OtsWeb));
    }

    QTemporaryDir serverDir_;
    QProcess server_;
    int port_ = 0;
};

TEST_F(WebTest, PartnerReplyCountsOnlyWhenItIsWhole) {
    TFrmPrinterMain& f = Start();
    // With a 1.5 s timeout the "hang" case ends quickly.
    f.HttpCon->setTimeoutMs(1500);
    const QString page = QString("http://127.0.0.1:%1/partner.html").arg(port_);
    struct {
        const char* name;
        QByteArray status, body;
        bool shown;
        QString caption, label;
    } cases[] = {
        {"null", "200", "null\r\nA\r\nB\r\n", false, "合作网站", ""},
        {"Null alone", "200", "Null", false, "合作网站", ""},
        {"two lines", "200", page.toUtf8() + "\r\nA\r\n", false, "合作网站", ""},
        {"file address", "200", "file:///etc/passwd\r\nA\r\nB\r\n", false, "合作网站", ""},
        {"404", "404", page.toUtf8() + "\r\nA\r\nB\r\n", false, "合作网站", ""},
        {"no answer", "hang", "", false, "合作网站", ""},
        {"three lines", "200", page.toUtf8() + "\r\n伙伴 & 朋友\r\n<b>说明</b>\r\n其余\r\n", true,
         "伙伴 && 朋友", "<b>说明</b>"},
        {"NULL later keeps the sheet", "200", "NULL\r\nX\r\nY\r\n", true, "伙伴 && 朋友", "<b>说明</b>"},
        {"another partner, LF lines", "200", "https://127.0.0.1:1/other.html\nB2\nL2", true, "B2", "L2"},
    };
    // This counts one request per ShowMainSite; the count is checked against the server's log
    // after the loop.
    int requests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.status, c.body);
        ShowMainSite();
        ++requests;
        EXPECT_EQ(PartnerShown(), c.shown);
        EXPECT_EQ(PartnerCaption(), c.caption);
        if (c.shown) {
            EXPECT_EQ(f.LabAA_otsWeb->text(), c.label);
        }
        EXPECT_EQ(f.LabAA_otsWeb->textFormat(), Qt::PlainText);
        EXPECT_EQ(f.TePageCon->currentWidget(), f.TeSht_Web);
        // The main page is index.html from the same server, whatever the partner reply held.
        EXPECT_EQ(f.Web_Main->currentUrl(), QUrl(QString("http://127.0.0.1:%1/index.html").arg(port_)));
    }
    // The partner view keeps the address of the last accepted reply, even though nothing listens
    // on port 1.
    EXPECT_EQ(f.OhtWeb->currentUrl(), QUrl("https://127.0.0.1:1/other.html"));
    EXPECT_EQ(Requests().count("--\n"), requests);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(WebTest, RequestHeadersAndAnUnreachableServer) {
    Answer("200", "NULL\r\n");
    TFrmPrinterMain& f = Start();
    ShowMainSite();
    const QByteArray headers = Requests();
    EXPECT_TRUE(headers.contains("User-Agent: Mozilla/3.0 (compatible)\n")) << headers.toStdString();
    EXPECT_TRUE(headers.contains("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\n"))
        << headers.toStdString();
    EXPECT_FALSE(headers.toLower().contains("pragma")) << headers.toStdString();
    // A closed port: no message, nothing changes.
    qputenv("MIRVANE_WEB_SERVER", "http://127.0.0.1:1/");
    EXPECT_TRUE(f.FetchPartnerSite().isEmpty());
    ShowMainSite();
    EXPECT_FALSE(PartnerShown());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(WebTest, HelpPageComesFromTheProgramFolder) {
    QDir().mkpath(Path("help"));
    QFile help(Path("help/help.html"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write("<html><body><p>帮助</p></body></html>");
    help.close();
    TFrmPrinterMain& f = Start();
    f.TeSpeedButton1->click();
    EXPECT_EQ(f.TePageCon->currentWidget(), f.TabSht_Help);
    EXPECT_EQ(f.Web_help->currentUrl(), QUrl::fromLocalFile(Path("help/help.html")));
    // The close buttons of both web sheets go back to the layout.
    f.TeSpeedButton2->click();
    f.findChild<QToolButton*>("SpdBtn_Close")->click();
    EXPECT_EQ(f.TePageCon->currentWidget(), f.TeSht_PrintEdit);
    EXPECT_FALSE(f.SpdBtn_GoBack->isEnabled());
}

}  // namespace
}  // namespace mv::testing
