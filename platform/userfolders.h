// Where a program keeps what it writes. Beside itself while its folder can be written, as
// ever; an installation the user cannot write (installed by root, run by a user) keeps the
// user's files in the user's own folders, by the desktop's conventions: settings and picture
// lists in the configuration folder, scratch files in a private cache folder.
#pragma once
#include <QString>
#include <utility>

#include "core/errors.h"

namespace mv {

// Whether a file can be made in folder: tried, as permissions alone do not tell (root
// writes anyway, a read-only mount refuses everyone).
bool FolderWritable(const QString& folder);

// The user's configuration folder for both programs: $XDG_CONFIG_HOME/Mirvane/, by default
// ~/.config/Mirvane/. Not made here.
QString UserConfigFolder();
// The user's scratch folder: $XDG_CACHE_HOME/Mirvane/, by default ~/.cache/Mirvane/. On
// disk, not in memory (full pages), and kept across sessions (the desktop's wallpaper, the
// sticker's last picture). Not made here.
QString UserScratchFolder();

// Makes folder with its parents and gives it to its owner alone (mode 0700). A folder that
// cannot be made, is no folder or belongs to another user raises mv::FileError naming it.
void MakePrivateFolder(const QString& folder);

// Where the files of a program in programDir go. programWritable tells whether the program
// folder takes files (settings, desktop pictures), currentWritable whether the current
// folder does (picture list, scratch files). Folders end in '/'; an empty one is the current
// folder, whose relative names stay as they are.
struct KeptFiles {
    QString settings;  // the settings file
    QString lists;     // the picture list
    QString scratch;   // scratch files and the print hand-off
    QString desktop;   // pictures handed to the desktop (wallpaper)
};
KeptFiles KeepFiles(const QString& programDir, bool programWritable, bool currentWritable);

// A file the program keeps, as it reads it: kept's copy when there is one, else the one
// shipped with the installation (its first default).
QString KeptOrShipped(const QString& kept, const QString& shipped);

// Whether a hand-off list in folder is the studio's own: in the studio's program folder
// (the print program's parent folder) or in the user's scratch folder, where a studio that
// cannot write its folder hands off.
bool IsStudioHandOffFolder(const QString& folder, const QString& studioFolder);

// "无法创建文件夹“…”。" for a folder (absolute in the text) that could not be made.
QString CannotMakeFolderMessage(const QString& folder);

// "无法写入文件“…”：" and why, for a file (absolute in the text) that could not be written;
// err, the system's error number when known, names a cause the file system does not show.
QString CannotWriteMessage(const QString& file, int err = 0);

// Runs write, which writes file: the file error it raises is told in the user's language.
template <class F>
void WritingFile(const QString& file, F&& write) {
    try {
        std::forward<F>(write)();
    } catch (const FileError& e) {
        throw FileError(CannotWriteMessage(file, e.code()).toStdString(), e.code());
    }
}

}  // namespace mv
