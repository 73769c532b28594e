#include "core/textutil.h"

#include <iconv.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace mv {

std::vector<std::string> SplitString(std::string_view text, std::string_view delim) {
    std::vector<std::string> pieces;
    // Works on a view of the caller's text: drop what has been consumed from the front.
    std::string_view w = text;
    while (!w.empty()) {
        const std::size_t p = w.find(delim);
        if (p == std::string_view::npos) {
            pieces.emplace_back(w);
            break;
        }
        if (p > 0) pieces.emplace_back(w.substr(0, p));
        // The piece and one delimiter character go; an empty piece is never kept.
        w.remove_prefix(p + 1);
    }
    return pieces;
}

int CeilDiv(int a, int b) {
    if (b == 0) throw Error("Division by zero");
    // INT_MIN / -1 overflows; no page count is ever negative, so it counts as none.
    if (b == -1 && a < 0) return 0;
    const int q = a / b;
    const int r = a % b;
    return (r > 0 ? 1 : 0) + (q > 0 ? q : 0);
}

void CopyStrToBuffer(uint8_t* buf, int n, std::string_view s) {
    if (n < 0) return;
    std::memset(buf, 0, static_cast<std::size_t>(n));
    const std::size_t l = std::min(static_cast<std::size_t>(n), s.size());
    std::memcpy(buf, s.data(), l);
    // The byte after the copied characters: the text's terminator, or its next character.
    buf[l] = l == s.size() ? 0 : static_cast<uint8_t>(s[l]);
}

