/*
 * Tests IsStudioHandOff over a temporary tree made of a studio folder, its printer subfolder, an
 * unrelated folder, a symbolic link to the studio, and a cache folder set through XDG_CACHE_HOME.
 * A list counts as the hand-off only when it is named exactly OpenList.txt, when the kind is
 * Studio, and when it sits either in the printer folder's parent or in cache/Mirvane. Paths are
 * compared after ".", "..", doubled slashes and links are resolved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/studiohandoff.h"
#include "platform/userfolders.h"

namespace mv {
namespace {

// The studio in root/studio with the print program in studio/printer; root/link leads to
// the studio's folder; root/cache is the user's cache folder, where a studio that cannot
// write its own folder hands off.
TEST(StudioHandOff, OnlyTheStudiosListInTheStudiosFolderIsTheHandOff) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path() + "/";
    // The old value is saved; isNull tells an unset variable from an empty one, so the end of the
    // test can unset or restore it.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", (r + "cache").toUtf8());
    ASSERT_TRUE(QDir(r).mkpath("studio/printer") && QDir(r).mkpath("other") &&
                QDir(r).mkpath("cache/Mirvane"));
    ASSERT_TRUE(QFile::link(r + "studio", r + "link"));
    // The files are created empty; the header each case stands for is given by the kind argument.
    for (const char* name : {"studio/OpenList.txt", "studio/skin.txt", "studio/openlist.txt",
                             "studio/printer/OpenList.txt", "other/OpenList.txt",
                             "cache/Mirvane/OpenList.txt", "cache/OpenList.txt"}) {
        QFile file(r + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    using Kind = HandOffKind;
    const struct {
        const char* list;
        const char* printer;
        Kind kind;
        bool handOff;
    } cases[] = {
        {"studio/OpenList.txt", "studio/printer", Kind::Studio, true},
        {"studio/OpenList.txt", "studio/printer/", Kind::Studio, true},
        {"studio/printer/../OpenList.txt", "studio/printer", Kind::Studio, true},
        {"studio/./OpenList.txt", "other/../studio/printer//", Kind::Studio, true},
        {"link/OpenList.txt", "studio/printer", Kind::Studio, true},
        {"cache/Mirvane/OpenList.txt", "studio/printer", Kind::Studio, true},
        {"cache/Mirvane/OpenList.txt", "studio/printer", Kind::Pictures, false},
        {"cache/OpenList.txt", "studio/printer", Kind::Studio, false},
        {"studio/OpenList.txt", "link/printer", Kind::Studio, true},
        // The same file with another header is the user's.
        {"studio/OpenList.txt", "studio/printer", Kind::OtherHeader, false},
        {"studio/OpenList.txt", "studio/printer", Kind::BadHeader, false},
        {"studio/OpenList.txt", "studio/printer", Kind::Pictures, false},
        // The studio's text anywhere else or under another name.
        {"other/OpenList.txt", "studio/printer", Kind::Studio, false},
        {"studio/printer/OpenList.txt", "studio/printer", Kind::Studio, false},
        {"studio/skin.txt", "studio/printer", Kind::Studio, false},
        {"studio/openlist.txt", "studio/printer", Kind::Studio, false},
        {"studio/OpenList.txt", "other/printer", Kind::Studio, false},
    };
    // SCOPED_TRACE names the list and printer paths in any failure, since the table rows have no
    // names of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " for " + c.printer);
        EXPECT_EQ(IsStudioHandOff(r + c.list, r + c.printer, c.kind), c.handOff);
    }
    if (cache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cache);
}

}  // namespace
}  // namespace mv
