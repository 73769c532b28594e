/*
 * Picks the save format from the last extension of the file's own name and writes the picture in
 * that format. The extension is the text after the last dot of the part after the last '/',
 * lower-cased. "jpg" or "jpeg" sends a 24-bit copy to the JPEG writer at quality 90; anything else
 * goes to the 32-bit BMP writer. HasPictureExtension applies the same extension test.
 */
#include "core/savepicture.h"

#include <algorithm>
#include <cctype>

#include "core/codec.h"

namespace mv {

namespace {

std::string_view OwnName(std::string_view fileName) {
    // Only '/' separates folders here; a backslash stays part of the own name.
    const std::size_t slash = fileName.find_last_of('/');
    return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

// The text after the last dot of the file's own name, lower-cased; empty without one.
std::string LastExtension(std::string_view fileName) {
    const std::string_view name = OwnName(fileName);
    // Searching the own name only means "a.jpg/photo" has no extension. "x.tar.JPG" gives "jpg",
    // and a name ending in a dot gives an empty extension, so BMP.
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace

SaveFormat SaveFormatFor(std::string_view fileName) {
    const std::string ext = LastExtension(fileName);
    return ext == "jpg" || ext == "jpeg" ? SaveFormat::Jpeg : SaveFormat::Bmp;
}

bool HasPictureExtension(std::string_view fileName) {
    const std::string ext = LastExtension(fileName);
    return ext == "jpg" || ext == "jpeg" || ext == "bmp";
}

void SavePictureFile(const std::string& fileName, const Bitmap32& picture) {
    if (SaveFormatFor(fileName) == SaveFormat::Jpeg)
        WriteJpegFile(fileName, ToBitmap24(picture), 90);
    else
        WriteBmp32File(fileName, picture);
}

}  // namespace mv
