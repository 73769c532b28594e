// BMP reading: every kind in tests/data/bmp gives the pixels ImageMagick reads from the same
// file (made by tests/data/bmp/make.sh); damaged and hostile files are refused with a message
// that says why.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/bmp.h"
#include "core/codec.h"
#include "core/errors.h"

namespace mv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, which the
// callers' ASSERT_FALSE checks turn into a failure instead of two empty buffers comparing equal.
Bytes FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> read{std::istreambuf_iterator<char>(in), {}};
    return {read.begin(), read.end()};
}

// R, G, B, A bytes, rows from the top: ImageMagick's "rgba:" output.
Bytes Rgba(const Bitmap32& argb) {
    Bytes out;
    for (std::size_t i = 0; i < argb.pixelCount(); ++i) {
        const uint32_t p = argb.data()[i];
        // Red comes from bits 16-23, green from 8-15, blue from 0-7 and alpha from 24-31 of each
        // ARGB word, so the pixel 0xFF030201 becomes the bytes 03 02 01 FF.
        out.insert(out.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                               static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
    }
    return out;
}

// Every .bmp in the data directory must be named here. The first test fails on any file that is
// left out, so a new sample file needs its name added to this list.
const char* const kKinds[] = {
    // palettes of 1, 4 and 8 bits; short palettes, full ones and those that say 0
    "pal1.bmp",
    "pal1-topdown.bmp",
    "pal4.bmp",
    "pal4-topdown.bmp",
    "pal8.bmp",
    "pal8-topdown.bmp",
    "pal8-v4.bmp",
    "pal8-v5.bmp",
    "im-pal1.bmp",
    "im-pal4.bmp",
    "im-pal8.bmp",
    "im-pal8-v5.bmp",
    // OS/2 core headers
    "os2-pal1.bmp",
    "os2-pal4.bmp",
    "os2-pal8.bmp",
    "os2-rgb24.bmp",
    "im-os2-pal8.bmp",
    "im-os2-rgb24.bmp",
    // 16 bits: 5-5-5 without masks, 5-6-5 and 5-5-5 bit fields in every header size
    "rgb555.bmp",
    "rgb555-topdown.bmp",
    "fields565.bmp",
    "fields565-topdown.bmp",
    "fields555-v2.bmp",
    "fields565-v3.bmp",
    "fields555-v4.bmp",
    "fields565-v5.bmp",
    "im-rgb565.bmp",
    "im-rgb555.bmp",
    // 32-bit bit fields in other places than the usual ones
    "fields32-rgbx.bmp",
    "fields32-xbgr-topdown.bmp",
    // RLE: runs, absolute runs, moves, rows and pictures ended early, runs through padding
    "rle8.bmp",
    "rle8-padded.bmp",
    "im-rle8.bmp",
    "rle4.bmp",
    "rle4-short-palette.bmp",
};

TEST(BmpRead, EveryKindGivesImageMagicksPixels) {
    const fs::path dir = BMP_DATA_DIR;
    std::set<std::string> listed;
    for (const char* name : kKinds) {
        SCOPED_TRACE(name);
        listed.insert(name);
        const Bytes file = FileBytes(dir / name);
        // The expected pixels lie beside each sample, as a .rgba file with the same base name.
        const Bytes expected = FileBytes((dir / name).replace_extension(".rgba"));
        ASSERT_FALSE(file.empty());
        ASSERT_FALSE(expected.empty());
        Bitmap32 argb;
        // The decode sits inside ASSERT_NO_THROW, so a throwing decoder stops the test at that
        // file instead of comparing an empty bitmap.
        ASSERT_NO_THROW(argb = DecodeBmp(file.data(), file.size()));
        EXPECT_EQ(Rgba(argb), expected);
        // The 24-bit decoder must agree with the 32-bit one once alpha is dropped, so both are
        // checked on every kind.
        EXPECT_EQ(DecodeBmp24(file.data(), file.size()), ToBitmap24(argb));
        // The path both programs open pictures by.
        EXPECT_EQ(ReadPictureFile((dir / name).string()), argb);
    }
    // The directory is walked after the list, and any .bmp file not named in kKinds is reported by
    // its file name.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".bmp") continue;
        EXPECT_TRUE(listed.count(entry.path().filename().string()))
            << entry.path().filename() << " is not checked";
    }
}

