/*
 * Holds the table of 21 skin themes and turns each one into a ThemeColors value and then into
 * theme-file text. SkinThemes copies each kRows entry into ThemeColors without checking it.
 * FormatThemeText does the checking: it measures every text/background pair from ThemeContrasts
 * with the WCAG ratio from ContrastRatio, and refuses the theme if any pair is under 4.5 or the
 * radius is outside 0..12. Only when both checks pass does it emit the [Theme] section, with one
 * Key=#RRGGBB line per colour in a fixed order, followed by Radius.
 */
#include "tools/mkdemo/themes.h"

#include <cmath>
#include <stdexcept>

namespace demo {

namespace {

// Converts one sRGB channel in 0..1 to linear light. Values at or below 0.04045 are scaled on a
// straight line and larger ones go through the 2.4 power curve; for example, 0.04 gives about
// 0.0031 and 1.0 stays 1.0.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Relative luminance from the linearised channels, with green weighted most; white gives 1.0 and
// black 0.0. Alpha is not read, so callers must pass opaque colours.
double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

// Qt's HexRgb name is lowercase #rrggbb; upper-casing gives the form written to theme files, for
// example #1F2D29.
QString Hex(const QColor& c) { return c.name(QColor::HexRgb).toUpper(); }

// One table entry: packed 0xRRGGBB values in the same order as the colour fields of ThemeColors,
// so SkinThemes can copy them field by field.
struct Row {
    const char* name;
    uint32_t window, windowText, base, alternateBase, text, button, buttonText, highlight,
        highlightedText, accent, accentText, border;
    int radius;
};

// Light themes first, then the dark ones; accents from jade to graphite.
constexpr Row kRows[21] = {
    {"青瓷", 0xEEF4F1, 0x1F2D29, 0xFFFFFF, 0xF3F8F6, 0x1F2D29, 0xDDEBE5, 0x1F2D29, 0x2E7D6B,
     0xFFFFFF, 0x2E7D6B, 0xFFFFFF, 0xA9C7BC, 6},
    {"胭脂", 0xFBF1F1, 0x2B1416, 0xFFFFFF, 0xFCF5F5, 0x2B1416, 0xF2DADA, 0x2B1416, 0xB3202A,
     0xFFFFFF, 0xA51C24, 0xFFFFFF, 0xD9A9AC, 4},
    {"墨蓝", 0xEEF2F7, 0x16202E, 0xFFFFFF, 0xF4F7FB, 0x16202E, 0xDCE4EF, 0x16202E, 0x1F3A5F,
     0xFFFFFF, 0x1F3A5F, 0xFFFFFF, 0xA7B6CB, 3},
    {"樱粉", 0xFFF3F6, 0x3A1E28, 0xFFFFFF, 0xFFF7F9, 0x3A1E28, 0xFADCE5, 0x3A1E28, 0xC2185B,
     0xFFFFFF, 0xC2185B, 0xFFFFFF, 0xEDB3C4, 10},
    {"琥珀", 0xFFF8EC, 0x2E2211, 0xFFFFFF, 0xFFFAF1, 0x2E2211, 0xF8E6C4, 0x2E2211, 0x9A5800,
     0xFFFFFF, 0xF2A516, 0x2B1B00, 0xE3C487, 6},
    {"天青", 0xEFF6FC, 0x102A43, 0xFFFFFF, 0xF5F9FD, 0x102A43, 0xD9E9F7, 0x102A43, 0x1565C0,
     0xFFFFFF, 0x1565C0, 0xFFFFFF, 0xA6C8E8, 6},
    {"紫藤", 0xF4F1FA, 0x241B35, 0xFFFFFF, 0xF8F6FC, 0x241B35, 0xE4DDF2, 0x241B35, 0x6A4C93,
     0xFFFFFF, 0x6A4C93, 0xFFFFFF, 0xC3B5DD, 8},
    {"橘子", 0xFFF5EE, 0x2D1A0E, 0xFFFFFF, 0xFFF9F5, 0x2D1A0E, 0xFCE0CC, 0x2D1A0E, 0xBF4000,
     0xFFFFFF, 0xBF4000, 0xFFFFFF, 0xF0B48E, 8},
    {"咖啡", 0xF5EFE9, 0x2B1D14, 0xFFFDFB, 0xF9F4EF, 0x2B1D14, 0xE6D8CB, 0x2B1D14, 0x6D4C41,
     0xFFFFFF, 0x5D4037, 0xF8EFE8, 0xC9B3A1, 4},
    {"薄荷", 0xEEF9F6, 0x12302A, 0xFFFFFF, 0xF4FBF9, 0x12302A, 0xD4F0E8, 0x12302A, 0x00796B,
     0xFFFFFF, 0x00796B, 0xFFFFFF, 0x9FD8C9, 8},
    {"海军", 0xF2F4F8, 0x0F1B33, 0xFFFFFF, 0xF6F8FB, 0x0F1B33, 0xE0E5EE, 0x0F1B33, 0x1A3A7A,
     0xFFFFFF, 0x0F2350, 0xF2F5FA, 0xB4BFD3, 2},
    {"砖红", 0xFAF1EC, 0x33190F, 0xFFFFFF, 0xFCF6F2, 0x33190F, 0xF0D9CC, 0x33190F, 0xA0452A,
     0xFFFFFF, 0xA0452A, 0xFFFFFF, 0xDDB29D, 4},
    {"竹青", 0xF1F7EC, 0x1E2B14, 0xFFFFFF, 0xF6FAF2, 0x1E2B14, 0xDEEBD2, 0x1E2B14, 0x3F6B1F,
     0xFFFFFF, 0x4A7A23, 0xFFFFFF, 0xB8D19F, 6},
    {"雪白", 0xFAFAFA, 0x111111, 0xFFFFFF, 0xF5F5F5, 0x111111, 0xEEEEEE, 0x111111, 0x222222,
     0xFFFFFF, 0x222222, 0xFFFFFF, 0xD0D0D0, 0},
    {"月光", 0xE9ECF0, 0x1C2430, 0xF7F8FA, 0xEEF1F4, 0x1C2430, 0xD5DBE3, 0x1C2430, 0x4A5A70,
     0xFFFFFF, 0x4A5A70, 0xFFFFFF, 0xB3BDCA, 6},
    {"玫瑰金", 0xFBF3F1, 0x3A2226, 0xFFFFFF, 0xFDF8F7, 0x3A2226, 0xF1DCD7, 0x3A2226, 0x9C4F5C,
     0xFFFFFF, 0xB76E79, 0x2A1216, 0xE2BDB6, 10},
    {"石墨", 0x2B2D31, 0xE6E7E9, 0x1F2124, 0x26282C, 0xE6E7E9, 0x3A3D42, 0xEDEEF0, 0x5A8DEE,
     0x0B1220, 0x3C3F45, 0xF2F2F2, 0x4A4E55, 4},
    {"夜幕", 0x141B2D, 0xDCE3F2, 0x0E1422, 0x161E31, 0xDCE3F2, 0x223050, 0xE6ECF8, 0x2F5FD0,
     0xFFFFFF, 0x1B2A4A, 0xE6ECF8, 0x2C3A5C, 6},
    {"松绿", 0x17241F, 0xDDEBE4, 0x101A16, 0x15211C, 0xDDEBE4, 0x24372F, 0xE3F0EA, 0x26765A,
     0xFFFFFF, 0x1E3B30, 0xE3F0EA, 0x30493F, 5},
    {"黑金", 0x1A1A1A, 0xEDE6D6, 0x111111, 0x191919, 0xEDE6D6, 0x2A2A2A, 0xF0E6CC, 0xC9A227,
     0x1A1400, 0xC9A227, 0x1A1400, 0x3A3526, 2},
    {"紫夜", 0x221D2E, 0xE8E2F5, 0x1A1624, 0x211C2D, 0xE8E2F5, 0x332B45, 0xEEE8FA, 0x7A55CC,
     0xFFFFFF, 0x2E2640, 0xE8E2F5, 0x40375A, 8},
};

}  // namespace

// Adding 0.05 to both luminances keeps the divisor non-zero and puts the result in 1..21. White on
// black gives (1.0 + 0.05) / (0.0 + 0.05) = 21, and equal colours give 1. Argument order does not
// matter because max and min pick the lighter colour.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Lists the six foreground/background pairs checked before a theme is written; Border and Radius
// are not in it, so they are never contrast-checked.
std::vector<ContrastPair> ThemeContrasts(const ThemeColors& t) {
    return {{"WindowText on Window", ContrastRatio(t.windowText, t.window)},
            {"Text on Base", ContrastRatio(t.text, t.base)},
            {"Text on AlternateBase", ContrastRatio(t.text, t.alternateBase)},
            {"ButtonText on Button", ContrastRatio(t.buttonText, t.button)},
            {"HighlightedText on Highlight", ContrastRatio(t.highlightedText, t.highlight)},
            {"AccentText on Accent", ContrastRatio(t.accentText, t.accent)}};
}

QByteArray FormatThemeText(const ThemeColors& t) {
    // Every pair is checked before any text is built, so a failing theme throws and yields no
    // partial output; the message names the theme, the pair and its ratio.
    for (const ContrastPair& p : ThemeContrasts(t))
        if (p.ratio < 4.5)
            throw std::invalid_argument("theme " + t.name.toStdString() + ": " + p.what +
                                        " contrast " + std::to_string(p.ratio) + " is below 4.5");
    // Runs only after all contrast checks pass, so a theme that fails both checks reports the
    // contrast problem.
    if (t.radius < 0 || t.radius > 12)
        throw std::invalid_argument("theme " + t.name.toStdString() + ": radius out of range");
    QString s;
    s += QStringLiteral("[Theme]\n");
    s += QStringLiteral("Name=") + t.name + QLatin1Char('\n');
    // Pointers into t fix the output order: the colours are listed from Window to Border in this
    // order, each as Key=#RRGGBB.
    const std::pair<const char*, const QColor*> keys[] = {{"Window", &t.window},
                                                          {"WindowText", &t.windowText},
                                                          {"Base", &t.base},
                                                          {"AlternateBase", &t.alternateBase},
                                                          {"Text", &t.text},
                                                          {"Button", &t.button},
                                                          {"ButtonText", &t.buttonText},
                                                          {"Highlight", &t.highlight},
                                                          {"HighlightedText", &t.highlightedText},
                                                          {"Accent", &t.accent},
                                                          {"AccentText", &t.accentText},
                                                          {"Border", &t.border}};
    for (const auto& [key, colour] : keys)
        s += QLatin1String(key) + QLatin1Char('=') + Hex(*colour) + QLatin1Char('\n');
    s += QStringLiteral("Radius=") + QString::number(t.radius) + QLatin1Char('\n');
    // Encoded as UTF-8 so that theme names outside ASCII come through intact.
    return s.toUtf8();
}

// Builds the themes in table order with no validation; a bad row only shows up when it is passed
// to FormatThemeText.
std::vector<ThemeColors> SkinThemes() {
    std::vector<ThemeColors> out;
    for (const Row& r : kRows) {
        ThemeColors t;
        t.name = QString::fromUtf8(r.name);
        // QColor::fromRgb ignores the alpha byte, so the zero top byte of each packed value still
        // yields an opaque colour, as ContrastRatio expects.
        t.window = QColor::fromRgb(r.window);
        t.windowText = QColor::fromRgb(r.windowText);
        t.base = QColor::fromRgb(r.base);
        t.alternateBase = QColor::fromRgb(r.alternateBase);
        t.text = QColor::fromRgb(r.text);
        t.button = QColor::fromRgb(r.button);
        t.buttonText = QColor::fromRgb(r.buttonText);
        t.highlight = QColor::fromRgb(r.highlight);
        t.highlightedText = QColor::fromRgb(r.highlightedText);
        t.accent = QColor::fromRgb(r.accent);
        t.accentText = QColor::fromRgb(r.accentText);
        t.border = QColor::fromRgb(r.border);
        t.radius = r.radius;
        out.push_back(t);
    }
    return out;
}

}  // namespace demo
