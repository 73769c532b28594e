// The picture list file read at start-up: every line read is a non-empty path without a
// line break, and the list written and read again is the same.
#include "core/errors.h"
#include "core/picturelist.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = mv::fuzz::WriteScratch("SelectFile.txt", data, size);
    const std::vector<std::string> list = mv::ReadPictureList(path);
    FUZZ_CHECK(list == mv::ParsePictureList(
                           std::string_view(reinterpret_cast<const char*>(data), size)));
    bool zeroByte = false;
    for (const std::string& p : list) {
        FUZZ_CHECK(!p.empty() && p.find_first_of("\r\n") == std::string::npos);
        zeroByte = zeroByte || p.find('\0') != std::string::npos;
    }
    const std::string out = mv::fuzz::ScratchPath("written.txt");
    try {
        mv::WritePictureList(out, list);
    } catch (const mv::Error&) {
        FUZZ_CHECK(zeroByte);  // the only path refused on writing
        return 0;
    }
    FUZZ_CHECK(!zeroByte);
    FUZZ_CHECK(mv::ReadPictureList(out) == list);
    return 0;
}
