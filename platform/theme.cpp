/*
 * Reads and writes theme files (a [Theme] section of twelve #RRGGBB colours, a Radius and an
 * optional Name) and turns a Theme into a QPalette and a style sheet for the whole application.
 * ThemeEngine loads a file through ParseTheme, keeps the parsed theme and a copy turned by
 * ShiftHue, and apply pushes that copy's palette and sheet to the running QApplication, then emits
 * themeChanged. kColourKeys ties each file key to its Theme member, so parsing, formatting and hue
 * shifting all walk the same twelve colours in one order.
 */
#include "platform/theme.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QStringDecoder>
#include <QStyle>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/errors.h"

namespace mv {

namespace {

// A key name paired with a pointer to the Theme member it sets, so one table drives parsing,
// formatting and hue shifting.
struct ColourKey {
    const char* name;
    QColor Theme::*member;
};

// In the order FormatTheme writes them.
const ColourKey kColourKeys[] = {
    {"Window", &Theme::window},
    {"WindowText", &Theme::windowText},
    {"Base", &Theme::base},
    {"AlternateBase", &Theme::alternateBase},
    {"Text", &Theme::text},
    {"Button", &Theme::button},
    {"ButtonText", &Theme::buttonText},
    {"Highlight", &Theme::highlight},
    {"HighlightedText", &Theme::highlightedText},
    {"Accent", &Theme::accent},
    {"AccentText", &Theme::accentText},
    {"Border", &Theme::border},
};
// Twelve; it sizes ParseTheme's seen[] array.
constexpr int kColourCount = sizeof(kColourKeys) / sizeof(kColourKeys[0]);
// Upper bound for Radius: ParseTheme rejects larger values, while FormatTheme and ThemeStyleSheet
// clamp to it.
constexpr int kMaxRadius = 12;

// Every parse error leaves through here as mv::Error carrying the message text.
[[noreturn]] void Fail(const QString& message) { throw Error(message.toStdString()); }

QString LinePrefix(const QString& fileName, int line) {
    return QStringLiteral("Theme file \"%1\", line %2: ").arg(fileName).arg(line);
}

// Only '#' followed by exactly six hex digits; e.g. "#1A2b3C" gives rgb(26,43,60), while "#FFF" or
// "1A2B3C" give nullopt.
std::optional<QColor> ParseColour(const QString& v) {
    if (v.size() != 7 || v[0] != u'#') return std::nullopt;
    bool ok = false;
    const uint rgb = v.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // Every character after '#' must be a hex digit; the ok flag from toUInt is not relied on for
    // that.
    for (int i = 1; i < 7; ++i) {
        if (!isxdigit(v[i].toLatin1())) return std::nullopt;
    }
    return QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Upper-case #RRGGBB with no alpha: the mask drops the alpha byte and the padding keeps leading
// zeros, e.g. rgb(0,10,255) becomes "#000AFF".
QString Hex(const QColor& c) {
    return QStringLiteral("#%1").arg(c.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Linear blend per channel from a (t=0) to b (t=1), rounded and opaque; e.g. Mix(black, white,
// 0.25) gives 64,64,64 (63.75 rounded).
QColor Mix(const QColor& a, const QColor& b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

// Weighted brightness in 0..255, with green counting most and blue least.
double Luma(const QColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); }

// Moves a colour away from the background for a visible hover/pressed step on any theme.
QColor Step(const QColor& c, double amount) {
    // Colours with luma above 128 are darkened and the others lightened; e.g. white with amount
    // 0.05 gives 242,242,242.
    return Luma(c) > 128 ? Mix(c, Qt::black, amount) : Mix(c, Qt::white, amount);
}

// Style sheets take pictures only from files: the combo box arrow in the theme's colour is
// drawn once per colour into a folder that lives as long as the process.
QString ArrowImage(const QColor& colour) {
    // Static, so the folder is made once per process and removed with its files when the process
    // ends.
    static QTemporaryDir dir;
    // With no temporary folder the path is empty, and the sheet's url() then names no image.
    if (!dir.isValid()) return QString();
    // One file per colour, named by its hex digits, so a colour drawn once is reused by later
    // calls and later themes.
    const QString path = dir.filePath(QStringLiteral("arrow-%1.png").arg(Hex(colour).mid(1)));
    if (!QFile::exists(path)) {
        QImage image(20, 12, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // A downward triangle filling the 20x12 image, with a one-pixel margin at the top and the
        // sides.
        p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(19, 1), QPointF(10, 11)}));
        p.end();
        image.save(path, "PNG");
    }
    return path;
}

}  // namespace

// Checks strictly and throws on the first problem, naming the file and the 1-based line. The text
// must be UTF-8, keys must lie inside [Theme], each key may appear once, and all twelve colours
// and Radius are required while Name is optional. Section and key names match without regard to
// case.
Theme ParseTheme(const QByteArray& data, const QString& fileName) {
    // The decoder reports invalid bytes through hasError instead of passing replacement characters
    // through unnoticed.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    if (decoder.hasError())
        Fail(QStringLiteral("Theme file \"%1\" is not UTF-8 text").arg(fileName));

    Theme theme;
    bool seen[kColourCount] = {};
    bool seenRadius = false, seenName = false, inTheme = false;
    // Split on '\n' only; trimmed below also strips the '\r' of CRLF files.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        // Blank lines and lines beginning with ';' or '#' are skipped; a colour value is not
        // affected, because its line begins with the key.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // Only [Theme] is allowed; repeating it is not an error.
            if (line.compare(QLatin1String("[Theme]"), Qt::CaseInsensitive) != 0) {
                Fail(LinePrefix(fileName, lineNo) + QStringLiteral("unknown section %1").arg(line));
            }
            inTheme = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // eq 0 is an empty key, as in "=x"; -1 means the line has no '=' at all.
        if (eq <= 0)
            Fail(LinePrefix(fileName, lineNo) + QStringLiteral("bad line \"%1\"").arg(line));
        // Tested after the '=' check, so a line without a key before [Theme] reports "bad line".
        if (!inTheme) Fail(LinePrefix(fileName, lineNo) + QStringLiteral("key outside [Theme]"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Throws, so the caller's branch never continues, and quotes the key as it was written.
        auto duplicate = [&] {
            Fail(LinePrefix(fileName, lineNo) + QStringLiteral("duplicate key %1").arg(key));
        };
        if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            if (seenName) duplicate();
            seenName = true;
            theme.name = value;
            continue;
        }
        if (key.compare(QLatin1String("Radius"), Qt::CaseInsensitive) == 0) {
            if (seenRadius) duplicate();
            bool ok = false;
            const int r = value.toInt(&ok);
            // toInt fails on "4px" or an empty value; "12" passes, "13" and "-1" fail the range.
            if (!ok || r < 0 || r > kMaxRadius) {
                Fail(LinePrefix(fileName, lineNo) +
                     QStringLiteral("bad Radius \"%1\" (0..%2)").arg(value).arg(kMaxRadius));
            }
            seenRadius = true;
            theme.radius = r;
            continue;
        }
        int k = 0;
        // Linear search over the table; k ends at kColourCount for an unknown key.
        while (k < kColourCount &&
               key.compare(QLatin1String(kColourKeys[k].name), Qt::CaseInsensitive) != 0) {
            ++k;
        }
        if (k == kColourCount)
            Fail(LinePrefix(fileName, lineNo) + QStringLiteral("unknown key %1").arg(key));
        // The duplicate test comes before the value is read, so a repeated key reports "duplicate"
        // even when its value is malformed.
        if (seen[k]) duplicate();
        const std::optional<QColor> colour = ParseColour(value);
        if (!colour) {
            Fail(LinePrefix(fileName, lineNo) +
                 QStringLiteral("bad colour \"%1\" for %2 (#RRGGBB)")
                     .arg(value, QLatin1String(kColourKeys[k].name)));
        }
        seen[k] = true;
        // Writes through the member pointer; e.g. an Accent line sets theme.accent.
        theme.*kColourKeys[k].member = *colour;
    }
    // Only the first missing colour, in table order, is reported.
    for (int k = 0; k < kColourCount; ++k) {
        if (!seen[k]) {
            Fail(QStringLiteral("Theme file \"%1\": missing key %2")
                     .arg(fileName, QLatin1String(kColourKeys[k].name)));
        }
    }
    // Radius is required as well; without a Name line, theme.name keeps the value Theme gives it.
    if (!seenRadius) Fail(QStringLiteral("Theme file \"%1\": missing key Radius").arg(fileName));
    return theme;
}

// Writes output ParseTheme accepts: a comment line, [Theme], Name only when it is not empty, the
// twelve colours in table order as #RRGGBB, then Radius, all as UTF-8. Alpha is not written.
QByteArray FormatTheme(const Theme& theme) {
    QString out = QStringLiteral("; Mirvane theme\n[Theme]\n");
    if (!theme.name.isEmpty()) {
        QString name = theme.name;
        // A line break would end the value early and turn the rest into a bad line, so each one
        // becomes a space.
        name.replace(u'\r', u' ').replace(u'\n', u' ');
        out += QStringLiteral("Name=%1\n").arg(name.trimmed());
    }
    for (const ColourKey& k : kColourKeys) {
        out += QStringLiteral("%1=%2\n").arg(QLatin1String(k.name), Hex(theme.*k.member));
    }
    // Clamped, so an out-of-range radius still gives a readable file; e.g. 20 is written as 12.
    out += QStringLiteral("Radius=%1\n").arg(std::clamp(theme.radius, 0, kMaxRadius));
    return out.toUtf8();
}

// Turns the hue of every coloured key by degrees, normalised first to 0..359; e.g. -90 becomes
// 270, a turn of 0.75.
Theme ShiftHue(const Theme& theme, int degrees) {
    Theme out = theme;
    const float turn = static_cast<float>(((degrees % 360) + 360) % 360) / 360.0f;
    // A multiple of 360 returns the copy untouched and skips the HSV round trip and its rounding.
    if (turn == 0.0f) return out;
    for (const ColourKey& k : kColourKeys) {
        QColor& c = out.*k.member;
        float h, s, v, a;
        c.getHsvF(&h, &s, &v, &a);
        // getHsvF gives a hue of -1 for black, white and greys, which then keep their value.
        if (h < 0) continue;  // grey: no hue to turn
        h += turn;
        // The sum stays below 2, so one subtraction wraps it; e.g. 0.5 plus 0.75 is 1.25, stored
        // as 0.25.
        if (h >= 1.0f) h -= 1.0f;
        // Converted back, so the shifted colours are stored as RGB like the parsed ones.
        c = QColor::fromHsvF(h, s, v, a).toRgb();
    }
    return out;
}

// Fills the palette roles from the theme. Direct roles copy their colour, tooltips reuse base and
// text, the bevel roles Light to Shadow blend button, border, white and black, and the Disabled
// group moves each text colour 55% toward its background.
QPalette ThemePalette(const Theme& t) {
    QPalette pal;
    pal.setColor(QPalette::Window, t.window);
    pal.setColor(QPalette::WindowText, t.windowText);
    pal.setColor(QPalette::Base, t.base);
    pal.setColor(QPalette::AlternateBase, t.alternateBase);
    pal.setColor(QPalette::Text, t.text);
    pal.setColor(QPalette::Button, t.button);
    pal.setColor(QPalette::ButtonText, t.buttonText);
    pal.setColor(QPalette::Highlight, t.highlight);
    pal.setColor(QPalette::HighlightedText, t.highlightedText);
    pal.setColor(QPalette::ToolTipBase, t.base);
    pal.setColor(QPalette::ToolTipText, t.text);
    // Halfway between text and base, so placeholder text reads as dimmed text on the same field.
    pal.setColor(QPalette::PlaceholderText, Mix(t.text, t.base, 0.5));
    pal.setColor(QPalette::Link, t.accent);
    // Visited links are the accent stepped 25% away from its own brightness.
    pal.setColor(QPalette::LinkVisited, Step(t.accent, 0.25));
    pal.setColor(QPalette::BrightText, t.accentText);
    pal.setColor(QPalette::Light, Mix(t.button, Qt::white, 0.5));
    pal.setColor(QPalette::Midlight, Mix(t.button, Qt::white, 0.25));
    pal.setColor(QPalette::Mid, Mix(t.button, t.border, 0.5));
    pal.setColor(QPalette::Dark, t.border);
    pal.setColor(QPalette::Shadow, Mix(t.border, Qt::black, 0.5));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, Mix(t.windowText, t.window, 0.55));
    pal.setColor(QPalette::Disabled, QPalette::Text, Mix(t.text, t.base, 0.55));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, Mix(t.buttonText, t.button, 0.55));
    pal.setColor(QPalette::Disabled, QPalette::Base, t.window);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, Mix(t.highlight, t.window, 0.5));
    return pal;
}

