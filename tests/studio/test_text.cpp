// Text tabs: the phrase lists and the text picture.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QRect>
#include <QSet>
#include <QtTest/QTest>
#include <algorithm>
#include <climits>

#include "studio/text.h"

namespace mv {
namespace {

TEST(Phrases, CategoriesHoldTheirPhrasesInOrder) {
    const QStringList categories = PhraseCategories();
    ASSERT_EQ(categories, (QStringList{"爱情话语", "甜言蜜语", "恋爱物语", "数字秘密", "勤奋努力",
                                       "开心节日"}));
    const int counts[] = {12, 10, 10, 10, 3, 6};
    QSet<QString> all;
    for (int c = 0; c < 6; ++c) {
        const QStringList phrases = GetPhraseList(c);
        EXPECT_EQ(phrases.size(), counts[c]) << categories[c].toStdString();
        for (const QString& p : phrases) {
            EXPECT_FALSE(p.trimmed().isEmpty());
            EXPECT_TRUE(p.endsWith(QStringLiteral("。"))) << p.toStdString();
            all.insert(p);
        }
    }
    EXPECT_EQ(all.size(), 51);  // no phrase twice
    EXPECT_EQ(GetPhraseList(4), (QStringList{"天道酬勤。", "我是最棒的。", "付出就有回报。"}));
    EXPECT_EQ(GetPhraseList(5).mid(0, 2), (QStringList{"新年快乐。", "圣诞快乐。"}));
    EXPECT_TRUE(GetPhraseList(3).contains(QStringLiteral("1314一生一世。")));
    for (const QString& p : GetPhraseList(3)) {  // digits, then their reading
        EXPECT_TRUE(p.front().isDigit()) << p.toStdString();
        qsizetype digits = 0;
        while (digits < p.size() && p[digits].isDigit()) ++digits;
        EXPECT_GT(p.size() - digits, 1) << p.toStdString();
    }
    for (int outside : {-1, 6, 7, INT_MIN, INT_MAX}) EXPECT_TRUE(GetPhraseList(outside).isEmpty());
}

// Bounds of the pixels that pass a test.
template <class Pred>
QRect Bounds(const Bitmap32& bmp, Pred pred) {
    QRect r;
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            if (pred(bmp.at(x, y))) r = r.united(QRect(x, y, 1, 1));
    return r;
}

struct TabCase {
    const char* tab;
    QSize size;
    QPoint shadow;
    int points;
};

// The three tabs' pictures on a 1024 x 768 screen: canvas width x 60, screen height x 60,
// 320 x 40; shadows at (1, 2) and on the sticker (1, 1).
TEST(TextPicture, FullWidthPictureWithTextOverItsShadow) {
    const TabCase cases[] = {{"landscape", {1024, 60}, {1, 2}, 26},
                             {"portrait", {768, 60}, {1, 2}, 26},
                             {"sticker", {320, 40}, {1, 1}, 12}};
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.tab);
        for (const QString& text : {QStringLiteral("爱"), QStringLiteral("天道酬勤。")}) {
            const Bitmap32 bmp = RenderTextPicture(text, QFont(QStringLiteral("宋体"), c.points),
                                                   QColor(Qt::red), c.size, c.shadow);
            ASSERT_EQ(QSize(bmp.width(), bmp.height()), c.size);
            const QRect ink = Bounds(bmp, [](uint32_t p) { return (p >> 24) != 0; });
            const QRect red = Bounds(bmp, [](uint32_t p) { return ((p >> 16) & 0xFF) != 0; });
            ASSERT_FALSE(red.isEmpty());
            // The shadow reaches past the text by its offset, right and down.
            EXPECT_EQ(ink.topLeft(), red.topLeft());
            EXPECT_EQ(ink.bottomRight(), red.bottomRight() + c.shadow);
            // Full strokes: the text opaque in its colour, the shadow black at half opacity.
            EXPECT_FALSE(Bounds(bmp, [](uint32_t p) { return p == 0xFFFF0000u; }).isEmpty());
            uint32_t shadowAlpha = 0;  // strongest pixel of shadow alone
            for (int y = 0; y < bmp.height(); ++y)
                for (int x = 0; x < bmp.width(); ++x)
                    if ((bmp.at(x, y) & 0xFFFFFF) == 0)
                        shadowAlpha = std::max(shadowAlpha, bmp.at(x, y) >> 24);
            EXPECT_LE(shadowAlpha, 0x7Fu);
            EXPECT_GE(shadowAlpha, c.points > 20 ? 0x7Fu : 0x50u);  // thin strokes blur
            EXPECT_EQ(bmp.at(c.size.width() - 1, c.size.height() - 1), 0u);
            EXPECT_LT(ink.right(), c.size.width() / 2);  // a short text leaves the rest clear
        }
    }
}

TEST(TextPicture, EmptyTextLongTextAndColourWithAlpha) {
    const Bitmap32 empty = RenderTextPicture(QString(), QFont(QStringLiteral("宋体"), 26),
                                             QColor(Qt::red), QSize(1024, 60), QPoint(1, 2));
    ASSERT_EQ(empty.width(), 1024);
    ASSERT_EQ(empty.height(), 60);
    EXPECT_TRUE(Bounds(empty, [](uint32_t p) { return p != 0; }).isEmpty());

    // A line longer than the picture runs to its right edge and is cut there, on one line.
    const Bitmap32 longer =
        RenderTextPicture(QString(60, QChar(0x7231)), QFont(QStringLiteral("宋体"), 12),
                          QColor(0, 0, 255, 10), QSize(320, 40), QPoint(1, 1));
    const QRect ink = Bounds(longer, [](uint32_t p) { return (p >> 24) != 0; });
    EXPECT_EQ(ink.right(), 319);
    EXPECT_LT(ink.bottom(), 24);  // one line of a 16-pixel font
    // The panel's colour is drawn opaque whatever its alpha.
    EXPECT_FALSE(Bounds(longer, [](uint32_t p) { return p == 0xFF0000FFu; }).isEmpty());
}

// The date dialog writes the chosen date into the landscape text box and closes.
TEST(DateDialog, OkWritesTheShortDateIntoTheTextBox) {
    QComboBox text;
    text.setEditable(true);
    text.setEditText(QStringLiteral("请在这里输入文字。"));
    TFrm_Date date(&text);
    EXPECT_EQ(date.objectName(), QStringLiteral("Frm_Date"));
    EXPECT_EQ(date.windowTitle(), QStringLiteral("Frm_Date"));
    EXPECT_EQ(date.TeButton1->text(), QStringLiteral("确定"));
    date.show();
    date.TeMonthCalendar1->setSelectedDate(QDate(2026, 2, 14));
    QTest::mouseClick(date.TeButton1, Qt::LeftButton);
    EXPECT_EQ(text.currentText(),
              QLocale::system().toString(QDate(2026, 2, 14), QLocale::ShortFormat));
    EXPECT_FALSE(date.isVisible());
}

}  // namespace
}  // namespace mv
