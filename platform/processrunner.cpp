/*
 * Runs external programs through QProcess and turns their outcome into a RunResult, whose reason()
 * builds a one-line failure message from the program name and the first line of its output.
 */
#include "platform/processrunner.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>

namespace mv {

QString RunResult::reason(const QString& program) const {
    if (!started) return program + QStringLiteral("：无法启动");
    if (timedOut) return program + QStringLiteral("：没有在规定时间内完成");
    if (crashed) return program + QStringLiteral("：异常终止");
    // The message prefers standard error, falls back to standard output when that is blank, and
    // keeps only the first line.
    QString text = QString::fromLocal8Bit(errors).trimmed();
    if (text.isEmpty()) text = QString::fromLocal8Bit(output).trimmed();
    text = text.section(QLatin1Char('\n'), 0, 0);
    QString result = program + QStringLiteral("：退出码 %1").arg(exitCode);
    if (!text.isEmpty()) result += QStringLiteral("（") + text + QStringLiteral("）");
    return result;
}

RunResult QProcessRunner::run(const QString& program, const QStringList& arguments,
                              int timeoutMs) {
    RunResult result;
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    QElapsedTimer clock;
    clock.start();
    if (!process.waitForStarted(timeoutMs)) return result;
    result.started = true;
    // The start wait counts against the same limit, so finishing gets what is left: 5000 ms with a
    // 200 ms start leaves 4800. At least 1 ms, since a zero or negative wait would not act as a
    // limit.
    const int left = std::max<qint64>(1, timeoutMs - clock.elapsed());
    if (!process.waitForFinished(left)) {
        result.timedOut = true;
        // After a kill, no exit code or output is collected.
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

bool QProcessRunner::startDetached(const QString& program, const QStringList& arguments,
                                   const QString& workingDir) {
    return QProcess::startDetached(program, arguments, workingDir);
}

}  // namespace mv
