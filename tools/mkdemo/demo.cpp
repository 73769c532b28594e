/*
 * Builds a complete demo installation under one root folder. GenerateDemo first creates the folder
 * tree. It then draws images through the scene, frame, stamp and theme helpers, encodes them as
 * JPEG or BMP, and stores them either as single files or as containers through mv::WriteContainer.
 * Each template set becomes three picture containers in Data and an index container in System,
 * whose Main.txt comes from IndexText with one line per entry in the same order. Failures surface
 * as exceptions: runtime_error from the local helpers, invalid_argument from IndexText, and
 * whatever the writers throw.
 */
#include "tools/mkdemo/demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <cstdio>
#include <stdexcept>

#include "core/codec.h"
#include "core/container.h"
#include "core/textutil.h"
#include "tools/mkdemo/frames.h"
#include "tools/mkdemo/scenes.h"
#include "tools/mkdemo/stamps.h"
#include "tools/mkdemo/themes.h"

namespace demo {

namespace {

// Joins with exactly one slash: Join("out", "Data") and Join("out/", "Data") both give "out/Data".
// An empty dir leaves rel as it is, and an empty rel gives "out/", so the root itself can be
// created.
std::string Join(const std::string& dir, const std::string& rel) {
    return dir.empty() || dir.back() == '/' ? dir + rel : dir + "/" + rel;
}

// mkpath also makes missing parents and reports success for a folder that already exists, so a
// second run over the same root does not throw here.
void MakeDir(const std::string& path) {
    if (!QDir().mkpath(QString::fromStdString(path)))
        throw std::runtime_error("cannot create folder " + path);
}

// Converts the image to the 24-bit bitmap the encoder takes. Quality 90 is used wherever a caller
// gives none.
std::vector<uint8_t> Jpeg(const QImage& img, int quality = 90) {
    return mv::EncodeJpeg(ToBitmap24(img), quality);
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    mv::WriteFileAtomic(path, bytes.data(), bytes.size());
}

// Zero-pads to two digits: 1 gives "01" and 12 gives "12". Values of 100 or more give three or
// more digits.
std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Copies the characters byte for byte, with no conversion.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// One template set: pictures, thumbnails and masks in Data, the index in System; entry k
// of each container goes with line k + 1 of the index.
struct SetItem {
    // name goes to the index; picture, thumbnail and mask become entries of the three Data
    // containers.
    QString name;
    QImage picture, thumbnail, mask;
};

void WriteTemplateSet(const std::string& root, const std::string& base,
                      const std::vector<SetItem>& items) {
    std::vector<mv::ContainerEntry> pics, thumbs, masks;
    std::vector<QString> names;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string n = TwoDigits(static_cast<int>(i) + 1);
        pics.push_back({n + ".jpg", Jpeg(items[i].picture, 90)});
        // Thumbnails are encoded a little finer than the pictures, at 92.
        thumbs.push_back({n + "_S.jpg", Jpeg(items[i].thumbnail, 92)});
        // Masks carry hard black/white areas: a higher quality keeps their edges clean.
        masks.push_back({n + "_M.jpg", Jpeg(items[i].mask, 95)});
        names.push_back(items[i].name);
    }
    mv::WriteContainer(Join(root, "Data/" + base + ".vlix"), pics);
    mv::WriteContainer(Join(root, "Data/" + base + "_S.vlix"), thumbs);
    mv::WriteContainer(Join(root, "Data/" + base + "_M.vlix"), masks);
    mv::WriteContainer(Join(root, "System/" + base + "Dll.Dll"),
                       {{"Main.txt", Bytes(IndexText(names))}});
}

// Each thumbnail shows the frame composited over backdrop, so it previews the window filled. The
// stored picture and mask stay separate.
std::vector<SetItem> FrameSet(FrameKind kind, const QImage& backdrop, int thumbW, int thumbH) {
    std::vector<SetItem> out;
    for (FrameItem& f : MakeFrames(kind)) {
        const QImage preview = Composite(backdrop, f.art.picture, f.art.mask);
        out.push_back({f.name, f.art.picture, Thumbnail(preview, thumbW, thumbH), f.art.mask});
    }
    return out;
}

// A light checkerboard: the usual sign for "transparent here" behind a stamp.
QImage Checker(int size, int cell) {
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size; ++x)
            line[x] = ((x / cell + y / cell) & 1) ? qRgb(232, 234, 237) : qRgb(250, 250, 251);
    }
    return img;
}

