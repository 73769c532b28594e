// Effects sheets: every effect name through its cell, stacking, restore, previews and the
// photo sticker's last effect under a stamp.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <set>

#include "core/effecttable.h"
#include "core/picutil.h"
#include "platform/bitmapimage.h"
#include "studio/thumbbrowser.h"
#include "tests/studio/picturelists.h"

namespace mv {
namespace {

class EffectsTest : public PictureLists {
  protected:
    // A landscape picture with every pixel its own colour, opened in the landscape view.
    TestForm& StartWithPicture() {
        TestForm& f = Start();
        Choose({Picture("photo.bmp", 160, 120, true)});
        QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
        Open(f.TePic_Main_list, 0);
        plain_ = f.FHengPicLayer->bitmap();
        return f;
    }
    static Bitmap32 Effect(const char* name, Bitmap32 picture) {
        EXPECT_TRUE(mv::ApplyTXByName(name, picture)) << name;
        return picture;
    }
    static Bitmap32 Shown(QLabel* cell) { return BitmapFromImage(cell->pixmap().toImage()); }
    // A sheet redraws its previews once the event that showed it is done.
    static void Settle() { QCoreApplication::processEvents(); }
    Bitmap32 plain_;
};

// Each page of the landscape effects: every cell's double-click applies the effect its
// caption names to the unchanged picture.
TEST_F(EffectsTest, EveryCellAppliesItsNamedEffect) {
    TestForm& f = StartWithPicture();
    ASSERT_EQ(f.TXBrowser->PageCount(), 4);
    std::set<std::string> applied;
    for (int page = 1; page <= 4; ++page) {
        f.ShowTXPage(page);
        for (int cell = 1; cell <= 7; ++cell) {
            const QString name = f.TXBrowser->Caption(cell)->text();
            SCOPED_TRACE(name.toStdString());
            ASSERT_EQ(f.TXPageNames[cell - 1], name);
            f.TXBrowser->Bound().DblClick[cell - 1]();  // the cell's named handler
            const Bitmap32& result = f.FHengPicLayer->bitmap();
            if (name == QStringLiteral("油画效果")) {
                EXPECT_NE(result, plain_);  // random draws: see the core's own test
                EXPECT_EQ(result.at(0, 0), plain_.at(0, 0));
            } else {
                EXPECT_EQ(result, Effect(name.toUtf8().constData(), plain_));
            }
            applied.insert(name.toStdString());
        }
    }
    EXPECT_EQ(applied.size(), 28u);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(EffectsTest, StackingAndTheRestoreCell) {
    TestForm& f = StartWithPicture();
    // "加对比度" on its page.
    int page = 1, slot = -1;
    for (; page <= 4 && slot < 0; ++page) {
        f.ShowTXPage(page);
        slot = f.TXPageNames.indexOf(QStringLiteral("加对比度"));
    }
    ASSERT_GE(slot, 0);
    const Bitmap32 once = Effect("加对比度", plain_);
    f.ApplyTX(slot);
    f.ApplyTX(slot);
    EXPECT_EQ(f.FHengPicLayer->bitmap(), once);  // without stacking: as once

    f.TeChkBox_MutiTX->setChecked(true);
    f.ApplyTX(slot);
    EXPECT_EQ(f.FHengPicLayer->bitmap(), Effect("加对比度", once));  // grows

    // "恢复到原图" puts the unchanged picture back at its place.
    QTest::mouseDClick(f.TXBrowser->NoneCell(), Qt::LeftButton);
    EXPECT_EQ(f.FHengPicLayer->bitmap(), plain_);
    EXPECT_EQ(f.FHengPicLayer->location(), f.PictureWindow(true));
    EXPECT_EQ(f.TXBrowser->NoneCell()->toolTip(), QStringLiteral("恢复到原图"));
    EXPECT_EQ(f.TeChkBox_MutiTX->text(), QStringLiteral("效果叠加  （选择之后特效将产生叠加）"));
    EXPECT_EQ(f.TeChkBox_MutiTX->toolTip(), QStringLiteral("选择之后特效叠加作用"));
    EXPECT_FALSE(f.TeChkBox_MutiTXShu->isChecked());

    // With only the frame shown there is no picture to change.
    f.Img_NoFrmDblClick();
    const Bitmap32 cleared = f.FHengPicLayer->bitmap();
    f.ApplyTX(slot);
    EXPECT_EQ(f.FHengPicLayer->bitmap(), cleared);
}

// Portrait: a tall picture, the portrait effects and its restore cell.
TEST_F(EffectsTest, PortraitEffectsWorkOnThePortraitPicture) {
    TestForm& f = Start();
    Choose({Picture("tall.bmp", 90, 120, true)});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    Open(f.TePic_Main_listShu, 0);
    const Bitmap32 plain = f.FShuPicLayer->bitmap();
    ASSERT_EQ(plain.width(), 600);
    f.ShowTXShuPage(1);
    const int slot = f.TXShuPageNames.indexOf(QStringLiteral("灰1"));
    ASSERT_GE(slot, 0);
    f.TXShuBrowser->Bound().DblClick[slot]();
    EXPECT_EQ(f.FShuPicLayer->bitmap(), Effect("灰1", plain));
    f.Img_TxShuNullDblClick();
    EXPECT_EQ(f.FShuPicLayer->bitmap(), plain);
}

// Previews: the sample before any picture is open, at the cell sizes; the opened picture
// afterwards (the picture counts as open before the previews are drawn).
TEST_F(EffectsTest, PreviewsFromTheSampleThenFromThePicture) {
    TestForm& f = Start();
    f.show();
    f.TePageCon_Frame->setCurrentWidget(f.TeTeXiaoFrm_Sheet);  // the sheet's OnShow
    Settle();
    const Bitmap32 sample = StretchNearest(ReadPictureFile("TXSample.jpg"), 80, 60);
    EXPECT_EQ(Shown(f.TXBrowser->NoneCell()), sample);
    EXPECT_EQ(Shown(f.TXBrowser->Cell(1)), Effect(f.TXPageNames[0].toUtf8().constData(), sample));
    f.TePageCon_FrameShu->setCurrentWidget(f.TeTabSheet3);
    f.TePgCon_Main->setTabVisible(f.TePgCon_Main->indexOf(f.TePgCon_Sheet_EditShu), true);
    f.TePgCon_Main->setCurrentWidget(f.TePgCon_Sheet_EditShu);
    Settle();
    const Bitmap32 tallSample = StretchNearest(ReadPictureFile("TXSample.jpg"), 60, 80);
    EXPECT_EQ(Shown(f.TXShuBrowser->NoneCell()), tallSample);

    f.TePgCon_Main->setCurrentWidget(f.TePgCon_Sheet_Edit);
    Choose({Picture("photo.bmp", 160, 120, true)});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    Open(f.TePic_Main_list, 0);
    const Bitmap32 small = StretchNearest(f.FPictureCache.begin()->second, 80, 60);
    EXPECT_EQ(Shown(f.TXBrowser->NoneCell()), small);

    // A page turn redraws the cells of the new page.
    QTest::mouseClick(f.TXBrowser->Button(2), Qt::LeftButton);
    EXPECT_EQ(f.FTXPage, 2);
    EXPECT_EQ(Shown(f.TXBrowser->Cell(3)), Effect(f.TXPageNames[2].toUtf8().constData(), small));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// Whatever shows an effects sheet, or changes what it shows while on screen, its previews
// follow the current picture, not the one of the last inner-tab change.
TEST_F(EffectsTest, PreviewsFollowEveryWayTheSheetComesIntoView) {
    struct Case {
        const char* path;
        std::function<void(TestForm&)> act;
        ThumbBrowser* TfrmBasicMainForm_DB::*browser;
        const char* source;  // the picture the restore cell shows, before stretching
        QSize size;
    };
    const Case cases[] = {
        {"portrait picture opened from the landscape list",
         [](TestForm& f) { Open(f.TePic_Main_list, 1); },
         &TfrmBasicMainForm_DB::TXShuBrowser, "tall.bmp", {60, 80}},
        {"landscape main page returned after 全部删除 on the portrait one",
         [](TestForm& f) {
             Open(f.TePic_Main_list, 2);
             Settle();
             f.TeButton30->click();
             f.SpdBtn_CloseClick();  // "关闭主站" goes back to the landscape page
         },
         &TfrmBasicMainForm_DB::TXBrowser, "TXSample.jpg", {80, 60}},
        {"全部删除 with the sheet on screen",
         [](TestForm& f) { f.TeButton1->click(); },
         &TfrmBasicMainForm_DB::TXBrowser, "TXSample.jpg", {80, 60}},
        {"camera run on the sticker page",
         [](TestForm& f) {
             f.TePgCon_Main->setCurrentWidget(f.TeTabSheet_DTT);
             Settle();
             f.CaptureFactory = [] { return std::make_unique<TestPatternDevice>(); };
             f.TeBtn_DTT_Start->click();
             QTest::qWait(350);  // a few grabs
             f.TeBtn_DTT_End->click();
         },
         &TfrmBasicMainForm_DB::DTTTXBrowser, "Temp/DTTtemp.bmp", {80, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TestForm& f = Start();
        f.show();
        Choose({Picture("wide.bmp", 160, 120, true), Picture("tall.bmp", 90, 120, true),
                Picture("tall2.bmp", 60, 130, true)});
        QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
        f.TePageCon_Frame->setCurrentWidget(f.TeTeXiaoFrm_Sheet);
        f.TePageCon_FrameShu->setCurrentWidget(f.TeTabSheet3);
        f.TePageCon_DTT->setCurrentWidget(f.TeTabSheet6);
        Open(f.TePic_Main_list, 0);
        Settle();
        ASSERT_EQ(Shown(f.TXBrowser->NoneCell()),
                  StretchNearest(ReadPictureFile("wide.bmp"), 80, 60));

        c.act(f);
        Settle();
        const ThumbBrowser& browser = *(f.*c.browser);
        const bool sticker = c.browser == &TfrmBasicMainForm_DB::DTTTXBrowser;
        const Bitmap32 base =
            StretchNearest(ReadPictureFile(c.source), c.size.width(), c.size.height());
        EXPECT_EQ(Shown(browser.NoneCell()), base);
        // The sticker's effect cells show the effects on the sample.
        const Bitmap32 effectBase =
            sticker ? StretchNearest(ReadPictureFile("Temp/Sample.bmp"), 80, 60) : base;
        const QStringList& names = sticker ? f.DTTTXPageNames
                                   : c.browser == &TfrmBasicMainForm_DB::TXShuBrowser
                                       ? f.TXShuPageNames
                                       : f.TXPageNames;
        EXPECT_EQ(Shown(browser.Cell(1)), Effect(names[0].toUtf8().constData(), effectBase));
        for (const QString& m : messages_) EXPECT_EQ(m, QStringLiteral("真的要删除所有的图片吗？"));
        messages_.clear();
        Close();
    }
}

// A listed picture that cannot be read (cut short, or deleted since it was listed) is named
// once and leaves the shown picture current: the list points back at it, "特效" draws the
// same previews without a further message, and an effect works on the shown picture.
TEST_F(EffectsTest, FailedOpenLeavesTheShownPictureCurrent) {
    struct Case {
        const char* name;
        bool portrait;
        bool truncated;  // else deleted
    };
    const Case cases[] = {{"landscape, truncated JPEG", false, true},
                          {"landscape, deleted file", false, false},
                          {"portrait, truncated JPEG", true, true},
                          {"portrait, deleted file", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm& f = Start();
        f.show();
        const QString good = c.portrait ? Picture("tall.bmp", 90, 120, true)
                                        : Picture("wide.bmp", 160, 120, true);
        const QString bad = Path(c.truncated ? "cut.jpg" : "gone.jpg");
        Bitmap24 whole(c.portrait ? 90 : 160, 120);
        WriteJpegFile(NativePath(bad), whole);
        Choose({good, bad});
        QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
        if (c.truncated) {
            const QByteArray bytes = ReadAll(bad);
            WriteAll(bad, bytes.left(bytes.size() / 2));
        } else {
            ASSERT_TRUE(QFile::remove(bad));
        }
        QListWidget* list = c.portrait ? f.TePic_Main_listShu : f.TePic_Main_list;
        QTabWidget* tabs = c.portrait ? f.TePageCon_FrameShu : f.TePageCon_Frame;
        QWidget* effects = c.portrait ? f.TeTabSheet3 : f.TeTeXiaoFrm_Sheet;
        ThumbBrowser& browser = c.portrait ? *f.TXShuBrowser : *f.TXBrowser;
        BitmapLayer* layer = c.portrait ? f.FShuPicLayer : f.FHengPicLayer;
        Open(f.TePic_Main_list, 0);  // a tall one moves on to the portrait page
        ASSERT_EQ(f.FZorvStyle, c.portrait ? 0 : 1);
        const Bitmap32 plain = layer->bitmap();

        tabs->setCurrentWidget(effects);
        Settle();
        std::vector<Bitmap32> before;
        for (int cell = 0; cell <= 7; ++cell)
            before.push_back(Shown(cell ? browser.Cell(cell) : browser.NoneCell()));
        ASSERT_EQ(before[0], StretchNearest(ReadPictureFile(NativePath(good)),
                                            c.portrait ? 60 : 80, c.portrait ? 80 : 60));
        tabs->setCurrentIndex(0);
        Settle();
        ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

        Open(list, 1);
        ASSERT_EQ(messages_.size(), 1);
        EXPECT_TRUE(messages_[0].contains(bad)) << messages_[0].toStdString();
        EXPECT_EQ(layer->bitmap(), plain);
        EXPECT_EQ(Selected(list), QList<int>{0}) << "the shown entry is the current one again";

        tabs->setCurrentWidget(effects);
        Settle();
        EXPECT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
        const QStringList& names = c.portrait ? f.TXShuPageNames : f.TXPageNames;
        for (int cell = 0; cell <= 7; ++cell) {
            if (cell && names[cell - 1] == QStringLiteral("油画效果")) continue;  // random draws
            EXPECT_EQ(Shown(cell ? browser.Cell(cell) : browser.NoneCell()), before[cell])
                << "cell " << cell;
        }

        c.portrait ? f.ApplyTXShu(0) : f.ApplyTX(0);
        EXPECT_EQ(layer->bitmap(), Effect(names[0].toUtf8().constData(), plain));
        EXPECT_NE(layer->bitmap(), plain);
        EXPECT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
        messages_.clear();
        Close();
        QFile::remove(Path("ZorvIni.ini"));
        QFile::remove(Path("SelectFile.txt"));
    }
}

// A landscape picture opened from the portrait list shows the landscape sheet and draws its
// previews at once; the show that comes with it draws nothing more.
TEST_F(EffectsTest, ASheetSwitchDrawsThePreviewsOnce) {
    TestForm& f = Start();
    f.show();
    Choose({Picture("tall.bmp", 90, 120, true), Picture("wide.bmp", 160, 120, true)});
    QTest::mouseClick(f.Btn_Pic_Load, Qt::LeftButton);
    f.TePageCon_Frame->setCurrentWidget(f.TeTeXiaoFrm_Sheet);
    Open(f.TePic_Main_list, 0);  // to the portrait page
    Settle();
    int drawn = 0;
    const std::function<void()> shown = f.TXBrowser->Shown;
    f.TXBrowser->Shown = [&] {
        ++drawn;
        shown();
    };
    Open(f.TePic_Main_listShu, 1);  // back to the landscape page, "特效" already current
    ASSERT_TRUE(f.TeTeXiaoFrm_Sheet->isVisible());
    EXPECT_EQ(Shown(f.TXBrowser->NoneCell()),
              StretchNearest(ReadPictureFile("wide.bmp"), 80, 60));  // drawn at once
    Settle();
    EXPECT_EQ(drawn, 0);
    // Leaving the page and coming back draws them once.
    f.TePgCon_Main->setCurrentWidget(f.TeTabSheet_DTT);
    f.TePgCon_Main->setCurrentWidget(f.TePgCon_Sheet_Edit);
    Settle();
    EXPECT_EQ(drawn, 1);
}

// The photo sticker: an effect is kept in "TempTX.bmp", a stamp placed afterwards goes over
// the sticker with that effect, "恢复到原图" forgets it.
TEST_F(EffectsTest, StickerEffectStaysUnderAStampUntilRestored) {
    WriteAll(Path("TempTX.bmp"), "left over");
    TestForm& f = Start();
    EXPECT_FALSE(QFile::exists(Path("TempTX.bmp")));  // removed at start
    EXPECT_EQ(f.FDTTTXSlot, -1);
    // The last camera picture as the sticker shows it, mirrored.
    Bitmap32 camera = ReadPictureFile("Temp/DTTtemp.bmp");
    ASSERT_TRUE(f.FDTTMirror);
    MirrorHorizontal(camera);
    f.ShowDTTTXPage(3);
    const int slot = f.DTTTXPageNames.indexOf(QStringLiteral("底片"));
    ASSERT_GE(slot, 0);
    f.DTTTXBrowser->Bound().DblClick[slot]();
    const Bitmap32 negative = Effect("底片", camera);
    EXPECT_EQ(f.FDTTPicLayer->bitmap(), negative);
    EXPECT_EQ(f.FDTTTXSlot, slot);
    EXPECT_EQ(ReadPictureFile("TempTX.bmp"), negative);

    // Something else in the picture layer; the stamp brings the effect's picture back.
    f.FDTTPicLayer->setBitmap(Bitmap32(320, 240, 0xFF00FF00));
    f.YZhDTTBrowser->Bound().DblClick[0]();
    EXPECT_TRUE(f.FDTTYZhShown);
    EXPECT_EQ(f.FDTTPicLayer->bitmap(), negative);

    f.Img_DTTTxNullDblClick();
    EXPECT_EQ(f.FDTTTXSlot, -1);
    EXPECT_EQ(f.FDTTPicLayer->bitmap(), camera);
    f.FDTTPicLayer->setBitmap(Bitmap32(320, 240, 0xFF00FF00));
    f.YZhDTTBrowser->Bound().DblClick[0]();
    EXPECT_EQ(f.FDTTPicLayer->bitmap().at(5, 5), 0xFF00FF00u);  // no effect put back
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A saved sticker with a stamp: the first effect puts the stamp back over the camera picture
// (there is no earlier effect to restore) and then applies itself.
TEST_F(EffectsTest, FirstEffectOnASavedStampedSticker) {
    TestForm& f = Start();
    f.YZhDTTBrowser->Bound().DblClick[0]();
    ASSERT_EQ(f.FYZhDTTSlot, 0);
    f.FDTTSaved = true;
    Bitmap32 camera = ReadPictureFile("Temp/DTTtemp.bmp");
    MirrorHorizontal(camera);
    const int slot = f.DTTTXPageNames.indexOf(QStringLiteral("灰1"));
    ASSERT_GE(slot, 0);
    f.DTTTXBrowser->Bound().DblClick[slot]();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(f.FDTTTXSlot, slot);
    EXPECT_EQ(f.FDTTPicLayer->bitmap(), Effect("灰1", camera));
    EXPECT_TRUE(f.FDTTYZhShown);
}

}  // namespace
}  // namespace mv
