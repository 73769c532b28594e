/*
 * Decides where the program's files are kept and builds the folder and write-failure messages
 * shown to the user. The user folders are the desktop's generic config and cache locations, each
 * with a program subfolder and a trailing slash. KeepFiles chooses between those, the program
 * folder and the current folder from two writability flags, which FolderWritable can supply by
 * trial. MakePrivateFolder prepares such a folder, and the message helpers show paths absolute and
 * with native separators.
 */
#include "platform/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "core/errors.h"

namespace mv {

namespace {

QString Folder(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location) + QStringLiteral("/Mirvane/");
}

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

}  // namespace

bool FolderWritable(const QString& folder) {
    // The random suffix cannot clash with an existing file, and the temporary file is deleted when
    // probe goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".mirvane-probe-XXXXXX")));
    return probe.open();
}

QString UserConfigFolder() { return Folder(QStandardPaths::GenericConfigLocation); }

QString UserScratchFolder() { return Folder(QStandardPaths::GenericCacheLocation); }

void MakePrivateFolder(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    const bool made = QDir().mkpath(path);
    const QFileInfo info(path);
    // mkpath also succeeds when the path already exists, so these checks refuse a name taken by a
    // file or by a link before its owner and mode are checked and set.
    if (!made || !info.isDir() || info.isSymLink())
        throw FileError(CannotMakeFolderMessage(folder).toStdString());
    // Pictures of the user's own: nobody else reads them.
    if (info.ownerId() != ::geteuid() ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw FileError(
            QStringLiteral("文件夹“%1”属于另一个用户，不能用来保存文件。").arg(Shown(folder)).toStdString());
}

KeptFiles KeepFiles(const QString& programDir, bool programWritable, bool currentWritable) {
    // With programWritable false and currentWritable true: settings go to the config folder, lists
    // and scratch stay in the current folder, and desktop pictures go to the scratch folder.
    return {programWritable ? programDir : UserConfigFolder(),
            currentWritable ? QString() : UserConfigFolder(),
            currentWritable ? QString() : UserScratchFolder(),
            programWritable ? programDir : UserScratchFolder()};
}

QString KeptOrShipped(const QString& kept, const QString& shipped) {
    return QFileInfo::exists(kept) ? kept : shipped;
}

bool IsStudioHandOffFolder(const QString& folder, const QString& studioFolder) {
    const QString f = Canonical(folder);
    // Canonical paths resolve links and dots, so two spellings of one folder match. A folder that
    // does not exist gives an empty path and never counts.
    return !f.isEmpty() && (f == Canonical(studioFolder) || f == Canonical(UserScratchFolder()));
}

QString CannotMakeFolderMessage(const QString& folder) {
    return QStringLiteral("无法创建文件夹“%1”。").arg(Shown(folder));
}

QString CannotWriteMessage(const QString& file, int err) {
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    QString why;
    // Causes are checked from the plainest up. err is consulted only when the folder and the file
    // show nothing wrong.
    if (!QFileInfo(folder).isDir())
        why = QStringLiteral("文件夹“%1”不存在。").arg(Shown(folder));
    else if (info.isDir())
        why = QStringLiteral("同名的文件夹已经存在。");
    else if (!FolderWritable(folder))
        why = QStringLiteral("没有写入文件夹“%1”的权限。").arg(Shown(folder));
    else if (info.exists() && !info.isWritable())
        why = QStringLiteral("文件是只读的。");
    else if (err == ENOSPC || err == EDQUOT)
        why = QStringLiteral("磁盘已满。");
    else if (err != 0)
        why = QString::fromLocal8Bit(std::strerror(err));
    else
        why = QStringLiteral("磁盘可能已满。");
    return QStringLiteral("无法写入文件“%1”：%2").arg(Shown(file), why);
}

}  // namespace mv
