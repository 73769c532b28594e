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

bool IsHeaderLine(std::string_view line) {
    const std::string_view name = NameOf(line);
    return SameText(name, "Skin") || SameText(name, "Temp");
}

// "Width=800", "Height=-2": a setting of another program, which no picture path looks like.
// "a=b.jpg" names a picture.
bool IsSetting(std::string_view line) {
    if (NameOf(line).empty() || IsHeaderLine(line)) return false;
    std::string_view digits = ValueOf(line);
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    return !digits.empty() &&
           digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The whole number after a header line's "="; false with the reason when there is none.
bool HeaderValue(std::string_view line, int& value, std::string& error) {
    const std::string_view digits = ValueOf(line);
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
    std::vector<Line> lines;
    int number = 0;
    for (std::string_view line : SplitLines(text)) {
        ++number;
        if (!Trim(line).empty()) lines.push_back({line, number});
    }

    HandOffList list;
    const std::size_t head = std::min<std::size_t>(2, lines.size());
    std::size_t headerLines = 0;
    for (std::size_t i = 0; i < head; ++i) headerLines += IsHeaderLine(lines[i].text);
    std::size_t first = 0;  // the first picture line
    if (headerLines == 2) {
        int skin = -1, hue = -1;
        first = 2;
        if (HeaderValue(lines[0].text, skin, list.headerError) &&
            HeaderValue(lines[1].text, hue, list.headerError)) {
            list.skinIndex = skin;
            list.skinHue = hue;
            const bool own = NameOf(lines[0].text) == "Skin" && NameOf(lines[1].text) == "Temp";
            list.kind = own ? HandOffKind::Studio : HandOffKind::OtherHeader;
        } else {
            list.kind = HandOffKind::BadHeader;
        }
    } else if (headerLines == 1) {
        // One header line and a picture or a setting beside it.
        list.kind = HandOffKind::BadHeader;
        const Line& header = IsHeaderLine(lines[0].text) ? lines[0] : lines[1];
        int value;
        if (HeaderValue(header.text, value, list.headerError)) {
            list.headerError = std::string("'").append(header.text).append(
                "' stands alone, two header lines are needed (Skin=, Temp=)");
        }
        for (std::size_t i = 0; i < head; ++i) {
            if (&lines[i] == &header) continue;
            if (IsSetting(lines[i].text))
                list.headerError += std::string("; '").append(lines[i].text).append(
                    "' is not a header line");
            else
                list.pictures.emplace_back(lines[i].text);
        }
        first = head;
    } else {
        for (std::size_t i = 0; i < head; ++i) {
            if (!IsSetting(lines[i].text)) continue;
            list.kind = HandOffKind::Settings;
            list.setting = lines[i].text;
            list.settingLine = lines[i].number;
            return list;
        }
    }
    for (std::size_t i = first; i < lines.size(); ++i) list.pictures.emplace_back(lines[i].text);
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
