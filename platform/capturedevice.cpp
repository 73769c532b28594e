/*
 * Supplies the capture sources behind CaptureDevice: a drawn test pattern whose frame number
 * follows a monotonic clock, and a Qt Multimedia camera that keeps the latest frame from its video
 * sink. grabToFile turns whichever latest frame there is into a 24-bit bitmap and writes it as a
 * BMP, returning failures as a message. CameraDevice wires camera, session and sink as its
 * children and tears all three down in stop, which its error and device-removal handlers also
 * call. CreateCaptureDevice picks the test pattern when MIRVANE_CAMERA is "test" in any case.
 */
#include "platform/capturedevice.h"

#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/codec.h"
#include "core/errors.h"
#include "platform/userfolders.h"

namespace mv {

qint64 MonotonicMs() {
    // The clock starts on the first call, so all times are milliseconds since then and are shared
    // by both device kinds.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

bool CaptureDevice::grabToFile(const QString& fileName, QString* error) {
    const QImage frame = latestFrame();
    if (frame.isNull()) {
        *error = QStringLiteral("摄像头还没有送来画面");
        return false;
    }
    // Format_BGR888 rows are the rows of a 24-bit DIB, padded to 4 bytes the same way.
    const QImage bgr = frame.convertToFormat(QImage::Format_BGR888);
    Bitmap24 bmp(bgr.width(), bgr.height());
    const std::size_t rowBytes = static_cast<std::size_t>(bgr.width()) * 3;
    // Each row copies exactly width * 3 bytes from constScanLine, leaving QImage's pad bytes
    // behind.
    for (int y = 0; y < bgr.height(); ++y) std::memcpy(bmp.row(y), bgr.constScanLine(y), rowBytes);
    try {
        WriteBmp24File(QFile::encodeName(fileName).toStdString(), bmp);
    } catch (const FileError&) {
        *error = CannotWriteMessage(fileName);
        return false;
    } catch (const std::exception& e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

// ---- test pattern

bool TestPatternDevice::start(QString*) {
    running_ = true;
    startMs_ = MonotonicMs();
    // -1 means nothing drawn yet, so the first latestFrame draws a pattern.
    shownNumber_ = -1;
    return true;
}

void TestPatternDevice::stop() { running_ = false; }

qint64 TestPatternDevice::frameNumber() const {
    // After stop the number freezes at the last one shown, or -1 if none was shown.
    if (!running_) return shownNumber_;
    // Elapsed milliseconds times kFps, divided by 1000 and rounded down: 1500 ms at 30 frames a
    // second gives frame 45.
    return (MonotonicMs() - startMs_) * kFps / 1000;
}

qint64 TestPatternDevice::latestFrameTimeMs() const {
    const qint64 n = frameNumber();
    // The start time of frame n, rounded up: for n = 1 at 30 frames a second, (1000 + 29) / 30 =
    // 34 ms after start.
    return n < 0 ? 0 : startMs_ + (n * 1000 + kFps - 1) / kFps;
}

QImage TestPatternDevice::latestFrame() {
    const qint64 n = frameNumber();
    if (n < 0) return {};
    // The pattern is redrawn only when the number changes, so repeated grabs within one frame
    // reuse frame_.
    if (n != shownNumber_ || frame_.isNull()) {
        frame_ = Pattern(n);
        shownNumber_ = n;
    }
    return frame_;
}

QImage TestPatternDevice::Pattern(qint64 frameNumber) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Left quarter red, right quarter blue, middle half grey, with the frame number centred in the
    // middle half.
    const int quarter = kWidth / 4;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            row[x] = x < quarter ? 0xFFFF0000u : x >= kWidth - quarter ? 0xFF0000FFu : 0xFF808080u;
    }
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(96);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(quarter, 0, kWidth - 2 * quarter, kHeight), Qt::AlignCenter,
               QString::number(frameNumber));
    return image;
}

// ---- Qt Multimedia camera

qsizetype NearestFrameSize(const QList<QSize>& sizes, QSize wanted) {
    // Distance is the sum of width and height differences; a tie keeps the earlier index, so after
    // open's sort by frame rate the fastest of equally near formats wins. Returns -1 for an empty
    // list.
    qsizetype best = -1;
    int bestDistance = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const int distance = std::abs(sizes[i].width() - wanted.width()) + std::abs(sizes[i].height() - wanted.height());
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

struct CameraDevice::Impl {
    QMediaDevices devices;
    // Children of the device, so that they go with it also when no event loop runs again.
    QPointer<QCamera> camera;
    QPointer<QMediaCaptureSession> session;
    QPointer<QVideoSink> sink;
    QCameraDevice device;
    QVideoFrame frame;
    qint64 frameMs = 0;
    bool starting = false;
    QString startError;
};

CameraDevice::CameraDevice(QObject* parent) : CaptureDevice(parent), d(new Impl) {
    // When the inputs change while running and this device's id is no longer listed, the device
    // stops and reports failed.
    connect(&d->devices, &QMediaDevices::videoInputsChanged, this, [this] {
        if (!isRunning()) return;
        for (const QCameraDevice& dev : QMediaDevices::videoInputs())
            if (dev.id() == d->device.id()) return;
        stop();
        emit failed(QStringLiteral("摄像头已断开"));
    });
}

CameraDevice::~CameraDevice() { stop(); }

bool CameraDevice::start(QString* error) {
    // Stopping first lets a second start replace a running camera.
    stop();
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) {
        *error = QStringLiteral("没有发现摄像头！！！");
        return false;
    }
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    // Falls back to the first input when there is no default.
    if (device.isNull()) device = inputs.first();
    return open(device, error);
}

bool CameraDevice::open(const QCameraDevice& device, QString* error) {
    stop();
    d->device = device;
    d->camera = new QCamera(device, this);
    // The sticker is 320x240 and every grab is written out: a large format costs for nothing.
    QList<QCameraFormat> formats = device.videoFormats();
    // stable_sort keeps the device's own order among formats of equal frame rate.
    std::stable_sort(formats.begin(), formats.end(), [](const QCameraFormat& a, const QCameraFormat& b) {
        return a.maxFrameRate() > b.maxFrameRate();
    });
    QList<QSize> sizes;
    for (const QCameraFormat& f : formats) sizes.append(f.resolution());
    const qsizetype chosen = NearestFrameSize(sizes);
    // chosen is -1 only when the device lists no formats; the camera then keeps its own format.
    if (chosen >= 0) d->camera->setCameraFormat(formats[chosen]);
    d->session = new QMediaCaptureSession(this);
    d->sink = new QVideoSink(this);
    d->session->setCamera(d->camera);
    d->session->setVideoSink(d->sink);
    connect(d->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) {
        // Kept as it came; turned into an image only when a grab asks for it.
        d->frame = f;
        d->frameMs = MonotonicMs();
    });
    connect(d->camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
        const QString reason = text.isEmpty() ? QStringLiteral("摄像头出错") : text;
        stop();
        // During the start the caller hears it from the start's result.
        if (d->starting)
            d->startError = reason;
        else
            emit failed(reason);
    });
    // While starting is set, an error raised inside startCamera goes to startError instead of the
    // failed signal.
    d->starting = true;
    d->startError.clear();
    startCamera(*d->camera);
    d->starting = false;
    QString reason = d->startError;
    // The error handler may have run stop, which leaves d->camera null, so it is checked before
    // use.
    if (reason.isEmpty() && d->camera && d->camera->error() != QCamera::NoError)
        reason = d->camera->errorString();
    if (!d->camera || !reason.isEmpty()) {
        stop();
        *error = QStringLiteral("摄像头无法启动：") + (reason.isEmpty() ? QStringLiteral("摄像头出错") : reason);
        return false;
    }
    return true;
}

