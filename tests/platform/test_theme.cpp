/*
 * Checks the theme text format, hue shifting and the engine that puts a theme on the whole
 * application. SampleTheme gives one theme with distinct colours, FormatTheme turns it into text,
 * and ParseTheme reads text back or throws. ParseError reduces a failed parse to its message, so
 * the error tests only look for substrings. ShiftHue is checked on its own; then ThemeEngine tests
 * write formatted themes into the fixture's temporary folder with WriteFile, load them with
 * setThemeFile, and watch themeChanged, QApplication::palette() and qApp->styleSheet(), which are
 * application-wide and carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <string>

#include "core/errors.h"
#include "platform/theme.h"

namespace {

// Accent is pure red (hue 0, full saturation and value), so shifts give exact primaries: 120 makes
// #00FF00, and 240 or -120 makes #0000FF. Base is white, which has no hue and stays white under
// any shift. The name mixes Chinese and Latin letters, so the round trip also covers UTF-8.
mv::Theme SampleTheme() {
    mv::Theme t;
    t.name = QStringLiteral("海蓝 Sea");
    t.window = QColor(0xF0, 0xF4, 0xF8);
    t.windowText = QColor(0x20, 0x28, 0x30);
    t.base = QColor(0xFF, 0xFF, 0xFF);
    t.alternateBase = QColor(0xE8, 0xEE, 0xF4);
    t.text = QColor(0x10, 0x18, 0x20);
    t.button = QColor(0xDD, 0xE6, 0xEF);
    t.buttonText = QColor(0x1A, 0x22, 0x2C);
    t.highlight = QColor(0x30, 0x78, 0xC8);
    t.highlightedText = QColor(0xFF, 0xFF, 0xFF);
    t.accent = QColor(0xFF, 0x00, 0x00);
    t.accentText = QColor(0xFF, 0xFF, 0xFF);
    t.border = QColor(0x9A, 0xA8, 0xB6);
    t.radius = 6;
    return t;
}

// EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros cannot be used in a function
// that returns a value; a failed open is still recorded and the path is still returned. The QFile
// closes when it leaves scope, so the bytes are written before the caller uses the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return path;
}

// Every parse uses the name skin7.theme, so a case can check that the message names the file. A
// parse that succeeds yields "no error", which contains none of the expected parts, so each check
// for that case fails.
std::string ParseError(const QByteArray& data) {
    try {
        mv::ParseTheme(data, QStringLiteral("skin7.theme"));
    } catch (const mv::Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(Theme, FormatAndParseRoundTrip) {
    const mv::Theme t = SampleTheme();
    const QByteArray text = mv::FormatTheme(t);
    // FormatTheme writes colours as upper-case #RRGGBB and the radius as a plain integer, one key
    // per line ending in \n.
    EXPECT_TRUE(text.contains("Accent=#FF0000\n"));
    EXPECT_TRUE(text.contains("Radius=6\n"));
    EXPECT_EQ(mv::ParseTheme(text, QStringLiteral("a.theme")), t);

    // Comments, blank lines, CR LF, blanks around keys and lower-case hex are all fine.
    QByteArray loose = "# made by hand\r\n\r\n" + text;
    // Turns the line ends into CR LF before the Window line is edited; the search string at the
    // next step holds no line end, so it still matches.
    loose.replace("\n", "\r\n");
    // Blanks on both sides of key and value and lower-case hex must give the same colour as the
    // original.
    loose.replace("Window=#F0F4F8", "  Window = #f0f4f8  ");
    EXPECT_EQ(mv::ParseTheme(loose, QStringLiteral("b.theme")), t);
}

TEST(Theme, ErrorsNameTheFileAndTheLineOrKey) {
    const QByteArray good = mv::FormatTheme(SampleTheme());
    auto replaced = [&](const char* from, const char* to) {
        // The copy is needed because replace works in place and good is const, so each case starts
        // from the unedited text.
        return QByteArray(good).replace(from, to);
    };
    struct Case {
        QByteArray data;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {replaced("Accent=#FF0000\n", ""), {"skin7.theme", "missing key Accent"}},
        {replaced("Radius=6\n", ""), {"skin7.theme", "missing key Radius"}},
        {replaced("Window=#F0F4F8", "Window=#F0F4G8"), {"skin7.theme", "line 4", "Window"}},
        {replaced("Border=#9AA8B6", "Border=9AA8B6"), {"line 15", "Border"}},
        {replaced("Border=#9AA8B6", "Border=#9AA8B"), {"line 15", "Border"}},
        {replaced("Radius=6", "Radius=13"), {"line 16", "Radius"}},
        {replaced("Radius=6", "Radius=six"), {"line 16", "Radius"}},
        {replaced("[Theme]\n", "[Theme]\ngarbage\n"), {"line 3", "garbage"}},
        {replaced("[Theme]\n", "[Theme]\nColour=#000000\n"), {"line 3", "unknown key Colour"}},
        {replaced("[Theme]\n", "[Theme]\nText=#000000\n"), {"duplicate key Text"}},
        {replaced("[Theme]", "[Skin]"), {"line 2", "[Skin]"}},
        {QByteArray("[Theme]\nName=\xFF\xFE\n"), {"skin7.theme", "UTF-8"}},
    };
    // Each listed part must appear somewhere in the message; their order and the rest of the
    // wording are free.
    for (const Case& c : cases) {
        const std::string message = ParseError(c.data);
        for (const std::string& part : c.parts) {
            EXPECT_NE(message.find(part), std::string::npos)
                << "message \"" << message << "\" lacks \"" << part << "\"";
        }
    }
}

TEST(Theme, HueShiftTurnsColoursAndLeavesGreys) {
    const mv::Theme t = SampleTheme();
    // Red at hue 0 plus 120 is green.
    EXPECT_EQ(mv::ShiftHue(t, 120).accent, QColor(0, 255, 0));
    EXPECT_EQ(mv::ShiftHue(t, 240).accent, QColor(0, 0, 255));
    // A negative shift wraps: -120 lands on hue 240, the same blue as +240.
    EXPECT_EQ(mv::ShiftHue(t, -120).accent, QColor(0, 0, 255));
    // White has zero saturation, so no shift can change it.
    EXPECT_EQ(mv::ShiftHue(t, 120).base, QColor(255, 255, 255));
    // A full turn and no turn both give a theme equal to the original.
    EXPECT_EQ(mv::ShiftHue(t, 360), t);
    EXPECT_EQ(mv::ShiftHue(t, 0), t);
    // Saturation and value stay.
    const QColor h = mv::ShiftHue(t, 90).highlight;
    // HSV parts are integers, so rounding may move the shifted colour by one; hence the tolerance
    // of 1.
    EXPECT_NEAR(h.hsvSaturation(), t.highlight.hsvSaturation(), 1);
    EXPECT_NEAR(h.value(), t.highlight.value(), 1);
    // Adding 360 before % keeps the difference positive when the shifted hue wraps past 359: a hue
    // of 300 shifted to 30 gives (30 - 300 + 360) % 360 = 90.
    EXPECT_NEAR((h.hsvHue() - t.highlight.hsvHue() + 360) % 360, 90, 1);
}

// Each test gets its own temporary folder for theme files, removed when the test ends.
class ThemeEngineTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
};

TEST_F(ThemeEngineTest, LoadsAppliesAndForgetsTheFile) {
    const mv::Theme t = SampleTheme();
    const QString path = WriteFile(dir, QStringLiteral("temp.vlix"), mv::FormatTheme(t));
    mv::ThemeEngine engine;
    QSignalSpy changed(&engine, &mv::ThemeEngine::themeChanged);
    engine.setThemeFile(path);
    // The file is deleted at once, so every check below must come from what setThemeFile already
    // read.
    ASSERT_TRUE(QFile::remove(path));

    // One load gives exactly one themeChanged.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(engine.theme(), t);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), t.window);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), t.highlight);
    const QString css = qApp->styleSheet();
    EXPECT_TRUE(css.contains(QLatin1String("QMenuBar")));
    // The style sheet is filled from the theme: the accent as upper-case hex and the radius in px.
    EXPECT_TRUE(css.contains(QLatin1String("#FF0000")));  // the accent
    EXPECT_TRUE(css.contains(QLatin1String("border-radius: 6px")));
    EXPECT_FALSE(css.contains(u'@'));  // every token replaced

    // Still usable after the file is gone: a hue shift recolours the loaded theme.
    engine.setDeltaHue(120);
    // The shift is applied to the theme held in memory: red 0 + 120 gives green, and the style
    // sheet is rebuilt with #00FF00.
    EXPECT_EQ(engine.theme().accent, QColor(0, 255, 0));
    EXPECT_TRUE(qApp->styleSheet().contains(QLatin1String("#00FF00")));
}

TEST_F(ThemeEngineTest, SameHueTwiceChangesNothingAndLaterThemesKeepIt) {
    mv::ThemeEngine engine;
    engine.setDeltaHue(120);  // before any theme: remembered
    const QString first = WriteFile(dir, QStringLiteral("1.theme"), mv::FormatTheme(SampleTheme()));
    QSignalSpy changed(&engine, &mv::ThemeEngine::themeChanged);
    engine.setThemeFile(first);
    // The delta stored before any theme is applied at load time: red shifted by 120 is green, and
    // the load still emits only one signal.
    EXPECT_EQ(engine.theme().accent, QColor(0, 255, 0));
    EXPECT_EQ(changed.count(), 1);

    // Setting the delta the engine already has emits nothing.
    engine.setDeltaHue(120);
    EXPECT_EQ(changed.count(), 1);
    // 240 differs from 120, so themeChanged fires a second time.
    engine.setDeltaHue(240);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(engine.theme().accent, QColor(0, 0, 255));  // from the loaded theme, not cumulative
    engine.setDeltaHue(240);
    EXPECT_EQ(changed.count(), 2);

    mv::Theme second = SampleTheme();
    second.accent = QColor(0, 255, 0);
    // The new file keeps delta 240: its green accent (hue 120) shifted by 240 reaches 360, which
    // is red again.
    engine.setThemeFile(WriteFile(dir, QStringLiteral("2.theme"), mv::FormatTheme(second)));
    EXPECT_EQ(engine.deltaHue(), 240);
    EXPECT_EQ(engine.theme(), mv::ShiftHue(second, 240));
    EXPECT_EQ(engine.theme().accent, QColor(255, 0, 0));
}

// A theme already shown by another engine (the studio shows its stored skin before it builds
// its window) restyles no widget; another theme restyles them.
TEST_F(ThemeEngineTest, ThemeAlreadyShownRestylesNoWidget) {
    const QString path = WriteFile(dir, QStringLiteral("a.theme"), mv::FormatTheme(SampleTheme()));
    // A first engine puts the theme, shifted by 30, on the application before the widget exists.
    mv::ThemeEngine early;
    early.setDeltaHue(30);
    early.setThemeFile(path);
    QWidget widget;
    // Polishing now takes in the current palette and style, so the events counted below come only
    // from later changes.
    widget.ensurePolished();
    // Counts the StyleChange and PaletteChange events the widget receives; returning false lets
    // each event through.
    struct Counter : QObject {
        int styleChanges = 0, paletteChanges = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            styleChanges += e->type() == QEvent::StyleChange;
            paletteChanges += e->type() == QEvent::PaletteChange;
            return false;
        }
    } counter;
    widget.installEventFilter(&counter);

    mv::ThemeEngine engine;
    QSignalSpy changed(&engine, &mv::ThemeEngine::themeChanged);
    // The delta is set before the file, so the second engine's first theme equals what the first
    // engine already shows.
    engine.setDeltaHue(30);
    engine.setThemeFile(path);
    // The second engine still signals once for its own load, while the widget receives no event.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(counter.styleChanges, 0);
    EXPECT_EQ(counter.paletteChanges, 0);
    // 60 gives other colours, so the application palette and style sheet change and the widget is
    // restyled.
    engine.setDeltaHue(60);
    EXPECT_GT(counter.styleChanges, 0);
    EXPECT_GT(counter.paletteChanges, 0);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), engine.theme().highlight);
}

TEST_F(ThemeEngineTest, BadFileKeepsTheCurrentTheme) {
    mv::ThemeEngine engine;
    const mv::Theme t = SampleTheme();
    engine.setThemeFile(WriteFile(dir, QStringLiteral("good.theme"), mv::FormatTheme(t)));
    QSignalSpy changed(&engine, &mv::ThemeEngine::themeChanged);
    // This file holds only a Window key, so the parse fails on the missing keys.
    const QString bad = WriteFile(dir, QStringLiteral("bad.theme"), "[Theme]\nWindow=#000000\n");
    EXPECT_THROW(engine.setThemeFile(bad), mv::Error);
    EXPECT_THROW(engine.setThemeFile(dir.filePath(QStringLiteral("missing.theme"))), mv::FileError);
    // Both failures leave the engine's theme, its signal count and the application palette as the
    // good file set them.
    EXPECT_EQ(engine.theme(), t);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), t.window);
}

}  // namespace
