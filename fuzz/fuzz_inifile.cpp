// The settings file: any file opens; a key written (named and valued from the input) reads
// back at once and after the file is written and opened again.
#include <QString>

#include "core/errors.h"
#include "fuzz/fuzz_check.h"
#include "platform/inifile.h"

namespace {

// Letters from the input's first bytes, so names and values vary with it.
QString Letters(const uint8_t* data, std::size_t size, std::size_t from, std::size_t count) {
    QString s;
    for (std::size_t i = from; i < from + count && i < size; ++i)
        s += QChar(u'a' + data[i] % 26);
    return s.isEmpty() ? QStringLiteral("x") : s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QString path = QString::fromStdString(mv::fuzz::WriteScratch("settings.ini", data, size));
    const QString key = QStringLiteral("k") + Letters(data, size, 0, 6);
    const QString value = Letters(data, size, 6, 12) + QStringLiteral(" 值");
    const int number = size > 0 ? static_cast<int>(data[0]) * 1000003 - 7 : 0;
    {
        mv::IniFile ini(path);
        (void)ini.readString(QStringLiteral("Setup"), key);
        ini.writeString(QStringLiteral("Fuzz"), key, value);
        ini.writeInteger(QStringLiteral("Fuzz"), QStringLiteral("Number"), number);
        FUZZ_CHECK(ini.readString(QStringLiteral("fuzz"), key) == value);
        FUZZ_CHECK(ini.readInteger(QStringLiteral("Fuzz"), QStringLiteral("number"), -1) == number);
        ini.updateFile();
    }
    const mv::IniFile again(path);
    FUZZ_CHECK(again.readString(QStringLiteral("Fuzz"), key) == value);
    FUZZ_CHECK(again.readInteger(QStringLiteral("Fuzz"), QStringLiteral("Number"), -1) == number);
    return 0;
}
