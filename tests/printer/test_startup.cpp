// Start-up of the print program: the list file, the samples, the printer and the record.
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "core/container.h"
#include "core/handofflist.h"
#include "platform/inifile.h"
#include "platform/programfolder.h"
#include "printer/printmap.h"
#include "printer/printmapsize.h"
#include "printerfixture.h"
#include "tests/programcopy.h"
#include "tests/qttextprobe.h"
#include "platform/theme.h"

namespace mv::testing {
namespace {

// Returns the names of the laid-out pictures in page order.
QStringList Names(const TFrmPrinterMain& f) {
    QStringList names;
    for (const PagePicture& p : f.Pictures()) names << p.name;
    return names;
}

// Installed as the studio installs it: the print program in the folder "printer" of the
// studio's folder, which is the work folder here.
class InstalledTest : public PrinterTest {
  protected:
    // The program folder is "printer/" under the work folder, so a list written to the work folder
    // sits in the studio's folder. An empty startFolder is passed on as it is.
    TestForm& StartInstalled(QStringList args, PrinterDevice* printer = nullptr,
                             const QString& startFolder = {}) {
        // The folder must exist before the form is built with it as its program folder.
        QDir().mkpath(Path("printer"));
        // Assigning form_ destroys any earlier form, which is why the loops reset it between
        // cases.
        form_ = std::make_unique<TestForm>(printer ? printer : &printer_, std::move(args),
                                           Path("printer/"), startFolder);
        form_->show();
        form_->FormCreate();
        return *form_;
    }
};

// A zero-byte inMessage is never checked, because a case with no message skips the text test. kept
// left false means the list must be gone after start.
struct ListCase {
    const char* name;
    QByteArray list;
    QStringList pictures;
    int skin, hue;          // as read (-1: none)
    int themeHue;           // hue the theme engine ended with
    int messages;           // message boxes shown
    const char* inMessage;  // text one message holds
    bool kept = false;      // the list file is left where it was
};

// Each case writes OpenList.txt and starts a fresh form. The canvas of 3975 x 2887 and the layout
// page of 3990 x 2892 are the same whatever the list held.
TEST_F(InstalledTest, ReadsTheListFileAndDeletesIt) {
    WriteJpeg(Path("a.jpg"), 32, 24, 0xFF0000);
    WriteBmp(Path("图片 二.bmp"), 20, 10, 0x00FF00);
    QDir().mkpath(Path("sub"));
    WriteJpeg(Path("sub/c=d.jpg"), 16, 16, 0x0000FF);
    // The Chinese picture is listed by its absolute path in UTF-8, to test a non-ASCII path with a
    // blank in it.
    const QByteArray chinese = Path("图片 二.bmp").toUtf8();
    const ListCase cases[] = {
        {"two pictures", "Skin=4\r\nTemp=60\r\na.jpg\r\nsub/c=d.jpg\r\n", {"a.jpg", "c=d.jpg"}, 4, 60, 60, 0, ""},
        {"header only", "Skin=2\r\nTemp=30\r\n", {}, 2, 30, 30, 0, ""},
        {"names by position, not the studio's header: kept", "Temp=2\r\nSkin=30\r\n", {}, 2, 30, 30, 1,
         "OpenList.txt", true},
        {"minus one gives the default skin", "Skin=-1\r\nTemp=-1\r\n", {}, -1, -1, 120, 0, ""},
        {"LF, chinese path, blank line, missing picture between two good ones",
         "Skin=1\nTemp=90\n" + chinese + "\n\nmissing.jpg\na.jpg\n", {"图片 二.bmp", "a.jpg"}, 1, 90, 90, 1,
         "missing.jpg"},
        {"CR only", "Skin=0\rTemp=0\ra.jpg\r", {"a.jpg"}, 0, 0, 0, 0, ""},
        {"bad header: message, default skin, pictures still load", "Skin=x\r\nTemp=0\r\na.jpg\r\n",
         {"a.jpg"}, -1, -1, 120, 1, "“Skin=x”中的“x”不是整数", true},
        {"no number at all", "Skin=1\r\nTemp=\r\n", {}, -1, -1, 120, 1, "“Temp=”的“=”后面没有整数", true},
        {"one line", "Skin=3\r\n", {}, -1, -1, 120, 1, "OpenList.txt", true},
        {"pictures by content, not by name", "Skin=0\r\nTemp=0\r\njpeg named.bmp\r\n", {"jpeg named.bmp"}, 0, 0,
         0, 0, ""},
        {"damaged picture named with its reason", "Skin=0\r\nTemp=0\r\nbad.jpg\r\nnote.txt\r\n", {}, 0, 0, 0, 1,
         "Unknown picture format"},
    };
    // These files are written once, before the loop: two text files under picture names and a real
    // JPEG named .bmp.
    WriteList("not a jpeg", "bad.jpg");
    WriteList("text", "note.txt");
    WriteJpeg(Path("jpeg named.bmp"), 8, 8, 0x808080);
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        WriteList(c.list);
        TFrmPrinterMain& f = StartInstalled({"OpenList.txt"});
        EXPECT_EQ(Names(f), c.pictures);
        EXPECT_EQ(f.TeList_Map->count(), c.pictures.size());
        EXPECT_EQ(f.FSkinIndex, c.skin);
        EXPECT_EQ(f.FSkinHue, c.hue);
        // The theme hue is 120 whenever no hue was read, as with -1 or a bad header.
        EXPECT_EQ(f.TeEng_Main->deltaHue(), c.themeHue);
        EXPECT_TRUE(f.TeEng_Main->hasTheme());
        EXPECT_EQ(QFile::exists(Path("OpenList.txt")), c.kept);
        ASSERT_EQ(messages_.size(), c.messages) << messages_.join("\n").toStdString();
        if (c.messages) {
            EXPECT_TRUE(messages_.join("\n").contains(QString::fromUtf8(c.inMessage)))
                << messages_.join("\n").toStdString();
        }
        EXPECT_EQ(f.ImgView->canvasSize(), QSize(3975, 2887));
        // The layout page is 15 x 5 larger than the canvas.
        EXPECT_EQ(QSize(f.FLayoutPageWidth, f.FLayoutPageHeight), QSize(3990, 2892));
        // The form is destroyed before the next case so that the next start reads the new list.
        form_.reset();
    }
    // The last case: both failures in one message, each with its file.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("bad.jpg") && messages_[0].contains("note.txt"))
        << messages_[0].toStdString();
}

// Adds a file reader and helpers that show a real message box and measure it.
class StartTest : public InstalledTest {
  protected:
    QByteArray Bytes(const QString& name) const {
        QFile f(Path(name));
        // "<missing>" lets a comparison tell a deleted file from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The real box for a text, as the program shows it on this screen: its frame.
    QRect ShownBox(const QString& text) {
        // With the hook removed, notice shows a real QMessageBox.
        MessageBox::setHook(nullptr);
        QRect frame;
        // The zero-delay timer fires once an event loop runs, which is the box's modal loop inside
        // notice. It records the frame and closes the box with its first button.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                frame = box->frameGeometry();
                box->buttons().first()->click();
            }
        });
        MessageBox::notice(nullptr, text);
        // Puts back a hook that records each text and answers OK, so later boxes in the test are
        // collected instead of shown.
        MessageBox::setHook([this](MessageBox::Kind, const QString& t) {
            messages_ << t;
            return MessageBox::kOk;
        });
        // The frame stays empty if no modal box was found.
        return frame;
    }
    // The box is compared with the primary screen's available area, not its full size.
    void ExpectFitsTheScreen(const QString& text) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect box = ShownBox(text);
        EXPECT_FALSE(box.isEmpty());
        EXPECT_LE(box.width(), screen.width()) << box.width();
        EXPECT_LE(box.height(), screen.height()) << box.height();
    }
};

