// Stamps: size lists, the top-left corner kept through re-applies, re-apply after paging,
// "取消印章". Stamp entry i is a 200 x 150 picture of its own colour.
#include <QComboBox>
#include <QtTest/QTest>

#include "core/codec.h"
#include "platform/screeninfo.h"
#include "studio/basicmainform_action.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

// Puts the entry index in the red byte over a fixed green and blue, so entry 13 is 0x0D6432;
// indexes fit only up to 255, the red byte's range.
uint32_t ColourOf(int i) { return (i << 16) | 0x6432; }

// Encodes a w x h BMP filled with entry i's colour; the set uses it at 200 x 150 for the pictures
// and 8 x 6 for the thumbnails.
std::vector<uint8_t> Solid(int i, int w, int h) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setRgb(x, y, ColourOf(i));
    return EncodeBmp24(bmp);
}

// The same mask for every entry: white over the left 100 of 200 columns. The first test reads that
// half of the stamp layer as opaque (alpha 255 at (10, 10)) and the right half as clear (alpha 0
// at (140, 10)).
std::vector<uint8_t> HalfMask(int) {
    Bitmap24 bmp(200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 100; ++x) bmp.setRgb(x, y, 0xFFFFFF);
    return EncodeBmp24(bmp);
}

class StampsTest : public StudioTest {
protected:
    // The set must be on disk before Start, which loads the templates; any start-up message fails
    // the calling test.
    TestForm& StartWithStamps(int count) {
        WriteTemplateSet(work_.path(), "MvStamp", count, "s",
                         [](int i) { return Solid(i, 200, 150); },
                         [](int i) { return Solid(i, 8, 6); }, HalfMask);
        TestForm& f = Start();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        return f;
    }
    // Reads back the red byte of the top-left pixel, which is the index of the entry the layer
    // shows.
    static int EntryShown(const BitmapLayer* layer) { return (layer->bitmap().at(0, 0) >> 16) & 0xFF; }
    static QSize SizeOf(const BitmapLayer* layer) {
        return QSize(layer->bitmap().width(), layer->bitmap().height());
    }
};

