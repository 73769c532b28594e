// The nine browsers in the window: every cell, page button and sheet reaches its named
// handler through the tab's binding list.
#include <QMouseEvent>
#include <numeric>
#include <QPushButton>
#include <QtTest/QTest>

#include "studio/basicmainform_action.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

// Sends a bare mouse-move with no button held straight to the widget, so its hover handler runs at
// once without a real pointer; the global position is mapped from the widget-local point.
void Move(QWidget* w, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

TEST_F(StudioTest, EveryCellButtonAndSheetReachesItsHandler) {
    TestForm& f = Start();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    // Same order as hovers below: index i of both arrays is the same browser kind, and kThumbKinds
    // must equal the nine entries here.
    ThumbBrowser* const browsers[] = {f.FrmBrowser,    f.FrmShuBrowser, f.YZhBrowser,
                                      f.YZhShuBrowser, f.YZhDTTBrowser, f.DTTBrowser,
                                      f.TXBrowser,     f.TXShuBrowser,  f.DTTTXBrowser};
    // Only the first six browsers keep a hover index; the three effects browsers get nullptr,
    // which the check further down ties to a zero HoverAmount.
    int* const hovers[] = {&f.FFrmHover,    &f.FFrmShuHover, &f.FYZhHover,
                           &f.FYZhShuHover, &f.FYZhDTTHover, &f.FDTTHover,
                           nullptr,         nullptr,         nullptr};
    for (int i = 0; i < kThumbKinds; ++i) {
        ThumbBrowser* b = browsers[i];
        int* hover = hovers[i];
        const ThumbRow& row = b->Row();
        SCOPED_TRACE(row.Sheet);
        ASSERT_EQ(b->Sheet(), f.findChild<QWidget*>(row.Sheet));
        const int m = b->PageCount();  // 14 items each in the demo, 28 effects
        EXPECT_EQ(m, row.HoverAmount ? 2 : 4);
        EXPECT_EQ(b->PageLabel()->text(), QStringLiteral("当前第1页/共%1页").arg(m));
        std::vector<int> applied;
        // The browser's Apply is replaced, so a double-click records its slot instead of changing
        // a picture; cell k passes k - 1, so cell 1 gives 0, matching the iota sequence below.
        b->Apply = [&](int slot) { applied.push_back(slot); };
        for (int k = 1; k <= row.N; ++k) {
            ASSERT_EQ(f.findChild<ThumbCell*>(b->Cell(k)->objectName()), b->Cell(k));
            EXPECT_FALSE(b->Cell(k)->pixmap().isNull() && row.HoverAmount != 0) << k;
            QTest::mouseDClick(b->Cell(k), Qt::LeftButton);
        }
        std::vector<int> all(row.N);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(applied, all);
        EXPECT_EQ(row.HoverAmount != 0, hover != nullptr);
        if (hover) {
            // Moving onto cell k sets the hover index to k, and a move to the sheet's far corner,
            // outside every cell, resets it to -1.
            for (int k = 1; k <= row.N; ++k) {
                Move(b->Cell(k), QPoint(2, 2));
                EXPECT_EQ(*hover, k);
            }
            Move(b->Sheet(), QPoint(b->Sheet()->width() - 2, b->Sheet()->height() - 2));
            EXPECT_EQ(*hover, -1);
        }
        // Next, Prev, Last and First through their buttons.
        const int pages[] = {2, 1, m, 1};
        // Button index per step, paired with pages: 2 (Next) reaches page 2, 1 (Prev) page 1, 3
        // (Last) page m, 0 (First) page 1.
        const int order[] = {2, 1, 3, 0};
        for (int j = 0; j < 4; ++j) {
            b->Button(order[j])->click();
            EXPECT_EQ(b->PageLabel()->text(), QStringLiteral("当前第%1页/共%2页").arg(pages[j]).arg(m));
        }
    }
    // The named forwarders are the same road: cell 5 passes 4, the last cell N - 1.
    std::vector<int> applied;
    // Offsets keep three browsers apart in one vector: DTT cell 12 gives 100 + 11 = 111, Tx cell 7
    // gives 200 + 6 = 206.
    f.FrmBrowser->Apply = [&](int slot) { applied.push_back(slot); };
    f.DTTBrowser->Apply = [&](int slot) { applied.push_back(100 + slot); };
    f.TXBrowser->Apply = [&](int slot) { applied.push_back(200 + slot); };
    f.Img_Frm05DblClick();
    f.Img_DTT12DblClick();
    f.Img_Tx07DblClick();
    EXPECT_EQ(applied, (std::vector<int>{4, 111, 206}));
    // The hover index is set directly here; the sheet's mouse-move handler then clears it to -1.
    f.HighlightFrmThumb(3);
    EXPECT_EQ(f.FFrmHover, 3);
    f.TeZorvFrm_SheetMouseMove();
    EXPECT_EQ(f.FFrmHover, -1);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

}  // namespace
}  // namespace mv
