/*
 * Sets the desktop wallpaper by running each desktop's own command-line tool through
 * ProcessRunner, and writes the picture files those tools point at. setWallpaper picks a desktop
 * from the uppercased XDG list and hands the absolute path to the GNOME, KDE or XFCE routine. Each
 * tool call goes through run, which turns a failed call into an error naming its step. The
 * routines report Partly instead of NotSet once a setting that shows the picture has succeeded.
 * WriteWallpaperFile gives each picture a fresh time-stamped name, and RemoveOlderWallpaperFiles
 * clears the earlier ones afterwards.
 */
#include "platform/wallpaper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/codec.h"
#include "core/errors.h"
#include "platform/processrunner.h"
#include "platform/userfolders.h"

namespace mv {

DesktopWallpaperSetter::DesktopWallpaperSetter(ProcessRunner* runner, QString desktops)
    : runner_(runner) {
    // "ubuntu:GNOME" becomes ["UBUNTU", "GNOME"]. Empty pieces from doubled or trailing colons are
    // skipped.
    for (const QString& d : desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops_.append(d.trimmed().toUpper());
}

bool DesktopWallpaperSetter::run(const QString& step, const QString& program,
                                 const QStringList& arguments, QString* error,
                                 QByteArray* output) {
    // *error is written only on failure and *output only on success. Callers can therefore pass a
    // throwaway error string for optional steps.
    const RunResult r = runner_->run(program, arguments, kTimeoutMs);
    if (!r.ok()) {
        *error = QStringLiteral("“%1”这一步没有完成：%2").arg(step, r.reason(program));
        return false;
    }
    if (output) *output = r.output;
    return true;
}

WallpaperSetter::Result DesktopWallpaperSetter::setWallpaper(const QString& pictureFile,
                                                             QString* error) {
    // The path is made absolute so it names the same file whichever folder the separate tool
    // resolves it against.
    const QString file = QFileInfo(pictureFile).absoluteFilePath();
    // Entries are tried in list order and the first known one decides. For ["UBUNTU", "GNOME"],
    // UBUNTU is passed over and GNOME is used.
    for (const QString& d : desktops_) {
        if (d == QLatin1String("GNOME") || d == QLatin1String("UNITY") ||
            d == QLatin1String("BUDGIE") || d == QLatin1String("BUDGIE-DESKTOP"))
            return setGnome(file, error);
        if (d == QLatin1String("KDE")) return setKde(file, error);
        if (d == QLatin1String("XFCE")) return setXfce(file, error);
    }
    *error = desktops_.isEmpty()
                 ? QStringLiteral("不知道当前使用的桌面（没有设置 XDG_CURRENT_DESKTOP）")
                 : QStringLiteral("不支持的桌面：") + desktops_.join(QLatin1Char(':'));
    return Result::NotSet;
}

// Once the first key is set the desktop shows the picture: a later failure leaves it shown.
WallpaperSetter::Result DesktopWallpaperSetter::setGnome(const QString& file, QString* error) {
    const QString gs = QStringLiteral("gsettings");
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    // QUrl::fromLocalFile percent-encodes blanks and every non-ASCII character.
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded());
    auto set = [&](const QString& key, const QString& value) {
        return run(key, gs, {QStringLiteral("set"), schema, key, value}, error);
    };
    if (!set(QStringLiteral("picture-uri"), uri)) return Result::NotSet;
    // The dark variant exists from GNOME 42 on; older desktops do not know the key.
    QByteArray keys;
    QString ignored;
    // A failed list-keys writes only to ignored. A schema whose keys cannot be listed therefore
    // skips the dark variant and still goes on to picture-options.
    if (run(QStringLiteral("list-keys"), gs, {QStringLiteral("list-keys"), schema}, &ignored,
            &keys) &&
        keys.split('\n').contains("picture-uri-dark") &&
        !set(QStringLiteral("picture-uri-dark"), uri))
        return Result::Partly;
    // picture-uri is already set here, so a failure at this point is only Partly.
    return set(QStringLiteral("picture-options"), QStringLiteral("stretched")) ? Result::Set
                                                                               : Result::Partly;
}

WallpaperSetter::Result DesktopWallpaperSetter::setKde(const QString& file, QString* error) {
    const QString tool = QStringLiteral("plasma-apply-wallpaperimage");
    // A single call sets the picture, so this desktop has no Partly outcome.
    return run(tool, tool, {file}, error) ? Result::Set : Result::NotSet;
}

// Every monitor and workspace has its own picture; once one shows it, a failure on another
// leaves that one shown.
WallpaperSetter::Result DesktopWallpaperSetter::setXfce(const QString& file, QString* error) {
    const QString xq = QStringLiteral("xfconf-query");
    const QString channel = QStringLiteral("xfce4-desktop");
    QByteArray list;
    // The channel's properties come one name per line. The last-image entries among them are the
    // places a picture is shown.
    if (!run(channel, xq, {QStringLiteral("-c"), channel, QStringLiteral("-l")}, error, &list))
        return Result::NotSet;
    bool shown = false;
    auto set = [&](const QString& prop, const QString& value) {
        return run(prop, xq,
                   {QStringLiteral("-c"), channel, QStringLiteral("-p"), prop,
                    QStringLiteral("-s"), value},
                   error);
    };
    for (const QByteArray& raw : list.split('\n')) {
        const QString prop = QString::fromUtf8(raw.trimmed());
        if (!prop.endsWith(QLatin1String("/last-image"))) continue;
        if (!set(prop, file)) return shown ? Result::Partly : Result::NotSet;
        shown = true;
        // Cuts the ten characters of "last-image" off the property and appends "image-style", so
        // "/a/b/last-image" becomes "/a/b/image-style".
        const QString style = prop.left(prop.size() - int(qstrlen("last-image"))) +
                              QStringLiteral("image-style");
        // 3 = stretched.
        if (!set(style, QStringLiteral("3"))) return Result::Partly;
    }
    // A listing with no last-image property means nothing was set.
    if (!shown) {
        *error = QStringLiteral("xfce4-desktop 中没有找到桌面背景设置");
        return Result::NotSet;
    }
    return Result::Set;
}

QString WriteWallpaperFile(const QString& folder, const Bitmap32& bmp) {
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath()))
        throw FileError(CannotMakeFolderMessage(folder).toStdString());
    // A UTC stamp with milliseconds keeps names from the same second apart. A name that is still
    // taken gets -2, -3 and so on until it is free.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString name = QStringLiteral("wallpaper-%1.bmp").arg(stamp);
    for (int n = 2; dir.exists(name); ++n) name = QStringLiteral("wallpaper-%1-%2.bmp").arg(stamp).arg(n);
    const QString path = dir.absoluteFilePath(name);
    // A write failure comes back as a FileError naming path. The path is passed in the file
    // system's local encoding.
    WritingFile(path, [&] { WriteBmp32File(QFile::encodeName(path).toStdString(), bmp); });
    return path;
}

void RemoveOlderWallpaperFiles(const QString& current) {
    const QFileInfo info(current);
    QDir dir = info.absoluteDir();
    for (const QString& old : dir.entryList({QStringLiteral("wallpaper-*.bmp")}, QDir::Files)) {
        // Every other match is removed, including files this run did not write. The result of each
        // removal is not checked.
        if (old != info.fileName()) dir.remove(old);
    }
}

}  // namespace mv