// Writes v little-endian, the byte order BMP uses for its fields. Put16 keeps the low 16 bits, and
// Put32 writes the value as two halves.
void Put16(Bytes& b, std::size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// A file with a headerSize-byte info header (masks at 40 into it when the header holds them,
// after it when it is 40 bytes and masks are given), colours palette entries and the pixels.
struct BmpLayout {
    // A header size of 12 writes an OS/2 core header with 16-bit width and height. Any other size
    // is written with the field positions of the 40-byte header.
    uint32_t headerSize = 40;
    int32_t width = 3;
    // A negative height marks a top-down picture, as the RLE top-down case uses.
    int32_t height = 2;
    unsigned bits = 8;
    // The BMP compression code: 0 is none, 1 is RLE8, 2 is RLE4 and 3 is bit fields.
    uint32_t compression = 0;
    // clrUsed is the colour count the header states, while colours is the number of palette
    // entries actually written. The hostile cases set them apart on purpose, for example clrUsed 0
    // with 9 entries written.
    uint32_t clrUsed = 0;
    unsigned colours = 0;
    // The masks are red, green, blue, then an optional alpha.
    std::vector<uint32_t> masks;
    Bytes pixels;
};

Bytes MakeBmp(const BmpLayout& s) {
    // The buffer holds the 14-byte file header plus the info header, zero-filled, so every field
    // not written below reads as 0.
    Bytes b(14 + s.headerSize);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, s.headerSize);
    // In the core header, width is at 18, height at 20, planes at 22 and bits at 24, each 16 bits
    // wide. Compression, clrUsed and masks are not written for it.
    if (s.headerSize == 12) {
        Put16(b, 18, static_cast<uint32_t>(s.width));
        Put16(b, 20, static_cast<uint32_t>(s.height));
        Put16(b, 22, 1);
        Put16(b, 24, s.bits);
    } else {
        // In the 40-byte header, width is at 18, height at 22, planes at 26, bits at 28,
        // compression at 30 and colours used at 46.
        Put32(b, 18, static_cast<uint32_t>(s.width));
        Put32(b, 22, static_cast<uint32_t>(s.height));
        Put16(b, 26, 1);
        Put16(b, 28, s.bits);
        Put32(b, 30, s.compression);
        Put32(b, 46, s.clrUsed);
        for (std::size_t i = 0; i < s.masks.size(); ++i) {
            // In a longer header, mask i goes at 54+4i only when it fits. A 52-byte header takes
            // the three colour masks (at 40, 44 and 48, all below 52) and drops alpha, while a
            // 56-byte header takes all four.
            if (s.headerSize > 40) {
                if (40 + 4 * i < s.headerSize) Put32(b, 54 + 4 * i, s.masks[i]);
            } else {
                // After a 40-byte header, each mask grows the buffer by 4 bytes and is written at
                // its end, between the header and the palette.
                b.resize(b.size() + 4);
                Put32(b, b.size() - 4, s.masks[i]);
            }
        }
    }
    // Palette entry i holds blue i, green 2i and red 3i, so index 1 decodes as 0xFF030201 and
    // index 2 as 0xFF060402. Core headers take 3-byte entries; other headers take 4.
    for (unsigned i = 0; i < s.colours; ++i) {
        const uint8_t entry[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i),
                                  static_cast<uint8_t>(3 * i), 0};
        b.insert(b.end(), entry, entry + (s.headerSize == 12 ? 3 : 4));
    }
    // The pixel data offset is written only once the palette is in, so it points just past the
    // last entry. The total file size goes in last, after the pixels.
    Put32(b, 10, static_cast<uint32_t>(b.size()));
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

// Other field widths than 5, 6 and 8 are widened by repeating their bits; alpha masks keep
// their alpha.
TEST(BmpRead, BitFieldsOfAnyWidth) {
    // 16 bits, 4-4-4-4 with an alpha mask in a 56-byte header.
    BmpLayout a4{56, 2, 1, 16, 3, 0, 0, {0x0F00, 0x00F0, 0x000F, 0xF000}, {0x8F, 0x3C, 0x00, 0xF0}};
    // The two pixels read little-endian as 0x3C8F and 0xF000. Each 4-bit field widens by repeating
    // its bits, so 3, C, 8 and F become 33, CC, 88 and FF. The second pixel holds only alpha F.
    const Bytes f4 = MakeBmp(a4);
    const Bitmap32 p4 = DecodeBmp(f4.data(), f4.size());
    EXPECT_EQ(p4.at(0, 0), 0x33CC88FFu);  // 0x3C8F: alpha 3, red C, green 8, blue F
    EXPECT_EQ(p4.at(1, 0), 0xFF000000u);
    // 32 bits, 10-10-10 with two unused bits: the top 8 bits of each.
    BmpLayout w10{40, 1, 1, 32, 3, 0, 0, {0x3FF00000, 0x000FFC00, 0x000003FF}, {}};
    // Red 0x3FF, green 0x200 and blue 0x07F keep their top 8 bits, giving FF, 80 and 1F. With no
    // alpha mask the pixel is opaque, so the result is 0xFFFF801F.
    const uint32_t v = (0x3FFu << 20) | (0x200u << 10) | 0x07Fu;
    w10.pixels = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    const Bytes f10 = MakeBmp(w10);
    EXPECT_EQ(DecodeBmp(f10.data(), f10.size()).at(0, 0), 0xFFFF801Fu);
}

