/*
 * A text-widget browser that fetches and shows pages itself. navigate, goBack, goForward and
 * refresh move through a URL history and call load. load cancels any running request, then reads a
 * file page at once or starts one network reply bounded by a timer and a byte cap. Network replies
 * end in onReplyFinished, which shows the page or an error page. Both paths end in reportComplete,
 * which emits documentComplete from the event loop unless a newer load has begun. Pictures of web
 * pages arrive later through loadResource, and links to other sites or schemes go to the desktop
 * through OpenExternal.
 */
#include "platform/webbrowser.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimer>

#include "core/textutil.h"

namespace mv {

namespace {

OpenExternalHook& ExternalHook() {
    // Function-local static, so the hook exists on first use; it stays empty until set.
    static OpenExternalHook hook;
    return hook;
}

// A cap on distinct picture addresses. images_ is emptied for every page shown, so the cap applies
// per page.
constexpr int kMaxImages = 64;

bool IsWeb(const QUrl& url) {
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

bool IsFile(const QUrl& url) { return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0; }

bool SameSite(const QUrl& a, const QUrl& b) {
    // Local files form one site among themselves and match no web address. For web addresses a
    // missing port counts as the scheme's default, so http on port 80 matches http with no port.
    if (IsFile(a) || IsFile(b)) return IsFile(a) && IsFile(b);
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

bool IsHtmlMime(const QString& contentType) {
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // A reply with no type, and plain text, stay in the browser. Every other type is handed to the
    // desktop.
    return type.isEmpty() || type == QLatin1String("text/html") ||
           type == QLatin1String("application/xhtml+xml") || type == QLatin1String("text/plain");
}

bool IsHtmlFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A file with no suffix is shown as a page too.
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
           suffix == QLatin1String("txt") || suffix.isEmpty();
}

// Reads a local file up to the cap; empty with a reason when it cannot.
QByteArray ReadLocal(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("找不到文件或无法读取：") + QDir::toNativeSeparators(path);
        return {};
    }
    // The size is checked from the file's length before anything is read.
    if (f.size() > WebBrowser::kMaxBytes) {
        *error = QStringLiteral("页面太大（超过 8 MB）。");
        return {};
    }
    return f.readAll();
}

}  // namespace

QString DecodePage(const QByteArray& data, const QString& contentType) {
    if (const auto bom = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*bom);
        return decoder(data);
    }
    // The Content-Type charset is tried before the meta charset. A name the decoder does not know
    // falls through to the next, and then to UTF-8. A meta saying utf-16 with no byte-order mark
    // ends up read as UTF-8.
    const std::string declared[] = {ContentTypeCharset(contentType.toStdString()),
                                    HtmlMetaCharset(std::string_view(data.constData(), data.size()))};
    for (int i = 0; i < 2; ++i) {
        const std::string& name = declared[i];
        if (name.empty()) continue;
        if (IsGbCharset(name)) return QString::fromStdString(Gb18030ToUtf8({data.constData(), std::size_t(data.size())}));
        // A page that could read its own meta is not UTF-16, whatever the meta says.
        if (i == 1 && QString::fromStdString(name).startsWith(QLatin1String("utf-16"), Qt::CaseInsensitive))
            break;
        QStringDecoder decoder(name.c_str());
        if (decoder.isValid()) return decoder(data);
    }
    return QString::fromUtf8(data);
}

void SetOpenExternalHook(OpenExternalHook hook) { ExternalHook() = std::move(hook); }

void OpenExternal(const QUrl& url) {
    if (ExternalHook())
        ExternalHook()(url);
    else
        QDesktopServices::openUrl(url);
}

WebBrowser::WebBrowser(QWidget* parent)
    : QTextBrowser(parent), manager_(new QNetworkAccessManager(this)), timer_(new QTimer(this)) {
    // With both off, every click reaches onLinkClicked instead of QTextBrowser's own navigation.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Redirects are followed, except from https to http.
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    timer_->setSingleShot(true);
    // The timeout only aborts the reply. The abort finishes the reply, and onReplyFinished reads
    // timedOut_ to choose the message.
    connect(timer_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (reply_) reply_->abort();
    });
    connect(this, &QTextBrowser::anchorClicked, this, &WebBrowser::onLinkClicked);
}

WebBrowser::~WebBrowser() {
    // Replies are children of the manager; drop their signals before the members go.
    if (reply_) reply_->disconnect(this);
    for (QNetworkReply* r : imageReplies_) r->disconnect(this);
}

void WebBrowser::navigate(const QString& address) {
    QUrl url = QUrl::fromUserInput(address.trimmed(), QString(), QUrl::AssumeLocalFile);
    navigate(url);
}

