// Hand-made picture files for the codec tests and the fuzz seeds: JPEG files our encoder
// does not write (progressive, grey, 4:4:4, restart markers, a scan script of one's own, an
// Exif block), 32-bit bit-field BMP files with headers of any size, and the stored pixels of
// a picture under an Exif orientation.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

// After <cstdio>: jpeglib.h uses FILE and size_t.
#include <jpeglib.h>

#include "core/bitmap.h"
#include "core/codec.h"

namespace mv::samples {

struct JpegOptions {
    int quality = 75;
    bool progressive = false;
    bool grey = false;
    bool full = false;      // 4:4:4 instead of 4:2:0
    bool restarts = false;  // a restart marker every row of blocks
    std::vector<jpeg_scan_info> scans;  // a scan script of one's own when not empty
};

// libjpeg's default error handler ends the process: fine for well-formed test input.
inline std::vector<uint8_t> JpegWith(const Bitmap24& bmp, const JpegOptions& o) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(bmp.width());
    info.image_height = static_cast<JDIMENSION>(bmp.height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, o.quality, TRUE);
    if (o.grey) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (o.full) info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (o.progressive) jpeg_simple_progression(&info);
    if (!o.scans.empty()) {
        info.scan_info = o.scans.data();
        info.num_scans = static_cast<int>(o.scans.size());
    }
    if (o.restarts) info.restart_in_rows = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bmp.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

inline void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 32-bit bit-field file whose info header is headerSize bytes long, with the standard masks
// at 40 bytes into it (an alpha mask too from 56), running past a short header's end; the
// pixels follow the headers and masks. withMasks false: a 40-byte header alone.
inline std::vector<uint8_t> BitfieldBmp(const Bitmap32& argb, uint32_t headerSize,
                                        bool withMasks = true) {
    const std::vector<uint8_t> plain = EncodeBmp32(argb);
    std::vector<uint8_t> file(plain.begin(), plain.begin() + 54);
    file.resize(14 + std::max(headerSize, withMasks ? 52u : 40u));
    const uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
    for (std::size_t i = 0; i < 4 && 58 + 4 * i <= file.size(); ++i) Put32(file, 54 + 4 * i, masks[i]);
    Put32(file, 10, static_cast<uint32_t>(file.size()));
    Put32(file, 14, headerSize);
    Put32(file, 30, 3);
    file.insert(file.end(), plain.begin() + 54, plain.end());
    return file;
}

// The payload of an APP1 segment with an Exif block: "Exif\0\0", a TIFF header in the given
// byte order and IFD0 with a camera make, then the orientation (SHORT), then no next IFD.
inline std::vector<uint8_t> ExifBlock(int orientation, bool bigEndian) {
    std::vector<uint8_t> b{'E', 'x', 'i', 'f', 0, 0};
    auto put16 = [&](uint32_t v) {
        const uint8_t hi = static_cast<uint8_t>(v >> 8), lo = static_cast<uint8_t>(v);
        b.insert(b.end(), bigEndian ? std::initializer_list<uint8_t>{hi, lo}
                                    : std::initializer_list<uint8_t>{lo, hi});
    };
    auto put32 = [&](uint32_t v) {
        put16(bigEndian ? v >> 16 : v & 0xFFFF);
        put16(bigEndian ? v & 0xFFFF : v >> 16);
    };
    b.insert(b.end(), bigEndian ? std::initializer_list<uint8_t>{'M', 'M'}
                                : std::initializer_list<uint8_t>{'I', 'I'});
    put16(42);
    put32(8);  // IFD0 right after the header
    put16(2);
    put16(0x010F);  // Make: ASCII, four bytes held in the entry
    put16(2);
    put32(4);
    b.insert(b.end(), {'C', 'a', 'm', 0});
    put16(0x0112);  // Orientation: one SHORT, padded to four bytes
    put16(3);
    put32(1);
    put16(static_cast<uint32_t>(orientation));
    put16(0);
    put32(0);
    return b;
}

// Offsets into ExifBlock's bytes.
inline constexpr std::size_t kExifTiff = 6;                      // TIFF header
inline constexpr std::size_t kExifIfd = kExifTiff + 8;           // IFD0 entry count
inline constexpr std::size_t kExifOrientation = kExifIfd + 2 + 12;  // the orientation entry

// A JPEG file with an APP1 segment of that payload right after its SOI marker.
inline std::vector<uint8_t> WithApp1(const std::vector<uint8_t>& jpeg,
                                     const std::vector<uint8_t>& payload) {
    const std::size_t length = payload.size() + 2;
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1, static_cast<uint8_t>(length >> 8),
                           static_cast<uint8_t>(length)});
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// What a camera stores for an upright picture under an Exif orientation, from the tag's
// definition: where the stored row 0 and column 0 lie in the upright picture (1: top, left;
// 2: top, right; 3: bottom, right; 4: bottom, left; 5: left, top; 6: right, top; 7: right,
// bottom; 8: left, bottom).
inline Bitmap32 StoredAs(const Bitmap32& upright, int orientation) {
    const int w = upright.width(), h = upright.height();
    const bool sideways = orientation >= 5;
    Bitmap32 stored(sideways ? h : w, sideways ? w : h);
    for (int sy = 0; sy < stored.height(); ++sy)
        for (int sx = 0; sx < stored.width(); ++sx) {
            int ux = sx, uy = sy;
            switch (orientation) {
                case 2: ux = w - 1 - sx; break;
                case 3: ux = w - 1 - sx; uy = h - 1 - sy; break;
                case 4: uy = h - 1 - sy; break;
                case 5: ux = sy; uy = sx; break;
                case 6: ux = w - 1 - sy; uy = sx; break;
                case 7: ux = w - 1 - sy; uy = h - 1 - sx; break;
                case 8: ux = sy; uy = h - 1 - sx; break;
                default: break;
            }
            stored.at(sx, sy) = upright.at(ux, uy);
        }
    return stored;
}

// An upright picture of four quarters, kQuarters[row][column]: turned or mirrored, a quarter
// changes place.
inline constexpr uint32_t kQuarters[2][2] = {{0xE02020, 0x20C020}, {0x2020E0, 0xE0E020}};
inline Bitmap32 Quarters(int w, int h) {
    Bitmap32 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.at(x, y) = 0xFF000000u | kQuarters[y * 2 / h][x * 2 / w];
    return bmp;
}

// The colour of a pixel within what the JPEG encoder changes.
inline bool NearColour(uint32_t argb, uint32_t rgb, int tolerance = 24) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((argb >> shift) & 0xFF) -
                      static_cast<int>((rgb >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

}  // namespace mv::samples
