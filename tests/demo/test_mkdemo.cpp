// The demo installation as the studio and the print program read it: template sets,
// skins, samples and help pages written by mkdemo (run once by the demo_generate fixture).
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/container.h"
#include "core/textutil.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Builds a path under DEMO_OUT, the output of the fixture's run, e.g. Out("Skin/Skin.vlix") gives
// DEMO_OUT followed by "/Skin/Skin.vlix".
std::string Out(const std::string& rel) { return std::string(DEMO_OUT) + "/" + rel; }

// One container item: its name as NameText returns it, compared byte for byte, and the bytes
// ReadEntry returns for it.
struct Entry {
    std::string name;  // raw bytes
    std::vector<uint8_t> data;
};

// Copies every entry in directory order, so result[k] is the container's k-th item; the template
// tests rely on this order to match pictures to index lines.
std::vector<Entry> ReadContainer(const std::string& path) {
    mv::Tmirvane c(path, mv::Tmirvane::Mode::ReadOnly);
    std::vector<Entry> out;
    for (int i = 0; i < c.Count(); ++i)
        out.push_back({c.Directory().Items(i).NameText(), c.ReadEntry(i)});
    return out;
}

// Copies the bytes into a string without any conversion, so GB18030 text stays in its stored
// encoding.
std::string Text(const std::vector<uint8_t>& d) { return {d.begin(), d.end()}; }

// Lines of an index text; every line must end in CR LF.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each pass takes the text up to the next CR LF and resumes two bytes after it. Trailing bytes
    // with no CR LF record a failure and are dropped: "a\r\nb" gives {"a"} and a failure at byte
    // 3. Empty text gives no lines.
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "line without CR LF at byte " << start;
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Each '#'-separated piece holding '=' becomes a key and value split at its first '=', so a value
// may itself contain '='. Pieces without '=' are ignored, and emplace keeps the first of repeated
// keys. "No=3#FName=x" gives No "3" and FName "x".
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> f;
    for (const std::string& piece : mv::SplitString(line, "#")) {
        const size_t eq = piece.find('=');
        if (eq != std::string::npos) f.emplace(piece.substr(0, eq), piece.substr(eq + 1));
    }
    return f;
}

// Uses only the lowest byte of the packed colour as the mask level, 0 to 255.
int Grey(const mv::Bitmap24& b, int x, int y) { return static_cast<int>(b.rgb(x, y) & 0xFF); }

// Runs args[0] with the test's own environment and waits for it. posix_spawn does not search PATH,
// so args[0] must be a path. Returns -1 if spawning or waiting fails or the child ends other than
// by exiting, for example by a signal; otherwise returns its exit code.
int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---------------------------------------------------------------------------------------
// Template sets

struct SetCase {
    const char* base;
    int picW, picH, thumbW, thumbH;
    // Stamp masks are checked for a shape with a transparent surround; Frame and Sticker masks for
    // an opaque band along the canvas edge.
    enum Kind { Frame, Sticker, Stamp } kind;
    // 1-based, like the No field.
    int line;          // a line whose name is checked
    const char* name;  // its FName (UTF-8)
};

// Lets gtest print the base name in test names and failure messages.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.base; }

class TemplateSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(TemplateSet, FourContainersLineUpWithTheIndex) {
    const SetCase& c = GetParam();
    const auto pics = ReadContainer(Out(std::string("Data/") + c.base + ".vlix"));
    const auto thumbs = ReadContainer(Out(std::string("Data/") + c.base + "_S.vlix"));
    const auto masks = ReadContainer(Out(std::string("Data/") + c.base + "_M.vlix"));
    const auto index = ReadContainer(Out(std::string("System/") + c.base + "Dll.Dll"));

