// Save, wallpaper and full screen of the edit views.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/codec.h"
#include "platform/inifile.h"
#include "platform/registry.h"
#include "platform/screeninfo.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"
#include "tests/platform/englishtexts.h"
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

const QString kJpg = QStringLiteral("JPEG Image File (*.jpg)");
const QString kJpeg = QStringLiteral("JPEG Image File (*.jpeg)");
const QString kBmp = QStringLiteral("Bitmaps (*.bmp)");

TEST_F(StudioTest, SaveNamesChooseTheFormatByTheLastExtension) {
    TestForm& f = Start();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    // Start-up builds no file dialog; the first save does, and later saves reuse it.
    EXPECT_TRUE(f.findChildren<QFileDialog*>().isEmpty());
    QDir().mkpath(Path("out"));
    // A typed picture extension decides; a bare name, or one whose last extension names no
    // picture format, takes the chosen file type's.
    const struct {
        const char* typed;
        const QString& filter;
        const char* saved;
        bool jpeg;
    } cases[] = {{"a.jpg", kJpg, "a.jpg", true},          {"b.JPEG", kBmp, "b.JPEG", true},
                 {"c.Jpg", kJpg, "c.Jpg", true},          {"d.jpg.bmp", kJpg, "d.jpg.bmp", false},
                 {"e.bmp", kJpeg, "e.bmp", false},        {"f", kJpg, "f.jpg", true},
                 {"g", kJpeg, "g.jpeg", true},            {"h", kBmp, "h.bmp", false},
                 {"i.png", kJpg, "i.png.jpg", true},      {"相片 j", kJpg, "相片 j.jpg", true},
                 {"k.", kJpg, "k.jpg", true},             {"l..", kBmp, "l.bmp", false},
                 {"旅行.2024", kJpg, "旅行.2024.jpg", true}, {"n.2024", kJpeg, "n.2024.jpeg", true},
                 {"m.photo.v2", kBmp, "m.photo.v2.bmp", false}, {"o.BMP", kJpg, "o.BMP", false},
                 {"p.2024.", kJpg, "p.2024.jpg", true}};
    for (const auto& c : cases) {
        const QString path = Path(QStringLiteral("out/") + QString::fromUtf8(c.saved));
        f.SelectHengLayer(f.FHengTextLayer);
        const auto asked = AnswerFileDialog({Path(QStringLiteral("out/") + QString::fromUtf8(c.typed)), c.filter});
        f.Btn_Pic_Save->click();
        EXPECT_TRUE(asked->isEmpty()) << c.typed;
        ASSERT_TRUE(QFile::exists(path)) << c.saved;
        EXPECT_EQ(Head(path, 2), c.jpeg ? QByteArray("\xFF\xD8") : QByteArray("BM")) << c.saved;
        // The picture as the view shows it, at the view's size.
        const Bitmap32 saved = ReadPictureFile(path.toStdString());
        EXPECT_EQ(saved.width(), 1024) << c.saved;
        EXPECT_EQ(saved.height(), 768) << c.saved;
        if (!c.jpeg) {
            EXPECT_EQ(ReadAll(path).at(28), 32) << c.saved;
        }
        // Layers over white again, nothing selected, and the next save starts empty.
        EXPECT_TRUE(AllWhite(f.ImgView_Main_Edit_Img)) << c.saved;
        EXPECT_EQ(f.FSelHengLayer, nullptr);
        EXPECT_TRUE(f.TeSavePic_Dlg->findChild<QLineEdit*>("fileNameEdit")->text().isEmpty());
    }
    EXPECT_EQ(QDir(Path("out")).entryList(QDir::Files).size(), int(std::size(cases)));
    EXPECT_EQ(f.findChildren<QFileDialog*>().size(), 1);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

    // Portrait: the turned view.
    AnswerFileDialog({Path("out/shu"), kJpg});
    f.TeButton38->click();
    const Bitmap32 shu = ReadPictureFile(Path("out/shu.jpg").toStdString());
    EXPECT_EQ(QSize(shu.width(), shu.height()), QSize(768, 1024));
    EXPECT_TRUE(AllWhite(f.ImgView_EditShu));
}

