/*
 * Parses, reads, resolves and writes the hand-off list. ReadHandOffList checks the file's size,
 * reads its bytes and passes them to ParseHandOffList. The parser decodes a UTF-16 byte-order
 * mark, refuses zero bytes and malformed UTF-8, splits lines and drops blank ones. It then sorts
 * the list by its first two remaining lines before collecting picture lines. LocateListedPicture
 * turns a collected line into a path, and WriteHandOffList writes the form that ParseHandOffList
 * reads back as Studio.
 */
#include "core/handofflist.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "core/codec.h"
#include "core/dataobject.h"
#include "core/errors.h"
#include "core/textutil.h"

namespace mv {

namespace {

// Each CR, LF or CR LF ends one line, so "a\r\nb\rc" gives a, b, c; a final break adds no empty
// line, but "a\n\nb" gives a, an empty line, b. The views point into text, which must outlive
// them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // more counts the continuation bytes; lead bytes 80 to C1 and F5 to FF reach the else
        // branch and are refused.
        int more;
        unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            // E0 needs a second byte of A0 or more, ruling out overlong three-byte forms, and ED
            // one of 9F or less, ruling out surrogates; F0 and F4 narrow the second byte the same
            // way against overlong forms and values above U+10FFFF.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // end - p counts the lead byte too, so a sequence needs end - p > more; e.g. E2 followed
        // by one byte gives end - p = 2 and is refused.
        if (end - p <= more) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int k = 2; k <= more; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += more + 1;
    }
    return true;
}

// Encodes one code point in one to four bytes by its range; the caller passes only non-surrogate
// values up to U+10FFFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its byte-order mark, as UTF-8; false for an odd byte count or a lone
// surrogate.
bool Utf16ToUtf8(std::string_view text, bool bigEndian, std::string& out) {
    if (text.size() % 2) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t units = text.size() / 2;
    auto unit = [&](std::size_t i) -> char16_t {
        const unsigned char a = p[2 * i], b = p[2 * i + 1];
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    out.clear();
    // A UTF-16 unit gives at most three UTF-8 bytes, i.e. 1.5 per input byte; a surrogate pair's
    // four bytes from four input bytes fit the same bound.
    out.reserve(text.size() * 3 / 2);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        // A low surrogate reached here had no high surrogate before it.
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u < 0xD800 || u > 0xDBFF) {
            AppendUtf8(out, u);
            continue;
        }
        if (i + 1 == units) return false;
        const char16_t low = unit(++i);
        if (low < 0xDC00 || low > 0xDFFF) return false;
        // Worked: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four UTF-8
        // bytes.
        AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
    }
    return true;
}

// The error code is swallowed, so a path that cannot be examined counts as no file.
bool NamesFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

struct Line {
    std::string_view text;
    int number;  // in the file, from 1
};

// The text before the line's first "=", without surrounding blanks; empty without "=".
std::string_view NameOf(std::string_view line) {
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : Trim(line.substr(0, eq));
}

std::string_view ValueOf(std::string_view line) {
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : Trim(line.substr(eq + 1));
}

// The name match ignores letter case, so "skin=" counts here; ParseHandOffList decides Studio by
// exact comparison.
bool IsHeaderLine(std::string_view line) {
    const std::string_view name = NameOf(line);
    return SameText(name, "Skin") || SameText(name, "Temp");
}

// "Width=800", "Height=-2": a setting of another program, which no picture path looks like.
// "a=b.jpg" names a picture.
bool IsSetting(std::string_view line) {
    // A line with no name before "=" or a header line is no setting. The value may carry one sign
    // and must then be all digits: "Width=800" and "Height=-2" count, "Width=-" and "a=b.jpg" do
    // not.
    if (NameOf(line).empty() || IsHeaderLine(line)) return false;
    std::string_view digits = ValueOf(line);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    return !digits.empty() &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The whole number after a header line's "="; false with the fault noted when there is none.
bool HeaderValue(std::string_view line, int& value, HandOffList& list) {
    const std::string_view digits = ValueOf(line);
    const char* end = digits.data() + digits.size();
    // from_chars takes a leading "-" but not "+", and ptr must reach the end, so "12px", "+3" and
    // values beyond int all fail.
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end) {
        // The fault details stay on the list for the caller to report.
        list.headerFault = HeaderFault::NotWholeNumber;
        list.headerLine = line;
        list.headerValue = digits;
        return false;
    }
    return true;
}

}  // namespace