TEST_F(StampsTest, SizeListsGiveWholePercentagesAndKeepTheTopLeftCorner) {
    TestForm& f = StartWithStamps(40);
    ASSERT_EQ(f.ComB_YingZhang_Scale->currentText(), "0.75");
    ASSERT_EQ(f.ComB_YZhDTT_Scale->currentText(), "0.5");
    EXPECT_EQ(f.ComB_YingZhang_Scale->toolTip(), "印章大小比例");
    QTest::mouseDClick(f.YZhBrowser->Cell(2), Qt::LeftButton);
    EXPECT_EQ(f.FYZhSlot, 1);
    EXPECT_TRUE(f.FHengYZhShown);
    EXPECT_TRUE(f.FHengYZhLayer->visible());
    EXPECT_EQ(f.FSelHengLayer, f.FHengYZhLayer);
    EXPECT_EQ(EntryShown(f.FHengYZhLayer), 1);
    // 200 x 150 at the default 0.75 gives 150 x 112.5, held as 112, with the layer's corner at
    // (600, 600).
    EXPECT_EQ(f.FHengYZhLayer->location(), QRectF(600, 600, 150, 112));
    EXPECT_EQ(f.FHengYZhLayer->bitmap().at(10, 10) >> 24, 255u);
    EXPECT_EQ(f.FHengYZhLayer->bitmap().at(140, 10) >> 24, 0u);

    // The user drags it; every size change re-applies in place from that corner.
    f.FHengYZhLayer->setLocation(QRectF(100, 50, 150, 112));
    // Sizes for factors 1, 0.75, 0.5 and 0.25 of 200 x 150; a half pixel is dropped, so 0.25 gives
    // a height of 37.
    const QSize sizes[] = {{200, 150}, {150, 112}, {100, 75}, {50, 37}};
    // Visiting the indexes out of order makes each size follow a different one, and every step
    // must still keep the corner at (100, 50).
    for (int i : {0, 3, 2, 1}) {
        f.ComB_YingZhang_Scale->setCurrentIndex(i);
        EXPECT_EQ(f.FHengYZhLayer->location(), QRectF(QPointF(100, 50), sizes[i])) << i;
    }
    // The sticker list's factors are its own: 0.5, 0.4, 0.3, 0.1.
    QTest::mouseDClick(f.YZhDTTBrowser->Cell(1), Qt::LeftButton);
    EXPECT_EQ(f.FDTTYZhLayer->location(), QRectF(200, 160, 60, 45));
    const QSize sticker[] = {{100, 75}, {80, 60}, {60, 45}, {20, 15}};
    for (int i : {0, 1, 3}) {
        f.ComB_YZhDTT_Scale->setCurrentIndex(i);
        EXPECT_EQ(SizeOf(f.FDTTYZhLayer), sticker[i]) << i;
    }
    EXPECT_EQ(f.FSelDTTLayer, f.FDTTYZhLayer);
    // Indexes 4 and 5 lie past the list's four entries and read 0.2.
    const double scales[] = {0.5, 0.4, 0.3, 0.1, 0.2, 0.2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.YZhDTTScale(i), scales[i]) << i;
    EXPECT_EQ(f.FYZhSlot, 1) << "the other tabs keep their own chosen stamp";
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(StampsTest, ReapplyAfterPagingTakesTheCellOfTheShownPage) {
    TestForm& f = StartWithStamps(40);
    // Pages hold 11 stamps, so page 2's third cell is slot 2 and shows entry 11 + 2 = 13.
    f.TeBtn_YZhNextClick();
    f.Img_YZh03DblClick();
    EXPECT_EQ(f.FYZhSlot, 2);
    EXPECT_EQ(EntryShown(f.FHengYZhLayer), 13);
    f.FHengYZhLayer->setLocation(QRectF(30, 40, 150, 112));
    f.TeBtn_YZhNextClick();
    f.TeBtn_YZhNextClick();
    EXPECT_EQ(f.FYZhPage, 4);
    f.ComB_YingZhang_Scale->setCurrentIndex(0);
    // The remembered slot 2, taken on page 4, is entry 3 x 11 + 2 = 35, placed at the corner moved
    // to (30, 40).
    EXPECT_EQ(EntryShown(f.FHengYZhLayer), 35);
    EXPECT_EQ(f.FHengYZhLayer->location(), QRectF(30, 40, 200, 150));
    // A remembered cell hidden on the shown page is not applied: page 4 shows 7 stamps.
    f.TeBtn_YZhFirstClick();
    // Slot 10, taken on the first page; the last page's 7 cells (entries 33 to 39) have no slot
    // 10, so the size change below leaves the bitmap as it was.
    f.Img_YZh11DblClick();
    f.TeBtn_YZhLastClick();
    const Bitmap32 before = f.FHengYZhLayer->bitmap();
    f.ComB_YingZhang_Scale->setCurrentIndex(3);
    EXPECT_TRUE(f.FHengYZhLayer->bitmap() == before);
    // The portrait tab applies to its own view and counts the landscape table.
    f.TeBtn_YZhShuLastClick();
    EXPECT_EQ(f.FYZhShuPage, 4);
    f.Img_YZhShu01DblClick();
    EXPECT_EQ(EntryShown(f.FShuYZhLayer), 33);
    // The record number counts from 1, so entry 33 is record 34.
    EXPECT_EQ(f.CDS_YZh.RecNo(), 34);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(StampsTest, CancelHidesTheStampAndSizeChangesThenDoNothing) {
    for (int style : {1, 0}) {
        SCOPED_TRACE(style);
        TestForm& f = StartWithStamps(14);
        f.FZorvStyle = style;  // the landscape cell hides in either orientation
        f.Img_YZh04DblClick();
        ASSERT_TRUE(f.FHengYZhLayer->visible());
        const QRectF where = f.FHengYZhLayer->location();
        // The none cell sets the slot to -1, hides the stamp and drops the selection; the size
        // change that follows must neither show the layer nor move it.
        QTest::mouseDClick(f.YZhBrowser->NoneCell(), Qt::LeftButton);
        EXPECT_EQ(f.FYZhSlot, -1);
        EXPECT_FALSE(f.FHengYZhLayer->visible());
        EXPECT_FALSE(f.FHengYZhShown);
        EXPECT_EQ(f.FSelHengLayer, nullptr);
        f.ComB_YingZhang_Scale->setCurrentIndex(0);
        EXPECT_FALSE(f.FHengYZhLayer->visible());
        EXPECT_EQ(f.FHengYZhLayer->location(), where);
        // The next stamp shows at the hidden stamp's corner.
        f.Img_YZh05DblClick();
        EXPECT_TRUE(f.FHengYZhLayer->visible());
        EXPECT_EQ(f.FHengYZhLayer->location().topLeft(), where.topLeft());
        Close();
    }
    // The sticker tab's null cell clears its own slot and layer in the same way.
    TestForm& f = StartWithStamps(14);
    f.Img_YZhDTT02DblClick();
    f.Img_YZhDTTNullDblClick();
    EXPECT_EQ(f.FYZhDTTSlot, -1);
    EXPECT_FALSE(f.FDTTYZhShown);
    EXPECT_FALSE(f.FDTTYZhLayer->visible());
}

}  // namespace
}  // namespace mv
