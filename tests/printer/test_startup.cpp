// Start-up of the print program: the list file, the samples, the printer and the record.
#include <QLabel>
#include <QListWidget>
#include <QGroupBox>
#include <QTabWidget>
#include <QToolButton>

#include "core/container.h"
#include "platform/inifile.h"
#include "printerfixture.h"
#include "platform/theme.h"

namespace mv::testing {
namespace {

QStringList Names(const TFrmPrinterMain& f) {
    QStringList names;
    for (const PagePicture& p : f.Pictures()) names << p.name;
    return names;
}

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

TEST_F(PrinterTest, ReadsTheListFileAndDeletesIt) {
    WriteJpeg(Path("a.jpg"), 32, 24, 0xFF0000);
    WriteBmp(Path("图片 二.bmp"), 20, 10, 0x00FF00);
    QDir().mkpath(Path("sub"));
    WriteJpeg(Path("sub/c=d.jpg"), 16, 16, 0x0000FF);
    const QByteArray chinese = Path("图片 二.bmp").toUtf8();
    const ListCase cases[] = {
        {"two pictures", "Skin=4\r\nTemp=60\r\na.jpg\r\nsub/c=d.jpg\r\n", {"a.jpg", "c=d.jpg"}, 4, 60, 60, 0, ""},
        {"header only", "Skin=2\r\nTemp=30\r\n", {}, 2, 30, 30, 0, ""},
        {"names by position", "Temp=2\r\nSkin=30\r\n", {}, 2, 30, 30, 0, ""},
        {"minus one gives the default skin", "Skin=-1\r\nTemp=-1\r\n", {}, -1, -1, 120, 0, ""},
        {"LF, chinese path, blank line, missing picture between two good ones",
         "Skin=1\nTemp=90\n" + chinese + "\n\nmissing.jpg\na.jpg\n", {"图片 二.bmp", "a.jpg"}, 1, 90, 90, 1,
         "missing.jpg"},
        {"CR only", "Skin=0\rTemp=0\ra.jpg\r", {"a.jpg"}, 0, 0, 0, 0, ""},
        {"bad header: message, default skin, pictures still load", "Skin=x\r\nTemp=0\r\na.jpg\r\n",
         {"a.jpg"}, -1, -1, 120, 1, "Skin=x", true},
        {"one line", "Skin=3\r\n", {}, -1, -1, 120, 1, "OpenList.txt", true},
        {"pictures by content, not by name", "Skin=0\r\nTemp=0\r\njpeg named.bmp\r\n", {"jpeg named.bmp"}, 0, 0,
         0, 0, ""},
        {"damaged picture named with its reason", "Skin=0\r\nTemp=0\r\nbad.jpg\r\nnote.txt\r\n", {}, 0, 0, 0, 1,
         "Unknown picture format"},
    };
    WriteList("not a jpeg", "bad.jpg");
    WriteList("text", "note.txt");
    WriteJpeg(Path("jpeg named.bmp"), 8, 8, 0x808080);
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        WriteList(c.list);
        TFrmPrinterMain& f = Start({"OpenList.txt"});
        EXPECT_EQ(Names(f), c.pictures);
        EXPECT_EQ(f.TeList_Map->count(), c.pictures.size());
        EXPECT_EQ(f.FSkinIndex, c.skin);
        EXPECT_EQ(f.FSkinHue, c.hue);
        EXPECT_EQ(f.TeEng_Main->deltaHue(), c.themeHue);
        EXPECT_TRUE(f.TeEng_Main->hasTheme());
        EXPECT_EQ(QFile::exists(Path("OpenList.txt")), c.kept);
        ASSERT_EQ(messages_.size(), c.messages) << messages_.join("\n").toStdString();
        if (c.messages) {
            EXPECT_TRUE(messages_.join("\n").contains(QString::fromUtf8(c.inMessage)))
                << messages_.join("\n").toStdString();
        }
        EXPECT_EQ(f.ImgView->canvasSize(), QSize(3975, 2887));
        EXPECT_EQ(QSize(f.FLayoutPageWidth, f.FLayoutPageHeight), QSize(3990, 2892));
        form_.reset();
    }
    // The last case: both failures in one message, each with its file.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("bad.jpg") && messages_[0].contains("note.txt"))
        << messages_[0].toStdString();
}

TEST_F(PrinterTest, APictureGivenInPlaceOfTheListIsNotDeleted) {
    WriteJpeg(Path("photo.jpg"), 32, 24, 0xFF0000);
    QFile original(Path("photo.jpg"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    TFrmPrinterMain& f = Start({"photo.jpg"});
    EXPECT_TRUE(f.Pictures().empty());
    EXPECT_TRUE(messages_.join("\n").contains("photo.jpg")) << messages_.join("\n").toStdString();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);
}

TEST_F(PrinterTest, SkinStyleComesFromTheListAndOutOfRangeFallsBackToEntryZero) {
    if (!QFile::exists("Skin/Skin.vlix")) GTEST_SKIP() << "no demo skin container at " DEMO_MASTER;
    const Tmirvane skins("Skin/Skin.vlix");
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

TEST_F(PrinterTest, WithoutArgumentShowsTheSamplesAndLeavesAListAlone) {
    WriteList("Skin=4\r\nTemp=60\r\n");
    TFrmPrinterMain& f = Start();
    EXPECT_EQ(Names(f), QStringList({"sample01.jpg", "sample02.jpg"}));
    EXPECT_TRUE(QFile::exists(Path("OpenList.txt")));
    EXPECT_EQ(f.TeEng_Main->deltaHue(), 120);
    EXPECT_TRUE(f.TeChkBox_Show->isChecked());
    EXPECT_TRUE(messages_.isEmpty());
}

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
        std::erase_if(printer.printers, [&](const FakePrinter::Model& m) { return !c.names.contains(m.name); });
        printer.defaultName = c.def;
        TFrmPrinterMain& f = Start({}, &printer);
        EXPECT_EQ(f.TeSatBar_Panel1->text(), c.panel1);
        EXPECT_EQ(f.TeSatBar_Panel2->text(), c.panel2);
        EXPECT_EQ(f.FHasPrinter, !c.names.isEmpty());
        form_.reset();
    }
}

TEST_F(PrinterTest, NoPrinterStillReadsAndDeletesTheList) {
    WriteJpeg(Path("a.jpg"), 32, 24, 0xFF0000);
    WriteList("Skin=0\r\nTemp=0\r\na.jpg\r\n");
    FakePrinter none;
    none.printers.clear();
    TFrmPrinterMain& f = Start({"OpenList.txt"}, &none);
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
        EXPECT_EQ(f.size(), c.window);
        EXPECT_EQ(f.minimumSize(), c.window);
        EXPECT_EQ(f.maximumSize(), c.window);
        form_.reset();
    }
}

