/*
 * Tests ApplySkinStyle against a container written in SetUp that holds two themes, "one" with a
 * red accent and "two" with a green one. TMPDIR is pointed at the test folder, so any theme file
 * extracted while applying can be checked for by name afterwards. The cases cover out-of-range
 * style indexes, a missing container and hue shifts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/container.h"
#include "core/errors.h"
#include "platform/skin.h"
#include "platform/theme.h"

namespace mv {
namespace {

// Every colour but the accent is the same grey, so the themes differ only in name and accent.
Theme Named(const char* name, QColor accent) {
    Theme t;
    t.name = QString::fromUtf8(name);
    for (QColor* c : {&t.window, &t.windowText, &t.base, &t.alternateBase, &t.text, &t.button,
                      &t.buttonText, &t.highlight, &t.highlightedText, &t.accentText, &t.border})
        *c = QColor(0x80, 0x80, 0x80);
    t.accent = accent;
    return t;
}

class Skin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previousTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir_.path().toUtf8());  // the extracted theme lands here
        std::vector<ContainerEntry> entries;
        for (const Theme& t : {Named("one", Qt::red), Named("two", Qt::green)}) {
            const QByteArray data = FormatTheme(t);
            entries.push_back({"theme", std::vector<uint8_t>(data.begin(), data.end())});
        }
        container_ = dir_.filePath("Skin.vlix");
        WriteContainer(QFile::encodeName(container_).toStdString(), entries);
    }
    // TMPDIR is restored so later tests in this process use the usual folder.
    void TearDown() override { qputenv("TMPDIR", previousTmp_); }
    bool NoThemeFileLeft() const {
        return QDir(dir_.path()).entryList({"mirvane-skin-*"}).isEmpty();
    }

    QTemporaryDir dir_;
    QByteArray previousTmp_;
    QString container_;
};

TEST_F(Skin, BadStyleShowsTheFirstOrIsRefusedWithNothingChanged) {
    ThemeEngine engine;
    // Style index 1 picks the second theme in the container; the return value is the index
    // actually used.
    EXPECT_EQ(ApplySkinStyle(engine, container_, 1, 0), 1);
    EXPECT_EQ(engine.theme().name, "two");
    // By default a bad index falls back to theme 0 and returns 0. With BadSkinStyle::Refuse it
    // throws ListIndexError, and both the theme and the hue (90 is not applied) stay as before.
    for (int bad : {-1, 2, 20}) {
        EXPECT_EQ(ApplySkinStyle(engine, container_, bad, 0), 0) << bad;
        EXPECT_EQ(engine.theme().name, "one");
        ApplySkinStyle(engine, container_, 1, 0);
        EXPECT_THROW(ApplySkinStyle(engine, container_, bad, 90, BadSkinStyle::Refuse),
                     ListIndexError);
        EXPECT_EQ(engine.theme().name, "two");
        EXPECT_EQ(engine.deltaHue(), 0);
    }
    // A missing container throws FileError and leaves the current theme in place.
    EXPECT_THROW(ApplySkinStyle(engine, dir_.filePath("missing.vlix"), 0, 30), FileError);
    EXPECT_EQ(engine.theme().name, "two");
    EXPECT_FALSE(QFile::exists(dir_.filePath("missing.vlix"))) << "read only: nothing created";
    EXPECT_TRUE(NoThemeFileLeft());
}

TEST_F(Skin, HueIsTakenModulo360AndRecolours) {
    const struct {
        int hue, shift;
    } cases[] = {{0, 0}, {120, 120}, {360, 0}, {400, 40}, {-30, 330}, {-720, 0}};
    for (const auto& c : cases) {
        ThemeEngine engine;
        ApplySkinStyle(engine, container_, 0, c.hue);
        EXPECT_EQ(engine.deltaHue(), c.shift) << c.hue;
        EXPECT_EQ(engine.theme(), ShiftHue(Named("one", Qt::red), c.shift)) << c.hue;
    }
    EXPECT_TRUE(NoThemeFileLeft());
}

}  // namespace
}  // namespace mv
