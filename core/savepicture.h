// Saving a finished picture under a name the user chose: the name's last extension picks
// the format, the file is written whole or not at all.
#pragma once
#include <string>
#include <string_view>

#include "core/bitmap.h"

namespace mv {

enum class SaveFormat { Jpeg, Bmp };

// ".jpg" or ".jpeg" as the last extension of the file's own name, in any letter case, is
// JPEG; everything else (".bmp", another extension, none) is BMP. Folders play no part.
SaveFormat SaveFormatFor(std::string_view fileName);

// True when the file's own name ends in ".jpg", ".jpeg" or ".bmp" in any letter case: an
// extension that names the format by itself. Another one ("x.2024") does not.
bool HasPictureExtension(std::string_view fileName);

// JPEG at quality 90 of the picture's colours, or a 32-bit BMP; through a temporary file
// and a rename, so an existing file survives a failed write. Throws mv::FileError.
void SavePictureFile(const std::string& fileName, const Bitmap32& picture);

}  // namespace mv
