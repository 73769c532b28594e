/*
 * Tests the capture devices. TestPatternDevice draws a 640x480 frame in red, grey and blue bands
 * with a running number. MIRVANE_CAMERA chooses between it and the camera. The CameraDevice tests
 * need no hardware: no camera present, picking the frame size nearest 640x480, and an error raised
 * during start. Frames are read with latestFrame and counted with frameNumber, and grabToFile
 * saves the current frame as a 24-bit BMP.
 */
#include <gtest/gtest.h>

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include "core/codec.h"
#include "platform/capturedevice.h"

namespace {

TEST(TestPatternDevice, FramesAreRedGreyBlueAndNumberedByTime) {
    mv::TestPatternDevice device;
    EXPECT_TRUE(device.latestFrame().isNull());
    EXPECT_FALSE(device.hasFrame());
    QString error;
    ASSERT_TRUE(device.start(&error));
    EXPECT_TRUE(device.isRunning());
    EXPECT_TRUE(device.hasFrame());

    const QImage first = device.latestFrame();
    ASSERT_EQ(first.size(), QSize(640, 480));
    // Red covers x 0 to 159, grey 160 to 479 and blue 480 to 639. Each band's first and last
    // column is probed.
    const struct {
        int x, y;
        QRgb rgb;
    } probes[] = {{0, 0, 0xFFFF0000}, {159, 479, 0xFFFF0000}, {160, 0, 0xFF808080},
                  {479, 479, 0xFF808080}, {480, 0, 0xFF0000FF}, {639, 240, 0xFF0000FF}};
    for (const auto& p : probes)
        EXPECT_EQ(first.pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;

    // The frame number is drawn into the grey band, so later frames differ there only.
    const qint64 n0 = device.frameNumber();
    QThread::msleep(80);
    const QImage later = device.latestFrame();
    // In 80 ms the frame number must grow by at least two, so frames are produced while nobody
    // asks for them.
    EXPECT_GE(device.frameNumber(), n0 + 2);
    EXPECT_NE(later, first);
    // The red band, left of the drawn number, stays identical from frame to frame.
    EXPECT_EQ(later.copy(0, 0, 160, 480), first.copy(0, 0, 160, 480));
    // The latest frame's time uses the MonotonicMs clock and may be at most 60 ms old.
    EXPECT_LE(mv::MonotonicMs() - device.latestFrameTimeMs(), 60);
    EXPECT_GE(mv::MonotonicMs(), device.latestFrameTimeMs());

    device.stop();
    const qint64 stopped = device.frameNumber();
    QThread::msleep(50);
    // Once stopped, the frame number no longer moves.
    EXPECT_EQ(device.frameNumber(), stopped);
}

TEST(TestPatternDevice, GrabWritesA24BitBmpAndFailuresSayWhy) {
    QTemporaryDir dir;
    mv::TestPatternDevice device;
    QString error;
    const QString file = dir.filePath(QStringLiteral("DTTtemp.bmp"));
    EXPECT_FALSE(device.grabToFile(file, &error));  // not started: no frame
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(device.start(&error));
    ASSERT_TRUE(device.grabToFile(file, &error)) << error.toStdString();
    const std::vector<uint8_t> bytes = mv::ReadFileBytes(file.toStdString());
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[28], 24);  // bits per pixel
    const mv::Bitmap32 bmp = mv::ReadBmpFile(file.toStdString());
    ASSERT_EQ(bmp.width(), 640);
    ASSERT_EQ(bmp.height(), 480);
    EXPECT_EQ(bmp.at(10, 10), 0xFFFF0000u);
    EXPECT_EQ(bmp.at(630, 470), 0xFF0000FFu);
    EXPECT_EQ(bmp.at(170, 5), 0xFF808080u);

    error.clear();
    EXPECT_FALSE(device.grabToFile(dir.filePath(QStringLiteral("missing/DTTtemp.bmp")), &error));
    // The error names both the target file and the missing folder, in the program's Chinese
    // wording.
    EXPECT_EQ(error, "无法写入文件“" + dir.filePath(QStringLiteral("missing/DTTtemp.bmp")) + "”：文件夹“" +
                         dir.filePath(QStringLiteral("missing")) + "”不存在。");
}

TEST(CaptureDevice, TheEnvironmentChoosesTheTestPattern) {
    qputenv("MIRVANE_CAMERA", "test");
    auto device = mv::CreateCaptureDevice();
    // With MIRVANE_CAMERA set to "test" the factory returns the test pattern. Once the variable is
    // unset it returns a CameraDevice.
    EXPECT_NE(dynamic_cast<mv::TestPatternDevice*>(device.get()), nullptr);
    qunsetenv("MIRVANE_CAMERA");
    auto camera = mv::CreateCaptureDevice();
    EXPECT_NE(dynamic_cast<mv::CameraDevice*>(camera.get()), nullptr);
}

TEST(CameraDevice, NoVideoInputIsReportedAndNothingRuns) {
    // This test runs only where Qt lists no video input, because with a camera present start could
    // succeed.
    if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
    mv::CameraDevice device;
    QString error;
    EXPECT_FALSE(device.start(&error));
    EXPECT_EQ(error, QStringLiteral("没有发现摄像头！！！"));
    EXPECT_FALSE(device.isRunning());
    EXPECT_FALSE(device.hasFrame());
    EXPECT_TRUE(device.latestFrame().isNull());
}

TEST(CameraDevice, TheFormatNearestTo640x480IsAskedFor) {
    const struct {
        QList<QSize> sizes;
        qsizetype want;
    } cases[] = {
        {{}, -1},
        {{{1920, 1080}}, 0},
        {{{1920, 1080}, {1280, 720}, {640, 480}, {320, 240}}, 2},
        {{{1280, 720}, {800, 600}, {352, 288}}, 1},  // 280 from 640x480, against 320 and 480
        {{{320, 240}, {960, 720}}, 0},               // equally far: the first (the faster format)
        {{{640, 480}, {640, 480}}, 0},
        {{{3840, 2160}, {1280, 960}, {160, 120}}, 2},
    };
    for (const auto& c : cases) {
        QString listed;
        for (const QSize& s : c.sizes) listed += QStringLiteral("%1x%2 ").arg(s.width()).arg(s.height());
        // Each case lists the sizes a camera offers and the index NearestFrameSize must return,
        // with -1 for an empty list. The printed list identifies a failing case.
        EXPECT_EQ(mv::NearestFrameSize(c.sizes), c.want) << listed.toStdString();
    }
}

// A camera that reports its error from inside QCamera::start, as a busy device does.
class ErrorOnStart : public mv::CameraDevice {
  public:
    using CameraDevice::open;
  protected:
    // Emitting errorOccurred from inside startCamera makes the start fail without any real device.
    void startCamera(QCamera& camera) override {
        emit camera.errorOccurred(QCamera::CameraError, QStringLiteral("设备忙"));
    }
};

TEST(CameraDevice, AnErrorInsideTheStartFailsTheStartAndTheObjectsGoWithTheDevice) {
    auto device = std::make_unique<ErrorOnStart>();
    QSignalSpy failed(device.get(), &mv::CaptureDevice::failed);
    QString error;
    // A default QCameraDevice is passed. The failure comes from the overridden startCamera, and
    // its message must reach the caller through error.
    EXPECT_FALSE(device->open(QCameraDevice(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("设备忙"))) << error.toStdString();
    EXPECT_FALSE(device->isRunning());
    EXPECT_EQ(failed.count(), 0);  // told once, by the result

    // Its camera, session and sink wait for the event loop to go; when none runs again
    // (program exit) they go with the device.
    QList<QPointer<QObject>> parts;
    for (QObject* child : device->children()) parts.append(child);
    EXPECT_GE(parts.size(), 3);
    device.reset();
    // A QPointer turns null when its object is destroyed. Every null entry therefore shows the
    // child was deleted with the device, not left waiting for an event loop.
    for (const QPointer<QObject>& part : parts) EXPECT_TRUE(part.isNull());
}

}  // namespace
