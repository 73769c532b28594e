/*
 * Tests the text helpers: splitting on a delimiter, division that rounds up, and copying into a
 * fixed byte field. It also covers cutting GB18030 text on character boundaries, converting
 * between GB18030 and UTF-8, and finding a declared charset in a content type or an HTML page.
 */
#include "core/textutil.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/errors.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(SplitString, DropsEmptyPiecesAndKeepsBlanks) {
    struct Case {
        std::string text, delim;
        Pieces want;
    };
    // Empty pieces vanish, so leading, doubled and trailing delimiters add nothing and "###" gives
    // no pieces; spaces inside pieces are kept.
    const Case cases[] = {
        {"", "#", {}},
        {"abc", "#", {"abc"}},
        {"a#b", "#", {"a", "b"}},
        {"#a", "#", {"a"}},
        {"a#", "#", {"a"}},
        {"a##b", "#", {"a", "b"}},
        {"###", "#", {}},
        {" a # b ", "#", {" a ", " b "}},
        {"x#x#x", "#", {"x", "x", "x"}},
        {"No=1#FName=f01#FType=1#X1=10", "#", {"No=1", "FName=f01", "FType=1", "X1=10"}},
        {"Data\\sub\\pic.jpg", "\\", {"Data", "sub", "pic.jpg"}},
        {"\\\\server\\pic.jpg", "\\", {"server", "pic.jpg"}},
    };
    for (const Case& c : cases) {
        const std::string before = c.text;
        EXPECT_EQ(mv::SplitString(c.text, c.delim), c.want) << '"' << c.text << '"';
        // The input string is left unchanged.
        EXPECT_EQ(c.text, before);
    }
}

TEST(CeilDiv, RoundsUpAndGivesZeroForNegative) {
    struct Case {
        int a, b, want;
    };
    // Negative numerators give 0 and a zero divisor raises. The last case rounds up at the top of
    // int: 2147483647 = 7*306783378 + 1 gives 306783379.
    const Case cases[] = {{0, 11, 0},  {1, 11, 1},   {11, 11, 1}, {12, 11, 2},
                          {22, 11, 2}, {23, 11, 3},  {7, 7, 1},   {13, 12, 2},
                          {-1, 11, 0}, {-23, 11, 0}, {INT32_MAX, 7, INT32_MAX / 7 + 1}};
    for (const Case& c : cases) EXPECT_EQ(mv::CeilDiv(c.a, c.b), c.want) << c.a << "/" << c.b;
    EXPECT_THROW(mv::CeilDiv(5, 0), mv::Error);
}

TEST(CopyStrToBuffer, FillsFieldOfNPlusOneBytes) {
    struct Case {
        std::string s;
        std::string wantFirst21;  // byte 20 is 0xEE when the copy leaves it alone
    };
    const std::string twenty = "abcdefghijklmnopqrst";
    const std::string twentyFive = twenty + "uvwxy";
    // With n = 20, shorter text is followed by zeros up to byte 19 and byte 20 is left as it was.
    // Text of exactly 20 bytes gets a zero at byte 20. Longer text fills all 21 bytes with its
    // first 21, with no zero, and byte 21 is never written.
    const Case cases[] = {
        {"abc", std::string("abc") + std::string(17, '\0') + "\xEE"},
        {twenty, twenty + std::string(1, '\0')},
        {twentyFive, twentyFive.substr(0, 21)},
        {"", std::string(20, '\0') + "\xEE"},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 22> buf;
        buf.fill(0xEE);
        mv::CopyStrToBuffer(buf.data(), 20, c.s);
        EXPECT_EQ(std::string(buf.begin(), buf.begin() + 21), c.wantFirst21) << c.s;
        EXPECT_EQ(buf[21], 0xEE) << "wrote past the field for " << c.s;
    }
}

TEST(CopyStrToBuffer, ZeroWidthWritesOnlyByteZero) {
    // With n = 0 only byte 0 is written: the first character, or a zero for empty text.
    for (const std::string s : {"xyz", ""}) {
        std::array<uint8_t, 3> buf{0xEE, 0xEE, 0xEE};
        mv::CopyStrToBuffer(buf.data(), 0, s);
        EXPECT_EQ(buf[0], s.empty() ? 0 : 'x');
        EXPECT_EQ(buf[1], 0xEE);
        EXPECT_EQ(buf[2], 0xEE);
    }
}

// GB18030: "中" D6 D0, "文" CE C4, U+1F600 94 39 FC 36, "丂" 81 40 (trail in ASCII range).
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";
const std::string kEmoji = "\x94\x39\xFC\x36";
const std::string kTrailAscii = "\x81\x40";

TEST(CutGb18030, NeverSplitsACharacter) {
    const std::string text = "a" + kZhong + kEmoji + kTrailAscii + "b" + kWen;
    // Character boundaries: 0 1 3 7 9 10 12.
    const std::size_t want[] = {0, 1, 1, 3, 3, 3, 3, 7, 7, 9, 10, 10, 12, 12, 12};
    // Each want entry is the largest boundary not above max; for example, max 6 falls inside the
    // 4-byte character at 3..7 and cuts to 3.
    for (std::size_t max = 0; max < std::size(want); ++max)
        EXPECT_EQ(mv::CutGb18030(text, max), text.substr(0, want[max])) << "max " << max;
}

