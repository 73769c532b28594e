/*
 * Checks the JPEG and BMP codecs in memory and through files. Round trips must keep size and
 * colours within a tolerance, damaged, cut or oversized inputs must raise FormatError, and missing
 * or non-regular files must raise FileError. Smooth, Ramps and RandomBmp build deterministic test
 * pictures, and Ramps encodes each pixel's position in its colour so that a scaled decode can be
 * checked against where each output pixel falls in the file. JPEG patches reach the frame header
 * through FindSof, and BMP patches write fixed header offsets with samples::Put32. Tests that
 * touch disk use the CodecFiles fixture, which makes a fresh temporary directory for each test and
 * removes it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/codec.h"
#include "core/errors.h"
#include "core/picutil.h"
#include "tests/core/samplefiles.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Red rises by 4 per column and green by 4 per row, both capped at 255, and blue cycles through
// 64..191. These gentle gradients let a JPEG round trip stay within a small error.
Bitmap24 Smooth(int w, int h) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.setRgb(x, y,
                       (uint32_t(std::min(255, x * 4)) << 16) |
                           (uint32_t(std::min(255, y * 4)) << 8) | uint32_t((x + y) % 128 + 64));
    return bmp;
}

// Compares byte by byte over width*3 bytes of each row, so row padding is ignored. b is read at
// a's dimensions.
int MaxError(const Bitmap24& a, const Bitmap24& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (std::size_t i = 0; i < static_cast<std::size_t>(a.width()) * 3; ++i)
            worst = std::max(worst, std::abs(a.row(y)[i] - b.row(y)[i]));
    return worst;
}

// The seeded mt19937 makes the same noise on every run, so a failure can be reproduced.
Bitmap24 RandomBmp(int w, int h, uint32_t seed) {
    std::mt19937 gen(seed);
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp.setRgb(x, y, gen() & 0xFFFFFF);
    return bmp;
}

// Offset of the first SOF0 marker.
std::size_t FindSof(const std::vector<uint8_t>& jpeg) {
    // The search starts at 2, past the SOI marker. Offsets from the returned position follow the
    // frame header layout: height at +5, width at +7 and component count at +9. After a failure it
    // returns 0.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i;
    ADD_FAILURE() << "no SOF0";
    return 0;
}

class CodecFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, hence the mutable string. The ASSERT stops the
        // test when no directory could be made.
        std::string tmpl = (fs::temp_directory_path() / "mvcodecXXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST(Jpeg, RoundTripKeepsSizeAndColours) {
    for (auto [w, h] : {std::pair{65, 33}, std::pair{1, 1}, std::pair{17, 3}}) {
        const Bitmap24 src = Smooth(w, h);
        const std::vector<uint8_t> jpeg = EncodeJpeg(src);
        ASSERT_GE(jpeg.size(), 4u);
        // A JPEG starts with the SOI marker FF D8.
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        const Bitmap24 back = DecodeJpeg(jpeg.data(), jpeg.size());
        ASSERT_EQ(back.width(), w);
        ASSERT_EQ(back.height(), h);
        EXPECT_LE(MaxError(src, back), 10) << w << "x" << h;
    }
    // Lower quality, smaller file.
    const Bitmap24 src = Smooth(64, 64);
    // The second argument is the quality, so the same picture must shrink at 20 compared with 90.
    EXPECT_LT(EncodeJpeg(src, 20).size(), EncodeJpeg(src, 90).size());
}

TEST(Jpeg, TruncatedAndDamagedFilesRaiseFormatError) {
    std::mt19937 gen(3);
    Bitmap24 noisy(48, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) noisy.setRgb(x, y, gen() & 0xFFFFFF);
    const std::vector<uint8_t> good = EncodeJpeg(noisy);
    ASSERT_NO_THROW(DecodeJpeg(good.data(), good.size()));

    // Cuts inside the headers, mid-data and just before the end all have to fail, not only empty
    // input.
    for (std::size_t cut : {std::size_t{1}, std::size_t{10}, good.size() / 2, good.size() - 2}) {
        EXPECT_THROW(DecodeJpeg(good.data(), cut), FormatError) << "cut at " << cut;
    }
    EXPECT_THROW(DecodeJpeg(good.data(), 0), FormatError);

    std::vector<uint8_t> damaged = good;
    // The component count is set to 7, which a baseline frame cannot have.
    damaged[FindSof(damaged) + 9] = 7;  // component count
    EXPECT_THROW(DecodeJpeg(damaged.data(), damaged.size()), FormatError);

    damaged = good;
    // Bytes 2..199 are overwritten with noise while SOI is kept, so the decoder gets past the
    // first check and meets broken segments.
    for (std::size_t i = 2; i < 200; ++i) damaged[i] = static_cast<uint8_t>(gen());
    EXPECT_THROW(DecodeJpeg(damaged.data(), damaged.size()), FormatError);

    // A valid BMP is fed to the JPEG decoder, so the wrong format must be refused.
    const std::vector<uint8_t> bmp = EncodeBmp24(noisy);
    EXPECT_THROW(DecodeJpeg(bmp.data(), bmp.size()), FormatError);
}

TEST(Jpeg, Decode32MatchesThe24BitDecoderPixelForPixel) {
    for (auto [w, h] : {std::pair{65, 33}, std::pair{1, 1}, std::pair{17, 3}, std::pair{300, 7}}) {
        for (int quality : {30, 95}) {
            // The seed w + quality gives each size and quality its own random picture. Random
            // pixels exercise the colour conversion at every value, not only on gradients.
            const std::vector<uint8_t> jpeg = EncodeJpeg(RandomBmp(w, h, w + quality), quality);
            const Bitmap32 direct = DecodeJpeg32(jpeg.data(), jpeg.size());
            EXPECT_EQ(direct, ToBitmap32(DecodeJpeg(jpeg.data(), jpeg.size())))
                << w << "x" << h << " q" << quality;
        }
    }
    // Cut to half its size, the file must fail in the 32-bit decoder as in the 24-bit one.
    std::vector<uint8_t> cut = EncodeJpeg(Smooth(40, 40));
    cut.resize(cut.size() / 2);
    EXPECT_THROW(DecodeJpeg32(cut.data(), cut.size()), FormatError);
    EXPECT_THROW(DecodeJpeg32(cut.data(), 0), FormatError);
}

TEST(Jpeg, HugeDimensionsAreRefused) {
    std::vector<uint8_t> jpeg = EncodeJpeg(Smooth(16, 16));
    const std::size_t sof = FindSof(jpeg);
    // 20000 x 20000 (0x4E20) in the frame header.
    jpeg[sof + 5] = 0x4E;
    jpeg[sof + 6] = 0x20;
    jpeg[sof + 7] = 0x4E;
    jpeg[sof + 8] = 0x20;
    try {
        DecodeJpeg(jpeg.data(), jpeg.size());
        FAIL() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("20000 x 20000"), std::string::npos) << e.what();
    }
}

// ---- decoding to cover a smaller size ----

// Red across, green down: where a pixel came from shows in its colour.
Bitmap24 Ramps(int w, int h) {
    Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.setRgb(x, y, (uint32_t(x * 255 / std::max(1, w - 1)) << 16) |
                                 (uint32_t(y * 255 / std::max(1, h - 1)) << 8) | 0x80u);
    return bmp;
}

// Rounds side * m / 8 up; for example, 1600 at m 6 gives (9600+7)/8 = 1200.
int ScaledSide(int side, int m) { return (side * m + 7) / 8; }

struct ScaleCase {
    int w, h, minW, minH;
    int m;  // 8: whole
};

// The smallest M/8 whose output covers the size, or whole when none does or it would not
// be smaller; the two largest are photos as the studio meets them, too big to encode here.
const ScaleCase kScaleCases[] = {
    {4000, 3000, 804, 804, 3},   // 1500 x 1125; 2/8 is 750 high
    {10000, 8000, 804, 804, 1},  // 1250 x 1000
    {1600, 1200, 804, 804, 6},   // 1200 x 900; 5/8 is 750 high
    {1600, 1200, 804, 600, 5},   // 1000 x 750; 4/8 is 800 wide
    {1001, 999, 125, 125, 1},    // 126 x 125
    {1001, 999, 126, 126, 2},    // 251 x 250: 1/8 is 125 high
    {803, 597, 100, 75, 1},      // 101 x 75
    {804, 804, 804, 804, 8},     // the size itself
    {800, 600, 804, 804, 8},     // smaller
    {2400, 500, 804, 804, 8},    // too low in one direction
    {17, 3, 2, 1, 1},            // 3 x 1
    {3, 3, 3, 3, 8},             // 6/8 would come out 3 x 3 too
    {1, 1, 1, 1, 8},
};

TEST(Jpeg, ScaledDecodePicksTheSmallestScaleThatCovers) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to cover " << c.minW << "x"
                                        << c.minH);
        EXPECT_EQ(JpegScaleFor(c.w, c.h, c.minW, c.minH), c.m);
        // JpegScaleFor is checked for every case, but pictures above 2 million pixels stop there.
        if (static_cast<long long>(c.w) * c.h > 2'000'000) continue;
        const std::vector<uint8_t> jpeg = EncodeJpeg(Ramps(c.w, c.h));
        const Bitmap32 scaled = DecodeJpeg32(jpeg.data(), jpeg.size(), c.minW, c.minH);
        if (c.m == 8) {  // exactly what the whole decode gives
            EXPECT_EQ(scaled, DecodeJpeg32(jpeg.data(), jpeg.size()));
            continue;
        }
        // For example, 1600 x 1200 at m 6 must come out as 1200 x 900.
        ASSERT_EQ(scaled.width(), ScaledSide(c.w, c.m));
        ASSERT_EQ(scaled.height(), ScaledSide(c.h, c.m));
        EXPECT_GE(scaled.width(), c.minW);
        EXPECT_GE(scaled.height(), c.minH);
        // The same picture, smaller: each pixel has the colour of its place in the file.
        int worst = 0;
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x) {
                const uint32_t p = scaled.at(x, y);
                // The centre of output pixel x lies at (x + 0.5) * 8 / m in file pixels; 0.5 is
                // taken off to get a file column and the result is clamped to the last one. Red is
                // then that column scaled to 0..255. For m 1, x 0 maps to column 3.5.
                const double fx = std::min((x + 0.5) * 8 / c.m - 0.5, c.w - 1.0);
                const double fy = std::min((y + 0.5) * 8 / c.m - 0.5, c.h - 1.0);
                const double red = fx * 255 / std::max(1, c.w - 1);
                const double green = fy * 255 / std::max(1, c.h - 1);
                worst = std::max({worst, static_cast<int>(std::abs(((p >> 16) & 0xFF) - red)),
                                  static_cast<int>(std::abs(((p >> 8) & 0xFF) - green)),
                                  std::abs(static_cast<int>(p & 0xFF) - 0x80)});
                EXPECT_EQ(p >> 24, 0xFFu);
            }
        // Narrow pictures have steep ramps, for example about 16 levels per column at width 17, so
        // a shift of a fraction of a pixel costs much more colour there.
        EXPECT_LE(worst, c.w < 64 ? 48 : 8);
    }
}

TEST(Jpeg, ScaledDecodeRefusesWhatTheWholeDecodeRefuses) {
    const std::vector<uint8_t> good = EncodeJpeg(RandomBmp(160, 120, 5));
    std::vector<uint8_t> cut = good;
    cut.resize(cut.size() / 2);
    EXPECT_THROW(DecodeJpeg32(cut.data(), cut.size(), 20, 15), FormatError);
    EXPECT_THROW(DecodeJpeg32(good.data(), 0, 20, 15), FormatError);
    // The size cap is on the file's own size: libjpeg's work grows with it, not with the
    // output, so a 1/8 decode of 20000 x 20000 is refused as the whole one is.
    std::vector<uint8_t> huge = EncodeJpeg(Smooth(16, 16));
    const std::size_t sof = FindSof(huge);
    // i 5 and 7 write 0x4E20 into the height and width.
    for (int i : {5, 7}) {
        huge[sof + i] = 0x4E;
        huge[sof + i + 1] = 0x20;
    }
    // A 1/8 scale would apply to this size, yet the decode must still be refused.
    EXPECT_EQ(JpegScaleFor(20000, 20000, 804, 804), 1);
    try {
        DecodeJpeg32(huge.data(), huge.size(), 804, 804);
        FAIL() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("20000 x 20000"), std::string::npos) << e.what();
    }
}

// A progressive JPEG with one scan per component and AC coefficient, each AC band refined
// once when refine is set: 190 scans, or 380.
std::vector<uint8_t> ManyScanJpeg(const Bitmap24& bmp, bool refine) {
    // Builds one scan over all three components, then one scan per component and coefficient k.
    // With refine set, a second pass follows with the last two numbers of each scan swapped.
    samples::JpegOptions o;
    o.scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int pass = 0; pass < (refine ? 2 : 1); ++pass)
        for (int c = 0; c < 3; ++c)
            for (int k = 1; k < 64; ++k)
                o.scans.push_back({1, {c, 0, 0, 0}, k, k, refine ? pass : 0, refine ? 1 - pass : 0});
    return samples::JpegWith(bmp, o);
}

TEST(Jpeg, FilesWithTooManyScansAreRefused) {
    const Bitmap24 src = Smooth(40, 24);
    const std::vector<uint8_t> fine = ManyScanJpeg(src, false);
    // Without refinement, the many-scan file decodes within 12 levels.
    EXPECT_LE(MaxError(src, DecodeJpeg(fine.data(), fine.size())), 12);
    const std::vector<uint8_t> bomb = ManyScanJpeg(src, true);
    // Unary + turns each captureless lambda into a function pointer, so both share one type in the
    // initializer list.
    for (auto decode : {+[](const std::vector<uint8_t>& b) { (void)DecodeJpeg(b.data(), b.size()); },
                        +[](const std::vector<uint8_t>& b) { (void)DecodeJpeg32(b.data(), b.size()); }}) {
        try {
            decode(bomb);
            FAIL() << "accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find("Too many scans"), std::string::npos) << e.what();
        }
    }
}

using samples::BitfieldBmp;
using samples::Put32;

TEST(Bmp, RoundTrips24And32BitWithOddWidths) {
    for (int w : {1, 2, 3, 5, 8}) {
        const Bitmap24 src = RandomBmp(w, 3, static_cast<uint32_t>(w));
        const std::vector<uint8_t> file = EncodeBmp24(src);
        // The file is 54 bytes (a 14-byte file header and a 40-byte info header, with no palette)
        // plus three padded rows.
        EXPECT_EQ(file.size(), 54 + src.stride() * 3);
        EXPECT_EQ(ToBitmap24(DecodeBmp(file.data(), file.size())), src) << w;
        EXPECT_EQ(DecodeBmp24(file.data(), file.size()), src) << w;
        const Bitmap32 opaque = DecodeBmp(file.data(), file.size());
        // A 24-bit file carries no alpha and decodes as opaque.
        EXPECT_EQ(opaque.at(0, 0) >> 24, 0xFFu);
    }
    Bitmap32 argb(5, 3);
    for (int i = 0; i < 15; ++i) argb.data()[i] = Argb(i * 17, i, 2 * i, 3 * i);
    const std::vector<uint8_t> file = EncodeBmp32(argb);
    EXPECT_EQ(DecodeBmp(file.data(), file.size()), argb);
    EXPECT_EQ(DecodeBmp24(file.data(), file.size()), ToBitmap24(argb));
}

TEST(Bmp, TopDownBitfieldsAndZeroAlpha) {
    const Bitmap24 src = RandomBmp(5, 4, 9);
    // Top-down: negative height, rows in reading order.
    std::vector<uint8_t> file = EncodeBmp24(src);
    // Height -4 at offset 22 marks top-down. The rows are then copied at 54 in reading order so
    // that the pixels stay the same.
    Put32(file, 22, static_cast<uint32_t>(-4));
    for (int y = 0; y < 4; ++y)
        std::copy(src.row(y), src.row(y) + src.stride(), file.begin() + 54 + y * src.stride());
    EXPECT_EQ(ToBitmap24(DecodeBmp(file.data(), file.size())), src);
    EXPECT_EQ(DecodeBmp24(file.data(), file.size()), src);

    // 32-bit with all alpha bytes 0 reads as opaque.
    Bitmap32 clear = ToBitmap32(src);
    // Clearing every alpha byte must read back as fully opaque, not transparent.
    for (std::size_t i = 0; i < clear.pixelCount(); ++i) clear.data()[i] &= 0x00FFFFFF;
    std::vector<uint8_t> zeroAlpha = EncodeBmp32(clear);
    EXPECT_EQ(DecodeBmp(zeroAlpha.data(), zeroAlpha.size()), ToBitmap32(src));

    // BI_BITFIELDS with the standard masks after a 40-byte header.
    std::vector<uint8_t> fields = EncodeBmp32(ToBitmap32(src));
    // Little-endian red 0x00FF0000, green 0x0000FF00 and blue 0x000000FF. They are inserted after
    // the 40-byte header, the pixel offset moves from 54 to 66, and compression 3 is set at 30.
    const uint8_t masks[12] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    fields.insert(fields.begin() + 54, masks, masks + 12);
    Put32(fields, 10, 66);
    Put32(fields, 30, 3);
    EXPECT_EQ(DecodeBmp(fields.data(), fields.size()), ToBitmap32(src));
    // Byte 54 becomes 0xFF, turning the red mask into 0x00FF00FF.
    fields[54] = 0xFF;  // red mask 0x00FF00FF: not supported
    EXPECT_THROW(DecodeBmp(fields.data(), fields.size()), FormatError);
}

TEST(Bmp, BitfieldMasksNeedRoomInTheHeader) {
    Bitmap32 argb = ToBitmap32(RandomBmp(3, 2, 12));
    argb.at(1, 1) = Argb(0x80, 1, 2, 3);
    // Each header size from 40 up must carry the masks and keep the alpha of pixel (1, 1).
    for (uint32_t size : {40u, 52u, 56u, 108u, 124u}) {
        const std::vector<uint8_t> file = BitfieldBmp(argb, size, true);
        EXPECT_EQ(DecodeBmp(file.data(), file.size()), argb) << size;
        EXPECT_EQ(DecodeBmp24(file.data(), file.size()), ToBitmap24(argb)) << size;
    }
    // Without the masks after a 40-byte header, and headers too short to hold them: the
    // whole file, and the headers alone (where masks read there would lie past the end).
    std::vector<std::pair<uint32_t, bool>> bad = {{40, false}};
    // Headers of 41..51 bytes cannot hold three masks, which need bytes 40..51.
    for (uint32_t size = 41; size <= 51; ++size) bad.push_back({size, true});
    for (auto [size, withMasks] : bad) {
        const std::vector<uint8_t> file = BitfieldBmp(argb, size, withMasks);
        // The headers alone, with nothing after them, so masks read past a short header would lie
        // beyond the buffer.
        const std::vector<uint8_t> headers(file.begin(), file.begin() + 14 + size);
        for (const auto* bytes : {&file, &headers}) {
            try {
                DecodeBmp(bytes->data(), bytes->size());
                ADD_FAILURE() << size << " accepted";
            } catch (const FormatError& e) {
                const std::string why = e.what();
                // Only the short headers with masks must name the header. For 40 bytes without
                // masks, any FormatError is accepted.
                if (withMasks) {
                    EXPECT_NE(why.find("header"), std::string::npos) << size << ": " << why;
                }
            }
            EXPECT_THROW(DecodeBmp24(bytes->data(), bytes->size()), FormatError) << size;
        }
    }
}

TEST(Bmp, BadFilesRaiseFormatError) {
    const Bitmap24 src = RandomBmp(5, 3, 10);
    const std::vector<uint8_t> good = EncodeBmp24(src);
    const std::vector<uint8_t> good32 = EncodeBmp32(ToBitmap32(src));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Copies the valid 24-bit file and writes a 32-bit value at a header offset, adding it as a
    // case.
    auto patched = [&](const char* name, std::size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        Put32(b, at, v);
        cases.push_back({name, b});
    };
    cases.push_back({"empty", {}});
    cases.push_back({"header only", {good.begin(), good.begin() + 30}});
    // Drops one whole 16-byte row plus 2 bytes.
    cases.push_back({"truncated rows", {good.begin(), good.end() - 2 - 16}});
    cases.push_back({"truncated 32-bit", {good32.begin(), good32.end() - 1}});
    std::mt19937 gen(5);
    std::vector<uint8_t> garbage(300);
    for (auto& b : garbage) b = static_cast<uint8_t>(gen());
    garbage[0] = 'B';
    garbage[1] = 'M';
    cases.push_back({"garbage", garbage});
    patched("huge", 18, 20000);
    // Also sets the height at 22, so the case is 20000 x 20000.
    Put32(cases.back().bytes, 22, 20000);
    patched("zero width", 18, 0);
    patched("negative width", 18, static_cast<uint32_t>(-5));
    patched("zero height", 22, 0);
    patched("most negative height", 22, 0x80000000u);
    // 8 bits with no palette.
    patched("8 bits", 28, 8);
    // RLE8 on a 24-bit file.
    patched("RLE", 30, 1);
    patched("offset past end", 10, 100000);
    patched("offset inside header", 10, 20);
    patched("core header", 14, 12);
    patched("header past end", 14, 1000);
    for (const Case& c : cases) {
        EXPECT_THROW(DecodeBmp(c.bytes.data(), c.bytes.size()), FormatError) << c.name;
        EXPECT_THROW(DecodeBmp24(c.bytes.data(), c.bytes.size()), FormatError) << c.name;
    }
    // A last row without its padding is still inside the file.
    EXPECT_EQ(DecodeBmp24(good.data(), good.size() - 1), src);
}

TEST_F(CodecFiles, FilesRoundTripThroughJpegAndBitmapHelpers) {
    const Bitmap24 src = Smooth(37, 21);
    WriteBmp24File(Path("in.bmp"), src);
    const JpegImage jpeg = LoadBitmapAsJpeg(Path("in.bmp"));
    // A bitmap loaded as JPEG carries quality 90 and the exact pixels until it is saved.
    EXPECT_EQ(jpeg.Quality(), 90);
    EXPECT_EQ(jpeg.Picture(), src);
    jpeg.SaveToFile(Path("out.jpg"));
    Bitmap24 back;
    LoadJpegToBitmap(Path("out.jpg"), back);
    ASSERT_EQ(back.width(), 37);
    ASSERT_EQ(back.height(), 21);
    EXPECT_LE(MaxError(src, back), 10);

    EXPECT_EQ(ToBitmap24(ReadPictureFile(Path("in.bmp"))), src);
    EXPECT_EQ(ToBitmap24(ReadPictureFile(Path("out.jpg"))), back);
    EXPECT_EQ(ReadJpegFile32(Path("out.jpg")), ToBitmap32(back));
    try {
        ReadJpegFile32(Path("in.bmp"));
        FAIL() << "no error";
    } catch (const FormatError& e) {
        // The error must name the file it came from.
        EXPECT_NE(std::string(e.what()).find("in.bmp"), std::string::npos) << e.what();
    }
    Bitmap32 argb = ToBitmap32(src);
    argb.at(3, 4) = Argb(10, 1, 2, 3);
    WriteBmp32File(Path("alpha.bmp"), argb);
    EXPECT_EQ(ReadBmpFile(Path("alpha.bmp")), argb);

    // A JPEG opened as a bitmap, and a bitmap opened as a JPEG, must both be refused.
    EXPECT_THROW(LoadBitmapAsJpeg(Path("out.jpg")), FormatError);  // not a bitmap
    EXPECT_THROW(LoadJpegToBitmap(Path("in.bmp"), back), FormatError);
    try {
        LoadJpegToBitmap(Path("missing.jpg"), back);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.jpg"), std::string::npos);
    }
    const uint8_t text[] = "hello";
    WriteFileAtomic(Path("x.txt"), text, 5);
    // A text file is no picture, so it raises FormatError.
    EXPECT_THROW(ReadPictureFile(Path("x.txt")), FormatError);

    // JPEG files are read in blocks as decoding goes: a short or empty file is named in the
    // error, and so is anything that is not a regular file.
    const std::vector<uint8_t> whole = ReadFileBytes(Path("out.jpg"));
    WriteFileAtomic(Path("cut.jpg"), whole.data(), whole.size() / 2);
    WriteFileAtomic(Path("empty.jpg"), whole.data(), 0);
    WriteFileAtomic(Path("two.jpg"), whole.data(), 2);
    for (const char* name : {"cut.jpg", "empty.jpg", "two.jpg"}) {
        for (auto read : {+[](const std::string& f) { (void)ReadJpegFile(f); },
                          +[](const std::string& f) { (void)ReadJpegFile32(f); },
                          +[](const std::string& f) { (void)ReadPictureFile(f); }}) {
            try {
                read(Path(name));
                ADD_FAILURE() << name << " accepted";
            } catch (const FormatError& e) {
                EXPECT_NE(std::string(e.what()).find(Path(name)), std::string::npos) << e.what();
            }
        }
    }
    // Directories are not regular files, and a missing path raises FileError, not FormatError.
    EXPECT_THROW(ReadJpegFile32(dir_.string()), FileError);
    EXPECT_THROW(ReadPictureFile(dir_.string()), FileError);
    EXPECT_THROW(ReadPictureFile(Path("none.jpg")), FileError);
}

// The scaled readers: a JPEG file at the scale that covers, with its own size; a bitmap file
// whole; errors name the file.
TEST_F(CodecFiles, ScaledReadersGiveTheFileSize) {
    const Bitmap24 src = Ramps(333, 250);
    WriteJpegFile(Path("p.jpg"), src);
    WriteBmp24File(Path("p.bmp"), src);
    const std::vector<uint8_t> bytes = ReadFileBytes(Path("p.jpg"));
    // At 2/8 the picture is (666+7)/8 = 84 by (500+7)/8 = 63, which covers 80 x 60, while 1/8
    // would be 42 wide.
    const Bitmap32 expected = DecodeJpeg32(bytes.data(), bytes.size(), 80, 60);
    ASSERT_EQ(expected.width(), 84);  // 2/8
    EXPECT_EQ(ReadJpegFile32(Path("p.jpg"), 80, 60), expected);
    const ScaledPicture jpeg = ReadPictureFileScaled(Path("p.jpg"), 80, 60);
    EXPECT_EQ(jpeg.pixels, expected);
    EXPECT_EQ(jpeg.fileWidth, 333);
    EXPECT_EQ(jpeg.fileHeight, 250);
    const ScaledPicture bmp = ReadPictureFileScaled(Path("p.bmp"), 80, 60);
    // A bitmap is read whole whatever size is asked for, and it still reports the file size.
    EXPECT_EQ(bmp.pixels, ToBitmap32(src));
    EXPECT_EQ(bmp.fileWidth, 333);
    EXPECT_EQ(bmp.fileHeight, 250);
    WriteFileAtomic(Path("cut.jpg"), bytes.data(), bytes.size() / 2);
    for (const char* name : {"cut.jpg", "none.jpg"}) {
        try {
            ReadPictureFileScaled(Path(name), 80, 60);
            ADD_FAILURE() << name << " accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(Path(name)), std::string::npos) << e.what();
        }
    }
}

// Narrow rows go out in blocks, wide ones straight from the bitmap, IOV_MAX at a time.
TEST_F(CodecFiles, BmpFilesOfManyRowsRoundTrip) {
    // One pixel across by 300000 rows, 400 across by 2100 rows, and a small 7 x 5 picture.
    for (auto [w, h] : {std::pair{1, 300000}, std::pair{400, 2100}, std::pair{7, 5}}) {
        const Bitmap24 src = RandomBmp(w, h, static_cast<uint32_t>(h));
        WriteBmp24File(Path("rows.bmp"), src);
        const std::vector<uint8_t> file = ReadFileBytes(Path("rows.bmp"));
        // The file written to disk must match the in-memory encoder byte for byte.
        EXPECT_EQ(file, EncodeBmp24(src)) << w << "x" << h;
        const Bitmap32 argb = ToBitmap32(src);
        WriteBmp32File(Path("rows32.bmp"), argb);
        EXPECT_EQ(ReadBmpFile(Path("rows32.bmp")), argb) << w << "x" << h;
    }
}

TEST_F(CodecFiles, WriteFileAtomicReplacesAndLeavesNoTemporaries) {
    const uint8_t first[] = {1, 2, 3}, second[] = {9};
    WriteFileAtomic(Path("f.bin"), first, 3);
    WriteFileAtomic(Path("f.bin"), second, 1);
    EXPECT_EQ(ReadFileBytes(Path("f.bin")), std::vector<uint8_t>{9});
    // An empty write with a null pointer must still create an empty file.
    WriteFileAtomic(Path("empty.bin"), nullptr, 0);
    EXPECT_TRUE(ReadFileBytes(Path("empty.bin")).empty());
    EXPECT_THROW(WriteFileAtomic(Path("no/such/dir.bin"), first, 3), FileError);
    EXPECT_THROW(ReadFileBytes(dir_.string()), FileError);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    // Only f.bin and empty.bin may remain, so replacing a file and failed writes leave no
    // temporary files behind.
    EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace mv
