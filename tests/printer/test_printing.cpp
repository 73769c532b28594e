// The print window with a fake printer: preview, what lands on the page, errors, setup.
#include <QLabel>
#include <QPushButton>

#include "printer/printmap.h"
#include "printerfixture.h"

namespace mv::testing {
namespace {

class PrintTest : public PrinterTest {
  protected:
    // Four coloured pictures in the page's quarters and a hidden one over all of them.
    TFrmPrinterMain& Layout() {
        const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF};
        QByteArray list = "Skin=0\r\nTemp=0\r\n";
        for (int i = 0; i < 5; ++i) {
            const QString name = QString("p%1.bmp").arg(i);
            WriteBmp(Path(name), 40, 30, colours[i]);
            list += name.toUtf8() + "\r\n";
        }
        WriteList(list);
        TFrmPrinterMain& f = Start({"OpenList.txt"});
        const QRectF rects[] = {{200, 200, 1000, 800},   {2700, 200, 1000, 800}, {200, 1800, 1000, 800},
                                {2700, 1800, 1600, 1300},  // reaches beyond the canvas
                                {0, 0, 3975, 2887}};
        for (int i = 0; i < 5; ++i) f.Pictures()[i].layer->setLocation(rects[i]);
        f.TeList_Map->setCurrentRow(4);
        f.TeList_MapClick();
        f.TeChkBox_Show->click();  // hides the magenta one
        f.TeList_Map->setCurrentRow(0);
        f.TeList_MapClick();       // picture 0 current: its frame must not print
        return f;
    }

    // The last job's paper holds Layout()'s page in dest, which FitToPage also gives; grey:
    // each colour as its 0.3 R + 0.59 G + 0.11 B.
    void ExpectLayoutOnPaper(const IntRect& dest, bool grey = false) {
        const QSize page = printer_.pageSize();
        ASSERT_EQ(FitToPage({0, 0, 3975, 2887}, {0, 0, page.width(), page.height()}), dest);
        const double k = dest.width() / 3975.0;
        auto At = [&](double cx, double cy) {
            const int x = static_cast<int>((dest.left + cx * k) / printer_.paperDivisor);
            const int y = static_cast<int>((dest.top + cy * k) / printer_.paperDivisor);
            return printer_.paper.pixel(x, y) & 0xFFFFFFu;
        };
        auto Want = [&](uint32_t colour, uint32_t level) { return grey ? level * 0x010101u : colour; };
        EXPECT_EQ(At(700, 600), Want(0xFF0000u, 76));
        EXPECT_EQ(At(3200, 600), Want(0x00FF00u, 150));
        EXPECT_EQ(At(700, 2200), Want(0x0000FFu, 28));
        EXPECT_EQ(At(3500, 2500), Want(0xFFFF00u, 227));
        EXPECT_EQ(At(2000, 1400), 0xFFFFFFu);  // the hidden magenta picture is not printed
        EXPECT_EQ(At(195, 195), 0xFFFFFFu);    // no frame around the current picture
    }
};

TEST(FitToPage, CasesOfTheFit) {
    struct {
        IntRect src, page, dest;
    } cases[] = {
        {{0, 0, 3975, 2887}, {0, 0, 4960, 7016}, {10, 1714, 4950, 5302}},     // portrait A4, 600 dpi
        {{0, 0, 3975, 2887}, {0, 0, 7016, 4960}, {107, 10, 6909, 4950}},      // landscape: height fitted
        {{0, 0, 3975, 2887}, {0, 0, 19842, 28066}, {10, 6834, 19832, 21231}},  // 2400 dpi
        // Products over 32 bits, in either direction of the fit.
        {{0, 0, 100000, 140000}, {0, 0, 19842, 28066}, {10, 157, 19832, 27908}},
        {{0, 0, 100000, 200000}, {0, 0, 19842, 28066}, {2909, 10, 16932, 28056}},
        {{0, 0, 0, 2887}, {0, 0, 4960, 7016}, {}},
        {{0, 0, 3975, 0}, {0, 0, 4960, 7016}, {}},
        {{0, 0, 3975, 2887}, {0, 0, 0, 0}, {}},
        {{0, 0, 3975, 2887}, {0, 0, 20, 7016}, {}},
        {{0, 0, 2, 1}, {0, 0, 23, 1000}, {10, 499, 13, 501}},  // th = 1.5 rounds to even 2
        {{0, 0, 2, 1}, {0, 0, 25, 1000}, {10, 499, 15, 501}},  // th = 2.5 rounds to even 2
    };
    for (const auto& c : cases) {
        const IntRect d = FitToPage(c.src, c.page);
        EXPECT_EQ(d, c.dest) << c.src.right << "x" << c.src.bottom << " on " << c.page.right << "x"
                             << c.page.bottom << ": " << d.left << "," << d.top << "," << d.right << ","
                             << d.bottom;
    }
}

TEST_F(PrintTest, PreviewHoldsTheShownPicturesOnly) {
    TFrmPrinterMain& f = Layout();
    f.FrmPrintMap->show();
    ImageView* preview = f.FrmPrintMap->ImgView_PrintMap;
    EXPECT_EQ(preview->canvasSize(), QSize(3975, 2887));
    EXPECT_DOUBLE_EQ(preview->scale(), 0.13);
    ASSERT_EQ(preview->layerCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* copy = qobject_cast<BitmapLayer*>(preview->layerAt(i));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->location(), f.Pictures()[i].layer->location());
        EXPECT_EQ(copy->bitmap(), qobject_cast<BitmapLayer*>(f.Pictures()[i].layer)->bitmap());
    }
    f.FrmPrintMap->TeBtn_PrintNo->click();
    EXPECT_FALSE(f.FrmPrintMap->isVisible());
    EXPECT_EQ(preview->layerCount(), 0);
}

