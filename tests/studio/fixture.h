// The studio's main window on a copy of the generated demo installation, for widget tests.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/container.h"
#include "platform/messagebox.h"
#include "platform/screeninfo.h"
#include "studio/basicmainform_action.h"

namespace mv {

// The window with its program folder in the test's folder.
class TestForm : public TfrmBasicMainForm_Action {
public:
    explicit TestForm(QString programDir) : programDir_(std::move(programDir)) {}
    QString ProgramFolder() const override { return programDir_; }

private:
    QString programDir_;
};

// Made once per test run by the demo_generate fixture; every test works on a copy.
inline QString DemoMaster() {
    const QString dir = QStringLiteral(DEMO_MASTER);
    return QFile::exists(dir + "/Skin/Skin.vlix") ? dir : QString();
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Rewrites template set base (Data/base.vlix, base_S.vlix, base_M.vlix and the index
// System/baseDll.Dll) with count items; item i has the name "<name><i + 1>" and the pictures
// the functions make.
using EntryMaker = std::function<std::vector<uint8_t>(int)>;
inline void WriteTemplateSet(const QString& root, const QString& base, int count,
                             const QString& name, const EntryMaker& picture,
                             const EntryMaker& thumb, const EntryMaker& mask) {
    auto write = [&](const QString& file, const EntryMaker& make) {
        std::vector<ContainerEntry> entries;
        for (int i = 0; i < count; ++i) entries.push_back({"p.jpg", make(i)});
        WriteContainer(QFile::encodeName(root + "/Data/" + file).toStdString(), entries);
    };
    write(base + ".vlix", picture);
    write(base + "_S.vlix", thumb);
    write(base + "_M.vlix", mask);
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "No=" + std::to_string(i) + "#FName=" + name.toStdString() + std::to_string(i) + "\r\n";
    WriteContainer(QFile::encodeName(root + "/System/" + base + "Dll.Dll").toStdString(),
                   {{"Main.txt", std::vector<uint8_t>(text.begin(), text.end())}});
}

class StudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString master = DemoMaster();
        ASSERT_FALSE(master.isEmpty()) << "no demo installation at " DEMO_MASTER;
        ASSERT_TRUE(work_.isValid());
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), master + "/.", work_.path()});
        ASSERT_TRUE(cp.waitForFinished(60000) && cp.exitCode() == 0);
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(work_.path());
        qputenv("XDG_CONFIG_HOME", (work_.path() + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (work_.path() + "/cache").toUtf8());
        previousHome_ = qgetenv("HOME");
        qputenv("HOME", work_.path().toUtf8());
        previousTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", work_.path().toUtf8());  // private scratch files land here
        ScreenInfo::setOverride(QSize(1024, 768));
        MessageBox::setHook([this](MessageBox::Kind, const QString& text) {
            messages_ << text;
            return 1;
        });
    }

    void TearDown() override {
        form_.reset();
        MessageBox::setHook(nullptr);
        QDir::setCurrent(previousDir_);
        qputenv("TMPDIR", previousTmp_);
        qputenv("HOME", previousHome_);
    }

    QString Path(const QString& name) const { return work_.path() + "/" + name; }
    QString ProgramDir() const { return work_.path() + "/"; }

    TestForm& Start(std::function<void(const char*)> hook = {}) {
        form_ = std::make_unique<TestForm>(ProgramDir());
        form_->StepHook = std::move(hook);
        form_->FormCreate();
        // What the first paint of a shown window starts.
        form_->RunAfterShown();
        return *form_;
    }

    void Close() {
        form_->close();
        form_.reset();
    }

    QTemporaryDir work_;
    QString previousDir_;
    QByteArray previousTmp_;
    QByteArray previousHome_;
    QStringList messages_;
    std::unique_ptr<TestForm> form_;
};

}  // namespace mv
