// The 21 skin themes of the skin container, written in the platform's theme text format.
#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

namespace demo {

struct ThemeColors {
    QString name;
    QColor window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, accent, accentText, border;
    int radius = 4;
};

// WCAG contrast ratio of two opaque colours (1 .. 21).
double ContrastRatio(const QColor& a, const QColor& b);

// The text/background pairs a theme must keep readable, with their ratios.
struct ContrastPair {
    const char* what;
    double ratio;
};
std::vector<ContrastPair> ThemeContrasts(const ThemeColors& t);

// The theme file text ("[Theme]", one key per line, UTF-8). Throws std::invalid_argument
// when a text colour falls below 4.5:1 on its background or the radius is outside 0..12.
QByteArray FormatThemeText(const ThemeColors& t);

// The 21 themes, style 1 first.
std::vector<ThemeColors> SkinThemes();

}  // namespace demo
