/*
 * Tests NetHttpClient::get against the local TestWebServer. It covers the headers sent, the body
 * returned, the ways a request fails, and handlers that run during the wait. get blocks the caller
 * but keeps handling events while it waits. A client serves one request at a time, and a second
 * request made during the wait fails.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTimer>

#include "platform/httpget.h"
#include "webserver.h"

namespace {

class HttpGetTest : public ::testing::Test {
  protected:
    // Each test gets a fresh server and a client set up with a fixed user agent and Accept list.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        client.setUserAgent("Mozilla/3.0 (compatible)");
        client.setAccept("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    }
    TestWebServer server;
    mv::NetHttpClient client;
};

TEST_F(HttpGetTest, SendsTheConfiguredHeadersAndNoPragma) {
    const mv::HttpReply reply = client.get(server.url(QStringLiteral("/headers")));
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_EQ(reply.status, 200);
    // /headers sends the request headers back as its body, one per line. Lowercasing makes the
    // checks ignore header-name case.
    const QString headers = QString::fromUtf8(reply.body).toLower();
    EXPECT_TRUE(headers.contains(QStringLiteral("user-agent: mozilla/3.0 (compatible)\n")));
    EXPECT_TRUE(headers.contains(
        QStringLiteral("accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\n")));
    EXPECT_FALSE(headers.contains(QStringLiteral("pragma")));
}

TEST_F(HttpGetTest, ReturnsTheBodyBytes) {
    const mv::HttpReply reply = client.get(server.url(QStringLiteral("/lines.asp")));
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.body, QStringLiteral("http://127.0.0.1/p.html\r\n合作\r\n说明\r\n").toUtf8());
}

TEST_F(HttpGetTest, FailuresComeBackAsNotOk) {
    // ClosedPort gives a port nothing listens on, so the connection is refused.
    const quint16 closedPort = ClosedPort();

    // The 800 ms limit is shorter than /slow takes to answer, so that case must time out.
    client.setTimeoutMs(800);
    const struct {
        QUrl url;
        int status;
    } cases[] = {
        {server.url(QStringLiteral("/missing")), 404},
        {QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)), 0},
        {server.url(QStringLiteral("/slow")), 0},
        {server.url(QStringLiteral("/big")), 200},
        {QUrl(QStringLiteral("ftp://127.0.0.1/x")), 0},
    };
    for (const auto& c : cases) {
        const mv::HttpReply reply = client.get(c.url);
        EXPECT_FALSE(reply.ok) << c.url.toString().toStdString();
        EXPECT_FALSE(reply.error.isEmpty()) << c.url.toString().toStdString();
        EXPECT_TRUE(reply.body.isEmpty()) << c.url.toString().toStdString();
        // The status is checked only where the server answered: 404 for /missing, and 200 for
        // /big, which must still come back not ok. Every failing case must leave the body empty.
        if (c.status != 0) {
            EXPECT_EQ(reply.status, c.status) << c.url.toString().toStdString();
        }
    }
}

TEST_F(HttpGetTest, EventsRunWhileWaitingAndASecondRequestFails) {
    client.setTimeoutMs(5000);
    bool ticked = false;
    mv::HttpReply inner;
    QTimer::singleShot(100, [&] {
        ticked = true;
        // This request starts while the outer one is still waiting, so it must fail rather than
        // run alongside it.
        inner = client.get(server.url(QStringLiteral("/link.html")));
    });
    const mv::HttpReply outer = client.get(server.url(QStringLiteral("/slow")));
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(outer.ok) << outer.error.toStdString();
    EXPECT_EQ(outer.body, QByteArray("late"));
    EXPECT_FALSE(inner.ok);
    // Free again afterwards.
    EXPECT_TRUE(client.get(server.url(QStringLiteral("/link.html"))).ok);
}

// A handler that runs while the request waits may delete the client (its window closed).
TEST(HttpGet, TheClientDeletedWhileWaitingFailsTheRequest) {
    TestWebServer server;
    ASSERT_TRUE(server.running());
    auto* client = new mv::NetHttpClient;
    client->setTimeoutMs(5000);
    QTimer::singleShot(100, [&] {
        // The client is deleted while get is waiting. get must notice and return a failure.
        delete client;
        client = nullptr;
    });
    const mv::HttpReply reply = client->get(server.url(QStringLiteral("/slow")));
    // Confirms the timer really fired during the wait.
    EXPECT_EQ(client, nullptr);
    EXPECT_FALSE(reply.ok);
    EXPECT_FALSE(reply.error.isEmpty());
    EXPECT_TRUE(reply.body.isEmpty());
}

}  // namespace
