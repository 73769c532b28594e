// The Exif orientation: read from a JPEG's APP1 block and applied by the decoders, so every
// picture comes upright; a damaged block leaves the picture as stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/codec.h"
#include "core/exif.h"
#include "core/picutil.h"
#include "tests/core/samplefiles.h"

namespace mv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void Set16(Bytes& b, std::size_t at, uint32_t v, bool big) {
    b[at + (big ? 0 : 1)] = static_cast<uint8_t>(v >> 8);
    b[at + (big ? 1 : 0)] = static_cast<uint8_t>(v);
}
void Set32(Bytes& b, std::size_t at, uint32_t v, bool big) {
    Set16(b, at + (big ? 0 : 2), v >> 16, big);
    Set16(b, at + (big ? 2 : 0), v & 0xFFFF, big);
}

// An exact-size copy: a read one byte past the end is caught under the address checker.
int OrientationOf(const Bytes& block) {
    const Bytes exact(block.begin(), block.end());
    return ExifOrientation(exact.empty() ? nullptr : exact.data(), exact.size());
}

TEST(Exif, OrientationInEitherByteOrder) {
    for (const bool big : {false, true})
        for (int o = 1; o <= 8; ++o)
            EXPECT_EQ(OrientationOf(samples::ExifBlock(o, big)), o) << (big ? "MM " : "II ") << o;
}

struct Damage {
    const char* what;
    void (*apply)(Bytes& block, bool big);
};

// Each turns a good block of orientation 6 into one that must read as the picture stored.
const Damage kDamages[] = {
    {"empty", [](Bytes& b, bool) { b.clear(); }},
    {"not Exif", [](Bytes& b, bool) { b[0] = 'e'; }},
    {"header alone", [](Bytes& b, bool) { b.resize(samples::kExifTiff); }},
    {"cut in the TIFF header", [](Bytes& b, bool) { b.resize(samples::kExifTiff + 7); }},
    {"cut in the entry count", [](Bytes& b, bool) { b.resize(samples::kExifIfd + 1); }},
    {"cut before the orientation", [](Bytes& b, bool) { b.resize(samples::kExifOrientation); }},
    {"cut in the orientation", [](Bytes& b, bool) { b.resize(samples::kExifOrientation + 10); }},
    {"mixed byte order", [](Bytes& b, bool) { b[samples::kExifTiff + 1] ^= 'I' ^ 'M'; }},
    {"not 42", [](Bytes& b, bool big) { Set16(b, samples::kExifTiff + 2, 43, big); }},
    {"IFD0 in the header", [](Bytes& b, bool big) { Set32(b, samples::kExifTiff + 4, 4, big); }},
    {"IFD0 at the end",
     [](Bytes& b, bool big) {
         Set32(b, samples::kExifTiff + 4, static_cast<uint32_t>(b.size() - samples::kExifTiff),
               big);
     }},
    {"IFD0 near 4 GiB",
     [](Bytes& b, bool big) { Set32(b, samples::kExifTiff + 4, 0xFFFFFFFEu, big); }},
    {"entries past the end", [](Bytes& b, bool big) { Set16(b, samples::kExifIfd, 0xFFFF, big); }},
    {"orientation as LONG",
     [](Bytes& b, bool big) { Set16(b, samples::kExifOrientation + 2, 4, big); }},
    {"two values", [](Bytes& b, bool big) { Set32(b, samples::kExifOrientation + 4, 2, big); }},
    {"value 0", [](Bytes& b, bool big) { Set16(b, samples::kExifOrientation + 8, 0, big); }},
    {"value 9", [](Bytes& b, bool big) { Set16(b, samples::kExifOrientation + 8, 9, big); }},
    {"value 0x0106",
     [](Bytes& b, bool big) { Set16(b, samples::kExifOrientation + 8, 0x0106, big); }},
};

TEST(Exif, MissingTruncatedOrMalformedBlocksMeanAsStored) {
    for (const bool big : {false, true})
        for (const Damage& d : kDamages) {
            Bytes block = samples::ExifBlock(6, big);
            d.apply(block, big);
            EXPECT_EQ(OrientationOf(block), kOrientationUpright) << (big ? "MM " : "II ") << d.what;
        }
    EXPECT_EQ(ExifOrientation(nullptr, 0), kOrientationUpright);
}

// 3 x 2 blocks of 16 pixels, one colour each: whole chroma blocks at 4:2:0, so the middle of
// each block keeps its colour through the encoder, however the picture is turned.
constexpr int kBlock = 16;
constexpr uint32_t kColours[2][3] = {{0xE02020, 0x20C020, 0x2020E0},
                                     {0xE0E020, 0xE020E0, 0x20E0E0}};

Bitmap32 Blocks() {
    Bitmap32 bmp(3 * kBlock, 2 * kBlock);
    for (int y = 0; y < bmp.height(); ++y)
        for (int x = 0; x < bmp.width(); ++x)
            bmp.at(x, y) = 0xFF000000u | kColours[y / kBlock][x / kBlock];
    return bmp;
}

