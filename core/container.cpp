/*
 * Reads, appends to and builds a packed little-endian container file: a 130-byte header, a
 * directory of 270-byte entries, then the entries' data. Tmirvane opens the file under a flock,
 * checks the header and every entry against the file size in Load, and reads entries with pread;
 * AddEntry appends data at the end and marks the directory dirty, and SaveDirectory, also run by
 * the destructor, writes the directory and then the header. WriteContainer and
 * WriteContainerFromFiles compute header and directory from the sizes alone, then stream the data
 * through an AtomicFile that is renamed over the target only on Commit.
 */
#include "core/container.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "core/errors.h"
#include "core/textutil.h"

namespace mv {

namespace {

// Texts the TZorvHeader constructor puts into every new header through SetAuthor and SetSite.
constexpr char kDefaultAuthor[] = "Lin Wei";
constexpr char kDefaultSite[] = "mirvane.com.cn";
// One MiB: the buffer size for ExtractToFile, which takes less for a smaller entry, and for
// WriteContainerFromFiles.
constexpr std::size_t kCopyChunk = 1 << 20;

// Absolute and lexically normalised, e.g. "a/../b.bin" run from /data gives "/data/b.bin"; on any
// filesystem error the name comes back as given. It only feeds messages and AtomicFile's full_.
std::string FullPath(const std::string& fileName) {
    std::error_code ec;
    auto p = std::filesystem::absolute(fileName, ec);
    return ec ? fileName : p.lexically_normal().string();
}

// The message reads: what, the quoted path, then strerror of err, e.g. Cannot open file
// "/data/t.bin". No such file or directory.
[[noreturn]] void ThrowFile(const char* what, const std::string& fullPath, int err) {
    throw FileError(std::string(what) + " \"" + fullPath + "\". " + std::strerror(err));
}

[[noreturn]] void ThrowFormat(const std::string& fullPath, const std::string& fault) {
    throw FormatError("Bad container file \"" + fullPath + "\": " + fault);
}

// Today's short date, e.g. "2026/12/12".
std::string TodayText() {
    // localtime_r fills a local tm; tm_year counts from 1900 and tm_mon from 0, hence the +1900
    // and +1, and nothing is zero-padded, so a one-digit month or day stays one digit.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return std::to_string(tm.tm_year + 1900) + "/" + std::to_string(tm.tm_mon + 1) + "/" +
           std::to_string(tm.tm_mday);
}

// Reads up to size bytes at offset; fewer only at the end of the file.
std::size_t PreadFull(int fd, uint8_t* dst, std::size_t size, uint64_t offset) {
    // Retries on EINTR and on short reads; pread leaves the file offset alone. The error result is
    // size_t(-1), which every caller compares against, with errno still set by the failed pread.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, dst + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return static_cast<std::size_t>(-1);
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Loops until every byte is written at offset; false leaves pread's errno for the caller's
// ThrowFile.
bool PwriteFull(int fd, const uint8_t* src, std::size_t size, uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(fd, src + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes at the descriptor's current position, which is how AtomicFile appends chunk after chunk
// to its temporary file.
bool WriteFull(int fd, const uint8_t* src, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, src, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        src += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A file written under a unique temporary name beside its target and renamed over it on
// Commit; dropped without Commit it leaves the target as it was.
class AtomicFile {
public:
    // The temporary name is dot, target file name, pid, process-wide counter and 24 random bits,
    // e.g. "out/.pic.bin.4711.0.123456.tmp". O_EXCL refuses any existing file, so only EEXIST is
    // retried, at most 16 times; any other error ends the loop at once.
    explicit AtomicFile(const std::string& target) : target_(target), full_(FullPath(target)) {
        const std::filesystem::path t(target);
        // The temporary lives in the target's own directory, the current one for a bare name, so
        // the final rename never crosses filesystems.
        const std::string dir = t.has_parent_path() ? t.parent_path().string() + "/" : "";
        static std::atomic<unsigned> counter{0};
        std::random_device rd;
        for (int attempt = 0; attempt < 16; ++attempt) {
            temp_ = dir + "." + t.filename().string() + "." + std::to_string(::getpid()) + "." +
                    std::to_string(counter++) + "." + std::to_string(rd() & 0xFFFFFF) + ".tmp";
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        // After 16 collisions errno is EEXIST; otherwise it is the error of the last open.
        if (fd_ < 0) ThrowFile("Cannot create file", full_, errno);
    }
    // fd_ is still open only when Commit never ran, e.g. when Write threw, so the temporary file
    // is removed and the target is untouched.
    ~AtomicFile() {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(temp_.c_str());
        }
    }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(const uint8_t* data, std::size_t size) {
        if (!WriteFull(fd_, data, size)) ThrowFile("Cannot write file", full_, errno);
    }
    // fd_ is cleared first so the destructor neither closes it again nor unlinks a file already
    // renamed. close is checked because a write error can surface there; rename then replaces the
    // target in one step.
    void Commit() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 || ::rename(temp_.c_str(), target_.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp_.c_str());
            ThrowFile("Cannot create file", full_, err);
        }
    }

private:
    std::string target_;
    std::string full_;
    std::string temp_;
    int fd_ = -1;
};

// Low byte first and the pointer advances, e.g. 0x1234 is stored as 34 12.
void PutU16(uint8_t*& p, uint16_t v) {
    *p++ = static_cast<uint8_t>(v);
    *p++ = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t*& p, uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
}
// No bounds check: the Save functions size their buffers to the exact sum of the fields.
template <std::size_t N>
void PutBytes(uint8_t*& p, const std::array<uint8_t, N>& a) {
    std::memcpy(p, a.data(), N);
    p += N;
}

// Takes fields in file order; once a field cannot be filled it and all behind it keep
// their values.
class FieldReader {
public:
    FieldReader(const uint8_t* bytes, std::size_t size) : p_(bytes), size_(size) {}
    // Little-endian: bytes 34 12 give 0x1234.
    void U16(uint16_t& v) {
        if (!Have(2)) return;
        v = static_cast<uint16_t>(p_[pos_] | p_[pos_ + 1] << 8);
        pos_ += 2;
    }
    void U32(uint32_t& v) {
        if (!Have(4)) return;
        v = 0;
        // Built from the highest byte down, so bytes 78 56 34 12 give 0x12345678.
        for (int i = 3; i >= 0; --i) v = v << 8 | p_[pos_ + i];
        pos_ += 4;
    }
    template <std::size_t N>
    void Bytes(std::array<uint8_t, N>& a) {
        if (!Have(N)) return;
        std::memcpy(a.data(), p_ + pos_, N);
        pos_ += N;
    }
    std::size_t Consumed() const { return pos_; }

private:
    // Once one field does not fit, stopped_ stays set, so later fields are skipped even if they
    // would fit. pos_ never exceeds size_, so the subtraction cannot wrap.
    bool Have(std::size_t n) {
        if (stopped_ || size_ - pos_ < n) stopped_ = true;
        return !stopped_;
    }
    const uint8_t* p_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool stopped_ = false;
};

}  // namespace

// ---- TZorvHeader

TZorvHeader::TZorvHeader() {
    // Filler is all 'X' in a new header.
    Filler.fill('X');
    SetAuthor(kDefaultAuthor);
    SetSite(kDefaultSite);
    SetDate(TodayText());
}

// The lengths given are one less than the arrays (50, 21, 21).
void TZorvHeader::SetAuthor(std::string_view text) { CopyStrToBuffer(Author.data(), 49, text); }
void TZorvHeader::SetSite(std::string_view text) { CopyStrToBuffer(Site.data(), 20, text); }
void TZorvHeader::SetDate(std::string_view text) { CopyStrToBuffer(Date.data(), 20, text); }

// 130 bytes consumed for a whole header; Load always passes exactly 130.
std::size_t TZorvHeader::LoadFromBytes(const uint8_t* bytes, std::size_t size) {
    FieldReader r(bytes, size);
    r.U16(HeaderWord1);
    r.U16(HeaderWord2);
    r.U32(DirectoryOffset);
    r.U32(EntryCount);
    r.Bytes(Author);
    r.Bytes(Filler);
    r.Bytes(Site);
    r.Bytes(Date);
    r.U16(HeaderWord3);
    return r.Consumed();
}

// The fields add up to 2+2+4+4+50+24+21+21+2 = 130 bytes, so p ends exactly at the end of out.
std::array<uint8_t, kHeaderSize> TZorvHeader::SaveToBytes() const {
    std::array<uint8_t, kHeaderSize> out{};
    uint8_t* p = out.data();
    PutU16(p, HeaderWord1);
    PutU16(p, HeaderWord2);
    PutU32(p, DirectoryOffset);
    PutU32(p, EntryCount);
    PutBytes(p, Author);
    PutBytes(p, Filler);
    PutBytes(p, Site);
    PutBytes(p, Date);
    PutU16(p, HeaderWord3);
    return out;
}

// ---- TMirvanelistItem

std::string TMirvanelistItem::NameText() const {
    // Without a zero byte the name is all 256 bytes.
    const auto* end = static_cast<const uint8_t*>(std::memchr(Name.data(), 0, Name.size()));
    const std::size_t len = end ? static_cast<std::size_t>(end - Name.data()) : Name.size();
    return std::string(reinterpret_cast<const char*>(Name.data()), len);
}

void TMirvanelistItem::SetName(std::string_view raw) {
    // Cut to 255 bytes, so byte 255 always stays zero and NameText finds an end; the fill clears
    // what a longer earlier name left behind.
    const std::string_view cut = CutGb18030(raw, Name.size() - 1);
    Name.fill(0);
    std::memcpy(Name.data(), cut.data(), cut.size());
}

std::size_t TMirvanelistItem::LoadFromBytes(const uint8_t* bytes, std::size_t size) {
    FieldReader r(bytes, size);
    r.Bytes(Name);
    r.U16(EntryWord1);
    r.U32(DataOffset);
    r.U32(DataSize);
    r.U16(EntryWord2);
    r.U16(EntryWord3);
    return r.Consumed();
}

// 256+2+4+4+2+2 = 270 bytes, the whole entry.
std::array<uint8_t, kEntrySize> TMirvanelistItem::SaveToBytes() const {
    std::array<uint8_t, kEntrySize> out{};
    uint8_t* p = out.data();
    PutBytes(p, Name);
    PutU16(p, EntryWord1);
    PutU32(p, DataOffset);
    PutU32(p, DataSize);
    PutU16(p, EntryWord2);
    PutU16(p, EntryWord3);
    return out;
}

// ---- TMirvaneList

TMirvanelistItem& TMirvaneList::Items(int index) {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

const TMirvanelistItem& TMirvaneList::Items(int index) const {
    if (index < 0 || index >= Count()) throw ListIndexError(index);
    return items_[static_cast<std::size_t>(index)];
}

// ---- Tmirvane

Tmirvane::Tmirvane(const std::string& fileName, Mode mode)
    : fileName_(fileName), fullPath_(FullPath(fileName)), mode_(mode) {
    // True only when this call made the file, so a later failure deletes nothing that existed
    // before.
    bool created = false;
    if (mode_ == Mode::ReadOnly) {
        fd_ = ::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) ThrowFile("Cannot open file", fullPath_, errno);
    } else {
        // An existing file is opened first; only on ENOENT is one created, with O_EXCL so that two
        // processes never both believe they created it.
        fd_ = ::open(fileName_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0 && errno == ENOENT) {
            fd_ = ::open(fileName_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                created = true;
            } else if (errno == EEXIST) {  // created by someone else meanwhile
                fd_ = ::open(fileName_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
                if (fd_ < 0) ThrowFile("Cannot open file", fullPath_, errno);
            } else {
                ThrowFile("Cannot create file", fullPath_, errno);
            }
        } else if (fd_ < 0) {
            ThrowFile("Cannot open file", fullPath_, errno);
        }
    }
    try {
        // LOCK_NB makes a conflicting lock fail at once: readers share, a writer excludes readers
        // and other writers.
        const int lock = mode_ == Mode::ReadOnly ? LOCK_SH : LOCK_EX;
        if (::flock(fd_, lock | LOCK_NB) != 0) ThrowFile("Cannot open file", fullPath_, errno);
        struct stat st{};
        if (::fstat(fd_, &st) != 0) ThrowFile("Cannot open file", fullPath_, errno);
        // A directory is reported as EISDIR, any other non-regular file as EINVAL.
        if (!S_ISREG(st.st_mode))
            ThrowFile("Cannot open file", fullPath_, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        fileSize_ = static_cast<uint64_t>(st.st_size);
        if (created) {
            // A new container holds its header at once, with DirectoryOffset still 0.
            const auto bytes = header_.SaveToBytes();
            if (!PwriteFull(fd_, bytes.data(), bytes.size(), 0))
                ThrowFile("Cannot write file", fullPath_, errno);
            fileSize_ = kHeaderSize;
            // In memory the directory sits right behind the header, where SaveDirectory puts the
            // still empty directory.
            header_.DirectoryOffset = kHeaderSize;
        } else {
            Load();
        }
    } catch (...) {
        ::close(fd_);
        if (created) ::unlink(fileName_.c_str());
        throw;
    }
}

void Tmirvane::Load() {
    std::array<uint8_t, kHeaderSize> head{};
    const std::size_t got = PreadFull(fd_, head.data(), head.size(), 0);
    if (got == static_cast<std::size_t>(-1)) ThrowFile("Cannot read file", fullPath_, errno);
    // E.g. a 100-byte file gives "the header is incomplete (100 of 130 bytes)".
    if (got < kHeaderSize)
        ThrowFormat(fullPath_, "the header is incomplete (" + std::to_string(got) + " of " +
                                   std::to_string(kHeaderSize) + " bytes)");
    header_.LoadFromBytes(head.data(), head.size());

    // Taken as 64 bits so count * kEntrySize cannot wrap; 65535 entries make 17,694,450 bytes at
    // most.
    const uint64_t count = header_.EntryCount;
    if (count > kMaxEntries)
        ThrowFormat(fullPath_, "entry count " + std::to_string(count) + " exceeds " +
                                   std::to_string(kMaxEntries));
    // The stored offset of an empty container is ignored; SaveDirectory then writes the empty
    // directory after the header.
    if (count == 0) {
        header_.DirectoryOffset = kHeaderSize;
        return;
    }
    const uint64_t dirOffset = header_.DirectoryOffset;
    const uint64_t dirSize = count * kEntrySize;
    // E.g. 2 entries at offset 1000 need 540 bytes, so the file must be at least 1540 bytes long.
    if (dirOffset + dirSize > fileSize_)
        ThrowFormat(fullPath_, "the directory of " + std::to_string(count) +
                                   " entries at offset " + std::to_string(dirOffset) +
                                   " runs past the end of the file (" +
                                   std::to_string(fileSize_) + " bytes)");
    std::vector<uint8_t> dir(dirSize);
    const std::size_t dirGot = PreadFull(fd_, dir.data(), dir.size(), dirOffset);
    if (dirGot == static_cast<std::size_t>(-1)) ThrowFile("Cannot read file", fullPath_, errno);
    if (dirGot < dir.size()) ThrowFormat(fullPath_, "the directory is incomplete");
    for (uint64_t i = 0; i < count; ++i) {
        TMirvanelistItem item;
        item.LoadFromBytes(dir.data() + i * kEntrySize, kEntrySize);
        // Widened before adding: offset 0xFFFFFF00 plus size 0x200 would wrap to 0x100 in 32 bits
        // and pass the check.
        if (uint64_t{item.DataOffset} + item.DataSize > fileSize_)
            ThrowFormat(fullPath_, "entry " + std::to_string(i) + " (offset " +
                                       std::to_string(item.DataOffset) + ", size " +
                                       std::to_string(item.DataSize) +
                                       ") runs past the end of the file (" +
                                       std::to_string(fileSize_) + " bytes)");
        directory_.Add(item);
    }
}

// SaveDirectory returns at once for ReadOnly; in OpenOrCreate every close writes header and
// directory again. close also releases the flock.
Tmirvane::~Tmirvane() {
    try {
        SaveDirectory();
    } catch (...) {
        // Nothing can be reported from here; the file keeps what was last written.
    }
    ::close(fd_);
}

// The whole entry is held in memory, up to 4 GiB. Load checked every entry against the file size,
// so a short read means the file has shrunk since it was opened.
std::vector<uint8_t> Tmirvane::ReadEntry(int index) const {
    const TMirvanelistItem& item = directory_.Items(index);
    std::vector<uint8_t> data(item.DataSize);
    const std::size_t got = PreadFull(fd_, data.data(), data.size(), item.DataOffset);
    if (got == static_cast<std::size_t>(-1)) ThrowFile("Cannot read file", fullPath_, errno);
    if (got < data.size())
        throw FileError("Stream read error in \"" + fullPath_ + "\" (entry " +
                        std::to_string(index) + ")");
    return data;
}

// Copies in chunks of at most 1 MiB: a 2.5 MiB entry takes 1, 1 and 0.5 MiB. A zero-size entry
// skips the loop and commits an empty file; any throw leaves the temporary to AtomicFile's
// destructor.
void Tmirvane::ExtractToFile(int index, const std::string& fileName) const {
    const TMirvanelistItem& item = directory_.Items(index);
    AtomicFile out(fileName);
    std::vector<uint8_t> buf(std::min<std::size_t>(item.DataSize, kCopyChunk));
    uint64_t offset = item.DataOffset;
    uint64_t left = item.DataSize;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<uint64_t>(left, buf.size()));
        const std::size_t got = PreadFull(fd_, buf.data(), want, offset);
        if (got == static_cast<std::size_t>(-1)) ThrowFile("Cannot read file", fullPath_, errno);
        if (got < want)
            throw FileError("Stream read error in \"" + fullPath_ + "\" (entry " +
                            std::to_string(index) + ")");
        out.Write(buf.data(), got);
        offset += got;
        left -= got;
    }
    out.Commit();
}

// Data goes at fileSize_, behind everything including the current directory, which becomes unused
// space once SaveDirectory writes the new one after the data.
void Tmirvane::AddEntry(std::string_view rawName, const uint8_t* data, std::size_t size) {
    if (mode_ != Mode::OpenOrCreate)
        throw Error("Container \"" + fullPath_ + "\" is open read-only");
    if (directory_.Count() >= static_cast<int>(kMaxEntries))
        throw Error("Container \"" + fullPath_ + "\" is full (" + std::to_string(kMaxEntries) +
                    " entries)");
    // Offsets are 32-bit; the directory that follows the data must start inside that range.
    if (fileSize_ + size > UINT32_MAX)
        throw Error("Container \"" + fullPath_ + "\" would exceed 4 GiB");
    // The directory gains the entry only after the data is written, so a failed write leaves it
    // unchanged; the truncate drops the partial data.
    if (!PwriteFull(fd_, data, size, fileSize_)) {
        const int err = errno;
        if (::ftruncate(fd_, static_cast<off_t>(fileSize_)) != 0) {
            // The header still points at the old directory; the tail is never read.
        }
        ThrowFile("Cannot write file", fullPath_, err);
    }
    TMirvanelistItem item;
    item.SetName(rawName);
    // The casts cannot truncate: the check above keeps fileSize_ + size within 32 bits.
    item.DataOffset = static_cast<uint32_t>(fileSize_);
    item.DataSize = static_cast<uint32_t>(size);
    directory_.Add(item);
    fileSize_ += size;
    added_ = true;
}

// E.g. a 1000-byte file with 2 entries' directory at 460 (460 + 540 = 1000); adding 300 bytes puts
// them at 1000, so the 3-entry directory goes to 1300..2110 and the header points at 1300, leaving
// 460..999 unused.
void Tmirvane::SaveDirectory() {
    if (mode_ != Mode::OpenOrCreate) return;
    const std::size_t count = static_cast<std::size_t>(directory_.Count());
    uint64_t dirOffset = header_.DirectoryOffset;
    // The directory goes behind the data added since the last write, so they never overlap.
    if (added_) dirOffset = fileSize_;
    std::vector<uint8_t> dir(count * kEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const auto bytes = directory_.Items(static_cast<int>(i)).SaveToBytes();
        std::memcpy(dir.data() + i * kEntrySize, bytes.data(), kEntrySize);
    }
    // Directory first: the header written last switches to it.
    if (!PwriteFull(fd_, dir.data(), dir.size(), dirOffset))
        ThrowFile("Cannot write file", fullPath_, errno);
    // A rewrite in place does not grow the file; a directory behind new data does.
    fileSize_ = std::max<uint64_t>(fileSize_, dirOffset + dir.size());
    header_.DirectoryOffset = static_cast<uint32_t>(dirOffset);
    header_.EntryCount = static_cast<uint32_t>(count);
    const auto head = header_.SaveToBytes();
    if (!PwriteFull(fd_, head.data(), head.size(), 0))
        ThrowFile("Cannot write file", fullPath_, errno);
    added_ = false;
}

// ---- WriteContainer

namespace {

// Header and directory of a container whose entries follow them in order.
std::vector<uint8_t> ContainerHead(const std::string& full,
                                   const std::vector<std::pair<std::string, uint64_t>>& entries) {
    // Every limit is checked here, before any file is opened or created.
    if (entries.size() > kMaxEntries)
        throw Error("Container \"" + full + "\" cannot hold " + std::to_string(entries.size()) +
                    " entries (at most " + std::to_string(kMaxEntries) + ")");
    TZorvHeader header;
    header.DirectoryOffset = kHeaderSize;
    header.EntryCount = static_cast<uint32_t>(entries.size());

    // The data starts right after the directory, e.g. 3 entries put the first at 130 + 3 * 270 =
    // 940.
    std::vector<uint8_t> head(kHeaderSize + entries.size() * kEntrySize);
    uint64_t offset = head.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const uint64_t size = entries[i].second;
        // Each entry's end must fit in 32 bits, e.g. a 5 GiB file is refused before anything is
        // written.
        if (offset + size > UINT32_MAX)
            throw Error("Container \"" + full + "\" would exceed 4 GiB");
        TMirvanelistItem item;
        item.SetName(entries[i].first);
        item.DataOffset = static_cast<uint32_t>(offset);
        item.DataSize = static_cast<uint32_t>(size);
        const auto bytes = item.SaveToBytes();
        std::memcpy(head.data() + kHeaderSize + i * kEntrySize, bytes.data(), kEntrySize);
        offset += size;
    }
    const auto headerBytes = header.SaveToBytes();
    std::memcpy(head.data(), headerBytes.data(), kHeaderSize);
    return head;
}

}  // namespace

// Sizes come from the vectors, so the whole header and directory exist before the temporary file
// is made and the data is written in the same order.
void WriteContainer(const std::string& fileName, const std::vector<ContainerEntry>& entries) {
    std::vector<std::pair<std::string, uint64_t>> sizes;
    sizes.reserve(entries.size());
    for (const ContainerEntry& e : entries) sizes.emplace_back(e.name, e.data.size());
    const std::vector<uint8_t> head = ContainerHead(FullPath(fileName), sizes);
    AtomicFile out(fileName);
    out.Write(head.data(), head.size());
    for (const ContainerEntry& e : entries) out.Write(e.data.data(), e.data.size());
    out.Commit();
}

// Every file is stat'ed first; those sizes fix the directory, and the copy below must match them
// exactly.
void WriteContainerFromFiles(const std::string& fileName, const std::vector<ContainerFile>& files) {
    std::vector<std::pair<std::string, uint64_t>> sizes;
    sizes.reserve(files.size());
    for (const ContainerFile& f : files) {
        struct stat st {};
        if (::stat(f.path.c_str(), &st) != 0) ThrowFile("Cannot open file", FullPath(f.path), errno);
        if (!S_ISREG(st.st_mode))
            throw FileError("Cannot read file \"" + FullPath(f.path) + "\". Not a regular file");
        sizes.emplace_back(f.name, static_cast<uint64_t>(st.st_size));
    }
    const std::vector<uint8_t> head = ContainerHead(FullPath(fileName), sizes);

    AtomicFile out(fileName);
    out.Write(head.data(), head.size());
    std::vector<uint8_t> buf(kCopyChunk);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string full = FullPath(files[i].path);
        const int fd = ::open(files[i].path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) ThrowFile("Cannot open file", full, errno);
        // Closes the source on every way out of the iteration, throws included.
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        // Copies one byte more than expected, so a file that grew is noticed.
        uint64_t done = 0;
        const uint64_t expected = sizes[i].second;
        for (;;) {
            // With an expected 10 bytes, want is 11: getting 10 ends the copy, 11 means the file
            // grew, 8 means it shrank. A 3 MiB file reads three full MiB, then asks for 1 byte,
            // gets 0 and stops.
            const std::size_t want =
                static_cast<std::size_t>(std::min<uint64_t>(buf.size(), expected - done + 1));
            const std::size_t got = PreadFull(fd, buf.data(), want, done);
            if (got == static_cast<std::size_t>(-1)) ThrowFile("Cannot read file", full, errno);
            if (done + got > expected || (got < want && done + got < expected))
                throw FileError("File \"" + full + "\" changed while it was read");
            // Written only after the check, so the extra probe byte of a grown file never reaches
            // the output.
            out.Write(buf.data(), got);
            done += got;
            if (got < want) break;
        }
    }
    out.Commit();
}

}  // namespace mv