    // The index, picture, thumbnail and mask containers must agree: one index line per picture,
    // with the entry names numbered from 01.
    ASSERT_GE(pics.size(), 12u) << "at least two thumbnail pages";
    EXPECT_EQ(thumbs.size(), pics.size());
    EXPECT_EQ(masks.size(), pics.size());
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].name, "Main.txt");

    const auto lines = CrLfLines(Text(index[0].data));
    ASSERT_EQ(lines.size(), pics.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE("line " + std::to_string(k + 1));
        auto f = Fields(lines[k]);
        EXPECT_EQ(f["No"], std::to_string(k + 1));
        EXPECT_FALSE(f["FName"].empty());
        EXPECT_LE(f["FName"].size(), 20u) << "the name column holds 20 bytes";
        EXPECT_EQ(f["FType"], "1");
        for (const char* key : {"X1", "Y1", "X2", "Y2", "X3", "Y3"}) EXPECT_EQ(f[key], "0") << key;
        char n[32];
        // Zero-pads to two digits: k = 0 gives "01" and k = 11 gives "12".
        std::snprintf(n, sizeof n, "%02zu", k + 1);
        EXPECT_EQ(pics[k].name, std::string(n) + ".jpg");
        EXPECT_EQ(thumbs[k].name, std::string(n) + "_S.jpg");
        EXPECT_EQ(masks[k].name, std::string(n) + "_M.jpg");
    }
    // GB18030 in the file, the expected Chinese once decoded.
    EXPECT_EQ(mv::Gb18030ToUtf8(Fields(lines[c.line - 1])["FName"]), c.name);
    // The stored bytes must differ from the UTF-8 text, so a name written without conversion fails
    // here even if decoding happened to tolerate it.
    EXPECT_NE(Fields(lines[c.line - 1])["FName"], c.name) << "stored as UTF-8, not GB18030";
}

TEST_P(TemplateSet, PicturesThumbnailsAndMasksDecodeAtTheirSizes) {
    const SetCase& c = GetParam();
    const auto pics = ReadContainer(Out(std::string("Data/") + c.base + ".vlix"));
    const auto thumbs = ReadContainer(Out(std::string("Data/") + c.base + "_S.vlix"));
    const auto masks = ReadContainer(Out(std::string("Data/") + c.base + "_M.vlix"));
    ASSERT_EQ(thumbs.size(), pics.size());
    ASSERT_EQ(masks.size(), pics.size());
    std::set<std::string> distinct;
    for (size_t i = 0; i < pics.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const mv::Bitmap24 pic = mv::DecodeJpeg(pics[i].data.data(), pics[i].data.size());
        const mv::Bitmap24 thumb = mv::DecodeJpeg(thumbs[i].data.data(), thumbs[i].data.size());
        const mv::Bitmap24 mask = mv::DecodeJpeg(masks[i].data.data(), masks[i].data.size());
        EXPECT_EQ(pic.width(), c.picW);
        EXPECT_EQ(pic.height(), c.picH);
        EXPECT_EQ(thumb.width(), c.thumbW);
        EXPECT_EQ(thumb.height(), c.thumbH);
        // ASSERT rather than EXPECT, because the pixel reads below index the mask at the picture's
        // size.
        ASSERT_EQ(mask.width(), c.picW);
        ASSERT_EQ(mask.height(), c.picH);
        // Compares whole encoded bytes, so two items with identical JPEG data count only once.
        distinct.insert(Text(pics[i].data));

        const int w = c.picW, h = c.picH;
        if (c.kind == SetCase::Stamp) {
            // Opaque inside the shape, transparent all round it.
            int peak = 0;
            // Samples every second pixel in each direction; a solid shape is still found.
            for (int y = 0; y < h; y += 2)
                for (int x = 0; x < w; x += 2) peak = std::max(peak, Grey(mask, x, y));
            EXPECT_GE(peak, 240);
            // Four points one pixel in from the corners; on the 256 x 256 stamp these are (1,1),
            // (254,1), (1,254) and (254,254).
            for (auto [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}})
                EXPECT_LE(Grey(mask, x, y), 16) << x << "," << y;
            // Stamps skip the frame-edge check below.
            continue;
        }
        // The frame itself is opaque all along the edge of the canvas.
        for (auto [x, y] : {std::pair{1, 1},
                            {w / 2, 1},
                            {w - 2, 1},
                            {1, h / 2},
                            {w - 2, h / 2},
                            {1, h - 2},
                            {w / 2, h - 2},
                            {w - 2, h - 2}})
            EXPECT_GE(Grey(mask, x, y), 230) << x << "," << y;
    }
    EXPECT_EQ(distinct.size(), pics.size()) << "every item is its own picture";
}

