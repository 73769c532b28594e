// The write-only record store that stands in for the registry: one INI file per root key,
// one section per key path.
#pragma once
#include <QString>
#include <memory>

namespace mv {

class IniFile;

class RegistryStore {
  public:
    // baseDir defaults to <generic config folder>/Mirvane/registry.
    explicit RegistryStore(QString rootKey, QString baseDir = {});
    ~RegistryStore();

    // Opens the key (backslashes separate its parts). A missing key is created only with
    // canCreate. False, with nothing written, when it is missing or cannot be created.
    bool openKey(const QString& path, bool canCreate);
    // Writes at once; throws mv::Error without an open key, mv::FileError when the file
    // cannot be written.
    void writeString(const QString& name, const QString& value);
    void closeKey();

    QString fileName() const;
    const QString& currentKey() const { return section_; }

  private:
    QString rootKey_;
    QString baseDir_;
    QString section_;
    std::unique_ptr<IniFile> ini_;
};

}  // namespace mv
