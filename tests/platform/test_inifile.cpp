/*
 * Tests for mv::IniFile and mv::RegistryStore that check exact file bytes. The cases cover
 * case-insensitive lookup of sections and keys, integer parsing that falls back to the caller's
 * default, and updateFile rewriting a file while keeping lines it does not understand. They also
 * cover a failed write leaving the old file in place and the registry store keeping one file per
 * root key. Each test gets a fresh QTemporaryDir through the fixture. The two helpers read and
 * write raw bytes, so line ends and stray bytes are compared as they are.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/errors.h"
#include "platform/inifile.h"
#include "platform/registry.h"

namespace {

// An unreadable or absent file yields the marker "<missing>" rather than an empty array, so a
// comparison with expected content fails visibly.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE inside a void helper only returns from the helper; the calling test goes on.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class IniFileTest : public ::testing::Test {
  protected:
    // Every file lives under dir, which QTemporaryDir removes when the fixture is destroyed.
    QString path(const QString& name = QStringLiteral("ZorvIni.ini")) const {
        return dir.filePath(name);
    }
    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase) {
    // The sections and keys use mixed case, spaces around '=', both CR LF and LF line ends, and a
    // '$' hex value: "$0A" must read as 10.
    WriteAll(path(), "[ui]\nCURRPAGE = 3\ncurrskin=$0A\r\n[Other]\nCurrPage=9\n");
    const mv::IniFile ini(path());
    EXPECT_EQ(ini.readInteger("UI", "CurrPage", 1), 3);
    EXPECT_EQ(ini.readInteger("Ui", "CurrSkin", -1), 10);
    EXPECT_EQ(ini.readInteger("OTHER", "currpage", 1), 9);
    EXPECT_EQ(ini.readInteger("UI", "ZorvStyle", 1), 1);
    // The value is read as "3" with no leading space, although the line is "CURRPAGE = 3".
    EXPECT_EQ(ini.readString("UI", "CurrPage"), QStringLiteral("3"));
    EXPECT_TRUE(ini.hasKey("ui", "currPAGE"));
    EXPECT_FALSE(ini.hasKey("UI", "ZorvFrm"));
    EXPECT_FALSE(ini.hasKey("Missing", "CurrPage"));

    // A file that does not exist constructs without error, and every read returns the given
    // default.
    const mv::IniFile none(path(QStringLiteral("absent.ini")));
    EXPECT_EQ(none.readInteger("UI", "CurrSkin", -1), -1);
    EXPECT_EQ(none.readString("UI", "X", QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(IniFileTest, IntegersThatDoNotReadFallBackToTheDefault) {
    // Hex wraps within 32 bits while decimal does not: "$FFFFFFFF" gives -1, but "2147483648" and
    // "$100000000" fall back. A sign may come before '$' ("-$10" gives -16). Full-width digits are
    // refused.
    const struct {
        const char* text;
        int expected;  // -777 = the default
    } cases[] = {
        {"12", 12},
        {"  12  ", 12},
        {"+7", 7},
        {"-3", -3},
        {"0", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -777},
        {"$100000000", -777},
        {"", -777},
        {"abc", -777},
        {"12abc", -777},
        {"1.5", -777},
        {"1 2", -777},
        {"--1", -777},
        {"+", -777},
        {"$", -777},
        {"0x", -777},
        {"0x1g", -777},
        {"１２", -777},
    };
    // One object is reused without updateFile, so each readInteger sees the value just written in
    // memory.
    mv::IniFile ini(path());
    for (const auto& c : cases) {
        ini.writeString("UI", "V", QString::fromUtf8(c.text));
        EXPECT_EQ(ini.readInteger("UI", "V", -777), c.expected) << "\"" << c.text << "\"";
    }
}

TEST_F(IniFileTest, UpdateKeepsUnknownLinesAndAppendsInOrder) {
    // Besides keys, the file holds lines before any section, '#' and ';' comments, a line without
    // '=', non-UTF-8 bytes, a blank line and an LF-only section.
    const QByteArray original =
        "; settings of the studio\r\n"
        "stray=before any section\r\n"
        "[UI]\r\n"
        "CurrPage=1\r\n"
        "# a comment inside\r\n"
        "odd line without equals\r\n"
        "bad \xFF\xFE bytes=1\r\n"
        "CurrSkin=4\r\n"
        "\r\n"
        "[Keep]\n"  // LF only: read, written back with CR LF
        "X = spaced \n";
    WriteAll(path(), original);
    mv::IniFile ini(path());
    ini.writeInteger("ui", "currskin", 7);   // in place, spelling of the file kept
    ini.writeInteger("UI", "ZorvStyle", 0);  // new key: after the section's last line
    ini.writeInteger("New", "Zeta", 1);      // new section: keys in order of first writing
    ini.writeInteger("New", "Alpha", 2);
    ini.writeInteger("New", "Zeta", 3);
    // In the expected file, CR and LF each become a space, so the value stays on one line.
    ini.writeString("New", "Text", QStringLiteral("中文\r\nsplit"));
    ini.updateFile();

    // ZorvStyle lands right after CurrSkin=7, ahead of the blank line that ends [UI]. "X = spaced
    // " keeps its spacing, and only its line end changes.
    const QByteArray expected =
        "; settings of the studio\r\n"
        "stray=before any section\r\n"
        "[UI]\r\n"
        "CurrPage=1\r\n"
        "# a comment inside\r\n"
        "odd line without equals\r\n"
        "bad \xFF\xFE bytes=1\r\n"
        "CurrSkin=7\r\n"
        "ZorvStyle=0\r\n"
        "\r\n"
        "[Keep]\r\n"
        "X = spaced \r\n"
        "[New]\r\n"
        "Zeta=3\r\n"
        "Alpha=2\r\n"
        "Text=中文  split\r\n";
    EXPECT_EQ(ReadAll(path()), expected);

    // On re-reading, the value around '=' is trimmed, and the key before any section cannot be
    // reached under the empty section name.
    const mv::IniFile again(path());
    EXPECT_EQ(again.readString("Keep", "x"), QStringLiteral("spaced"));
    EXPECT_EQ(again.readInteger("UI", "CurrSkin", 0), 7);
    EXPECT_FALSE(again.hasKey("", "stray"));
    EXPECT_EQ(again.readString("new", "text"), QStringLiteral("中文  split"));
}

TEST_F(IniFileTest, FailedUpdateThrowsAndLeavesTheOldFile) {
    // The write runs in a helper process that drops root rights, since root ignores
    // folder permissions.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/ZorvIni.ini");
    const QByteArray old = "[UI]\r\nCurrSkin=3\r\n";
    WriteAll(file, old);
    // The file itself stays writable: only writing in place could change it, and that
    // would not be atomic.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0666), 0);
    // With the folder read-only, no new entry can be made beside the file, so an update that
    // writes a temporary next to it must fail.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);

    QProcess probe;
    probe.start(QStringLiteral(PLATFORM_PROBE),
                {QStringLiteral("ini-write"), file, QStringLiteral("UI"),
                 QStringLiteral("CurrSkin"), QStringLiteral("9")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    // The probe reports the failure as exit code 3, with the error text on standard output.
    EXPECT_EQ(probe.exitCode(), 3) << out.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("Cannot create file \"") + file + u'"'))
        << out.toStdString();
    EXPECT_EQ(ReadAll(file), old);
    // QDir::Hidden is included, so a dot-named temporary would also show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("ZorvIni.ini")});  // no temporary left behind

    // The same helper succeeds once the folder is writable.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    probe.start(QStringLiteral(PLATFORM_PROBE),
                {QStringLiteral("ini-write"), file, QStringLiteral("UI"),
                 QStringLiteral("CurrSkin"), QStringLiteral("9")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardOutput().toStdString();
    // Only the value changes; the section line and CR LF ends stay as they were.
    EXPECT_EQ(ReadAll(file), "[UI]\r\nCurrSkin=9\r\n");
}

TEST_F(IniFileTest, UpdateIntoAMissingFolderThrowsFileError) {
    // The parent folders do not exist, and updateFile must not create them.
    mv::IniFile ini(dir.filePath(QStringLiteral("no/such/folder/a.ini")));
    ini.writeInteger("UI", "CurrPage", 1);
    try {
        ini.updateFile();
        FAIL() << "no error";
    } catch (const mv::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot create file \""), std::string::npos);
    }
}

// Backslashes in key paths become slashes in section names, and each root key name becomes
// base/<root>.ini.
TEST_F(IniFileTest, RegistryStoreWritesOneFilePerRootKey) {
    const QString base = dir.filePath(QStringLiteral("cfg/registry"));
    {
        mv::RegistryStore store(QStringLiteral("HKEY_LOCAL_MACHINE"), base);
        ASSERT_TRUE(store.openKey(QStringLiteral("SOFTWARE\\Mirvane\\2.0\\Full"), true));
        store.writeString(QStringLiteral("Ver"), QStringLiteral("2.000"));
        store.writeString(QStringLiteral("Path"), QStringLiteral("/opt/mirvane/"));
        store.closeKey();
        // Once closeKey has run, writes without an open key throw mv::Error.
        EXPECT_THROW(store.writeString(QStringLiteral("Ver"), QStringLiteral("x")), mv::Error);
    }
    {
        // A second store on the same base sees the first store's keys. Its new section goes after
        // them.
        mv::RegistryStore store(QStringLiteral("HKEY_LOCAL_MACHINE"), base);
        ASSERT_TRUE(store.openKey(QStringLiteral("software\\mirvane\\2.0\\printer"), true));
        store.writeString(QStringLiteral("Ver"), QStringLiteral("2.000"));
        // An existing key opens without canCreate; a missing one does not.
        ASSERT_TRUE(store.openKey(QStringLiteral("SOFTWARE\\Mirvane\\2.0\\Full"), false));
        // The lower-case "ver" updates the existing "Ver" line in place and keeps the file's
        // spelling.
        store.writeString(QStringLiteral("ver"), QStringLiteral("2.001"));
        EXPECT_FALSE(store.openKey(QStringLiteral("Control Panel\\Desktop"), false));
    }
    EXPECT_EQ(ReadAll(base + QStringLiteral("/HKEY_LOCAL_MACHINE.ini")),
              "[SOFTWARE/Mirvane/2.0/Full]\r\n"
              "Ver=2.001\r\n"
              "Path=/opt/mirvane/\r\n"
              "[software/mirvane/2.0/printer]\r\n"
              "Ver=2.000\r\n");
    // Only the root key actually used gets a file.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("/HKEY_CURRENT_USER.ini")));

    // A base folder that cannot be made: false, nothing written, no error.
    WriteAll(dir.filePath(QStringLiteral("plainfile")), "x");
    // The base path runs through a plain file, so the folder cannot be made.
    mv::RegistryStore blocked(QStringLiteral("HKEY_LOCAL_MACHINE"),
                              dir.filePath(QStringLiteral("plainfile/registry")));
    EXPECT_FALSE(blocked.openKey(QStringLiteral("SOFTWARE\\Mirvane"), true));
    EXPECT_THROW(blocked.writeString(QStringLiteral("Ver"), QStringLiteral("2.000")), mv::Error);
}

}  // namespace
