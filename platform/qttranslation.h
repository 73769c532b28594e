// Qt's own texts (file, font, colour and print dialogs, the buttons of message boxes) in
// Chinese, to match the programs' own.
#pragma once
#include <QString>

namespace mv {

// Qt's installed translations folder.
QString QtTranslationFolder();

// Installs Qt's Chinese translation "qtbase_zh_CN.qm" from folder into the running
// application. False when it is missing or unreadable: Qt's texts then stay English.
bool LoadQtTranslation(const QString& folder = QtTranslationFolder());

}  // namespace mv
