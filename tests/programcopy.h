// A program run as a user runs it from a launcher or a shell elsewhere: a copy of the demo
// installation with the program files in it, started from another, empty folder, with its
// own HOME, TMPDIR and config folder. MIRVANE_QUIT_AFTER_FIRST_PAINT ends the run once the
// window is on screen; a box shown during the start-up holds it until the time runs out.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace mv {

class ProgramCopy {
  public:
    QString Root() const { return root_.path() + "/program/"; }
    QString Started() const { return root_.path() + "/started/"; }

    // The demo installation, then each (built file, place under the copy).
    void Install(const QString& demo, const std::vector<std::pair<QString, QString>>& files) {
        ASSERT_TRUE(root_.isValid());
        for (const char* dir : {"program", "started", "home"})
            ASSERT_TRUE(QDir(root_.path()).mkpath(QString::fromLatin1(dir)));
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), demo + "/.", Root()});
        ASSERT_TRUE(cp.waitForFinished(60000) && cp.exitCode() == 0)
            << cp.readAllStandardError().toStdString();
        for (const auto& [from, to] : files) {
            QFile::remove(Root() + to);
            ASSERT_TRUE(QFile::copy(from, Root() + to)) << to.toStdString();
        }
    }

    // Set in the environment of every later run.
    void SetEnvironment(const QString& name, const QString& value) { environment_.insert(name, value); }

    struct Outcome {
        bool finished = false;
        int exitCode = -1;
        QByteArray output;
    };

    // Runs Root() + program from Started() (or from workingDir) until it ends on its own or
    // timeoutMs have passed.
    Outcome Run(const QString& program, const QStringList& arguments, QString workingDir = {},
                int timeoutMs = 60000) {
        const QString home = root_.path() + "/home";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"}) env.insert(name, home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        // No system printer: a private server socket that nobody serves.
        env.insert("CUPS_SERVER", home + "/no-cups.sock");
        env.insert("MIRVANE_QUIT_AFTER_FIRST_PAINT", "1");
        env.insert(environment_);
        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(workingDir.isEmpty() ? Started() : workingDir);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(Root() + program, arguments);
        Outcome outcome;
        outcome.finished = run.waitForFinished(timeoutMs);
        if (!outcome.finished) {
            run.kill();
            run.waitForFinished(10000);
        }
        outcome.exitCode = run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
        outcome.output = run.readAll();
        return outcome;
    }

    // What the folder the program was started from holds, at any depth.
    QStringList StartedHolds() const {
        QStringList names;
        QDirIterator it(Started(),
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) names << QDir(Started()).relativeFilePath(it.next());
        names.sort();
        return names;
    }

  private:
    QTemporaryDir root_;
    QProcessEnvironment environment_;
};

}  // namespace mv