// Builds the application style sheet from a fixed template by replacing @tokens with colours
// derived from the theme, the two radii and the two arrow image paths.
QString ThemeStyleSheet(const Theme& t) {
    const int r = std::clamp(t.radius, 0, kMaxRadius);
    // Small corners (menu items, progress chunks) use at most 4; e.g. Radius 6 gives @r 6 and @rs
    // 4, and Radius 2 gives both 2.
    const int rSmall = std::min(r, 4);
    const QColor white(Qt::white), black(Qt::black);
    // Token -> value; a token that starts another one comes after it.
    const std::pair<const char*, QString> tokens[] = {
        {"@accentTop", Hex(Mix(t.accent, white, 0.14))},
        {"@accentBottom", Hex(Mix(t.accent, black, 0.10))},
        {"@accentLine", Hex(Mix(t.accent, black, 0.25))},
        {"@accentSoft", Hex(Mix(t.accent, t.window, 0.75))},
        {"@accentText", Hex(t.accentText)},
        {"@accentHover", Hex(Mix(t.accent, white, 0.22))},
        {"@accentDown", Hex(Mix(t.accent, black, 0.22))},
        {"@accent", Hex(t.accent)},
        {"@buttonTop", Hex(Mix(t.button, white, 0.18))},
        {"@buttonBottom", Hex(Mix(t.button, black, 0.04))},
        {"@buttonHoverTop", Hex(Mix(Mix(t.button, t.accent, 0.12), white, 0.25))},
        {"@buttonHoverBottom", Hex(Mix(t.button, t.accent, 0.12))},
        {"@buttonDown", Hex(Mix(t.button, t.accent, 0.30))},
        {"@buttonText", Hex(t.buttonText)},
        {"@button", Hex(t.button)},
        {"@disabledText", Hex(Mix(t.buttonText, t.button, 0.55))},
        {"@disabledFill", Hex(Mix(t.button, t.window, 0.5))},
        {"@windowText", Hex(t.windowText)},
        {"@windowDeep", Hex(Step(t.window, 0.05))},
        {"@window", Hex(t.window)},
        {"@baseAlt", Hex(t.alternateBase)},
        {"@base", Hex(t.base)},
        {"@text", Hex(t.text)},
        {"@highlightedText", Hex(t.highlightedText)},
        {"@highlight", Hex(t.highlight)},
        {"@borderSoft", Hex(Mix(t.border, t.window, 0.45))},
        {"@border", Hex(t.border)},
        {"@groupTitle", Hex(Mix(t.accent, t.windowText, 0.35))},
        {"@handleHover", Hex(Mix(t.accent, t.window, 0.25))},
        {"@handle", Hex(Mix(t.border, t.window, 0.25))},
        {"@tabIdle", Hex(Mix(t.button, t.window, 0.4))},
        {"@tabHover", Hex(Mix(t.button, t.accent, 0.18))},
        {"@rs", QString::number(rSmall)},
        {"@r", QString::number(r)},
        // Last, so no token is looked for inside a file path.
        {"@arrowDown", ArrowImage(t.text)},
        {"@arrowDisabled", ArrowImage(Mix(t.text, t.base, 0.55))},
    };
    // Radii are written as @rpx and @rspx, so the replacement leaves e.g. "6px"; @rs comes before
    // @r in the table, so "@rspx" becomes "4px" and not "6spx".
    QString css = QStringLiteral(R"(
QMainWindow, QDialog { background: @window; }
QToolTip { background: @base; color: @text; border: 1px solid @accent; padding: 4px 6px; }

QMenuBar {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @accentTop, stop:1 @accentBottom);
    color: @accentText; border-bottom: 1px solid @accentLine; padding: 2px 4px;
}
QMenuBar::item { background: transparent; color: @accentText; padding: 5px 12px; border-radius: @rspx; }
QMenuBar::item:selected { background: @accentHover; }
QMenuBar::item:pressed { background: @accentDown; }
QMenu { background: @base; color: @text; border: 1px solid @border; padding: 4px 0px; }
QMenu::item { padding: 6px 28px 6px 22px; margin: 1px 4px; border-radius: @rspx; }
QMenu::item:selected { background: @accent; color: @accentText; }
QMenu::item:disabled { color: @disabledText; }
QMenu::separator { height: 1px; background: @borderSoft; margin: 4px 10px; }

QTabWidget::pane { background: @window; border: 1px solid @border; border-top: 2px solid @accent;
                   border-radius: @rpx; border-top-left-radius: 0px; top: -1px; }
QTabBar::tab {
    background: @tabIdle; color: @buttonText; border: 1px solid @border; border-bottom: none;
    padding: 6px 16px; margin-right: 2px; min-width: 48px;
    border-top-left-radius: @rpx; border-top-right-radius: @rpx;
}
QTabBar::tab:hover:!selected { background: @tabHover; }
QTabBar::tab:selected {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @accentTop, stop:1 @accent);
    color: @accentText; border-color: @accentLine;
}
QTabBar::tab:disabled { color: @disabledText; }

