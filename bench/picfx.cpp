// picfx EFFECT IN OUT [ARG]: applies one picture effect to a JPEG or BMP file and writes the
// result as a 24-bit BMP. ARG is a number, or a colour #RRGGBB for Tint.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/codec.h"
#include "core/effects.h"
#include "core/errors.h"
#include "core/picutil.h"

namespace {

using namespace mv;

// Tells main whether an effect rejects a fourth argument, needs a whole number or needs a colour,
// and which parser to use.
enum class Arg { None, Number, Colour };

// Every effect shares one call shape; effects without an argument receive 0 and ignore it.
struct Effect {
    Arg arg;
    std::function<void(Bitmap24&, int)> apply;  // the number, or the colour as 0x00BBGGRR
};

// The table is built once, on the first call, and lookup is by exact, case-sensitive name; plain
// and number adapt free functions to the shared call shape.
const std::map<std::string, Effect>& Effects() {
    auto plain = [](void (*f)(Bitmap24&)) {
        return Effect{Arg::None, [f](Bitmap24& b, int) { f(b); }};
    };
    auto number = [](void (*f)(Bitmap24&, int)) { return Effect{Arg::Number, f}; };
    static const std::map<std::string, Effect> effects = {
        {"Negative", plain(Negative)},
        {"GrayAverage", plain(GrayAverage)},
        {"GrayAverageCopy", plain(GrayAverageCopy)},
        {"GrayWeighted", plain(GrayWeighted)},
        {"GrayMax", plain(GrayMax)},
        {"AdjustBrightness", number(AdjustBrightness)},
        {"AdjustBrightnessCopy", number(AdjustBrightnessCopy)},
        {"AdjustContrast", number(AdjustContrast)},
        {"ChannelsGRB", plain(ChannelsGRB)},
        {"ChannelsGBR", plain(ChannelsGBR)},
        {"ChannelsBRG", plain(ChannelsBRG)},
        {"ChannelsBGR", plain(ChannelsBGR)},
        {"ChannelsRBG", plain(ChannelsRBG)},
        {"Tint", {Arg::Colour, [](Bitmap24& b, int c) { Tint(b, static_cast<Color>(c)); }}},
        {"AddRed", number(AddRed)},
        {"ReduceRed", plain(ReduceRed)},
        {"AddGreen", plain(AddGreen)},
        {"ReduceGreen", plain(ReduceGreen)},
        {"AddBlue", number(AddBlue)},
        {"ReduceBlue", plain(ReduceBlue)},
        {"OilPaint", plain([](Bitmap24& b) { OilPaint(b); })},
        {"ColorRelief", plain(ColorRelief)},
        {"MirrorHorizontal", plain(MirrorHorizontal)},
    };
    return effects;
}

// from_chars accepts a minus sign but not a plus, so a single leading '+' is skipped first. The
// whole text must be consumed: "+12" gives 12, while "12a", "+" and out-of-range values fail.
bool ParseNumber(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

// #RRGGBB to the class library's 0x00BBGGRR.
bool ParseColour(const std::string& text, int& value) {
    // Example: "#FF8000" reads as 0xFF8000, and swapping the outer bytes gives 0x000080FF.
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned rgb = 0;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (ec != std::errc() || end != text.data() + 7) return false;
    value = static_cast<int>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    return true;
}

// The input file mapped read-only: decoding reads the page cache without a copy.
class MappedFile {
public:
    // Only regular files are mapped, since the length comes from st_size. An empty file leaves
    // data_ null and size 0, and the descriptor is closed once the mapping exists because the
    // mapping outlives it.
    explicit MappedFile(const std::string& name) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw FileError("Cannot open file \"" + name + "\". " + std::strerror(errno));
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw FileError("Cannot read file \"" + name + "\"");
        }
        size_ = static_cast<std::size_t>(st.st_size);
        if (size_ > 0) {
            // MAP_POPULATE prefaults the pages, so decoding takes no page faults.
            void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (p == MAP_FAILED) {
                ::close(fd);
                throw FileError("Cannot read file \"" + name + "\". " + std::strerror(errno));
            }
            data_ = static_cast<const uint8_t*>(p);
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), size_);
    }
    // Copying is deleted so that two objects never unmap the same region.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Returns the exit status 1, so that callers can return it directly.
int Fail(const std::string& message) {
    std::fprintf(stderr, "picfx: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        return Fail("usage: picfx EFFECT IN OUT [ARG] (EFFECT: Negative, GrayWeighted, Tint, ...)");
    }
    const std::string name = argv[1];
    const auto found = Effects().find(name);
    if (found == Effects().end()) return Fail("unknown effect " + name);
    const Effect& effect = found->second;
    int arg = 0;
    // All argument checks finish before any file is touched.
    if (effect.arg == Arg::None && argc == 5) return Fail(name + " takes no argument");
    if (effect.arg != Arg::None) {
        if (argc != 5) return Fail(name + " needs an argument");
        const bool ok =
            effect.arg == Arg::Number ? ParseNumber(argv[4], arg) : ParseColour(argv[4], arg);
        if (!ok) {
            return Fail("bad argument " + std::string(argv[4]) + " for " + name +
                        (effect.arg == Arg::Number ? " (a whole number)" : " (a colour #RRGGBB)"));
        }
    }
    const std::string in = argv[2];
    try {
        // The result is renamed over the output: over the input it would replace the picture.
        if (SameFile(in, argv[3])) return Fail(std::string(argv[3]) + ": is the input file");
        const MappedFile input(in);
        const uint8_t* bytes = input.data();
        Bitmap24 picture;
        try {
            // The format is chosen by content, not by file name: FF D8 begins a JPEG and "BM" a
            // BMP. The size test also covers an empty file, whose data pointer is null.
            if (input.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
                picture = DecodeJpeg(bytes, input.size());
            } else if (input.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
                picture = DecodeBmp24(bytes, input.size());
            } else {
                return Fail(in + ": not a JPEG or BMP file");
            }
        } catch (const FormatError& e) {
            return Fail(in + ": " + e.what());
        }
        // The effect changes the decoded picture in place before it is written.
        effect.apply(picture, arg);
        WriteBmp24File(argv[3], picture);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