// A file is deleted only when it is OpenList.txt with the hand-off header. Any other file stays
// byte for byte, and one box names it and says why.
TEST_F(StartTest, OnlyTheStudiosOwnListIsDeleted) {
    WriteJpeg(Path("a.jpg"), 32, 24, 0xFF0000);
    WriteJpeg(Path("photo.jpg"), 64, 48, 0x00FF00);
    QByteArray large = "Skin=0\r\nTemp=0\r\n";
    // The header plus kMaxHandOffListBytes bytes makes the file larger than the limit by the
    // header's length.
    large.append(QByteArray(int(kMaxHandOffListBytes), 'a'));
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;  // empty: the file is already there
        bool deleted;
        int pictures;
        const char* inMessage;  // empty: no message
    } cases[] = {
        {"hand-off header", "OpenList.txt", "Skin=3\r\nTemp=30\r\na.jpg\r\n", true, 1, ""},
        {"a picture (binary)", "photo.jpg", "", false, 0, "零字节"},
        {"text that is not UTF-8", "latin1.txt", "Skin=0\r\nTemp=0\r\ncaf\xE9.jpg\r\n", false, 0,
         "不是 UTF-8 文本"},
        {"larger than any list", "big.txt", large, false, 0, "打印列表不会这么大"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        // Empty bytes mean the photo written above is used as it is.
        if (!c.bytes.isEmpty()) WriteList(c.bytes, c.file);
        // A snapshot taken before start, so that a kept file can be checked as unchanged.
        const QByteArray before = Bytes(c.file);
        TFrmPrinterMain& f = StartInstalled({c.file});
        EXPECT_EQ(QFile::exists(Path(c.file)), !c.deleted);
        if (!c.deleted) {
            EXPECT_EQ(Bytes(c.file), before);
        }
        EXPECT_EQ(f.Pictures().size(), static_cast<std::size_t>(c.pictures));
        if (*c.inMessage) {
            // One box that names the file and says why.
            ASSERT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
            EXPECT_TRUE(messages_[0].contains(c.file)) << messages_[0].toStdString();
            EXPECT_TRUE(messages_[0].contains(QString::fromUtf8(c.inMessage))) << messages_[0].toStdString();
        } else {
            EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        }
        form_.reset();
    }
}