INSTANTIATE_TEST_SUITE_P(
    Demo, TemplateSet,
    ::testing::Values(SetCase{"MvFrameH", 1024, 768, 68, 51, SetCase::Frame, 1, "简约白框"},
                      SetCase{"MvFrameS", 768, 1024, 51, 68, SetCase::Frame, 11, "金玉满堂"},
                      SetCase{"MvStamp", 256, 256, 55, 55, SetCase::Stamp, 6, "福字印"},
                      SetCase{"MvSticker", 320, 240, 72, 54, SetCase::Sticker, 14, "好朋友"}),
    [](const auto& info) { return std::string(info.param.base); });

// Where a frame opens, the photo under it must show, never the white canvas: the window lies
// inside what the photo covers, kOverlap in from its edge, and the border covers the rest.
// Frames are stretched to the canvas like the photo's place, so this holds on every screen.
constexpr int kOverlap = 8;

struct WindowCase {
    const char* base;
    // Left and top are inclusive; right and bottom are exclusive, as inside() uses them.
    int left, top, right, bottom;  // what the photo under the frame covers
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.base; }

class FrameWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(FrameWindow, OpensOnlyOverThePhotoAndCoversItsEdge) {
    const WindowCase& c = GetParam();
    const auto masks = ReadContainer(Out(std::string("Data/") + c.base + "_M.vlix"));
    ASSERT_FALSE(masks.empty());
    // Inside the photo shrunk by `in` on every side.
    auto inside = [&](int x, int y, int in) {
        // Half-open box shrunk by `in` on each side. inside(120, 92, 8) holds for MvFrameH, and
        // inside(119, 92, 8) does not.
        return x >= c.left + in && x < c.right - in && y >= c.top + in && y < c.bottom - in;
    };
    // The middle half of the photo must be transparent (grey ≤ 16). For MvFrameH, (916 − 112) / 4
    // = 201 gives x 313..714, and (684 − 84) / 4 = 150 gives y 234..533.
    const int quarterW = (c.right - c.left) / 4, quarterH = (c.bottom - c.top) / 4;
    for (size_t i = 0; i < masks.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        const mv::Bitmap24 mask = mv::DecodeJpeg(masks[i].data.data(), masks[i].data.size());
        // Only the first offending pixel of each kind is kept, so each frame reports at most one
        // message per fault.
        std::string opensBeyond, edgeShows, middleHidden;  // the first pixel of each fault
        auto note = [](std::string& first, int x, int y, int grey) {
            if (first.empty())
                first = std::to_string(x) + "," + std::to_string(y) + " = " + std::to_string(grey);
        };
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const int g = Grey(mask, x, y);
                if (g < 128 && !inside(x, y, kOverlap)) note(opensBeyond, x, y, g);
                if (g < 224 && !inside(x, y, kOverlap / 2)) note(edgeShows, x, y, g);
                if (g > 16 && x >= c.left + quarterW && x < c.right - quarterW &&
                    y >= c.top + quarterH && y < c.bottom - quarterH)
                    note(middleHidden, x, y, g);
            }
        EXPECT_EQ(opensBeyond, "") << "the window reaches the photo's edge band or beyond";
        EXPECT_EQ(edgeShows, "") << "the border leaves the photo's edge uncovered";
        EXPECT_EQ(middleHidden, "") << "the photo's middle is hidden";
    }
}

