/*
 * Picks one style from the skin container, copies it out to a temporary theme file, and points the
 * theme engine at that file with a hue shift folded into 0..359.
 */
#include "printer/printerskin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "core/container.h"
#include "core/errors.h"
#include "platform/theme.h"

namespace mv {

void ApplySkinStyle(ThemeEngine& engine, int index, int hue) {
    // Read-only: the container is never written back.
    const Tmirvane skins("Skin/Skin.vlix");
    if (index < 0 || index >= skins.Count()) index = 0;
    QTemporaryFile theme(QDir::tempPath() + QStringLiteral("/mirvane-skin-XXXXXX.thm"));
    if (!theme.open())
        throw FileError("Cannot create file \"" + QFile::encodeName(theme.fileTemplate()).toStdString() +
                        "\". " + theme.errorString().toStdString());
    theme.close();
    skins.ExtractToFile(index, QFile::encodeName(theme.fileName()).toStdString());
    engine.setThemeFile(theme.fileName());
    // A negative hue wraps round: -30 gives ((-30 % 360) + 360) % 360 = 330, and 725 gives 5.
    engine.setDeltaHue(((hue % 360) + 360) % 360);
}

}  // namespace mv
