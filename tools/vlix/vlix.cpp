// vlix: builds, lists and extracts template containers.
#include <charconv>
#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/container.h"
#include "core/errors.h"
#include "core/textutil.h"

namespace {

// Printed to stderr whenever the arguments match none of the three command shapes that main
// accepts.
constexpr char kUsage[] =
    "usage: vlix create OUT FILE...     build a container from the files, in order\n"
    "       vlix list FILE              index, name, offset and size of every entry\n"
    "       vlix extract FILE INDEX OUT write entry INDEX (0-based) to OUT\n";

// Thrown for a malformed INDEX. main catches it like any other std::exception, so it only changes
// the message text, not the exit code.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Normalises lexically, without resolving links; it is used only to show complete paths in error
// messages.
std::string FullPath(const std::string& fileName) {
    return std::filesystem::absolute(fileName).lexically_normal().string();
}

// Writing the output over an input would lose it (the temporary file is renamed over it).
void RefuseInputAsOutput(const std::string& input, const std::string& out) {
    if (mv::SameFile(input, out))
        throw mv::Error("Output \"" + FullPath(out) + "\" is the input file \"" + FullPath(input) +
                        "\"");
}

// Every input is checked against OUT before anything is written, so a clash fails without creating
// or replacing the output. Only the base name of each path becomes the entry name, so directory
// parts are dropped while the data is still read from the full path.
int Create(const std::string& out, const std::vector<std::string>& files) {
    std::vector<mv::ContainerFile> entries;
    entries.reserve(files.size());
    for (const std::string& f : files) {
        RefuseInputAsOutput(f, out);
        // File names here are UTF-8; names inside containers are GB18030.
        const std::string base = std::filesystem::path(f).filename().string();
        entries.push_back({mv::Utf8ToGb18030(base), f});
    }
    mv::WriteContainerFromFiles(out, entries);
    return 0;
}

// Opens the container read-only and prints one tab-separated line per entry, with names converted
// back to UTF-8. Returns 1 if flushing stdout fails, for example when the reader of a pipe has
// gone.
int List(const std::string& file) {
    const mv::Tmirvane c(file, mv::Tmirvane::Mode::ReadOnly);
    for (int i = 0; i < c.Count(); ++i) {
        const mv::TMirvanelistItem& e = c.Directory().Items(i);
        std::printf("%d\t%s\t%u\t%u\n", i, mv::Gb18030ToUtf8(e.NameText()).c_str(),
                    static_cast<unsigned>(e.DataOffset), static_cast<unsigned>(e.DataSize));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int Extract(const std::string& file, const std::string& indexText, const std::string& out) {
    long long index = 0;
    const char* first = indexText.data();
    const char* last = first + indexText.size();
    // The index is parsed before the container is opened, so a bad index fails without touching
    // any file. from_chars accepts no leading '+' and no spaces: "3x" fails the end check, "" and
    // "+3" are rejected as bad, and "99999999999999999999" is rejected as out of range.
    const auto [end, ec] = std::from_chars(first, last, index);
    if (indexText.empty() || end != last || ec == std::errc::invalid_argument)
        throw UsageError("bad index \"" + indexText + "\"");
    // Values that fit in long long but not in int, such as 3000000000, are refused here so the
    // cast below cannot wrap.
    if (ec == std::errc::result_out_of_range || index < INT_MIN || index > INT_MAX)
        throw UsageError("index out of range \"" + indexText + "\"");
    RefuseInputAsOutput(file, out);
    const mv::Tmirvane c(file, mv::Tmirvane::Mode::ReadOnly);
    c.ExtractToFile(static_cast<int>(index), out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is skipped, so args[0] is the command word.
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // create needs OUT plus at least one input file.
        if (args.size() >= 3 && args[0] == "create")
            return Create(args[1], {args.begin() + 2, args.end()});
        if (args.size() == 2 && args[0] == "list") return List(args[1]);
        if (args.size() == 4 && args[0] == "extract") return Extract(args[1], args[2], args[3]);
        std::fputs(kUsage, stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vlix: %s\n", e.what());
        return 1;
    }
}
