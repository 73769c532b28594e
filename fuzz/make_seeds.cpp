// make_seeds DIR: small valid inputs for every fuzz target, written by the project's own
// writers into DIR/<target>/.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <QString>

#include "core/codec.h"
#include "core/container.h"
#include "core/handofflist.h"
#include "core/picturelist.h"
#include "platform/inifile.h"
#include "tests/core/samplefiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The output root, set once by main before any writer runs; Put and the temporary files of
// Containers and Texts are all placed under it.
fs::path g_root;

// Each seed lands at DIR/target/name, with the target folder made first, so every writer below can
// call this in any order.
void Put(const char* target, const std::string& name, const Bytes& bytes) {
    const fs::path dir = g_root / target;
    fs::create_directories(dir);
    mv::WriteFileAtomic((dir / name).string(), bytes.data(), bytes.size());
}

void PutText(const char* target, const std::string& name, const std::string& text) {
    Put(target, name, Bytes(text.begin(), text.end()));
}

// A picture that is the same on every run: red rises with x, green with y, and blue takes the low
// six bits of a generator seeded with seed. Example: with w = 8, column 4 gets red 4 * 255 / 8 =
// 127.
mv::Bitmap24 Picture(int w, int h, uint32_t seed) {
    std::mt19937 gen(seed);
    mv::Bitmap24 bmp(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.setRgb(x, y, ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | (gen() & 0x3F));
    return bmp;
}

void Jpegs() {
    const mv::Bitmap24 a = Picture(8, 8, 1), b = Picture(17, 5, 2), c = Picture(33, 33, 3);
    Put("jpeg", "baseline_8x8.jpg", mv::EncodeJpeg(a, 90));
    Put("jpeg", "baseline_17x5.jpg", mv::EncodeJpeg(b, 50));
    using mv::samples::JpegOptions;
    Put("jpeg", "progressive.jpg", mv::samples::JpegWith(c, JpegOptions{60, true, false, false, false, {}}));
    Put("jpeg", "progressive_444.jpg", mv::samples::JpegWith(b, JpegOptions{60, true, false, true, false, {}}));
    Put("jpeg", "grey_restarts.jpg", mv::samples::JpegWith(b, JpegOptions{60, false, true, false, true, {}}));
    Put("jpeg", "grey_progressive.jpg", mv::samples::JpegWith(a, JpegOptions{60, true, true, false, false, {}}));
}

void Exifs() {
    // Sixteen blocks, orientations 1 to 8 once with big false (named ii1 to ii8) and once with big
    // true (mm1 to mm8).
    for (const bool big : {false, true})
        for (int o = 1; o <= 8; ++o)
            Put("exif", std::string(big ? "mm" : "ii") + std::to_string(o) + ".exif",
                mv::samples::ExifBlock(o, big));
}

void Bmps() {
    const mv::Bitmap24 a = Picture(5, 3, 4);
    mv::Bitmap32 argb = mv::ToBitmap32(Picture(3, 4, 5));
    argb.at(1, 1) = mv::Argb(0x40, 1, 2, 3);
    Put("bmp", "rgb24.bmp", mv::EncodeBmp24(a));
    Put("bmp", "argb32.bmp", mv::EncodeBmp32(argb));
    Bytes topDown = mv::EncodeBmp24(Picture(4, 2, 6));
    // With a 40-byte info header, offset 22 is the height; -2 stored as unsigned makes a negative
    // height, which BMP readers take as rows stored top row first.
    mv::samples::Put32(topDown, 22, static_cast<uint32_t>(-2));
    Put("bmp", "topdown.bmp", topDown);
    for (uint32_t size : {40u, 56u, 124u})
        Put("bmp", "bitfields" + std::to_string(size) + ".bmp", mv::samples::BitfieldBmp(argb, size));
    // Rows wider than anything above, in a few bytes: RLE runs, a move, the end marker.
    auto wide = [](int width, unsigned bits, uint32_t compression, const Bytes& pixels) {
        // A minimal BMP: 14-byte file header, 40-byte info header, then 8 bytes for two palette
        // entries at 54 (left zero) and 58, with the pixel data after them at offset 62. Offset 26
        // holds planes = 1 in its low half and the bit count in its high half, and 46 says two
        // colours are used.
        Bytes file(14 + 40 + 8);
        file[0] = 'B';
        file[1] = 'M';
        mv::samples::Put32(file, 10, static_cast<uint32_t>(file.size()));
        mv::samples::Put32(file, 14, 40);
        mv::samples::Put32(file, 18, static_cast<uint32_t>(width));
        mv::samples::Put32(file, 22, 1);
        mv::samples::Put32(file, 26, 1 | (bits << 16));
        mv::samples::Put32(file, 30, compression);
        mv::samples::Put32(file, 46, 2);
        mv::samples::Put32(file, 58, 0x00FFFFFFu);
        file.insert(file.end(), pixels.begin(), pixels.end());
        // The file size at offset 2 is written last, once the pixel bytes are appended.
        mv::samples::Put32(file, 2, static_cast<uint32_t>(file.size()));
        return file;
    };
    // Compression 1 is BI_RLE8, 2 is BI_RLE4 and 0 is uncompressed; each picture has a single row,
    // 300000 pixels wide for the RLE files.
    Put("bmp", "wide-rle8.bmp", wide(300'000, 8, 1, {255, 1, 0, 3, 0, 1, 1, 0, 0, 2, 200, 0, 9, 0, 0, 1}));
    Put("bmp", "wide-rle4.bmp", wide(300'000, 4, 2, {255, 0x10, 0, 4, 0x01, 0x10, 0, 2, 99, 0, 0, 1}));
    // 131072 pixels at one bit each is 16384 bytes, exactly one row, and a multiple of 4, so no
    // padding follows.
    Put("bmp", "wide-pal1.bmp", wide(131'072, 1, 0, Bytes(131'072 / 8, 0x5A)));
    // Every other kind the reader opens, from the kept fixture set (our writers make only 24
    // and 32 bits).
    for (const auto& entry : fs::directory_iterator(BMP_DATA_DIR)) {
        // Files are copied byte for byte under a kind- prefix; anything without the .bmp extension
        // in the fixture folder is ignored.
        if (entry.path().extension() != ".bmp") continue;
        Put("bmp", "kind-" + entry.path().filename().string(), mv::ReadFileBytes(entry.path().string()));
    }
}

void Containers() {
    const std::string hui = "\xBB\xD2";  // GB18030
    // WriteContainer writes to a path, so each container goes to a temporary file in the root, is
    // copied into the container folder below, and removed: one empty, one with a single JPEG, one
    // with three entries including an empty name with no data.
    mv::WriteContainer((g_root / "c0.tmp").string(), {});
    const Bytes jpeg = mv::EncodeJpeg(Picture(8, 8, 7), 50);
    mv::WriteContainer((g_root / "c1.tmp").string(), {{"a.jpg", jpeg}});
    mv::WriteContainer((g_root / "c3.tmp").string(),
                       {{"index.txt", Bytes{'N', 'o', '=', '1'}}, {hui + ".jpg", jpeg}, {"", {}}});
    // These names must match the three temporary files written above.
    for (const char* name : {"c0", "c1", "c3"}) {
        const fs::path tmp = g_root / (std::string(name) + ".tmp");
        Put("container", std::string(name) + ".vlx", mv::ReadFileBytes(tmp.string()));
        fs::remove(tmp);
    }
}

void Texts() {
    const std::string hui = "\xBB\xD2";
    PutText("indextext", "index.txt",
            "No=1#FName=" + hui + "1#FType=1#X1=0#Y1=0#X2=0#Y2=0#X3=0#Y3=0\r\n"
            "No=2#FName=b#FType=2#X1=10#Y1=20#X2=30#Y2=40#X3=50#Y3=60\r\n");
    // Mixes a lone CR, a lone LF and no final break, with a lowercase key, empty values and a
    // number too large for a 32-bit int.
    PutText("indextext", "odd.txt", "fname=x#No=3\rNo=#FName=\nNo=99999999999#FName=y");
    std::string script = "DB-SET\nB DB\nV NAME=TableFields\n";
    // Each entry is split at its first and last space: "Name STRING 20" gives NAME=Name,
    // TYPE=STRING and LENGTH=20.
    for (const char* f : {"Select BOOLEAN 1", "No INTEGER 8", "Name STRING 20", "X1 STRING 8"}) {
        const std::string s = f;
        const auto p1 = s.find(' '), p2 = s.rfind(' ');
        script += "B FIELD\nV NAME=" + s.substr(0, p1) + "\nV TYPE=" + s.substr(p1 + 1, p2 - p1 - 1) +
                  "\nV LENGTH=" + s.substr(p2 + 1) + "\nV NOTNULL=FALSE\nE\n";
    }
    // The last E closes the block opened by B DB.
    PutText("dataobject", "table_script.txt", script + "E\n");
    PutText("dataobject", "moves.txt", "db-set\nB DB\nB FIELD\nV NAME=A\nE\nB X\nM 2\nM 0\nE\nR DB 0\nX FIELD\n");
    // Written by the writer itself with skin index 3 and hue 120, then copied as a seed and the
    // temporary file removed.
    mv::WriteHandOffList((g_root / "list.tmp").string(), 3, 120, {"/home/u/a.jpg", "C:\\照片\\b.jpg"});
    Put("handofflist", "OpenList.txt", mv::ReadFileBytes((g_root / "list.tmp").string()));
    fs::remove(g_root / "list.tmp");
    // Starts with the UTF-8 byte-order mark.
    PutText("handofflist", "bad_header.txt", "\xEF\xBB\xBFSkin=x\nTemp\n\n  /p.jpg \r\n");
    PutText("handofflist", "lookalike.ini", "Width=800\r\nHeight=600\r\nName=foo\r\n");
    // "a.jpg \r\n图\r\n" as UTF-16 LE with its byte-order mark, as editors save "Unicode".
    PutText("handofflist", "utf16.txt",
            std::string("\xFF\xFE" "a\0.\0j\0p\0g\0 \0\r\0\n\0\xFE\x56\r\0\n\0", 24));
    PutText("charset", "header.txt", "text/html; charset=\"GBK\"");
    PutText("charset", "meta.html",
            "<html><head><!-- <meta charset=utf-8> --><meta charset=gb2312><title>\xBB\xD2</title>");
    PutText("charset", "equiv.html",
            "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=GB18030'>\x81\x30\x81\x30");

    // The entry " x " keeps its spaces, so the seed carries a path with leading and trailing
    // blanks.
    mv::WritePictureList((g_root / "select.tmp").string(), {"/home/u/a.jpg", "C:\\照片\\b.JPG", " x "});
    Put("picturelist", "SelectFile.txt", mv::ReadFileBytes((g_root / "select.tmp").string()));
    fs::remove(g_root / "select.tmp");
    PutText("picturelist", "mixed.txt", "a\rb\n\nc\r\n\r\r\nd");

    // The IniFile lives in its own block: updateFile writes it, and the object is gone before its
    // bytes are read back.
    const QString ini = QString::fromStdString((g_root / "settings.tmp").string());
    {
        mv::IniFile f(ini);
        f.writeString(QStringLiteral("Setup"), QStringLiteral("Skin"), QStringLiteral("蓝色"));
        f.writeInteger(QStringLiteral("Setup"), QStringLiteral("Temp"), 120);
        f.writeString(QStringLiteral("Paths"), QStringLiteral("Last"), QStringLiteral("/tmp/a b.jpg"));
        f.updateFile();
    }
    Put("inifile", "settings.ini", mv::ReadFileBytes(ini.toStdString()));
    fs::remove(ini.toStdString());
    // A key before any section, a comment line, a section name with spaces, hex-looking values, an
    // unclosed section and a key made of the bytes FF FE.
    PutText("inifile", "odd.ini", "key=before\n; note\n[ Setup ]\nA = $1F\nb=0x10\n[x\n\xFF\xFE=1\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 1;
    }
    g_root = argv[1];
    // The root is made here because Containers and Texts write temporary files straight into it,
    // not through Put.
    fs::create_directories(g_root);
    Jpegs();
    Exifs();
    Bmps();
    Containers();
    Texts();
    return 0;
}
