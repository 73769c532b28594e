/*
 * Sends one GET through the client's manager and spins a local event loop until the reply finishes
 * or is destroyed, or a single-shot timer aborts it. busy_ turns away nested calls. The outcome is
 * mapped into HttpReply in this order: timeout, size limit, network error, HTTP status, body.
 */
#include "platform/httpget.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace mv {

NetHttpClient::NetHttpClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    // System and environment proxy settings are ignored; requests always go direct.
    manager_->setProxy(QNetworkProxy::NoProxy);
}

HttpReply NetHttpClient::get(const QUrl& url) {
    HttpReply result;
    if (busy_) {
        result.error = QStringLiteral("a request is already running");
        return result;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        result.error = QStringLiteral("not an http address: ") + url.toString();
        return result;
    }
    busy_ = true;
    QNetworkRequest request(url);
    // Redirects are followed, except those that drop from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!userAgent_.isEmpty()) request.setRawHeader("User-Agent", userAgent_);
    if (!accept_.isEmpty()) request.setRawHeader("Accept", accept_);

    // Handlers run while we wait and may delete this client, and with it the reply.
    const QPointer<NetHttpClient> self(this);
    const QPointer<QNetworkReply> reply = manager_->get(request);
    // Kept in a local so the progress handler never reads a member of a client that a handler may
    // have deleted.
    const qint64 maxBytes = maxBytes_;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool tooLarge = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        if (reply) reply->abort();
    });
    // Only the bytes received so far count, not the announced total. tooLarge makes the abort
    // happen once, even if more progress arrives.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > maxBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply is deleted, for example with a deleted client, the loop still ends.
    QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    timer.start(timeoutMs_);
    // A reply that had already finished would not signal again, and the loop would then wait for
    // the timer.
    if (!reply->isFinished()) loop.exec();
    timer.stop();
    // busy_ is only touched while the client still exists.
    if (!self || !reply) {
        if (self) busy_ = false;
        result.error = QStringLiteral("the request was dropped");
        return result;
    }

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        result.error = QStringLiteral("timed out");
    } else if (tooLarge) {
        result.error = QStringLiteral("reply too large");
    } else if (reply->error() != QNetworkReply::NoError && result.status < 400) {
        result.error = reply->errorString();
    } else if (result.status >= 400) {
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    } else {
        result.body = reply->readAll();
        result.ok = true;
    }
    reply->deleteLater();
    busy_ = false;
    return result;
}

}  // namespace mv
