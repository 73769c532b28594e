// Reading BMP files: 1, 4 and 8 bits with a palette, RLE8 and RLE4, 16 and 32 bits with bit
// fields (5-5-5 when none are given), 24 bits; Windows headers of 40 bytes and more and the
// OS/2 core header of 12. Damaged or hostile files raise mv::FormatError before anything is
// returned; pictures above kMaxPixels are refused before memory is taken.
#pragma once
#include <cstdint>
#include <string>

#include "core/bitmap.h"

namespace mv {

// Palette and 16-bit files give opaque pixels, and so do 32-bit files whose alpha is 0
// everywhere (many writers leave it so); other 32-bit files and alpha masks keep their alpha.
// Bottom-up and top-down; pixels an RLE file leaves out take the first palette colour.
Bitmap32 DecodeBmp(const uint8_t* data, std::size_t size);
// The same files read straight into a 24-bit bitmap (alpha dropped), for the 24-bit effects.
Bitmap24 DecodeBmp24(const uint8_t* data, std::size_t size);
// FormatError names the file.
Bitmap32 ReadBmpFile(const std::string& fileName);

}  // namespace mv
