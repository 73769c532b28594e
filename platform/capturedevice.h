// The camera: start, the latest frame, a grab of that frame to a BMP file, stop. One device
// on Qt Multimedia and a built-in test pattern (MIRVANE_CAMERA=test) for tests and demos.
#pragma once
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

class QCamera;
class QCameraDevice;

namespace mv {

class CaptureDevice : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // False with the reason when no device can be used; nothing runs then.
    virtual bool start(QString* error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // True once a frame has come since start.
    virtual bool hasFrame() const = 0;
    // The newest frame (null before the first one) and when it was taken, in milliseconds of
    // a monotonic clock (QDateTime-free, for latency figures).
    virtual QImage latestFrame() = 0;
    virtual qint64 latestFrameTimeMs() const = 0;

    // Writes the latest frame as a 24-bit BMP file (atomically). False with the reason when
    // there is no frame yet or the file cannot be written.
    bool grabToFile(const QString& fileName, QString* error);

  signals:
    // The running device was lost or broke; it has stopped.
    void failed(const QString& reason);
};

// 640x480 at 30 frames/s: left quarter pure red, right quarter pure blue, grey between with
// the frame number. Frames are made when asked for, numbered by the time since start.
class TestPatternDevice : public CaptureDevice {
    Q_OBJECT
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kFps = 30;

    using CaptureDevice::CaptureDevice;
    bool start(QString* error) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    bool hasFrame() const override { return running_ || shownNumber_ >= 0; }
    QImage latestFrame() override;
    qint64 latestFrameTimeMs() const override;
    qint64 frameNumber() const;

    static QImage Pattern(qint64 frameNumber);

  private:
    bool running_ = false;
    qint64 startMs_ = 0;
    qint64 shownNumber_ = -1;
    QImage frame_;
};

// The index of the size nearest to Wanted (least |dw| + |dh|, the first of equals); -1 for
// an empty list. The camera asks for the format nearest to the sticker's source size.
qsizetype NearestFrameSize(const QList<QSize>& sizes, QSize wanted = QSize(640, 480));

// The system's default video input (else its first), through QCamera, QMediaCaptureSession
// and QVideoSink, in the format nearest to 640x480.
class CameraDevice : public CaptureDevice {
    Q_OBJECT
  public:
    explicit CameraDevice(QObject* parent = nullptr);
    ~CameraDevice() override;
    bool start(QString* error) override;
    void stop() override;
    bool isRunning() const override;
    bool hasFrame() const override;
    QImage latestFrame() override;
    qint64 latestFrameTimeMs() const override;

  protected:
    // Opens Device and starts it; false with the reason when it reports an error meanwhile.
    bool open(const QCameraDevice& device, QString* error);
    // QCamera::start; the camera may report its error from inside.
    virtual void startCamera(QCamera& camera);

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// MIRVANE_CAMERA=test gives the test pattern, anything else the system's camera.
std::unique_ptr<CaptureDevice> CreateCaptureDevice(QObject* parent = nullptr);

// Milliseconds of the monotonic clock the devices stamp their frames with.
qint64 MonotonicMs();

}  // namespace mv
