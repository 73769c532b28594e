/*
 * Keeps registry-style keys in an INI file per root key under baseDir_, each key path as one
 * section. openKey must succeed before writeString, which writes the whole file again on every
 * call. closeKey, also run at the start of each openKey, drops the open file and the section.
 */
#include "platform/registry.h"

#include <QDir>
#include <QStandardPaths>

#include "core/errors.h"
#include "platform/inifile.h"

namespace mv {

RegistryStore::RegistryStore(QString rootKey, QString baseDir)
    : rootKey_(std::move(rootKey)), baseDir_(std::move(baseDir)) {
    if (baseDir_.isEmpty()) {
        baseDir_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/Mirvane/registry");
    }
}

RegistryStore::~RegistryStore() = default;

QString RegistryStore::fileName() const {
    return QDir(baseDir_).filePath(rootKey_ + QStringLiteral(".ini"));
}

bool RegistryStore::openKey(const QString& path, bool canCreate) {
    closeKey();
    QString section = path;
    // Example: "\Software\Prog\" becomes section "Software/Prog" once its backslashes are replaced
    // and the outer slashes are trimmed.
    section.replace(u'\\', u'/');
    while (section.startsWith(u'/')) section.remove(0, 1);
    while (section.endsWith(u'/')) section.chop(1);
    // Without canCreate, a missing base folder fails at once; with it, mkpath creates every
    // missing level.
    if (!QDir(baseDir_).exists() && !(canCreate && QDir().mkpath(baseDir_))) return false;
    try {
        auto ini = std::make_unique<IniFile>(fileName());
        if (!ini->hasSection(section)) {
            if (!canCreate) return false;
            ini->addSection(section);
            ini->updateFile();
        }
        // ini_ and section_ are set only once the section exists, so any failure leaves the store
        // closed, as closeKey left it.
        ini_ = std::move(ini);
    } catch (const Error&) {
        return false;
    }
    section_ = section;
    return true;
}

void RegistryStore::writeString(const QString& name, const QString& value) {
    if (!ini_) throw Error(("Failed to set data for '" + name + "'").toStdString());
    ini_->writeString(section_, name, value);
    ini_->updateFile();
}

void RegistryStore::closeKey() {
    ini_.reset();
    section_.clear();
}

}  // namespace mv
