/*
 * Keeps an INI file as a vector of lines, each holding its raw bytes and, for section headers and
 * keys, the parsed name and value. The constructor sorts the lines once. Lookups trim the name,
 * then scan from the first matching header up to the next header, comparing names
 * case-insensitively. Writes edit or insert Line entries and rebuild their raw bytes, leaving
 * every other line as read. Nothing reaches disk until updateFile joins all raw lines.
 */
#include "platform/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <limits>

#include "core/errors.h"

namespace mv {

namespace {

QString Clean(QString s) {
    // A line break inside a value would split the line when the file is read again.
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    return s;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile file(path_);
    // A missing file leaves lines_ empty, so every read gives its default and updateFile creates
    // the file.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(path_, file.errorString())
                            .toStdString());
    }
    const QByteArray data = file.readAll();
    qsizetype start = 0;
    const qsizetype n = data.size();
    bool inSection = false;  // key lines before the first section are not keys
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != '\n' && data[end] != '\r') ++end;
        Line line;
        line.raw = data.mid(start, end - start);
        // A lone CR, a lone LF and a CR LF pair each end one line; the pair is skipped as one
        // break, so "a\r\nb" gives two lines, not three with an empty one between.
        if (end < n && data[end] == '\r' && end + 1 < n && data[end + 1] == '\n') ++end;
        // A final line break adds no empty line: start then equals n and the loop stops.
        start = end + 1;

        QStringDecoder decoder(QStringDecoder::Utf8);
        QByteArray bytes = line.raw;
        // The UTF-8 byte order mark is dropped only for decoding the first line; raw keeps it, so
        // it is written back.
        if (lines_.empty() && bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
        const QString text = decoder(bytes);
        // A line that is not valid UTF-8 stays Other and is written back byte for byte.
        if (!decoder.hasError()) {
            const QString t = text.trimmed();
            if (t.startsWith(u'[') && t.endsWith(u']')) {
                line.kind = Line::Section;
                line.name = t.mid(1, t.size() - 2).trimmed();
                inSection = true;
            } else if (!t.startsWith(u';') && !t.startsWith(u'#')) {
                const qsizetype eq = t.indexOf(u'=');
                // eq > 0 rejects a line starting with "=", which has no name.
                if (eq > 0 && inSection) {
                    line.kind = Line::Key;
                    line.name = t.left(eq).trimmed();
                    line.value = t.mid(eq + 1).trimmed();
                }
            }
        }
        lines_.push_back(std::move(line));
    }
}

// Only the first header of a name counts: keys under a repeated header of the same name are never
// found, and writes go to the first one.
int IniFile::findSection(const QString& section) const {
    const QString s = section.trimmed();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section &&
            lines_[i].name.compare(s, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int IniFile::sectionEnd(int header) const {
    int last = header;
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section) break;
        // Comment lines count as non-blank, blank lines do not. For [A], x=1, an empty line, [B]
        // it returns 2, so a new key lands after x=1 and the blank line still separates the
        // sections.
        if (!lines_[i].raw.trimmed().isEmpty()) last = static_cast<int>(i);
    }
    return last + 1;
}

int IniFile::findKey(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0) return -1;
    const QString k = key.trimmed();
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Line::Section) break;
        if (lines_[i].kind == Line::Key && lines_[i].name.compare(k, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IniFile::hasSection(const QString& section) const { return findSection(section) >= 0; }

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const int i = findKey(section, key);
    return i < 0 ? def : lines_[static_cast<std::size_t>(i)].value;
}

bool IniFile::ParseInteger(const QString& text, int& value) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // A sign may come before the "$" or "0x" prefix, not after it.
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    int base = 10;
    if (i < t.size() && t[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // An empty text or a bare prefix such as "$" has no digits and fails.
    if (i >= t.size()) return false;
    unsigned long long magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0) return false;
        magnitude = magnitude * base + d;
        // Checked after each digit, so the 64-bit accumulator never overflows; anything above 32
        // bits fails.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    long long v;
    if (base == 16) {
        // Hexadecimal gives the 32-bit pattern: $FFFFFFFF is -1.
        v = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
        // The sign negates the pattern's value: "-$FFFFFFFF" is 1, and "-$80000000" gives
        // 2147483648, which the next check rejects.
        if (negative) v = -v;
        if (v > std::numeric_limits<int>::max()) return false;
    } else {
        // Decimal must fit int as a plain number: "-2147483648" passes, "4294967295" fails.
        v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
    }
    value = static_cast<int>(v);
    return true;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const int i = findKey(section, key);
    if (i < 0) return def;
    int v = 0;
    // A value that does not parse gives def, as a missing key does.
    return ParseInteger(lines_[static_cast<std::size_t>(i)].value, v) ? v : def;
}

void IniFile::addSection(const QString& section) {
    // An existing section, matched case-insensitively, is left as written; a new one is appended
    // after all lines.
    if (findSection(section) >= 0) return;
    Line header;
    header.kind = Line::Section;
    header.name = Clean(section.trimmed());
    header.raw = (u'[' + header.name + u']').toUtf8();
    lines_.push_back(std::move(header));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString v = Clean(value);
    if (const int i = findKey(section, key); i >= 0) {
        Line& line = lines_[static_cast<std::size_t>(i)];
        // The line keeps the name's spelling from the file. The spacing around "=" is lost. value
        // is stored trimmed while raw keeps v's blanks, which matches what reading the file back
        // gives.
        line.value = v.trimmed();
        line.raw = (line.name + u'=' + v).toUtf8();
        return;
    }
    addSection(section);
    Line line;
    line.kind = Line::Key;
    line.name = Clean(key.trimmed());
    line.value = v.trimmed();
    line.raw = (line.name + u'=' + v).toUtf8();
    // Looked up again after addSection; for a new header at the end, sectionEnd returns
    // lines_.size().
    const int at = sectionEnd(findSection(section));
    lines_.insert(lines_.begin() + at, std::move(line));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::updateFile() const {
    QByteArray out;
    for (const Line& line : lines_) {
        out += line.raw;
        // Every line, the last included, ends with CR LF, whatever break it had when read.
        out += "\r\n";
    }
    QSaveFile file(path_);
    auto fail = [&] {
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(path_, file.errorString())
                            .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) fail();
    if (file.write(out) != out.size()) {
        // cancelWriting discards the temporary file, so the old file stays.
        file.cancelWriting();
        fail();
    }
    // The file is replaced only here; a failed commit also leaves the old one.
    if (!file.commit()) fail();
}

}  // namespace mv
