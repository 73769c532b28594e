/*
 * Keeps one instance per user and window class over a local socket. listen claims the name, and
 * signalRunning from a later start sends one message number per line and closes. The server splits
 * each connection's bytes into lines and emits messageReceived for each line that reads as an
 * integer.
 */
#include "platform/singleinstance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace mv {

namespace {
// Timeout for signalRunning's connect and for listen's probe for a live instance.
constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 2000;
}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& className) {
    // The user id in the name keeps users on one machine from reaching each other's instance.
    return className + u'-' + QString::number(getuid());
}

bool SingleInstance::signalRunning(const QString& className, int message) {
    QLocalSocket socket;
    socket.connectToServer(serverName(className));
    // False means no instance answered within kConnectMs, and nothing was sent.
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(QByteArray::number(message) + '\n');
    socket.waitForBytesWritten(kWriteMs);
    socket.disconnectFromServer();
    // Waits for the disconnect to complete before the socket is destroyed on return.
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kWriteMs);
    return true;
}

bool SingleInstance::listen(const QString& className) {
    const QString name = serverName(className);
    {
        // Never take the name from a live instance.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(kConnectMs)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    // A second listen replaces the earlier server.
    delete server_;
    server_ = new QLocalServer(this);
    // Only the same user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);  // a socket file left by a dead instance
    if (!server_->listen(name)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // Each connection keeps its own buffer, shared by both handlers below, because one
            // line can arrive split over several readyRead signals.
            auto buffer = std::make_shared<QByteArray>();
            auto deliver = [this, socket, buffer](bool all) {
                *buffer += socket->readAll();
                qsizetype nl;
                // With all set (on disconnect), a last line without a newline is delivered too;
                // e.g. "7\n12" gives 7 at once and 12 when the sender disconnects.
                while ((nl = buffer->indexOf('\n')) >= 0 || (all && !buffer->isEmpty())) {
                    const QByteArray line = nl >= 0 ? buffer->left(nl) : *buffer;
                    buffer->remove(0, nl >= 0 ? nl + 1 : buffer->size());
                    bool ok = false;
                    // Base 0 reads "0x10" as 16; a line that is not a number is dropped without
                    // notice.
                    const int message = line.trimmed().toInt(&ok, 0);
                    if (ok) emit messageReceived(message);
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, [deliver] { deliver(false); });
            connect(socket, &QLocalSocket::disconnected, this, [deliver, socket] {
                deliver(true);
                // deleteLater, because the socket is still emitting this signal.
                socket->deleteLater();
            });
            // Bytes that arrived before the handlers were connected raise no new readyRead, so
            // they are read now.
            if (socket->bytesAvailable() > 0) deliver(false);
        }
    });
    return true;
}

}  // namespace mv