// The upright blocks' colours in the middle of each block of a picture of 3 x 2 blocks of
// any size, within what the encoder changes.
void ExpectUprightBlocks(const Bitmap32& got, const std::string& what) {
    ASSERT_EQ(got.width() * 2, got.height() * 3)
        << what << ": " << got.width() << "x" << got.height();
    const int side = got.width() / 3;
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx) {
            const uint32_t want = kColours[by][bx];
            for (int y = by * side + side / 4; y < (by + 1) * side - side / 4; ++y)
                for (int x = bx * side + side / 4; x < (bx + 1) * side - side / 4; ++x) {
                    const uint32_t p = got.at(x, y);
                    ASSERT_TRUE(samples::NearColour(p, want))
                        << what << ": block " << bx << "," << by << " pixel " << x << "," << y
                        << std::hex << " got " << p << " want " << want;
                }
        }
}

Bytes StoredJpeg(const Bitmap32& upright, int orientation, bool big) {
    const Bytes plain = EncodeJpeg(ToBitmap24(samples::StoredAs(upright, orientation)), 95);
    return samples::WithApp1(plain, samples::ExifBlock(orientation, big));
}

TEST(Exif, JpegsInEveryOrientationDecodeUpright) {
    const Bitmap32 upright = Blocks();
    for (int o = 1; o <= 8; ++o) {
        const std::string what = "orientation " + std::to_string(o);
        const Bytes jpeg = StoredJpeg(upright, o, o % 2 == 0);
        ExpectUprightBlocks(DecodeJpeg32(jpeg.data(), jpeg.size()), what + " 32-bit");
        ExpectUprightBlocks(ToBitmap32(DecodeJpeg(jpeg.data(), jpeg.size())), what + " 24-bit");
        ExpectUprightBlocks(DecodePicture(jpeg.data(), jpeg.size(), "p"), what + " by content");
    }
}

// Blocks before the Exif one are passed over: an XMP block first, then the orientation.
TEST(Exif, TheFirstExifBlockAmongTheApp1BlocksCounts) {
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    Bytes xmpBlock(xmp.begin(), xmp.end());
    xmpBlock.push_back(0);
    const Bytes jpeg = samples::WithApp1(StoredJpeg(Blocks(), 6, true), xmpBlock);
    ExpectUprightBlocks(DecodeJpeg32(jpeg.data(), jpeg.size()), "after XMP");
}

// A damaged block in a sound file: the pixels of the same file without it, no error.
TEST(Exif, JpegsWithDamagedBlocksDecodeAsStored) {
    const Bytes plain = EncodeJpeg(ToBitmap24(samples::StoredAs(Blocks(), 6)), 95);
    const Bitmap32 asStored = DecodeJpeg32(plain.data(), plain.size());
    const Bitmap32 scaledAsStored = DecodeJpeg32(plain.data(), plain.size(), 8, 16);
    for (const Damage& d : kDamages) {
        Bytes block = samples::ExifBlock(6, false);
        d.apply(block, false);
        const Bytes jpeg = samples::WithApp1(plain, block);
        SCOPED_TRACE(d.what);
        EXPECT_NO_THROW({
            EXPECT_EQ(DecodeJpeg32(jpeg.data(), jpeg.size()), asStored);
            EXPECT_EQ(DecodeJpeg32(jpeg.data(), jpeg.size(), 8, 16), scaledAsStored);
        });
    }
}

class ExifFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "mvexifXXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// A scaled decode covers the asked size once upright, at the smallest scale that does, and
// the file's size is told upright: a photo stored 64 x 96 on its side is 96 x 64.
TEST_F(ExifFiles, ScaledReadsCoverTheUprightSize) {
    const Bitmap32 upright = StretchNearest(Blocks(), 96, 64);
    struct Case {
        int orientation, minWidth, minHeight;
        int width, height;  // what comes out
    } cases[] = {
        {1, 36, 12, 36, 24},  // 3/8
        {6, 36, 12, 36, 24},
        {6, 10, 60, 96, 64},  // 60 high upright is 60 wide stored: whole
        {8, 60, 10, 60, 40},  // 5/8
        {5, 36, 24, 36, 24},
        {7, 12, 8, 12, 8},    // 1/8
    };
    for (const Case& c : cases) {
        const std::string what = "orientation " + std::to_string(c.orientation) + " at " +
                                 std::to_string(c.minWidth) + "x" + std::to_string(c.minHeight);
        const Bytes jpeg = StoredJpeg(upright, c.orientation, c.orientation > 5);
        const std::string file = Path("p" + std::to_string(&c - cases) + ".jpg");
        WriteFileAtomic(file, jpeg.data(), jpeg.size());
        const ScaledPicture read = ReadPictureFileScaled(file, c.minWidth, c.minHeight);
        EXPECT_EQ(read.fileWidth, 96) << what;
        EXPECT_EQ(read.fileHeight, 64) << what;
        EXPECT_EQ(read.pixels.width(), c.width) << what;
        EXPECT_EQ(read.pixels.height(), c.height) << what;
        EXPECT_EQ(read.pixels, DecodeJpeg32(jpeg.data(), jpeg.size(), c.minWidth, c.minHeight))
            << what;
        ExpectUprightBlocks(read.pixels, what);
        ExpectUprightBlocks(ReadPictureFile(file), what + " whole");
    }
}

}  // namespace
}  // namespace mv
