// Save, wallpaper and full screen of the edit views.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/codec.h"
#include "platform/screeninfo.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"
#include "tests/platform/fakerunner.h"
#include "tests/studio/dialogs.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

bool AllWhite(const ImageView* view) {
    const Bitmap32& b = view->bitmap();
    for (std::size_t i = 0; i < b.pixelCount(); ++i)
        if (b.data()[i] != 0xFFFFFFFFu) return false;
    return !b.empty();
}

QByteArray Head(const QString& path, int n) { return ReadAll(path).left(n); }

TEST_F(StudioTest, SaveNamesChooseTheFormatByTheLastExtension) {
    TestForm& f = Start();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    QDir().mkpath(Path("out"));
    const struct {
        const char* name;
        bool jpeg;
    } cases[] = {{"a.jpg", true},      {"b.JPEG", true},  {"c.Jpg", true}, {"d.jpg.bmp", false},
                 {"e.bmp", false},     {"f", false},      {"g.png", false}};
    for (const auto& c : cases) {
        const QString path = Path(QStringLiteral("out/") + c.name);
        f.SelectHengLayer(f.FHengTextLayer);
        AnswerFileDialog(f.TeSavePic_Dlg, path);
        f.Btn_Pic_Save->click();
        ASSERT_TRUE(QFile::exists(path)) << c.name;
        EXPECT_EQ(Head(path, 2), c.jpeg ? QByteArray("\xFF\xD8") : QByteArray("BM")) << c.name;
        // The picture as the view shows it, at the view's size.
        const Bitmap32 saved = ReadPictureFile(path.toStdString());
        EXPECT_EQ(saved.width(), 1024) << c.name;
        EXPECT_EQ(saved.height(), 768) << c.name;
        if (!c.jpeg) {
            EXPECT_EQ(ReadAll(path).at(28), 32) << c.name;
        }
        // Layers over white again, nothing selected, and the next save starts empty.
        EXPECT_TRUE(AllWhite(f.ImgView_Main_Edit_Img)) << c.name;
        EXPECT_EQ(f.FSelHengLayer, nullptr);
        EXPECT_TRUE(f.TeSavePic_Dlg->findChild<QLineEdit*>("fileNameEdit")->text().isEmpty());
    }
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files).size(), int(std::size(cases)));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

    // Portrait: the turned view.
    AnswerFileDialog(f.TeSavePic_Dlg, Path("out/shu.jpg"));
    f.TeButton38->click();
    const Bitmap32 shu = ReadPictureFile(Path("out/shu.jpg").toStdString());
    EXPECT_EQ(QSize(shu.width(), shu.height()), QSize(768, 1024));
    EXPECT_TRUE(AllWhite(f.ImgView_EditShu));
}

TEST_F(StudioTest, CancelAndFailedSavesLoseNothing) {
    TestForm& f = Start();
    f.SelectHengLayer(f.FHengPicLayer);
    QFile::remove(Path("temp.bmp"));
    AnswerFileDialog(f.TeSavePic_Dlg, QString());
    f.Btn_Pic_Save->click();
    EXPECT_EQ(f.FSelHengLayer, nullptr);  // cleared before the dialog, as the command does
    EXPECT_FALSE(QFile::exists(Path("temp.bmp")));
    EXPECT_TRUE(messages_.isEmpty());

    // A name that cannot be written: a message naming it and a white view again.
    AnswerFileDialog(f.TeSavePic_Dlg, Path("missing/keep.jpg"));
    f.Btn_Pic_Save->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("keep.jpg")) << messages_[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path("missing/keep.jpg")));
    EXPECT_TRUE(AllWhite(f.ImgView_Main_Edit_Img));
}

TEST_F(StudioTest, FlattenHidesTheSizingFrameAndSelectsTheLayerAgain) {
    TestForm& f = Start();
    f.SelectHengLayer(nullptr);
    const Bitmap32 plain = f.ImgView_Main_Edit_Img->renderToBitmap();
    f.SelectHengLayer(f.FHengPicLayer);
    ASSERT_NE(f.FHengRubberBand, nullptr);
    f.FlattenViewToFile(f.ImgView_Main_Edit_Img);
    EXPECT_EQ(f.FSelHengLayer, f.FHengPicLayer);
    EXPECT_TRUE(f.FHengRubberBand->visible());
    const Bitmap32 written = ReadBmpFile(Path("temp.bmp").toStdString());
    EXPECT_EQ(written, plain);
    // The flattened picture became the view's background.
    EXPECT_EQ(f.ImgView_Main_Edit_Img->bitmap(), plain);
}

