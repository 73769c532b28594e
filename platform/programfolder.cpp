/*
 * Makes the program's folder the working folder, and resolves the paths the user gave against the
 * folder the process started in.
 */
#include "platform/programfolder.h"

#include <QDir>

namespace mv {

QString EnterProgramFolder(const QString& programDir) {
    const QString started = QDir::currentPath();
    // A relative programDir is taken from the start folder, and an absolute one is used as it is.
    QDir::setCurrent(QDir(started).absoluteFilePath(programDir));
    return started;
}

QString FromStartFolder(const QString& startFolder, const QString& path) {
    return path.isEmpty() ? path : QDir(startFolder).absoluteFilePath(path);
}

}  // namespace mv