// Runs one of the two decoders and returns the FormatError text. A file that decodes returns
// "(accepted)", which shows up as a mismatch of messages. Exceptions of other types pass through.
std::string MessageOf(const Bytes& b, bool as24) {
    try {
        if (as24) {
            DecodeBmp24(b.data(), b.size());
        } else {
            DecodeBmp(b.data(), b.size());
        }
        return "(accepted)";
    } catch (const FormatError& e) {
        return e.what();
    }
}

TEST(BmpRead, HostileFilesAreRefusedWithTheReason) {
    const Bytes row3 = {0, 1, 2, 0};  // 8-bit indices of a 3-wide row, padded
    // These are the RLE escapes: 0 0 ends a row and 0 1 ends the picture.
    const Bytes eol = {0, 0}, eob = {0, 1};
    // Joins the parts in order into one pixel buffer.
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* name;
        BmpLayout layout;
        const char* message;
    };
    // Each layout gives, in BmpLayout's order, header size, width, height, bits, compression,
    // clrUsed, entries written, masks and pixels. In the second case, 4 bits with clrUsed 0 but
    // only 9 entries before the pixels puts 0xF0's index 15 past the palette. In the RLE8 run
    // case, a 3-wide 8-bit row padded to 4 bytes cannot take a run of 5.
    const Case cases[] = {
        {"8-bit index past the palette",
         {40, 3, 2, 8, 0, 2, 2, {}, cat({row3, row3})},
         "Bitmap palette index 2 beyond the palette of 2 colours"},
        {"4-bit index past a palette cut short by the pixels",
         {40, 3, 1, 4, 0, 0, 9, {}, {0x12, 0xF0, 0, 0}},
         "Bitmap palette index 15 beyond the palette of 9 colours"},
        {"1-bit index past a palette of one",
         {12, 9, 1, 1, 0, 0, 1, {}, {0x00, 0x80, 0, 0}},
         "Bitmap palette index 1 beyond the palette of 1 colours"},
        {"RLE8 index past the palette",
         {40, 3, 1, 8, 1, 4, 4, {}, cat({{3, 4}, eol, eob})},
         "Bitmap palette index 4 beyond the palette of 4 colours"},
        {"RLE8 run past the row's padding",
         {40, 3, 1, 8, 1, 0, 4, {}, cat({{5, 1}, eob})},
         "Bitmap RLE run past the end of a row"},
        {"RLE4 absolute run past the row's padding",
         {40, 3, 1, 4, 2, 0, 4, {}, cat({{0, 9, 0x12, 0x12, 0x12, 0x12, 0x10, 0}, eob})},
         "Bitmap RLE run past the end of a row"},
        {"RLE8 a row past the last",
         {40, 3, 1, 8, 1, 0, 4, {}, cat({{3, 1}, eol, {3, 1}, eob})},
         "Bitmap RLE data runs past the picture"},
        {"RLE8 move past the picture",
         {40, 3, 2, 8, 1, 0, 4, {}, cat({{0, 2, 1, 2}, {1, 1}, eob})},
         "Bitmap RLE move past the picture"},
        {"RLE8 move past the row",
         {40, 3, 2, 8, 1, 0, 4, {}, cat({{0, 2, 9, 0}, eob})},
         "Bitmap RLE move past the picture"},
        {"RLE8 data ends in a row",
         {40, 3, 2, 8, 1, 0, 4, {}, {3, 1, 0, 0, 3}},
         "Truncated bitmap file"},
        {"RLE8 absolute run cut short",
         {40, 3, 2, 8, 1, 0, 4, {}, {0, 3, 1}},
         "Truncated bitmap file"},
        {"RLE top-down",
         {40, 3, -2, 8, 1, 0, 4, {}, cat({{3, 1}, eob})},
         "Compressed bitmap cannot be top-down"},
        {"RLE8 on 4 bits",
         {40, 3, 2, 4, 1, 0, 4, {}, cat({{3, 1}, eob})},
         "Unsupported bitmap compression 1 with 4 bits per pixel"},
        {"RLE beyond the size limit",
         {40, 20000, 20000, 8, 1, 0, 4, {}, eob},
         "Bitmap picture size 20000 x 20000 is not accepted"},
        {"OS/2 beyond the size limit",
         {12, 65535, 65535, 8, 0, 0, 4, {}, {}},
         "Bitmap picture size 65535 x 65535 is not accepted"},
        {"palette larger than the bits allow",
         {40, 3, 1, 4, 0, 17, 17, {}, row3},
         "Invalid bitmap palette size 17"},
        {"no room for the palette", {40, 3, 1, 8, 0, 0, 0, {}, row3}, "Bitmap palette missing"},
        {"8-bit rows cut short", {40, 3, 2, 8, 0, 0, 4, {}, row3}, "Truncated bitmap file"},
        {"2 bits",
         {40, 3, 1, 2, 0, 0, 4, {}, row3},
         "Unsupported bitmap format (2 bits per pixel)"},
        {"OS/2 16 bits",
         {12, 2, 1, 16, 0, 0, 0, {}, row3},
         "Unsupported bitmap format (16 bits per pixel)"},
        {"colour mask of no width",
         {40, 2, 1, 16, 3, 0, 0, {0xF800, 0, 0x001F}, row3},
         "Unsupported bitmap colour masks (red 0x0000F800, green 0x00000000, blue 0x0000001F, "
         "alpha 0x00000000)"},
        {"overlapping masks",
         {40, 2, 1, 16, 3, 0, 0, {0xF800, 0x0FE0, 0x001F}, row3},
         "Unsupported bitmap colour masks (red 0x0000F800, green 0x00000FE0, blue 0x0000001F, "
         "alpha 0x00000000)"},
        {"mask with a gap",
         {40, 2, 1, 16, 3, 0, 0, {0xF800, 0x07C0, 0x0015}, row3},
         "Unsupported bitmap colour masks (red 0x0000F800, green 0x000007C0, blue 0x00000015, "
         "alpha 0x00000000)"},
        {"mask past a 16-bit pixel",
         {40, 2, 1, 16, 3, 0, 0, {0x1F0000, 0x07E0, 0x001F}, row3},
         "Unsupported bitmap colour masks (red 0x001F0000, green 0x000007E0, blue 0x0000001F, "
         "alpha 0x00000000)"},
        {"alpha mask over a colour",
         {56, 2, 1, 16, 3, 0, 0, {0x7C00, 0x03E0, 0x001F, 0x0001}, row3},
         "Unsupported bitmap colour masks (red 0x00007C00, green 0x000003E0, blue 0x0000001F, "
         "alpha 0x00000001)"},
        {"bit fields on 24 bits",
         {40, 2, 1, 24, 3, 0, 0, {0xFF0000, 0xFF00, 0xFF}, Bytes(8)},
         "Unsupported bitmap compression 3 with 24 bits per pixel"},
    };
    // Both decoders must refuse each file, and with the same message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = MakeBmp(c.layout);
        EXPECT_EQ(MessageOf(file, false), c.message);
        EXPECT_EQ(MessageOf(file, true), c.message);
    }
}


