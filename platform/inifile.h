// The settings file: an INI file with case-insensitive sections and keys that keeps every
// line it does not understand, written atomically.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace mv {

class IniFile {
  public:
    // Reads the file when present (a missing file is an empty one); throws mv::FileError
    // when it exists but cannot be read.
    explicit IniFile(QString path);

    const QString& fileName() const { return path_; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Optional sign and decimal digits, or "$" / "0x" hexadecimal; anything else gives def.
    int readInteger(const QString& section, const QString& key, int def) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    // Adds an empty section unless it is there.
    void addSection(const QString& section);

    // Writes the file (UTF-8, CR LF) through a temporary file, so a failure leaves the old
    // one whole; throws mv::FileError "Cannot create file "%s". %s".
    void updateFile() const;

    // The integer reading rule on its own; false when text is not an integer.
    static bool ParseInteger(const QString& text, int& value);

  private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        QByteArray raw;  // the bytes as read or as last written
        QString name;    // section or key name
        QString value;   // key value
    };
    int findSection(const QString& section) const;
    int findKey(const QString& section, const QString& key) const;
    int sectionEnd(int header) const;  // index after the last non-blank line of the section

    QString path_;
    std::vector<Line> lines_;
};

}  // namespace mv
