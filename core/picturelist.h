// The picture list file ("SelectFile.txt"): one picture path per line, UTF-8. Lines end in
// CR LF when written; CR LF, LF or CR are read. No widgets: tests and fuzz targets call it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// The non-empty lines, in order.
std::vector<std::string> ParsePictureList(std::string_view text);
// Each path followed by CR LF. A path holding a line break or a zero byte is an mv::Error
// (it would read back as other entries).
std::string FormatPictureList(const std::vector<std::string>& paths);

// A missing file reads as an empty list; an unreadable one is a FileError naming it.
std::vector<std::string> ReadPictureList(const std::string& fileName);
// Written whole through a temporary file, so a failure leaves the old list in place.
void WritePictureList(const std::string& fileName, const std::vector<std::string>& paths);

}  // namespace mv
