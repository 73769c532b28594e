#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>

#include "platform/singleinstance.h"

namespace {

// A class name of its own per test, so parallel runs never meet.
QString UniqueClass() {
    return QStringLiteral("MirvaneTest") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

QString Probe() { return QStringLiteral(PLATFORM_PROBE); }

// Reads the probe's output until a line containing text appears (or the time runs out).
bool WaitForLine(QProcess& p, QByteArray& seen, const QByteArray& text, int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!seen.contains(text) && t.elapsed() < ms) {
        if (!p.waitForReadyRead(100) && p.state() == QProcess::NotRunning) break;
        seen += p.readAllStandardOutput();
    }
    seen += p.readAllStandardOutput();
    return seen.contains(text);
}

class Listener {
  public:
    explicit Listener(const QString& className) {
        process.start(Probe(), {QStringLiteral("listen"), className});
    }
    ~Listener() {
        if (process.state() == QProcess::NotRunning) return;
        process.closeWriteChannel();  // lets it remove its socket
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
    QByteArray output;
};

TEST(SingleInstance, SecondStartSignalsTheFirst) {
    const QString cls = UniqueClass();
    Listener first(cls);
    ASSERT_TRUE(WaitForLine(first.process, first.output, "listening")) << first.output.data();

    // A second program finds the first and hands it the message.
    QProcess second;
    second.start(Probe(), {QStringLiteral("signal"), cls, QStringLiteral("0x1400")});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(WaitForLine(first.process, first.output, "message 5120")) << first.output.data();

    // This process too, through the library; and it cannot take the name while the first lives.
    EXPECT_TRUE(mv::SingleInstance::signalRunning(cls, 7));
    EXPECT_TRUE(WaitForLine(first.process, first.output, "message 7")) << first.output.data();
    mv::SingleInstance intruder;
    EXPECT_FALSE(intruder.listen(cls));
    EXPECT_TRUE(mv::SingleInstance::signalRunning(cls, 8));
    EXPECT_TRUE(WaitForLine(first.process, first.output, "message 8")) << first.output.data();
}

TEST(SingleInstance, NoRunningInstanceIsReported) {
    const QString cls = UniqueClass();
    EXPECT_FALSE(mv::SingleInstance::signalRunning(cls, 0x1400));
    QProcess second;
    second.start(Probe(), {QStringLiteral("signal"), cls, QStringLiteral("5120")});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 1);
}

TEST(SingleInstance, SocketOfADeadInstanceDoesNotBlock) {
    const QString cls = UniqueClass();
    const QString socketPath = QDir::temp().filePath(mv::SingleInstance::serverName(cls));
    {
        Listener dead(cls);
        ASSERT_TRUE(WaitForLine(dead.process, dead.output, "listening"));
        ::kill(static_cast<pid_t>(dead.process.processId()), SIGKILL);  // no clean-up
        ASSERT_TRUE(dead.process.waitForFinished(5000));
    }
    ASSERT_TRUE(QFile::exists(socketPath));
    EXPECT_FALSE(mv::SingleInstance::signalRunning(cls, 1));

    mv::SingleInstance instance;
    QSignalSpy received(&instance, &mv::SingleInstance::messageReceived);
    ASSERT_TRUE(instance.listen(cls));
    QProcess second;
    second.start(Probe(), {QStringLiteral("signal"), cls, QStringLiteral("0x1400")});
    // The probe blocks on our socket while we keep the event loop running.
    for (int i = 0; i < 300 && received.isEmpty(); ++i) received.wait(50);
    ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toInt(), 0x1400);
}

}  // namespace