// Lines 1 and 2 decide what the file is: the studio's list, pictures listed by hand (every
// line laid out) or another program's settings (nothing read). Nothing listed goes unsaid.
TEST_F(StartTest, WhatAListHoldsIsLaidOutOrNamed) {
    // Three pictures in the work folder and one in "sub" whose name holds "=", so that a
    // "key=value" shape alone cannot mark a settings line.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WriteJpeg(Path(name), 32, 24, 0x336699);
    QDir().mkpath(Path("sub"));
    WriteJpeg(Path("sub/c=d.jpg"), 16, 16, 0x0000FF);
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        QStringList pictures;
        int skin, themeHue;
        bool deleted;
        QStringList inMessage;  // empty: no message
        const char* notInMessage = "";
    } cases[] = {
        {"the studio's list", "OpenList.txt", "Skin=3\r\nTemp=30\r\na.jpg\r\nb.jpg\r\n", {"a.jpg", "b.jpg"}, 3,
         30, true, {}},
        {"pictures without a header, default skin", "pictures.txt", "a.jpg\r\nb.jpg\r\nc.jpg\r\n",
         {"a.jpg", "b.jpg", "c.jpg"}, -1, 120, false, {}},
        {"a picture named with =", "pictures.txt", "sub/c=d.jpg\r\na.jpg\r\n", {"c=d.jpg", "a.jpg"}, -1, 120,
         false, {}},
        {"a missing picture on line 1 is named", "pictures.txt", "gone.jpg\r\nb.jpg\r\n", {"b.jpg"}, -1, 120,
         false, {"gone.jpg"}},
        {"key=number settings: no picture, no skin of its numbers", "settings.ini",
         "Width=800\r\nHeight=600\r\nName=foo\r\n", {}, -1, 120, false,
         {"settings.ini", "第 1 行“Width=800”", "第 1、2 行应为 Skin= 和 Temp="}, "Name=foo"},
        {"settings under a section", "app.ini", "[Window]\r\nTop=20\r\nb.jpg\r\n", {}, -1, 120, false,
         {"app.ini", "第 2 行“Top=20”"}, "b.jpg"},
        {"header without Temp: the pictures beside it are laid out", "OpenList.txt",
         "Skin=3\r\nb.jpg\r\nc.jpg\r\n", {"b.jpg", "c.jpg"}, -1, 120, false,
         {"打印列表文件“OpenList.txt”的皮肤设置无法读取：只有“Skin=3”一行，需要 Skin= 和 Temp= 两行。"}},
        {"a setting beside a lone header line", "OpenList.txt", "Temp=30\r\nWidth=800\r\na.jpg\r\n", {"a.jpg"},
         -1, 120, false, {"只有“Temp=30”一行", "；“Width=800”不是 Skin= 或 Temp= 行"}},
        {"after the studio's header every line is a picture", "OpenList.txt",
         "Skin=1\r\nTemp=60\r\na.jpg\r\nName=foo\r\n", {"a.jpg"}, 1, 60, true, {"Name=foo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        WriteList(c.bytes, c.file);
        TFrmPrinterMain& f = StartInstalled({c.file});
        // The names are compared as joined strings so that a failure prints both lists readably.
        EXPECT_EQ(Names(f).join(", ").toStdString(), c.pictures.join(", ").toStdString());
        EXPECT_EQ(f.FSkinIndex, c.skin);
        EXPECT_EQ(f.TeEng_Main->deltaHue(), c.themeHue);
        EXPECT_EQ(QFile::exists(Path(c.file)), !c.deleted);
        if (c.inMessage.isEmpty()) {
            EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        } else {
            ASSERT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
            for (const QString& part : c.inMessage)
                EXPECT_TRUE(messages_[0].contains(part)) << part.toStdString() << " in " << messages_[0].toStdString();
            if (*c.notInMessage) {
                EXPECT_FALSE(messages_[0].contains(c.notInMessage)) << messages_[0].toStdString();
            }
        }
        form_.reset();
        // The list is removed so that no case's file lingers into the next.
        QFile::remove(Path(c.file));
    }
}

// A hundred missing pictures: the box names the first ten in list order and counts the other 90.
TEST_F(StartTest, MessagesNameTenFilesCountTheRestAndFitTheScreen) {
    QByteArray list = "Skin=0\r\nTemp=0\r\n";
    for (int i = 0; i < 100; ++i) list += QByteArray("missing") + QByteArray::number(i) + ".jpg\r\n";
    WriteList(list);
    StartInstalled({"OpenList.txt"});
    ASSERT_EQ(messages_.size(), 1);
    const QStringList lines = messages_[0].split('\n');
    // Twelve lines: the heading, ten entries and the count line.
    ASSERT_EQ(lines.size(), 12) << messages_[0].toStdString();
    EXPECT_EQ(lines[0], "以下图片无法打开：");
    EXPECT_TRUE(lines[1].contains("/missing0.jpg：文件不存在（")) << lines[1].toStdString();
    EXPECT_TRUE(lines[10].contains("/missing9.jpg：文件不存在（")) << lines[10].toStdString();
    EXPECT_EQ(lines[11], "……另有 90 个文件无法读取");
    // The real box for this text must fit the screen.
    ExpectFitsTheScreen(messages_[0]);
}

// Each entry keeps the file's name and why, said in Chinese with the system's words after
// it; only a long folder gives way.
TEST_F(StartTest, PicturesThatCannotBeReadAreNamedWithTheirReason) {
    // The "gone" folder does not exist, and its 40 repeated long names make a path far longer than
    // a screen line.
    const QString deep = Path("gone") + QString("/很长的文件夹名字").repeated(40) + "/nope.jpg";
    WriteList("not a picture", "note  two.jpg");
    WriteJpeg(Path("whole.jpg"), 64, 48, 0x336699);
    QFile whole(Path("whole.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The whole JPEG less its last 200 bytes gives a picture cut short.
    WriteList(whole.readAll().chopped(200), "cut.jpg");
    // The list order fixes the entry order: the deep path first, then the text file, then the cut
    // picture.
    WriteList("Skin=0\r\nTemp=0\r\n" + deep.toUtf8() + "\r\nnote  two.jpg\r\ncut.jpg\r\n");
    StartInstalled({"OpenList.txt"});
    ASSERT_EQ(messages_.size(), 1);
    const QStringList lines = messages_[0].split('\n');
    // The heading and three entries.
    ASSERT_EQ(lines.size(), 4) << messages_[0].toStdString();
    const struct {
        const char* name;
        const char* tail;  // the entry's name and reason
    } cases[] = {
        {"a long path in a missing folder", "/nope.jpg：文件不存在（"},
        {"text named as a picture, two blanks in its name",
         "/note  two.jpg：不是图片，或文件不完整（Unknown picture format）"},
        {"a picture cut short", "/cut.jpg：不是图片，或文件不完整（JPEG error"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(lines[i + 1].contains(QString::fromUtf8(cases[i].tail))) << lines[i + 1].toStdString();
        // Every entry begins with '/', so even the shortened path keeps its start.
        EXPECT_TRUE(lines[i + 1].startsWith('/')) << lines[i + 1].toStdString();
    }
    // The long folder is cut in the middle.
    EXPECT_LT(lines[1].size(), deep.size());
    EXPECT_TRUE(lines[1].contains("…")) << lines[1].toStdString();
    ExpectFitsTheScreen(messages_[0]);
}

// Only the studio's own hand-off in the studio's folder is removed. Every other list stays,
// and a relative line of it finds its picture beside the list before the folder the program
// was started in (here the studio's folder).
TEST_F(StartTest, OnlyTheStudiosHandOffIsRemovedAndOtherListsLookBesideThemselves) {
    ASSERT_TRUE(QDir().mkpath(Path("lists")));
    WriteJpeg(Path("both.jpg"), 32, 24, 0xFF0000);
    WriteJpeg(Path("lists/both.jpg"), 16, 12, 0x00FF00);
    WriteJpeg(Path("start.jpg"), 8, 8, 0x0000FF);
    const QByteArray studio = "Skin=3\r\nTemp=60\r\nboth.jpg\r\nstart.jpg\r\n";
    // UTF-16 little-endian with its byte-order mark: each ASCII character followed by a zero byte.
    QByteArray utf16 = "\xFF\xFE";
    for (const QChar c : QString::fromLatin1(studio)) utf16.append(char(c.unicode())).append('\0');
    // The files both.jpg and start.jpg sit in the work folder; lists/ holds only its own both.jpg.
    // "beside" therefore takes both.jpg next to the list and falls back to the work folder for
    // start.jpg.
    const QStringList inStudio = {Path("both.jpg"), Path("start.jpg")},
                      beside = {Path("lists/both.jpg"), Path("start.jpg")};
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        bool removed;
        QStringList paths;
        int hue;
    } cases[] = {
        {"the studio's hand-off", "OpenList.txt", studio, true, inStudio, 60},
        {"the same text elsewhere", "lists/OpenList.txt", studio, false, beside, 60},
        {"the same text under another name", "lists/skin.txt", studio, false, beside, 60},
        {"another name in the studio's folder", "skin.txt", studio, false, inStudio, 60},
        {"UTF-16 with the header", "lists/skin.txt", utf16, false, beside, 60},
        {"no header", "lists/pictures.txt", "both.jpg\r\nstart.jpg\r\n", false, beside, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        WriteList(c.bytes, c.file);
        TFrmPrinterMain& f = StartInstalled({c.file});
        QStringList paths;
        for (const PagePicture& p : f.Pictures()) paths << p.path;
        EXPECT_EQ(paths, c.paths);
        EXPECT_EQ(f.TeEng_Main->deltaHue(), c.hue);
        // A removed file reads as "<missing>"; a kept one must hold exactly what was written.
        EXPECT_EQ(Bytes(c.file), c.removed ? QByteArray("<missing>") : c.bytes);
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        form_.reset();
        QFile::remove(Path(c.file));
    }
}

// The photo is named as the list: it is refused with one box, the file is untouched and no skin is
// read from it.
TEST_F(StartTest, APictureGivenAsTheListIsRefusedAtOnceWithABoxThatFits) {
    // A large noisy JPEG: every byte sequence of it once became a "picture line".
    Bitmap24 noise(1600, 1200);
    uint32_t seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setRgb(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    WriteJpegFile(QFile::encodeName(Path("photo.jpg")).toStdString(), noise);
    const QByteArray before = Bytes("photo.jpg");
    // Uses PrinterTest's Start, not the installed layout.
    TFrmPrinterMain& f = Start({"photo.jpg"});
    EXPECT_TRUE(f.Pictures().empty());
    EXPECT_EQ(Bytes("photo.jpg"), before);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith("“photo.jpg”不是打印列表文件")) << messages_[0].toStdString();
    ExpectFitsTheScreen(messages_[0]);
    // Default skin: nothing of the file was read.
    EXPECT_TRUE(f.TeEng_Main->hasTheme());
    EXPECT_EQ(f.TeEng_Main->deltaHue(), 120);
}

// A list path that does not exist gives one box naming it and still starts with the default skin.
TEST_F(StartTest, AMissingListStillGivesTheDefaultSkin) {
    TFrmPrinterMain& f = Start({"gone.txt"});
    EXPECT_TRUE(f.Pictures().empty());
    EXPECT_TRUE(f.TeEng_Main->hasTheme());
    EXPECT_EQ(f.TeEng_Main->deltaHue(), 120);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("/gone.txt：文件不存在（")) << messages_[0].toStdString();
}

// Every name the demo help page shows in bold or in Chinese quotes must be a caption of one of the
// three windows, a sheet tab, or an entry of elsewhere.
TEST_F(StartTest, TheHelpPageNamesOnlyCaptionsTheWindowsShow) {
    QFile page(QStringLiteral(DEMO_MASTER "/printer/help/help.html"));
    // The test is skipped when the demo help page is absent.
    if (!page.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no demo help page at " DEMO_MASTER;
    const QString html = QString::fromUtf8(page.readAll());
    TFrmPrinterMain& f = Start();
    QStringList captions;
    for (QWidget* window : {static_cast<QWidget*>(&f), static_cast<QWidget*>(f.FrmPrintMap),
                            static_cast<QWidget*>(f.FrmPrintMapSize)}) {
        captions << window->windowTitle();
        for (auto* b : window->findChildren<QAbstractButton*>()) captions << b->text();
        for (auto* l : window->findChildren<QLabel*>()) captions << l->text();
        for (auto* g : window->findChildren<QGroupBox*>()) captions << g->title();
        for (auto* c : window->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i) captions << c->itemText(i);
    }
    for (int i = 0; i < f.TePageCon->count(); ++i) captions << f.TePageCon->tabText(i);
    // Named on the page but not controls of this program: the studio's sheets and buttons,
    // and the status bar's texts with their values left out.
    const QStringList elsewhere = {"数码相片处理", "大头贴DIY", "保存", "全屏", "当前打印机为：…",
                                   "打印分辨率为：…dpi", "X：… Y:… 长:… 宽:…",
                                   "没有发现能够使用的打印机"};
    // Group 1 captures bold text and group 2 quoted text; one of them is always empty.
    static const QRegularExpression named("<b>([^<]+)</b>|“([^”]+)”");
    QStringList unknown;
    for (auto it = named.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        if (!captions.contains(name) && !elsewhere.contains(name)) unknown << name;
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(", ").toStdString();
    // The status bar's texts as the page shows them.
    EXPECT_TRUE(f.TeSatBar_Panel1->text().startsWith("当前打印机为："));
    EXPECT_TRUE(f.TeSatBar_Panel3->text().startsWith("X："));
}

TEST_F(StartTest, TheMainWindowIsAWindowToAssistiveToolsNamedByItsCaption) {
    TFrmPrinterMain& f = Start();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f);
    ASSERT_NE(window, nullptr);
    // The form reports the Window role and its caption as its name.
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Mirvane2.0 Tavoset");
}

// A skin index beyond the container falls back to entry 0, and the hue wraps into 0..359: 390
// gives 30 and -30 gives 330.
TEST_F(PrinterTest, SkinStyleComesFromTheListAndOutOfRangeFallsBackToEntryZero) {
    if (!QFile::exists("Skin/Skin.vlix")) GTEST_SKIP() << "no demo skin container at " DEMO_MASTER;
    const Tmirvane skins("Skin/Skin.vlix");
    // The expected theme is the entry parsed from the container and put through ShiftHue with 0;
    // each case then shifts it by its own hue.
    auto ThemeOf = [&](int index) {
        skins.ExtractToFile(index, "entry.thm");
        QFile file("entry.thm");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ShiftHue(ParseTheme(file.readAll(), "entry.thm"), 0);
    };
    struct {
        QByteArray list;
        int entry, hue;
    } cases[] = {{"Skin=4\r\nTemp=60\r\n", 4, 60},
                 {"Skin=99\r\nTemp=30\r\n", 0, 30},
                 {"Skin=2\r\nTemp=390\r\n", 2, 30},
                 {"Skin=2\r\nTemp=-30\r\n", 2, 330}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        WriteList(c.list);
        TFrmPrinterMain& f = Start({"OpenList.txt"});
        EXPECT_EQ(f.TeEng_Main->deltaHue(), c.hue);
        EXPECT_EQ(f.TeEng_Main->theme(), ShiftHue(ThemeOf(c.entry), c.hue));
        // The container is read, never written; no theme file is left in the folder.
        EXPECT_FALSE(QFile::exists("Skin/temp.vlix"));
        form_.reset();
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// With no argument the two samples load, a list in the folder stays untouched, and the hue is the
// default 120.
TEST_F(PrinterTest, WithoutArgumentShowsTheSamplesAndLeavesAListAlone) {
    WriteList("Skin=4\r\nTemp=60\r\n");
    TFrmPrinterMain& f = Start();
    EXPECT_EQ(Names(f), QStringList({"sample01.jpg", "sample02.jpg"}));
    EXPECT_TRUE(QFile::exists(Path("OpenList.txt")));
    EXPECT_EQ(f.TeEng_Main->deltaHue(), 120);
    EXPECT_TRUE(f.TeChkBox_Show->isChecked());
    EXPECT_TRUE(messages_.isEmpty());
}

// Started from another folder: the samples and the skin come from the program's own folder;
// a relative list path and the list's relative lines (not beside the list) from the folder it
// was started in. A list there is the user's: it stays.
TEST_F(PrinterTest, StartedFromAnotherFolderReadsEachPathWhereItBelongs) {
    if (!QFile::exists("Skin/Skin.vlix")) GTEST_SKIP() << "no demo skin container at " DEMO_MASTER;
    // The start folder is a temporary folder beside the work folder, not inside it.
    QTemporaryDir started(QFileInfo(work_.path()).absolutePath() + "/started-XXXXXX");
    ASSERT_TRUE(started.isValid());
    const QString from = started.path() + "/";
    ASSERT_TRUE(QDir(from).mkpath("lists") && QDir(from).mkpath("pics"));
    WriteJpeg(from + "pics/a.jpg", 32, 24, 0xFF0000);
    WriteJpeg(Path("b.jpg"), 16, 16, 0x00FF00);
    const struct {
        const char* name;
        QStringList args;
        QStringList pictures;
        int hue;
    } cases[] = {
        {"no list: the samples", {}, {"sample01.jpg", "sample02.jpg"}, 120},
        {"relative list, relative and absolute lines", {"lists/OpenList.txt"},
         {"a.jpg", "b.jpg"}, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        QFile list(from + "lists/OpenList.txt");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // One relative line, found under the start folder rather than beside the list in lists/,
        // and one absolute line.
        list.write("Skin=3\r\nTemp=60\r\npics/a.jpg\r\n" + Path("b.jpg").toUtf8() + "\r\n");
        list.close();
        ASSERT_TRUE(QDir::setCurrent(from));
        // Returns the folder the process was in, which the form then gets as its start folder.
        const QString startFolder = EnterProgramFolder(work_.path());
        EXPECT_EQ(QFileInfo(startFolder).canonicalFilePath(), QFileInfo(from).canonicalFilePath());
        form_ = std::make_unique<TestForm>(&printer_, c.args, work_.path() + "/", startFolder);
        form_->show();
        form_->FormCreate();
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
        EXPECT_EQ(Names(*form_), c.pictures);
        EXPECT_TRUE(form_->TeEng_Main->hasTheme());
        EXPECT_EQ(form_->TeEng_Main->deltaHue(), c.hue);
        EXPECT_TRUE(QFile::exists(from + "lists/OpenList.txt"));
        // Hidden entries are included, so any file the program left in the start folder would
        // show.
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        QStringList holds;
        while (it.hasNext()) holds << QDir(from).relativeFilePath(it.next());
        holds.sort();
        // Only what the test itself wrote: the list stays and nothing is added.
        EXPECT_EQ(holds, QStringList({"lists", "lists/OpenList.txt", "pics", "pics/a.jpg"}));
        form_.reset();
    }
}

// A default name that is empty or not installed falls back to the first printer, Office.
TEST_F(PrinterTest, PrinterPanelsNameThePrinterThatPrints) {
    struct {
        QStringList names;
        QString def;
        QString panel1, panel2;
    } cases[] = {
        {{"Office", "PDF"}, "PDF", "当前打印机为：PDF", "打印分辨率为：1200dpi"},
        {{"Office", "PDF"}, "", "当前打印机为：Office", "打印分辨率为：600dpi"},
        {{"Office", "PDF"}, "Gone", "当前打印机为：Office", "打印分辨率为：600dpi"},
        {{}, "", "没有发现能够使用的打印机", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel1.toStdString());
        FakePrinter printer;
        // Keeps only the models named by the case.
        std::erase_if(printer.printers, [&](const FakePrinter::Model& m) { return !c.names.contains(m.name); });
        printer.defaultName = c.def;
        TFrmPrinterMain& f = Start({}, &printer);
        EXPECT_EQ(f.TeSatBar_Panel1->text(), c.panel1);
        EXPECT_EQ(f.TeSatBar_Panel2->text(), c.panel2);
        // FHasPrinter follows whether any printer is left.
        EXPECT_EQ(f.FHasPrinter, !c.names.isEmpty());
        form_.reset();
    }
}

// Without a printer the hand-off is still read and deleted, and no box is shown.
TEST_F(InstalledTest, NoPrinterStillReadsAndDeletesTheList) {
    WriteJpeg(Path("a.jpg"), 32, 24, 0xFF0000);
    WriteList("Skin=0\r\nTemp=0\r\na.jpg\r\n");
    FakePrinter none;
    none.printers.clear();
    TFrmPrinterMain& f = StartInstalled({"OpenList.txt"}, &none);
    EXPECT_EQ(Names(f), QStringList({"a.jpg"}));
    EXPECT_FALSE(QFile::exists(Path("OpenList.txt")));
    EXPECT_EQ(f.TeSatBar_Panel1->text(), "没有发现能够使用的打印机");
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(PrinterTest, ScreenWidthChoosesScaleAndWindowSize) {
    struct {
        QSize screen;
        double scale;
        QSize window;
    } cases[] = {{{1024, 768}, 0.15, {873, 634}}, {{1023, 768}, 0.13, {800, 560}},
                 {{1920, 1080}, 0.15, {873, 634}}};
    for (const auto& c : cases) {
        ScreenInfo::setOverride(c.screen);
        TFrmPrinterMain& f = Start();
        EXPECT_DOUBLE_EQ(f.FViewScale, c.scale);
        EXPECT_DOUBLE_EQ(f.ImgView->scale(), c.scale);
        // Minimum and maximum equal to the size mean the window cannot be resized.
        EXPECT_EQ(f.size(), c.window);
        EXPECT_EQ(f.minimumSize(), c.window);
        EXPECT_EQ(f.maximumSize(), c.window);
        form_.reset();
    }
}

TEST_F(PrinterTest, RecordsVersionAndFolderAndTwoStartsAreIndependent) {
    TFrmPrinterMain& f = Start();
    // The record is an INI file under the work folder's config tree; it holds the version and the
    // program folder with its trailing slash.
    IniFile record(work_.path() + "/config/Mirvane/registry/HKEY_LOCAL_MACHINE.ini");
    EXPECT_EQ(record.readString("SOFTWARE/Mirvane/2.0/Printer", "Ver", ""), "2.000");
    EXPECT_EQ(record.readString("SOFTWARE/Mirvane/2.0/Printer", "Path", ""), work_.path() + "/");
    EXPECT_EQ(f.windowTitle(), "Mirvane2.0 Tavoset");
    // A second form on the same printer and folder loads its own samples.
    TestForm second(&printer_, {}, work_.path() + "/");
    second.show();
    second.FormCreate();
    EXPECT_EQ(second.Pictures().size(), 2u);
    EXPECT_EQ(f.Pictures().size(), 2u);
    // Different layer objects: the two forms share no pictures.
    EXPECT_NE(second.Pictures()[0].layer, f.Pictures()[0].layer);
}

}  // namespace
}  // namespace mv::testing

namespace mv::testing {
namespace {

// Every toolbar button shows its caption as both text and tooltip, with an icon beside the text.
TEST_F(PrinterTest, ToolBarSheetsAndPanelsCarryTheirCaptions) {
    TFrmPrinterMain& f = Start();
    const std::pair<const char*, const char*> buttons[] = {
        {"Btn_NewPrint", "新建"}, {"Btn_OpenMap", "打开图片"}, {"TeSpeedButton3", "打印"},
        {"TeSpeedButton2", "主站"}, {"TeSpeedButton1", "帮助"}};
    for (auto [name, caption] : buttons) {
        auto* b = f.findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), caption);
        EXPECT_EQ(b->toolTip(), caption);
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_NE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    QStringList tabs;
    for (int i = 0; i < f.TePageCon->count(); ++i)
        if (f.TePageCon->isTabVisible(i)) tabs << f.TePageCon->tabText(i);
    // Only three tabs are visible at start; the partner sheet is hidden.
    EXPECT_EQ(tabs, QStringList({"打印编排", "主站", "帮助"}));
    EXPECT_EQ(f.TePageCon->currentWidget(), f.TeSht_PrintEdit);
    EXPECT_EQ(f.TeGBox_MapInfo->title(), "图层管理");
    EXPECT_EQ(f.TeList_Map->item(0)->text(), "sample01.jpg");
    // The first status panel is a plain QLabel.
    EXPECT_EQ(f.TeSatBar_Panel1->metaObject()->className(), QByteArray("QLabel"));
}

}  // namespace
}  // namespace mv::testing

namespace mv::testing {
namespace {

// The skin makes the list's rows taller: the current entry of a long list must stay in sight,
// as it must when a picture is picked on the page or opened while the list is hidden.
TEST_F(PrinterTest, TheCurrentEntryOfALongListIsInSight) {
    if (!QFile::exists("Skin/Skin.vlix")) GTEST_SKIP() << "no demo skin container at " DEMO_MASTER;
    QByteArray list = "Skin=0\r\nTemp=0\r\n";
    for (int i = 0; i < 30; ++i) {
        // Names p00 to p29, padded to two digits so they sort in list order.
        const QString name = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        WriteJpeg(Path(name), 16, 12, 0x808080);
        list += name.toUtf8() + "\r\n";
    }
    WriteList(list);
    TFrmPrinterMain& f = Start({"OpenList.txt"});
    ASSERT_EQ(f.Pictures().size(), 30u);
    auto ExpectInSight = [&](int row) {
        // Pending events are processed first so that any scroll has taken effect.
        QApplication::processEvents();
        ASSERT_EQ(f.TeList_Map->currentRow(), row);
        // The list's row and the form's current picture must agree.
        EXPECT_EQ(f.CurrentIndex(), row);
        const QRect entry = f.TeList_Map->visualItemRect(f.TeList_Map->currentItem());
        EXPECT_TRUE(f.TeList_Map->viewport()->rect().contains(entry))
            << "entry at y " << entry.y() << ".." << entry.bottom() << ", list shows 0.."
            << f.TeList_Map->viewport()->height() - 1;
    };
    {
        SCOPED_TRACE("list of 30 read at start");
        // After loading, the last of the 30 entries is current.
        ExpectInSight(29);
    }
    {
        SCOPED_TRACE("a picture picked on the page with the right button");
        // The pictures stand 120 apart; the point sent is the middle of picture 27's rectangle, x
        // 3240..3340 and y 100..200.
        for (int i = 0; i < 30; ++i) f.Pictures()[i].layer->setLocation(QRectF(120 * i, 100, 100, 100));
        // Scrolling to the top first makes the list scroll back to show the picked entry.
        f.TeList_Map->scrollToTop();
        SendMouse(f.ImgView, QEvent::MouseButtonPress, QPointF(120 * 27 + 50, 150), Qt::RightButton);
        ExpectInSight(27);
    }
    {
        SCOPED_TRACE("a picture opened while the list is hidden");
        f.TeList_Map->scrollToTop();
        f.TePageCon->setCurrentWidget(f.TeSht_Web);
        // A picture added while the web sheet is current becomes entry 30, the 31st.
        f.AddListedPicture("p05.jpg");
        f.TePageCon->setCurrentWidget(f.TeSht_PrintEdit);
        ExpectInSight(30);
    }
}

// The real program in a copy of the demo installation, started from an empty folder: a box
// during the start-up would hold it; it ends at its first paint. A list given relative to that
// folder is read from there, with its relative lines, and kept: it is not the studio's.
TEST(PrinterProcess, StartsFromAnotherFolder) {
    const QString master = QStringLiteral(DEMO_MASTER);
    if (!QFile::exists(master + "/printer/Skin/Skin.vlix"))
        GTEST_SKIP() << "no demo installation at " DEMO_MASTER;
    // Runs once without a list and once with a list relative to the start folder.
    for (const bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "relative list" : "no list");
        ProgramCopy copy;
        // Installs a copy of the demo with the built printer program placed at
        // printer/MirvanePrinter.
        ASSERT_NO_FATAL_FAILURE(copy.Install(master, {{PRINTER_PATH, "printer/MirvanePrinter"}}));
        QStringList args;
        if (withList) {
            ASSERT_TRUE(QDir(copy.Started()).mkpath("lists") &&
                        QDir(copy.Started()).mkpath("pics"));
            WriteJpeg(copy.Started() + "pics/a.jpg", 32, 24, 0xFF0000);
            QFile list(copy.Started() + "lists/OpenList.txt");
            ASSERT_TRUE(list.open(QIODevice::WriteOnly));
            list.write("Skin=3\r\nTemp=60\r\npics/a.jpg\r\n");
            list.close();
            args << "lists/OpenList.txt";
        }
        const ProgramCopy::Outcome run = copy.Run("printer/MirvanePrinter", args);
        // An unfinished run means the start-up never reached its first paint.
        ASSERT_TRUE(run.finished) << "the start-up did not reach the window; a box held it?\n"
                                  << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // Without a list the start folder stays empty; with one, only what the test wrote is
        // there.
        EXPECT_EQ(copy.StartedHolds(),
                  withList ? QStringList({"lists", "lists/OpenList.txt", "pics", "pics/a.jpg"})
                           : QStringList());
    }
}

// Qt's own texts in the real program are Chinese: its main routine loads Qt's translation.
TEST(PrinterProcess, QtsOwnTextsSpeakChinese) {
    const QString master = QStringLiteral(DEMO_MASTER);
    if (!QFile::exists(master + "/printer/Skin/Skin.vlix"))
        GTEST_SKIP() << "no demo installation at " DEMO_MASTER;
    ProgramCopy copy;
    ASSERT_NO_FATAL_FAILURE(copy.Install(master, {{PRINTER_PATH, "printer/MirvanePrinter"}}));
    ProgramCopy::Outcome run;
    // Returns the Qt texts probed from the running program; run receives how the process ended.
    const QStringList texts = ProbedQtTexts(copy, "printer/MirvanePrinter", &run);
    ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
    ExpectChineseEditMenu(texts);
}

// As the studio starts it: in the studio's folder, the list and the flattened picture there.
TEST(PrinterProcess, TheStudiosHandOffIsReadInTheStudiosFolder) {
    const QString master = QStringLiteral(DEMO_MASTER);
    if (!QFile::exists(master + "/printer/Skin/Skin.vlix"))
        GTEST_SKIP() << "no demo installation at " DEMO_MASTER;
    ProgramCopy copy;
    ASSERT_NO_FATAL_FAILURE(copy.Install(master, {{PRINTER_PATH, "printer/MirvanePrinter"}}));
    WriteBmp(copy.Root() + "temp.bmp", 40, 30, 0x336699);
    QFile list(copy.Root() + "OpenList.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Skin=2\r\nTemp=30\r\ntemp.bmp\r\n");
    list.close();
    const ProgramCopy::Outcome run =
        copy.Run("printer/MirvanePrinter", {"OpenList.txt"}, copy.Root());
    ASSERT_TRUE(run.finished) << "the start-up did not reach the window; a box held it?\n"
                              << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The hand-off is deleted and the picture it named stays. No list appears in the program's own
    // folder.
    EXPECT_FALSE(QFile::exists(copy.Root() + "OpenList.txt"));
    EXPECT_TRUE(QFile::exists(copy.Root() + "temp.bmp"));
    EXPECT_FALSE(QFile::exists(copy.Root() + "printer/OpenList.txt"));
}

}  // namespace
}  // namespace mv::testing
