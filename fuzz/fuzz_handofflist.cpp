// The print program's hand-off list: what is read writes back and reads again the same.
#include "core/errors.h"
#include "core/handofflist.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    mv::HandOffList list;
    try {
        list = mv::ParseHandOffList(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const mv::HandOffListRefused&) {
        return 0;  // not text: nothing of it is read
    }
    if (list.ownHeader) FUZZ_CHECK(list.headerError.empty());
    if (!list.headerError.empty()) FUZZ_CHECK(list.skinIndex == -1 && list.skinHue == -1);
    const std::string path = mv::fuzz::ScratchPath("OpenList.txt");
    mv::WriteHandOffList(path, list.skinIndex, list.skinHue, list.pictures);
    const mv::HandOffList back = mv::ReadHandOffList(path);
    FUZZ_CHECK(back.pictures == list.pictures);
    if (list.headerError.empty()) {
        FUZZ_CHECK(back.headerError.empty() && back.ownHeader);
        FUZZ_CHECK(back.skinIndex == list.skinIndex && back.skinHue == list.skinHue);
    }
    return 0;
}
