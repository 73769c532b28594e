// Picture list and browsing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <map>
#include <string>

#include "core/codec.h"
#include "core/effecttable.h"
#include "platform/dialogs.h"
#include "platform/theme.h"
#include "studio/pictures.h"
#include "studio/scratchfiles.h"
#include "tests/core/samplefiles.h"
#include "tests/studio/picturelists.h"

namespace mv {
namespace {

struct StepCase {
    PictureStep step;
    int selected, count;
    PictureBrowse expected;
};

TEST(PictureBrowsing, StepsWrapAndSetTheButtons) {
    constexpr bool T = true, F = false;
    const StepCase cases[] = {
        {PictureStep::First, 3, 5, {0, F, F, T, T}},
        {PictureStep::Last, -1, 5, {4, T, T, F, F}},
        {PictureStep::Next, -1, 5, {0, F, F, T, T}},
        {PictureStep::Next, 4, 5, {0, F, F, T, T}},  // wraps
        {PictureStep::Next, 3, 5, {4, T, T, F, F}},
        {PictureStep::Next, 1, 5, {2, T, T, T, T}},
        {PictureStep::Prev, -1, 5, {4, T, T, F, F}},
        {PictureStep::Prev, 0, 5, {4, T, T, F, F}},  // wraps
        {PictureStep::Prev, 1, 5, {0, F, F, T, T}},
        {PictureStep::Prev, 3, 5, {2, T, T, T, T}},
        {PictureStep::Next, 0, 1, {0, F, F, T, T}},
        {PictureStep::Prev, 0, 1, {0, T, T, F, F}},
        {PictureStep::Next, 0, 2, {1, T, T, F, F}},
        {PictureStep::Prev, 1, 2, {0, F, F, T, T}},
    };
    for (const StepCase& c : cases) {
        const PictureBrowse b = BrowsePictureStep(c.step, c.selected, c.count);
        SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(c.step) << " from "
                                        << c.selected << " of " << c.count);
        EXPECT_EQ(b.entry, c.expected.entry);
        EXPECT_EQ(b.first, c.expected.first);
        EXPECT_EQ(b.prev, c.expected.prev);
        EXPECT_EQ(b.next, c.expected.next);
        EXPECT_EQ(b.last, c.expected.last);
    }
}

// ---- the picture lists in the studio ----

TEST_F(PictureLists, AddingSelectsTheFirstNewFileInBothLists) {
    TestForm& f = Start();
    ASSERT_EQ(f.TePic_Main_list->count(), 0);
    Choose({});  // cancel on an empty list changes nothing
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    EXPECT_EQ(f.TePic_Main_list->count(), 0);
    EXPECT_EQ(filter_, QStringLiteral("All (*.jpg;*.jpeg;*.bmp;)|*.jpg;*.jpeg;*.bmp;|JPEG Image "
                                      "File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
                                      "Bitmaps (*.bmp)|*.bmp"));

    const QString a = Picture("a.bmp", 8, 6), b = Picture("b.bmp", 6, 8);
    Choose({a, b});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    for (QListWidget* list : {f.TePic_Main_list, f.TePic_Main_listShu}) {
        EXPECT_EQ(Entries(list), J(QStringList{a, b}));
        EXPECT_EQ(Selected(list), QList<int>{0});
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    }
    Choose({b, a, a});  // duplicates stand twice; from the portrait sheet too
    QTest::mouseClick(f.TeButton28, Qt::LeftButton);
    for (QListWidget* list : {f.TePic_Main_list, f.TePic_Main_listShu}) {
        EXPECT_EQ(Entries(list), J(QStringList{a, b, b, a, a}));
        EXPECT_EQ(Selected(list), QList<int>{2});
    }
    Choose({});  // cancel on a non-empty list: nothing selected
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    EXPECT_EQ(f.TePic_Main_list->count(), 5);
    EXPECT_TRUE(Selected(f.TePic_Main_list).isEmpty());
    EXPECT_TRUE(Selected(f.TePic_Main_listShu).isEmpty());
    EXPECT_TRUE(f.FPictureCache.empty());  // adding opens nothing
    EXPECT_EQ(f.Btn_Pic_Load->toolTip(), QStringLiteral("载入图片"));
}

// Row tops and heights of a list, one "top+height" per row, so a failure prints them.
std::string RowRects(QListWidget* list) {
    std::string out;
    for (int i = 0; i < list->count(); ++i) {
        const QRect r = list->visualItemRect(list->item(i));
        out += std::to_string(r.top()) + "+" + std::to_string(r.height()) + " ";
    }
    return out;
}

// As the program starts: the stored skin is shown before the window exists, and a row's
// place may be asked for before the window is on screen.
TEST_F(PictureLists, RestoredRowsStandOnTheSkinsPitchLikeAddedOnes) {
    QStringList restored;
    for (int i = 0; i < 4; ++i) restored << Picture(QString("r%1.bmp").arg(i), 8 + i, 6);
    WriteAll(Path("SelectFile.txt"), restored.join("\r\n").toUtf8());
    ThemeEngine stored;
    TfrmBasicMainForm::ShowStoredSkin(stored, ProgramDir());
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    TestForm& f = Start();
    for (QListWidget* list : {f.TePic_Main_list, f.TePic_Main_listShu}) RowRects(list);
    f.show();
    QTest::qWait(20);
    std::map<QListWidget*, int> restoredHeight;
    for (QListWidget* list : {f.TePic_Main_list, f.TePic_Main_listShu}) {
        SCOPED_TRACE(list->objectName().toStdString() + ": " + RowRects(list));
        ASSERT_EQ(list->count(), 4);
        const int height = list->visualItemRect(list->item(0)).height();
        EXPECT_GT(height, QFontMetrics(list->font()).height()) << "the skin's row padding";
        for (int i = 1; i < list->count(); ++i) {
            const QRect above = list->visualItemRect(list->item(i - 1));
            const QRect row = list->visualItemRect(list->item(i));
            EXPECT_EQ(row.height(), height);
            EXPECT_EQ(row.top(), above.bottom() + 1) << "row " << i << " overlaps or gaps";
        }
        restoredHeight[list] = height;
    }
    // Rows added later stand on the same pitch, and the restored ones stay where they were.
    const std::string before = RowRects(f.TePic_Main_list);
    Choose({Picture("added.bmp", 12, 6)});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    QTest::qWait(20);
    for (QListWidget* list : {f.TePic_Main_list, f.TePic_Main_listShu}) {
        SCOPED_TRACE(list->objectName().toStdString() + ": " + RowRects(list));
        const QRect last = list->visualItemRect(list->item(3));
        const QRect added = list->visualItemRect(list->item(4));
        EXPECT_EQ(added.height(), restoredHeight[list]);
        EXPECT_EQ(added.top(), last.bottom() + 1);
    }
    EXPECT_EQ(RowRects(f.TePic_Main_list).substr(0, before.size()), before);
}

TEST_F(PictureLists, DeleteTickedAndDeleteAllAskFirst) {
    TestForm& f = Start();
    QStringList files;
    for (int i = 0; i < 5; ++i) files << Picture(QStringLiteral("p%1.bmp").arg(i), 4 + i, 3);
    Choose(files);
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    f.TePic_Main_list->item(1)->setCheckState(Qt::Checked);
    f.TePic_Main_list->item(3)->setCheckState(Qt::Checked);
    f.TePic_Main_listShu->item(4)->setCheckState(Qt::Checked);

    answer_ = MessageBox::kNo;
    QTest::mouseClick(f.TeBtn_DeleteFile, Qt::LeftButton);
    EXPECT_EQ(messages_, QStringList{"真的要删除打钩的图片吗？"});
    EXPECT_EQ(f.TePic_Main_list->count(), 5);

    answer_ = MessageBox::kYes;
    QTest::mouseClick(f.TeBtn_DeleteFile, Qt::LeftButton);  // the landscape ticks only
    const QStringList left{files[0], files[2], files[4]};
    EXPECT_EQ(Entries(f.TePic_Main_list), J(left));
    EXPECT_EQ(Entries(f.TePic_Main_listShu), J(left));
    QTest::mouseClick(f.TeButton29, Qt::LeftButton);  // the portrait tick on files[4]
    EXPECT_EQ(Entries(f.TePic_Main_list), J(QStringList{files[0], files[2]}));
    EXPECT_EQ(Entries(f.TePic_Main_listShu), J(QStringList{files[0], files[2]}));

    // One entry is enough for either button.
    f.TePic_Main_list->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(f.TeBtn_DeleteFile, Qt::LeftButton);
    ASSERT_EQ(Entries(f.TePic_Main_list), J({files[2]}));
    messages_.clear();
    QTest::mouseClick(f.TeButton30, Qt::LeftButton);
    EXPECT_EQ(messages_, QStringList{"真的要删除所有的图片吗？"});
    EXPECT_EQ(f.TePic_Main_list->count(), 0);
    EXPECT_EQ(f.TePic_Main_listShu->count(), 0);
    EXPECT_EQ(f.FCurrPic, -1);
    for (const QString& file : files) EXPECT_TRUE(QFile::exists(file));
    messages_.clear();
    QTest::mouseClick(f.TeButton1, Qt::LeftButton);  // an empty list asks nothing
    EXPECT_TRUE(messages_.isEmpty());
}

// "删除" of the shown entry: no neighbour becomes the current picture, so neither an
// unstacked effect nor "恢复到原图" loads a picture the user never opened, and the settings
// written at exit name none. Entries that stay keep their own selection.
TEST_F(PictureLists, DeletingTheShownEntrySelectsNoNeighbour) {
    for (const bool fromShu : {false, true}) {
        SCOPED_TRACE(fromShu ? "portrait list" : "landscape list");
        TestForm& f = Start();
        QStringList files;
        for (int i = 0; i < 5; ++i) {  // wide ones, or tall ones for the portrait list
            const int w = fromShu ? 30 + i : 60 + i, h = fromShu ? 60 : 30;
            files << Picture(QStringLiteral("d%1.bmp").arg(i), w, h);
        }
        Choose(files);
        QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
        QListWidget* own = fromShu ? f.TePic_Main_listShu : f.TePic_Main_list;
        QListWidget* other = fromShu ? f.TePic_Main_list : f.TePic_Main_listShu;
        QPushButton* remove = fromShu ? f.TeButton29 : f.TeBtn_DeleteFile;
        BitmapLayer* layer = fromShu ? f.FShuPicLayer : f.FHengPicLayer;
        // Clicked, as a user does: the entry becomes the current one and the selected one.
        auto open = [&](int row) {
            own->setCurrentRow(row);
            other->setCurrentRow(row);
            emit own->itemDoubleClicked(own->item(row));
        };

        // A delete that leaves the shown entry keeps it selected, in its new row.
        open(2);
        own->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(remove, Qt::LeftButton);
        ASSERT_EQ(Entries(own), J({files[1], files[2], files[3], files[4]}));
        EXPECT_EQ(Selected(own), QList<int>{1});
        EXPECT_EQ(Selected(other), QList<int>{1});

        // The shown entry goes: nothing else becomes selected.
        const Bitmap32 shown = layer->bitmap();
        ASSERT_EQ(shown.at(0, 0), 0xFF204060u + (fromShu ? 32 : 62));
        own->item(1)->setCheckState(Qt::Checked);
        own->item(3)->setCheckState(Qt::Checked);
        QTest::mouseClick(remove, Qt::LeftButton);
        ASSERT_EQ(Entries(own), J({files[1], files[3]}));
        EXPECT_TRUE(Selected(f.TePic_Main_list).isEmpty());
        EXPECT_TRUE(Selected(f.TePic_Main_listShu).isEmpty());
        EXPECT_TRUE(layer->bitmap() == shown) << std::hex << layer->bitmap().at(0, 0);

        fromShu ? f.Img_TxShuNullDblClick() : f.Img_TxNullDblClick();
        EXPECT_TRUE(layer->bitmap() == shown) << std::hex << layer->bitmap().at(0, 0);
        fromShu ? f.ShowTXShuPage(1) : f.ShowTXPage(1);
        const QString effect = (fromShu ? f.TXShuPageNames : f.TXPageNames)[0];
        fromShu ? f.ApplyTXShu(0) : f.ApplyTX(0);
        Bitmap32 expected = shown;
        ApplyTXByName(effect.toStdString(), expected);
        // On what is shown: nothing reloaded.
        EXPECT_TRUE(layer->bitmap() == expected) << std::hex << layer->bitmap().at(0, 0);
        EXPECT_EQ(messages_.size(), 2) << messages_.join("\n").toStdString();
        messages_.clear();

        Close();
        EXPECT_TRUE(ReadAll(Path("ZorvIni.ini")).contains("CurrPic=-1\r\n"));
        EXPECT_EQ(QString::fromUtf8(ReadAll(Path("SelectFile.txt"))),
                  files[1] + "\r\n" + files[3] + "\r\n");
        QFile::remove(Path("ZorvIni.ini"));
        QFile::remove(Path("SelectFile.txt"));
    }
}

// Only the current picture stays in memory; it goes when its entry goes.
TEST_F(PictureLists, CacheHoldsOnlyTheCurrentPicture) {
    TestForm& f = Start();
    const QStringList files{Picture("c0.bmp", 40, 30), Picture("c1.bmp", 50, 30),
                            Picture("c2.bmp", 60, 30)};
    Choose(files);
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    answer_ = MessageBox::kYes;
    for (int row : {0, 1}) Open(f.TePic_Main_list, row);
    ASSERT_EQ(f.FPictureCache.size(), 1u);
    EXPECT_EQ(f.FPictureCache.count(files[1]), 1u);

    f.TePic_Main_list->item(1)->setCheckState(Qt::Checked);
    QTest::mouseClick(f.TeBtn_DeleteFile, Qt::LeftButton);
    EXPECT_TRUE(f.FPictureCache.empty());

    Open(f.TePic_Main_list, 0);
    f.TePic_Main_list->item(1)->setCheckState(Qt::Checked);  // files[2], not the current one
    QTest::mouseClick(f.TeBtn_DeleteFile, Qt::LeftButton);
    EXPECT_EQ(f.FPictureCache.count(files[0]), 1u);
    QTest::mouseClick(f.TeButton1, Qt::LeftButton);
    EXPECT_TRUE(f.FPictureCache.empty());
}

// A JPEG is cached at the smallest scale that still covers both openings (1005 x 1005
// here), a smaller one whole; the file's own shape decides the sheet, also when the reduced
// picture came out square (1610 x 1609 at 4/8 is 805 x 805), and its place.
TEST_F(PictureLists, JpegsAreCachedAtTheLayerSizeAndOpenByTheirOwnShape) {
    ScreenInfo::setOverride({1280, 1024});
    TestForm& f = Start();
    auto jpeg = [this](const char* name, int w, int h) {
        Bitmap24 bmp(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bmp.setRgb(x, y, (x * 0x0B0D07u + y * 0x051309u) & 0xFFFFFF);
        const QString path = Path(QString::fromLatin1(name));
        WriteJpegFile(NativePath(path), bmp);
        return path;
    };
    const QString wide = jpeg("wide.jpg", 1610, 1609), small = jpeg("small.jpg", 700, 500);
    Choose({wide, small});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);

    Open(f.TePic_Main_listShu, 0);
    ASSERT_EQ(f.FPictureCache.count(wide), 1u);
    const CachedListPicture& cached = f.FPictureCache.at(wide);
    // The openings on this screen are 1005 x 800 and 800 x 1005: 5/8 of the file covers both.
    EXPECT_EQ(cached.width(), 1007);
    EXPECT_EQ(cached.height(), 1006);
    EXPECT_EQ(cached.FileWidth, 1610);
    EXPECT_EQ(cached.FileHeight, 1609);
    EXPECT_TRUE(static_cast<const Bitmap32&>(cached) ==
                ReadJpegFile32(NativePath(wide), 1005, 1005));
    EXPECT_EQ(f.TePgCon_Main->currentWidget(), f.TePgCon_Sheet_Edit);  // wide: landscape
    EXPECT_EQ(f.FZorvStyle, 1);
    EXPECT_TRUE(f.FHengPicLayer->bitmap() == StretchNearest(cached, 1005, 1004));

    Open(f.TePic_Main_list, 1);
    const Bitmap32 whole = ReadPictureFile(NativePath(small));
    EXPECT_TRUE(static_cast<const Bitmap32&>(f.FPictureCache.at(small)) == whole);
    EXPECT_TRUE(f.FHengPicLayer->bitmap() == StretchNearest(whole, 1120, 800));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A phone photo stored on its side (80 x 60) with Exif orientation 6 is 60 x 80 upright:
// opened from the landscape list it goes to the portrait sheet, upright.
TEST_F(PictureLists, PhotosStoredOnTheirSideOpenUpright) {
    TestForm& f = Start();
    const Bitmap32 upright = samples::Quarters(60, 80);
    const std::vector<uint8_t> jpeg =
        samples::WithApp1(EncodeJpeg(ToBitmap24(samples::StoredAs(upright, 6)), 95),
                          samples::ExifBlock(6, true));
    const QString photo = Path("phone.jpg");
    WriteFileAtomic(NativePath(photo), jpeg.data(), jpeg.size());
    Choose({photo});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);

    Open(f.TePic_Main_list, 0);
    EXPECT_EQ(f.TePgCon_Main->currentWidget(), f.TePgCon_Sheet_EditShu);
    EXPECT_EQ(f.FZorvStyle, 0);
    ASSERT_EQ(f.FPictureCache.count(photo), 1u);
    EXPECT_EQ(f.FPictureCache.at(photo).FileWidth, 60);
    EXPECT_EQ(f.FPictureCache.at(photo).FileHeight, 80);
    const Bitmap32& shown = f.FShuPicLayer->bitmap();
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            const uint32_t p = shown.at((2 * qx + 1) * shown.width() / 4,
                                        (2 * qy + 1) * shown.height() / 4);
            EXPECT_TRUE(samples::NearColour(p, samples::kQuarters[qy][qx]))
                << "quarter " << qx << "," << qy << std::hex << ": " << p;
        }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

struct PlaceCase {
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.screen.width(); }
    QSize screen;
    QRectF heng, shu;  // the 800 x 600 and 600 x 800 pictures
    QRectF square;     // the 500 x 500 one in the landscape view
};