void WebBrowser::navigate(const QUrl& url) {
    // With three pages and index_ 0 after going back, navigating keeps the first page and appends
    // the new one: two entries, index_ 1.
    if (index_ + 1 < static_cast<int>(history_.size())) history_.resize(index_ + 1);
    history_.push_back(url);
    index_ = static_cast<int>(history_.size()) - 1;
    load(url, true);
}

void WebBrowser::goBack() {
    if (!canGoBack()) return;
    --index_;
    load(history_[index_], false);
}

void WebBrowser::goForward() {
    if (!canGoForward()) return;
    ++index_;
    load(history_[index_], false);
}

void WebBrowser::refresh() {
    if (index_ >= 0) load(history_[index_], false);
}

// A link that turned out to be a download leaves the page and the history as they were.
void WebBrowser::dropNewEntry() {
    // Only an entry just pushed by navigate is removed. It sits at index_, so index_ falls back to
    // the page before it, or to -1.
    if (!newEntry_ || index_ < 0) return;
    history_.erase(history_.begin() + index_);
    --index_;
    newEntry_ = false;
}

void WebBrowser::cancel() {
    timer_->stop();
    if (reply_) {
        // Disconnecting before abort keeps the finished signal that abort causes from reaching
        // this widget.
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
    for (QNetworkReply* r : imageReplies_) {
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    imageReplies_.clear();
}

void WebBrowser::load(const QUrl& url, bool newEntry) {
    cancel();
    // Raising the serial first makes any queued report from earlier loads stale.
    ++loadSerial_;  // a page of the previous load that is still to be reported is not
    newEntry_ = newEntry;
    failed_ = false;
    emit loadStarted(url);
    if (IsFile(url)) {
        const QString path = url.toLocalFile();
        // No documentComplete follows this case, although loadStarted was emitted.
        if (!IsHtmlFile(path)) {
            // A picture or a document opened from a page: not ours to show, nor to read.
            dropNewEntry();
            OpenExternal(url);
            return;
        }
        QString error;
        const QByteArray data = ReadLocal(path, &error);
        if (!error.isEmpty()) {
            showError(url, error);
        } else {
            showPage(data, QString(), url);
        }
        return;
    }
    if (!IsWeb(url)) {
        showError(url, QStringLiteral("不支持的地址。"));
        return;
    }
    timedOut_ = false;
    tooLarge_ = false;
    QNetworkRequest request(url);
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        if (!reply_) return;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString type = reply_->header(QNetworkRequest::ContentTypeHeader).toString();
        // Checked as soon as headers arrive, so a download's body is never fetched. Redirect and
        // error statuses go on to finish.
        if (status >= 200 && status < 300 && !IsHtmlMime(type)) {
            // A download or a picture: the user's own programs handle it.
            const QUrl target = reply_->url();
            QNetworkReply* r = reply_;
            // reply_ is cleared and disconnected before abort, so onReplyFinished never sees this
            // reply and no documentComplete follows.
            reply_ = nullptr;
            timer_->stop();
            r->disconnect(this);
            r->abort();
            r->deleteLater();
            dropNewEntry();
            OpenExternal(target);
        }
    });
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (reply_ && received > kMaxBytes) {
            // The flag is set before abort so onReplyFinished can tell a size stop from a network
            // failure.
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &WebBrowser::onReplyFinished);
    timer_->start(timeoutMs_);
}

void WebBrowser::onReplyFinished() {
    QNetworkReply* r = reply_;
    if (!r) return;
    reply_ = nullptr;
    timer_->stop();
    r->deleteLater();
    // The history entry, fragment included, names the page in error messages; r->url is only the
    // fallback.
    const QUrl url = history_.empty() ? r->url() : history_[index_];
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Timeout and size come before the status and error checks, because an abort also sets the
    // reply's error.
    if (timedOut_) {
        showError(url, QStringLiteral("连接超时（15 秒内没有完成）。"));
    } else if (tooLarge_) {
        showError(url, QStringLiteral("页面太大（超过 8 MB）。"));
    } else if (status >= 400) {
        showError(url, QStringLiteral("服务器返回错误 %1。").arg(status));
    } else if (r->error() != QNetworkReply::NoError) {
        showError(url, QStringLiteral("无法连接到服务器：") + r->errorString());
    } else {
        // After a redirect the page belongs to the final address: links resolve against it.
        QUrl final = r->url();
        // An address with a fragment that redirects to one without keeps the fragment, so the page
        // still scrolls to it.
        if (!final.hasFragment() && url.hasFragment()) final.setFragment(url.fragment());
        // Back, refresh and currentUrl then use the final address.
        if (index_ >= 0 && index_ < static_cast<int>(history_.size())) history_[index_] = final;
        showPage(r->readAll(), r->header(QNetworkRequest::ContentTypeHeader).toString(), final);
    }
}

