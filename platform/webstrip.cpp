#include "platform/webstrip.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QToolButton>

#ifndef MIRVANE_WEB_SERVER
#define MIRVANE_WEB_SERVER "http://www.mirvane.invalid/"
#endif

namespace mv {

QString MakerServer() {
    QString server = qEnvironmentVariable("MIRVANE_WEB_SERVER");
    if (server.isEmpty()) server = QStringLiteral(MIRVANE_WEB_SERVER);
    if (!server.endsWith(QLatin1Char('/'))) server += QLatin1Char('/');
    return server;
}

QToolButton* SpeedButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                         const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    b->setFixedSize(30, 30);
    return b;
}

QLabel* GradientLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral(
        "font-size:16px; font-weight:bold;"
        "color: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #e00000, stop:1 #0030e0);"));
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setBlurRadius(3);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0, 0, 0, 110));
    label->setGraphicsEffect(shadow);
    return label;
}

}  // namespace mv
