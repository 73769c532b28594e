/*
 * Tests how a file name chooses the save format, and that saving writes a JPEG or a 32-bit BMP
 * that reads back. A fixture gives each test its own temporary folder, removed afterwards, and a
 * 40 x 30 picture split into two colours. The failure test checks that the error names the file,
 * that an existing entry is kept and that nothing is left beside it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/codec.h"
#include "core/errors.h"
#include "core/savepicture.h"

namespace {

namespace fs = std::filesystem;

// The last extension of the file's own name decides; only ".jpg", ".jpeg" and ".bmp" name a
// format by themselves.
TEST(SavePicture, TheLastExtensionOfTheNameDecides) {
    const struct {
        const char* name;
        mv::SaveFormat format;
        bool named;
    } cases[] = {
        {"/home/u/a.jpg", mv::SaveFormat::Jpeg, true},
        {"/home/u/a.JPG", mv::SaveFormat::Jpeg, true},
        {"/home/u/a.Jpeg", mv::SaveFormat::Jpeg, true},
        {"/home/u/a.bmp", mv::SaveFormat::Bmp, true},
        {"/home/u/a.BMP", mv::SaveFormat::Bmp, true},
        {"/home/u/a.jpg.bmp", mv::SaveFormat::Bmp, true},
        {"/home/u/a.bmp.jpg", mv::SaveFormat::Jpeg, true},
        {"/home/u/a", mv::SaveFormat::Bmp, false},
        {"/home/u/x.jpg/a", mv::SaveFormat::Bmp, false},
        {"/home/u/x.jpg/a.png", mv::SaveFormat::Bmp, false},
        {"/home/u/相片 1.jpeg", mv::SaveFormat::Jpeg, true},
        {"/home/u/a.jpgx", mv::SaveFormat::Bmp, false},
        {"/home/u/旅行.2024", mv::SaveFormat::Bmp, false},
        {"/home/u/my.photo.v2", mv::SaveFormat::Bmp, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mv::SaveFormatFor(c.name), c.format) << c.name;
        // A name with no picture extension still saves as BMP, so the two calls differ only on
        // whether the name itself chose the format. A folder named "x.jpg" does not count.
        EXPECT_EQ(mv::HasPictureExtension(c.name), c.named) << c.name;
    }
}

class SavePictureFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep this folder apart from other runs and from other
        // tests.
        dir = fs::temp_directory_path() /
              ("savepicture-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // Columns 0 to 19 get 0xFFFF0000 and the rest 0xFF0000FF, so the JPEG check below reads a
        // clearly red pixel at (5, 5).
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.at(x, y) = x < 20 ? 0xFFFF0000 : 0xFF0000FF;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
    mv::Bitmap32 picture{40, 30};
};

TEST_F(SavePictureFiles, WritesJpegOrA32BitBmpByName) {
    mv::SavePictureFile(path("a.JPG"), picture);
    const std::vector<uint8_t> jpeg = mv::ReadFileBytes(path("a.JPG"));
    ASSERT_GE(jpeg.size(), 2u);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const mv::Bitmap24 back = mv::ReadJpegFile(path("a.JPG"));
    EXPECT_EQ(back.width(), 40);
    EXPECT_GT(back.rgb(5, 5) >> 16, 0xE0u);  // red stays red

    mv::SavePictureFile(path("a.jpg.bmp"), picture);
    const std::vector<uint8_t> bmp = mv::ReadFileBytes(path("a.jpg.bmp"));
    ASSERT_GT(bmp.size(), 30u);
    EXPECT_EQ(bmp[0], 'B');
    // Byte 28 is the bits-per-pixel field of the BMP info header, here 32.
    EXPECT_EQ(bmp[28], 32);
    // BMP is lossless, so the read-back must equal the picture exactly; the JPEG was only checked
    // for red.
    EXPECT_EQ(mv::ReadBmpFile(path("a.jpg.bmp")), picture);

    mv::SavePictureFile(path("noext"), picture);
    EXPECT_EQ(mv::ReadBmpFile(path("noext")), picture);
}

TEST_F(SavePictureFiles, AFailedWriteNamesTheFileAndKeepsWhatWasThere) {
    // A folder of that name cannot be replaced by a file (this fails for root too).
    fs::create_directories(dir / "keep.jpg");
    {
        std::ofstream old(dir / "keep.jpg" / "inside.txt", std::ios::binary);
        old << "old contents";
    }
    try {
        mv::SavePictureFile(path("keep.jpg"), picture);
        FAIL() << "no error";
    } catch (const mv::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("keep.jpg"), std::string::npos) << e.what();
    }
    const std::vector<uint8_t> now = mv::ReadFileBytes((dir / "keep.jpg" / "inside.txt").string());
    EXPECT_EQ(std::string(now.begin(), now.end()), "old contents");
    // Nothing half-written is left beside it.
    int entries = 0;
    // Only the blocking folder should remain; a temporary or partial file would raise this count.
    for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != "keep.jpg";
    EXPECT_EQ(entries, 0);
}

}  // namespace
