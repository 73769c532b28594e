// The hand-off list "OpenList.txt" that the studio writes and the print program reads:
// "Skin=" + style index, "Temp=" + hue shift, then one picture path per line. UTF-8 text,
// lines ending in CR LF, LF or CR.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace mv {

struct HandOffList {
    // -1 when the header could not be read (headerError then says why).
    int skinIndex = -1;
    int skinHue = -1;
    std::string headerError;
    // The header is the one the studio writes: "Skin=" and "Temp=" with whole numbers in
    // lines 1 and 2. Only such a list has done its work once read; a lookalike is the
    // user's own file.
    bool ownHeader = false;
    std::vector<std::string> pictures;  // in file order, blank lines left out
};

// A thousand pictures with paths of the longest length the system allows, and the header.
inline constexpr std::size_t kMaxHandOffListBytes = 4u << 20;

// A file that is no hand-off list at all (a picture, a binary file): nothing of it is read.
class HandOffListRefused : public FormatError {
public:
    enum class Reason { TooLarge, ZeroByte, NotText };
    HandOffListRefused(Reason reason, const std::string& what)
        : FormatError(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The two header lines are taken by position, each with the integer after its own first
// "="; a missing line, a missing "=" or a value that is not a whole number gives
// headerError. Picture lines are read in either case. Text holding a zero byte or that is
// not UTF-8 is refused with HandOffListRefused.
HandOffList ParseHandOffList(std::string_view text);
// Throws mv::FileError naming the file when it cannot be read, and HandOffListRefused
// naming it when it is larger than kMaxHandOffListBytes (checked before reading) or is
// refused by ParseHandOffList.
HandOffList ReadHandOffList(const std::string& fileName);

// A picture path holding CR or LF: it would split into two entries.
class HandOffPathError : public Error {
public:
    explicit HandOffPathError(std::string path)
        : Error("A picture path holds a line break: " + path), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Writes the list as UTF-8 without a byte-order mark, CR LF after every line, through a
// temporary file that is renamed over the target. A path holding CR or LF is refused with
// mv::HandOffPathError and nothing is written.
void WriteHandOffList(const std::string& fileName, int skinIndex, int skinHue,
                      const std::vector<std::string>& pictures);

}  // namespace mv