class PicturePlaces : public PictureLists, public ::testing::WithParamInterface<PlaceCase> {};

// Opened by shape: a wide picture in the landscape view, a tall one switches to the portrait
// sheet with the same entry selected there, each at its own proportions over the opening.
TEST_P(PicturePlaces, OpenByShapeAtTheStandardPlace) {
    const PlaceCase& c = GetParam();
    ScreenInfo::setOverride(c.screen);
    TestForm& f = Start();
    const QString wide = Picture("wide.bmp", 800, 600), tall = Picture("tall.bmp", 600, 800),
                  square = Picture("square.bmp", 500, 500);
    Choose({wide, tall, square});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    const int heng = f.TePgCon_Main->indexOf(f.TePgCon_Sheet_Edit);
    const int shu = f.TePgCon_Main->indexOf(f.TePgCon_Sheet_EditShu);

    Open(f.TePic_Main_list, 0);
    EXPECT_EQ(f.FHengPicLayer->location(), c.heng);
    EXPECT_EQ(f.FHengPicLayer->bitmap().width(), c.heng.width());
    EXPECT_EQ(f.FHengPicLayer->bitmap().height(), c.heng.height());
    EXPECT_EQ(f.FHengPicLayer->bitmap().at(3, 3), 0xFF204060u + 800);
    EXPECT_EQ(f.FSelHengLayer, f.FHengPicLayer);
    EXPECT_EQ(f.FCurrPic, 1);
    EXPECT_EQ(f.FZorvStyle, 1);

    Open(f.TePic_Main_list, 1);
    EXPECT_EQ(f.FShuPicLayer->location(), c.shu);
    EXPECT_EQ(f.FShuPicLayer->bitmap().width(), c.shu.width());
    EXPECT_EQ(f.FShuPicLayer->bitmap().height(), c.shu.height());
    EXPECT_EQ(Selected(f.TePic_Main_listShu), QList<int>{1});
    EXPECT_EQ(f.FSelShuLayer, f.FShuPicLayer);
    EXPECT_FALSE(f.TePgCon_Main->isTabVisible(heng));
    EXPECT_TRUE(f.TePgCon_Main->isTabVisible(shu));
    EXPECT_EQ(f.TePgCon_Main->currentIndex(), shu);
    EXPECT_EQ(f.FZorvStyle, 0);

    // Back through the portrait list: the wide picture returns to the landscape sheet.
    Open(f.TePic_Main_listShu, 0);
    EXPECT_EQ(Selected(f.TePic_Main_list), QList<int>{0});
    EXPECT_TRUE(f.TePgCon_Main->isTabVisible(heng));
    EXPECT_FALSE(f.TePgCon_Main->isTabVisible(shu));
    EXPECT_EQ(f.FZorvStyle, 1);

    // A square picture opens in the view of its own list and is cached.
    f.FHengPicLayer->setBitmap(Bitmap32(2, 2));
    Open(f.TePic_Main_list, 2);
    EXPECT_EQ(f.FHengPicLayer->location(), c.square);
    EXPECT_EQ(f.FHengPicLayer->bitmap().width(), c.square.width());
    EXPECT_EQ(f.FHengPicLayer->bitmap().height(), c.square.height());
    EXPECT_EQ(f.FHengPicLayer->bitmap().at(0, 0), 0xFF204060u + 500);
    EXPECT_EQ(f.FPictureCache.count(square), 1u);
    EXPECT_EQ(f.TePgCon_Main->currentIndex(), heng);
    const Bitmap32 shuBefore = f.FShuPicLayer->bitmap();
    Open(f.TePic_Main_listShu, 2);
    EXPECT_EQ(f.FShuPicLayer->bitmap().at(0, 0), 0xFF204060u + 500);
    EXPECT_NE(f.FShuPicLayer->bitmap(), shuBefore);
    EXPECT_EQ(f.FZorvStyle, 1);  // no sheet switch
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

    // "复原" after a move and resize puts the layer back, with the sizing frame on it.
    f.FHengPicLayer->setLocation(QRectF(5, 5, 50, 50));
    f.SelectHengLayer(nullptr);
    QTest::mouseClick(f.TeButton8, Qt::LeftButton);
    EXPECT_EQ(f.FHengPicLayer->location(), c.square);
    EXPECT_EQ(f.FSelHengLayer, f.FHengPicLayer);
    EXPECT_EQ(f.FHengRubberBand->childLayer(), f.FHengPicLayer);
    f.SelectShuLayer(nullptr);
    QTest::mouseClick(f.TeButton32, Qt::LeftButton);
    EXPECT_EQ(f.FSelShuLayer, f.FShuPicLayer);
}

