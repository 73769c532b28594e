// The photo-sticker camera, saving stickers and the list of saved stickers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "core/codec.h"
#include "platform/capturedevice.h"
#include "studio/basicmainform_action.h"
#include "studio/scratchfiles.h"
#include "studio/sticker.h"
#include "tests/studio/dialogs.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

// A camera that fails on demand.
class FakeCamera : public CaptureDevice {
public:
    bool startOk = true;
    QString startError = QStringLiteral("没有发现摄像头！！！");
    bool start(QString* error) override {
        if (!startOk) *error = startError;
        running = startOk;
        return startOk;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    bool hasFrame() const override { return running; }
    QImage latestFrame() override { return TestPatternDevice::Pattern(7); }
    qint64 latestFrameTimeMs() const override { return MonotonicMs(); }
    void lose() { emit failed(QStringLiteral("设备已拔出")); }
    bool running = false;
};

QRgb Pixel(const BitmapLayer* layer, int x, int y) { return layer->bitmap().at(x, y) | 0xFF000000u; }

void WaitForGrabs(int ms) { QTest::qWait(ms); }

TEST_F(StudioTest, CameraPreviewsTheTestPatternMirroredAndEnterEndsIt) {
    TestForm& f = Start();
    f.CaptureFactory = [] { return std::make_unique<TestPatternDevice>(); };
    EXPECT_TRUE(f.TeChk_DTTJX->isChecked());  // mirroring starts on, and the box says so
    EXPECT_FALSE(f.TeBtn_DTT_End->isEnabled());

    f.TeBtn_DTT_Start->click();
    ASSERT_TRUE(f.FCameraOn);
    EXPECT_TRUE(f.FCameraStarted);
    EXPECT_NE(f.FCapWnd, 0u);
    EXPECT_FALSE(f.TeBtn_DTT_Start->isEnabled());
    EXPECT_TRUE(f.TeBtn_DTT_End->isEnabled());
    WaitForGrabs(350);
    // The grab went through the file, and the canvas shows it mirrored: blue on the left.
    const Bitmap32 grabbed = ReadBmpFile(files::DTTTempBmp.name);
    EXPECT_EQ(QSize(grabbed.width(), grabbed.height()), QSize(640, 480));
    EXPECT_EQ(grabbed.at(5, 5), 0xFFFF0000u);
    const BitmapLayer* pic = f.FDTTPicLayer;
    ASSERT_EQ(pic->bitmap().width(), 640);
    EXPECT_EQ(Pixel(pic, 5, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(pic, 634, 5), 0xFFFF0000u);

    // Saving is refused while capturing, with a word why: no dialog, flag unchanged.
    f.FDTTSaved = false;
    f.TeBtn_DTT_Save->click();
    EXPECT_FALSE(f.FDTTSaved);
    EXPECT_EQ(f.TeSaveDTTPic_Dlg, nullptr);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("结束拍照"))) << messages_[0].toStdString();
    messages_.clear();

    // Unticking the box turns mirroring off at once.
    f.TeChk_DTTJX->click();
    EXPECT_FALSE(f.FDTTMirror);
    EXPECT_EQ(Pixel(f.FDTTPicLayer, 5, 5), 0xFFFF0000u);

    QTest::keyClick(f.TeListBox_DTT, Qt::Key_Return);
    EXPECT_FALSE(f.FCameraOn);
    EXPECT_EQ(f.FCapWnd, 0u);
    EXPECT_TRUE(f.TeBtn_DTT_Start->isEnabled());
    EXPECT_FALSE(f.TeBtn_DTT_End->isEnabled());
    // The last picture stays.
    const Bitmap32 last = f.FDTTPicLayer->bitmap();
    WaitForGrabs(250);
    EXPECT_EQ(f.FDTTPicLayer->bitmap(), last);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// Counts the Enter presses that reach a widget.
class EnterSpy : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) ++count;
        }
        return false;
    }
};