// For MvSticker the photo covers the whole 320 x 240 canvas, so the overlap bands lie along the
// canvas edge itself.
INSTANTIATE_TEST_SUITE_P(Demo, FrameWindow,
                         ::testing::Values(WindowCase{"MvFrameH", 112, 84, 916, 684},
                                           WindowCase{"MvFrameS", 84, 112, 684, 916},
                                           // The camera picture fills the sticker.
                                           WindowCase{"MvSticker", 0, 0, 320, 240}),
                         [](const auto& info) { return std::string(info.param.base); });

TEST(DemoEffects, IndexNamesTheTwentyEightEffectsInOrder) {
    const auto index = ReadContainer(Out("System/MvEffectDll.Dll"));
    ASSERT_EQ(index.size(), 1u);
    const auto lines = CrLfLines(Text(index[0].data));
    const std::vector<std::string> expected = {
        "灰3",      "灰2",      "灰1",  "老照片", "油画效果", "偏黄",     "偏红",
        "偏绿",     "偏蓝",     "加红", "减红",   "加绿",     "减绿",     "加蓝",
        "减蓝",     "彩色浮雕", "加亮", "底片",   "减亮",     "加对比度", "减对比度",
        "高清黑白", "高清彩色", "RBG",  "BGR",    "BRG",      "GRB",      "GBR"};
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Names are compared after decoding from GB18030, and No must count up from 1.
        EXPECT_EQ(mv::Gb18030ToUtf8(Fields(lines[i])["FName"]), expected[i]) << "line " << i + 1;
        EXPECT_EQ(Fields(lines[i])["No"], std::to_string(i + 1));
    }
    // Effect sets have no picture containers.
    EXPECT_FALSE(fs::exists(Out("Data/MvEffect.vlix")));
}

// ---------------------------------------------------------------------------------------
// Skins

