#include "platform/studiohandoff.h"

#include <QDir>
#include <QFileInfo>

#include "platform/userfolders.h"

namespace mv {

bool IsStudioHandOff(const QString& listPath, const QString& printerFolder, HandOffKind kind) {
    if (kind != HandOffKind::Studio) return false;
    const QFileInfo list(listPath);
    if (list.fileName() != QLatin1String(kHandOffListName)) return false;
    // The studio is the print program's parent folder.
    QDir studio(QFileInfo(printerFolder).canonicalFilePath());
    if (studio.path().isEmpty() || !studio.cdUp()) return false;
    // The folder the list lies in, not the one a link named OpenList.txt points into.
    return IsStudioHandOffFolder(list.absolutePath(), studio.path());
}

}  // namespace mv