HandOffList ParseHandOffList(std::string_view text) {
    using Reason = HandOffListRefused::Reason;
    // Editors save a list as "Unicode" in UTF-16 with a byte-order mark.
    std::string decoded;
    // With a byte-order mark, decoded owns the converted text and text is pointed at it, so every
    // later view reads from decoded, which lives until return; pictures are copied out as strings.
    const bool littleEndian = text.substr(0, 2) == "\xFF\xFE";
    if (littleEndian || text.substr(0, 2) == "\xFE\xFF") {
        if (!Utf16ToUtf8(text.substr(2), !littleEndian, decoded))
            throw HandOffListRefused(Reason::NotText, "The list is not UTF-16 text");
        text = decoded;
    }
    // Tested after decoding, so a UTF-16 list is judged by its characters, not by the zero high
    // bytes of its units.
    if (text.find('\0') != std::string_view::npos)
        throw HandOffListRefused(Reason::ZeroByte, "The list holds a zero byte");
    if (!IsUtf8(text)) throw HandOffListRefused(Reason::NotText, "The list is not UTF-8 text");
    // The UTF-8 mark is dropped after validation so it does not become part of the first line's
    // name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Line> lines;
    int number = 0;
    for (std::string_view line : SplitLines(text)) {
        ++number;
        // Blank lines are left out, but each kept line holds its file number, which settingLine
        // reports.
        if (!Trim(line).empty()) lines.push_back({line, number});
    }

    HandOffList list;
    // Only the first two non-blank lines decide the kind; a list of one line looks at that line
    // alone.
    const std::size_t head = std::min<std::size_t>(2, lines.size());
    std::size_t headerLines = 0;
    for (std::size_t i = 0; i < head; ++i) headerLines += IsHeaderLine(lines[i].text);
    std::size_t first = 0;  // the first picture line
    if (headerLines == 2) {
        int skin = -1, hue = -1;
        first = 2;
        // Values are taken by position: the first line's value is the skin index, the second's the
        // hue, whatever their names. If the first fails, the second is not read, so the fault
        // names the first bad line.
        if (HeaderValue(lines[0].text, skin, list) && HeaderValue(lines[1].text, hue, list)) {
            list.skinIndex = skin;
            list.skinHue = hue;
            // Only this exact case and order give Studio: "Temp=" before "Skin=", or "skin=",
            // gives OtherHeader.
            const bool own = NameOf(lines[0].text) == "Skin" && NameOf(lines[1].text) == "Temp";
            list.kind = own ? HandOffKind::Studio : HandOffKind::OtherHeader;
        } else {
            list.kind = HandOffKind::BadHeader;
        }
    } else if (headerLines == 1) {
        // One header line and a picture or a setting beside it.
        list.kind = HandOffKind::BadHeader;
        // With one line this is lines[0], since that line is the header; lines[1] is touched only
        // when it exists.
        const Line& header = IsHeaderLine(lines[0].text) ? lines[0] : lines[1];
        int value;
        // A good number makes the fault StandsAlone; a bad one keeps NotWholeNumber as HeaderValue
        // set it. Skin values stay -1 either way.
        if (HeaderValue(header.text, value, list)) {
            list.headerFault = HeaderFault::StandsAlone;
            list.headerLine = header.text;
        }
        for (std::size_t i = 0; i < head; ++i) {
            if (&lines[i] == &header) continue;
            if (IsSetting(lines[i].text))
                list.strayLine = lines[i].text;
            else
                list.pictures.emplace_back(lines[i].text);
        }
        // Both head lines are sorted already, so the picture loop starts after them.
        first = head;
    } else {
        // No header: the first setting among the first two lines makes the whole file a settings
        // file, returned at once with no pictures; otherwise kind stays Pictures and first stays
        // 0.
        for (std::size_t i = 0; i < head; ++i) {
            if (!IsSetting(lines[i].text)) continue;
            list.kind = HandOffKind::Settings;
            list.setting = lines[i].text;
            list.settingLine = lines[i].number;
            return list;
        }
    }
    // Lines are copied as written, blanks included; LocateListedPicture deals with trailing ones.
    for (std::size_t i = first; i < lines.size(); ++i) list.pictures.emplace_back(lines[i].text);
    return list;
}