TEST_F(StudioTest, TheOverwriteQuestionIsAboutTheNameWritten) {
    TestForm& f = Start();
    // A bare name and one whose extension names no picture format.
    for (const QString& name : {QStringLiteral("x"), QStringLiteral("旅行.2024")}) {
        SCOPED_TRACE(name.toStdString());
        const QString jpg = name + QStringLiteral(".jpg");
        // The name exists as typed: the JPEG type writes "<name>.jpg" unasked.
        WriteAll(Path(name), "keep");
        auto asked = AnswerFileDialog({Path(name), kJpg});
        f.Btn_Pic_Save->click();
        EXPECT_TRUE(asked->isEmpty()) << asked->join("\n").toStdString();
        EXPECT_EQ(Head(Path(jpg), 2), QByteArray("\xFF\xD8"));
        EXPECT_EQ(ReadAll(Path(name)), QByteArray("keep"));

        // Now "<name>.jpg" exists: the same name asks about it; No keeps it, Yes replaces it.
        WriteAll(Path(jpg), "old");
        for (const bool replace : {false, true}) {
            asked = AnswerFileDialog({Path(name), kJpg, replace});
            f.Btn_Pic_Save->click();
            ASSERT_EQ(asked->size(), 1) << replace;
            EXPECT_EQ(asked->at(0), jpg + QStringLiteral(" 已存在。\n您想要替换它吗？"));
            EXPECT_EQ(Head(Path(jpg), 2), replace ? QByteArray("\xFF\xD8") : QByteArray("ol"));
        }
    }
    // A folder typed by its dotted name is entered, not saved to.
    QDir().mkpath(Path("相册.2024"));
    auto asked = AnswerFileDialog({Path("相册.2024"), kJpg});
    f.Btn_Pic_Save->click();
    EXPECT_TRUE(asked->isEmpty());
    EXPECT_FALSE(QFile::exists(Path("相册.2024.jpg")));
    EXPECT_TRUE(QFileInfo(Path("相册.2024")).isDir());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    // The dialog around the question speaks Chinese too.
    const QList<QFileDialog*> dialogs = f.findChildren<QFileDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(EnglishTexts(dialogs[0]).join(" | ").toStdString(), "");
}

