// Text tabs: the phrase lists and the text picture.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRect>
#include <QSet>
#include <QtTest/QTest>
#include <algorithm>
#include <climits>

#include "core/codec.h"
#include "studio/text.h"
#include "tests/studio/dialogs.h"
#include "tests/studio/fixture.h"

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

    // A line longer than the tab's width makes the picture as wide as the line: 60
    // characters of a 16-pixel font, on one line, the last one whole with its shadow.
    const Bitmap32 longer =
        RenderTextPicture(QString(60, QChar(0x7231)), QFont(QStringLiteral("宋体"), 12),
                          QColor(0, 0, 255, 10), QSize(320, 40), QPoint(1, 1));
    EXPECT_EQ(longer.height(), 40);
    const Bitmap32 one =
        RenderTextPicture(QString(1, QChar(0x7231)), QFont(QStringLiteral("宋体"), 12),
                          QColor(0, 0, 255, 10), QSize(320, 40), QPoint(1, 1));
    auto blue = [](uint32_t p) { return (p & 0xFF) != 0; };
    auto inked = [](uint32_t p) { return (p >> 24) != 0; };
    // The first and the last character, the last one's shadow too.
    for (auto pred : {+blue, +inked}) {
        const QRect first = Bounds(one, pred);
        EXPECT_EQ(Bounds(longer, pred), first.united(first.translated(59 * 16, 0)));
    }
    const QRect ink = Bounds(longer, inked);
    EXPECT_LE(longer.width(), 60 * 16 + 8);
    EXPECT_LT(ink.bottom(), 24);  // one line of a 16-pixel font
    // The panel's colour is drawn opaque whatever its alpha.
    EXPECT_FALSE(Bounds(longer, [](uint32_t p) { return p == 0xFF0000FFu; }).isEmpty());

    // A line beyond any canvas stops at the widest picture.
    const Bitmap32 endless =
        RenderTextPicture(QString(3000, QChar(0x7231)), QFont(QStringLiteral("宋体"), 12),
                          QColor(Qt::red), QSize(320, 40), QPoint(1, 1));
    EXPECT_EQ(endless.width(), kTextPictureMaxWidth);
    EXPECT_NE(endless.at(kTextPictureMaxWidth - 8, 8) >> 24, 0u);  // inked to the end
}

// A large font on a wide line: the picture holds the whole line, nothing touches its right
// edge, and the line is no wider than the text needs.
TEST(TextPicture, ALargeFontMakesThePictureAsWideAsItsLine) {
    const QString text = QStringLiteral("旅行快乐 Happy 2024");
    const Bitmap32 bmp = RenderTextPicture(text, QFont(QStringLiteral("宋体"), 200),
                                           QColor(Qt::red), QSize(1024, 60), QPoint(1, 2));
    ASSERT_GT(bmp.width(), 1024);
    const QRect ink = Bounds(bmp, [](uint32_t p) { return (p >> 24) != 0; });
    const QRect red = Bounds(bmp, [](uint32_t p) { return ((p >> 16) & 0xFF) != 0; });
    EXPECT_GT(red.right(), 1024);
    EXPECT_EQ(ink.right(), red.right() + 1);  // the shadow of the last stroke too
    EXPECT_LT(ink.right(), bmp.width() - 1);
    // "4" is the last stroke: without it the line ends well before.
    const Bitmap32 shorter =
        RenderTextPicture(text.chopped(1), QFont(QStringLiteral("宋体"), 200), QColor(Qt::red),
                          QSize(1024, 60), QPoint(1, 2));
    EXPECT_LT(Bounds(shorter, [](uint32_t p) { return (p >> 24) != 0; }).right(),
              ink.right() - 60);
    EXPECT_LT(bmp.width() - ink.right(), 40);
}