QRectF Edges(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// 4:3 pictures fill the opening of a 4:3 canvas as they always did; a layer holds no more of
// its picture than the canvas shows.
INSTANTIATE_TEST_SUITE_P(
    Screens, PicturePlaces,
    ::testing::Values(PlaceCase{{1024, 768}, Edges(112, 84, 916, 684), Edges(84, 112, 684, 916),
                                Edges(112, 0, 916, 768)},
                      PlaceCase{{800, 600}, Edges(88, 65, 712, 534), Edges(65, 88, 534, 712),
                                Edges(88, 0, 712, 600)},
                      PlaceCase{{1280, 1024}, Edges(109, 112, 1176, 912),
                                Edges(112, 109, 912, 1176), Edges(140, 10, 1145, 1015)},
                      PlaceCase{{1920, 1080}, Edges(210, 0, 1718, 1080), Edges(0, 210, 1080, 1718),
                                Edges(210, 0, 1718, 1080)}));

TEST_F(PictureLists, UnreadableOrVanishedPictureIsNamedAndChangesNothing) {
    TestForm& f = Start();
    const QString good = Picture("good.bmp", 40, 30);
    const QString bad = Path("bad.jpg");
    WriteAll(bad, "not a picture");
    const QString gone = Picture("gone.bmp", 40, 30);
    Choose({good, bad, gone});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    Open(f.TePic_Main_list, 0);
    const Bitmap32 before = f.FHengPicLayer->bitmap();
    QFile::remove(gone);
    for (int row : {1, 2}) {
        messages_.clear();
        Open(f.TePic_Main_list, row);
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].contains(row == 1 ? bad : gone)) << messages_[0].toStdString();
        EXPECT_EQ(f.FHengPicLayer->bitmap(), before);
        EXPECT_EQ(f.FPictureCache.size(), 1u);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy cursor is gone
}