TEST_F(StudioTest, WallpaperGoesToAFreshFileAndTheDesktopIsTold) {
    TestForm& f = Start();
    auto* runner = new FakeRunner;
    f.FProcessRunner.reset(runner);
    const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    runner->answer = [](const FakeRunner::Call& c) {
        RunResult r;
        r.started = true;
        r.exitCode = 0;
        if (c.arguments.value(0) == "list-keys") r.output = "picture-uri\npicture-uri-dark\n";
        return r;
    };
    f.TeBtn_WallPaper->click();
    const QStringList files = QDir(Path("Wallpaper")).entryList({"wallpaper-*.bmp"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = Path("Wallpaper/" + files[0]);
    EXPECT_EQ(ReadBmpFile(file.toStdString()), ReadBmpFile(Path("temp.bmp").toStdString()));
    ASSERT_FALSE(runner->calls.empty());
    EXPECT_EQ(runner->calls[0].line(),
              "gsettings set org.gnome.desktop.background picture-uri " +
                  QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded()));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_TRUE(AllWhite(f.ImgView_Main_Edit_Img));

    // A failing desktop and an unknown one: the reason is shown, nothing pretends success.
    runner->answer = [](const FakeRunner::Call&) {
        RunResult r;
        r.started = true;
        r.exitCode = 1;
        r.errors = "dconf: permission denied";
        return r;
    };
    f.TeBtn_WallPaper->click();
    qputenv("XDG_CURRENT_DESKTOP", "Mystery");
    f.TeBtn_WallPaper->click();
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("设置墙纸失败："))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("permission denied"));
    EXPECT_TRUE(messages_[1].contains("MYSTERY")) << messages_[1].toStdString();
    // The file the desktop shows outlives the failures; a success keeps only the newest.
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(QDir(Path("Wallpaper")).entryList({"wallpaper-*.bmp"}, QDir::Files).size(), 3);
    runner->answer = [](const FakeRunner::Call&) {
        RunResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    };
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    f.TeBtn_WallPaper->click();
    qputenv("XDG_CURRENT_DESKTOP", oldDesktop);
    EXPECT_EQ(messages_.size(), 2);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(QDir(Path("Wallpaper")).entryList({"wallpaper-*.bmp"}, QDir::Files).size(), 1);
}

struct FullScreenCase {
    QSize screen;
    double hengScale;  // landscape command
    double shuScale;   // portrait command
};

class FullScreenTest : public StudioTest, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenTest, FillsTheScreenWithThePictureCentredAtItsOwnAspect) {
    const FullScreenCase p = GetParam();
    const QSize screen = p.screen;
    ScreenInfo::setOverride(screen);
    TestForm& f = Start();
    const struct {
        QPushButton* button;
        ImageView* view;
        double scale;
    } commands[] = {
        {f.TeBtn_FullScreen, f.ImgView_Main_Edit_Img, p.hengScale},
        {f.TeButton37, f.ImgView_EditShu, p.shuScale},
    };
    for (const auto& c : commands) {
        const QSize picture = c.view->canvasSize();
        const double expected = c.scale;
        messages_.clear();
        c.button->click();
        ASSERT_EQ(messages_, QStringList{QStringLiteral("按ESC键返回！！！")});
        ASSERT_TRUE(f.FrmFullScreen->isVisible());
        // The main window is left as it was.
        EXPECT_FALSE(f.TePgCon_Main->isHidden());
        EXPECT_FALSE(f.menuBar()->isHidden());
        EXPECT_EQ(f.FrmFullScreen->geometry().size(), screen);
        EXPECT_TRUE(f.FrmFullScreen->windowFlags() & Qt::FramelessWindowHint);
        ImageView* v = f.ImgView_EditFullScreen;
        EXPECT_NEAR(v->scale(), expected, 1e-6);
        EXPECT_EQ(v->canvasSize(), picture);
        const QRectF r = v->canvasRect();
        EXPECT_NEAR(r.width(), picture.width() * expected, 1.0);
        EXPECT_NEAR(r.height(), picture.height() * expected, 1.0);
        EXPECT_NEAR(r.center().x(), v->viewport()->width() / 2.0, 1.0);
        EXPECT_NEAR(r.center().y(), v->viewport()->height() / 2.0, 1.0);
        // Black around the picture.
        const QImage shot = v->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixel(2, 2) & 0xFFFFFF, 0u);

        QTest::keyClick(f.FrmFullScreen, Qt::Key_Escape);
        EXPECT_FALSE(f.FrmFullScreen->isVisible());
        EXPECT_TRUE(AllWhite(f.ImgView_Main_Edit_Img));
        EXPECT_TRUE(AllWhite(f.ImgView_EditShu));
    }
    // A click also leaves.
    f.TeBtn_FullScreen->click();
    ASSERT_TRUE(f.FrmFullScreen->isVisible());
    QTest::mouseClick(f.ImgView_EditFullScreen->viewport(), Qt::LeftButton);
    EXPECT_FALSE(f.FrmFullScreen->isVisible());
}

// The command's own scale unless the picture would pass 90 % of the screen: a portrait
// 1080 x 1920 picture on a 1920 x 1080 screen is shown at 972 / 1920.
INSTANTIATE_TEST_SUITE_P(Screens, FullScreenTest,
                         ::testing::Values(FullScreenCase{QSize(1024, 768), 0.82, 0.63},
                                           FullScreenCase{QSize(1280, 1024), 0.82, 0.63},
                                           FullScreenCase{QSize(1920, 1080), 0.82, 0.50625}),
                         [](const auto& info) {
                             const QSize s = info.param.screen;
                             return QString("%1x%2").arg(s.width()).arg(s.height()).toStdString();
                         });

TEST_F(StudioTest, EscAndEnterOutsideTheirStatesChangeNothing) {
    TestForm& f = Start();
    f.SelectHengLayer(f.FHengPicLayer);
    const Bitmap32 before = f.ImgView_Main_Edit_Img->renderToBitmap();
    QTest::keyClick(&f, Qt::Key_Escape);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_FALSE(f.FrmFullScreen->isVisible());
    EXPECT_FALSE(f.FCameraOn);
    EXPECT_EQ(f.FSelHengLayer, f.FHengPicLayer);
    EXPECT_EQ(f.ImgView_Main_Edit_Img->renderToBitmap(), before);
    EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
}  // namespace mv