// Enter ends the capture wherever the focus is, and does nothing else: the focused box keeps
// its tick and the key travels no further. Without a capture it is passed on as usual.
TEST_F(StudioTest, EnterOnTheMirrorBoxEndsTheCaptureAndLeavesTheBox) {
    TestForm& f = Start();
    f.show();
    QApplication::setActiveWindow(&f);
    f.CaptureFactory = [] { return std::make_unique<TestPatternDevice>(); };
    EnterSpy box, tab;
    f.TeChk_DTTJX->installEventFilter(&box);
    f.TeTabSheet_DTT->installEventFilter(&tab);
    ASSERT_TRUE(f.TeChk_DTTJX->isChecked());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        f.TeBtn_DTT_Start->click();
        ASSERT_TRUE(f.FCameraOn);
        f.TeChk_DTTJX->setFocus();
        ASSERT_TRUE(f.TeChk_DTTJX->hasFocus());
        QTest::keyClick(f.TeChk_DTTJX, key);
        EXPECT_FALSE(f.FCameraOn) << key;
        EXPECT_TRUE(f.TeChk_DTTJX->isChecked()) << key;
        EXPECT_TRUE(f.FDTTMirror) << key;
    }
    EXPECT_EQ(box.count + tab.count, 0);
    QTest::keyClick(f.TeChk_DTTJX, Qt::Key_Return);
    EXPECT_EQ(box.count, 1);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(StudioTest, CameraFailuresEndTheCaptureWithOneMessage) {
    TestForm& f = Start();
    FakeCamera* camera = nullptr;
    bool startOk = true;
    f.CaptureFactory = [&] {
        auto c = std::make_unique<FakeCamera>();
        c->startOk = startOk;
        camera = c.get();
        return c;
    };

    // No device, or a start that fails: one message, nothing changes.
    startOk = false;
    f.TeBtn_DTT_Start->click();
    EXPECT_EQ(messages_, QStringList{QStringLiteral("没有发现摄像头！！！")});
    EXPECT_FALSE(f.FCameraOn);
    EXPECT_FALSE(f.FCameraStarted);
    EXPECT_TRUE(f.TeBtn_DTT_Start->isEnabled());
    f.CaptureFactory = [] { return std::unique_ptr<CaptureDevice>(); };
    messages_.clear();
    f.TeBtn_DTT_Start->click();
    EXPECT_EQ(messages_, QStringList{QStringLiteral("没有发现摄像头！！！")});
    f.CaptureFactory = [&] {
        auto c = std::make_unique<FakeCamera>();
        camera = c.get();
        return c;
    };

    // The grab cannot be written: the capture ends as "结束" does, with one message for
    // however many ticks pass.
    messages_.clear();
    QFile::remove(files::DTTTempBmp.name);
    ASSERT_TRUE(QDir().mkpath(files::DTTTempBmp.name));
    f.TeBtn_DTT_Start->click();
    ASSERT_TRUE(f.FCameraOn);
    WaitForGrabs(450);
    EXPECT_FALSE(f.FCameraOn);
    EXPECT_TRUE(f.TeBtn_DTT_Start->isEnabled());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "拍照已结束：无法写入文件“" + Path("Temp/DTTtemp.bmp") + "”：同名的文件夹已经存在。");
    ASSERT_TRUE(QDir().rmdir(files::DTTTempBmp.name));

    // The device is lost while capturing.
    messages_.clear();
    f.TeBtn_DTT_Start->click();
    ASSERT_TRUE(f.FCameraOn);
    WaitForGrabs(150);
    camera->lose();
    WaitForGrabs(250);
    EXPECT_FALSE(f.FCameraOn);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("设备已拔出")));

    // With no camera on this machine, the real device says so.
    if (QMediaDevices::videoInputs().isEmpty()) {
        f.CaptureFactory = [] { return std::make_unique<CameraDevice>(); };
        messages_.clear();
        f.TeBtn_DTT_Start->click();
        EXPECT_EQ(messages_, QStringList{QStringLiteral("没有发现摄像头！！！")});
        EXPECT_FALSE(f.FCameraOn);
    }
}