namespace {

// Length of the GB18030 character at p (1, 2 or 4); a byte that starts no valid character
// counts as one, and a character cut short by the end of the text counts as what is left.
std::size_t Gb18030CharLen(const unsigned char* p, std::size_t avail) {
    const unsigned char b0 = p[0];
    if (b0 < 0x80 || b0 == 0x80 || b0 == 0xFF || avail < 2) return 1;
    const unsigned char b1 = p[1];
    if ((b1 >= 0x40 && b1 <= 0x7E) || (b1 >= 0x80 && b1 <= 0xFE)) return 2;
    if (b1 < 0x30 || b1 > 0x39) return 1;
    if (avail < 3) return avail;  // a four-byte character cut short by the end of the text
    if (p[2] < 0x81 || p[2] > 0xFE) return 1;
    if (avail < 4) return avail;
    return p[3] >= 0x30 && p[3] <= 0x39 ? 4 : 1;
}

// Converts with iconv; a sequence that cannot be converted becomes `replacement`.
std::string Convert(std::string_view in, const char* to, const char* from,
                    std::string_view replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw Error(std::string("Cannot convert from ") + from + " to " + to + ". " +
                    std::strerror(errno));
    std::string out;
    out.reserve(in.size() * 3 / 2 + 8);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int err = errno;
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (rc != static_cast<std::size_t>(-1)) break;
        if (err == E2BIG) continue;
        out.append(replacement);
        if (err == EINVAL) break;  // incomplete sequence at the end
        ++src;                     // EILSEQ: skip the bad byte and go on
        --srcLeft;
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string_view CutGb18030(std::string_view text, std::size_t maxBytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t pos = 0;
    // Trail bytes overlap ASCII, so characters can only be found from the start.
    while (pos < text.size()) {
        const std::size_t len = Gb18030CharLen(p + pos, text.size() - pos);
        if (pos + len > maxBytes) break;
        pos += len;
    }
    return text.substr(0, pos);
}

std::string Gb18030ToUtf8(std::string_view gb) {
    return Convert(gb, "UTF-8", "GB18030", "\xEF\xBF\xBD");
}

std::string Utf8ToGb18030(std::string_view utf8) { return Convert(utf8, "GB18030", "UTF-8", "?"); }

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

namespace {

// Reads the attributes of one tag, from just after its name to its '>', into name/value
// pairs with lower-case names; returns the position after the tag.
std::size_t ReadAttributes(std::string_view html, std::size_t pos,
                           std::vector<std::pair<std::string, std::string>>* attrs) {
    const std::size_t n = html.size();
    while (pos < n) {
        while (pos < n && (IsSpace(html[pos]) || html[pos] == '/')) ++pos;
        if (pos >= n || html[pos] == '>') break;
        const std::size_t nameStart = pos;
        while (pos < n && !IsSpace(html[pos]) && html[pos] != '=' && html[pos] != '>' && html[pos] != '/')
            ++pos;
        std::string name = Lower(html.substr(nameStart, pos - nameStart));
        while (pos < n && IsSpace(html[pos])) ++pos;
        std::string value;
        if (pos < n && html[pos] == '=') {
            ++pos;
            while (pos < n && IsSpace(html[pos])) ++pos;
            if (pos < n && (html[pos] == '"' || html[pos] == '\'')) {
                const char quote = html[pos++];
                const std::size_t end = std::min(html.find(quote, pos), n);
                value = html.substr(pos, end - pos);
                pos = end + 1;
            } else {
                const std::size_t valueStart = pos;
                while (pos < n && !IsSpace(html[pos]) && html[pos] != '>') ++pos;
                value = html.substr(valueStart, pos - valueStart);
            }
        }
        attrs->emplace_back(std::move(name), std::move(value));
    }
    return pos + 1;
}

}  // namespace

std::string ContentTypeCharset(std::string_view contentType) {
    const std::string lower = Lower(contentType);
    std::size_t pos = 0;
    while ((pos = lower.find("charset", pos)) != std::string::npos) {
        pos += 7;
        std::size_t p = pos;
        while (p < lower.size() && IsSpace(lower[p])) ++p;
        if (p >= lower.size() || lower[p] != '=') continue;
        ++p;
        while (p < lower.size() && IsSpace(lower[p])) ++p;
        std::string_view rest = contentType.substr(p);
        if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
            const char quote = rest.front();
            rest.remove_prefix(1);
            return std::string(Trim(rest.substr(0, rest.find(quote))));
        }
        return std::string(Trim(rest.substr(0, rest.find_first_of(";, \t"))));
    }
    return {};
}

std::string HtmlMetaCharset(std::string_view html) {
    html = html.substr(0, 4096);
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        if (html.substr(pos, 4) == "<!--") {
            const std::size_t end = html.find("-->", pos + 4);
            if (end == std::string_view::npos) break;
            pos = end + 3;
            continue;
        }
        const bool meta = Lower(html.substr(pos + 1, 4)) == "meta" && pos + 5 < html.size() &&
                          (IsSpace(html[pos + 5]) || html[pos + 5] == '/');
        if (!meta) {
            ++pos;
            continue;
        }
        std::vector<std::pair<std::string, std::string>> attrs;
        pos = ReadAttributes(html, pos + 5, &attrs);
        std::string content;
        bool contentType = false;
        for (const auto& [name, value] : attrs) {
            if (name == "charset") {
                const std::string_view cs = Trim(value);
                if (!cs.empty()) return std::string(cs);
            } else if (name == "http-equiv") {
                contentType = Lower(Trim(value)) == "content-type";
            } else if (name == "content") {
                content = value;
            }
        }
        if (contentType) {
            std::string cs = ContentTypeCharset(content);
            if (!cs.empty()) return cs;
        }
    }
    return {};
}

bool IsGbCharset(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "gb2312", "gb_2312", "gb_2312-80", "csgb2312", "euc-cn", "x-euc-cn", "gbk", "x-gbk",
        "cp936", "ms936", "windows-936", "gb18030", "chinese", "iso-ir-58", "csiso58gb231280"};
    const std::string lower = Lower(Trim(name));
    return std::find(std::begin(kNames), std::end(kNames), lower) != std::end(kNames);
}

}  // namespace mv
