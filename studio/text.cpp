#include "studio/text.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "platform/bitmapimage.h"
#include "platform/guards.h"

namespace mv {

QStringList PhraseCategories() {
    return {QStringLiteral("爱情话语"), QStringLiteral("甜言蜜语"), QStringLiteral("恋爱物语"),
            QStringLiteral("数字秘密"), QStringLiteral("勤奋努力"), QStringLiteral("开心节日")};
}

QStringList GetPhraseList(int category) {
    switch (category) {
        case 0:
            return {QStringLiteral("遇见你是我一生最美的意外。"),
                    QStringLiteral("有你的地方就是家。"),
                    QStringLiteral("愿得一人心，白首不相离。"),
                    QStringLiteral("执子之手，与子偕老。"),
                    QStringLiteral("你是我今生最美的风景。"),
                    QStringLiteral("想你的时候，连风都是甜的。"),
                    QStringLiteral("我的心里只有你。"),
                    QStringLiteral("陪你看遍世间繁华。"),
                    QStringLiteral("只要你在身边，每天都是晴天。"),
                    QStringLiteral("爱你一万年。"),
                    QStringLiteral("你的笑容是我最大的幸福。"),
                    QStringLiteral("我爱你，不需要理由。")};
        case 1:
            return {QStringLiteral("你是我的唯一。"),     QStringLiteral("有你真好。"),
                    QStringLiteral("每天都想见到你。"),   QStringLiteral("你是我的小太阳。"),
                    QStringLiteral("和你在一起最快乐。"), QStringLiteral("我会一直陪着你。"),
                    QStringLiteral("你的眼睛会说话。"),   QStringLiteral("今天也很想你。"),
                    QStringLiteral("你是我最甜的梦。"),   QStringLiteral("抱抱你，我的宝贝。")};
        case 2:
            return {QStringLiteral("第一次见面，心就跳得好快。"),
                    QStringLiteral("那天的阳光，和你一样温暖。"),
                    QStringLiteral("我们的故事从一个微笑开始。"),
                    QStringLiteral("牵着你的手，走过春夏秋冬。"),
                    QStringLiteral("约好了，一起去看海。"),
                    QStringLiteral("下雨天，有你撑伞。"),
                    QStringLiteral("写给你的信，藏在我心里。"),
                    QStringLiteral("手心里的温度，是你给的。"),
                    QStringLiteral("星空下的约定，永远不变。"),
                    QStringLiteral("照片里的我们，笑得最甜。")};
        case 3:
            return {QStringLiteral("1314一生一世。"),
                    QStringLiteral("520我爱你。"),
                    QStringLiteral("5201314我爱你一生一世。"),
                    QStringLiteral("3344生生世世。"),
                    QStringLiteral("530我想你。"),
                    QStringLiteral("7758亲亲我吧。"),
                    QStringLiteral("1920就爱你。"),
                    QStringLiteral("2013爱你一生。"),
                    QStringLiteral("9494就是就是。"),
                    QStringLiteral("88拜拜。")};
        case 4:
            return {QStringLiteral("天道酬勤。"), QStringLiteral("我是最棒的。"),
                    QStringLiteral("付出就有回报。")};
        case 5:
            return {QStringLiteral("新年快乐。"),           QStringLiteral("圣诞快乐。"),
                    QStringLiteral("情人节快乐。"),         QStringLiteral("中秋快乐。"),
                    QStringLiteral("春节快乐，万事如意。"), QStringLiteral("节日快乐。")};
        default:
            return {};
    }
}

Bitmap32 RenderTextPicture(const QString& text, const QFont& font, const QColor& color, QSize size,
                           QPoint shadowOffset) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return Bitmap32(size.width(), size.height());
    image.fill(Qt::transparent);
    QFont face(font.family());
    // Point sizes as the screen shows them (96 dpi), whatever the offscreen device says.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    face.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    face.setStyleStrategy(QFont::PreferAntialias);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(face);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        painter.setPen(QColor(0, 0, 0, 0x7F));
        painter.drawText(QRect(shadowOffset, QSize(size.width() * 4, size.height())), flags, text);
        QColor opaque = color;
        opaque.setAlpha(255);
        painter.setPen(opaque);
        painter.drawText(QRect(QPoint(0, 0), QSize(size.width() * 4, size.height())), flags, text);
    }
    return BitmapFromImage(image);
}

TFrm_Date::TFrm_Date(QComboBox* textBox, QWidget* parent) : QDialog(parent), textBox_(textBox) {
    setObjectName(QStringLiteral("Frm_Date"));
    setWindowTitle(QStringLiteral("Frm_Date"));
    auto* layout = new QVBoxLayout(this);
    TeMonthCalendar1 = new QCalendarWidget(this);
    TeMonthCalendar1->setObjectName(QStringLiteral("TeMonthCalendar1"));
    layout->addWidget(TeMonthCalendar1);
    TeButton1 = new QPushButton(QStringLiteral("确定"), this);
    TeButton1->setObjectName(QStringLiteral("TeButton1"));
    layout->addWidget(TeButton1, 0, Qt::AlignRight);
    connect(TeButton1, &QPushButton::clicked, this,
            [this] { Guarded(this, [&] { TeButton1Click(); }); });
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrm_Date::TeButton1Click() {
    if (textBox_)
        textBox_->setEditText(
            QLocale::system().toString(TeMonthCalendar1->selectedDate(), QLocale::ShortFormat));
    close();
}

}  // namespace mv
