// The layer panel's buttons on pictures with known rectangles.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <optional>
#include <QListWidget>
#include <QPushButton>

#include "core/transform.h"
#include "printer/printmapsize.h"
#include "printerfixture.h"

namespace mv::testing {
namespace {

class PanelTest : public PrinterTest {
  protected:
    // Three 30 x 20 pictures of different colours on an empty page; picture 0 current.
    TFrmPrinterMain& ThreePictures() {
        // The bitmaps are 30 x 20, so each listed picture is placed at twice that size, 60 x 40;
        // the first case's restore expects that size.
        WriteBmp(Path("a.bmp"), 30, 20, 0xFF0000);
        WriteBmp(Path("b.bmp"), 30, 20, 0x00FF00);
        WriteBmp(Path("c.bmp"), 30, 20, 0x0000FF);
        WriteList("Skin=0\r\nTemp=0\r\na.bmp\r\nb.bmp\r\nc.bmp\r\n");
        // After the list loads, the last listed picture is the current one, so Choose(0) is needed
        // to make picture 0 current for the cases that act on it.
        TFrmPrinterMain& f = Start({"OpenList.txt"});
        Choose(0);
        return f;
    }
    // Sets the row first and then runs the list's click handler, as a click on that entry would.
    void Choose(int i) {
        form_->TeList_Map->setCurrentRow(i);
        form_->TeList_MapClick();
    }
    // The button is found by its object name; if the name is missing, the current test fails and
    // reports that name instead of dereferencing null.
    void Click(const char* button) {
        auto* b = form_->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    QRectF Rect(int i) const { return form_->Pictures()[i].layer->location(); }
    // When i is the current picture, ShowLayerBounds runs so that the frame and boxes match the
    // new rectangle before any button reads them.
    void SetRect(int i, QRectF r) {
        form_->Pictures()[i].layer->setLocation(r);
        if (form_->CurrentIndex() == i) form_->ShowLayerBounds();
    }
};

TEST_F(PanelTest, SizeButtons) {
    TFrmPrinterMain& f = ThreePictures();
    // Btn_4 gives 1800 x 1350, with the long side along the picture's longer side, and a square
    // counts as landscape; Btn_5 gives 1440 x 1920 for a portrait picture. The top-left corner
    // stays put. The boxes hold whole numbers, so TeButton5 applied to 10.7,20,30.9,40 gives
    // 10,20,30,40. Restore gives the first size, 60 x 40, with its top-left corner at 1987,1443,
    // which is half of the 3975 x 2887 page truncated.
    struct {
        const char* name;
        QRectF before;
        const char* button;
        QString w, h;  // boxes typed before the click; empty = as filled by the selection
        QRectF after;
    } cases[] = {
        {"4寸 landscape", {100, 50, 640, 480}, "Btn_4", "", "", {100, 50, 1800, 1350}},
        {"4寸 portrait", {100, 50, 480, 640}, "Btn_4", "", "", {100, 50, 1350, 1800}},
        {"4寸 square", {100, 50, 500, 500}, "Btn_4", "", "", {100, 50, 1800, 1350}},
        {"5寸 portrait", {0, 0, 1000, 2000}, "Btn_5", "", "", {0, 0, 1440, 1920}},
        {"size keeps the corner", {10, 20, 30, 40}, "Btn_EditXY", "300", "200", {10, 20, 300, 200}},
        {"position keeps whole pixels", {10.7, 20, 30.9, 40}, "TeButton5", "", "", {10, 20, 30, 40}},
        {"restore puts the first size at the canvas centre", {5, 5, 1800, 1350}, "TeButton2", "", "",
         {1987, 1443, 60, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own rectangle, so no case depends on the one before it.
        // SetRect also refills the boxes, and an empty w or h relies on that.
        SetRect(0, c.before);
        if (!c.w.isEmpty()) f.Ed_Map_W->setText(c.w);
        if (!c.h.isEmpty()) f.Ed_Map_H->setText(c.h);
        Click(c.button);
        EXPECT_EQ(Rect(0), c.after);
        // Every button leaves picture 0 current and the sizing frame on its layer.
        EXPECT_EQ(f.CurrentLayer(), f.Pictures()[0].layer);
        EXPECT_EQ(f.SelectionFrame()->childLayer(), f.Pictures()[0].layer);
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    // The restore case runs last, so the width box still holds the 60 it wrote.
    EXPECT_EQ(f.Ed_Map_W->text(), "60");  // restore wrote the first size
}

TEST_F(PanelTest, BadNumbersInTheBoxesChangeNothing) {
    TFrmPrinterMain& f = ThreePictures();
    const QRectF start(100, 100, 50, 40);
    // From these cases, sizes must be whole numbers from 1 to 100000 and positions whole numbers
    // from -100000 to 100000. Empty, negative, fractional or non-numeric text is refused, and so
    // is one past a bound. Btn_4 and Btn_5 read the boxes too, so one bad box stops them as well.
    struct {
        QLineEdit* box;
        QString text;
        const char* button;
        bool accepted;
    } cases[] = {
        {f.Ed_Map_W, "", "Btn_EditXY", false},       {f.Ed_Map_W, "0", "Btn_EditXY", false},
        {f.Ed_Map_H, "-5", "Btn_EditXY", false},     {f.Ed_Map_W, "abc", "Btn_EditXY", false},
        {f.Ed_Map_W, "100001", "Btn_EditXY", false}, {f.Ed_Map_W, "100000", "Btn_EditXY", true},
        {f.Ed_Map_X, "", "TeButton5", false},        {f.Ed_Map_Y, "1.5", "TeButton5", false},
        {f.Ed_Map_X, "-100000", "TeButton5", true},  {f.Ed_Map_Y, "100001", "TeButton5", false},
        {f.Ed_Map_H, "", "Btn_4", false},            {f.Ed_Map_W, "x", "Btn_5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.box->objectName() + "=" + c.text + " " + c.button).toStdString());
        SetRect(0, start);
        // messages_ is cleared each round, so the count below covers this case alone.
        messages_.clear();
        c.box->setText(c.text);
        Click(c.button);
        // A refused value gives exactly one message, and an accepted value gives none.
        EXPECT_EQ(messages_.size(), c.accepted ? 0 : 1);
        if (!c.accepted) {
            EXPECT_EQ(Rect(0), start);
            EXPECT_EQ(c.box->text(), c.text);  // nothing is written into the box
        } else {
            // An accepted value must move or resize the picture away from 100,100,50,40.
            EXPECT_NE(Rect(0), start);
        }
    }
}

TEST_F(PanelTest, FlipsAndTurnsChangeTheBitmapAndTurnTheRectangle) {
    TFrmPrinterMain& f = ThreePictures();
    auto* layer = qobject_cast<BitmapLayer*>(f.Pictures()[0].layer);
    // Pixel i holds the value i under full alpha, so every pixel differs and any turn or mirror
    // shows up as a different pixel order.
    Bitmap32 numbered(6, 4);
    for (int i = 0; i < 24; ++i) numbered.data()[i] = 0xFF000000u | static_cast<uint32_t>(i);
    layer->setBitmap(numbered);
    // This rectangle is 600 x 400, centred at 400,300. A clockwise quarter turn gives 400 x 600
    // about the same centre, (200,0)-(600,600), and the width box then reads 400.
    SetRect(0, QRectF(QPointF(100, 100), QPointF(700, 500)));
    Click("TeButton3");  // clockwise
    EXPECT_EQ(Rect(0), QRectF(QPointF(200, 0), QPointF(600, 600)));
    EXPECT_EQ(layer->bitmap(), Rotate90Clockwise(numbered));
    EXPECT_EQ(f.Ed_Map_W->text(), "400");
    EXPECT_EQ(f.SelectionFrame()->location(), Rect(0));
    // TeButton4 turns counter-clockwise and undoes the turn exactly, in both rectangle and pixels.
    Click("TeButton4");  // back
    EXPECT_EQ(Rect(0), QRectF(QPointF(100, 100), QPointF(700, 500)));
    EXPECT_EQ(layer->bitmap(), numbered);
    // TeButton7 mirrors left to right and TeButton6 top to bottom. The mirrors are checked
    // cumulatively, and neither changes the rectangle.
    Click("TeButton7");
    Bitmap32 mirrored = numbered;
    FlipHorizontal(mirrored);
    EXPECT_EQ(layer->bitmap(), mirrored);
    Click("TeButton6");
    FlipVertical(mirrored);
    EXPECT_EQ(layer->bitmap(), mirrored);
    EXPECT_EQ(Rect(0), QRectF(QPointF(100, 100), QPointF(700, 500)));
}

TEST_F(PanelTest, RestoreAfterTurnsKeepsTheBitmapsProportions) {
    TFrmPrinterMain& f = ThreePictures();
    // The file is written after the page is open; AddListedPicture reads it when called.
    WriteBmp(Path("wide.bmp"), 32, 24, 0x336699);  // first size 64 x 48
    const struct {
        const char* turns;  // R clockwise, L counter-clockwise
        // The restored size is twice the bitmap's current size. An odd net number of quarter turns
        // gives 48 x 64 and an even number gives 64 x 48; for example, "LLR" nets one left turn.
        QSizeF restored;
    } cases[] = {
        {"", {64, 48}},   {"R", {48, 64}},   {"RR", {64, 48}},  {"RRR", {48, 64}},
        {"L", {48, 64}},  {"LL", {64, 48}},  {"LLL", {48, 64}}, {"RRRR", {64, 48}},
        {"RL", {64, 48}}, {"LLR", {48, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        // Each case adds a fresh copy that becomes the last and current picture, so turns from
        // earlier cases do not carry over.
        f.AddListedPicture("wide.bmp");
        const int i = static_cast<int>(f.Pictures().size()) - 1;
        ASSERT_EQ(f.CurrentIndex(), i);
        for (const char* t = c.turns; *t; ++t) Click(*t == 'R' ? "TeButton3" : "TeButton4");
        Click("TeButton2");
        EXPECT_EQ(Rect(i), QRectF(QPointF(1987, 1443), c.restored));
        const Bitmap32& bitmap = f.Pictures()[i].layer->bitmap();
        EXPECT_EQ(QSizeF(bitmap.width() * 2, bitmap.height() * 2), c.restored);
        EXPECT_EQ(f.Ed_Map_W->text(), QString::number(c.restored.width()));
        EXPECT_EQ(f.Ed_Map_H->text(), QString::number(c.restored.height()));
        EXPECT_EQ(f.SelectionFrame()->childLayer(), f.Pictures()[i].layer);
    }
}

// "复原" gives the first placement's size, which fits the 3975 x 2887 page; after a quarter
// turn it is the turned picture that must fit.
TEST_F(PanelTest, RestoreFitsThePageAlsoAfterATurn) {
    TFrmPrinterMain& f = ThreePictures();
    // Listed 1900 x 1000 doubles to 3800 x 2000, which fits. Turned, it is 2000 x 3800, which is
    // too tall, so it becomes 2887 high and 2000 * 2887 / 3800 = 1519.47 wide, giving 1519. Opened
    // 4000 x 1000 keeps its pixel size: 3975 wide gives 993.75 high, giving 994. Turned, 2887 high
    // gives 721.75 wide, giving 722. Results are rounded to the nearest pixel.
    const struct {
        int w, h;
        bool listed;  // else added like an opened picture: its pixel size when over 1600 wide
        QSizeF first, turned;
    } cases[] = {
        {320, 240, true, {640, 480}, {480, 640}},
        {1900, 1000, true, {3800, 2000}, {1519, 2887}},
        {2400, 1600, true, {3975, 2650}, {1925, 2887}},
        {4000, 1000, false, {3975, 994}, {722, 2887}},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("p%1x%2.jpg").arg(c.w).arg(c.h);
        SCOPED_TRACE(name.toStdString());
        WriteJpeg(Path(name), c.w, c.h, 0x336699);
        if (c.listed)
            f.AddListedPicture(name);
        else
            f.AddSamplePicture(name);
        const int i = static_cast<int>(f.Pictures().size()) - 1;
        ASSERT_EQ(f.CurrentIndex(), i);
        EXPECT_EQ(Rect(i).size(), c.first);
        EXPECT_EQ(f.Pictures()[i].firstSize, c.first);
        // The picture is moved and shrunk first, so the restore below has to change it.
        SetRect(i, QRectF(10, 10, 50, 60));
        Click("TeButton2");
        EXPECT_EQ(Rect(i), QRectF(QPointF(1987, 1443), c.first));
        // One clockwise turn, then a restore: the turned picture is fitted again rather than the
        // first size being reused.
        Click("TeButton3");
        Click("TeButton2");
        EXPECT_EQ(Rect(i), QRectF(QPointF(1987, 1443), c.turned));
        EXPECT_EQ(f.Ed_Map_W->text(), QString::number(c.turned.width()));
        EXPECT_EQ(f.Ed_Map_H->text(), QString::number(c.turned.height()));
    }
}

TEST_F(PanelTest, AlignmentMovesTickedShownOthersOnly) {
    TFrmPrinterMain& f = ThreePictures();
    WriteBmp(Path("d.bmp"), 30, 20, 0xFFFF00);
    f.AddListedPicture("d.bmp");
    const QRectF current(500, 500, 300, 200);
    // Entry 0 is unused, because picture 0 is set to current in each round.
    const QRectF others[] = {{}, {10, 20, 100, 50}, {900, 40, 60, 70}, {1200, 1300, 80, 90}};
    struct {
        const char* button;
        QRectF one, two;  // pictures 1 and 2 afterwards
    } cases[] = {
        {"TeButton10", {10, 500, 100, 50}, {900, 500, 60, 70}},
        {"TeButton11", {10, 650, 100, 50}, {900, 630, 60, 70}},
        {"TeButton8", {500, 20, 100, 50}, {500, 40, 60, 70}},
        {"TeButton9", {700, 20, 100, 50}, {740, 40, 60, 70}},
        {"TeButton12", {10, 20, 100, 200}, {900, 40, 60, 200}},
        {"TeButton13", {10, 20, 300, 50}, {900, 40, 300, 70}},
    };
    // All four are ticked, the current picture included, and the current picture never moves.
    for (int i = 0; i < 4; ++i) f.TeList_Map->item(i)->setCheckState(Qt::Checked);
    // Picture 3 is ticked but hidden.
    Choose(3);
    f.TeChkBox_Show->click();
    ASSERT_FALSE(f.Pictures()[3].shown);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The others are reset in each case, because each alignment moves them.
        for (int i = 1; i < 4; ++i) SetRect(i, others[i]);
        // Choose(3) left picture 3 chosen, so picture 0 is chosen again before its rectangle is
        // set.
        Choose(0);
        SetRect(0, current);
        Click(c.button);
        EXPECT_EQ(Rect(0), current);
        EXPECT_EQ(Rect(1), c.one);
        EXPECT_EQ(Rect(2), c.two);
        EXPECT_EQ(Rect(3), others[3]);
    }
    // Unticked pictures stay.
    f.TeList_Map->item(2)->setCheckState(Qt::Unchecked);
    // Picture 2 is set back to its starting rectangle so that a move by TeButton10 would show.
    SetRect(2, others[2]);
    Click("TeButton10");
    EXPECT_EQ(Rect(2), others[2]);
}

TEST_F(PanelTest, DeleteRemovesExactlyTheChosenPicture) {
    TFrmPrinterMain& f = ThreePictures();
    f.Pictures();
    Choose(1);
    // The first size of c.bmp is recorded, to check that it moves with its picture when the entry
    // before it goes.
    const QSizeF keptFirst = f.Pictures()[2].firstSize;
    Click("TeButton1");
    ASSERT_EQ(f.Pictures().size(), 2u);
    EXPECT_EQ(f.Pictures()[0].name, "a.bmp");
    EXPECT_EQ(f.Pictures()[1].name, "c.bmp");
    EXPECT_EQ(f.Pictures()[1].firstSize, keptFirst);
    EXPECT_EQ(f.TeList_Map->count(), 2);
    EXPECT_EQ(f.TeList_Map->item(1)->text(), "c.bmp");
    // The frame is still a layer on the canvas even though nothing is current.
    EXPECT_EQ(f.ImgView->layerCount(), 3);  // two pictures and the frame
    EXPECT_EQ(f.CurrentLayer(), nullptr);
    // Nothing current: every button does nothing.
    for (const char* b : {"TeButton1", "TeButton2", "Btn_4", "TeButton3", "TeButton10"}) Click(b);
    EXPECT_EQ(f.Pictures().size(), 2u);
    // Deleting leaves nothing current, so the first entry is chosen again before each delete until
    // the page is empty.
    Choose(0);
    Click("TeButton1");
    Choose(0);
    Click("TeButton1");
    EXPECT_TRUE(f.Pictures().empty());
    EXPECT_EQ(f.TeList_Map->count(), 0);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(PanelTest, BoxesAndStatusFollowEveryChangeOfTheCurrentPicture) {
    TFrmPrinterMain& f = ThreePictures();
    SetRect(1, QRectF(2000, 1000, 400, 300));
    SetRect(2, QRectF(100, 2000, 200, 100));
    // Shown reads the four boxes and the status panel in the same order that Of builds them.
    auto Shown = [&] {
        return QStringList{f.Ed_Map_W->text(), f.Ed_Map_H->text(), f.Ed_Map_X->text(),
                           f.Ed_Map_Y->text(), f.TeSatBar_Panel3->text()};
    };
    // Of truncates each value to an int. The status text gives X and Y, then 长 with the height and
    // 宽 with the width.
    auto Of = [](QRectF r) {
        auto n = [](double v) { return QString::number(static_cast<int>(v)); };
        return QStringList{n(r.width()), n(r.height()), n(r.left()), n(r.top()),
                           QString("X：%1  Y:%2  长:%3  宽:%4")
                               .arg(n(r.left()), n(r.top()), n(r.height()), n(r.width()))};
    };
    const QStringList none{"", "", "", "", ""};
    const struct {
        const char* name;
        std::function<void()> act;
        std::optional<QRectF> shows;  // none: every box and the panel empty
    } steps[] = {
        {"复原 moves the picture to the canvas centre", [&] { Click("TeButton2"); },
         QRectF(1987, 1443, 60, 40)},
        {"right-click selects", [&] {
             // 2200,1150 lies inside picture 1's rectangle, 2000,1000,400,300.
             SendMouse(f.ImgView, QEvent::MouseButtonPress, QPointF(2200, 1150), Qt::RightButton);
             SendMouse(f.ImgView, QEvent::MouseButtonRelease, QPointF(2200, 1150), Qt::RightButton);
         }, QRectF(2000, 1000, 400, 300)},
        {"删除 leaves nothing current", [&] { Click("TeButton1"); }, std::nullopt},
        {"choosing in the list", [&] { Choose(1); }, QRectF(100, 2000, 200, 100)},
        {"新建", [&] {
             // The zero-delay timer fires only once control reaches an event loop, so the OK
             // answer reaches the size dialog while Btn_NewPrintClick is waiting on it.
             QTimer::singleShot(0, [&f] { f.FrmPrintMapSize->TeButton1Click(); });
             f.Btn_NewPrintClick();
         }, std::nullopt},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(Shown(), s.shows ? Of(*s.shows) : none);
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

}  // namespace
}  // namespace mv::testing
