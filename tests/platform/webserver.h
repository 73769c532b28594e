// Starts tests/platform/webserver.py on 127.0.0.1 and tells its port.
#pragma once
#include <QProcess>
#include <QTcpServer>
#include <QString>
#include <QUrl>

// A port on 127.0.0.1 that nobody listens on (taken and given back).
inline quint16 ClosedPort() {
    // Binds any free local port, notes its number and closes it again; 1 is returned if no port
    // could be bound.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) return 1;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

class TestWebServer {
  public:
    TestWebServer() {
        // The script path comes from the WEB_SERVER_SCRIPT macro. The server's first output line
        // is its port; if it does not start or print within the waits, port_ stays 0 and running()
        // is false.
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WEB_SERVER_SCRIPT)});
        if (process_.waitForStarted(5000) && process_.waitForReadyRead(10000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~TestWebServer() {
        // Closes the script's input first and kills the script only if it has not ended within 3
        // s.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    bool running() const { return port_ > 0; }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
    }

  private:
    QProcess process_;
    int port_ = 0;
};