// A font taller than the tab's picture makes the picture as high as its line: the strokes
// below the old bottom edge are drawn, with their shadow, and none reach the new edge. A
// small font keeps the tab's height.
TEST(TextPicture, ALargeFontMakesThePictureAsHighAsItsLine) {
    const TabCase cases[] = {{"landscape", {1024, 60}, {1, 2}, 72}, {"sticker", {320, 40}, {1, 1}, 36}};
    const QString text = QStringLiteral("天道酬勤gy");
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.tab);
        QFont face(QStringLiteral("宋体"));
        face.setPixelSize(c.points * 96 / 72);
        const int line = QFontMetrics(face).height();
        const Bitmap32 bmp = RenderTextPicture(text, QFont(QStringLiteral("宋体"), c.points),
                                               QColor(Qt::red), c.size, c.shadow);
        EXPECT_EQ(bmp.width(), c.size.width());
        EXPECT_GE(bmp.height(), line);
        const QRect ink = Bounds(bmp, [](uint32_t p) { return (p >> 24) != 0; });
        const QRect red = Bounds(bmp, [](uint32_t p) { return ((p >> 16) & 0xFF) != 0; });
        EXPECT_GE(red.bottom(), c.size.height());              // below the old edge
        EXPECT_EQ(ink.bottom(), red.bottom() + c.shadow.y());  // its shadow too
        EXPECT_LT(ink.bottom(), bmp.height() - 1);             // and nothing cut at the new edge
        // A small font keeps the tab's height.
        const Bitmap32 small = RenderTextPicture(text, QFont(QStringLiteral("宋体"), c.points / 3),
                                                 QColor(Qt::red), c.size, c.shadow);
        EXPECT_EQ(QSize(small.width(), small.height()), c.size);
    }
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

// ---- the three text tabs in the studio ----

