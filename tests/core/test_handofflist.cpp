#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/errors.h"
#include "core/handofflist.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

struct ParseCase {
    const char* name;
    std::string text;
    int skin, hue;
    bool headerError;
    bool own;  // the studio's own header: the list may be deleted once read
    std::vector<std::string> pictures;
};

TEST(HandOffList, ParsesHeaderAndPictures) {
    const std::string chinese = "/home/用户/图片 1.jpg";
    const ParseCase cases[] = {
        {"crlf", "Skin=4\r\nTemp=60\r\na.jpg\r\nb.bmp\r\n", 4, 60, false, true, {"a.jpg", "b.bmp"}},
        {"lf", "Skin=4\nTemp=60\na.jpg", 4, 60, false, true, {"a.jpg"}},
        {"cr", "Skin=4\rTemp=60\ra.jpg\r", 4, 60, false, true, {"a.jpg"}},
        {"bom and chinese path", "\xEF\xBB\xBFSkin=0\r\nTemp=0\r\n" + chinese + "\r\n", 0, 0,
         false, true, {chinese}},
        {"two lines only", "Skin=3\r\nTemp=30\r\n", 3, 30, false, true, {}},
        {"blank lines skipped", "\r\nSkin=1\r\n\r\nTemp=90\r\n  \r\na.jpg\r\n\r\nb.jpg\r\n", 1, 90,
         false, true, {"a.jpg", "b.jpg"}},
        {"blanks around the name", " Skin =1\r\nTemp= 2\r\n", 1, 2, false, true, {}},
        // Values by position whatever the names; only Skin then Temp is the studio's header.
        {"names not checked, by position", "Temp=2\r\nSkin=30\r\n", 2, 30, false, false, {}},
        // Each line gives its own value, not the first line of the same name.
        {"same name twice", "Skin=4\r\nSkin=7\r\n", 4, 7, false, false, {}},
        {"key=number lookalike", "Width=800\r\nHeight=600\r\nName=foo\r\n", 800, 600, false, false,
         {"Name=foo"}},
        {"other letter case", "skin=1\r\ntemp=2\r\n", 1, 2, false, false, {}},
        {"path with =", "Skin=0\r\nTemp=0\r\n/tmp/a=b.jpg\r\n", 0, 0, false, true, {"/tmp/a=b.jpg"}},
        {"minus one", "Skin=-1\r\nTemp=-1\r\n", -1, -1, false, true, {}},
        {"empty", "", -1, -1, true, false, {}},
        {"one line", "Skin=2\r\n", -1, -1, true, false, {}},
        {"no =", "Skin 2\r\nTemp=0\r\na.jpg\r\n", -1, -1, true, false, {"a.jpg"}},
        {"not a number", "Skin=two\r\nTemp=0\r\n", -1, -1, true, false, {}},
        {"trailing text", "Skin=2x\r\nTemp=0\r\n", -1, -1, true, false, {}},
        {"empty value", "Skin=\r\nTemp=0\r\n", -1, -1, true, false, {}},
        {"too large", "Skin=99999999999\r\nTemp=0\r\n", -1, -1, true, false, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HandOffList list = ParseHandOffList(c.text);
        EXPECT_EQ(list.skinIndex, c.skin);
        EXPECT_EQ(list.skinHue, c.hue);
        EXPECT_EQ(!list.headerError.empty(), c.headerError) << list.headerError;
        EXPECT_EQ(list.ownHeader, c.own);
        EXPECT_EQ(list.pictures, c.pictures);
    }
}

TEST(HandOffList, BinaryTextIsRefusedWhole) {
    using Reason = HandOffListRefused::Reason;
    const struct {
        const char* name;
        std::string text;
        Reason reason;
    } cases[] = {
        {"zero byte in a picture line", std::string("Skin=0\r\nTemp=0\r\na\0b.jpg\r\n", 21), Reason::ZeroByte},
        {"JPEG start", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), Reason::ZeroByte},
        {"Latin-1 byte", "Skin=0\r\nTemp=0\r\ncaf\xE9.jpg\r\n", Reason::NotText},
        {"GB18030 path", "Skin=0\r\nTemp=0\r\n\xD5\xD5\xC6\xAC.jpg\r\n", Reason::NotText},
        {"overlong slash", "Skin=0\r\nTemp=0\r\n\xC0\xAF\r\n", Reason::NotText},
        {"surrogate", "Skin=0\r\nTemp=0\r\n\xED\xA0\x80\r\n", Reason::NotText},
        {"above U+10FFFF", "Skin=0\r\nTemp=0\r\n\xF4\x90\x80\x80\r\n", Reason::NotText},
        {"cut sequence at the end", "Skin=0\r\nTemp=0\r\n\xE5\x9B", Reason::NotText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseHandOffList(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const HandOffListRefused& e) {
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
    // Four-byte characters and the largest one are text.
    EXPECT_EQ(ParseHandOffList("Skin=0\nTemp=0\n\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\n").pictures.size(), 1u);
}

class HandOffFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("handoff-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(HandOffFile, WriterGivesExactBytesAndReaderReadsThemBack) {
    const fs::path file = dir_ / "OpenList.txt";
    const std::vector<std::string> pictures = {"temp.bmp", "/home/用户/贴纸 1.bmp", "/x/a=b.jpg"};
    WriteHandOffList(file.string(), 0, 0, {"temp.bmp"});
    EXPECT_EQ(Slurp(file), "Skin=0\r\nTemp=0\r\ntemp.bmp\r\n");
    WriteHandOffList(file.string(), 20, 210, {});  // overwrites, never appends
    EXPECT_EQ(Slurp(file), "Skin=20\r\nTemp=210\r\n");
    WriteHandOffList(file.string(), 4, 60, pictures);
    const HandOffList back = ReadHandOffList(file.string());
    EXPECT_EQ(back.skinIndex, 4);
    EXPECT_EQ(back.skinHue, 60);
    EXPECT_EQ(back.pictures, pictures);
    // Only the list itself: the temporary file was renamed away.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(HandOffFile, LineBreakInPathIsRefusedAndOldListKept) {
    const fs::path file = dir_ / "OpenList.txt";
    WriteHandOffList(file.string(), 1, 30, {"a.jpg"});
    for (const char* bad : {"a\r\nb.jpg", "a\nb.jpg", "a\rb.jpg"}) {
        EXPECT_THROW(WriteHandOffList(file.string(), 2, 60, {"ok.jpg", bad}), Error);
        EXPECT_EQ(Slurp(file), "Skin=1\r\nTemp=30\r\na.jpg\r\n");
    }
}

TEST_F(HandOffFile, FilesLargerThanAnyListAreRefusedNamed) {
    const fs::path file = dir_ / "big.iso";
    for (const std::size_t size : {kMaxHandOffListBytes, kMaxHandOffListBytes + 1}) {
        SCOPED_TRACE(size);
        std::string text = "Skin=0\r\nTemp=0\r\n";
        text.resize(size, 'a');
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        if (size == kMaxHandOffListBytes) {
            EXPECT_EQ(ReadHandOffList(file.string()).pictures.size(), 1u);
            continue;
        }
        try {
            ReadHandOffList(file.string());
            ADD_FAILURE() << "accepted";
        } catch (const HandOffListRefused& e) {
            EXPECT_EQ(e.reason(), HandOffListRefused::Reason::TooLarge);
            EXPECT_NE(std::string(e.what()).find("big.iso"), std::string::npos) << e.what();
        }
    }
}

TEST_F(HandOffFile, MissingFileAndUnwritableFolderRaiseFileErrors) {
    EXPECT_THROW(ReadHandOffList((dir_ / "none.txt").string()), FileError);
    EXPECT_THROW(WriteHandOffList((dir_ / "no" / "such" / "OpenList.txt").string(), 0, 0, {}),
                 FileError);
}

}  // namespace
}  // namespace mv