double Luminance(const std::string& hex) {
    // Parses "#RRGGBB" after the '#', linearises each channel with the sRGB curve and weights the
    // channels 0.2126, 0.7152 and 0.0722. This is the WCAG relative luminance: "#FFFFFF" gives 1.0
    // and "#000000" gives 0.
    const unsigned v = std::stoul(hex.substr(1), nullptr, 16);
    auto lin = [](unsigned c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((v >> 16) & 255) + 0.7152 * lin((v >> 8) & 255) + 0.0722 * lin(v & 255);
}

double Contrast(const std::string& a, const std::string& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The WCAG contrast ratio, independent of argument order: white on black gives 1.05 / 0.05 =
    // 21. The 4.5 used below is the usual minimum for body text.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(DemoSkins, TwentyOneDistinctReadableThemes) {
    const auto skins = ReadContainer(Out("Skin/Skin.vlix"));
    // The printer copy must be byte-identical to the studio's container.
    ASSERT_EQ(skins.size(), 21u);
    // The print program's own copy offers the studio's styles under the same numbers.
    EXPECT_EQ(mv::ReadFileBytes(Out("printer/Skin/Skin.vlix")),
              mv::ReadFileBytes(Out("Skin/Skin.vlix")));
    const std::regex colour("#[0-9A-Fa-f]{6}");
    const std::vector<std::string> colourKeys = {
        "Window",    "WindowText",      "Base",   "AlternateBase", "Text",  "Button", "ButtonText",
        "Highlight", "HighlightedText", "Accent", "AccentText",    "Border"};
    std::set<std::string> bodies, names;
    for (size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE("style " + std::to_string(i + 1));
        char expectedName[32];
        // Expects Skin01.thm through Skin21.thm, in order.
        std::snprintf(expectedName, sizeof expectedName, "Skin%02zu.thm", i + 1);
        EXPECT_EQ(skins[i].name, expectedName);
        const std::string body = Text(skins[i].data);
        bodies.insert(body);
        std::map<std::string, std::string> kv;
        std::vector<std::string> lines;
        size_t start = 0;
        // Splits on LF. A final LF leaves no empty last line because the loop stops at the end. A
        // CR before an LF would stay in the line, and a blank line inside the body fails the '='
        // assertion.
        while (start < body.size()) {
            size_t end = body.find('\n', start);
            if (end == std::string::npos) end = body.size();
            lines.push_back(body.substr(start, end - start));
            start = end + 1;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "[Theme]");
        for (size_t k = 1; k < lines.size(); ++k) {
            const size_t eq = lines[k].find('=');
            ASSERT_NE(eq, std::string::npos) << lines[k];
            // emplace returns false when the key is already present.
            EXPECT_TRUE(kv.emplace(lines[k].substr(0, eq), lines[k].substr(eq + 1)).second)
                << "duplicate " << lines[k];
        }
        // Twelve colours plus Name and Radius make 14 keys.
        EXPECT_EQ(kv.size(), colourKeys.size() + 2) << "Name, the colours and Radius, nothing else";
        ASSERT_FALSE(kv["Name"].empty());
        names.insert(kv["Name"]);
        for (const std::string& key : colourKeys)
            EXPECT_TRUE(std::regex_match(kv[key], colour)) << key << "=" << kv[key];
        ASSERT_FALSE(kv["Radius"].empty());
        const int radius = std::stoi(kv["Radius"]);
        EXPECT_GE(radius, 0);
        EXPECT_LE(radius, 12);
        // The contrast check runs only if nothing has failed so far in this test, because stoul in
        // Luminance throws on an empty or malformed colour.
        if (::testing::Test::HasFailure()) continue;
        for (auto [fg, bg] : {std::pair{"WindowText", "Window"},
                              {"Text", "Base"},
                              {"Text", "AlternateBase"},
                              {"ButtonText", "Button"},
                              {"HighlightedText", "Highlight"},
                              {"AccentText", "Accent"}})
            EXPECT_GE(Contrast(kv[fg], kv[bg]), 4.5) << fg << " on " << bg;
    }
    EXPECT_EQ(bodies.size(), 21u);
    EXPECT_EQ(names.size(), 21u);
}

// ---------------------------------------------------------------------------------------
// Samples, pictures, help pages

void ExpectPhotoLike(const mv::Bitmap24& b) {
    // Something was drawn: a real range of light and dark.
    int lo = 255, hi = 0;
    // Samples every seventh pixel and uses an integer brightness of about 0.3 R + 0.6 G + 0.1 B;
    // pure red 255 gives 76. A spread of 100 or more needs both light and dark areas.
    for (int y = 0; y < b.height(); y += 7)
        for (int x = 0; x < b.width(); x += 7) {
            const uint32_t c = b.rgb(x, y);
            const int l =
                static_cast<int>(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    EXPECT_GE(hi - lo, 100);
}

TEST(DemoSamples, SampleSheetStickerAndEffectSamples) {
    const auto sheet = ReadContainer(Out("Data/MirvaneSample.vlix"));
    ASSERT_EQ(sheet.size(), 6u);
    for (const Entry& e : sheet) {
        const mv::Bitmap24 b = mv::DecodeJpeg(e.data.data(), e.data.size());
        EXPECT_EQ(b.width(), 640);
        EXPECT_EQ(b.height(), 480);
        ExpectPhotoLike(b);
    }

    const std::vector<uint8_t> bmp = mv::ReadFileBytes(Out("Temp/Sample.bmp"));
    // The 14-byte file header plus the 40-byte info header make 54 bytes. Bytes 28 and 29 are the
    // info header's little-endian bits-per-pixel.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[28] | (bmp[29] << 8), 24) << "24-bit BMP";
    const mv::Bitmap32 sticker = mv::DecodeBmp(bmp.data(), bmp.size());
    EXPECT_EQ(sticker.width(), 320);
    EXPECT_EQ(sticker.height(), 240);
    // DTTtemp.bmp must be an exact copy of Sample.bmp.
    EXPECT_EQ(mv::ReadFileBytes(Out("Temp/DTTtemp.bmp")), bmp);

    const mv::Bitmap24 tx = mv::ReadJpegFile(Out("TXSample.jpg"));
    EXPECT_EQ(tx.width(), 320);
    EXPECT_EQ(tx.height(), 240);
    ExpectPhotoLike(tx);

    const mv::Bitmap24 s1 = mv::ReadJpegFile(Out("printer/sample/sample01.jpg"));
    const mv::Bitmap24 s2 = mv::ReadJpegFile(Out("printer/sample/sample02.jpg"));
    EXPECT_EQ(s1.width(), 1024);
    EXPECT_EQ(s1.height(), 768);
    EXPECT_EQ(s2.width(), 768);
    EXPECT_EQ(s2.height(), 1024);
}

TEST(DemoSamples, FivePhotoLikePictures) {
    int count = 0, tall = 0;
    // Every file in the directory must be a JPEG; tall counts the pictures taller than they are
    // wide.
    for (const auto& e : fs::directory_iterator(Out("pictures"))) {
        ASSERT_EQ(e.path().extension(), ".jpg") << e.path();
        const mv::Bitmap24 b = mv::ReadJpegFile(e.path().string());
        ++count;
        tall += b.height() > b.width();
        EXPECT_GE(std::min(b.width(), b.height()), 600);
        ExpectPhotoLike(b);
    }
    EXPECT_EQ(count, 5);
    EXPECT_GE(tall, 1) << "one picture in portrait orientation";
}

TEST(DemoSamples, HelpPagesAreSelfContainedChineseHtml) {
    for (const char* rel : {"help/help.html", "printer/help/help.html"}) {
        SCOPED_TRACE(rel);
        const std::vector<uint8_t> bytes = mv::ReadFileBytes(Out(rel));
        const std::string html(bytes.begin(), bytes.end());
        // rfind with position 0 tests only for the prefix.
        EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
        EXPECT_NE(html.find("帮助"), std::string::npos);
        EXPECT_NE(html.find("<style>"), std::string::npos);
        // Nothing fetched from elsewhere.
        EXPECT_EQ(html.find("http"), std::string::npos);
        EXPECT_EQ(html.find("src="), std::string::npos);
        // UTF-8 survives a round trip through GB18030.
        EXPECT_EQ(mv::Gb18030ToUtf8(mv::Utf8ToGb18030(html)), html);
    }
}

// ---------------------------------------------------------------------------------------
// The picture list and a second run

TEST(DemoPictureList, CreatedEmptyAndNeverClobbered) {
    EXPECT_TRUE(fs::exists(Out("SelectFile.txt")));
    // The first run leaves an empty list.
    EXPECT_EQ(fs::file_size(Out("SelectFile.txt")), 0u);

    // mkdtemp replaces the X's to create a fresh directory, so the second run writes into a
    // directory that holds only the prefilled list.
    char tmpl[] = "/tmp/mkdemo_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string list = dir + "/SelectFile.txt";
    const std::string mine = "/home/someone/photos/a.jpg\r\n/home/someone/photos/b.jpg\r\n";
    mv::WriteFileAtomic(list, reinterpret_cast<const uint8_t*>(mine.data()), mine.size());

    // mkdemo must exit with status 0 on a directory that already holds a list.
    ASSERT_EQ(RunProgram({MKDEMO_PATH, dir}), 0);
    const std::vector<uint8_t> after = mv::ReadFileBytes(list);
    // The list written before the run must come back byte for byte.
    EXPECT_EQ(std::string(after.begin(), after.end()), mine);
    // The same pictures as the first run: the output does not depend on the run.
    const auto a = ReadContainer(Out("Data/MvFrameH.vlix"));
    const auto b = ReadContainer(dir + "/Data/MvFrameH.vlix");
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].data, b[i].data) << "entry " << i;
    // The skin containers are compared by size only.
    EXPECT_EQ(mv::ReadFileBytes(Out("Skin/Skin.vlix")).size(),
              mv::ReadFileBytes(dir + "/Skin/Skin.vlix").size());
    // Reached only if no earlier ASSERT in this test failed.
    fs::remove_all(dir);
}

}  // namespace
