// Template containers: opened read-only, every entry read and extracted (the extracted file
// equals the entry read); then opened read-write, one entry appended, and reopened: the new
// entry reads back and the old ones are unchanged.
#include <algorithm>
#include <vector>

#include "core/codec.h"
#include "core/container.h"
#include "core/errors.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = mv::fuzz::WriteScratch("in.vlx", data, size);
    std::vector<std::vector<uint8_t>> entries;
    std::vector<bool> inHeader;
    try {
        const mv::Tmirvane c(path, mv::Tmirvane::Mode::ReadOnly);
        const int count = std::min(c.Count(), 64);
        const std::string out = mv::fuzz::ScratchPath("entry.bin");
        for (int i = 0; i < count; ++i) {
            const mv::TMirvanelistItem& item = c.Directory().Items(i);
            (void)item.NameText();
            entries.push_back(c.ReadEntry(i));
            FUZZ_CHECK(entries.back().size() == item.DataSize);
            c.ExtractToFile(i, out);
            FUZZ_CHECK(mv::ReadFileBytes(out) == entries.back());
            // The header is rewritten when the directory moves.
            inHeader.push_back(item.DataSize > 0 && item.DataOffset < mv::kHeaderSize);
        }
    } catch (const mv::Error&) {
        return 0;
    }

    const uint8_t added[] = {'f', 'u', 'z', 'z', 0, 0xFF};
    int before = 0;
    try {
        mv::Tmirvane c(path, mv::Tmirvane::Mode::OpenOrCreate);
        before = c.Count();
        c.AddEntry("added", added, sizeof added);
    } catch (const mv::Error&) {
        return 0;  // e.g. a container that would pass 4 GiB; the file must still open
    }
    const mv::Tmirvane c(path, mv::Tmirvane::Mode::ReadOnly);
    FUZZ_CHECK(c.Count() == before + 1);
    FUZZ_CHECK(c.ReadEntry(before) == std::vector<uint8_t>(added, added + sizeof added));
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!inHeader[i]) FUZZ_CHECK(c.ReadEntry(static_cast<int>(i)) == entries[i]);
    return 0;
}
