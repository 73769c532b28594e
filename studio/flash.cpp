/*
 * Draws a splash picture once with QPainter and shows it in a frameless, fixed-size dialog centred
 * on its screen; releasing the mouse over the picture closes the dialog. SplashPicture keeps the
 * drawing in a function-local static, so the constructor and any other caller share the single
 * QImage that DrawSplashPicture made on the first call.
 */
#include "studio/flash.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QVBoxLayout>

namespace mv {

QImage TfrmFlash::SplashPicture() {
    // Drawn once: the splash and the About box show the same picture.
    static const QImage picture = DrawSplashPicture();
    return picture;
}

QImage TfrmFlash::DrawSplashPicture() {
    // The picture is 403 x 302 but the dialog is fixed at 401 x 299, so the label's scaled
    // contents squeeze it slightly; RGB32 has no alpha, and the gradient fill below paints every
    // pixel first.
    QImage img(403, 302, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 403, 302);
    sky.setColorAt(0, QColor(0x1d, 0x3b, 0x6e));
    sky.setColorAt(0.55, QColor(0x6a, 0x4c, 0x93));
    sky.setColorAt(1, QColor(0xf2, 0x8c, 0x6b));
    p.fillRect(img.rect(), sky);
    // Soft glows, like light on a lens.
    for (auto [x, y, r, a] : {std::tuple{320, 70, 140, 90}, {80, 250, 120, 60}, {200, 150, 90, 40}}) {
        QRadialGradient glow(x, y, r);
        glow.setColorAt(0, QColor(255, 236, 210, a));
        glow.setColorAt(1, QColor(255, 236, 210, 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(x, y), r, r);
    }
    // Three tilted photo cards.
    const QColor cards[3] = {QColor(0xff, 0xd1, 0x66), QColor(0x7f, 0xd8, 0xbe), QColor(0xff, 0x9a, 0xa2)};
    for (int i = 0; i < 3; ++i) {
        // save and restore keep each card's translate and rotate from adding up; card i sits 38 px
        // right and 8 px down of the one before and turns 12 degrees more, e.g. card 0 at (250,
        // 95) turned -14, card 2 at (326, 111) turned 10.
        p.save();
        p.translate(250 + i * 38, 95 + i * 8);
        p.rotate(-14 + i * 12);
        p.setBrush(QColor(255, 255, 255, 235));
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.drawRoundedRect(QRectF(-34, -42, 68, 84), 4, 4);
        p.setBrush(cards[i]);
        p.setPen(Qt::NoPen);
        // The coloured square leaves a 6 px white margin at the top and sides of the card and 22
        // px below it.
        p.drawRect(QRectF(-28, -36, 56, 56));
        p.restore();
    }
    p.setPen(Qt::white);
    QFont title(QStringLiteral("WenQuanYi Micro Hei"));
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(28, 150, 360, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mirvane"));
    // Copies the title font so the family stays the same; only the size and weight change.
    QFont sub = title;
    sub.setPixelSize(20);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(30, 204, 360, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("数码相片处理 · 大头贴DIY"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(QRect(30, 262, 360, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("V2.0 Lumoset"));
    return img;
}

TfrmFlash::TfrmFlash(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("frmflash"));
    setFixedSize(401, 299);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(SplashPicture()));
    // A QLabel has no click signal, so the dialog filters the label's events and acts on the
    // release.
    Image1->installEventFilter(this);
    layout->addWidget(Image1);
    if (QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

bool TfrmFlash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        // Returning true consumes the release so the label does not handle it too.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace mv
