// The orientation tag (0x0112) of a JPEG's Exif block: how the stored pixels are turned and
// mirrored against the upright picture a camera meant.
#pragma once
#include <cstddef>
#include <cstdint>

namespace mv {

// Exif's values: 1 upright as stored; 2 mirrored left-right; 3 turned 180 degrees; 4 mirrored
// upside down; 5 transposed (mirrored about the main diagonal); 6 to be turned 90 degrees
// clockwise; 7 transversed (mirrored about the other diagonal); 8 to be turned 90 degrees
// counter-clockwise.
inline constexpr int kOrientationUpright = 1;

// The orientation from the payload of an APP1 segment ("Exif\0\0", then a TIFF header and
// IFD0, in either byte order). Anything missing, cut short or out of place gives 1: the
// picture as stored. Every offset and count is checked against size; nothing is read past it.
int ExifOrientation(const uint8_t* app1, std::size_t size);

// Orientations 5 to 8 swap the picture's width and height.
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace mv
