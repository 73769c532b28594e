// A ProcessRunner that records every call and answers from a script.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/processrunner.h"

struct FakeRunner : mv::ProcessRunner {
    struct Call {
        QString program;
        QStringList arguments;
        int timeoutMs = 0;
        QString workingDir;
        bool detached = false;
        // Joins the program and its arguments with single spaces, so {"cp", "a", "b"} reads "cp a
        // b". Arguments that contain spaces are not quoted, so such a line cannot be split back
        // apart.
        QString line() const { return (QStringList{program} + arguments).join(QLatin1Char(' ')); }
    };
    std::vector<Call> calls;
    // Answer for a waiting run; the default says success with no output.
    std::function<mv::RunResult(const Call&)> answer;
    bool startResult = true;

    mv::RunResult run(const QString& program, const QStringList& arguments, int timeoutMs) override {
        // A waiting run is recorded with no working directory and detached false. The answer
        // function then sees this stored record.
        calls.push_back({program, arguments, timeoutMs, {}, false});
        if (answer) return answer(calls.back());
        mv::RunResult ok;
        ok.started = true;
        ok.exitCode = 0;
        return ok;
    }
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDir) override {
        // A detached start is recorded with timeout 0 and answers with startResult whatever its
        // arguments.
        calls.push_back({program, arguments, 0, workingDir, true});
        return startResult;
    }
    QStringList lines() const {
        QStringList out;
        for (const Call& c : calls) out << c.line();
        return out;
    }
};