QPushButton, QToolButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @buttonTop, stop:1 @buttonBottom);
    color: @buttonText; border: 1px solid @border; border-radius: @rpx; padding: 4px 14px;
}
QPushButton { min-height: 18px; min-width: 56px; }
QToolButton { padding: 3px 6px; }
QPushButton:hover, QToolButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @buttonHoverTop, stop:1 @buttonHoverBottom);
    border-color: @accent;
}
QPushButton:pressed, QToolButton:pressed { background: @buttonDown; border-color: @accentLine; }
QPushButton:checked, QToolButton:checked { background: @accent; color: @accentText; border-color: @accentLine; }
QPushButton:default { border: 1px solid @accent; }
QPushButton:focus, QToolButton:focus { border-color: @accent; }
QPushButton:disabled, QToolButton:disabled { background: @disabledFill; color: @disabledText; border-color: @borderSoft; }

QGroupBox { border: 1px solid @borderSoft; border-radius: @rpx; margin-top: 14px; padding: 8px 6px 6px 6px; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 10px; padding: 0px 5px;
                   color: @groupTitle; }

QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QTextEdit, QPlainTextEdit,
QTextBrowser, QListView, QListWidget, QTreeView, QTreeWidget, QTableView, QTableWidget {
    background: @base; color: @text; border: 1px solid @border; border-radius: @rpx;
    selection-background-color: @highlight; selection-color: @highlightedText;
}
QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit { padding: 3px 6px; min-height: 18px; }
QLineEdit:hover, QComboBox:hover, QSpinBox:hover, QDoubleSpinBox:hover { border-color: @handleHover; }
QLineEdit:focus, QComboBox:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus,
QTextEdit:focus, QPlainTextEdit:focus, QListView:focus, QListWidget:focus { border: 1px solid @accent; }
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled { background: @window; color: @disabledText; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 20px;
                      border: none; }
