// Start-up and shutdown of the studio's main window in a generated demo folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <map>
#include <memory>

#include <unistd.h>

#include "core/codec.h"
#include "core/errors.h"
#include "core/handofflist.h"
#include "core/textutil.h"
#include "platform/messagebox.h"
#include "platform/capturedevice.h"
#include "platform/programfolder.h"
#include "platform/screeninfo.h"
#include "platform/singleinstance.h"
#include "platform/studiohandoff.h"
#include "platform/theme.h"
#include "platform/userfolders.h"
#include "studio/basicmainform_action.h"
#include "tests/studio/fixture.h"
#include "studio/flash.h"
#include "studio/framelibrary.h"
#include "studio/thumbbrowser.h"
#include "tests/platform/fakerunner.h"
#include "tests/programcopy.h"
#include "tests/qttextprobe.h"
#include "tests/studio/dialogs.h"

namespace mv {
namespace {

TEST_F(StudioTest, StartsInOrderAndBuildsBothEditViews) {
    QStringList steps;
    TestForm& f = Start([&](const char* step) { steps << step; });
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(steps, QStringList({"ProgramDir", "LoadSettings", "InitState",
                                  "SetEditPaintStages", "WriteInstallKey", "ApplySkin",
                                  "LoadFrameTypes", "LoadTemplates", "LoadStartFrame", "InitDone",
                                  "ShowWindow"}));
    EXPECT_EQ(f.windowTitle(), "Mirvane V2.0 Lumoset");
    EXPECT_EQ(f.FProgramDir, ProgramDir());

    // Landscape view: screen-sized canvas, picture layer placed and selected, frame over all.
    EXPECT_EQ(f.ImgView_Main_Edit_Img->canvasSize(), QSize(1024, 768));
    EXPECT_EQ(f.FHengPicLayer->location(), QRectF(QPointF(112, 84), QPointF(916, 684)));
    EXPECT_EQ(f.FHengFrmLayer->location(), QRectF(0, 0, 1024, 768));
    EXPECT_EQ(f.FSelHengLayer, f.FHengPicLayer);
    EXPECT_EQ(f.FHengYZhLayer->location(), QRectF(QPointF(600, 600), QPointF(1024, 768)));
    // Portrait view: the screen turned by 90 degrees.
    EXPECT_EQ(f.ImgView_EditShu->canvasSize(), QSize(768, 1024));
    EXPECT_EQ(f.FShuPicLayer->location(), QRectF(QPointF(84, 112), QPointF(684, 916)));
    EXPECT_EQ(f.FShuFrmLayer->location(), QRectF(0, 0, 768, 1024));
    EXPECT_EQ(f.FSelShuLayer, f.FShuPicLayer);
    EXPECT_NEAR(f.ImgView_Main_Edit_Img->scale(), 0.6, 1e-6);
    EXPECT_NEAR(f.ImgView_EditShu->scale(), 0.55, 1e-6);
    // Layers bottom to top: picture, frame, stamp, text, with the frame's mask as alpha.
    EXPECT_EQ(f.FHengPicLayer->index() + 1, f.FHengFrmLayer->index());
    EXPECT_LT(f.FHengFrmLayer->index(), f.FHengYZhLayer->index());
    EXPECT_LT(f.FHengYZhLayer->index(), f.FHengTextLayer->index());
    const Bitmap32& frame = f.FHengFrmLayer->bitmap();
    ASSERT_EQ(frame.width(), 1024);
    EXPECT_EQ(frame.at(512, 384) >> 24, 0u) << "the picture window is open";
    EXPECT_EQ(frame.at(2, 2) >> 24, 255u) << "the border is opaque";

    // Sticker canvas: 320 x 240 with its frame, text and stamp layers.
    EXPECT_EQ(f.Img_DTT_Main->canvasSize(), QSize(320, 240));
    ASSERT_NE(f.FDTTPicLayer, nullptr);
    ASSERT_NE(f.FDTTFrmLayer, nullptr);
    EXPECT_EQ(f.FDTTYZhLayer->location(), QRectF(QPointF(200, 160), QPointF(320, 240)));
    EXPECT_NEAR(f.FDTTScale, 1.2, 1e-9);

    // Templates, frame kinds, labels, fonts and the scratch files that stay.
    EXPECT_EQ(f.CDS_Frame, &f.CDS_FramePTHeng);
    EXPECT_GE(f.CDS_FramePTHeng.RecordCount(), 12);
    EXPECT_EQ(f.CDS_TX.RecordCount(), 28);
    EXPECT_EQ(f.CDS_YZh.RecordCount(), f.CDS_YZHShu.RecordCount());
    EXPECT_EQ(f.TXPageNames.size(), 7);
    // Records follow the index lines; names stay in the containers' code page.
    f.CDS_TX.SetRecNo(1);
    EXPECT_EQ(Gb18030ToUtf8(f.CDS_TX.AsString("Name")), "灰3");
    f.CDS_TX.SetRecNo(28);
    EXPECT_EQ(Gb18030ToUtf8(f.CDS_TX.AsString("Name")), "GBR");
    for (MemTable* stamps : {&f.CDS_YZHShu, &f.CDS_YZhDTT})
        for (int r = 1; r <= f.CDS_YZh.RecordCount(); ++r) {
            f.CDS_YZh.SetRecNo(r);
            stamps->SetRecNo(r);
            EXPECT_EQ(stamps->AsString("Name"), f.CDS_YZh.AsString("Name")) << r;
        }
    EXPECT_GE(f.CBox_FrameType->count(), 1);
    EXPECT_EQ(f.CBox_FrameType->currentIndex(), 0);
    EXPECT_EQ(f.TeEd_Text->currentText(), QStringLiteral("请在这里输入文字。"));
    EXPECT_TRUE(f.findChild<QLabel*>("TeLab_YZh_X")->text().isEmpty());
    EXPECT_EQ(f.findChild<QLabel*>("TeLab_Text_FontSize")->text(), "26");
    EXPECT_TRUE(QFile::exists(Path("tempShu.jpg")));
    EXPECT_TRUE(QFile::exists(Path("tempShu_M.jpg")));
    EXPECT_FALSE(QFile::exists(Path("Main.txt")));
    EXPECT_TRUE(QDir(work_.path()).entryList({"mirvane-skin-*"}).isEmpty());
    EXPECT_FALSE(ReadAll(Path("Temp/Sample.bmp")).isEmpty());
    EXPECT_EQ(ReadAll(Path("Temp/DTTtemp.bmp")), ReadAll(Path("Temp/Sample.bmp")));

    // The record store holds the version and the program folder.
    const QByteArray reg = ReadAll(Path("config/Mirvane/registry/HKEY_LOCAL_MACHINE.ini"));
    EXPECT_TRUE(reg.contains("Ver=2.000")) << reg.toStdString();
    EXPECT_TRUE(reg.contains(ProgramDir().toUtf8()));
}

struct CanvasCase {
    friend void PrintTo(const CanvasCase& c, std::ostream* os) {
        *os << c.screen.width() << "x" << c.screen.height() << " style " << c.zorvStyle;
    }
    QSize screen;
    int zorvStyle;
    QSize canvas;
    double scale;
    double hengViewScale, shuViewScale;
    double dttScale;
    QRectF hengPicture;
    QRectF shuPicture;
    QRectF hengNewLayer;  // where the stamp and text layers start
    QRectF shuNewLayer;
};

class CanvasTable : public StudioTest, public ::testing::WithParamInterface<CanvasCase> {};

// The edit canvases are the screen; the places laid out for the table's canvas cover the same
// part of them on every screen.
TEST_P(CanvasTable, FollowsScreenAndOrientation) {
    const CanvasCase& c = GetParam();
    ScreenInfo::setOverride(c.screen);
    WriteAll(Path("ZorvIni.ini"), QByteArray("[UI]\r\nZorvStyle=") +
                                      QByteArray::number(c.zorvStyle) + "\r\n");
    TestForm& f = Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(QSize(f.FCanvasWidth, f.FCanvasHeight), c.canvas);
    EXPECT_NEAR(f.FViewScale, c.scale, 1e-9);
    EXPECT_NEAR(f.FDTTScale, c.dttScale, 1e-9);
    EXPECT_EQ(f.ImgView_Main_Edit_Img->canvasSize(), c.screen);
    EXPECT_EQ(f.ImgView_EditShu->canvasSize(), c.screen.transposed());
    EXPECT_EQ(f.FHengPicLayer->location(), c.hengPicture);
    EXPECT_EQ(f.FShuPicLayer->location(), c.shuPicture);
    EXPECT_EQ(f.FHengFrmLayer->location(), QRectF(QPointF(0, 0), c.screen));
    EXPECT_EQ(f.FShuFrmLayer->location(), QRectF(QPointF(0, 0), c.screen.transposed()));
    EXPECT_EQ(f.FHengTextLayer->location(), c.hengNewLayer);
    EXPECT_EQ(f.FHengYZhLayer->location(), c.hengNewLayer);
    EXPECT_EQ(f.FShuTextLayer->location(), c.shuNewLayer);
    EXPECT_EQ(f.FShuYZhLayer->location(), c.shuNewLayer);

    // Each whole canvas shows in its sheet of a window covering that screen, as on a
    // 1024 x 768 one: no part of it is left to scrolling.
    EXPECT_NEAR(f.ImgView_Main_Edit_Img->scale(), c.hengViewScale, 1e-6);
    EXPECT_NEAR(f.ImgView_EditShu->scale(), c.shuViewScale, 1e-6);
    f.setWindowState(Qt::WindowNoState);
    f.resize(c.screen);
    f.show();
    for (QWidget* sheet : {f.TePgCon_Sheet_Edit, f.TePgCon_Sheet_EditShu}) {
        f.TePgCon_Main->setTabVisible(f.TePgCon_Main->indexOf(sheet), true);
        f.TePgCon_Main->setCurrentWidget(sheet);
        QApplication::processEvents();
        const ImageView* view =
            sheet == f.TePgCon_Sheet_Edit ? f.ImgView_Main_Edit_Img : f.ImgView_EditShu;
        const QSizeF shown = QSizeF(view->canvasSize()) * view->scale();
        const QSize room = view->viewport()->size();
        EXPECT_TRUE(shown.width() <= room.width() && shown.height() <= room.height())
            << view->objectName().toStdString() << " shows " << shown.width() << "x"
            << shown.height() << " in " << room.width() << "x" << room.height();
    }
}

QRectF Edges(double left, double top, double right, double bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

const QRectF kWideHeng = Edges(112, 84, 916, 684);
const QRectF kWideShu = Edges(84, 112, 684, 916);
const QRectF kNarrowHeng = Edges(88, 65, 712, 534);
const QRectF kNarrowShu = Edges(65, 88, 534, 712);

// The views' scales are the table's on 4:3 screens; on others the portrait canvas, as tall as
// the screen is wide, keeps the share of the screen it has on a 4:3 one.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasTable,
    ::testing::Values(
        CanvasCase{{1280, 1024}, 1, {1024, 768}, 0.6, 0.6, 0.515625, 1.2,
                   Edges(140, 112, 1145, 912), Edges(112, 140, 912, 1145),
                   Edges(750, 800, 1280, 1024), Edges(800, 750, 1365, 960)},
        CanvasCase{{1280, 1024}, 0, {768, 1024}, 0.6, 0.6, 0.515625, 1.0,
                   Edges(140, 112, 1145, 912), Edges(112, 140, 912, 1145),
                   Edges(500, 533, 960, 1365), Edges(533, 500, 1024, 1280)},
        CanvasCase{{1366, 768}, 1, {1024, 768}, 0.6, 0.6, 0.4122987, 1.2,
                   Edges(149, 84, 1222, 684), Edges(84, 149, 684, 1222),
                   Edges(800, 600, 1366, 768), Edges(600, 800, 1024, 1025)},
        CanvasCase{{1920, 1080}, 1, {1024, 768}, 0.6, 0.6, 0.4125, 1.2,
                   Edges(210, 118, 1718, 962), Edges(118, 210, 962, 1718),
                   Edges(1125, 844, 1920, 1080), Edges(844, 1125, 1440, 1440)},
        CanvasCase{{1024, 768}, 1, {1024, 768}, 0.6, 0.6, 0.55, 1.2, kWideHeng, kWideShu,
                   Edges(600, 600, 1024, 768), Edges(600, 600, 1024, 768)},
        CanvasCase{{1024, 768}, 0, {768, 1024}, 0.6, 0.6, 0.55, 1.0, kWideHeng, kWideShu,
                   Edges(400, 400, 768, 1024), Edges(400, 400, 768, 1024)},
        CanvasCase{{800, 600}, 1, {800, 600}, 0.52, 0.52, 0.47, 1.0, kNarrowHeng, kNarrowShu,
                   Edges(400, 400, 800, 600), Edges(400, 400, 800, 600)},
        CanvasCase{{800, 600}, 0, {600, 800}, 0.48, 0.48, 0.43, 1.0, kNarrowHeng, kNarrowShu,
                   Edges(400, 400, 600, 800), Edges(400, 400, 600, 800)}));

TEST_F(StudioTest, FirstStartWritesTheSevenKeysInOrder) {
    ASSERT_FALSE(QFile::exists(Path("ZorvIni.ini")));
    TestForm& f = Start();
    EXPECT_EQ(f.FCurrPage, 1);
    EXPECT_EQ(f.FZorvFrm, 0);
    EXPECT_EQ(f.FSkinTemp, 0);
    EXPECT_EQ(f.FCurrPic, 0);
    EXPECT_EQ(f.FCurrType, 0);
    EXPECT_EQ(f.FCurrSkin, 0);
    EXPECT_EQ(f.FZorvStyle, 1);
    Close();
    const QString text = QString::fromUtf8(ReadAll(Path("ZorvIni.ini")));
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({"[UI]", "SkinTemp=0", "CurrType=0", "CurrSkin=0",
                                  "ZorvStyle=1", "CurrPic=-1", "CurrPage=1", "ZorvFrm=0"}));
}

TEST_F(StudioTest, SettingsOutOfRangeOrMalformedFallBack) {
    struct Case {
        const char* ini;
        int currPage, zorvFrm, skinTemp, currType, currSkin, zorvStyle;
    };
    const Case cases[] = {
        {"[ui]\r\ncurrpage=3\r\nZORVFRM=4\r\nSkinTemp=90\r\nCurrType=2\r\nCurrSkin=7\r\nZorvStyle=0\r\n",
         3, 4, 90, 2, 7, 0},
        {"[UI]\r\nCurrPage=0\r\nZorvFrm=11\r\nCurrSkin=21\r\nZorvStyle=2\r\n", 1, 0, 0, 0, 0, 1},
        {"[UI]\r\nCurrPage=x\r\nZorvFrm=-1\r\nSkinTemp=abc\r\nCurrSkin=-5\r\nZorvStyle=\r\n", 1,
         0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteAll(Path("ZorvIni.ini"), c.ini);
        TestForm f(ProgramDir());
        f.LoadSettings();
        EXPECT_EQ(f.FCurrPage, c.currPage);
        EXPECT_EQ(f.FZorvFrm, c.zorvFrm);
        EXPECT_EQ(f.FSkinTemp, c.skinTemp);
        EXPECT_EQ(f.FCurrType, c.currType);
        EXPECT_EQ(f.FCurrSkin, c.currSkin);
        EXPECT_EQ(f.FZorvStyle, c.zorvStyle);
    }
}

TEST_F(StudioTest, PictureListDropsMissingFilesAndReopensTheSelectedRow) {
    const QString a = Path("pictures/a.jpg"), b = Path("pictures/b.jpg"), c = Path("pictures/c.jpg");
    const QStringList photos = QDir(Path("pictures")).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    ASSERT_GE(photos.size(), 2);
    QFile::copy(Path("pictures/" + photos[0]), a);
    QFile::copy(Path("pictures/" + photos[1]), c);
    WriteAll(Path("SelectFile.txt"), (a + "\r\n" + b + "\r\n\r\n" + c + "\r\n").toUtf8());
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=2\r\nZorvStyle=1\r\n");

    TestForm& f = Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_EQ(f.TePic_Main_list->count(), 2);
    ASSERT_EQ(f.TePic_Main_listShu->count(), 2);
    EXPECT_EQ(f.TePic_Main_list->item(1)->text(), c);
    EXPECT_TRUE(f.TePic_Main_list->item(1)->isSelected());
    EXPECT_TRUE(f.TePic_Main_listShu->item(1)->isSelected());
    // The picture is cached once and stretched into the landscape picture layer.
    EXPECT_EQ(f.FPictureCache.size(), 1u);
    EXPECT_EQ(f.FHengPicLayer->bitmap().width(), 804);
    EXPECT_EQ(f.FHengPicLayer->bitmap().height(), 600);
    EXPECT_EQ(f.TePgCon_Main->currentWidget(), f.TePgCon_Sheet_Edit);
    Close();

    EXPECT_EQ(QString::fromUtf8(ReadAll(Path("SelectFile.txt"))), a + "\r\n" + c + "\r\n");
    EXPECT_TRUE(ReadAll(Path("ZorvIni.ini")).contains("CurrPic=2"));
}

TEST_F(StudioTest, PortraitStartOpensThePortraitSheet) {
    const QStringList photos = QDir(Path("pictures")).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(photos.isEmpty());
    WriteAll(Path("SelectFile.txt"), (Path("pictures/" + photos[0]) + "\r\n").toUtf8());
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=1\r\nZorvStyle=0\r\nCurrPage=1\r\nZorvFrm=3\r\n");
    TestForm& f = Start();
    EXPECT_EQ(f.FZorvFrmShu, 3);
    EXPECT_EQ(f.FZorvFrm, 0);
    // The demo photo is 4:3: in the portrait view it keeps its shape over the opening, 1072
    // wide, of which the canvas's 768 are held.
    EXPECT_EQ(f.FShuPicLayer->bitmap().width(), 768);
    EXPECT_EQ(f.FShuPicLayer->bitmap().height(), 804);
    EXPECT_EQ(f.FShuPicLayer->location(), QRectF(QPointF(0, 112), QPointF(768, 916)));
    EXPECT_EQ(f.TePgCon_Main->currentWidget(), f.TePgCon_Sheet_EditShu);
    EXPECT_FALSE(f.TePgCon_Main->isTabVisible(f.TePgCon_Main->indexOf(f.TePgCon_Sheet_Edit)));
}

// The stamp pages are off screen at the first paint and the portrait frame too unless the
// portrait sheet opens: then the frame is there at once, else it comes right behind that paint.
TEST_F(StudioTest, OffScreenPartsFollowTheFirstPaint) {
    for (const int style : {1, 0}) {
        WriteAll(Path("ZorvIni.ini"), "[UI]\r\nZorvStyle=" + QByteArray::number(style) + "\r\n");
        form_ = std::make_unique<TestForm>(ProgramDir());
        form_->FormCreate();
        TestForm& f = *form_;
        EXPECT_EQ(f.FShuFrmLayer->bitmap().empty(), style == 1) << style;
        EXPECT_TRUE(f.YZhBrowser->Cell(1)->pixmap().isNull());
        f.show();
        QElapsedTimer waited;
        waited.start();
        while ((f.FShuFrmLayer->bitmap().empty() || f.YZhDTTBrowser->Cell(1)->pixmap().isNull()) &&
               waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (ThumbBrowser* stamps : {f.YZhBrowser, f.YZhShuBrowser, f.YZhDTTBrowser})
            EXPECT_FALSE(stamps->Cell(1)->pixmap().isNull()) << stamps->Row().Sheet << style;
        EXPECT_EQ(f.YZhBrowser->PageLabel()->text(), f.YZhShuBrowser->PageLabel()->text());
        const Bitmap32& frame = f.FShuFrmLayer->bitmap();
        ASSERT_EQ(frame.width(), 768) << style;
        ASSERT_EQ(frame.height(), 1024) << style;
        EXPECT_EQ(frame.at(384, 512) >> 24, 0u) << "the picture window is open";
        EXPECT_EQ(frame.at(2, 2) >> 24, 255u) << "the border is opaque";
        EXPECT_TRUE(f.ImgView_EditShu->isEnabled());
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        Close();
    }
}

// What follows the first paint is still start-up: a failure there is named once and kept as
// the start-up message, closes what it left unloaded, and the other queued pieces still run.
TEST_F(StudioTest, WorkAfterTheFirstPaintFailsAsStartUpDoes) {
    struct Case {
        const char* name;
        bool damagedPortraitFrame;  // else a queued piece that throws
        const char* says;
    };
    const Case cases[] = {{"queued piece throws", false, "injected after the paint"},
                          {"portrait start frame damaged", true, "mask"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.damagedPortraitFrame) {
            const auto jpeg = [](int) { return EncodeJpeg(Bitmap24(64, 48)); };
            WriteTemplateSet(work_.path(), "MvFrameS", 14, "f", jpeg, jpeg,
                             [](int i) { return i == 0 ? std::vector<uint8_t>{'b', 'a', 'd'}
                                                       : EncodeJpeg(Bitmap24(32, 24)); });
        }
        form_ = std::make_unique<TestForm>(ProgramDir());
        form_->FormCreate();
        TestForm& f = *form_;
        ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        ASSERT_FALSE(f.FAfterShown.empty());
        if (!c.damagedPortraitFrame)
            f.FAfterShown.insert(f.FAfterShown.begin(), [] { throw Error("injected after the paint"); });
        f.show();
        QElapsedTimer waited;
        waited.start();
        while (!f.FAfterShown.empty() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        ASSERT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
        EXPECT_TRUE(messages_[0].contains(c.says)) << messages_[0].toStdString();
        EXPECT_EQ(f.StartupError, messages_[0]);
        for (ThumbBrowser* stamps : {f.YZhBrowser, f.YZhShuBrowser, f.YZhDTTBrowser})
            EXPECT_FALSE(stamps->Cell(1)->pixmap().isNull()) << stamps->Row().Sheet;
        EXPECT_EQ(f.FEditLayersBuilt, !c.damagedPortraitFrame);
        EXPECT_EQ(f.ImgView_EditShu->isEnabled(), !c.damagedPortraitFrame);
        EXPECT_EQ(f.TePageCon_Frame->isTabEnabled(0), !c.damagedPortraitFrame);
        EXPECT_TRUE(f.Img_DTT_Main->isEnabled());
        messages_.clear();
        Close();
    }
}

// The portrait frame pair is left in the folder, but nothing reads it: a copy that cannot be
// written stops nothing and says nothing.
TEST_F(StudioTest, ScratchCopyThatCannotBeWrittenStopsNothing) {
    for (const char* blocked : {"tempShu.jpg", "tempShu_M.jpg"}) {
        SCOPED_TRACE(blocked);
        ASSERT_TRUE(QDir().mkpath(Path(blocked)));
        TestForm& f = Start();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        EXPECT_TRUE(f.StartupError.isEmpty()) << f.StartupError.toStdString();
        EXPECT_TRUE(f.FEditLayersBuilt && f.FStickerCanvasBuilt);
        EXPECT_TRUE(f.ImgView_Main_Edit_Img->isEnabled());
        EXPECT_TRUE(f.ImgView_EditShu->isEnabled());
        for (QTabWidget* tabs : {f.TePageCon_Frame, f.TePageCon_FrameShu})
            EXPECT_TRUE(tabs->isTabEnabled(0));
        const QString other = QString::fromLatin1(blocked) == "tempShu.jpg" ? "tempShu_M.jpg"
                                                                            : "tempShu.jpg";
        EXPECT_TRUE(QFileInfo(Path(other)).isFile()) << "the other copy is still left";
        Close();
        ASSERT_TRUE(QDir(Path(blocked)).removeRecursively());
        QFile::remove(Path(other));
    }
}

TEST_F(StudioTest, FailedStepEndsStartupButLeavesASafeWindow) {
    WriteAll(Path("SelectFile.txt"), (Path("TXSample.jpg") + "\r\n").toUtf8());
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=1\r\n");
    QStringList steps;
    TestForm& f = Start([&](const char* step) {
        steps << step;
        if (QByteArray(step) == "LoadTemplates") throw Error("injected failure");
    });
    ASSERT_EQ(messages_, QStringList({"injected failure"}));
    EXPECT_EQ(f.StartupError, "injected failure");
    EXPECT_EQ(steps.last(), "LoadTemplates");
    EXPECT_FALSE(f.FEditLayersBuilt);
    // Browsers, views and buttons without data are disabled.
    for (QTabWidget* tabs : {f.TePageCon_Frame, f.TePageCon_FrameShu, f.TePageCon_DTT})
        for (int i = 0; i < tabs->count(); ++i) EXPECT_FALSE(tabs->isTabEnabled(i)) << i;
    EXPECT_FALSE(f.ImgView_Main_Edit_Img->isEnabled());
    EXPECT_FALSE(f.Img_DTT_Main->isEnabled());
    EXPECT_FALSE(f.ChkBox_DTT->isEnabled());
    EXPECT_FALSE(f.findChild<QPushButton*>("TeButton1")->isEnabled());
    // Handlers reached all the same change nothing; the skin menu still works.
    f.ImgView_Main_Edit_ImgMouseDown(Qt::LeftButton, {}, 10, 10, nullptr);
    f.Img_DTT_MainMouseDown(Qt::LeftButton, {}, 10, 10, nullptr);
    EXPECT_EQ(f.FSelHengLayer, nullptr);
    f.findChild<QAction*>("TeMenu_File_Skin60")->trigger();
    EXPECT_EQ(f.TeEng_Main->deltaHue(), 60);
    Close();
    // What did load is saved; the picture to reopen is not forgotten.
    EXPECT_EQ(QString::fromUtf8(ReadAll(Path("SelectFile.txt"))), Path("TXSample.jpg") + "\r\n");
    const QByteArray ini = ReadAll(Path("ZorvIni.ini"));
    EXPECT_TRUE(ini.contains("SkinTemp=60"));
    EXPECT_TRUE(ini.contains("CurrPic=1")) << ini.toStdString();
}

TEST_F(StudioTest, StickerCanvasFailureDisablesOnlyTheStickerTab) {
    // Without its picture and the sample the sticker canvas cannot be built.
    QFile::remove(Path("Temp/DTTtemp.bmp"));
    QFile::remove(Path("Temp/Sample.bmp"));
    TestForm& f = Start();
    ASSERT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
    EXPECT_TRUE(f.FEditLayersBuilt);
    EXPECT_FALSE(f.FStickerCanvasBuilt);
    EXPECT_TRUE(f.TePageCon_Frame->isTabEnabled(0));
    EXPECT_TRUE(f.ImgView_Main_Edit_Img->isEnabled());
    for (int i = 0; i < f.TePageCon_DTT->count(); ++i) EXPECT_FALSE(f.TePageCon_DTT->isTabEnabled(i));
    EXPECT_FALSE(f.Img_DTT_Main->isEnabled());
}

// A damaged remembered picture is named once; the sticker canvas and the rest of start-up
// still come up.
TEST_F(StudioTest, DamagedStartPictureIsNamedAndStartupGoesOn) {
    const QString bad = Path("pictures/damaged.jpg");
    WriteAll(bad, "not a picture");
    WriteAll(Path("SelectFile.txt"), (bad + "\r\n").toUtf8());
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=1\r\nZorvStyle=1\r\n");
    QStringList steps;
    TestForm& f = Start([&](const char* step) { steps << step; });
    ASSERT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
    EXPECT_TRUE(messages_[0].contains(bad)) << messages_[0].toStdString();
    EXPECT_TRUE(f.StartupError.isEmpty());
    EXPECT_TRUE(steps.contains("InitDone")) << steps.join(" ").toStdString();
    EXPECT_TRUE(f.FStickerCanvasBuilt);
    EXPECT_TRUE(f.Img_DTT_Main->isEnabled());
    for (int i = 0; i < f.TePageCon_DTT->count(); ++i) EXPECT_TRUE(f.TePageCon_DTT->isTabEnabled(i));
    EXPECT_EQ(f.TePic_Main_list->count(), 1);
    EXPECT_TRUE(f.FPictureCache.empty());
    // Not opened, so not the current picture: the effects draw the sample, unasked.
    EXPECT_TRUE(f.TePic_Main_list->selectedItems().isEmpty());
    EXPECT_TRUE(f.TePic_Main_listShu->selectedItems().isEmpty());
    EXPECT_NO_THROW(f.PreviewTX());
    EXPECT_NO_THROW(f.PreviewTXShu());
}

TEST_F(StudioTest, MissingSampleLeavesTheStickerPictureInPlace) {
    const QByteArray before = ReadAll(Path("Temp/DTTtemp.bmp"));
    ASSERT_FALSE(before.isEmpty());
    QFile::remove(Path("Temp/Sample.bmp"));
    Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(ReadAll(Path("Temp/DTTtemp.bmp")), before);
    EXPECT_FALSE(QFile::exists(Path("Temp/DTTtemp.bmp.new")));
}

TEST_F(StudioTest, UnwritableRecordStoreIsNotReported) {
    // A folder where the store's file should be: the key opens but cannot be written.
    ASSERT_TRUE(QDir().mkpath(Path("config/Mirvane/registry/HKEY_LOCAL_MACHINE.ini")));
    TestForm& f = Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_TRUE(f.FStickerCanvasBuilt) << "the start-up ran to its end";
}

TEST_F(StudioTest, MissingTemplateSetIsReportedByName) {
    QFile::remove(Path("System/MvEffectDll.Dll"));
    TestForm& f = Start();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("MvEffectDll.Dll")) << messages_[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path("System/MvEffectDll.Dll"))) << "nothing is created";
    EXPECT_FALSE(QFile::exists(Path("Main.txt")));
    EXPECT_FALSE(f.FTemplatesLoaded);
}

// ---- folders that cannot be written ----

// Each file under root (the user's folders and skip aside) with its size and time.
using Snapshot = std::map<QString, std::pair<qint64, qint64>>;
Snapshot TakeSnapshot(const QString& root, const QString& skip = {}) {
    Snapshot files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (rel.startsWith("config/") || rel.startsWith("cache/") ||
            (!skip.isEmpty() && rel.startsWith(skip)))
            continue;
        const QFileInfo info(path);
        files[rel] = {info.size(), info.lastModified().toMSecsSinceEpoch()};
    }
    return files;
}

// The files made, changed or gone between two snapshots.
std::string Changes(const Snapshot& before, const Snapshot& after) {
    QStringList changed;
    for (const auto& [name, stamp] : after)
        if (!before.count(name) || before.at(name) != stamp) changed << name;
    for (const auto& [name, stamp] : before)
        if (!after.count(name)) changed << name;
    return changed.join(' ').toStdString();
}

QString Canonical(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }

// The user's home with its configuration and cache folders, and the temporary files (the
// theme's pictures), move out of the test's folder, where a user's would not be either:
// beside it, in the temporary folder it was made in.
QTemporaryDir Elsewhere(const QString& work) {
    QTemporaryDir dir(QFileInfo(work).absolutePath() + "/elsewhere-XXXXXX");
    for (const char* name : {"TMPDIR", "HOME"}) qputenv(name, dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (dir.path() + "/cache").toUtf8());
    return dir;
}

// Made, and beside the test's folder.
void ExpectBeside(const QTemporaryDir& elsewhere, const QString& work) {
    ASSERT_TRUE(elsewhere.isValid()) << elsewhere.errorString().toStdString();
    EXPECT_TRUE(QFileInfo(elsewhere.path()).isDir());
    EXPECT_EQ(Canonical(QFileInfo(elsewhere.path()).absolutePath()),
              Canonical(QFileInfo(work).absolutePath()))
        << elsewhere.path().toStdString();
}

// The writability probe answers as the test says, and the user's folders are made or not.
class ProbedForm : public TestForm {
public:
    ProbedForm(QString programDir, std::function<bool(const QString&)> probe, bool userFolders)
        : TestForm(std::move(programDir)), probe_(std::move(probe)), userFolders_(userFolders) {}
    bool FolderWritable(const QString& folder) const override { return probe_(folder); }
    void MakeUserFolder(const QString& folder) const override {
        if (!userFolders_) throw FileError("no home");
        TestForm::MakeUserFolder(folder);
    }

private:
    std::function<bool(const QString&)> probe_;
    bool userFolders_;
};

struct UnwritableCase {
    friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    bool ownProgramFolder;  // the program in a folder of its own, else in the current one
    bool programWritable;
    bool currentWritable;
    bool userFolders;  // the user's own folders can be made
    const char* says;  // the one notice; nothing when empty
};

class UnwritableFolders : public StudioTest, public ::testing::WithParamInterface<UnwritableCase> {};

// A folder that cannot be written hands its files to the user's folders without a word: the
// settings and the picture list to the configuration folder, scratch files to the private
// cache folder, and a second start reads them from there. Only user folders that cannot be
// made are named, once; then nothing is written anywhere.
TEST_P(UnwritableFolders, KeepTheUsersFilesInTheUsersFolders) {
    const UnwritableCase& c = GetParam();
    const QTemporaryDir elsewhere = Elsewhere(work_.path());
    ASSERT_NO_FATAL_FAILURE(ExpectBeside(elsewhere, work_.path()));
    const QString config = elsewhere.path() + "/config/Mirvane/";
    const QString cache = elsewhere.path() + "/cache/Mirvane/";
    const QString programDir = c.ownProgramFolder ? Path("prog/") : ProgramDir();
    ASSERT_TRUE(QDir().mkpath(programDir));
    WriteAll(programDir + "ZorvIni.ini", "[UI]\r\nCurrPic=1\r\n");
    WriteAll(Path("SelectFile.txt"), (Path("TXSample.jpg") + "\r\n").toUtf8());
    const QString current = Canonical(work_.path());
    const QString program = Canonical(programDir);
    const Snapshot currentBefore = TakeSnapshot(work_.path(), "prog/");
    const Snapshot programBefore = TakeSnapshot(programDir);
    auto start = [&] {
        form_ = std::make_unique<ProbedForm>(
            programDir,
            [&](const QString& folder) {
                const QString f = Canonical(folder);
                return f == program ? c.programWritable : f == current ? c.currentWritable : true;
            },
            c.userFolders);
        form_->FormCreate();
        form_->RunAfterShown();
        return form_.get();
    };

    TestForm* f = start();
    ASSERT_EQ(messages_.size(), c.says[0] ? 1 : 0) << messages_.join("\n").toStdString();
    if (c.says[0]) {
        EXPECT_EQ(messages_[0].toStdString(),
                  QStringLiteral("文件夹“%1”不能写入：%2")
                      .arg(QDir::cleanPath(config), QString::fromUtf8(c.says))
                      .toStdString());
    }
    // The whole window, the remembered picture opened.
    EXPECT_TRUE(f->StartupError.isEmpty()) << f->StartupError.toStdString();
    EXPECT_TRUE(f->FTemplatesLoaded && f->FEditLayersBuilt && f->FStickerCanvasBuilt);
    EXPECT_EQ(f->FPictureCache.size(), 1u);
    for (QTabWidget* tabs : {f->TePageCon_Frame, f->TePageCon_FrameShu, f->TePageCon_DTT})
        for (int i = 0; i < tabs->count(); ++i) EXPECT_TRUE(tabs->isTabEnabled(i)) << i;
    f->LoadSkinStyle(4);
    const QString saved = elsewhere.path() + "/saved.bmp";
    WriteAll(saved, ReadAll(Path("Temp/Sample.bmp")));
    auto* item = new QListWidgetItem(saved, f->TePic_Main_list);
    new QListWidgetItem(item->text(), f->TePic_Main_listShu);
    Close();
    EXPECT_EQ(messages_.size(), c.says[0] ? 1u : 0u) << messages_.join("\n").toStdString();

    // Where each file went; a folder that cannot be written is left as it was.
    const bool kept = c.userFolders;
    const QString settingsAt = c.programWritable ? programDir : config;
    const QString listAt = c.currentWritable ? ProgramDir() : config;
    const QString scratchAt = c.currentWritable ? ProgramDir() : cache;
    EXPECT_EQ(ReadAll(settingsAt + "ZorvIni.ini").contains("CurrSkin=4"), c.programWritable || kept);
    EXPECT_EQ(ReadAll(listAt + "SelectFile.txt").contains(saved.toUtf8()), c.currentWritable || kept);
    EXPECT_EQ(QFile::exists(scratchAt + "tempShu.jpg"), c.currentWritable || kept);
    EXPECT_EQ(QFile::exists(scratchAt + "Temp/DTTtemp.bmp"), c.currentWritable || kept);
    if (!c.currentWritable) {
        EXPECT_EQ(Changes(currentBefore, TakeSnapshot(work_.path(), "prog/")), "");
    }
    if (!c.programWritable) {
        EXPECT_EQ(Changes(programBefore, TakeSnapshot(programDir)), "");
    }
    if (!c.currentWritable && kept) {
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        EXPECT_EQ(QFile::permissions(cache) & others, QFile::Permissions()) << "private";
    }

    // The next start reads the user's own files before the installation's.
    messages_.clear();
    f = start();
    EXPECT_EQ(f->FCurrSkin, kept || c.programWritable ? 4 : 0);
    EXPECT_EQ(f->TePic_Main_list->count(), kept || c.currentWritable ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    ReadOnly, UnwritableFolders,
    ::testing::Values(
        UnwritableCase{"one folder for both", false, false, false, true, ""},
        UnwritableCase{"program folder", true, false, true, true, ""},
        UnwritableCase{"current folder", true, true, false, true, ""},
        UnwritableCase{"both, apart", true, false, false, true, ""},
        UnwritableCase{"no user folders", false, false, false, false,
                       "设置、图片列表和临时文件都无法保存。"}));

// Whether a user other than the owner can reach path (every folder on the way searchable).
bool OthersCanReach(const QString& path) {
    for (QFileInfo info(path); !info.isRoot(); info = QFileInfo(info.absolutePath()))
        if (!(info.permissions() & (info.isDir() ? QFile::ExeOther : QFile::ReadOther))) return false;
    return true;
}

// The same on a real read-only copy, with the real probe: saving, a sticker saved from the
// camera, the print hand-off and a second start. root writes into any folder, so as root
// the test runs itself again as "nobody" when setpriv is there.
TEST_F(StudioTest, ReadOnlyInstallationForReal) {
    if (geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        const QString self = QCoreApplication::applicationFilePath();
        if (setpriv.isEmpty()) GTEST_SKIP() << "root writes into read-only folders; no setpriv";
        if (!OthersCanReach(self) || !OthersCanReach(DemoMaster() + "/Skin/Skin.vlix"))
            GTEST_SKIP() << "root writes into read-only folders; other users cannot reach "
                         << self.toStdString();
        QTemporaryDir tmp;
        ASSERT_EQ(::chown(QFile::encodeName(tmp.path()).constData(), 65534, 65534), 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"TMPDIR", "HOME", "XDG_RUNTIME_DIR"}) env.insert(name, tmp.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", self,
                              "--gtest_filter=StudioTest.ReadOnlyInstallationForReal"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const std::string out = child.readAll().toStdString();
        if (out.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << out;
        EXPECT_EQ(child.exitCode(), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return;
    }
    const QTemporaryDir elsewhere = Elsewhere(work_.path());
    ASSERT_NO_FATAL_FAILURE(ExpectBeside(elsewhere, work_.path()));
    const QString home = elsewhere.path() + "/";
    WriteAll(Path("SelectFile.txt"), (Path("TXSample.jpg") + "\r\n").toUtf8());
    auto chmod = [&](const char* mode) {
        return QProcess::execute("chmod", {"-R", mode, work_.path()}) == 0;
    };
    ASSERT_TRUE(chmod("a-w"));
    struct Restore {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] { chmod("u+w"); }};
    if (QFile(Path("probe")).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "this user writes into read-only folders";
    const Snapshot before = TakeSnapshot(work_.path());

    TestForm& f = Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_TRUE(f.StartupError.isEmpty()) << f.StartupError.toStdString();
    EXPECT_TRUE(f.FTemplatesLoaded && f.FEditLayersBuilt && f.FStickerCanvasBuilt);
    EXPECT_EQ(f.TePic_Main_list->count(), 1);

    // "保存" into the user's own folder.
    AnswerFileDialog(home + "saved.jpg");
    f.Btn_Pic_Save->click();
    EXPECT_EQ(ReadAll(home + "saved.jpg").left(2), QByteArray("\xFF\xD8"));

    // The camera's pictures reach the canvas, and the sticker is saved.
    f.CaptureFactory = [] { return std::make_unique<TestPatternDevice>(); };
    f.TeBtn_DTT_Start->click();
    ASSERT_TRUE(f.FCameraOn);
    QTest::qWait(350);
    f.TeBtn_DTT_End->click();
    EXPECT_EQ(f.FDTTPicLayer->bitmap().width(), 640) << "the camera's picture, not the sample";
    AnswerFileDialog(home + "sticker.bmp");
    f.TeBtn_DTT_Save->click();
    EXPECT_EQ(ReadAll(home + "sticker.bmp").left(2), QByteArray("BM"));
    EXPECT_EQ(f.TeListBox_DTT->count(), 1);

    // The hand-off: the print program starts where the list and "temp.bmp" are, and the
    // list there is the studio's own.
    auto* runner = new FakeRunner;
    f.FProcessRunner.reset(runner);
    f.TeButton7->click();
    ASSERT_EQ(runner->calls.size(), 1u);
    EXPECT_EQ(runner->calls[0].program, ProgramDir() + "printer/LantorvixV2.0");
    EXPECT_EQ(runner->calls[0].arguments, QStringList{"OpenList.txt"});
    const QString folder = runner->calls[0].workingDir;
    EXPECT_EQ(Canonical(folder).toStdString(), Canonical(home + "cache/Mirvane").toStdString());
    const HandOffList list = ReadHandOffList(NativePath(folder + "/OpenList.txt"));
    EXPECT_EQ(list.kind, HandOffKind::Studio);
    // The print program takes it for the studio's and removes it once read.
    EXPECT_TRUE(IsStudioHandOff(folder + "/OpenList.txt", ProgramDir() + "printer", list.kind));
    ASSERT_EQ(list.pictures, std::vector<std::string>{"temp.bmp"});
    EXPECT_EQ(ReadBmpFile(NativePath(folder + "/temp.bmp")).width(), 1024);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

    // A second start remembers the skin and the picture list.
    f.LoadSkinStyle(4);
    for (QListWidget* pictures : {f.TePic_Main_list, f.TePic_Main_listShu})
        new QListWidgetItem(home + "saved.jpg", pictures);
    Close();
    TestForm& again = Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(again.FCurrSkin, 4);
    ASSERT_EQ(again.TePic_Main_list->count(), 2);
    EXPECT_EQ(again.TePic_Main_list->item(1)->text(), home + "saved.jpg");
    Close();
    EXPECT_EQ(Changes(before, TakeSnapshot(work_.path())), "");
}

// A scratch, list or settings file that cannot be written is named in the user's language.
TEST_F(StudioTest, FilesThatCannotBeWrittenAreNamedInChinese) {
    const struct {
        const char* file;  // a folder of this name stands in its way
        std::function<void(TestForm&)> act;
    } cases[] = {
        {"temp.bmp",
         [&](TestForm& f) {
             AnswerFileDialog(Path("saved.jpg"));
             f.Btn_Pic_Save->click();
         }},
        {"OpenList.txt",
         [](TestForm& f) {
             auto* runner = new FakeRunner;
             f.FProcessRunner.reset(runner);
             f.TeButton7->click();
             EXPECT_TRUE(runner->calls.empty()) << "no print program without its list";
         }},
        {"SelectFile.txt", [&](TestForm&) { Close(); }},
        {"ZorvIni.ini", [&](TestForm&) { Close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestForm& f = Start();
        QFile::remove(Path(c.file));
        ASSERT_TRUE(QDir().mkpath(Path(c.file)));
        messages_.clear();
        c.act(f);
        ASSERT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
        EXPECT_TRUE(messages_[0].startsWith("无法写入文件“" + Path(c.file) + "”："))
            << messages_[0].toStdString();
        form_.reset();
        ASSERT_TRUE(QDir().rmdir(Path(c.file)));
    }
}

// Started from a launcher or a shell in another folder, the studio reads and writes its files
// beside the program and leaves that folder as it was.
TEST_F(StudioTest, StartedFromAnotherFolderKeepsToItsOwn) {
    QTemporaryDir started(QFileInfo(work_.path()).absolutePath() + "/started-XXXXXX");
    ASSERT_TRUE(started.isValid());
    ASSERT_TRUE(QFile::remove(Path("SelectFile.txt")));
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    EXPECT_EQ(Canonical(EnterProgramFolder(ProgramDir())), Canonical(started.path()));

    TestForm& f = Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_TRUE(f.TeEng_Main->hasTheme());
    ASSERT_NE(f.FSampleSet, nullptr);
    EXPECT_GE(f.FSampleSet->Count(), 2);
    for (QTabWidget* tabs : {f.TePageCon_Frame, f.TePageCon_FrameShu, f.TePageCon_DTT})
        for (int i = 0; i < tabs->count(); ++i) EXPECT_TRUE(tabs->isTabEnabled(i)) << i;
    EXPECT_TRUE(QFile::exists(Path("tempShu.jpg")));
    Close();

    EXPECT_TRUE(QFile::exists(Path("SelectFile.txt")));
    EXPECT_TRUE(QFile::exists(Path("ZorvIni.ini")));
    const QStringList left =
        QDir(started.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(" ").toStdString();
}

TEST_F(StudioTest, SkinStyleAndHueFollowTheMenuAndAreSaved) {
    TestForm& f = Start();
    const QString first = f.TeEng_Main->theme().name;
    f.findChild<QAction*>("TeMenu_File_Skin90")->trigger();
    EXPECT_EQ(f.TeEng_Main->deltaHue(), 90);
    f.findChild<QAction*>("TeMenu_File_Style05")->trigger();
    EXPECT_EQ(f.FCurrSkin, 4);
    EXPECT_NE(f.TeEng_Main->theme().name, first);
    EXPECT_EQ(f.TeEng_Main->deltaHue(), 90) << "a new style keeps the hue shift";
    // A style that cannot load keeps the previous style and index.
    const QString fifth = f.TeEng_Main->theme().name;
    EXPECT_THROW(f.LoadSkinStyle(30), ListIndexError);
    EXPECT_EQ(f.FCurrSkin, 4);
    EXPECT_EQ(f.TeEng_Main->theme().name, fifth);
    EXPECT_TRUE(QDir(work_.path()).entryList({"mirvane-skin-*"}).isEmpty());
    Close();
    const QByteArray ini = ReadAll(Path("ZorvIni.ini"));
    EXPECT_TRUE(ini.contains("SkinTemp=90"));
    EXPECT_TRUE(ini.contains("CurrSkin=4"));
}

TEST_F(StudioTest, ClickRulesMoveOrClearTheSelection) {
    TestForm& f = Start();
    auto click = [&](Layer* layer) {
        f.ImgView_Main_Edit_ImgMouseDown(Qt::LeftButton, {}, 0, 0, layer);
    };
    // An empty text layer hands the selection to a shown stamp, else to nothing.
    f.SelectHengLayer(f.FHengTextLayer);
    f.FHengYZhShown = true;
    click(nullptr);
    EXPECT_EQ(f.FSelHengLayer, f.FHengYZhLayer);
    f.SelectHengLayer(f.FHengTextLayer);
    f.FHengYZhShown = false;
    click(nullptr);
    EXPECT_EQ(f.FSelHengLayer, nullptr);
    // A selected stamp layer without a stamp loses the selection.
    f.SelectHengLayer(f.FHengYZhLayer);
    click(f.FHengPicLayer);
    EXPECT_EQ(f.FSelHengLayer, nullptr);
    // The portrait view follows the same rules with its own fields.
    f.SelectShuLayer(f.FShuTextLayer);
    f.FShuYZhShown = true;
    f.ImgView_EditShuMouseDown(Qt::LeftButton, {}, 0, 0, nullptr);
    EXPECT_EQ(f.FSelShuLayer, f.FShuYZhLayer);
    f.ImgView_EditShuMouseDown(Qt::LeftButton, {}, 0, 0, f.FShuFrmLayer);
    EXPECT_EQ(f.FSelShuLayer, nullptr);
    EXPECT_EQ(f.FSelHengLayer, nullptr) << "the views keep separate selections";
    // A click on the frame clears the selection; the frame hides and stops taking the mouse.
    f.SelectHengLayer(f.FHengPicLayer);
    ASSERT_NE(f.FHengRubberBand, nullptr);
    EXPECT_EQ(f.FHengRubberBand->layerOptions(), 0xB0000000u);
    click(f.FHengFrmLayer);
    EXPECT_EQ(f.FSelHengLayer, nullptr);
    EXPECT_EQ(f.FHengRubberBand->layerOptions(), 0x10000000u);
    EXPECT_EQ(f.FHengRubberBand->childLayer(), nullptr);
    // The frame is reused and comes to the front on the next selection.
    RubberBandLayer* band = f.FHengRubberBand;
    f.SelectHengLayer(f.FHengPicLayer);
    EXPECT_EQ(f.FHengRubberBand, band);
    EXPECT_EQ(band->index(), f.ImgView_Main_Edit_Img->layerCount() - 1);
}

TEST_F(StudioTest, SampleSheetPagesThroughTheSampleContainer) {
    TestForm& f = Start();
    const int count = f.FSampleSet->Count();
    ASSERT_GE(count, 2);
    f.Btn_Sample_First->click();
    EXPECT_EQ(f.FSamplePage, 1);
    EXPECT_EQ(f.Lab_Sample_Total->text(), QStringLiteral("当前第 1 页 / 共 %1 页").arg(count));
    EXPECT_FALSE(f.Btn_Sample_First->isEnabled());
    EXPECT_FALSE(f.Btn_Sample_Prev->isEnabled());
    EXPECT_TRUE(f.Btn_Sample_Next->isEnabled());
    EXPECT_FALSE(f.Img_Sample->pixmap().isNull());
    f.Btn_Sample_Next->click();
    EXPECT_EQ(f.FSamplePage, 2);
    EXPECT_TRUE(f.Btn_Sample_Prev->isEnabled());
    f.Btn_Sample_Last->click();
    EXPECT_EQ(f.FSamplePage, count);
    EXPECT_FALSE(f.Btn_Sample_Next->isEnabled());
    EXPECT_FALSE(f.Btn_Sample_Last->isEnabled());
    EXPECT_TRUE(QFile::exists(Path("Sample.jpg")));
}

TEST_F(StudioTest, CheckerboardStartsLightGreyAndAlternatesEveryEightPixels) {
    TestForm f(ProgramDir());
    QImage buffer(37, 21, QImage::Format_ARGB32_Premultiplied);
    buffer.fill(0);
    f.PaintCheckerboard(f.ImgView_Main_Edit_Img, buffer);
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x) {
            const bool grey = ((x / 8) + (y / 8)) % 2 == 0;
            ASSERT_EQ(buffer.pixel(x, y), grey ? 0xFFB0B0B0u : 0xFFFFFFFFu) << x << "," << y;
        }
}

TEST(AboutBox, ClosesOnAClickOnThePictureAndOpensAgain) {
    TfrmFlash box;
    EXPECT_EQ(box.size(), QSize(401, 299));
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    for (int round = 0; round < 2; ++round) {
        box.open();  // the window-modal twin of ShowModal, which would block here
        ASSERT_TRUE(box.isVisible());
        QTest::mouseClick(box.Image1, Qt::LeftButton, {}, QPoint(200, 150));
        EXPECT_FALSE(box.isVisible()) << "round " << round;
    }
}

TEST(FrameLibrary, BaseNamesMustBePlainFileNames) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"MvFrame", true},   {"Mv Frame 2", true}, {"", false},      {".", false},
                 {"..", false},       {"../Data", false},   {"a/b", false},   {"a\\b", false},
                 {"/etc/passwd", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
    EXPECT_EQ(FrameSetBaseName(0, 1), "MvFrame");
    EXPECT_THROW(FrameSetBaseName(1, 1), Error) << "an unknown kind gives an empty name";
    EXPECT_EQ(FrameKinds(), QStringList({"普通", "卡通", "艺术", "节日"}));
}

// A copy of the demo installation with the studio and its frame library beside it.
void InstallStudio(ProgramCopy& copy) {
    const QString master = DemoMaster();
    ASSERT_FALSE(master.isEmpty());
    const QString framelib = QFileInfo(FRAMELIB_PATH).fileName();
    ASSERT_NO_FATAL_FAILURE(
        copy.Install(master, {{MIRVANE_PATH, "Mirvane"}, {FRAMELIB_PATH, framelib}}));
}

// The real program, its folder a copy of the demo installation, started from an empty folder:
// a start-up box would hold it; it ends at its first paint, having written nothing there.
TEST(StudioProcess, StartsFromAnotherFolder) {
    ProgramCopy copy;
    ASSERT_NO_FATAL_FAILURE(InstallStudio(copy));
    ASSERT_FALSE(QFile::exists(copy.Root() + "tempShu.jpg"));
    const ProgramCopy::Outcome run = copy.Run("Mirvane", {});
    ASSERT_TRUE(run.finished) << "the start-up did not reach the window; a box held it?\n"
                              << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(copy.StartedHolds().isEmpty()) << copy.StartedHolds().join(" ").toStdString();
    // The start frame was taken from the templates into the program's folder.
    EXPECT_TRUE(QFile::exists(copy.Root() + "tempShu.jpg"));
}

// Qt's own texts in the real program are Chinese: its main routine loads Qt's translation.
TEST(StudioProcess, QtsOwnTextsSpeakChinese) {
    ProgramCopy copy;
    ASSERT_NO_FATAL_FAILURE(InstallStudio(copy));
    ProgramCopy::Outcome run;
    const QStringList texts = ProbedQtTexts(copy, "Mirvane", &run);
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
    ExpectChineseEditMenu(texts);
}

TEST(StudioProcess, SecondStartHandsOverAndEnds) {
    const QString master = DemoMaster();
    ASSERT_FALSE(master.isEmpty());
    QTemporaryDir work;
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), master + "/.", work.path()});
    ASSERT_TRUE(cp.waitForFinished(60000) && cp.exitCode() == 0);
    // The studio finds its files beside its program file.
    const QString program = work.path() + "/Mirvane";
    ASSERT_TRUE(QFile::copy(MIRVANE_PATH, program));
    ASSERT_TRUE(
        QFile::copy(FRAMELIB_PATH, work.path() + "/" + QFileInfo(FRAMELIB_PATH).fileName()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", work.path() + "/config");
    env.insert("XDG_RUNTIME_DIR", work.path());  // a private socket folder for this test
    env.insert("TMPDIR", work.path());

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(work.path());
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first instance answers once its window exists: its socket then lies in TMPDIR.
    const QString socket = work.path() + "/" + SingleInstance::serverName("Mirvane");
    bool listening = false;
    for (int i = 0; i < 300 && !listening; ++i) {
        QThread::msleep(100);
        listening = QFile::exists(socket);
    }
    ASSERT_TRUE(listening) << "the first studio did not start";
    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(work.path());
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first studio keeps running";
    first.terminate();
    if (!first.waitForFinished(10000)) first.kill();
}

}  // namespace
}  // namespace mv

