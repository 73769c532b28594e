// Hand-made picture files for the codec tests and the fuzz seeds: JPEG files our encoder
// does not write (progressive, grey, 4:4:4, restart markers, a scan script of one's own) and
// 32-bit bit-field BMP files with headers of any size.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

}  // namespace mv::samples