QComboBox::down-arrow { image: url(@arrowDown); width: 10px; height: 6px; }
QComboBox::down-arrow:disabled { image: url(@arrowDisabled); }
QListView::item, QListWidget::item { padding: 2px 4px; }
QComboBox QAbstractItemView { background: @base; color: @text; border: 1px solid @border;
                              selection-background-color: @accent; selection-color: @accentText; }
QListView, QListWidget, QTreeView, QTableView { alternate-background-color: @baseAlt; }
QHeaderView::section { background: @button; color: @buttonText; border: none;
                       border-right: 1px solid @borderSoft; border-bottom: 1px solid @border; padding: 4px 6px; }

QScrollBar:vertical { background: @windowDeep; width: 12px; margin: 0px; border: none; }
QScrollBar:horizontal { background: @windowDeep; height: 12px; margin: 0px; border: none; }
QScrollBar::handle:vertical { background: @handle; min-height: 28px; margin: 2px; border-radius: 4px; }
QScrollBar::handle:horizontal { background: @handle; min-width: 28px; margin: 2px; border-radius: 4px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @handleHover; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QAbstractScrollArea::corner { background: @windowDeep; }

QSlider::groove:horizontal { height: 4px; background: @borderSoft; border-radius: 2px; }
QSlider::sub-page:horizontal { background: @accent; border-radius: 2px; }
QSlider::handle:horizontal { background: @base; border: 2px solid @accent; width: 12px; height: 12px;
                             margin: -6px 0px; border-radius: 8px; }
QSlider::groove:vertical { width: 4px; background: @borderSoft; border-radius: 2px; }
QSlider::add-page:vertical { background: @accent; border-radius: 2px; }
QSlider::handle:vertical { background: @base; border: 2px solid @accent; width: 12px; height: 12px;
                           margin: 0px -6px; border-radius: 8px; }
QSlider::handle:hover { background: @accentSoft; }

QProgressBar { background: @base; color: @text; border: 1px solid @border; border-radius: @rpx; text-align: center; }
QProgressBar::chunk { background: @accent; border-radius: @rspx; }
QStatusBar { background: @windowDeep; color: @windowText; border-top: 1px solid @borderSoft; }
QStatusBar::item { border: none; border-left: 1px solid @borderSoft; }
QToolBar { background: @window; border-bottom: 1px solid @borderSoft; spacing: 4px; padding: 2px; }
QCheckBox, QRadioButton { color: @windowText; spacing: 6px; }
QCheckBox:disabled, QRadioButton:disabled, QLabel:disabled { color: @disabledText; }
)");
    // Every occurrence of each token is replaced, in table order, so @accentTop and @accentText
    // are used up before the shorter @accent.
    for (const auto& [token, value] : tokens) css.replace(QLatin1String(token), value);
    return css;
}

