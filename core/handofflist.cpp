#include "core/handofflist.h"

#include <charconv>
#include <filesystem>

#include "core/codec.h"
#include "core/errors.h"

namespace mv {

namespace {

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

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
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
        int more;
        unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int k = 2; k <= more; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += more + 1;
    }
    return true;
}

// The text before a header line's first "=", without surrounding blanks.
std::string_view HeaderName(std::string_view line) {
    return Trim(line.substr(0, line.find('=')));
}

// The whole number after the line's first "="; the line's name is not checked.
bool HeaderValue(std::string_view line, int& value, std::string& error) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        error = std::string("'").append(line).append("' has no '='");
        return false;
    }
    const std::string_view digits = Trim(line.substr(eq + 1));
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || ec != std::errc() || ptr != end) {
        error = std::string("'").append(line).append("': '").append(digits).append(
            "' is not a valid integer value");
        return false;
    }
    return true;
}

}  // namespace

HandOffList ParseHandOffList(std::string_view text) {
    using Reason = HandOffListRefused::Reason;
    if (text.find('\0') != std::string_view::npos)
        throw HandOffListRefused(Reason::ZeroByte, "The list holds a zero byte");
    if (!IsUtf8(text)) throw HandOffListRefused(Reason::NotText, "The list is not UTF-8 text");
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    for (std::string_view line : SplitLines(text))
        if (!IsBlank(line)) lines.push_back(line);

    HandOffList list;
    int skin = -1, hue = -1;
    if (lines.size() < 2) {
        list.headerError = "The list holds " + std::to_string(lines.size()) +
                           " header lines, two are needed (Skin=, Temp=)";
    } else if (HeaderValue(lines[0], skin, list.headerError) &&
               HeaderValue(lines[1], hue, list.headerError)) {
        list.skinIndex = skin;
        list.skinHue = hue;
        list.ownHeader = HeaderName(lines[0]) == "Skin" && HeaderName(lines[1]) == "Temp";
    }
    for (std::size_t i = 2; i < lines.size(); ++i) list.pictures.emplace_back(lines[i]);
    return list;
}

HandOffList ReadHandOffList(const std::string& fileName) {
    using Reason = HandOffListRefused::Reason;
    const std::string tooLarge = fileName + ": larger than " +
                                 std::to_string(kMaxHandOffListBytes) +
                                 " bytes, no hand-off list is that large";
    // Checked before reading: a large picture or disc image is never loaded whole.
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    if (!ec && size > kMaxHandOffListBytes) throw HandOffListRefused(Reason::TooLarge, tooLarge);
    const std::vector<uint8_t> bytes = ReadFileBytes(fileName);
    if (bytes.size() > kMaxHandOffListBytes) throw HandOffListRefused(Reason::TooLarge, tooLarge);
    try {
        return ParseHandOffList(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const HandOffListRefused& e) {
        throw HandOffListRefused(e.reason(), fileName + ": " + e.what());
    }
}

void WriteHandOffList(const std::string& fileName, int skinIndex, int skinHue,
                      const std::vector<std::string>& pictures) {
    std::string text = "Skin=" + std::to_string(skinIndex) + "\r\nTemp=" +
                       std::to_string(skinHue) + "\r\n";
    for (const std::string& path : pictures) {
        if (path.find_first_of("\r\n") != std::string::npos)
            throw HandOffPathError(path);
        text += path;
        text += "\r\n";
    }
    WriteFileAtomic(fileName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace mv
