/*
 * Tests how a hand-off list's text is sorted into a kind and parsed, how text that is not UTF-8 or
 * UTF-16 is refused whole, and how lists are written to and read from disk. ParseHandOffList is
 * checked on strings alone. The HandOffFile fixture gives each test a folder of its own, where
 * WriteHandOffList and ReadHandOffList meet real files. LocateListedPicture then turns each parsed
 * line into a path, searching a base folder and the list's own folder. The kind decides what comes
 * back: settings from a header the code can read, and pictures from the lines that follow it or
 * from every line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/errors.h"
#include "core/handofflist.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using Kind = HandOffKind;
using Fault = HeaderFault;

// One expected parse. Fields left at their defaults state that the parse found no fault, no
// setting and no stray line.
struct ParseCase {
    const char* name;
    std::string text;
    Kind kind;
    // Both are -1 whenever no header could be read, as in the BadHeader, Pictures and Settings
    // cases.
    int skin, hue;
    std::vector<std::string> pictures;
    Fault fault = Fault::None;
    const char* said = "";  // the header line at fault, or the setting of a settings file
    int settingLine = 0;
    const char* stray = "";  // a setting beside a lone header line
};

// Studio needs the exact names Skin then Temp, with blanks allowed around the name and the value.
// Other names or letter case give OtherHeader, whose values are taken by position. A line of the
// form Key=whole number where no header stands makes the whole file Settings. The value may be
// signed, as -20 and +3 show. A later line that looks like a setting is still a picture.
TEST(HandOffList, FirstTwoLinesDecideWhatTheListIs) {
    // A non-ASCII UTF-8 path, used once after a byte-order mark that must be stripped and once as
    // a plain picture line.
    const std::string chinese = "/home/用户/图片 1.jpg";
    const ParseCase cases[] = {
        // The studio's own list.
        {"crlf", "Skin=4\r\nTemp=60\r\na.jpg\r\nb.bmp\r\n", Kind::Studio, 4, 60, {"a.jpg", "b.bmp"}},
        {"lf", "Skin=4\nTemp=60\na.jpg", Kind::Studio, 4, 60, {"a.jpg"}},
        {"cr", "Skin=4\rTemp=60\ra.jpg\r", Kind::Studio, 4, 60, {"a.jpg"}},
        {"bom and chinese path", "\xEF\xBB\xBFSkin=0\r\nTemp=0\r\n" + chinese + "\r\n", Kind::Studio, 0, 0,
         {chinese}},
        {"two lines only", "Skin=3\r\nTemp=30\r\n", Kind::Studio, 3, 30, {}},
        {"blank lines skipped", "\r\nSkin=1\r\n\r\nTemp=90\r\n  \r\na.jpg\r\n\r\nb.jpg\r\n", Kind::Studio, 1,
         90, {"a.jpg", "b.jpg"}},
        {"blanks around the name", " Skin =1\r\nTemp= 2\r\n", Kind::Studio, 1, 2, {}},
        {"path with =", "Skin=0\r\nTemp=0\r\n/tmp/a=b.jpg\r\n", Kind::Studio, 0, 0, {"/tmp/a=b.jpg"}},
        {"minus one", "Skin=-1\r\nTemp=-1\r\n", Kind::Studio, -1, -1, {}},
        // Later lines are pictures whatever they look like.
        {"setting after the header", "Skin=1\r\nTemp=30\r\nWidth=800\r\n", Kind::Studio, 1, 30, {"Width=800"}},
        // Skin and Temp lines the studio does not write: values by position, each line its own.
        {"names swapped", "Temp=2\r\nSkin=30\r\n", Kind::OtherHeader, 2, 30, {}},
        {"same name twice", "Skin=4\r\nSkin=7\r\n", Kind::OtherHeader, 4, 7, {}},
        {"other letter case", "skin=1\r\nTEMP=2\r\na.jpg\r\n", Kind::OtherHeader, 1, 2, {"a.jpg"}},
        // A header that cannot be read: no skin; a picture beside it is still a picture.
        {"not a number", "Skin=two\r\nTemp=0\r\na.jpg\r\n", Kind::BadHeader, -1, -1, {"a.jpg"},
         Fault::NotWholeNumber, "Skin=two"},
        {"trailing text", "Skin=0\r\nTemp=2x\r\n", Kind::BadHeader, -1, -1, {}, Fault::NotWholeNumber, "Temp=2x"},
        {"empty value", "Skin=\r\nTemp=0\r\n", Kind::BadHeader, -1, -1, {}, Fault::NotWholeNumber, "Skin="},
        {"too large", "Skin=99999999999\r\nTemp=0\r\n", Kind::BadHeader, -1, -1, {}, Fault::NotWholeNumber,
         "Skin=99999999999"},
        {"one line", "Skin=2\r\n", Kind::BadHeader, -1, -1, {}, Fault::StandsAlone, "Skin=2"},
        {"no = in line 1: a picture", "Skin 2\r\nTemp=0\r\na.jpg\r\n", Kind::BadHeader, -1, -1,
         {"Skin 2", "a.jpg"}, Fault::StandsAlone, "Temp=0"},
        {"Temp missing, pictures follow", "Skin=3\r\nb.jpg\r\nc.jpg\r\n", Kind::BadHeader, -1, -1,
         {"b.jpg", "c.jpg"}, Fault::StandsAlone, "Skin=3"},
        {"a setting beside a header line", "Skin=3\r\nWidth=800\r\na.jpg\r\n", Kind::BadHeader, -1, -1,
         {"a.jpg"}, Fault::StandsAlone, "Skin=3", 0, "Width=800"},
        // No header: every line is a picture, lines 1 and 2 included.
        {"paths only", "a.jpg\r\nb.jpg\r\nc.jpg\r\n", Kind::Pictures, -1, -1, {"a.jpg", "b.jpg", "c.jpg"}},
        {"paths with = and key-like names", "sub/c=d.jpg\r\nName=foo.jpg\r\n", Kind::Pictures, -1, -1,
         {"sub/c=d.jpg", "Name=foo.jpg"}},
        {"one path", "\xEF\xBB\xBF" + chinese, Kind::Pictures, -1, -1, {chinese}},
        {"empty", "", Kind::Pictures, -1, -1, {}},
        // A settings file: nothing of it is read, the setting is named.
        {"key=number lookalike", "Width=800\r\nHeight=600\r\nName=foo\r\n", Kind::Settings, -1, -1, {},
         Fault::None, "Width=800", 1},
        {"ini with a section", "\r\n[Window]\r\nTop=-20\r\nb.jpg\r\n", Kind::Settings, -1, -1, {}, Fault::None,
         "Top=-20", 3},
        {"picture then setting", "a.jpg\r\nCount=+3\r\n", Kind::Settings, -1, -1, {}, Fault::None, "Count=+3",
         2},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HandOffList list = ParseHandOffList(c.text);
        EXPECT_EQ(list.kind, c.kind);
        EXPECT_EQ(list.skinIndex, c.skin);
        EXPECT_EQ(list.skinHue, c.hue);
        EXPECT_EQ(list.pictures, c.pictures);
        EXPECT_EQ(list.headerFault, c.fault);
        // A settings file names its offending line in setting, and every other kind uses
        // headerLine, so one expected string covers both.
        EXPECT_EQ(c.kind == Kind::Settings ? list.setting : list.headerLine, c.said);
        EXPECT_EQ(list.settingLine, c.settingLine);
        EXPECT_EQ(list.strayLine, c.stray);
    }
}

// The JPEG case has a 0xFF byte, which is not valid UTF-8, before its zero byte, yet the reason is
// ZeroByte. A zero byte is therefore reported over bad UTF-8 whatever its position.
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

// The folder name joins the run's random seed and the test's name, so tests and runs do not share
// files. The folder is removed first so that leftovers from an earlier run cannot change a result.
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
    // Binary mode, so the CR LF bytes the writer produced are compared exactly as stored.
    std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

// The writer ends every line, header lines included, with CR LF, and each call replaces the whole
// file. On reading back, a later line holding "=" stays a picture.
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

// A path holding any line break throws Error before the file is touched, and the previous list is
// still there byte for byte.
TEST_F(HandOffFile, LineBreakInPathIsRefusedAndOldListKept) {
    const fs::path file = dir_ / "OpenList.txt";
    WriteHandOffList(file.string(), 1, 30, {"a.jpg"});
    for (const char* bad : {"a\r\nb.jpg", "a\nb.jpg", "a\rb.jpg"}) {
        EXPECT_THROW(WriteHandOffList(file.string(), 2, 60, {"ok.jpg", bad}), Error);
        EXPECT_EQ(Slurp(file), "Skin=1\r\nTemp=30\r\na.jpg\r\n");
    }
}

// Padding the header with 'a' up to the size gives a single picture line with no line end. Exactly
// the limit is accepted, and one byte more is refused as TooLarge with the file's name in the
// message.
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

// UTF-16 text with its byte-order mark.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    // The byte-order mark goes first, in the order that the remaining units use.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : text) {
        // Each UTF-16 unit is split into two bytes and written high first for big-endian. A
        // character above the BMP arrives here already as two surrogate units.
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The lines resolve against a base folder that is not the current one; the list lies in a
// folder of its own. Each comes back absolute.
TEST_F(HandOffFile, ListedPicturesAreFoundBesideAHandWrittenListFirst) {
    // The pictures live in a base folder and in the list's folder, and one absolute picture lives
    // outside both, so each case shows which folder a line was resolved in.
    const fs::path base = dir_ / "start", lists = dir_ / "lists";
    for (const fs::path& file : {base / "a.jpg", base / "both.jpg", base / "sub/c.jpg", lists / "b.jpg",
                                 lists / "both.jpg", lists / "图片 2.jpg", dir_ / "abs.jpg"}) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    // Expected results are the folder, a slash and the line, so trailing blanks that are kept or
    // dropped show up in the string.
    const std::string abs = (dir_ / "abs.jpg").string(), inBase = base.string() + "/",
                      beside = lists.string() + "/";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> pictures;
        Kind kind = Kind::Pictures;
        bool handOff = false;  // the studio's own hand-off: lines as written, in the base folder
    } cases[] = {
        {"only in the base folder", "a.jpg\r\nsub/c.jpg\r\n" + abs + "\r\n",
         {inBase + "a.jpg", inBase + "sub/c.jpg", abs}},
        {"only beside the list", "b.jpg\r\n图片 2.jpg\n", {beside + "b.jpg", beside + "图片 2.jpg"}},
        {"in both: beside the list wins", "both.jpg\r\n", {beside + "both.jpg"}},
        {"trailing blanks", "a.jpg  \r\nb.jpg\t \r\n" + abs + " \r\n",
         {inBase + "a.jpg", beside + "b.jpg", abs}},
        {"leading blanks are part of the name", " a.jpg\r\n", {beside + " a.jpg"}},
        {"found nowhere: beside the list, as written", "none.jpg \r\n/no/such.jpg\r\n",
         {beside + "none.jpg ", "/no/such.jpg"}},
        {"other header", "skin=1\r\ntemp=2\r\nboth.jpg\r\n", {beside + "both.jpg"}, Kind::OtherHeader},
        {"bad header", "Skin=x\r\nTemp=0\r\nb.jpg \r\n", {beside + "b.jpg"}, Kind::BadHeader},
        {"UTF-16 LE", Utf16(u"图片 2.jpg\r\na.jpg \r\n", false), {beside + "图片 2.jpg", inBase + "a.jpg"}},
        {"the studio's header in a list of the user's", Utf16(u"Skin=3\r\nTemp=60\r\nboth.jpg\r\n", true),
         {beside + "both.jpg"}, Kind::Studio},
        {"UTF-16 above the BMP", Utf16(u"\U0001F600.jpg\r\n", false), {beside + "\xF0\x9F\x98\x80.jpg"}},
        {"the studio's hand-off", "Skin=0\r\nTemp=0\r\nb.jpg\r\nboth.jpg\r\na.jpg \r\n" + abs + "\r\n",
         {inBase + "b.jpg", inBase + "both.jpg", inBase + "a.jpg ", abs}, Kind::Studio, true},
    };
    // The rules that the cases pin down: a name found in both folders resolves beside the list.
    // Trailing blanks are dropped when the trimmed name is found but kept when nothing is found,
    // and leading blanks are kept. UTF-16 lines come back as UTF-8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same file, truncating it, so no text of an earlier case is left
        // over.
        const fs::path file = lists / "mine.txt";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        const HandOffList list = ReadHandOffList(file.string());
        EXPECT_EQ(list.kind, c.kind);
        std::vector<std::string> found;
        for (const std::string& line : list.pictures)
            found.push_back(LocateListedPicture(line, base.string(), c.handOff ? "" : lists.string()));
        EXPECT_EQ(found, c.pictures);
    }
    // Broken UTF-16 is no text.
    using Reason = HandOffListRefused::Reason;
    // An odd byte left after the mark, a lone high surrogate, a lone low surrogate and a zero
    // unit. Only TooLarge is ruled out as the reason.
    for (const std::string& bad : {std::string("\xFF\xFE" "a"), Utf16(u"\xD800.jpg", false),
                                   Utf16(u"a\xDC00", true), Utf16(std::u16string(u"a\0b", 3), false)}) {
        try {
            ParseHandOffList(bad);
            ADD_FAILURE() << "accepted";
        } catch (const HandOffListRefused& e) {
            EXPECT_NE(e.reason(), Reason::TooLarge);
        }
    }
}

// The writer creates no missing folders: a path into them fails as FileError, as a missing list
// does on reading.
TEST_F(HandOffFile, MissingFileAndUnwritableFolderRaiseFileErrors) {
    EXPECT_THROW(ReadHandOffList((dir_ / "none.txt").string()), FileError);
    EXPECT_THROW(WriteHandOffList((dir_ / "no" / "such" / "OpenList.txt").string(), 0, 0, {}),
                 FileError);
}

}  // namespace
}  // namespace mv
