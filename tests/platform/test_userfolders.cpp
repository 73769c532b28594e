// Where a program keeps what it writes when its own folder cannot take it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "core/codec.h"
#include "core/errors.h"
#include "platform/userfolders.h"

namespace mv {
namespace {

// For the whole test, points XDG_CACHE_HOME at a cache folder inside the test's temporary folder,
// so UserScratchFolder resolves there; TearDown puts back the value read in SetUp.
class UserFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", (dir_.path() + "/cache").toUtf8());
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", previous_); }
    // Joins with a single slash and keeps any trailing slash of name, which matters where paths
    // are compared as strings.
    QString Path(const QString& name) const { return dir_.path() + "/" + name; }

    QTemporaryDir dir_;
    QByteArray previous_;
};

// Each case names a folder under Path. A missing chain is made with all its parents, and an
// existing folder open to group and others is narrowed to its owner. A regular file, a symbolic
// link to a folder and a path below a file are refused with a FileError that quotes the cleaned
// path in “ ”.
TEST_F(UserFolders, APrivateFolderIsMadeForItsOwnerOnlyOrNamedInTheError) {
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QDir().mkpath(Path("open")));
    // Gives the folder every group and other bit, so the check after MakePrivateFolder shows that
    // they were taken away.
    QFile::setPermissions(Path("open"), QFile::permissions(Path("open")) | others);
    QFile(Path("file")).open(QIODevice::WriteOnly);
    // The link points at a real folder, yet it must still be refused.
    ASSERT_TRUE(QFile::link(Path("open"), Path("link")));
    const struct {
        const char* folder;
        bool made;
    } cases[] = {{"a/b/Mirvane/", true}, {"open", true}, {"file", false}, {"link", false},
                 {"file/below", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = Path(c.folder);
        if (c.made) {
            EXPECT_NO_THROW(MakePrivateFolder(folder));
            EXPECT_TRUE(QFileInfo(folder).isDir());
            // None of the group or other bits may remain.
            EXPECT_EQ(QFile::permissions(folder) & others, QFile::Permissions());
        } else {
            try {
                MakePrivateFolder(folder);
                ADD_FAILURE() << "made";
            } catch (const FileError& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains("“" + QDir::cleanPath(folder) + "”"))
                    << e.what();
            }
        }
    }
}

TEST_F(UserFolders, TheStudiosHandOffLiesInItsFolderOrInTheUsersScratchFolder) {
    // The studio folder is given with a trailing slash; the same folder reached through printer/..
    // must still match it.
    const QString studio = Path("studio/");
    for (const char* d : {"studio/printer", "cache/Mirvane", "elsewhere"})
        ASSERT_TRUE(QDir().mkpath(Path(d)));
    // The scratch folder is XDG_CACHE_HOME plus Mirvane, with a trailing slash.
    EXPECT_EQ(UserScratchFolder(), Path("cache/Mirvane/"));
    const struct {
        QString folder;
        bool studios;
    } cases[] = {{studio, true},
                 {Path("studio/printer/.."), true},
                 {UserScratchFolder(), true},
                 {Path("studio/printer"), false},
                 {Path("elsewhere"), false},
                 {Path("missing"), false},
                 {QString(), false}};
    // Only the studio folder itself and the user's scratch folder count; a subfolder of the
    // studio, an unrelated folder, a missing one and an empty string do not.
    for (const auto& c : cases)
        EXPECT_EQ(IsStudioHandOffFolder(c.folder, studio), c.studios) << c.folder.toStdString();
}

// The reason is read from the folder. A missing parent is named, and a folder already at the
// file's name is reported. Where the folder exists and the name is free, the message guesses a
// full disk. In the expected reasons, %1 is filled with the temporary folder.
TEST_F(UserFolders, AFileThatCannotBeWrittenIsNamedWithTheReasonInChinese) {
    ASSERT_TRUE(QDir().mkpath(Path("full")));
    ASSERT_TRUE(QDir().mkpath(Path("taken/temp.bmp")));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"gone/temp.bmp", "文件夹“%1/gone”不存在。"},
                 {"taken/temp.bmp", "同名的文件夹已经存在。"},
                 {"full/temp.bmp", "磁盘可能已满。"}};
    for (const auto& c : cases)
        EXPECT_EQ(CannotWriteMessage(Path(c.file)).toStdString(),
                  ("无法写入文件“" + Path(c.file) + "”：" +
                   QString::fromUtf8(c.reason).arg(dir_.path()))
                      .toStdString());
}

// A cause the folder does not show (a name longer than the file system takes) is told in the
// system's words, not guessed as a full disk.
TEST_F(UserFolders, AWriteThatFailsForAnotherCauseSaysTheSystemsWords) {
    // 300 characters are more than a single name may hold on common Linux file systems, so the
    // open fails with ENAMETOOLONG.
    const QString file = Path(QString(300, u'x') + ".bmp");
    try {
        // WritingFile runs the write and is expected to report its failure as a FileError carrying
        // the errno and strerror's text. encodeName gives the local 8-bit bytes that the
        // std::string API takes.
        WritingFile(file, [&] { WriteBmp24File(QFile::encodeName(file).toStdString(), Bitmap24(2, 2)); });
        FAIL() << "a 300-character name was written";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ENAMETOOLONG);
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "无法写入文件“" + file + "”：" + QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
    }
}

}  // namespace
}  // namespace mv
