#include "platform/skin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "core/container.h"
#include "core/errors.h"
#include "platform/theme.h"

namespace mv {

int NormalHue(int degrees) { return ((degrees % 360) + 360) % 360; }

int ApplySkinStyle(ThemeEngine& engine, const QString& container, int style, int hue,
                   BadSkinStyle bad) {
    const Tmirvane skins(QFile::encodeName(container).toStdString(), Tmirvane::Mode::ReadOnly);
    if (style < 0 || style >= skins.Count()) {
        if (bad == BadSkinStyle::Refuse) throw ListIndexError(style);
        style = 0;
    }
    // A private file in the temporary folder: no fixed name another program could replace.
    QTemporaryFile theme(QDir::tempPath() + QStringLiteral("/mirvane-skin-XXXXXX.thm"));
    if (!theme.open())
        throw FileError("Cannot create file \"" +
                        QFile::encodeName(theme.fileTemplate()).toStdString() + "\". " +
                        theme.errorString().toStdString());
    theme.close();
    skins.ExtractToFile(style, QFile::encodeName(theme.fileName()).toStdString());
    const int shift = NormalHue(hue);
    // Before the first theme the shift costs nothing and spares a second repaint.
    if (!engine.hasTheme()) engine.setDeltaHue(shift);
    engine.setThemeFile(theme.fileName());
    engine.setDeltaHue(shift);
    return style;
}

}  // namespace mv
