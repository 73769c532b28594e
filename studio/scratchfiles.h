// Every file name the studio uses relative to its working folder, spelled once.
#pragma once
#include <QFile>
#include <QString>
#include <string>

namespace mv {

// A path as the file system spells it, for the core's file functions.
inline std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace mv

namespace mv::files {

// A file the studio writes and reads back. Where it lies is decided once at start
// (TfrmBasicMainForm::Scratch): the current folder, or the user's scratch folder when that
// cannot be written. So it is never opened by its bare name.
struct ScratchName {
    const char* name;
};

inline constexpr const char* SettingsFile = "ZorvIni.ini";  // in KeptFiles::settings
inline constexpr const char* SettingsSection = "UI";
inline constexpr const char* PictureList = "SelectFile.txt";  // in KeptFiles::lists
inline constexpr const char* SampleSet = "Data/MirvaneSample.vlix";
inline constexpr const char* SkinSet = "Skin/Skin.vlix";
inline constexpr const char* SkinFolder = "Skin";
// The frame picture and its mask; "temp.jpg"/"Temp.jpg" and "temp_M.jpg"/"Temp_M.jpg" are
// one file each.
inline constexpr ScratchName TempJpg{"temp.jpg"};
inline constexpr ScratchName TempMaskJpg{"temp_M.jpg"};
inline constexpr ScratchName TempShuJpg{"tempShu.jpg"};
inline constexpr ScratchName TempShuMaskJpg{"tempShu_M.jpg"};
inline constexpr ScratchName TempBmp{"temp.bmp"};
inline constexpr ScratchName DTTTempBmp{"Temp/DTTtemp.bmp"};
inline constexpr ScratchName SampleJpg{"Sample.jpg"};
inline constexpr const char* SampleBmp = "Temp/Sample.bmp";
inline constexpr const char* TXSampleJpg = "TXSample.jpg";  // effect previews without a picture
inline constexpr ScratchName TempTXBmp{"TempTX.bmp"};      // the sticker after its last effect
inline constexpr const char* DataFolder = "Data";
inline constexpr const char* SystemFolder = "System";
// The print hand-off: the list both programs share and the programs it starts.
inline constexpr ScratchName HandOffList{"OpenList.txt"};
inline constexpr const char* LayoutProgram = "printer/LantorvixV2.0";
inline constexpr const char* StickerPrintProgram = "printer/MirvanePrinter";
inline constexpr const char* WallpaperFolder = "Wallpaper";  // in KeptFiles::desktop
inline constexpr const char* HelpPage = "help/help.html";    // in the program folder

}  // namespace mv::files