// Stamps are previewed over the checkerboard in a square 55 x 55 thumbnail.
std::vector<SetItem> StampSet() {
    const QImage backdrop = Checker(kStampSize, 32);
    std::vector<SetItem> out;
    for (StampItem& s : MakeStamps()) {
        const QImage preview = Composite(backdrop, s.art.picture, s.art.mask);
        out.push_back({s.name, s.art.picture, Thumbnail(preview, 55, 55), s.art.mask});
    }
    return out;
}

// Skins are numbered from Skin01.thm in the order SkinThemes returns them, and the same entries go
// into both containers.
void WriteSkins(const std::string& root) {
    std::vector<mv::ContainerEntry> entries;
    const std::vector<ThemeColors> themes = SkinThemes();
    for (size_t i = 0; i < themes.size(); ++i) {
        const QByteArray text = FormatThemeText(themes[i]);
        entries.push_back({"Skin" + TwoDigits(static_cast<int>(i) + 1) + ".thm",
                           std::vector<uint8_t>(text.begin(), text.end())});
    }
    // Each program finds its skins in its own folder.
    for (const char* container : {"Skin/Skin.vlix", "printer/Skin/Skin.vlix"})
        mv::WriteContainer(Join(root, container), entries);
}

// Copies a file compiled into the Qt resources to disk. A missing resource throws runtime_error.
void WriteResource(const QString& resource, const std::string& path) {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing resource " + resource.toStdString());
    const QByteArray data = f.readAll();
    mv::WriteFileAtomic(path, reinterpret_cast<const uint8_t*>(data.constData()),
                        static_cast<size_t>(data.size()));
}

}  // namespace

const std::vector<QString>& EffectNames() {
    // Built once on the first call; later calls return the same vector. Its 28 names keep the list
    // order, which becomes the line order of the effect index.
    static const std::vector<QString> names = [] {
        std::vector<QString> v;
        for (const char* n :
             {"灰3",      "灰2",      "灰1",  "老照片", "油画效果", "偏黄",     "偏红",
              "偏绿",     "偏蓝",     "加红", "减红",   "加绿",     "减绿",     "加蓝",
              "减蓝",     "彩色浮雕", "加亮", "底片",   "减亮",     "加对比度", "减对比度",
              "高清黑白", "高清彩色", "RBG",  "BGR",    "BRG",      "GRB",      "GBR"})
            v.push_back(QString::fromUtf8(n));
        return v;
    }();
    return names;
}

// Each name is checked in the GB18030 form it is stored in. A name over 20 bytes throws, so ten
// common CJK characters fit and eleven do not. A '#', CR or LF also throws, since they would break
// the line's '#'-separated fields or the lines themselves. Lines are numbered from 1, so the first
// name gives "No=1#FName=...".
std::string IndexText(const std::vector<QString>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = mv::Utf8ToGb18030(names[i].toStdString());
        if (name.size() > 20 || name.find('#') != std::string::npos ||
            name.find('\r') != std::string::npos || name.find('\n') != std::string::npos)
            throw std::invalid_argument("template name does not fit the index: " +
                                        names[i].toStdString());
        out += "No=" + std::to_string(i + 1) + "#FName=" + name +
               "#FType=1#X1=0#Y1=0#X2=0#Y2=0#X3=0#Y3=0\r\n";
    }
    return out;
}