TEST_F(StudioTest, CancelAndFailedSavesLoseNothing) {
    TestForm& f = Start();
    f.SelectHengLayer(f.FHengPicLayer);
    QFile::remove(Path("temp.bmp"));
    AnswerFileDialog(QString());
    f.Btn_Pic_Save->click();
    EXPECT_EQ(f.FSelHengLayer, nullptr);  // cleared before the dialog, as the command does
    EXPECT_FALSE(QFile::exists(Path("temp.bmp")));
    EXPECT_TRUE(messages_.isEmpty());

    // A name that cannot be written: a message naming it and a white view again.
    AnswerFileDialog(Path("missing/keep.jpg"));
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

// On a 1280 x 1024 screen a frame laid out for 1024 x 768, whose mask opens (112, 84, 916,
// 684) there, opens the same part of the larger canvas; the saved picture shows the photo,
// stretched, in every pixel of that opening and the frame around it.
TEST_F(StudioTest, SavedPictureShowsThePhotoAcrossTheWholeOpening) {
    ScreenInfo::setOverride({1280, 1024});
    constexpr uint32_t kFrame = 0x30A050;
    auto frame = [](int) {
        Bitmap24 bmp(1024, 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) bmp.setRgb(x, y, kFrame);
        return EncodeBmp24(bmp);
    };
    auto mask = [](int) {
        Bitmap24 bmp(1024, 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                bmp.setRgb(x, y, x >= 112 && x < 916 && y >= 84 && y < 684 ? 0 : 0xFFFFFF);
        return EncodeBmp24(bmp);
    };
    WriteTemplateSet(work_.path(), "MvFrameH", 1, "f", frame, frame, mask);
    // A photo of four quarters, one colour each.
    const uint32_t quarters[2][2] = {{0xC02020, 0x2040C0}, {0xE0C010, 0x805030}};
    Bitmap24 photo(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) photo.setRgb(x, y, quarters[y >= 300][x >= 400]);
    WriteBmp24File(NativePath(Path("photo.bmp")), photo);
    WriteAll(Path("SelectFile.txt"), (Path("photo.bmp") + "\r\n").toUtf8());
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=1\r\nZorvStyle=1\r\n");
    TestForm& f = Start();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

    QDir().mkpath(Path("out"));
    AnswerFileDialog(Path("out/whole.bmp"));
    f.Btn_Pic_Save->click();
    const Bitmap32 saved = ReadBmpFile(Path("out/whole.bmp").toStdString());
    ASSERT_EQ(QSize(saved.width(), saved.height()), QSize(1280, 1024));
    // The opening on this canvas, (140, 112, 1145, 912), and the quarters' meeting point;
    // the pixel next to an edge may fall on either side of it.
    const QRect opening(QPoint(140, 112), QPoint(1144, 911));
    const QPoint middle(140 + 1005 / 2, 112 + 800 / 2);
    int checked = 0;
    for (int y = opening.top() + 1; y < opening.bottom(); ++y) {
        if (std::abs(y - middle.y()) <= 1) continue;
        for (int x = opening.left() + 1; x < opening.right(); ++x) {
            if (std::abs(x - middle.x()) <= 1) continue;
            const uint32_t want = 0xFF000000u | quarters[y > middle.y()][x > middle.x()];
            if (saved.at(x, y) != want) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << std::hex << saved.at(x, y)
                              << ", not the photo's " << want;
                return;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000 * 790);
    for (QPoint p : {QPoint(20, 20), QPoint(1270, 1014), QPoint(1150, 500), QPoint(640, 106)})
        EXPECT_EQ(saved.at(p.x(), p.y()), 0xFF000000u | kFrame) << p.x() << ", " << p.y();
}

// A 4:3 photo on a 16:9 screen keeps its shape: the 240 x 240 square in the middle of an
// 800 x 600 photo is saved square, over the middle of the opening, on a canvas of the screen's
// size, though the picture reaches past the canvas above and below.
TEST_F(StudioTest, SavedPhotoKeepsItsProportions) {
    ScreenInfo::setOverride({1920, 1080});
    const auto clear = [](int) { return EncodeBmp24(Bitmap24(64, 48)); };  // black: no frame
    WriteTemplateSet(work_.path(), "MvFrameH", 1, "f", clear, clear, clear);
    constexpr uint32_t kSquare = 0xE02020;
    Bitmap24 photo(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            photo.setRgb(x, y, x >= 280 && x < 520 && y >= 180 && y < 420 ? kSquare : 0x2040C0);
    WriteBmp24File(NativePath(Path("photo.bmp")), photo);
    WriteAll(Path("SelectFile.txt"), (Path("photo.bmp") + "\r\n").toUtf8());
    WriteAll(Path("ZorvIni.ini"), "[UI]\r\nCurrPic=1\r\nZorvStyle=1\r\n");
    TestForm& f = Start();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    EXPECT_EQ(f.FSelHengLayer, f.FHengPicLayer);

    QDir().mkpath(Path("out"));
    AnswerFileDialog(Path("out/square.bmp"));
    f.Btn_Pic_Save->click();
    const Bitmap32 saved = ReadBmpFile(Path("out/square.bmp").toStdString());
    ASSERT_EQ(QSize(saved.width(), saved.height()), QSize(1920, 1080));
    QRect square;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            if (saved.at(x, y) == (0xFF000000u | kSquare)) square |= QRect(x, y, 1, 1);
    // 240 x 1508 / 800, centred on the opening (210, 118, 1718, 962).
    EXPECT_NEAR(square.width(), 452, 1);
    EXPECT_NEAR(square.height(), 452, 1);
    EXPECT_NEAR(square.center().x(), 964, 1);
    EXPECT_NEAR(square.center().y(), 540, 1);
}

// The desktop's record key, made as on a desktop that was set up once, and a fake runner for
// the desktop's tools in the studio; XDG_CURRENT_DESKTOP is put back at the end.
class WallpaperDesk {
public:
    explicit WallpaperDesk(TestForm& f) : runner(new FakeRunner) {
        f.FProcessRunner.reset(runner);
    }
    ~WallpaperDesk() { qputenv("XDG_CURRENT_DESKTOP", oldDesktop_); }
    bool Open() { return desk_.openKey(QStringLiteral("Control Panel\\DeskTop"), true); }
    QString Recorded() const {
        return IniFile(desk_.fileName()).readString(QStringLiteral("Control Panel/DeskTop"),
                                                    QStringLiteral("WallPaper"));
    }

    FakeRunner* runner;  // owned by the form

private:
    RegistryStore desk_{QStringLiteral("HKEY_CURRENT_USER")};
    QByteArray oldDesktop_ = qgetenv("XDG_CURRENT_DESKTOP");
};

TEST_F(StudioTest, WallpaperGoesToAFreshFileAndTheDesktopIsTold) {
    TestForm& f = Start();
    WallpaperDesk desk(f);
    ASSERT_TRUE(desk.Open());
    FakeRunner* runner = desk.runner;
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
    EXPECT_EQ(desk.Recorded(), file);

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
    // The file the desktop shows outlives the failures, which leave no file of their own and
    // leave the record naming the shown one.
    EXPECT_EQ(QDir(Path("Wallpaper")).entryList({"wallpaper-*.bmp"}, QDir::Files),
              QStringList{files[0]});
    EXPECT_EQ(desk.Recorded(), file);
    runner->answer = [](const FakeRunner::Call&) {
        RunResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    };
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    f.TeBtn_WallPaper->click();
    EXPECT_EQ(messages_.size(), 2);
    // A success keeps only the newest.
    const QStringList after = QDir(Path("Wallpaper")).entryList({"wallpaper-*.bmp"}, QDir::Files);
    ASSERT_EQ(after.size(), 1);
    EXPECT_NE(after[0], files[0]);
    EXPECT_EQ(desk.Recorded(), Path("Wallpaper/" + after[0]));
}

// Once a command pointed the desktop at the new file, the file stays and is the recorded
// wallpaper even when a later step fails; the message names that step. A failing first
// command leaves nothing pointing at it, so it goes.
TEST_F(StudioTest, AWallpaperHalfSetKeepsItsPicture) {
    TestForm& f = Start();
    WallpaperDesk desk(f);
    ASSERT_TRUE(desk.Open());
    FakeRunner* runner = desk.runner;
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    QString failing;  // the key whose setting fails
    QStringList shown;  // the files picture-uri was given
    runner->answer = [&](const FakeRunner::Call& c) {
        RunResult r;
        r.started = true;
        r.exitCode = c.arguments.value(2) == failing ? 1 : 0;
        r.errors = r.exitCode ? "No such key" : "";
        if (c.arguments.value(0) == "list-keys") r.output = "picture-uri\npicture-uri-dark\n";
        if (c.arguments.value(2) == "picture-uri") shown << QUrl(c.arguments.value(3)).toLocalFile();
        return r;
    };
    f.TeBtn_WallPaper->click();  // all steps succeed
    failing = "picture-options";
    f.TeBtn_WallPaper->click();
    failing = "picture-uri";
    f.TeBtn_WallPaper->click();

    ASSERT_EQ(shown.size(), 3);
    ASSERT_EQ(messages_.size(), 2) << messages_.join("\n").toStdString();
    EXPECT_TRUE(messages_[0].contains(shown[1]) && messages_[0].contains("picture-options") &&
                messages_[0].contains("No such key"))
        << messages_[0].toStdString();
    EXPECT_FALSE(messages_[0].startsWith(QStringLiteral("设置墙纸失败"))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[1].startsWith(QStringLiteral("设置墙纸失败：")) &&
                messages_[1].contains("picture-uri"))
        << messages_[1].toStdString();
    // The half-set file is kept and recorded; the one before it too, as the dark variant or
    // another setting left undone may still name it; the file nothing pointed at is gone.
    EXPECT_EQ(desk.Recorded(), shown[1]);
    EXPECT_TRUE(QFile::exists(shown[0]));
    EXPECT_EQ(ReadBmpFile(shown[1].toStdString()), ReadBmpFile(Path("temp.bmp").toStdString()));
    EXPECT_FALSE(QFile::exists(shown[2]));
    EXPECT_TRUE(AllWhite(f.ImgView_Main_Edit_Img));
}

TEST_F(StudioTest, AWallpaperFileThatCannotBeWrittenIsNamedAsAWallpaperFailure) {
    TestForm& f = Start();
    auto* runner = new FakeRunner;
    f.FProcessRunner.reset(runner);
    QDir(Path("Wallpaper")).removeRecursively();
    WriteAll(Path("Wallpaper"), "a file where the folder belongs");
    f.TeBtn_WallPaper->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "设置墙纸失败：无法创建文件夹“" + Path("Wallpaper") + "”。");
    EXPECT_TRUE(runner->calls.empty());  // the desktop is not told about a file that is not there
    EXPECT_TRUE(AllWhite(f.ImgView_Main_Edit_Img));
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
