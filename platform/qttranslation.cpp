#include "platform/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace mv {

QString QtTranslationFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool LoadQtTranslation(const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // Chinese whatever the user's locale: the programs' own texts are Chinese only.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        qWarning("Qt's Chinese translation qtbase_zh_CN.qm cannot be loaded from %s: Qt's "
                 "dialogs stay English",
                 qPrintable(folder));
        return false;
    }
    // Lives as long as the application.
    translator.release()->setParent(QCoreApplication::instance());
    return true;
}

}  // namespace mv
