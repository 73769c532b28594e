// The print hand-off: "OpenList.txt" and the start of the print program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QThread>

#include "core/codec.h"
#include "platform/processrunner.h"
#include "studio/basicmainform_action.h"
#include "tests/platform/fakerunner.h"
#include "tests/studio/fixture.h"

namespace mv {
namespace {

void AddSticker(TestForm& f, const QString& path, bool ticked) {
    auto* item = new QListWidgetItem(path, f.TeListBox_DTT);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

TEST_F(StudioTest, PrintWritesTheListAndStartsTheProgram) {
    TestForm& f = Start();
    // The form takes the pointer through reset; the test keeps the raw pointer only to read back
    // the calls the fake records.
    auto* runner = new FakeRunner;
    f.FProcessRunner.reset(runner);
    const QString here = QDir::currentPath();
    f.FCurrSkin = 0;
    f.FSkinTemp = 0;

    f.SelectHengLayer(f.FHengPicLayer);
    f.TeButton7->click();
    // Each line ends in CRLF; with no sticker list involved, the list names only the rendered
    // file, temp.bmp.
    EXPECT_EQ(ReadAll(Path("OpenList.txt")), QByteArray("Skin=0\r\nTemp=0\r\ntemp.bmp\r\n"));
    ASSERT_EQ(runner->calls.size(), 1u);
    // The program is started detached, with the list file as its single argument and the current
    // folder as its working directory.
    EXPECT_TRUE(runner->calls[0].detached);
    EXPECT_EQ(runner->calls[0].program, here + "/printer/LantorvixV2.0");
    EXPECT_EQ(runner->calls[0].arguments, QStringList{"OpenList.txt"});
    EXPECT_EQ(runner->calls[0].workingDir, here);
    // The view looks as before: layers over white, the layer still selected.
    EXPECT_EQ(f.FSelHengLayer, f.FHengPicLayer);
    // A white corner pixel shows that writing temp.bmp left the shown view as it was.
    EXPECT_EQ(f.ImgView_Main_Edit_Img->bitmap().at(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(QFile::exists(Path("temp.bmp")));

    // TeButton40 writes the same list with the new skin values and starts the same program as
    // TeButton7.
    f.FCurrSkin = 20;
    f.FSkinTemp = 210;
    f.TeButton40->click();
    EXPECT_EQ(ReadAll(Path("OpenList.txt")), QByteArray("Skin=20\r\nTemp=210\r\ntemp.bmp\r\n"));
    EXPECT_EQ(runner->calls.back().program, here + "/printer/LantorvixV2.0");

    // Stickers: the ticked entries in list order, UTF-8 paths as they stand.
    const QString chinese = Path(QStringLiteral("贴纸 一.bmp"));
    AddSticker(f, chinese, true);
    AddSticker(f, Path("two.bmp"), false);
    AddSticker(f, Path("three.jpg"), true);
    // The unticked two.bmp is left out, and the Chinese path is written as its UTF-8 bytes.
    f.TeBtn_DTTPrint->click();
    EXPECT_EQ(ReadAll(Path("OpenList.txt")),
              "Skin=20\r\nTemp=210\r\n" + chinese.toUtf8() + "\r\n" + Path("three.jpg").toUtf8() + "\r\n");
    // The sticker button starts a different program from the two picture buttons.
    EXPECT_EQ(runner->calls.back().program, here + "/printer/MirvanePrinter");

    // None ticked: the two skin lines, and the program still starts.
    f.TeListBox_DTT->clear();
    AddSticker(f, Path("two.bmp"), false);
    // Counting the calls first lets the empty case prove that exactly one more start happened.
    const size_t before = runner->calls.size();
    f.TeBtn_DTTPrint->click();
    EXPECT_EQ(ReadAll(Path("OpenList.txt")), QByteArray("Skin=20\r\nTemp=210\r\n"));
    EXPECT_EQ(runner->calls.size(), before + 1);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

// A path with a line break would split into two entries in the one-path-per-line list, so printing
// is refused with a message before any file is written or program started.
TEST_F(StudioTest, PrintRefusesLineBreaksAndReportsAFailedStart) {
    TestForm& f = Start();
    auto* runner = new FakeRunner;
    f.FProcessRunner.reset(runner);
    // The old list is removed first, so its absence afterwards shows that nothing was written.
    QFile::remove(Path("OpenList.txt"));

    AddSticker(f, Path("a\nb.bmp"), true);
    f.TeBtn_DTTPrint->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("换行"))) << messages_[0].toStdString();
    EXPECT_FALSE(QFile::exists(Path("OpenList.txt")));
    EXPECT_TRUE(runner->calls.empty());

    messages_.clear();
    // With startResult false the fake reports a failed start, and the message names the program's
    // full path.
    runner->startResult = false;
    f.TeButton7->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("无法启动打印程序：") + QDir::currentPath() +
                                "/printer/LantorvixV2.0");
}

TEST_F(StudioTest, PrintStartsTheProgramInThisFolder) {
    // A stand-in print program that records how it was started.
    QDir().mkpath(Path("printer"));
    const QString script = Path("printer/LantorvixV2.0");
    // The script writes its working folder, its argument count and first argument, then the list
    // it was given, into started.txt.
    WriteAll(script, "#!/bin/sh\n{ pwd; echo \"$#:$1\"; cat \"$1\"; } > started.txt\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner | QFile::ExeUser);
    TestForm& f = Start();
    f.FCurrSkin = 3;
    f.FSkinTemp = 90;
    f.TeButton7->click();
    const QString out = Path("started.txt");
    // The start is detached, so the test polls up to 100 times at 20 ms, about two seconds, until
    // all five lines appear.
    for (int i = 0; i < 100 && ReadAll(out).count('\n') < 5; ++i) QThread::msleep(20);
    EXPECT_EQ(ReadAll(out), (QDir::currentPath() + "\n1:OpenList.txt\nSkin=3\r\nTemp=90\r\ntemp.bmp\r\n").toUtf8());
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

}  // namespace
}  // namespace mv