// The tree is created first so that each later write finds its folder. Join(root, "") makes the
// root itself.
void GenerateDemo(const std::string& root) {
    for (const char* dir :
         {"", "Data", "System", "Skin", "Temp", "pictures", "help", "printer/Skin",
          "printer/sample", "printer/help"})
        MakeDir(Join(root, dir));

    // Sample photographs, each drawn once and used wherever it fits.
    const QImage lake = DrawScene(Scene::Lake, 1024, 768, 7);
    const QImage lighthouse = DrawScene(Scene::Lighthouse, 768, 1024, 7);
    const QImage portrait = DrawStickerPortrait(320, 240);
    WriteFile(Join(root, "printer/sample/sample01.jpg"), Jpeg(lake));
    WriteFile(Join(root, "printer/sample/sample02.jpg"), Jpeg(lighthouse));

    // Thumbnail sizes keep each kind's shape, all 4:3: 68 x 51 for landscape, 51 x 68 for portrait
    // and 72 x 54 for stickers.
    WriteTemplateSet(root, "MvFrameH", FrameSet(FrameKind::Landscape, lake, 68, 51));
    WriteTemplateSet(root, "MvFrameS", FrameSet(FrameKind::Portrait, lighthouse, 51, 68));
    WriteTemplateSet(root, "MvStamp", StampSet());
    WriteTemplateSet(root, "MvSticker", FrameSet(FrameKind::Sticker, portrait, 72, 54));
    // The effect index is a container holding only Main.txt, with no pictures.
    mv::WriteContainer(Join(root, "System/MvEffectDll.Dll"),
                       {{"Main.txt", Bytes(IndexText(EffectNames()))}});

    WriteSkins(root);

    std::vector<mv::ContainerEntry> samples;
    // Six scenes with their seeds, stored as 01.jpg to 06.jpg at 640 x 480.
    const std::pair<Scene, uint32_t> sampleScenes[6] = {
        {Scene::Lake, 3},   {Scene::Flowers, 9},    {Scene::CityDusk, 5},
        {Scene::Meadow, 4}, {Scene::Lighthouse, 6}, {Scene::LakeSunset, 8}};
    for (int i = 0; i < 6; ++i)
        samples.push_back(
            {TwoDigits(i + 1) + ".jpg",
             Jpeg(DrawScene(sampleScenes[i].first, 640, 480, sampleScenes[i].second))});
    mv::WriteContainer(Join(root, "Data/MirvaneSample.vlix"), samples);

    // The photo-sticker sample; the studio's first start builds its canvas from the copy.
    const std::vector<uint8_t> sticker = mv::EncodeBmp24(ToBitmap24(portrait));
    WriteFile(Join(root, "Temp/Sample.bmp"), sticker);
    WriteFile(Join(root, "Temp/DTTtemp.bmp"), sticker);
    WriteFile(Join(root, "TXSample.jpg"), Jpeg(DrawScene(Scene::Flowers, 320, 240, 2)));

    // The studio needs a picture list at start; never clobber one the user already has.
    const std::string list = Join(root, "SelectFile.txt");
    if (!QFileInfo::exists(QString::fromStdString(list))) {
        // A size of 0 writes an empty file; the one-byte array only gives the call a valid
        // pointer.
        static const uint8_t none[1] = {0};
        mv::WriteFileAtomic(list, none, 0);
    }

    // Full-size pictures at quality 92, each with its own scene, size and seed.
    const struct {
        const char* file;
        Scene scene;
        int w, h;
        uint32_t seed;
    } pictures[5] = {{"pictures/lake-sunset.jpg", Scene::LakeSunset, 1024, 768, 11},
                     {"pictures/city-dusk.jpg", Scene::CityDusk, 1024, 768, 12},
                     {"pictures/cosmos.jpg", Scene::Flowers, 1024, 768, 13},
                     {"pictures/alpine-meadow.jpg", Scene::Meadow, 1024, 768, 14},
                     {"pictures/lighthouse.jpg", Scene::Lighthouse, 768, 1024, 15}};
    for (const auto& p : pictures)
        WriteFile(Join(root, p.file), Jpeg(DrawScene(p.scene, p.w, p.h, p.seed), 92));

    // Each program gets its help page in its own help folder.
    WriteResource(QStringLiteral(":/help/studio.html"), Join(root, "help/help.html"));
    WriteResource(QStringLiteral(":/help/printer.html"), Join(root, "printer/help/help.html"));
}

}  // namespace demo
