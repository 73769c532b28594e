// The web sheets' strip buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

#include "platform/webstrip.h"

namespace {

// The icon is taken from the style when drawn; it must draw what the style's icon draws.
TEST(WebStrip, SpeedButtonShowsTheStylesStandardIcon) {
    QWidget strip;
    for (const QStyle::StandardPixmap which : {QStyle::SP_ArrowBack, QStyle::SP_BrowserReload}) {
        QToolButton* b = mv::SpeedButton(&strip, "SpdBtn", which, QStringLiteral("刷新"));
        EXPECT_EQ(b->toolTip(), QStringLiteral("刷新"));
        ASSERT_FALSE(b->icon().isNull());
        const QIcon expected = strip.style()->standardIcon(which);
        for (const int size : {16, 32}) {
            const QImage shown = b->icon().pixmap(size, size).toImage();
            EXPECT_FALSE(shown.isNull()) << size;
            EXPECT_EQ(shown, expected.pixmap(size, size).toImage()) << size;
            EXPECT_EQ(b->icon().actualSize(QSize(size, size)), expected.actualSize(QSize(size, size)));
        }
    }
}

}  // namespace
