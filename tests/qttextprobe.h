// Qt's own texts as a real program shows them: a ProgramCopy run with the probe library
// (tests/qttextprobe.cpp) put into the process. QT_TEXT_PROBE is the library's path.
#pragma once
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "tests/programcopy.h"

namespace mv {

// The entries of a line edit's context menu in the program's first window, or nothing when
// the run did not reach it (the outcome says why).
inline QStringList ProbedQtTexts(ProgramCopy& copy, const QString& program,
                                 ProgramCopy::Outcome* outcome) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qt-texts.txt"));
    copy.SetEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(QT_TEXT_PROBE));
    copy.SetEnvironment(QStringLiteral("MIRVANE_QT_TEXT_PROBE"), file);
    // Under AddressSanitizer the probe comes before the checker's own library.
    QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    copy.SetEnvironment(QStringLiteral("ASAN_OPTIONS"),
                        (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                            QStringLiteral("verify_asan_link_order=0"));
    *outcome = copy.Run(program, {});
    QFile texts(file);
    if (!texts.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(texts.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A line edit's context menu in Chinese, and nothing in it English.
inline void ExpectChineseEditMenu(const QStringList& texts) {
    EXPECT_FALSE(texts.isEmpty()) << "the probe saw no line edit";
    for (const char* entry : {"撤消(&U)", "复制(&C)", "粘贴(&P)"})
        EXPECT_FALSE(texts.filter(QString::fromUtf8(entry)).isEmpty())
            << entry << " not in " << texts.join(" | ").toStdString();
    for (const QString& text : texts)
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
            << text.toStdString();
}

}  // namespace mv
