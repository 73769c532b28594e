// Each program keeps its own files (templates, skins, samples, help, settings, picture list,
// scratch files) in the folder of its program file, however it is started: from a launcher, a
// desktop file or a shell in any folder.
#pragma once
#include <QString>

namespace mv {

// Makes programDir the working folder and returns the folder the process was started in
// (absolute), against which paths the user gave (command line, hand-off list) still resolve.
// A folder that cannot be entered leaves the working folder as it was.
QString EnterProgramFolder(const QString& programDir);

// path as the user meant it: a relative one against startFolder; an empty one stays empty.
QString FromStartFolder(const QString& startFolder, const QString& path);

}  // namespace mv
