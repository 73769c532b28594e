/*
 * Reads the Exif orientation value from an APP1 payload. After the six-byte "Exif" header, the
 * rest is treated as TIFF data: the byte order comes from "II" or "MM", the 42 marker is checked,
 * and IFD0's entries are walked for tag 0x0112. Tiff carries the block pointer, its size and the
 * byte order, so every 16- and 32-bit read decodes the same way. Each offset is compared with size
 * before it is read, and any mismatch falls back to upright.
 */
#include "core/exif.h"

#include <cstring>

namespace mv {

namespace {

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;
constexpr std::size_t kEntrySize = 12;

// TIFF data in the byte order its header names.
struct Tiff {
    const uint8_t* p;
    std::size_t size;
    bool bigEndian;

    // Bytes are combined by hand so the result does not depend on the host's byte order; e.g.
    // bytes 0x01 0x12 give 0x0112 big-endian and 0x1201 little-endian.
    uint16_t U16(std::size_t at) const {
        return bigEndian ? static_cast<uint16_t>(p[at] << 8 | p[at + 1])
                         : static_cast<uint16_t>(p[at + 1] << 8 | p[at]);
    }
    // Built from two U16 halves, so bytes at through at + 3 must lie inside size.
    uint32_t U32(std::size_t at) const {
        return bigEndian ? uint32_t{U16(at)} << 16 | U16(at + 2)
                         : uint32_t{U16(at + 2)} << 16 | U16(at);
    }
};

}  // namespace

int ExifOrientation(const uint8_t* app1, std::size_t size) {
    // The 8 extra bytes are the TIFF header (byte-order mark, the 42, the IFD0 offset), so the
    // reads at offsets 0 to 7 below stay inside the block.
    if (app1 == nullptr || size < sizeof kExifHeader + 8 ||
        std::memcmp(app1, kExifHeader, sizeof kExifHeader) != 0)
        return kOrientationUpright;
    Tiff t{app1 + sizeof kExifHeader, size - sizeof kExifHeader, false};
    if (t.p[0] == 'M' && t.p[1] == 'M')
        t.bigEndian = true;
    else if (t.p[0] != 'I' || t.p[1] != 'I')
        return kOrientationUpright;
    if (t.U16(2) != 42) return kOrientationUpright;

    // IFD0: a count, then that many 12-byte entries, all inside the block.
    const uint32_t ifd = t.U32(4);
    // IFD0 cannot start inside the 8-byte header and must leave room for its 2-byte count; testing
    // ifd > size first keeps size - ifd from wrapping.
    if (ifd < 8 || ifd > t.size || t.size - ifd < 2) return kOrientationUpright;
    const std::size_t count = t.U16(ifd);
    // Dividing the room left, rather than multiplying count, cannot overflow; e.g. 26 bytes after
    // the count hold 2 entries, so a count of 3 is refused.
    if ((t.size - ifd - 2) / kEntrySize < count) return kOrientationUpright;

    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = ifd + 2 + i * kEntrySize;
        if (t.U16(entry) != kOrientationTag) continue;
        // One SHORT, held in the first two bytes of the value field.
        if (t.U16(entry + 2) != kTypeShort || t.U32(entry + 4) != 1) return kOrientationUpright;
        const int value = t.U16(entry + 8);
        // A value outside 1 to 8 is no Exif orientation.
        return value >= 1 && value <= 8 ? value : kOrientationUpright;
    }
    return kOrientationUpright;
}

}  // namespace mv