TEST(CutGb18030, ChineseEntryName) {
    // The 21st byte is the lead of "快": the cut keeps 20 bytes.
    const std::string mixed = mv::Utf8ToGb18030("Frame_2024_0101_春节快乐.jpg");
    ASSERT_EQ(mixed.substr(0, 16), "Frame_2024_0101_");
    EXPECT_EQ(mv::CutGb18030(mixed, 21), mixed.substr(0, 20));
    EXPECT_EQ(mv::Gb18030ToUtf8(mv::CutGb18030(mixed, 21)), "Frame_2024_0101_春节");
    EXPECT_EQ(mv::CutGb18030(mixed, 22), mixed.substr(0, 22));

    // Three 2-byte characters end at byte 6, so a limit of 7 keeps 6, and a limit past the end
    // returns the whole name.
    const std::string name = mv::Utf8ToGb18030("春节边框_Frame01.jpg");
    EXPECT_EQ(mv::CutGb18030(name, 7), name.substr(0, 6));
    EXPECT_EQ(mv::CutGb18030(name, 100), name);
}

TEST(CutGb18030, MalformedBytesCountAsSingleUnits) {
    // 0x80 and 0xFF start no character; a lead at the very end is what is left.
    const std::string text = "\x80" "a\xFF" + kZhong.substr(0, 1);
    // Each malformed byte and the lone lead count as one unit, so every cut equals the plain
    // prefix.
    for (std::size_t max = 0; max <= text.size(); ++max)
        EXPECT_EQ(mv::CutGb18030(text, max), text.substr(0, max));
}

TEST(Gb18030Conversion, RoundTripsAndReplacesBadBytes) {
    const std::string utf8 = "边框 Frame 😀 €";
    const std::string gb = mv::Utf8ToGb18030(utf8);
    EXPECT_EQ(gb.substr(0, 4), "\xB1\xDF\xBF\xF2");
    EXPECT_NE(gb.find(kEmoji), std::string::npos);
    EXPECT_EQ(mv::Gb18030ToUtf8(gb), utf8);

    // Undecodable GB18030 bytes, including a lead cut off at the end, become U+FFFD (EF BF BD); an
    // invalid UTF-8 byte becomes '?'.
    EXPECT_EQ(mv::Gb18030ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(mv::Gb18030ToUtf8("a" + kZhong.substr(0, 1)), "a\xEF\xBF\xBD");
    EXPECT_EQ(mv::Utf8ToGb18030("a\xC3" "b"), "a?b");
    EXPECT_EQ(mv::Gb18030ToUtf8(""), "");
    // Longer than one conversion buffer.
    const std::string longText(10000, 'x');
    EXPECT_EQ(mv::Gb18030ToUtf8(mv::Utf8ToGb18030(longText + "中")), longText + "中");
}

}  // namespace

// A content type's charset parameter is found in any case, with spaces around '=' and quotes
// removed; without one the result is an empty string.
TEST(Charsets, DeclaredCharsetsAreFoundWhereverTheyAreWritten) {
    const struct {
        const char* contentType;
        const char* charset;
    } types[] = {
        {"text/html; charset=GBK", "GBK"},
        {"text/html;charset=\"gb2312\"", "gb2312"},
        {"text/html; CHARSET = utf-8 ; q=1", "utf-8"},
        {"text/html", ""},
        {"", ""},
    };
    for (const auto& t : types) EXPECT_EQ(mv::ContentTypeCharset(t.contentType), t.charset) << t.contentType;

    const struct {
        std::string html;
        const char* charset;
    } pages[] = {
        {"<html><head><meta charset=\"gb2312\"></head>", "gb2312"},
        {"<META CHARSET=gbk>", "gbk"},
        {"<meta name='x' charset = 'GB18030' />", "GB18030"},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">", "gb2312"},
        {"<meta content='text/html; charset=GBK' http-equiv='content-type'>", "GBK"},
        {"<meta http-equiv=\"refresh\" content=\"5; charset=gbk\"><meta charset=big5>", "big5"},
        {"<!-- <meta charset=utf-8> --><meta charset=gbk>", "gbk"},
        {"<metadata charset=gbk><p>charset=gbk</p>", ""},
        {std::string(5000, ' ') + "<meta charset=gbk>", ""},
        {"<meta charset=\"gbk", "gbk"},
        {"<meta", ""},
    };
    // A page's charset comes from a meta charset attribute, or from the content of a Content-Type
    // http-equiv in either attribute order. A refresh content, a commented-out tag, a metadata
    // tag, plain text and a tag after 5000 spaces are not used. An unclosed quote still yields the
    // name.
    for (const auto& p : pages) EXPECT_EQ(mv::HtmlMetaCharset(p.html), p.charset) << p.html.substr(0, 80);

    // GB-family names match after trimming spaces and ignoring case; a bare "gb" does not match.
    for (const char* gb : {"GB2312", "gbk", " GB18030 ", "x-gbk", "cp936", "EUC-CN"})
        EXPECT_TRUE(mv::IsGbCharset(gb)) << gb;
    for (const char* other : {"utf-8", "big5", "gb", ""}) EXPECT_FALSE(mv::IsGbCharset(other)) << other;
}