TEST_F(PrintTest, PrintsThePageWhereTheLayoutPutsIt) {
    TFrmPrinterMain& f = Layout();
    f.FrmPrintMap->show();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(printer_.jobs, 2);
    EXPECT_EQ(printer_.titles, QStringList({"MirvaneV2.0Tavoset", "MirvaneV2.0Tavoset"}));
    EXPECT_LE(printer_.largestTile, 1024);
    EXPECT_TRUE(f.FrmPrintMap->isVisible());  // printing leaves the window open

    // Page 9921 x 14031: the canvas goes to (10, 3420) .. (9911, 10611).
    ExpectLayoutOnPaper({10, 3420, 9911, 10611});
    // Nothing outside the canvas: above and below it the paper stays untouched.
    EXPECT_EQ(printer_.paper.pixel(500 / 8, 3300 / 8) & 0xFFFFFFu, 0u);
    EXPECT_EQ(printer_.paper.pixel(9000 / 8, 10700 / 8) & 0xFFFFFFu, 0u);
    EXPECT_EQ(printer_.paper.pixel(2 / 8, 5000 / 8) & 0xFFFFFFu, 0u);
}

// What "打印机设置..." settles is what every later job prints with.
TEST_F(PrintTest, PrinterSettingsLastForLaterJobs) {
    TFrmPrinterMain& f = Layout();
    printer_.dialogChooses = "Office";
    printer_.dialogLandscape = true;
    printer_.dialogCopies = 3;
    f.FrmPrintMap->show();
    f.FrmPrintMap->TeButton1->click();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    f.FrmPrintMap->TeBtn_PrintNo->click();
    f.FrmPrintMap->show();  // reopened: the same settings
    f.FrmPrintMap->TeBtn_PrintOk->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_EQ(printer_.jobSettings.size(), 2u);
    for (const PrintSettings& s : printer_.jobSettings) {
        EXPECT_EQ(s.printer, "Office");
        EXPECT_TRUE(s.landscape);
        EXPECT_EQ(s.copies, 3);
    }
    // Landscape A4 at 600 dpi is 7016 x 4960: the height is fitted and the page fills it.
    ExpectLayoutOnPaper({107, 10, 6909, 4950});
    EXPECT_EQ(printer_.paper.size(), QSize(7016, 4960) / 8);
    EXPECT_EQ(printer_.paper.pixel(60 / 8, 2480 / 8) & 0xFFFFFFu, 0u);  // the side margin
}