void WebBrowser::showPage(const QByteArray& data, const QString& contentType, const QUrl& url) {
    // Cleared before setHtml, which asks loadResource for the new page's pictures.
    images_.clear();
    document()->setBaseUrl(url);
    const QString path = url.path();
    // The choice rests on the address's suffix, not the content type: a .txt path is shown as
    // plain text even when it is served as HTML.
    if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        setPlainText(DecodePage(data, contentType));
    else
        setHtml(DecodePage(data, contentType));
    verticalScrollBar()->setValue(0);
    if (url.hasFragment()) scrollToAnchor(url.fragment());
    reportComplete(url);
}

void WebBrowser::reportComplete(const QUrl& url) {
    // Always after navigate() has returned, also for pages read at once: whoever navigates
    // sets its own state first, then counts the page, as with a page from the network.
    const quint64 serial = loadSerial_;
    QMetaObject::invokeMethod(
        this, [this, serial, url] {
            // A report queued at serial 5, followed by a new load before the event loop runs,
            // meets serial 6 and emits nothing.
            if (serial == loadSerial_) emit documentComplete(url);
        },
        Qt::QueuedConnection);
}

void WebBrowser::showError(const QUrl& url, const QString& reason) {
    failed_ = true;
    images_.clear();
    // An empty base URL keeps the error page from resolving anything against the failed address.
    document()->setBaseUrl(QUrl());
    const QString html =
        QStringLiteral(
            "<html><body style=\"font-family:sans-serif\">"
            "<h2>无法显示此网页</h2><p>%1</p><p>地址：%2</p>"
            "<p>请检查网络连接后点击“刷新”再试。</p></body></html>")
            .arg(reason.toHtmlEscaped(), url.toDisplayString().toHtmlEscaped());
    setHtml(html);
    reportComplete(url);
}

void WebBrowser::onLinkClicked(const QUrl& link) {
    const QUrl here = currentUrl();
    const QUrl target = here.resolved(link);
    // A fragment-only link scrolls within the page, with no load and no history entry.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("javascript")) return;  // no scripts here
    if (IsFile(target) && !IsFile(here)) return;       // a web page never opens local files
    if (!IsWeb(target) && !IsFile(target)) {
        OpenExternal(target);  // mail and other programs
        return;
    }
    // Only links on the same site stay in this browser; navigate adds them to the history.
    if (!SameSite(here, target)) {
        OpenExternal(target);
        return;
    }
    navigate(target);
}

QVariant WebBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = currentUrl().resolved(name);
    if (IsFile(url)) {
        // Local resources are read only for local pages; a web page that refers to a file gets
        // nothing.
        if (!IsFile(currentUrl())) return {};
        QString error;
        const QByteArray data = ReadLocal(url.toLocalFile(), &error);
        if (!error.isEmpty()) return {};
        // Style sheets are returned as text, and other local resources as raw bytes.
        if (type == QTextDocument::StyleSheetResource) return QString::fromUtf8(data);
        return data;
    }
    // Web pages get only their pictures fetched.
    if (type != QTextDocument::ImageResource || !IsWeb(url)) return {};
    const auto it = images_.constFind(url);
    // A known address gives its picture, or a null image while loading or after a failure, so each
    // address is fetched at most once per page.
    if (it != images_.constEnd()) return it.value();
    if (images_.size() >= kMaxImages) return {};
    images_.insert(url, QImage());  // asked for once
    QNetworkReply* r = manager_->get(QNetworkRequest(url));
    imageReplies_.append(r);
    connect(r, &QNetworkReply::downloadProgress, this, [r](qint64 received, qint64) {
        if (received > kMaxBytes) r->abort();
    });
    // The timer's context is the reply, so it is dropped once the reply is deleted.
    QTimer::singleShot(timeoutMs_, r, [r] { r->abort(); });
    connect(r, &QNetworkReply::finished, this, [this, r, url] {
        imageReplies_.removeOne(r);
        r->deleteLater();
        if (r->error() != QNetworkReply::NoError) return;
        QImage image;
        // A picture whose address has left the table, because another page was shown since, is
        // dropped.
        if (!image.loadFromData(r->readAll()) || !images_.contains(url)) return;
        images_.insert(url, image);
        document()->addResource(QTextDocument::ImageResource, url, image);
        // Marking the whole document dirty relays it out, so the picture appears where the blank
        // was.
        document()->markContentsDirty(0, document()->characterCount());
    });
    return {};
}

}  // namespace mv
