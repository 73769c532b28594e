#include "platform/capturedevice.h"

#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <cstring>
#include <exception>

#include "core/codec.h"

namespace mv {

qint64 MonotonicMs() {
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
    for (int y = 0; y < bgr.height(); ++y) std::memcpy(bmp.row(y), bgr.constScanLine(y), rowBytes);
    try {
        WriteBmp24File(fileName.toStdString(), bmp);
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
    shownNumber_ = -1;
    return true;
}

void TestPatternDevice::stop() { running_ = false; }

qint64 TestPatternDevice::frameNumber() const {
    if (!running_) return shownNumber_;
    return (MonotonicMs() - startMs_) * kFps / 1000;
}

qint64 TestPatternDevice::latestFrameTimeMs() const {
    const qint64 n = frameNumber();
    return n < 0 ? 0 : startMs_ + (n * 1000 + kFps - 1) / kFps;
}

QImage TestPatternDevice::latestFrame() {
    const qint64 n = frameNumber();
    if (n < 0) return {};
    if (n != shownNumber_ || frame_.isNull()) {
        frame_ = Pattern(n);
        shownNumber_ = n;
    }
    return frame_;
}

QImage TestPatternDevice::Pattern(qint64 frameNumber) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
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

struct CameraDevice::Impl {
    QMediaDevices devices;
    std::unique_ptr<QCamera> camera;
    std::unique_ptr<QMediaCaptureSession> session;
    std::unique_ptr<QVideoSink> sink;
    QCameraDevice device;
    QVideoFrame frame;
    qint64 frameMs = 0;
};

CameraDevice::CameraDevice(QObject* parent) : CaptureDevice(parent), d(new Impl) {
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
    stop();
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) {
        *error = QStringLiteral("没有发现摄像头！！！");
        return false;
    }
    d->device = QMediaDevices::defaultVideoInput();
    if (d->device.isNull()) d->device = inputs.first();
    d->camera = std::make_unique<QCamera>(d->device);
    d->session = std::make_unique<QMediaCaptureSession>();
    d->sink = std::make_unique<QVideoSink>();
    d->session->setCamera(d->camera.get());
    d->session->setVideoSink(d->sink.get());
    connect(d->sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) {
        // Kept as it came; turned into an image only when a grab asks for it.
        d->frame = f;
        d->frameMs = MonotonicMs();
    });
    connect(d->camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& text) {
                stop();
                emit failed(text.isEmpty() ? QStringLiteral("摄像头出错") : text);
            });
    d->camera->start();
    if (d->camera->error() != QCamera::NoError) {
        *error = QStringLiteral("摄像头无法启动：") + d->camera->errorString();
        stop();
        return false;
    }
    return true;
}

void CameraDevice::stop() {
    // Also called from the camera's own error signal: the objects go at the next event.
    if (d->camera) {
        d->camera->disconnect(this);
        d->camera->stop();
    }
    if (d->sink) d->sink->disconnect(this);
    if (d->session) {
        d->session->setCamera(nullptr);
        d->session->setVideoSink(nullptr);
        d->session.release()->deleteLater();
    }
    if (d->camera) d->camera.release()->deleteLater();
    if (d->sink) d->sink.release()->deleteLater();
    d->frame = QVideoFrame();
    d->frameMs = 0;
}

bool CameraDevice::isRunning() const { return d->camera != nullptr; }

bool CameraDevice::hasFrame() const { return d->frame.isValid(); }

QImage CameraDevice::latestFrame() {
    if (!d->frame.isValid()) return {};
    return d->frame.toImage();
}

qint64 CameraDevice::latestFrameTimeMs() const { return d->frameMs; }

std::unique_ptr<CaptureDevice> CreateCaptureDevice(QObject* parent) {
    if (qEnvironmentVariable("MIRVANE_CAMERA").compare(QLatin1String("test"), Qt::CaseInsensitive) == 0)
        return std::make_unique<TestPatternDevice>(parent);
    return std::make_unique<CameraDevice>(parent);
}

}  // namespace mv