// Grayscale: the page reaches the printer in grey, also one that would print it in colour.
TEST_F(PrintTest, GrayscaleDrawsThePageInGrey) {
    TFrmPrinterMain& f = Layout();
    printer_.grey = true;
    f.FrmPrintMap->show();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ExpectLayoutOnPaper({10, 3420, 9911, 10611}, true);
}

TEST_F(PrintTest, NoPrinterAndFailingPrinterGiveMessages) {
    FakePrinter none;
    none.printers.clear();
    TFrmPrinterMain& f = Start({}, &none);
    f.FrmPrintMap->show();
    f.FrmPrintMap->TeBtn_PrintOk->click();
    f.FrmPrintMap->TeButton1->click();
    EXPECT_EQ(messages_, QStringList({"没有发现能够使用的打印机", "没有发现能够使用的打印机"}));
    EXPECT_EQ(none.jobs + none.dialogs, 0);
    form_.reset();

    messages_.clear();
    printer_.failBegin = true;
    TFrmPrinterMain& g = Start();
    g.FrmPrintMap->show();
    g.FrmPrintMap->TeBtn_PrintOk->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("PDF")) << messages_[0].toStdString();
    EXPECT_EQ(printer_.jobs, 0);
    EXPECT_EQ(printer_.aborts, 0);
    EXPECT_TRUE(g.FrmPrintMap->isVisible());
    form_.reset();

    // Drawing fails half way: the job is dropped, never submitted, and the user is told.
    messages_.clear();
    printer_.failBegin = false;
    printer_.failDraw = true;
    TFrmPrinterMain& h = Start();
    h.FrmPrintMap->show();
    h.FrmPrintMap->TeBtn_PrintOk->click();
    EXPECT_EQ(printer_.aborts, 1);
    EXPECT_EQ(printer_.jobs, 0);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("ran out of memory")) << messages_[0].toStdString();
}

TEST_F(PrintTest, PrinterSetupRefreshesBothPanels) {
    TFrmPrinterMain& f = Start();
    printer_.dialogChooses = "Office";
    f.FrmPrintMap->show();
    f.FrmPrintMap->TeButton1->click();
    EXPECT_EQ(printer_.dialogs, 1);
    EXPECT_EQ(f.TeSatBar_Panel1->text(), "当前打印机为：Office");
    EXPECT_EQ(f.TeSatBar_Panel2->text(), "打印分辨率为：600dpi");
    EXPECT_EQ(f.FrmPrintMap->TeButton1->text(), "打印机设置...");
    EXPECT_EQ(f.FrmPrintMap->TeButton1->toolTip(), "打印机设置");
    EXPECT_EQ(f.FrmPrintMap->TeBtn_PrintOk->toolTip(), "开始打印");
}

TEST(LinearStretch, TilesMakeTheWholeAndColoursBlend) {
    Bitmap32 src(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) src.at(x, y) = x < 2 ? 0xFF000000u : 0xFFFFFFFFu;
    const LinearStretch stretch(src, 37, 29);
    Bitmap32 whole, tile;
    stretch.Tile(0, 0, 37, 29, whole);
    for (int ty = 0; ty < 29; ty += 10)
        for (int tx = 0; tx < 37; tx += 10) {
            const int w = std::min(10, 37 - tx), h = std::min(10, 29 - ty);
            stretch.Tile(tx, ty, w, h, tile);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) ASSERT_EQ(tile.at(x, y), whole.at(tx + x, ty + y));
        }
    EXPECT_EQ(whole.at(0, 14), 0xFF000000u);
    EXPECT_EQ(whole.at(36, 14), 0xFFFFFFFFu);
    const uint32_t middle = whole.at(18, 14) & 0xFF;  // on the edge: a grey between
    EXPECT_GT(middle, 60u);
    EXPECT_LT(middle, 200u);
    for (int x = 1; x < 37; ++x) EXPECT_GE(whole.at(x, 5) & 0xFF, whole.at(x - 1, 5) & 0xFF);
    EXPECT_THROW(stretch.Tile(30, 0, 10, 10, tile), Error);
}

}  // namespace
}  // namespace mv::testing
