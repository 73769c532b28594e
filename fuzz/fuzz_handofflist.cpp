// The print program's hand-off list: what is read writes back and reads again the same.
#include "core/errors.h"
#include "core/handofflist.h"
#include "fuzz/fuzz_check.h"

// The input is parsed in place as a string view; only HandOffListRefused ends the run early, so
// any other exception from the parser escapes to the fuzzer as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using Kind = mv::HandOffKind;
    mv::HandOffList list;
    try {
        list = mv::ParseHandOffList(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const mv::HandOffListRefused&) {
        return 0;  // not text: nothing of it is read
    }
    // Only these two kinds may carry skin values; every other kind must leave both at -1.
    const bool header = list.kind == Kind::Studio || list.kind == Kind::OtherHeader;
    FUZZ_CHECK((list.headerFault == mv::HeaderFault::None) == (list.kind != Kind::BadHeader));
    FUZZ_CHECK(list.setting.empty() == (list.kind != Kind::Settings));
    FUZZ_CHECK((list.settingLine > 0) == (list.kind == Kind::Settings));
    if (!header) FUZZ_CHECK(list.skinIndex == -1 && list.skinHue == -1);
    if (list.kind == Kind::Settings) FUZZ_CHECK(list.pictures.empty());
    for (const std::string& picture : list.pictures)
        FUZZ_CHECK(!picture.empty() && picture.find_first_of("\r\n") == std::string::npos);
    const std::string path = mv::fuzz::ScratchPath("OpenList.txt");
    // Only the skin values and pictures are written, so the file read back must be of kind Studio
    // whatever kind the input was.
    mv::WriteHandOffList(path, list.skinIndex, list.skinHue, list.pictures);
    const mv::HandOffList back = mv::ReadHandOffList(path);
    FUZZ_CHECK(back.kind == Kind::Studio);
    FUZZ_CHECK(back.pictures == list.pictures);
    FUZZ_CHECK(back.skinIndex == list.skinIndex && back.skinHue == list.skinHue);
    return 0;
}