class TextTabs : public StudioTest {
  protected:
    void TearDown() override {
        FontDialog::setHook(nullptr);
        ColorDialog::setHook(nullptr);
        StudioTest::TearDown();
    }
    static QComboBox* Box(TestForm& f, const char* name) {
        return f.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    static QString Label(TestForm& f, const char* name) {
        return f.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static void Choose(QComboBox* box, int index) {  // as the user picks it
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void Click(TestForm& f, const char* name) {
        QTest::mouseClick(f.findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    static bool AllClear(const Bitmap32& b) {
        return std::all_of(b.data(), b.data() + b.pixelCount(), [](uint32_t p) { return p == 0; });
    }
};

TEST_F(TextTabs, ControlsCaptionsAndStartingTexts) {
    TestForm& f = Start();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    struct Names {
        const char *type, *text, *font, *color, *ok, *clear, *name, *size;
    };
    const Names tabs[] = {
        {"ComBox_TextType", "TeEd_Text", "TeBtn_Text_Font", "TeLab_Text_FontColor", "TeBtn_Text_OK",
         "TeButton2", "TeLab_Text_FontName", "TeLab_Text_FontSize"},
        {"ComBox_TextTypeShu", "TeEd_TextShu", "TeButton24", "TeLab_Text_FontColorShu",
         "TeBtn_Text_OKShu", "TeButton27", "TeLab_Text_FontNameShu", "TeLab_Text_FontSizeShu"},
        {"ComBox_DTTTextType", "TeEd_DTTText", "TeBtn_DTT_Font", "TeLab_DTTText_FontColor",
         "TeBtn_DTTText_OK", "TeButton19", "TeLab_DTTText_FontName", "TeLab_DTTText_FontSize"}};
    for (const Names& n : tabs) {
        SCOPED_TRACE(n.type);
        EXPECT_EQ(Box(f, n.type)->currentText(), QStringLiteral("爱情话语"));
        EXPECT_EQ(Box(f, n.type)->count(), 6);
        EXPECT_TRUE(Box(f, n.text)->isEditable());
        EXPECT_EQ(Box(f, n.text)->currentText(), QStringLiteral("请在这里输入文字。"));
        auto* font = f.findChild<QPushButton*>(QString::fromLatin1(n.font));
        EXPECT_EQ(font->text(), QStringLiteral("字体设置"));
        EXPECT_EQ(font->toolTip(), QStringLiteral("设置字体"));
        auto* ok = f.findChild<QPushButton*>(QString::fromLatin1(n.ok));
        EXPECT_EQ(ok->text(), QStringLiteral("确定"));
        EXPECT_EQ(ok->toolTip(), QStringLiteral("输出文字"));
        auto* clear = f.findChild<QPushButton*>(QString::fromLatin1(n.clear));
        EXPECT_EQ(clear->text(), QStringLiteral("清除"));
        EXPECT_EQ(clear->toolTip(), QStringLiteral("清除文字"));
        auto* panel = f.findChild<ColorPanel*>(QString::fromLatin1(n.color));
        EXPECT_EQ(panel->toolTip(), QStringLiteral("设置字体颜色"));
        EXPECT_EQ(panel->color(), QColor(Qt::red));
        EXPECT_EQ(Label(f, n.name), QStringLiteral("宋体"));
    }
    EXPECT_EQ(Label(f, "TeLab_Text_FontSize"), "26");
    EXPECT_EQ(Label(f, "TeLab_Text_FontSizeShu"), "26");
    EXPECT_EQ(Label(f, "TeLab_DTTText_FontSize"), "12");
    for (const char* caption : {"类型：", "文字：", "字体名称：", "字体大小：", "字体颜色：",
                                "第一次加载文字可能会很慢，", "也可以清空了自己编辑。"}) {
        int found = 0;
        for (QLabel* l : f.findChildren<QLabel*>())
            found += l->text() == QString::fromUtf8(caption);
        EXPECT_EQ(found, 3) << caption;
    }
}

TEST_F(TextTabs, CategoryFillsOnlyItsOwnTextBox) {
    TestForm& f = Start();
    Choose(Box(f, "ComBox_TextType"), 4);
    QComboBox* heng = Box(f, "TeEd_Text");
    EXPECT_EQ(heng->count(), 3);
    EXPECT_EQ(heng->currentText(), QStringLiteral("天道酬勤。"));
    EXPECT_EQ(heng->itemText(2), QStringLiteral("付出就有回报。"));
    EXPECT_EQ(Box(f, "TeEd_TextShu")->currentText(), QStringLiteral("请在这里输入文字。"));
    EXPECT_EQ(Box(f, "TeEd_DTTText")->currentText(), QStringLiteral("请在这里输入文字。"));
    Choose(Box(f, "ComBox_DTTTextType"), 5);
    EXPECT_EQ(Box(f, "TeEd_DTTText")->currentText(), QStringLiteral("新年快乐。"));
    EXPECT_EQ(heng->currentText(), QStringLiteral("天道酬勤。"));
}

// OK on each tab: the picture of the tab's size at the layer's old top-left corner, shadow
// under the text, the layer selected; a single character still spans the whole width.
TEST_F(TextTabs, OkDrawsTheTextIntoItsLayerAndSelectsIt) {
    TestForm& f = Start();
    struct Case {
        const char *ok, *text;
        EditCanvas* canvas;
        QSize size;
        QPoint shadow;
    };
    const Case cases[] = {{"TeBtn_Text_OK", "TeEd_Text", &f.Heng, {1024, 60}, {1, 2}},
                          {"TeBtn_Text_OKShu", "TeEd_TextShu", &f.Shu, {768, 60}, {1, 2}},
                          {"TeBtn_DTTText_OK", "TeEd_DTTText", &f.DTT, {320, 40}, {1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ok);
        Box(f, c.text)->setEditText(QStringLiteral("爱"));
        const QPointF corner = c.canvas->TextLayer->location().topLeft();
        Click(f, c.ok);
        EXPECT_TRUE(c.canvas->TextShown);
        EXPECT_TRUE(c.canvas->TextLayer->visible());
        EXPECT_EQ(c.canvas->Selected, c.canvas->TextLayer);
        EXPECT_EQ(c.canvas->TextLayer->location(), QRectF(corner, QSizeF(c.size)));
        const Bitmap32& b = c.canvas->TextLayer->bitmap();
        ASSERT_EQ(QSize(b.width(), b.height()), c.size);
        const TextFont& font = c.canvas == &f.DTT ? f.FDTTTextFont : f.FTextFont;
        EXPECT_EQ(b, RenderTextPicture(QStringLiteral("爱"), font.Font, QColor(Qt::red), c.size,
                                       c.shadow));
        EXPECT_FALSE(AllClear(b));
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// The text area spans the view's canvas and grows with it; the sticker's stays 320 x 40.
TEST_F(TextTabs, TextAreaFollowsTheCanvas) {
    const struct {
        QSize screen;
        int zorvStyle;
        QSize heng, shu;
    } cases[] = {{{1024, 768}, 1, {1024, 60}, {768, 60}},
                 {{1024, 768}, 0, {768, 60}, {768, 60}},
                 {{1280, 1024}, 1, {1280, 80}, {1024, 75}},
                 {{1920, 1080}, 1, {1920, 84}, {1080, 113}},
                 {{1366, 768}, 1, {1366, 60}, {768, 80}},
                 {{800, 600}, 1, {800, 60}, {600, 60}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height()
                                        << " style " << c.zorvStyle);
        form_.reset();
        ScreenInfo::setOverride(c.screen);
        WriteAll(Path("ZorvIni.ini"), QByteArray("[UI]\r\nZorvStyle=") +
                                          QByteArray::number(c.zorvStyle) + "\r\n");
        TestForm& f = Start();
        const struct {
            const char* ok;
            BitmapLayer* layer;
            QSize size;
        } tabs[] = {{"TeBtn_Text_OK", f.FHengTextLayer, c.heng},
                    {"TeBtn_Text_OKShu", f.FShuTextLayer, c.shu},
                    {"TeBtn_DTTText_OK", f.FDTTTextLayer, {320, 40}}};
        for (const auto& t : tabs) {
            const QPointF corner = t.layer->location().topLeft();
            Click(f, t.ok);
            const Bitmap32& b = t.layer->bitmap();
            EXPECT_EQ(QSize(b.width(), b.height()), t.size) << t.ok;
            EXPECT_EQ(t.layer->location(), QRectF(corner, QSizeF(t.size))) << t.ok;
        }
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A line wider than the tab's area shows whole where the canvas is wide enough, and on the
// sticker runs on to the canvas's edge wherever the user moved it.
TEST_F(TextTabs, ALongLineIsCutOnlyAtTheCanvasEdge) {
    ScreenInfo::setOverride({1920, 1080});
    TestForm& f = Start();
    const QFont large(QStringLiteral("宋体"), 120);
    FontDialog::setHook([&](FontDialog& d) {
        d.Font = large;
        return true;
    });
    const QString text = QStringLiteral("旅行快乐 Happy 2024");
    Box(f, "TeEd_Text")->setEditText(text);
    f.FHengTextLayer->setLocation(QRectF(0, 300, 10, 10));  // moved by the user to the left
    Click(f, "TeBtn_Text_Font");                             // renders at once
    f.FHengFrmLayer->setVisible(false);
    f.FHengPicLayer->setVisible(false);
    f.SelectHengLayer(nullptr);
    auto inked = [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; };
    const QRect whole = Bounds(RenderTextPicture(text, large, Qt::red, QSize(1, 1), QPoint(1, 2)),
                               [](uint32_t p) { return (p >> 24) != 0; });
    ASSERT_GT(whole.right(), 1024);
    ASSERT_LT(whole.right(), 1920);
    EXPECT_EQ(Bounds(f.ImgView_Main_Edit_Img->renderToBitmap(), inked), whole.translated(0, 300));

    Box(f, "TeEd_DTTText")->setEditText(QString(60, QChar(0x7231)));
    Click(f, "TeBtn_DTTText_OK");
    f.FDTTTextLayer->setLocation(QRectF(-100, 0, 320, 40));  // dragged past the left edge
    Click(f, "TeBtn_DTTText_OK");
    f.FDTTFrmLayer->setVisible(false);
    f.FDTTPicLayer->setVisible(false);
    f.SelectDTTLayer(nullptr);
    const QRect sticker = Bounds(f.Img_DTT_Main->renderToBitmap(), inked);
    EXPECT_GE(sticker.right(), 316);
    EXPECT_EQ(sticker.left(), 0);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A large font: the layer takes the taller picture whole, on screen and in the saved sticker.
TEST_F(TextTabs, ALargeFontShowsWholeInTheLayerAndTheSavedSticker) {
    TestForm& f = Start();
    FontDialog::setHook([](FontDialog& d) {
        d.Font = QFont(QStringLiteral("宋体"), 72);
        return true;
    });
    Click(f, "TeBtn_Text_Font");  // renders at once
    const Bitmap32& heng = f.FHengTextLayer->bitmap();
    EXPECT_GT(heng.height(), 60);
    EXPECT_EQ(f.FHengTextLayer->location().size(), QSizeF(heng.width(), heng.height()));

    FontDialog::setHook([](FontDialog& d) {
        d.Font = QFont(QStringLiteral("宋体"), 36);
        return true;
    });
    Click(f, "TeBtn_DTT_Font");
    Box(f, "TeEd_DTTText")->setEditText(QStringLiteral("天道酬勤gy"));
    f.FDTTTextLayer->setLocation(QRectF(0, 0, 320, 40));  // moved by the user to the top
    Click(f, "TeBtn_DTTText_OK");
    const Bitmap32 text = f.FDTTTextLayer->bitmap();
    ASSERT_GT(text.height(), 40);
    EXPECT_EQ(f.FDTTTextLayer->location(), QRectF(0, 0, 320, text.height()));
    // Without the frame and the camera picture, the saved sticker shows the text layer
    // itself over white, its lowest strokes too.
    f.FDTTFrmLayer->setVisible(false);
    f.FDTTPicLayer->setVisible(false);
    QDir().mkpath(Path("stickers"));
    AnswerFileDialog(Path("stickers/big"));
    Click(f, "TeBtn_DTT_Save");
    const Bitmap32 saved = ReadBmpFile(Path("stickers/big.bmp").toStdString());
    int lowest = -1;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < 320; ++x)
            if ((text.at(x, y) >> 24) != 0) lowest = y;
    ASSERT_GE(lowest, 40);
    bool inked = false;
    for (int x = 0; x < 320; ++x) inked |= (saved.at(x, lowest) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(inked) << "row " << lowest;
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(TextTabs, ClearKeepsTheLayerButTheStickerHidesIt) {
    TestForm& f = Start();
    Click(f, "TeBtn_Text_OK");
    Click(f, "TeButton2");
    EXPECT_FALSE(f.FHengTextShown);
    EXPECT_EQ(f.FSelHengLayer, nullptr);
    EXPECT_TRUE(f.FHengTextLayer->visible());
    EXPECT_EQ(f.FHengTextLayer->bitmap().width(), 1024);
    EXPECT_TRUE(AllClear(f.FHengTextLayer->bitmap()));

    Click(f, "TeBtn_DTTText_OK");
    f.FDTTTextLayer->setLocation(QRectF(30, 50, 320, 40));  // moved by the user
    Click(f, "TeButton19");
    EXPECT_FALSE(f.FDTTTextShown);
    EXPECT_FALSE(f.FDTTTextLayer->visible());
    EXPECT_TRUE(AllClear(f.FDTTTextLayer->bitmap()));
    Click(f, "TeBtn_DTTText_OK");  // shown again at its former place
    EXPECT_TRUE(f.FDTTTextLayer->visible());
    EXPECT_EQ(f.FDTTTextLayer->location(), QRectF(30, 50, 320, 40));

    // An empty text box: nothing visible, but the layer is sized, flagged and selected.
    Box(f, "TeEd_Text")->setEditText(QString());
    Click(f, "TeBtn_Text_OK");
    EXPECT_TRUE(f.FHengTextShown);
    EXPECT_EQ(f.FSelHengLayer, f.FHengTextLayer);
    EXPECT_EQ(f.FHengTextLayer->bitmap().height(), 60);
    EXPECT_TRUE(AllClear(f.FHengTextLayer->bitmap()));
}

// One font for landscape and portrait (both label pairs show it), another for the sticker;
// landscape renders at once, the sticker only while it shows text.
TEST_F(TextTabs, FontsAreSharedAsTheTabsSay) {
    TestForm& f = Start();
    QFont opened;
    FontDialog::setHook([&](FontDialog& d) {
        opened = d.Font;
        d.Font = QFont(QStringLiteral("DejaVu Sans"), 30);
        return true;
    });
    Click(f, "TeBtn_Text_Font");
    EXPECT_EQ(opened.family(), QStringLiteral("宋体"));
    EXPECT_EQ(opened.pointSize(), 26);
    EXPECT_EQ(Label(f, "TeLab_Text_FontName"), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Label(f, "TeLab_Text_FontSize"), "30");
    EXPECT_EQ(Label(f, "TeLab_Text_FontNameShu"), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Label(f, "TeLab_Text_FontSizeShu"), "30");
    EXPECT_EQ(Label(f, "TeLab_DTTText_FontSize"), "12");
    EXPECT_TRUE(f.FHengTextShown);  // rendered although no text was shown before
    const QFont chosen(QStringLiteral("DejaVu Sans"), 30);
    EXPECT_EQ(f.FHengTextLayer->bitmap(),
              RenderTextPicture(QStringLiteral("请在这里输入文字。"), chosen, Qt::red,
                                QSize(1024, 60), QPoint(1, 2)));
    Click(f, "TeBtn_Text_OKShu");
    EXPECT_EQ(f.FShuTextLayer->bitmap(),
              RenderTextPicture(QStringLiteral("请在这里输入文字。"), chosen, Qt::red,
                                QSize(768, 60), QPoint(1, 2)));

    // The sticker's dialog opens with the sticker font; cancelled or confirmed, the other
    // font stays; without text shown nothing is drawn.
    FontDialog::setHook([&](FontDialog& d) {
        opened = d.Font;
        d.Font = QFont(QStringLiteral("DejaVu Serif"), 9);
        return true;
    });
    const Bitmap32 before = f.FDTTTextLayer->bitmap();
    Click(f, "TeBtn_DTT_Font");
    EXPECT_EQ(opened.pointSize(), 12);
    EXPECT_EQ(Label(f, "TeLab_DTTText_FontSize"), "9");
    EXPECT_FALSE(f.FDTTTextShown);
    EXPECT_EQ(f.FDTTTextLayer->bitmap(), before);
    EXPECT_EQ(f.FTextFont.Font.pointSize(), 30);

    FontDialog::setHook([](FontDialog& d) {
        d.Font = QFont(QStringLiteral("DejaVu Serif"), 50);
        return false;  // cancelled
    });
    Click(f, "TeButton24");
    EXPECT_EQ(f.FTextFont.Font.pointSize(), 30);
    EXPECT_EQ(Label(f, "TeLab_Text_FontSizeShu"), "30");
    EXPECT_EQ(Label(f, "TeLab_Text_FontSize"), "30");
}

// One colour dialog for all tabs: it opens with the colour chosen last, paints only its tab's
// panel, and the text takes the panel's colour, opaque.
TEST_F(TextTabs, ColourPanelsAndTheSharedColourDialog) {
    TestForm& f = Start();
    QColor opened;
    ColorDialog::setHook([&](ColorDialog& d) {
        opened = d.Color;
        d.Color = QColor(0, 0, 255);
        return true;
    });
    Click(f, "TeLab_Text_FontColor");
    EXPECT_EQ(opened, QColor(Qt::black));
    EXPECT_EQ(f.findChild<ColorPanel*>("TeLab_Text_FontColor")->color(), QColor(0, 0, 255));
    EXPECT_EQ(f.findChild<ColorPanel*>("TeLab_Text_FontColorShu")->color(), QColor(Qt::red));
    const Bitmap32& heng = f.FHengTextLayer->bitmap();
    EXPECT_NE(std::find(heng.data(), heng.data() + heng.pixelCount(), 0xFF0000FFu),
              heng.data() + heng.pixelCount());

    ColorDialog::setHook([&](ColorDialog& d) {
        opened = d.Color;
        d.Color = QColor(Qt::green);
        return false;
    });
    Click(f, "TeLab_DTTText_FontColor");
    EXPECT_EQ(opened, QColor(0, 0, 255));
    EXPECT_EQ(f.findChild<ColorPanel*>("TeLab_DTTText_FontColor")->color(), QColor(Qt::red));
    EXPECT_FALSE(f.FDTTTextShown);
}

}  // namespace
}  // namespace mv
