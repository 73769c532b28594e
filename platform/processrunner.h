// Running other programs: always an argument list, never a shell string. One interface for
// waiting runs (with a time limit) and detached starts, so tests put a fake in its place.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mv {

struct RunResult {
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;  // standard output
    QByteArray errors;  // standard error

    bool ok() const { return started && !timedOut && !crashed && exitCode == 0; }
    // Why it failed, for a message: the program and the first error line.
    QString reason(const QString& program) const;
};

class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;
    // Runs the program and waits for it; kills it after timeoutMs.
    virtual RunResult run(const QString& program, const QStringList& arguments, int timeoutMs) = 0;
    // Starts the program on its own in workingDir; true when it started.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDir) = 0;
};

class QProcessRunner : public ProcessRunner {
  public:
    RunResult run(const QString& program, const QStringList& arguments, int timeoutMs) override;
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDir) override;
};

}  // namespace mv