TEST_F(PrinterTest, RecordsVersionAndFolderAndTwoStartsAreIndependent) {
    TFrmPrinterMain& f = Start();
    IniFile record(work_.path() + "/config/Mirvane/registry/HKEY_LOCAL_MACHINE.ini");
    EXPECT_EQ(record.readString("SOFTWARE/Mirvane/2.0/Printer", "Ver", ""), "2.000");
    EXPECT_EQ(record.readString("SOFTWARE/Mirvane/2.0/Printer", "Path", ""), work_.path() + "/");
    EXPECT_EQ(f.windowTitle(), "Mirvane2.0 Tavoset");
    TestForm second(&printer_, {}, work_.path() + "/");
    second.show();
    second.FormCreate();
    EXPECT_EQ(second.Pictures().size(), 2u);
    EXPECT_EQ(f.Pictures().size(), 2u);
    EXPECT_NE(second.Pictures()[0].layer, f.Pictures()[0].layer);
}

}  // namespace
}  // namespace mv::testing

namespace mv::testing {
namespace {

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
    EXPECT_EQ(tabs, QStringList({"打印编排", "主站", "帮助"}));
    EXPECT_EQ(f.TePageCon->currentWidget(), f.TeSht_PrintEdit);
    EXPECT_EQ(f.TeGBox_MapInfo->title(), "图层管理");
    EXPECT_EQ(f.TeList_Map->item(0)->text(), "sample01.jpg");
    EXPECT_EQ(f.TeSatBar_Panel1->metaObject()->className(), QByteArray("QLabel"));
}

}  // namespace
}  // namespace mv::testing
