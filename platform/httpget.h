// A synchronous HTTP GET that keeps the program's events flowing while it waits.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace mv {

struct HttpReply {
    bool ok = false;     // false on a status of 400 or above, a network error or a timeout
    int status = 0;      // HTTP status, 0 when none came back
    QByteArray body;
    QString error;       // why it failed, for logs and messages
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual HttpReply get(const QUrl& url) = 0;
};

class NetHttpClient : public QObject, public HttpClient {
  public:
    explicit NetHttpClient(QObject* parent = nullptr);
    NetHttpClient(const NetHttpClient&) = delete;
    NetHttpClient& operator=(const NetHttpClient&) = delete;

    void setUserAgent(const QByteArray& agent) { userAgent_ = agent; }
    void setAccept(const QByteArray& accept) { accept_ = accept; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }

    // Runs a local event loop until the reply is complete. A second call while one is
    // waiting (from a handler that ran meanwhile) fails at once instead of nesting. The
    // client may be deleted by a handler while it waits: the call then fails.
    HttpReply get(const QUrl& url) override;

  private:
    QNetworkAccessManager* manager_;
    QByteArray userAgent_;
    QByteArray accept_;
    int timeoutMs_ = 15000;
    qint64 maxBytes_ = 8 * 1024 * 1024;
    bool busy_ = false;
};

}  // namespace mv
