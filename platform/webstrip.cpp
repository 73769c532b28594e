/*
 * Builds the small pieces shared by the browser sheets: the server base address, a flat 30-pixel
 * tool button and a bold gradient label. The address comes from the environment first, then the
 * build-time default, and always ends in a slash so callers can append relative paths. The
 * button's icon sits in a private icon engine that asks the style for the standard picture only on
 * the first paint, size or pixmap request, then keeps it for every later call.
 */
#include "platform/webstrip.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#ifndef MIRVANE_WEB_SERVER
// Used only when the build does not define the macro itself; the environment variable read in
// MakerServer still takes precedence at run time.
#define MIRVANE_WEB_SERVER "http://www.mirvane.invalid/"
#endif

namespace mv {

QString MakerServer() {
    QString server = qEnvironmentVariable("MIRVANE_WEB_SERVER");
    // An empty variable counts as unset, so the build default applies.
    if (server.isEmpty()) server = QStringLiteral(MIRVANE_WEB_SERVER);
    if (!server.endsWith(QLatin1Char('/'))) server += QLatin1Char('/');
    return server;
}

namespace {

// A standard icon taken from the style when it is first drawn: the style reads its pictures
// of every size at once, several milliseconds per icon at a start where the strip is hidden.
class StandardIconOnUse : public QIconEngine {
  public:
    StandardIconOnUse(QStyle::StandardPixmap which, QWidget* widget)
        : which_(which), widget_(widget) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The scale goes to QIcon::pixmap as the device pixel ratio, so high-density screens get a
        // sharper picture of the same logical size.
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Answering false without loading keeps QIcon from treating the icon as empty and skipping its
    // paint, and avoids the style lookup that a real test would need.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("StandardIconOnUse"); }
    // The copy shares the style source but not a loaded picture; it loads its own on its first
    // use.
    QIconEngine* clone() const override { return new StandardIconOnUse(which_, widget_); }

  private:
    // If the style returns a null icon, the lookup is repeated on every later call.
    const QIcon& Icon() {
        if (icon_.isNull())
            icon_ = (widget_ ? widget_->style() : QApplication::style())->standardIcon(which_);
        return icon_;
    }
    QStyle::StandardPixmap which_;
    // A QPointer becomes null once the button is deleted, so an engine copy outliving it falls
    // back to the application's style.
    QPointer<QWidget> widget_;
    QIcon icon_;
};

}  // namespace

QToolButton* SpeedButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                         const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // The button itself is the style source, so a style set on the button or its parents chooses
    // the picture.
    b->setIcon(QIcon(new StandardIconOnUse(icon, b)));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    b->setFixedSize(30, 30);
    return b;
}

QLabel* GradientLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text shows markup characters literally instead of interpreting them as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral(
        "font-size:16px; font-weight:bold;"
        "color: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #e00000, stop:1 #0030e0);"));
    // The label parents the effect, and setGraphicsEffect hands it ownership as well.
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setBlurRadius(3);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 110));
    label->setGraphicsEffect(shadow);
    return label;
}

}  // namespace mv