std::string LocateListedPicture(const std::string& line, const std::string& baseFolder,
                                const std::string& listFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base =
        fs::absolute(baseFolder.empty() ? fs::path(".") : fs::path(baseFolder), ec);
    // The studio's own list: joined as written, without looking for the file.
    if (listFolder.empty()) return (base / line).string();
    // Trailing spaces, tabs and CRs are cut; an all-blank line yields npos + 1 = 0 and so an empty
    // name, which the loop skips.
    const std::string trimmed = line.substr(0, line.find_last_not_of(" \t\r") + 1);
    const fs::path folders[] = {fs::absolute(listFolder, ec), base};
    // An absolute line ignores the folder it is joined to: one round is enough.
    const std::size_t rounds = fs::path(line).is_absolute() ? 1 : 2;
    // Tries listFolder with the line, then trimmed, then base with the line, then trimmed; the
    // first that names a regular file wins.
    for (std::size_t i = 0; i < rounds; ++i)
        for (const std::string* name : {&line, &trimmed})
            if (!name->empty() && NamesFile(folders[i] / *name))
                return (folders[i] / *name).string();
    // Nothing found: the untrimmed line against listFolder, so later errors show the path as
    // written.
    return (folders[0] / line).string();
}

HandOffList ReadHandOffList(const std::string& fileName) {
    using Reason = HandOffListRefused::Reason;
    const std::string tooLarge = fileName + ": larger than " +
                                 std::to_string(kMaxHandOffListBytes) +
                                 " bytes, no hand-off list is that large";
    // Checked before reading: a large picture or disc image is never loaded whole.
    std::error_code ec;
    // When file_size fails, ec is set and this early check is skipped; the byte count is checked
    // again after reading, which also catches a file that grew in between.
    const auto size = std::filesystem::file_size(fileName, ec);
    if (!ec && size > kMaxHandOffListBytes) throw HandOffListRefused(Reason::TooLarge, tooLarge);
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    if (bytes.size() > kMaxHandOffListBytes) throw HandOffListRefused(Reason::TooLarge, tooLarge);
    try {
        return ParseHandOffList(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const HandOffListRefused& e) {
        // Rethrown with the file name in front and the same reason, so callers can still tell an
        // oversized file from a binary one.
        throw HandOffListRefused(e.reason(), fileName + ": " + e.what());
    }
}

void WriteHandOffList(const std::string& fileName, int skinIndex, int skinHue,
                      const std::vector<std::string>& pictures) {
    // The header is always "Skin=" then "Temp=" with whole numbers, which ParseHandOffList reads
    // back as Studio.
    std::string text = "Skin=" + std::to_string(skinIndex) + "\r\nTemp=" +
                       std::to_string(skinHue) + "\r\n";
    for (const std::string& path : pictures) {
        // The whole text is built before anything is written, so a bad path leaves the target file
        // as it was.
        if (path.find_first_of("\r\n") != std::string::npos)
            throw HandOffPathError(path);
        text += path;
        text += "\r\n";
    }
    WriteFileAtomic(fileName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace mv
