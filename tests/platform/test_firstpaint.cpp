// Work deferred until a window's first paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>
#include <vector>

#include "platform/firstpaint.h"

namespace {

// Both callbacks are installed before the window is shown. They must run only after its first
// paint, the newest first, and a later repaint must not run them again.
TEST(AfterFirstPaint, RunsOnceBehindTheFirstPaintLastInstalledFirst) {
    QWidget window;
    window.resize(120, 80);
    std::vector<int> ran;
    mv::AfterFirstPaint::Run(&window, [&] { ran.push_back(1); });
    mv::AfterFirstPaint::Run(&window, [&] { ran.push_back(2); });
    QApplication::processEvents();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the window paints";

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Polls every 10 ms, for about a second at most, until both callbacks have run.
    for (int i = 0; i < 100 && ran.size() < 2; ++i) QTest::qWait(10);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    window.repaint();
    QApplication::processEvents();
    EXPECT_EQ(ran.size(), 2u) << "a later paint runs nothing again";
}

}  // namespace
