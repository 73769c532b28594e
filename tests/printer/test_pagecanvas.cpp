// The page: placement, selection, the sizing frame with Ctrl, the wheel, hiding pictures and
// new pages, driven through the real widgets offscreen.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

#include "printer/printmapsize.h"
#include "printerfixture.h"
#include "tests/core/samplefiles.h"

namespace mv::testing {
namespace {

// A fixture for the canvas: it starts from an empty page and builds expected rectangles around the
// view's centre.
class PageTest : public PrinterTest {
  protected:
    // An empty page from an empty list, then pictures added as the test says.
    TFrmPrinterMain& EmptyPage() {
        // The list file has only its header lines, so the page opens with no picture.
        WriteList("Skin=0\r\nTemp=0\r\n");
        return Start({"OpenList.txt"});
    }
    // The rectangle reaches hw and hh on either side of the view's centre, so its size is 2hw x
    // 2hh. A half-size such as 800.5 gives a rectangle 1601 wide.
    QRectF Centred(double hw, double hh) {
        const QPointF p = ViewCentre();
        return QRectF(QPointF(p.x() - hw, p.y() - hh), QPointF(p.x() + hw, p.y() + hh));
    }
};

TEST_F(PageTest, PlacementSizesAndFirstSizes) {
    WriteJpeg(Path("small.jpg"), 320, 240, 0x808080);
    WriteJpeg(Path("w1600.jpg"), 1600, 20, 0x808080);
    WriteJpeg(Path("w1601.jpg"), 1601, 20, 0x808080);
    WriteJpeg(Path("photo.jpg"), 2400, 1600, 0x808080);
    WriteJpeg(Path("tall.jpg"), 100, 1444, 0x808080);
    WriteJpeg(Path("w4000.jpg"), 4000, 1000, 0x808080);
    TFrmPrinterMain& f = EmptyPage();
    struct {
        const char* file;
        bool listed;  // from the list file, else added like an opened picture
        QRectF rect;
        QSizeF first;
    } cases[] = {
        {"small.jpg", true, Centred(320, 240), {640, 480}},
        {"w1601.jpg", true, Centred(1601, 20), {3202, 40}},
        {"w1600.jpg", false, Centred(1600, 20), {3200, 40}},
        {"w1601.jpg", false, Centred(800.5, 10), {1601, 20}},
        // Larger than the 3975 x 2887 page: as large as fits, proportions kept.
        {"photo.jpg", true, Centred(1987.5, 1325), {3975, 2650}},
        {"tall.jpg", true, Centred(100, 1443.5), {200, 2887}},
        {"w4000.jpg", false, Centred(1987.5, 497), {3975, 994}},
    };
    // n counts the pictures added so far, which gives the expected list row and layer index.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.listed)
            f.AddListedPicture(c.file);
        else
            f.AddSamplePicture(c.file);
        ++n;
        const PagePicture& p = f.Pictures().back();
        EXPECT_EQ(p.layer->location(), c.rect);
        EXPECT_EQ(p.firstSize, c.first);
        EXPECT_EQ(f.CurrentLayer(), p.layer);
        EXPECT_EQ(f.TeList_Map->currentRow(), n - 1);
        // Above every earlier picture, under the sizing frame.
        EXPECT_EQ(p.layer->index(), n - 1);
        EXPECT_EQ(f.SelectionFrame()->index(), n);
        // The width box shows the rectangle's width truncated to a whole number.
        EXPECT_EQ(f.Ed_Map_W->text(), QString::number(static_cast<int>(c.rect.width())));
        // Each new list entry starts unticked.
        EXPECT_EQ(f.TeList_Map->item(n - 1)->checkState(), Qt::Unchecked);
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A phone photo stored on its side (80 x 60) with Exif orientation 6 is a 60 x 80 layer,
// upright, placed and sized as a picture of that shape.
TEST_F(PageTest, PhotosStoredOnTheirSideAreUprightLayers) {
    // The 60 x 80 quarters image is stored turned as orientation 6 describes, encoded at quality
    // 95, and given an Exif block that carries orientation 6.
    const std::vector<uint8_t> jpeg = samples::WithApp1(
        EncodeJpeg(ToBitmap24(samples::StoredAs(samples::Quarters(60, 80), 6)), 95),
        samples::ExifBlock(6, false));
    WriteFileAtomic(QFile::encodeName(Path("phone.jpg")).toStdString(), jpeg.data(), jpeg.size());
    TFrmPrinterMain& f = EmptyPage();
    f.AddListedPicture("phone.jpg");
    ASSERT_EQ(f.Pictures().size(), 1u);
    const PagePicture& p = f.Pictures().back();
    EXPECT_EQ(p.layer->location(), Centred(60, 80));
    // The first size is twice the upright 60 x 80.
    EXPECT_EQ(p.firstSize, QSizeF(120, 160));
    const Bitmap32& shown = p.layer->bitmap();
    ASSERT_EQ(shown.width(), 60);
    ASSERT_EQ(shown.height(), 80);
    // This samples the centre of each 30 x 40 quarter. NearColour allows for JPEG loss.
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            const uint32_t px = shown.at(15 + 30 * qx, 20 + 40 * qy);
            EXPECT_TRUE(samples::NearColour(px, samples::kQuarters[qy][qx]))
                << "quarter " << qx << "," << qy << std::hex << ": " << px;
        }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(PageTest, ShowBoxTellsTheListedPictureShowsFromTheStart) {
    WriteJpeg(Path("a.jpg"), 30, 20, 0x808080);
    WriteJpeg(Path("b.jpg"), 30, 20, 0x404040);
    WriteList("Skin=0\r\nTemp=0\r\na.jpg\r\nb.jpg\r\n");
    TFrmPrinterMain& f = Start({"OpenList.txt"});
    ASSERT_EQ(f.Pictures().size(), 2u);
    Layer* b = f.Pictures()[1].layer;
    // After the list loads, the last listed picture is current and its Show box is ticked.
    ASSERT_EQ(f.CurrentLayer(), b);
    EXPECT_TRUE(f.TeChkBox_Show->isChecked());
    f.TeChkBox_Show->click();
    EXPECT_FALSE(f.Pictures()[1].shown);
    EXPECT_FALSE(b->visible());
    EXPECT_EQ(f.CurrentLayer(), nullptr);
}

TEST_F(PageTest, CtrlResizesAboutTheCentreWithAFourPixelFloor) {
    WriteJpeg(Path("p.jpg"), 100, 50, 0x808080);
    TFrmPrinterMain& f = EmptyPage();
    f.AddListedPicture("p.jpg");
    f.ImgView->setScale(1.0);
    Layer* layer = f.Pictures()[0].layer;
    struct {
        const char* name;
        Qt::KeyboardModifiers mods;
        double dx;  // the right edge dragged by this many canvas pixels
        double left, right;
    } cases[] = {
        {"ctrl grows both sides", Qt::ControlModifier, 100, 1400, 1800},
        {"plain moves the right edge", Qt::NoModifier, 100, 1500, 1800},
        {"ctrl floor of 4", Qt::ControlModifier, -400, 1598, 1602},
        {"plain floor of 1", Qt::NoModifier, -400, 1500, 1501},
        {"shift alone is plain", Qt::ShiftModifier, 100, 1500, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture is 200 x 100 with its centre at x 1600.
        layer->setLocation(QRectF(QPointF(1500, 1000), QPointF(1700, 1100)));
        // Deselecting and then selecting again makes the frame take the rectangle just set.
        f.SelectLayer(nullptr);
        f.SelectLayer(layer);
        f.ImgView->horizontalScrollBar()->setValue(1300);
        f.ImgView->verticalScrollBar()->setValue(900);
        // 1699.5 lies just inside the right edge, at mid-height.
        const QPointF edge(1699.5, 1050);
        SendMouse(f.ImgView, QEvent::MouseButtonPress, edge, Qt::LeftButton, c.mods);
        SendMouse(f.ImgView, QEvent::MouseMove, edge + QPointF(c.dx, 0), Qt::LeftButton, c.mods);
        SendMouse(f.ImgView, QEvent::MouseButtonRelease, edge + QPointF(c.dx, 0), Qt::LeftButton, c.mods);
        // The 0.51 tolerance allows an edge to be off by up to half a pixel.
        EXPECT_NEAR(layer->location().left(), c.left, 0.51);
        EXPECT_NEAR(layer->location().right(), c.right, 0.51);
        EXPECT_NEAR(layer->location().height(), 100, 0.51);
        if (c.mods & Qt::ControlModifier) {
            EXPECT_NEAR(layer->location().top(), 1000, 0.51);
        }
    }
    // Dragging inside the frame moves it, with or without Ctrl.
    layer->setLocation(QRectF(QPointF(1500, 1000), QPointF(1700, 1100)));
    // Two drags of 30,20 each leave the picture at 1560,1040, which the panels below show.
    for (auto mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        const QRectF before = layer->location();
        SendMouse(f.ImgView, QEvent::MouseButtonPress, QPointF(1600, 1050), Qt::LeftButton, mods);
        SendMouse(f.ImgView, QEvent::MouseMove, QPointF(1630, 1070), Qt::LeftButton, mods);
        SendMouse(f.ImgView, QEvent::MouseButtonRelease, QPointF(1630, 1070), Qt::LeftButton, mods);
        EXPECT_EQ(layer->location(), before.translated(30, 20));
    }
    // The panels follow the picture.
    EXPECT_EQ(f.Ed_Map_X->text(), "1560");
    EXPECT_EQ(f.TeSatBar_Panel3->text(), "X：1560  Y:1040  长:100  宽:200");
}

TEST_F(PageTest, WheelZoomsBetweenStartScaleAndTwenty) {
    TFrmPrinterMain& f = EmptyPage();
    // Builds a vertical wheel event at viewport point 50,50 and sends it straight to the viewport.
    auto Wheel = [&](int delta) {
        const QPointF pos(50, 50);
        QWheelEvent e(pos, f.ImgView->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.ImgView->viewport(), &e);
    };
    struct {
        double from;
        int delta;
        double to;
    } cases[] = {{0.15, -120, 0.165}, {19, -120, 20}, {20, -120, 20},
                 {1.1, 120, 1.0},     {0.16, 120, 0.15}, {0.15, 120, 0.15}};
    for (const auto& c : cases) {
        f.ImgView->setScale(c.from);
        Wheel(c.delta);
        EXPECT_NEAR(f.ImgView->scale(), c.to, 1e-9) << c.from << " " << c.delta;
    }
}

TEST_F(PageTest, HidingThroughTheShowBoxAndTheList) {
    // Started with no list, the page holds the two samples, and the second is current.
    TFrmPrinterMain& f = Start();  // the two samples
    ASSERT_EQ(f.Pictures().size(), 2u);
    Layer* first = f.Pictures()[0].layer;
    Layer* second = f.Pictures()[1].layer;
    // Hide the current (second) picture.
    ASSERT_EQ(f.CurrentLayer(), second);
    f.TeChkBox_Show->click();
    EXPECT_FALSE(f.Pictures()[1].shown);
    EXPECT_FALSE(second->visible());
    EXPECT_EQ(f.CurrentLayer(), nullptr);
    EXPECT_FALSE(f.SelectionFrame()->visible());
    // Choosing the first in the list selects it and ticks the box.
    f.TeList_Map->setCurrentRow(0);
    f.TeList_MapClick();
    EXPECT_EQ(f.CurrentLayer(), first);
    EXPECT_TRUE(f.TeChkBox_Show->isChecked());
    // Choosing the hidden one fills the boxes with its rectangle and leaves nothing current.
    f.TeList_Map->setCurrentRow(1);
    f.TeList_MapClick();
    EXPECT_EQ(f.CurrentLayer(), nullptr);
    EXPECT_FALSE(f.TeChkBox_Show->isChecked());
    EXPECT_EQ(f.Ed_Map_X->text(), QString::number(static_cast<int>(second->location().left())));
    // Unticking with nothing current does nothing; ticking shows and selects it again.
    f.TeChkBox_Show->click();
    EXPECT_TRUE(f.Pictures()[1].shown);
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(f.CurrentLayer(), second);
    // A shown picture chosen in the list with nothing current: unticking leaves it showing
    // and the box ticked.
    f.SelectLayer(nullptr);
    ASSERT_TRUE(f.TeChkBox_Show->isChecked());
    f.TeChkBox_Show->click();
    EXPECT_TRUE(f.Pictures()[1].shown);
    EXPECT_TRUE(second->visible());
    EXPECT_TRUE(f.TeChkBox_Show->isChecked());
}

TEST_F(PageTest, ClicksChooseTheListEntryWhateverTheButton) {
    TFrmPrinterMain& f = Start();
    Layer* first = f.Pictures()[0].layer;
    Layer* second = f.Pictures()[1].layer;
    // Move them apart so each can be hit.
    first->setLocation(QRectF(100, 100, 400, 300));
    second->setLocation(QRectF(2000, 1000, 400, 300));
    f.SelectLayer(nullptr);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton, Qt::MiddleButton}) {
        SendMouse(f.ImgView, QEvent::MouseButtonPress, QPointF(200, 200), button);
        SendMouse(f.ImgView, QEvent::MouseButtonRelease, QPointF(200, 200), button);
        EXPECT_EQ(f.CurrentLayer(), first) << button;
        EXPECT_EQ(f.TeList_Map->currentRow(), 0) << button;
        // The second picture and row 1 are restored each round, so each button's click must change
        // both the current layer and the row.
        f.SelectLayer(second);
        f.TeList_Map->setCurrentRow(1);
    }
    // A left click on the empty canvas deselects; the list stays on the picture.
    SendMouse(f.ImgView, QEvent::MouseButtonPress, QPointF(1500, 2500));
    SendMouse(f.ImgView, QEvent::MouseButtonRelease, QPointF(1500, 2500));
    EXPECT_EQ(f.CurrentLayer(), nullptr);
    EXPECT_EQ(f.TeList_Map->currentRow(), 1);
}

TEST_F(PageTest, KeysThatMoveTheListEntryMakeItsPictureCurrent) {
    WriteJpeg(Path("c.jpg"), 30, 20, 0x808080);
    TFrmPrinterMain& f = Start();  // sample01.jpg, sample02.jpg
    f.AddListedPicture("c.jpg");
    for (int i = 0; i < 3; ++i)
        f.Pictures()[i].layer->setLocation(QRectF(100 + 1000 * i, 100 + 10 * i, 300 + i, 200 + i));
    // The list must have focus for the key clicks to reach it.
    f.TeList_Map->setFocus();
    const struct {
        const char* name;
        std::function<void()> key;
        int row;
    } moves[] = {
        {"up", [&] { QTest::keyClick(f.TeList_Map, Qt::Key_Up); }, 1},
        {"home", [&] { QTest::keyClick(f.TeList_Map, Qt::Key_Home); }, 0},
        {"end", [&] { QTest::keyClick(f.TeList_Map, Qt::Key_End); }, 2},
        {"type a name", [&] { QTest::keyClicks(f.TeList_Map, "sample02"); }, 1},
        {"down", [&] { QTest::keyClick(f.TeList_Map, Qt::Key_Down); }, 2},
    };
    // c.jpg was added last, so the keys start from row 2.
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        m.key();
        ASSERT_EQ(f.TeList_Map->currentRow(), m.row);
        EXPECT_EQ(f.CurrentLayer(), f.Pictures()[m.row].layer);
        EXPECT_EQ(f.SelectionFrame()->childLayer(), f.Pictures()[m.row].layer);
        EXPECT_EQ(f.Ed_Map_X->text(), QString::number(100 + 1000 * m.row));
        EXPECT_EQ(f.Ed_Map_W->text(), QString::number(300 + m.row));
    }
    // "删除" takes the highlighted picture, and nothing is highlighted or current afterwards.
    QTest::keyClick(f.TeList_Map, Qt::Key_Home);
    f.findChild<QPushButton*>("TeButton1")->click();
    ASSERT_EQ(f.Pictures().size(), 2u);
    EXPECT_EQ(f.Pictures()[0].name, "sample02.jpg");
    EXPECT_EQ(f.Pictures()[1].name, "c.jpg");
    EXPECT_EQ(f.TeList_Map->currentRow(), -1);
    EXPECT_EQ(f.CurrentLayer(), nullptr);
    // From no entry the list's first key lands on its first entry: that picture is current.
    QTest::keyClick(f.TeList_Map, Qt::Key_End);
    ASSERT_EQ(f.TeList_Map->currentRow(), 0);
    EXPECT_EQ(f.CurrentLayer(), f.Pictures()[0].layer);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(PageTest, NewPageCancelChangesNothingAndOkEmptiesThePage) {
    TFrmPrinterMain& f = Start();
    // Queues a click on the dialog's OK or Cancel button on a zero timer, then opens the dialog,
    // so the answer arrives while Btn_NewPrintClick waits.
    auto Answer = [&](bool ok) {
        QTimer::singleShot(0, [&f, ok] {
            if (ok)
                f.FrmPrintMapSize->TeButton1Click();
            else
                f.FrmPrintMapSize->TeButton2Click();
        });
        f.Btn_NewPrintClick();
    };
    Answer(false);
    EXPECT_EQ(f.Pictures().size(), 2u);
    EXPECT_EQ(f.TeList_Map->count(), 2);
    EXPECT_NE(f.CurrentLayer(), nullptr);
    // The scale is changed here so the test can see OK set it back to 0.15.
    f.ImgView->setScale(2.0);
    Answer(true);
    EXPECT_EQ(f.Pictures().size(), 0u);
    EXPECT_EQ(f.TeList_Map->count(), 0);
    // OK removes every layer, the sizing frame included.
    EXPECT_EQ(f.ImgView->layerCount(), 0);
    EXPECT_EQ(f.ImgView->canvasSize(), QSize(3975, 2887));
    EXPECT_EQ(f.ImgView->bitmap().at(0, 0), 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(f.ImgView->scale(), 0.15);
    EXPECT_FALSE(f.TeChkBox_Show->isChecked());
    EXPECT_TRUE(f.Ed_Map_W->text().isEmpty());
    EXPECT_FALSE(f.FrmPrintMapSize->Btn_MapSizeLst->isEditable());
    // Pictures can be added to the new page.
    f.AddSamplePicture("sample/sample01.jpg");
    EXPECT_EQ(f.Pictures().size(), 1u);
}

}  // namespace
}  // namespace mv::testing
