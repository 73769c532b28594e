// The theme engine: our theme file format, hue shift and applying a theme to the whole
// application (palette + generated style sheet).
#pragma once
#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

namespace mv {

struct Theme {
    QString name;
    QColor window, windowText, base, alternateBase, text;
    QColor button, buttonText, highlight, highlightedText;
    QColor accent, accentText, border;
    int radius = 4;  // corner radius of buttons, fields and tabs in pixels, 0..12

    bool operator==(const Theme&) const = default;
};

// Parses a theme file; throws mv::Error naming fileName and the line or key at fault.
Theme ParseTheme(const QByteArray& data, const QString& fileName);
QByteArray FormatTheme(const Theme& theme);
// Every colour with its hue turned by degrees; greys stay grey.
Theme ShiftHue(const Theme& theme, int degrees);

QPalette ThemePalette(const Theme& theme);
QString ThemeStyleSheet(const Theme& theme);

class ThemeEngine : public QObject {
    Q_OBJECT
  public:
    explicit ThemeEngine(QObject* parent = nullptr);

    // Reads and applies the file at once (it may be deleted afterwards). On error throws
    // and keeps the current theme.
    void setThemeFile(const QString& path);
    const QString& themeFile() const { return themeFile_; }
    // Recolours the current theme and every theme loaded later; the same value again does
    // nothing.
    void setDeltaHue(int degrees);
    int deltaHue() const { return deltaHue_; }

    bool hasTheme() const { return loaded_; }
    // The current theme after the hue shift.
    const Theme& theme() const { return shifted_; }
    // Sets the application's palette and style sheet; emits themeChanged().
    void apply();

  signals:
    void themeChanged();

  private:
    QString themeFile_;
    Theme base_;
    Theme shifted_;
    int deltaHue_ = 0;
    bool loaded_ = false;
};

}  // namespace mv