TEST_F(StudioTest, SavedStickersGoToTheListAndItsButtons) {
    TestForm& f = Start();
    QDir().mkpath(Path("stickers"));
    // A text layer selected: the saved sticker has no sizing frame.
    f.SelectDTTLayer(f.FDTTTextLayer);
    f.SelectDTTLayer(nullptr);
    const Bitmap32 plain = f.Img_DTT_Main->renderToBitmap();
    f.SelectDTTLayer(f.FDTTTextLayer);

    // The dialog adds ".bmp" to a name without a picture extension (trailing dots are no
    // extension), so it asks before replacing "一号.bmp".
    const struct {
        const char* typed;
        const char* saved;
        bool jpeg;
        bool asked;
    } names[] = {{"stickers/一号", "stickers/一号.bmp", false, false},
                 {"stickers/two.JPG", "stickers/two.JPG", true, false},
                 {"stickers/my.photo.v2", "stickers/my.photo.v2.bmp", false, false},
                 {"stickers/一号..", "stickers/一号.bmp", false, true}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        const auto asked = AnswerFileDialog(Path(n.typed));
        f.TeBtn_DTT_Save->click();
        ASSERT_TRUE(QFile::exists(Path(n.saved))) << n.saved;
        EXPECT_EQ(ReadAll(Path(n.saved)).left(2), n.jpeg ? QByteArray("\xFF\xD8") : QByteArray("BM"));
        ASSERT_EQ(asked->size(), n.asked ? 1 : 0) << n.saved;
        if (n.asked) {
            EXPECT_TRUE(asked->at(0).contains(QStringLiteral("一号.bmp"))) << asked->at(0).toStdString();
        }
        // The entry of the first save is ticked before the second save replaces its file.
        if (f.TeListBox_DTT->count() == 1) f.TeListBox_DTT->item(0)->setCheckState(Qt::Checked);
    }
    EXPECT_TRUE(f.FDTTSaved);
    EXPECT_EQ(f.FSelDTTLayer, f.FDTTTextLayer);
    EXPECT_EQ(ReadBmpFile(Path("stickers/一号.bmp").toStdString()), plain);
    // A replaced file keeps its one entry and its tick, also when named through a link.
    ASSERT_TRUE(QFile::link(Path("stickers"), Path("linked")));
    const auto asked = AnswerFileDialog(Path("linked/two.JPG"));
    f.TeBtn_DTT_Save->click();
    EXPECT_EQ(asked->size(), 1);
    ASSERT_EQ(f.TeListBox_DTT->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.TeListBox_DTT->item(i)->text(), Path(names[i].saved));
        EXPECT_EQ(f.TeListBox_DTT->item(i)->checkState(), i == 0 ? Qt::Checked : Qt::Unchecked);
    }

    // Cancel, and No to the overwrite question, write nothing and add nothing.
    AnswerFileDialog(QString());
    f.TeBtn_DTT_Save->click();
    WriteAll(Path("stickers/keep.bmp"), "keep");
    const auto refused = AnswerFileDialog({Path("stickers/keep"), QString(), false});
    f.TeBtn_DTT_Save->click();
    EXPECT_EQ(refused->size(), 1);
    EXPECT_EQ(ReadAll(Path("stickers/keep.bmp")), QByteArray("keep"));
    EXPECT_EQ(f.TeListBox_DTT->count(), 3);

    // The viewer shows the selected sticker.
    f.TeListBox_DTT->item(1)->setSelected(true);
    f.TeListBox_DTTDblClick();
    ASSERT_TRUE(f.frm_ShowDTT->isVisible());
    EXPECT_EQ(f.frm_ShowDTT->Img_ShowDTT->pixmap().size(), QSize(320, 240));
    f.frm_ShowDTT->TeButton1->click();
    EXPECT_FALSE(f.frm_ShowDTT->isVisible());

    // Delete ticked (No keeps everything; Yes removes the ticked ones), then delete all,
    // from one entry on. The files stay on disk.
    int answer = MessageBox::kNo;
    MessageBox::setHook([&](MessageBox::Kind kind, const QString& text) {
        messages_ << text;
        return kind == MessageBox::Kind::Confirm ? answer : 1;
    });
    f.TeListBox_DTT->item(2)->setCheckState(Qt::Checked);
    f.TeBtn_DTTDelFile->click();
    EXPECT_EQ(f.TeListBox_DTT->count(), 3);
    answer = MessageBox::kYes;
    f.TeBtn_DTTDelFile->click();
    ASSERT_EQ(f.TeListBox_DTT->count(), 1);
    EXPECT_EQ(f.TeListBox_DTT->item(0)->text(), Path("stickers/two.JPG"));
    f.TeBtn_DTTDelAllFile->click();
    EXPECT_EQ(f.TeListBox_DTT->count(), 0);
    EXPECT_TRUE(messages_.contains(QStringLiteral("真的要删除打钩的图片吗？")));
    EXPECT_TRUE(messages_.contains(QStringLiteral("真的要删除所有的图片吗？")));
    EXPECT_TRUE(QFile::exists(Path("stickers/一号.bmp")));
    // An empty list asks nothing.
    messages_.clear();
    f.TeBtn_DTTDelAllFile->click();
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(StudioTest, AMissingCameraPictureStartsTheCanvasFromTheSample) {
    ASSERT_TRUE(QFile::remove(Path(files::DTTTempBmp.name)));
    const Bitmap32 sample = ReadPictureFile(Path(files::SampleBmp).toStdString());
    TestForm& f = Start();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
    ASSERT_TRUE(f.FStickerCanvasBuilt);
    EXPECT_EQ(f.FDTTPicLayer->bitmap(), sample);
}

}  // namespace
}  // namespace mv
