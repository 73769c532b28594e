/*
 * Reads and writes a plain list of picture paths, one per line. ParsePictureList and
 * FormatPictureList work on text only, so tests can call them without files. ReadPictureList and
 * WritePictureList add a file read and an atomic write around them.
 */
#include "core/picturelist.h"

#include <cerrno>
#include <sys/stat.h>

#include "core/codec.h"
#include "core/errors.h"

namespace mv {

std::vector<std::string> ParsePictureList(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Each CR or LF ends a piece and empty pieces are skipped, so CR LF makes no blank entry
        // and "a\r\n\r\nb" gives a and b; lines are not trimmed.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string FormatPictureList(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        // The explicit length 3 puts the zero byte in the set instead of ending the string there.
        if (path.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw Error("Picture path \"" + path + "\" holds a line break");
        text += path;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> ReadPictureList(const std::string& fileName) {
    struct stat st {};
    // Only a missing file counts as empty; any other stat failure falls through to ReadFileBytes,
    // which reports it.
    if (::stat(fileName.c_str(), &st) != 0 && errno == ENOENT) return {};
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    return ParsePictureList(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WritePictureList(const std::string& fileName, const std::vector<std::string>& paths) {
    const std::string text = FormatPictureList(paths);
    WriteFileAtomic(fileName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace mv
