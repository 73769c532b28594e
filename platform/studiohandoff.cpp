#include "platform/studiohandoff.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace mv {

namespace {

// Where the studio writes its hand-off for the print program in printerFolder.
QStringList HandOffFolders(const QString& printerFolder) {
    QDir studio(QFileInfo(printerFolder).canonicalFilePath());
    if (studio.path().isEmpty() || !studio.cdUp()) return {};
    return {
        studio.path(),  // the studio's own folder, where the print program is installed
    };
}

}  // namespace

bool IsStudioHandOff(const QString& listPath, const QString& printerFolder, HandOffKind kind) {
    if (kind != HandOffKind::Studio) return false;
    const QFileInfo list(listPath);
    if (list.fileName() != QLatin1String(kHandOffListName)) return false;
    // The folder the list lies in, not the one a link named OpenList.txt points into.
    const QString folder = QFileInfo(list.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return false;
    for (const QString& place : HandOffFolders(printerFolder))
        if (QFileInfo(place).canonicalFilePath() == folder) return true;
    return false;
}

}  // namespace mv