// The hidden browse buttons: Next from the last entry wraps to the first.
TEST_F(PictureLists, HiddenBrowseButtonsStepAndWrap) {
    TestForm& f = Start();
    const char* const captions[] = {"最前", "上翻", "下翻", "最后"};
    QPushButton* const buttons[] = {f.Btn_Pic_First, f.Btn_Pic_Pre, f.Btn_Pic_Next, f.Btn_Pic_Last};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(buttons[i]->isHidden());
        EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(f.Btn_Pic_Next->toolTip(), QStringLiteral("下一幅图片"));
    Choose({Picture("x.bmp", 8, 6), Picture("y.bmp", 10, 6)});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    f.Btn_Pic_LastClick();
    EXPECT_EQ(Selected(f.TePic_Main_list), QList<int>{1});
    EXPECT_EQ(f.FHengPicLayer->bitmap().at(0, 0), 0xFF204060u + 10);
    EXPECT_FALSE(f.Btn_Pic_Next->isEnabled());
    f.Btn_Pic_NextClick();
    EXPECT_EQ(Selected(f.TePic_Main_list), QList<int>{0});
    EXPECT_EQ(f.FHengPicLayer->bitmap().at(0, 0), 0xFF204060u + 8);
    EXPECT_FALSE(f.Btn_Pic_First->isEnabled());
    EXPECT_TRUE(f.Btn_Pic_Last->isEnabled());
}

}  // namespace
}  // namespace mv