// A header cut short is a truncated file, whatever header it was meant to be.
TEST(BmpRead, CutShortHeadersSayTruncated) {
    // Three whole files, each of which a case cuts down to its first keep bytes.
    const Bytes info = MakeBmp({40, 3, 1, 8, 0, 0, 4, {}, {0, 1, 2, 0}});
    const Bytes v5 = MakeBmp({124, 3, 1, 8, 0, 0, 4, {}, {0, 1, 2, 0}});
    const Bytes os2 = MakeBmp({12, 3, 1, 8, 0, 0, 4, {}, {0, 1, 2, 0}});
    const struct {
        const char* name;
        const Bytes& file;
        std::size_t keep;
        const char* message;
    } cases[] = {
        {"file header only", info, 14, "Truncated bitmap header"},
        {"in the header size", info, 16, "Truncated bitmap header"},
        {"in a 40-byte header", info, 30, "Truncated bitmap header"},
        {"in a 124-byte header", v5, 100, "Truncated bitmap header"},
        {"in an OS/2 header", os2, 20, "Truncated bitmap header"},
        {"not a bitmap", info, 1, "Not a bitmap file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes cut(c.file.begin(), c.file.begin() + static_cast<long>(c.keep));
        EXPECT_EQ(MessageOf(cut, false), c.message);
        EXPECT_EQ(MessageOf(cut, true), c.message);
    }
    Bytes unknown = info;
    Put32(unknown, 14, 20);  // a size no header has, inside the file
    // Only the 32-bit decoder is checked for this message.
    EXPECT_EQ(MessageOf(unknown, false), "Unsupported bitmap header (size 20)");
}

// Peak resident memory since the last reset, and the reset: the kernel keeps the peak.
std::size_t ProcStatusKb(const char* field) {
    // Finds the line that starts with field and parses the number after it, in the kB the kernel
    // prints. stoul skips the leading spaces and stops at " kB". Returns 0 when no line matches.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::string(field).size()));
    return 0;
}
bool ResetPeakMemory() {
    malloc_trim(0);  // freed blocks kept resident would hide what a decoder takes again
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one. The result
    // tells whether the write went through, and it is false where the file cannot be written.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

// One row of 8 million pixels in a few bytes (RLE) or a few megabytes (1 bit): decoding
// takes the picture's memory and little more, in both decoders.
TEST(BmpRead, WideRowsTakeLittleMemoryBesidesThePicture) {
    constexpr int kWide = 8'000'000;
    Bytes rle8, rle4;
    // The row is built from runs of at most 250 pixels, 32000 of them for 8 million. RLE8 repeats
    // index 1, and RLE4 alternates indices 1 and 2 within each run.
    for (int x = 0; x < kWide; x += 250) {
        const uint8_t n = static_cast<uint8_t>(std::min(250, kWide - x));
        rle8.insert(rle8.end(), {n, 1});
        rle4.insert(rle4.end(), {n, 0x12});
    }
    for (Bytes* b : {&rle8, &rle4}) b->insert(b->end(), {0, 1});
    // A 1-bit row of 8,000,000 pixels is 1,000,000 bytes, already a multiple of 4. 0x55 alternates
    // indices 0 and 1, starting from 0 at bit 7.
    Bytes bits((kWide / 8 + 3) / 4 * 4, 0x55);
    const struct {
        const char* name;
        BmpLayout layout;
        uint32_t first, last;  // colours at x 0 and at the right edge
    } cases[] = {
        {"RLE8", {40, kWide, 1, 8, 1, 2, 2, {}, rle8}, 0xFF030201u, 0xFF030201u},
        {"RLE4", {40, kWide, 1, 4, 2, 3, 3, {}, rle4}, 0xFF030201u, 0xFF060402u},
        {"1 bit", {40, kWide, 1, 1, 0, 2, 2, {}, bits}, 0xFF000000u, 0xFF030201u},
    };
    // In RLE4, runs of even length each start at index 1, so the last pixel, pixel 249 of its run,
    // is index 2 (0xFF060402). In the 1-bit case, x 0 is bit 7 of 0x55 (index 0) and the last
    // pixel is bit 0 (index 1).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = MakeBmp(c.layout);
        for (const bool as24 : {false, true}) {
            // The peak is reset before each decode, so building the file and earlier decodes do
            // not count.
            ASSERT_TRUE(ResetPeakMemory());
            const std::size_t before = ProcStatusKb("VmRSS:");
            std::size_t picture = 0;
            uint32_t first = 0, last = 0;
            if (as24) {
                const Bitmap24 b = DecodeBmp24(file.data(), file.size());
                picture = b.byteCount();
                // rgb carries no alpha, so 0xFF000000 is ORed in to compare with the opaque
                // expected colours.
                first = 0xFF000000u | b.rgb(0, 0);
                last = 0xFF000000u | b.rgb(kWide - 1, 0);
            } else {
                const Bitmap32 b = DecodeBmp(file.data(), file.size());
                picture = b.pixelCount() * 4;
                first = b.at(0, 0);
                last = b.at(kWide - 1, 0);
            }
            // Growth is measured from the resident size just before decoding to the peak after it,
            // in bytes. It must stay within the picture, its shadow and 1 MiB of slack.
            const std::size_t grown = (ProcStatusKb("VmHWM:") - before) * 1024;
            EXPECT_EQ(first, c.first) << as24;
            EXPECT_EQ(last, c.last) << as24;
            // The sanitizers' shadow of the picture takes an eighth of it.
            EXPECT_LE(grown, picture + picture / 8 + (std::size_t{1} << 20))
                << (as24 ? "24-bit" : "32-bit") << " picture of " << picture << " bytes";
        }
    }
}

}  // namespace
}  // namespace mv
