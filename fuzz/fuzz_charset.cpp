// Charset declarations of web pages: the Content-Type parameter and the page's own meta. A
// found name is a piece of what was read (a damaged page may give a name no converter knows,
// which then reads as UTF-8), the meta is looked for in the first 4 KiB only, and a GB text
// converts to UTF-8 that converts back.
#include <string_view>

#include "core/textutil.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string header = mv::ContentTypeCharset(text);
    FUZZ_CHECK(text.find(header) != std::string_view::npos);
    const std::string meta = mv::HtmlMetaCharset(text);
    FUZZ_CHECK(text.substr(0, 4096).find(meta) != std::string_view::npos);
    FUZZ_CHECK(mv::HtmlMetaCharset(text.substr(0, 4096)) == meta);
    if (mv::IsGbCharset(meta)) {
        const std::string utf8 = mv::Gb18030ToUtf8(text);
        FUZZ_CHECK(mv::Gb18030ToUtf8(mv::Utf8ToGb18030(utf8)) == utf8);
    }
    return 0;
}
