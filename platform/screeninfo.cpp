/*
 * Gives the screen size for layout: a process-wide override first, then the screen environment
 * variable, then the primary screen, and 1024x768 when no screen exists.
 */
#include "platform/screeninfo.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace mv {

namespace {
QSize& Override() {
    static QSize size;
    return size;
}
}  // namespace

QSize ScreenInfo::size() {
    if (Override().isValid()) return Override();
    const QString env = qEnvironmentVariable("MIRVANE_SCREEN");
    // Accepts "1280x800" or " 1280 X 800 "; at most five digits per side, so toInt cannot
    // overflow.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
    if (const QRegularExpressionMatch m = re.match(env); m.hasMatch()) {
        const QSize s(m.captured(1).toInt(), m.captured(2).toInt());
        // A zero side, as in "0x600", makes the size empty, and the real screen is used instead.
        if (!s.isEmpty()) return s;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->size();
    return QSize(1024, 768);
}

void ScreenInfo::setOverride(QSize size) { Override() = size; }

}  // namespace mv
