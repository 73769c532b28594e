// Setting the desktop wallpaper. The desktop named in XDG_CURRENT_DESKTOP is told through
// its own command-line tool; the picture is first copied to a file of its own under a fresh
// name, since desktops do not reload a file whose name they already show.
#pragma once
#include <QString>
#include <QStringList>

#include "core/bitmap.h"

namespace mv {

class ProcessRunner;

class WallpaperSetter {
  public:
    enum class Result {
        NotSet,  // nothing points at the picture; *error says why
        Partly,  // the desktop shows the picture, but a later step failed; *error names it
        Set,
    };
    virtual ~WallpaperSetter() = default;
    virtual Result setWallpaper(const QString& pictureFile, QString* error) = 0;
};

class DesktopWallpaperSetter : public WallpaperSetter {
  public:
    static constexpr int kTimeoutMs = 10000;

    // desktops: the XDG_CURRENT_DESKTOP value (a colon list, any letter case).
    DesktopWallpaperSetter(ProcessRunner* runner, QString desktops);
    Result setWallpaper(const QString& pictureFile, QString* error) override;

  private:
    Result setGnome(const QString& file, QString* error);
    Result setKde(const QString& file, QString* error);
    Result setXfce(const QString& file, QString* error);
    // One step, named by the key or property it sets; a failure's reason names the step.
    bool run(const QString& step, const QString& program, const QStringList& arguments,
             QString* error, QByteArray* output = nullptr);

    ProcessRunner* runner_;
    QStringList desktops_;
};

// Writes bmp as a 32-bit BMP file "wallpaper-<time>.bmp" in folder (made when missing);
// returns the absolute path. Throws mv::FileError naming the folder or file in Chinese.
QString WriteWallpaperFile(const QString& folder, const Bitmap32& bmp);
// Removes the other "wallpaper-*.bmp" files beside current; call only once the desktop shows
// current, else it may point at a removed file.
void RemoveOlderWallpaperFiles(const QString& current);

}  // namespace mv
