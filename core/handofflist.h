// The hand-off list "OpenList.txt" that the studio writes and the print program reads:
// "Skin=" + style index, "Temp=" + hue shift, then one picture path per line. UTF-8 text,
// lines ending in CR LF, LF or CR; a list written by hand may also be UTF-16 with its
// byte-order mark.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace mv {

// What a list's first two lines (blank lines left out) make of it.
enum class HandOffKind {
    // "Skin=" then "Temp=" with whole numbers: the studio's own list, done with once read.
    Studio,
    // Skin and Temp lines in another order or letter case: each value taken by position, but
    // the file is the user's.
    OtherHeader,
    // A Skin or Temp line without its whole number or without the other one: no skin values,
    // headerFault says why.
    BadHeader,
    // No Skin or Temp line: a list of pictures written by hand, every line a picture.
    Pictures,
    // A "name=number" line of another name: a settings file, not a list of pictures. Nothing
    // of it is read; setting names the line.
    Settings,
};

// Why a BadHeader list gives no skin values.
enum class HeaderFault {
    None,
    NotWholeNumber,  // headerLine has no whole number after its "=": headerValue is there
    StandsAlone,     // headerLine is the only Skin or Temp line of the first two
};

struct HandOffList {
    HandOffKind kind = HandOffKind::Pictures;
    // From the header of Studio and OtherHeader; -1 otherwise.
    int skinIndex = -1;
    int skinHue = -1;
    HeaderFault headerFault = HeaderFault::None;
    std::string headerLine;   // BadHeader: the header line at fault
    std::string headerValue;  // NotWholeNumber: the text after its "="
    std::string strayLine;    // BadHeader: a setting beside the lone header line, if any
    std::string setting;      // Settings: the line that makes the file a settings file
    int settingLine = 0;      // its number in the file, from 1
    // In file order, blank lines left out: lines 1 and 2 too when they are neither header
    // lines nor settings.
    std::vector<std::string> pictures;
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

// A line is a Skin or Temp line by the name before its first "=" (any letter case); each of
// the two takes the whole number after its own "=". Text that starts with a UTF-16
// byte-order mark is read as UTF-16. Text holding a zero byte or that is not UTF-8 (or
// well-formed UTF-16) is refused with HandOffListRefused.
HandOffList ParseHandOffList(std::string_view text);
// Throws mv::FileError naming the file when it cannot be read, and HandOffListRefused
// naming it when it is larger than kMaxHandOffListBytes (checked before reading) or is
// refused by ParseHandOffList. The picture lines come as written: LocateListedPicture
// resolves them.
HandOffList ReadHandOffList(const std::string& fileName);

// The absolute path of the picture a list's line names. baseFolder is the folder the print
// program was started in (the current folder when empty). The studio's hand-off (listFolder
// empty) is taken as written against baseFolder. Any other list was written by hand, often
// beside its pictures: a relative line is looked up in listFolder first, then in baseFolder,
// each with the line as written, then without its trailing blanks and carriage returns; an
// absolute line as written, then trimmed. A line that names no file in any of them resolves
// as written against the first folder tried.
std::string LocateListedPicture(const std::string& line, const std::string& baseFolder,
                                const std::string& listFolder);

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
