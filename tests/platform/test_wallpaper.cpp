/*
 * Tests how the wallpaper is set on each Linux desktop, how the picture file is written and
 * cleaned up, and how external programs are run. DesktopWallpaperSetter is given a FakeRunner, so
 * no desktop tool runs: its answer lambda replies to each command, and its record of calls is
 * compared line by line. The desktop name string decides between gsettings,
 * plasma-apply-wallpaperimage and xfconf-query. setWallpaper returns Set, Partly or NotSet and
 * fills an error naming the reason. The last tests run QProcessRunner on real /bin/sh and
 * /bin/sleep.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "core/codec.h"
#include "core/errors.h"
#include "fakerunner.h"
#include "platform/processrunner.h"
#include "platform/wallpaper.h"

namespace {

// A result that started and exited with 0, with optional standard output; a default RunResult
// counts as not started, which the failure cases rely on.
mv::RunResult Ok(const QByteArray& output = {}) {
    mv::RunResult r;
    r.started = true;
    r.exitCode = 0;
    r.output = output;
    return r;
}

// A path with a blank and Chinese characters, as users name folders.
const QString kFile = QStringLiteral("/home/用户 甲/Wallpaper/wallpaper-1.bmp");
// The file: URI of kFile, with the blank and the non-ASCII letters percent-encoded; gsettings gets
// this form, while KDE and XFCE get the plain path.
const QString kUri = QStringLiteral(
    "file:///home/%E7%94%A8%E6%88%B7%20%E7%94%B2/Wallpaper/wallpaper-1.bmp");

using Result = mv::WallpaperSetter::Result;

// Each GNOME-family list, including unity and colon lists that name GNOME, uses gsettings in this
// order: picture-uri first, then list-keys, then picture-uri-dark only if that key is listed, then
// picture-options stretched. XFCE lists its properties and, for each last-image property in list
// order, sets that image and then image-style 3; the listed color-style property is skipped.
TEST(WallpaperSetter, TellsEachDesktopThroughItsOwnTool) {
    const QString gnomeWithDark[] = {
        "gsettings set org.gnome.desktop.background picture-uri " + kUri,
        "gsettings list-keys org.gnome.desktop.background",
        "gsettings set org.gnome.desktop.background picture-uri-dark " + kUri,
        "gsettings set org.gnome.desktop.background picture-options stretched",
    };
    const struct {
        QString desktops;
        bool darkKey;
        QStringList expected;
    } cases[] = {
        {"GNOME", true, QStringList(std::begin(gnomeWithDark), std::end(gnomeWithDark))},
        {"ubuntu:GNOME", false,
         {gnomeWithDark[0], gnomeWithDark[1], gnomeWithDark[3]}},
        {"unity", true, QStringList(std::begin(gnomeWithDark), std::end(gnomeWithDark))},
        {"Budgie:GNOME", true, QStringList(std::begin(gnomeWithDark), std::end(gnomeWithDark))},
        {"KDE", false, {"plasma-apply-wallpaperimage " + kFile}},
        {"XFCE", false,
         {"xfconf-query -c xfce4-desktop -l",
          "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorVGA-1/workspace0/last-image -s " + kFile,
          "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorVGA-1/workspace0/image-style -s 3",
          "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/workspace0/last-image -s " + kFile,
          "xfconf-query -c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/workspace0/image-style -s 3"}},
    };
    for (const auto& c : cases) {
        FakeRunner runner;
        runner.answer = [&](const FakeRunner::Call& call) {
            // Every command gets a 10 second timeout.
            EXPECT_EQ(call.timeoutMs, 10000);
            // gsettings list-keys is recognised by its first argument, and xfconf-query -c
            // xfce4-desktop -l by its third.
            if (call.arguments.value(0) == "list-keys")
                return Ok(c.darkKey ? "picture-options\npicture-uri\npicture-uri-dark\n"
                                    : "picture-options\npicture-uri\n");
            if (call.arguments.value(2) == "-l")
                return Ok("/backdrop/screen0/monitorVGA-1/workspace0/color-style\n"
                          "/backdrop/screen0/monitorVGA-1/workspace0/last-image\n"
                          "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n");
            return Ok();
        };
        mv::DesktopWallpaperSetter setter(&runner, c.desktops);
        QString error;
        EXPECT_EQ(setter.setWallpaper(kFile, &error), Result::Set) << error.toStdString();
        // lines() gives each recorded call as the program and its arguments joined by blanks, in
        // call order.
        EXPECT_EQ(runner.lines(), c.expected) << c.desktops.toStdString();
    }
}

// Every call in a case gets the same answer. An empty desktop string names XDG_CURRENT_DESKTOP,
// and an unknown one is quoted in upper case, both without running anything. A failing, unstarted
// or timed-out first command stops at once. XFCE with no last-image property in its listing
// reports that nothing was found after that one call.
TEST(WallpaperSetter, FailuresNameTheirReason) {
    mv::RunResult failing;
    failing.started = true;
    failing.exitCode = 1;
    // Only the first line of standard error may reach the message; "more" must not.
    failing.errors = "No such schema\nmore";
    mv::RunResult notStarted;
    mv::RunResult timedOut;
    timedOut.started = true;
    timedOut.timedOut = true;
    const struct {
        QString desktops;
        mv::RunResult result;
        QString reasonPart;
        size_t calls;
    } cases[] = {
        {"", Ok(), "XDG_CURRENT_DESKTOP", 0},
        {"LXQt:Openbox", Ok(), "LXQT:OPENBOX", 0},
        {"GNOME", failing, "No such schema", 1},
        {"GNOME", notStarted, "gsettings：无法启动", 1},
        {"KDE", timedOut, "没有在规定时间内完成", 1},
        {"XFCE", Ok(), "没有找到", 1},  // no last-image property listed
    };
    for (const auto& c : cases) {
        FakeRunner runner;
        runner.answer = [&](const FakeRunner::Call&) { return c.result; };
        mv::DesktopWallpaperSetter setter(&runner, c.desktops);
        QString error;
        EXPECT_EQ(setter.setWallpaper(kFile, &error), Result::NotSet) << c.desktops.toStdString();
        EXPECT_TRUE(error.contains(c.reasonPart)) << error.toStdString();
        EXPECT_FALSE(error.contains("more"));
        EXPECT_EQ(runner.calls.size(), c.calls) << c.desktops.toStdString();
    }
}

// A step that fails after the desktop was pointed at the picture leaves it shown, and the
// reason names that step; before that, nothing shows it.
TEST(WallpaperSetter, AFailureAfterTheFirstPointingStepLeavesThePictureShown) {
    const QString vga = "/backdrop/screen0/monitorVGA-1/workspace0/";
    const QString hdmi = "/backdrop/screen0/monitorHDMI-1/workspace0/";
    // Calls stop at the first failure. GNOME runs uri, list-keys, dark, then options: options
    // failing is call 4 and dark failing is call 3, both Partly, while uri failing at call 1 is
    // NotSet. XFCE runs the listing, then last-image and image-style for VGA, then the same for
    // HDMI. HDMI last-image failing is call 4 and VGA image-style failing is call 3, both Partly.
    // VGA last-image failing at call 2 is NotSet, since nothing points at the picture yet.
    const struct {
        QString desktops;
        QString failing;  // the call whose line ends so fails
        Result result;
        QString step;     // named in the reason
        size_t calls;
    } cases[] = {
        {"GNOME", "picture-options stretched", Result::Partly, "“picture-options”", 4},
        {"GNOME", "picture-uri-dark " + kUri, Result::Partly, "“picture-uri-dark”", 3},
        {"GNOME", "picture-uri " + kUri, Result::NotSet, "“picture-uri”", 1},
        {"XFCE", hdmi + "last-image -s " + kFile, Result::Partly, "“" + hdmi + "last-image”", 4},
        {"XFCE", vga + "image-style -s 3", Result::Partly, "“" + vga + "image-style”", 3},
        {"XFCE", vga + "last-image -s " + kFile, Result::NotSet, "“" + vga + "last-image”", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing.toStdString());
        FakeRunner runner;
        runner.answer = [&](const FakeRunner::Call& call) {
            // endsWith picks exactly one command: the picture-uri line ends in "picture-uri "
            // followed by the URI, which the picture-uri-dark line does not.
            if (call.line().endsWith(c.failing)) {
                mv::RunResult failed;
                failed.started = true;
                failed.exitCode = 1;
                failed.errors = "No such key";
                return failed;
            }
            // picture-options is missing from this list, yet the options step still runs, so that
            // step does not depend on list-keys.
            if (call.arguments.value(0) == "list-keys") return Ok("picture-uri\npicture-uri-dark\n");
            if (call.arguments.value(2) == "-l")
                return Ok((vga + "last-image\n" + hdmi + "last-image\n").toUtf8());
            return Ok();
        };
        mv::DesktopWallpaperSetter setter(&runner, c.desktops);
        QString error;
        EXPECT_EQ(setter.setWallpaper(kFile, &error), c.result);
        EXPECT_TRUE(error.contains(c.step) && error.contains("No such key")) << error.toStdString();
        EXPECT_EQ(runner.calls.size(), c.calls);
    }
}

// Each write makes a new wallpaper-* file in the folder and leaves the previous one there.
// RemoveOlderWallpaperFiles then deletes the other wallpaper-* files beside the one it is given
// and leaves files such as notes.txt.
TEST(WallpaperFile, FreshNameEachTimeAndOlderOnesRemoved) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Wallpaper"));
    QDir().mkpath(folder);
    QFile keep(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();

    const mv::Bitmap32 first(4, 3, 0xFF112233);
    const QString a = mv::WriteWallpaperFile(folder, first);
    QThread::msleep(2);
    const mv::Bitmap32 second(5, 2, 0xFF445566);
    const QString b = mv::WriteWallpaperFile(folder, second);
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFile::exists(a)) << "the desktop may still show it";
    // The newest file reads back as the bitmap written, both its size and its pixels.
    EXPECT_EQ(mv::ReadBmpFile(b.toStdString()), second);
    mv::RemoveOlderWallpaperFiles(b);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(keep.fileName()));
    EXPECT_EQ(QDir(folder).entryList({"wallpaper-*"}, QDir::Files),
              QStringList{QFileInfo(b).fileName()});

    // A folder that cannot be made is an error naming it in the user's words, not a silent
    // success.
    const QString blocked = keep.fileName() + "/sub";
    // A path under a regular file can never be made as a folder, so the write must throw.
    try {
        mv::WriteWallpaperFile(blocked, first);
        ADD_FAILURE() << "no error";
    } catch (const mv::FileError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), "无法创建文件夹“" + blocked + "”。");
    }
}

// Arguments reach the program as given, with no shell splitting them: the blank and the semicolon
// arrive intact as $1. printf '%s' adds no newline, so the output is exactly those five bytes.
TEST(ProcessRunner, RunsWithArgumentsAndReportsExitCodesAndTimeouts) {
    mv::QProcessRunner runner;
    const mv::RunResult echo =
        runner.run("/bin/sh", {"-c", "printf '%s' \"$1\"", "sh", "a b;c"}, 5000);
    EXPECT_TRUE(echo.ok());
    EXPECT_EQ(echo.output, QByteArray("a b;c"));

    // A non-zero exit is a failure; reason(name) includes the exit code and the standard error
    // text.
    const mv::RunResult fail = runner.run("/bin/sh", {"-c", "echo bad >&2; exit 3"}, 5000);
    EXPECT_FALSE(fail.ok());
    EXPECT_EQ(fail.exitCode, 3);
    EXPECT_TRUE(fail.reason("sh").contains("3"));
    EXPECT_TRUE(fail.reason("sh").contains("bad"));

    // A 5 second sleep under a 300 ms timeout must end as timed out.
    const mv::RunResult slow = runner.run("/bin/sleep", {"5"}, 300);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.ok());

    // A program that cannot be found never starts.
    EXPECT_FALSE(runner.run("/nonexistent/program", {}, 1000).started);
}

TEST(ProcessRunner, StartsDetachedInTheGivenFolder) {
    QTemporaryDir dir;
    mv::QProcessRunner runner;
    // The script writes its working folder and then its argument, so the file shows both that the
    // folder was used and that the argument arrived.
    ASSERT_TRUE(runner.startDetached("/bin/sh", {"-c", "pwd > here.txt; echo \"$1\" >> here.txt", "sh", "OpenList.txt"},
                                     dir.path()));
    QFile out(dir.filePath("here.txt"));
    // The detached process is not waited for: the test polls up to 100 × 20 ms until the file has
    // some content, then allows 50 ms more for the rest.
    for (int i = 0; i < 100 && out.size() < 2; ++i) QThread::msleep(20);
    QThread::msleep(50);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The comparison uses the canonical path, which has any symbolic links in the temporary path
    // resolved.
    EXPECT_EQ(out.readAll(), (QDir(dir.path()).canonicalPath() + "\nOpenList.txt\n").toUtf8());
    EXPECT_FALSE(runner.startDetached("/nonexistent/program", {}, dir.path()));
}

}  // namespace
