// The browser widget of the web and help tabs: a QTextBrowser that loads pages itself
// (http, https, file) through QNetworkAccessManager, keeps its own history, runs no
// scripts, and hands links to other sites and non-HTML replies to the user's browser.
#pragma once
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace mv {

// Opens an address in the user's own programs (QDesktopServices::openUrl); tests replace it.
using OpenExternalHook = std::function<void(const QUrl& url)>;
void SetOpenExternalHook(OpenExternalHook hook);  // empty = the desktop's own
void OpenExternal(const QUrl& url);

// A page's text: by its byte-order mark, else the charset of its Content-Type, else its
// <meta> declaration; GB2312, GBK and GB18030 read as GB18030; UTF-8 when none is known.
QString DecodePage(const QByteArray& data, const QString& contentType);

class WebBrowser : public QTextBrowser {
    Q_OBJECT
  public:
    static constexpr int kTimeoutMs = 15000;
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // A new page: forward history is dropped.
    void navigate(const QString& address);
    void navigate(const QUrl& url);
    void goBack();     // nothing when there is no earlier page
    void goForward();  // nothing when there is no later page
    void refresh();

    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
    QUrl currentUrl() const { return index_ >= 0 ? history_[index_] : QUrl(); }
    bool isLoading() const { return reply_ != nullptr; }
    bool lastLoadFailed() const { return failed_; }

    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

  signals:
    // A load begins (navigation, back, forward, refresh).
    void loadStarted(const QUrl& url);
    // Every page shown, an error page included (as the platform browser did); always from
    // the event loop, never from inside navigate(), back, forward or refresh.
    void documentComplete(const QUrl& url);

  protected:
    QVariant loadResource(int type, const QUrl& name) override;

  private:
    void load(const QUrl& url, bool newEntry);
    void dropNewEntry();
    void onLinkClicked(const QUrl& link);
    void onReplyFinished();
    void showPage(const QByteArray& data, const QString& contentType, const QUrl& url);
    void reportComplete(const QUrl& url);
    void showError(const QUrl& url, const QString& reason);
    void fetchImages();
    void cancel();

    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    QTimer* timer_;
    std::vector<QUrl> history_;
    int index_ = -1;
    int timeoutMs_ = kTimeoutMs;
    bool failed_ = false;
    bool newEntry_ = false;
    bool timedOut_ = false;
    bool tooLarge_ = false;
    quint64 loadSerial_ = 0;
    QHash<QUrl, QImage> images_;       // pictures of http pages, by address
    QList<QNetworkReply*> imageReplies_;
};

}  // namespace mv