void CameraDevice::startCamera(QCamera& camera) { camera.start(); }

void CameraDevice::stop() {
    // Also called from the camera's own error signal: the objects go at the next event (or
    // with this device, whichever comes first).
    if (d->camera) {
        // Disconnecting first keeps the frame and error handlers from reaching this object while
        // it is torn down.
        d->camera->disconnect(this);
        d->camera->stop();
    }
    if (d->sink) d->sink->disconnect(this);
    if (d->session) {
        // The session lets go of camera and sink before all three are deleted at the next event.
        d->session->setCamera(nullptr);
        d->session->setVideoSink(nullptr);
        d->session->deleteLater();
    }
    if (d->camera) d->camera->deleteLater();
    if (d->sink) d->sink->deleteLater();
    d->camera = nullptr;
    d->session = nullptr;
    d->sink = nullptr;
    // Dropping the frame makes hasFrame false and latestFrame null until a new start delivers one.
    d->frame = QVideoFrame();
    d->frameMs = 0;
}

// A null camera pointer is the stopped state; stop sets it, and the error handler's stop sets it
// too.
bool CameraDevice::isRunning() const { return d->camera != nullptr; }

bool CameraDevice::hasFrame() const { return d->frame.isValid(); }

QImage CameraDevice::latestFrame() {
    if (!d->frame.isValid()) return {};
    // The kept frame is converted to an image only here, on demand.
    return d->frame.toImage();
}

qint64 CameraDevice::latestFrameTimeMs() const { return d->frameMs; }

std::unique_ptr<CaptureDevice> CreateCaptureDevice(QObject* parent) {
    if (qEnvironmentVariable("MIRVANE_CAMERA").compare(QLatin1String("test"), Qt::CaseInsensitive) == 0)
        return std::make_unique<TestPatternDevice>(parent);
    return std::make_unique<CameraDevice>(parent);
}

}  // namespace mv