ThemeEngine::ThemeEngine(QObject* parent) : QObject(parent) {}

// Reads and parses the whole file before anything stored changes, so a file that is unreadable or
// invalid throws and the theme and shift already shown stay.
void ThemeEngine::setThemeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(path, file.errorString())
                            .toStdString());
    }
    const QByteArray data = file.readAll();
    file.close();
    const Theme parsed = ParseTheme(data, path);
    base_ = parsed;
    // The current shift applies to the new file at once, so calling setDeltaHue before or after
    // loading gives the same look.
    shifted_ = ShiftHue(parsed, deltaHue_);
    themeFile_ = path;
    loaded_ = true;
    apply();
}

void ThemeEngine::setDeltaHue(int degrees) {
    // Compared without normalising, so going from 0 to 360 recomputes, though apply then finds
    // palette and sheet already current.
    if (degrees == deltaHue_) return;
    deltaHue_ = degrees;
    // Before any file is loaded, only the value is kept; setThemeFile applies it later.
    if (!loaded_) return;
    shifted_ = ShiftHue(base_, deltaHue_);
    apply();
}

// In an application without widgets, or with none at all, nothing is set, yet themeChanged is
// still emitted once a theme is loaded.
void ThemeEngine::apply() {
    if (!loaded_) return;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Style sheets draw most predictably over Fusion. Once a sheet is set the application's
        // style is the sheet's wrapper around Fusion: setting Fusion again would restyle every
        // widget a second time.
        if (app->styleSheet().isEmpty() &&
            QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
            QApplication::setStyle(QStringLiteral("Fusion"));
        }
        // What is shown already is not set again: every widget would be restyled for nothing
        // (the studio shows its stored skin before its first widget exists).
        const QPalette palette = ThemePalette(shifted_);
        if (QApplication::palette() != palette) QApplication::setPalette(palette);
        const QString sheet = ThemeStyleSheet(shifted_);
        if (app->styleSheet() != sheet) app->setStyleSheet(sheet);
    }
    // Emitted on every apply, even when palette and sheet were already current.
    emit themeChanged();
}

}  // namespace mv
