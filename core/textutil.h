// Text and paging helpers shared by both programs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// Splits Text at every occurrence of Delim; empty pieces are dropped, blanks kept.
std::vector<std::string> SplitString(std::string_view text, std::string_view delim);

// S without the blanks, tabs, line breaks and form feeds at either end.
std::string_view Trim(std::string_view s);

// A divided by B rounded up for A >= 0, B > 0; 0 for a negative A. B must not be 0.
int CeilDiv(int a, int b);

// Writes S into the N + 1 byte field Buf: the first N bytes are zeroed, then
// min(N, len) + 1 bytes of S (its terminator when it fits) are copied.
void CopyStrToBuffer(uint8_t* buf, int n, std::string_view s);

// The longest prefix of a GB18030 text that fits in maxBytes without cutting a character.
std::string_view CutGb18030(std::string_view text, std::size_t maxBytes);

// GB18030 <-> UTF-8 through iconv; invalid sequences become U+FFFD / '?'.
std::string Gb18030ToUtf8(std::string_view gb);
std::string Utf8ToGb18030(std::string_view utf8);

// The charset parameter of a Content-Type value ("text/html; charset=GBK" gives "GBK"),
// without quotes; empty when there is none.
std::string ContentTypeCharset(std::string_view contentType);

// The charset an HTML page declares in a <meta charset> or an http-equiv Content-Type meta
// within its first 4 KiB (comments skipped); empty when there is none.
std::string HtmlMetaCharset(std::string_view html);

// True for GB2312, GBK, GB18030 and their common aliases: texts that GB18030 reads.
bool IsGbCharset(std::string_view name);

}  // namespace mv
